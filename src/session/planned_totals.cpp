#include "session/planned_totals.h"

#include "core/path_helpers.h"
#include "core/report_vocabulary.h"
#include "platform/fs.h"
#include "session/line_path.h"

namespace dorvalin {

namespace {

struct KindRule {
  const char* prefix;
  const char* one;
  const char* many;
};

// In the order of the totals line; the prefixes are the preview's verbs.
const KindRule kRules[] = {
    {"Copy: ", "copy", "copies"},       {"Update: ", "update", "updates"},
    {"Move: ", "move", "moves"},        {"Rename: ", "rename", "renames"},
    {"Delete: ", "deletion", "deletions"},
};

// The file whose bytes a planned line concerns: a copy's or update's source ("From: ", else the
// same name below the source root), or the path a move, rename or deletion names first.
std::string FileOf(const ReportLine& line, bool copies, const std::string& sourceFolder) {
  std::string path = line.pieces[0].path;
  if (copies) {
    for (const ReportPiece& piece : line.pieces)
      if (piece.prefix == report::kFrom) path = piece.path;
  }
  return IsAbsolutePath(path) ? path : sourceFolder + path;
}

}  // namespace

int64_t PlannedTotals::Add(const ReportLine& line, const std::string& sourceFolder) {
  if (!line.checked || line.kind != ReportKind::Info || line.pieces.empty()) return -1;
  const ReportPiece& first = line.pieces[0];
  int kind = 0;
  while (kind < kKinds && (first.prefix != kRules[kind].prefix || !first.hasPath)) ++kind;
  if (kind == kKinds) return -1;
  ++m_count[kind];
  const platform::FileStatus st =
      platform::StatEntry(FileOf(line, kind <= kUpdates, sourceFolder));
  if (st.kind != platform::EntryKind::File) return -1;
  m_bytes[kind] += st.size;
  return int64_t(st.size);
}

std::string PlannedTotals::Text() const {
  std::string text;
  for (int kind = 0; kind < kKinds; ++kind) {
    if (m_count[kind] == 0) continue;
    text += text.empty() ? " " : ", ";
    text += std::to_string(m_count[kind]) + " " +
            (m_count[kind] == 1 ? kRules[kind].one : kRules[kind].many);
    if (kind == kCopies) text += " (" + FormatSize(double(m_bytes[kind])) + ")";
    if (kind == kUpdates) text += " (at most " + FormatSize(double(m_bytes[kind])) + ")";
  }
  return "Planned:" + (text.empty() ? std::string(" nothing") : text) + ".";
}

}  // namespace dorvalin
