#include "engine/deletion_guard.h"

#include "core/action_log.h"
#include "core/engine.h"
#include "core/job_model.h"
#include "core/report_vocabulary.h"

namespace dorvalin {

bool GuardTrips(const RunSettings& settings, int64_t wouldTrash, int64_t files) {
  if (settings.deleteGuardPercent <= 0 || settings.deleteGuardFiles <= 0) return false;
  return wouldTrash > settings.deleteGuardFiles &&
         wouldTrash * 100 > settings.deleteGuardPercent * files;
}

bool DeletionsAllowed(Engine& e, int64_t wouldTrash, int64_t files, const std::string& folder) {
  if (!GuardTrips(e.settings, wouldTrash, files)) return true;
  const std::string action = ActionName(e.job.Action());
  const std::string counts = std::to_string(wouldTrash) + " of " + std::to_string(files);
  const std::string question = "This " + action + " would move " + counts + " files in " +
                               report::PathMessage(folder, "") + " to the trash.";
  if (e.state.PreviewMode) {
    e.host.AddPreviewWarning(question);
    (void)e.log.Write(question + "\n", true);
    return true;
  }
  if (e.settings.allowDeletions || e.host.AskDeletions(question)) return true;
  AddReportLine(e, report::Error(action + " would move " + counts +
                                 " files to the trash; run with --allow-deletions to allow it."));
  return false;
}

}  // namespace dorvalin
