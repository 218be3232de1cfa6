#include "session/line_path.h"

#include "core/text_helpers.h"
#include "platform/fs.h"

namespace dorvalin {

namespace {

enum class Base {
  Yes,
  No,
  UnlessTargetPath,  // no when the window's TargetPath is set
  UnlessSourcePath,
  Alone,  // the line names no path: the result is the base itself
};

struct PrefixRule {
  const char* prefix;
  Base base;
};

// The order matters: a line is decided by the first prefix it begins with.
const PrefixRule kRules[] = {
    {"Copied: ", Base::Yes},
    {"Updated: ", Base::Yes},
    {"Moved: ", Base::Yes},
    {"Deleted: ", Base::No},
    {"Target: ", Base::UnlessTargetPath},
    {"Source: ", Base::UnlessSourcePath},
    {"Copy Failed: File is Read-Only:", Base::No},
    {"Move Failed: File is Read-Only:", Base::No},
    {"NOT Deleted: File is Read-Only:", Base::No},
    {"Copy Failed:", Base::No},
    {"Move Failed:", Base::No},
    {"NOT Deleted:", Base::No},
    {"Copy: ", Base::No},
    {"Update: ", Base::Yes},
    {"Move: ", Base::Yes},
    {"Delete: ", Base::No},
    {"From: ", Base::Yes},
    {"Done.", Base::Alone},
    {"Dorvalin", Base::Alone},
    {"Action: ", Base::Alone},
};

const PrefixRule kWholeLine = {"", Base::Yes};

const PrefixRule& RuleOf(const std::string& line) {
  for (const PrefixRule& rule : kRules)
    if (line.compare(0, std::char_traits<char>::length(rule.prefix), rule.prefix) == 0) return rule;
  return kWholeLine;
}

bool PutsBase(Base base, const LinePathContext& context) {
  switch (base) {
    case Base::Yes:
    case Base::Alone:
      return true;
    case Base::UnlessTargetPath:
      return !context.targetPathSet;
    case Base::UnlessSourcePath:
      return !context.sourcePathSet;
    case Base::No:
      break;
  }
  return false;
}

std::string Compose(const std::string& base, const std::string& path, bool putBase) {
  return putBase && !IsAbsolutePath(path) ? base + path : path;
}

}  // namespace

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path[0] == platform::kSep; }

std::string GetLinePath(const std::string& line, const std::string& base,
                        const LinePathContext& context) {
  const PrefixRule& rule = RuleOf(line);
  if (rule.base == Base::Alone) return base;
  std::string path = Trim(line.substr(std::char_traits<char>::length(rule.prefix)));
  const size_t lineBreak = path.find_first_of("\r\n");
  if (lineBreak != std::string::npos) path = Trim(path.substr(0, lineBreak));
  if (context.escaped) path = UnescapePath(path);
  return Compose(base, path, PutsBase(rule.base, context));
}

std::string GetPiecePath(const ReportPiece& piece, const std::string& base,
                         const LinePathContext& context) {
  const std::string text = piece.Text();
  const PrefixRule& rule = RuleOf(text);
  // The rule's prefix lies within the piece's own prefix: what follows it is the exact path.
  if (piece.hasPath && rule.base != Base::Alone &&
      std::char_traits<char>::length(rule.prefix) <= piece.prefix.size())
    return Compose(base, piece.path, PutsBase(rule.base, context));
  LinePathContext escaped = context;
  escaped.escaped = true;
  return GetLinePath(text, base, escaped);
}

}  // namespace dorvalin
