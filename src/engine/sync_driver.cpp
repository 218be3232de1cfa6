#include "engine/sync_driver.h"

#include "core/engine.h"
#include "engine/deletion_guard.h"
#include "engine/file_actions.h"
#include "engine/folder_scan.h"
#include "engine/pair_validation.h"
#include "core/path_helpers.h"
#include "core/preview_gate.h"
#include "core/report_vocabulary.h"
#include "core/run_counters.h"
#include "core/undo_notes.h"
#include "core/time_rule.h"
#include "engine/run_frame.h"
#include "engine/second_pass.h"
#include "engine/sync_progress.h"
#include "platform/fs.h"

namespace dorvalin {

namespace {

void WriteHeader(Engine& e) {
  AddReportLine(e, report::PairHeader(ActionName(e.job.Action()), e.job.Description(),
                                      e.job.Source(), e.job.Target(), e.job.Exclude()));
}

// Returns false (after showing the error) when the pair must not run.
bool Validate(Engine& e, const NormalizedPair& pair) {
  if (!pair.error.empty()) {
    ShowError(e, pair.error);
    if (pair.stop) e.stop.RequestForFailure();
    return false;
  }
  if (!pair.createFolder.empty() && MayChangeDisk(e))
    MakeFoldersFor(e, pair.createFolder);
  return true;
}

void RunSingleFile(Engine& e, const NormalizedPair& pair) {
  e.state.SourceFolder = pair.sourceFolder;
  e.state.TargetFolder = pair.targetFolder;
  ChooseTimeRule(e.state, e.job.Action());
  DoAction(e, pair.source, pair.fileTarget, false, kCurrentAction);
  e.progress.SetCaption(Caption::lblTotalFiles, "1 File");
}

// A Refresh of a source folder that holds nothing onto a target that holds entries is far more
// often an unmounted disk than a wish to empty the target.
bool EmptyRefreshSource(Engine& e, const std::string& source, const std::string& target,
                        const EntryList& list) {
  if (e.job.Action() != kRefresh || !list.empty() || !EndsWithSep(e.job.Source())) return false;
  std::vector<platform::DirEntry> names;
  int error = 0;
  if (!platform::ListFolder(source, names, error) || !names.empty()) return false;
  return platform::ListFolder(target, names, error) && !names.empty();
}

int64_t FileCount(const EntryList& list) {
  int64_t files = 0;
  for (const std::string& entry : list) files += EndsWithSep(entry) ? 0 : 1;
  return files;
}

void MainPass(Engine& e, const std::string& source, const std::string& target,
              const EntryList& list, const std::vector<uint64_t>& sizes) {
  e.state.SourceFolder = source;
  e.state.TargetFolder = target;
  ChooseTimeRule(e.state, e.job.Action());
  const bool deleting = e.job.Action() == kDelete;
  const int64_t files = deleting ? FileCount(list) : 0;
  if (deleting && !DeletionsAllowed(e, files, files, source)) return;
  MainPassProgress progress(e, list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    progress.At(i + 1);
    const std::string& entry = list[i];
    // Shown below the root, where the name tells what it is.
    if (e.overall.On())
      e.overall.StartItem(entry.compare(0, source.size(), source) == 0 ? entry.substr(source.size())
                                                                       : entry,
                          sizes[i]);
    if (!EndsWithSep(entry) || deleting) {
      std::string counterpart = deleting ? std::string() : target + entry.substr(source.size());
      DoAction(e, entry, counterpart, false, kCurrentAction);
    }
    if (e.stop.Requested()) break;
  }
  e.overall.EndItem();
}

void Finish(Engine& e, size_t walked) {
  SettleReports(e);  // the copies still in hand count
  CountSkipped(e, walked);
  AddSkippedBytes(e, 0);
  ShowCounters(e);
  e.host.AddPairIfNew(e.job.Source(), e.job.Target(), e.job.Exclude(), e.job.Description());
}

}  // namespace

void DoSyncFiles(Engine& e) {
  WriteHeader(e);
  e.state.PairSkippedBase = e.state.SkippedCount;
  e.state.PairCopiedBase = e.state.CopiedCount;
  // A stored number that names none of the ten actions is never taken for one of them.
  if (!ActionName(e.job.Action())[0]) {
    ShowError(e, "unknown action " + std::to_string(e.job.Action()));
    return;
  }
  const std::string typedSource = e.job.Source(), typedTarget = e.job.Target();
  const NormalizedPair pair = NormalizePair(e.job.Action(), typedSource, typedTarget);
  e.linkGuard.Forget();
  e.state.LastTargetFolder.clear();
  if (!Validate(e, pair)) return;
  e.roots.Hold({GetParentPath(pair.source), pair.target, pair.sourceFolder, pair.targetFolder});
  if (pair.singleFile) {
    const std::vector<uint64_t> sizes = NoteTotals(e, {pair.source});
    e.overall.SetPhase(MainPhase(e));
    if (e.overall.On()) e.overall.StartItem(pair.source, sizes[0]);
    RunSingleFile(e, pair);
    e.overall.EndItem();
    e.progress.SetBarWidth(Bar::shpTotal, kBarScale);
    return Finish(e, 1);
  }
  e.progress.SetCaption(Caption::lblCopying, "Retrieving file list...");
  e.progress.SetVisible(Caption::lblCopying, true);
  e.overall.SetPhase("Scanning");
  e.host.Yield();
  DriverScanObserver observer(e);
  bool recurse = true;
  EntryList list = ScanFolder(pair.source, e.job.Exclude(), true, nullptr, recurse, observer);
  if (e.job.Action() == kDelete && !typedTarget.empty()) {
    recurse = true;
    list = ScanFolder(pair.target, e.job.Exclude(), true, &list, recurse, observer);
  }
  const std::string source = GetParentPath(pair.source);
  e.progress.SetCaption(Caption::lblCopying, "");
  if (EmptyRefreshSource(e, source, pair.target, list)) {
    ShowError(e, "Source folder is empty: " + report::PathMessage(source, ""));
    e.stop.RequestForFailure();
    return;
  }
  const std::vector<uint64_t> sizes = NoteTotals(e, list);
  e.overall.SetPhase(MainPhase(e));
  MainPass(e, source, pair.target, list, sizes);
  SettleReports(e);  // the second pass sees every file the first one copied
  e.progress.SetBarWidth(Bar::shpTotal, kBarScale);
  size_t walked = list.size();
  list = EntryList();
  const int action = e.job.Action();
  if (!e.stop.Requested() && EndsWithSep(typedSource) && (action == kSync || action == kRefresh)) {
    e.overall.SetPhase(action == kSync ? "Copying back" : "Removing extras");
    walked = SecondPass(e, source, pair.target, observer.Unreadable());
  }
  Finish(e, walked);
}

}  // namespace dorvalin
