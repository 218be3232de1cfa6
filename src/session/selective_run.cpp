#include "session/selective_run.h"

#include <cstring>
#include <string>

#include "core/engine.h"
#include "engine/file_actions.h"
#include "engine/pair_validation.h"
#include "core/path_helpers.h"
#include "core/report_vocabulary.h"
#include "core/time_rule.h"
#include "engine/run_frame.h"
#include "session/editor_model.h"
#include "session/entry_list_model.h"
#include "session/line_path.h"

namespace dorvalin {

namespace {

bool Starts(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The action named by a header "Action: Publish description" (-1 when unknown). Action names
// hold no blank.
int HeaderAction(const std::string& prefix) {
  const std::string rest = prefix.substr(std::strlen("Action: "));
  return ActionIndexOf(rest.substr(0, rest.find(' ')));
}

class SelectiveRun {
 public:
  SelectiveRun(Engine& engine, EditorModel& model, const EntryListModel& entries)
      : m_engine(engine), m_model(model), m_entries(entries) {}

  void Walk();

 private:
  const ReportPiece* Next(int i) const {
    return i + 1 < m_entries.Count() ? &m_entries.At(i + 1).piece : nullptr;
  }
  // The path of the continuation line (`word` "To:" or "From:") after entry i, or "".
  std::string NextPath(int i, const char* word) const {
    const ReportPiece* next = Next(i);
    return next && next->hasPath && Starts(next->prefix, word) ? next->path : std::string();
  }
  void Recognise(int i, bool ticked);
  void NewPair(int action);
  void FindRoots();
  void SelectPair();
  void CarryOutPending(int i);

  Engine& m_engine;
  EditorModel& m_model;
  const EntryListModel& m_entries;
  int m_headerAction = -1;
  std::string m_typedSource, m_typedTarget;
  std::string m_sourceRoot, m_targetRoot;
  bool m_pending = false;
  std::string m_pendingFile;
  int m_done = 0;
};

void SelectiveRun::NewPair(int action) {
  m_headerAction = action;
  m_typedSource.clear();
  m_typedTarget.clear();
  m_engine.linkGuard.Forget();
}

// The roots the driver worked with for the typed pair: a folder typed without its separator is
// completed and, into a target folder, goes into a folder of its name there.
void SelectiveRun::FindRoots() {
  const int action = m_headerAction >= 0 ? m_headerAction : m_model.Action();
  const NormalizedPair pair = NormalizePair(action, m_typedSource, m_typedTarget);
  if (!pair.error.empty()) {
    m_sourceRoot = GetParentPath(m_typedSource);
    m_targetRoot = GetParentPath(m_typedTarget);
  } else if (pair.singleFile) {
    m_sourceRoot = pair.sourceFolder;
    m_targetRoot = pair.targetFolder;
  } else {
    m_sourceRoot = GetParentPath(pair.source);
    m_targetRoot = pair.target;
  }
  m_engine.state.SourceFolder = m_sourceRoot;
  m_engine.state.TargetFolder = m_targetRoot;
  m_engine.roots.Hold({m_sourceRoot, m_targetRoot});
}

// Selects the stored pair of the header, whose options then apply; the header's own action
// wins, so that the run does what the preview listed.
void SelectiveRun::SelectPair() {
  const int p = GetPairIndex(m_model.Pairs(), m_typedSource, m_typedTarget);
  if (p >= 0) {
    if (p != m_model.SelectedPair()) m_model.SelectPair(p);
  } else {
    m_model.SetFieldTextQuietly(kSourceField, m_typedSource);
    m_model.SetFieldTextQuietly(kTargetField, m_typedTarget);
  }
  if (m_headerAction >= 0 && m_headerAction != m_model.Action()) {
    // Not a choice of the user's: no question about the pair's stored action.
    const bool visible = m_model.WindowVisible();
    m_model.SetWindowVisible(false);
    m_model.SelectAction(m_headerAction);
    m_model.SetWindowVisible(visible);
  }
}

void SelectiveRun::Recognise(int i, bool ticked) {
  const ReportPiece& piece = m_entries.At(i).piece;
  const std::string& prefix = piece.prefix;
  if (Starts(prefix, "Action: ")) return NewPair(HeaderAction(prefix));
  if (!piece.hasPath) return;
  const std::string& path = piece.path;
  if (Starts(prefix, "Update:") || Starts(prefix, "Copy:")) {
    m_pending = true;
    m_pendingFile = path;
  } else if (Starts(prefix, "Move:")) {
    if (ticked) DoAction(m_engine, path, NextPath(i, "To:"), false, kMove);
  } else if (Starts(prefix, "Rename:")) {
    if (ticked) DoAction(m_engine, path, NextPath(i, "To:"), false, kRename);
  } else if (Starts(prefix, "Delete:") || Starts(prefix, "Remove:")) {
    if (ticked) DoAction(m_engine, path, "", false, kDelete);
  } else if (Starts(prefix, report::kSource)) {
    m_typedSource = path;
    m_typedTarget.clear();
    FindRoots();
    // A pair without a target (a Delete) has no "Target: " line to select it.
    const ReportPiece* next = Next(i);
    if (!next || !Starts(next->prefix, report::kTarget)) SelectPair();
  } else if (Starts(prefix, report::kTarget)) {
    m_typedTarget = path;
    FindRoots();
    SelectPair();
  }
}

void SelectiveRun::CarryOutPending(int i) {
  RunState& state = m_engine.state;
  std::string source, target;
  const bool absolute = IsAbsolutePath(m_pendingFile);
  if (!absolute) {
    source = m_sourceRoot + m_pendingFile;
    target = m_targetRoot + m_pendingFile;
  } else {
    target = m_pendingFile;
  }
  const ReportPiece* next = Next(i);
  if (next && next->hasPath && Starts(next->prefix, "From:"))
    source = IsAbsolutePath(next->path) ? next->path : m_sourceRoot + next->path;
  // Full paths are logged as such; the roots stay the pair's, so the link check still covers
  // every folder below them.
  state.SourceFolder = m_sourceRoot.empty() ? GetParentPath(source) : m_sourceRoot;
  state.TargetFolder = m_targetRoot.empty() ? GetParentPath(target) : m_targetRoot;
  ChooseTimeRule(state, m_engine.job.Action());
  DoAction(m_engine, source, target, absolute, kCurrentAction);
  m_pending = false;
  m_pendingFile.clear();
}

void SelectiveRun::Walk() {
  if (m_entries.TickCount() == 0) return;
  const int count = m_entries.Count();
  for (int i = 0; i < count; ++i) {
    if (m_engine.stop.Requested()) break;
    m_engine.progress.SetBarWidth(Bar::shpTotal, int(int64_t(i + 1) * kBarScale / count));
    const bool ticked = m_entries.At(i).ticked;
    Recognise(i, ticked);
    if (!ticked) {
      m_pending = false;
      m_pendingFile.clear();
      continue;
    }
    ++m_done;
    m_engine.progress.SetCaption(
        Caption::lblTotalFiles,
        std::to_string(m_done) + " of " + std::to_string(m_entries.TickCount()) + " Actions");
    m_engine.host.Yield();
    if (m_pending) CarryOutPending(i);
  }
}

}  // namespace

void RunTickedActions(Engine& engine, EditorModel& model, const EntryListModel& entries,
                      const std::function<void()>& hide) {
  const RunFrame frame(engine, /*preview=*/false);
  if (!frame.Started()) return;
  if (hide) hide();
  SelectiveRun(engine, model, entries).Walk();
}

}  // namespace dorvalin
