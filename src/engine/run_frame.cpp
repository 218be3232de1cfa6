#include "engine/run_frame.h"

#include <QDateTime>
#include <QLocale>
#include <set>

#include "core/engine.h"
#include "core/log_files.h"
#include "core/run_counters.h"
#include "core/path_helpers.h"
#include "core/report_vocabulary.h"
#include "core/undo_notes.h"
#include "platform/fs.h"
#include "version.h"

namespace dorvalin {

std::string ProgramTitle() { return std::string("Dorvalin ") + DORVALIN_VERSION_TEXT; }

// The C locale keeps the digits and the order the same for every user, so logs sort and
// scripts read them; the seconds tell apart runs a minute holds several of.
std::string NowText() {
  return QLocale::c()
      .toString(QDateTime::currentDateTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
      .toStdString();
}


namespace {

void SetVerbs(RunState& state, bool preview) {
  state.COPYLABEL = preview ? "Copy: " : "Copied: ";
  state.MOVELABEL = preview ? "Move: " : "Moved: ";
  state.UPDATELABEL = preview ? "Update: " : "Updated: ";
  state.DELETELABEL = preview ? "Delete: " : "Deleted: ";
}

void ResetCounters(Engine& engine) {
  RunState& s = engine.state;
  s.SkippedBytes = s.WrittenBytes = 0;
  s.DeletedCount = s.CopiedCount = s.SkippedCount = 0;
  s.PairSkippedBase = s.PairCopiedBase = 0;
  s.FailureCount = 0;
  s.TimeRuleRoots.clear();  // a disk may have been mounted since the last run
  s.Refused = s.Stopped = s.LogFailed = false;
  s.UnflushedTargets.clear();
  s.LastUnflushed.clear();
  engine.progress.SetVisible(Caption::lblDeleted, false);
  engine.progress.SetVisible(Caption::lblDelete, false);
}

// New files are not flushed one by one; one syncfs per target file system before "Done." makes
// everything the run wrote durable.
void MakeWritesDurable(Engine& engine) {
  if (engine.earlyFlush) engine.earlyFlush->Finish();
  std::set<uint64_t> synced;
  for (const std::string& folder : engine.state.UnflushedTargets) {
    if (synced.insert(platform::DeviceOf(folder)).second)
      (void)platform::SyncFileSystemOf(folder);
  }
  engine.state.UnflushedTargets.clear();
  engine.state.LastUnflushed.clear();
}

void ShowSummaryCaption(Engine& engine) {
  bool grey = false;
  std::string caption = SummaryCaption(engine.state.CopiedCount, engine.state.DeletedCount, &grey);
  engine.progress.SetCaption(Caption::lblCopying, caption);
  engine.progress.SetColour(Caption::lblCopying, grey ? CaptionColour::Grey : CaptionColour::Link);
  engine.progress.SetVisible(Caption::lblCopying, true);
}

// Takes the run lock before anything of the run is shown or written.
bool TakeRunLock(Engine& engine) {
  int holder = 0;
  engine.state.Refused = false;
  if (engine.log.Path().empty() || engine.runLock.Acquire(engine.log.Path(), &holder)) {
    engine.stop.SetInRun(true);
    return true;
  }
  engine.state.Refused = true;
  engine.host.ShowMessage(RunInProgressMessage(holder));
  return false;
}

}  // namespace

bool InitSyncFiles(Engine& engine) {
  if (!TakeRunLock(engine)) return false;
  // The log is about to restart: the one it holds joins the earlier runs' logs.
  RotateLogs(engine.log.Path(), engine.settings.keepLogs);
  engine.stop.Clear();  // the one reset: a stop ends the run it was asked in
  // A folder may have been replaced since the last run.
  engine.sourceFolder.Forget();
  engine.targetFolder.Forget();
  engine.host.StartElapsedTimer();
  engine.host.SetRunCaption("Stop");
  engine.progress.SetColour(Caption::lblCopying, CaptionColour::Normal);
  ResetCounters(engine);
  engine.overall.Reset(engine.progress);
  const bool preview = engine.state.PreviewMode;
  engine.state.PreviewWindow = preview;
  if (preview) engine.host.CreatePreviewList();
  SetVerbs(engine.state, preview);
  engine.host.ClearProgress();
  engine.host.EnableControls(false);
  if (engine.title.empty()) engine.title = ProgramTitle();
  AddReportLine(engine, report::Start(engine.title, NowText()));
  // The journal is the last real run's: a preview changes nothing and keeps it, and an undo
  // reads it under the lock before it starts its own.
  if (!preview && !engine.state.ReadsUndoJournal) StartUndoJournal(engine);
  if (!preview && !engine.earlyFlush) engine.earlyFlush = std::make_unique<EarlyFlush>();
  return true;
}

void FinishSyncFiles(Engine& engine) {
  SettleReports(engine);  // every file in hand is reported, and its folder flushed
  ShowCounters(engine);
  MakeWritesDurable(engine);
  engine.undo.Close();
  engine.roots.Release();
  engine.host.StopElapsedTimer();
  engine.host.SetRunCaption("Run >");
  engine.progress.SetCaption(Caption::lblStatus, "");
  engine.host.EnableControls(true);
  RunState& s = engine.state;
  s.Stopped = engine.stop.ByUser();
  if (s.Stopped) AddReportLine(engine, report::Stopped());
  AddReportLine(engine, report::Summary(FormatSize(double(s.WrittenBytes)), s.CopiedCount,
                                        s.DeletedCount, NowText()));
  engine.log.Close();
  // A selective run from the preview list shown below is a run of its own.
  engine.runLock.Release();
  engine.stop.SetInRun(false);
  engine.progress.SetColour(Caption::lblCopying, CaptionColour::Link);
  if (s.PreviewMode && s.PreviewWindow) {
    engine.host.ShowPreviewList();
    engine.state.PreviewWindow = false;
  } else if (!s.PreviewMode) {
    ShowSummaryCaption(engine);
  }
  engine.host.FocusSource();
}

RunFrame::RunFrame(Engine& engine, bool preview) : m_engine(engine) {
  engine.state.PreviewMode = preview;
  m_started = InitSyncFiles(engine);
}

RunFrame::~RunFrame() {
  if (m_started) FinishSyncFiles(m_engine);
  m_engine.state.PreviewMode = false;
}

std::string SummaryCaption(int32_t copied, int32_t deleted, bool* grey) {
  *grey = false;
  std::string copiedText = std::to_string(copied) + GetFileWord(copied) + " Copied";
  std::string removedText = std::to_string(deleted) + GetFileWord(deleted) + " Removed";
  if (copied >= 1 && deleted >= 1) return copiedText + ", " + removedText;
  if (copied >= 1) return copiedText;
  if (deleted >= 1) return removedText;
  *grey = true;
  return "View Log - 0 Copied/Removed";
}

}  // namespace dorvalin
