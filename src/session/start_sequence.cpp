#include "session/start_sequence.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/path_helpers.h"
#include "core/text_helpers.h"
#include "platform/environment.h"
#include "transfer/file_access.h"

namespace dorvalin {

namespace {

std::string Lower(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The first action whose switch is on the line, in list order; -1 when none.
int ActionSwitch(const CommandLine& line) {
  for (int i = 0; i < kActionCount; ++i)
    if (line.Has(Lower(ActionName(i)))) return i;
  return -1;
}

bool ReadsAsNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && std::isfinite(value);
}

// The six searches of a text, in order; returns the matches of the first search that has any.
std::vector<int> SearchPairs(const PairList& pairs, const std::string& text) {
  const Field order[] = {kDescriptionField, kSourceField, kTargetField};
  for (int contains = 0; contains < 2; ++contains) {
    for (Field field : order) {
      std::vector<int> hits;
      for (size_t p = 0; p < pairs.size(); ++p) {
        const std::string& entry = pairs[p].fields[field];
        bool hit = contains ? (!entry.empty() && ContainsIgnoreCase(entry, text))
                            : EqualsIgnoreCase(entry, text);
        if (hit) hits.push_back(int(p));
      }
      if (!hits.empty()) return hits;
    }
  }
  return {};
}

std::string ListPairs(const PairList& pairs, const std::vector<int>& hits) {
  std::string text;
  for (int p : hits)
    text += "\n  " + std::to_string(p + 1) + ": " + pairs[size_t(p)].fields[kDescriptionField] +
            " (" + pairs[size_t(p)].Source() + ")";
  return text;
}

// An existing folder: the stored pair with this source and target, or a new pair.
void SelectFolderPair(EditorModel& model, const std::string& source, const CommandLine& line,
                      bool addSeparator) {
  std::string target = line.Part(1);
  if (!target.empty()) target = platform::MakeAbsolute(target);
  if (IsFolder(target)) target = AddBackslash(target);
  const std::string src = addSeparator ? AddBackslash(source) : source;
  const int p = GetPairIndex(model.Pairs(), src, target);
  if (p >= 0) {
    model.SelectPair(p);
    // An exclude typed on the line is the user's, as if typed into the Exclude field: it is
    // used for this run and stored with the pair. A batch runs the stored pairs as stored.
    if (!line.Part(2).empty() && !line.Batch()) model.SetFieldText(kExcludeField, line.Part(2));
    return;
  }
  std::string fields[kFieldCount] = {src, target, line.Part(2),
                                     MakeDescription(ActionName(model.Action()), src)};
  model.EnterNewPair(fields);
}

// Selects by a number; returns an error for --run/--preview when it names no pair.
std::string SelectByNumber(EditorModel& model, double value, const CommandLine& line) {
  const double p = std::nearbyint(value) - 1;  // halves go to the even neighbour
  if (p >= 0 && p < double(model.Pairs().size())) {
    model.SelectPair(int(p));
    return "";
  }
  return line.Once() ? "no such pair: " + line.Part(0) : "";
}

std::string SelectByText(EditorModel& model, const std::string& text, const CommandLine& line) {
  const std::vector<int> hits = SearchPairs(model.Pairs(), text);
  if (hits.empty()) return line.Once() ? "no such folder or pair: " + text : "";
  if (hits.size() > 1 && line.Once())
    return "more than one pair matches " + text + ":" + ListPairs(model.Pairs(), hits);
  model.SelectPair(hits.front());
  return "";
}

// With a target on the line the first part is the source's path, never a pair's number or
// text: a stored pair is found by exactly this source and target, or the pair is a new one.
std::string SelectTypedPair(EditorModel& model, const std::string& part, const CommandLine& line) {
  const std::string absolute = platform::MakeAbsolute(part);
  const bool folder = IsFolder(absolute);
  const bool source = folder || FileExists(absolute) ||
                      (part.find('*') != std::string::npos && IsFolder(GetParentPath(absolute)));
  if (!source && line.Once()) return "no such folder or file: " + part;
  SelectFolderPair(model, absolute, line, folder);
  return "";
}

std::string SelectPairFromLine(EditorModel& model, const CommandLine& line) {
  const std::string part = line.Part(0);
  if (part.empty()) return line.Once() ? "--run and --preview need a pair or a source folder" : "";
  if (!line.Part(1).empty()) return SelectTypedPair(model, part, line);
  double number;
  if (ReadsAsNumber(part, number)) return SelectByNumber(model, number, line);
  const bool path = part.find(kSep) != std::string::npos || part[0] == '~';
  const std::string absolute = platform::MakeAbsolute(part);
  if (IsFolder(absolute)) {
    SelectFolderPair(model, absolute, line, true);
    return "";
  }
  // An existing file, or a folder with a file pattern, is a source as a folder is. A bare name
  // is a pair's text first, and a file in the working folder when no pair matches it.
  const bool file = FileExists(absolute) ||
                    (part.find('*') != std::string::npos && IsFolder(GetParentPath(absolute)));
  if (!path && (!file || !SearchPairs(model.Pairs(), part).empty()))
    return SelectByText(model, part, line);
  if (file) {
    SelectFolderPair(model, absolute, line, false);
    return "";
  }
  return line.Once() ? "no such folder or pair: " + part : "";
}

void ApplyOptionSwitches(EditorModel& model, const CommandLine& line) {
  if (line.Has("newer")) model.SetUpdateByDate(true);
  else if (line.Has("nodatecheck")) model.SetUpdateByDate(false);
  if (line.Has("readonly")) model.SetReadOnly(true);
  else if (line.Has("noreadonly")) model.SetReadOnly(false);
}

}  // namespace

StartOutcome ApplyCommandLine(EditorModel& model, const CommandLine& line) {
  StartOutcome outcome;
  const int action = ActionSwitch(line);
  if (action >= 0) model.SelectAction(action);
  outcome.error = SelectPairFromLine(model, line);
  if (!outcome.ok()) return outcome;
  // For a run named on the command line the explicit action word wins over the stored one.
  if (action >= 0 && line.Once()) model.SelectAction(action);
  outcome.compareAll = line.Has("compareall");
  ApplyOptionSwitches(model, line);
  return outcome;
}

StartOutcome LoadAndApplyCommandLine(EditorModel& model, const CommandLine& line) {
  model.Load();
  StartOutcome start = ApplyCommandLine(model, line);
  if (!start.ok()) fprintf(stderr, "dorvalin: %s\n", start.error.c_str());
  return start;
}

}  // namespace dorvalin
