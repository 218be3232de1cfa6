#pragma once
// The mass-deletion guard: a Refresh whose second pass, or a Delete, that would move most of a
// folder's files to the trash asks first. A mirror of a wrong or half-empty source (a disk that
// was not mounted, a typo in the source) is far more likely than a wish to empty the backup.

#include <cstdint>
#include <string>

namespace dorvalin {

struct Engine;
struct RunSettings;

// Returns whether trashing `wouldTrash` of `files` files is beyond both of the guard's limits.
bool GuardTrips(const RunSettings& settings, int64_t wouldTrash, int64_t files);

// Returns whether the deletions of the pair in hand may go ahead. Beyond the limits: a preview
// shows the warning above its entries and goes on; a run goes on when --allow-deletions was given
// or the host's question is answered yes, and otherwise writes the error line (the run fails)
// and the deletions are skipped. `folder` is the folder whose files would go.
bool DeletionsAllowed(Engine& engine, int64_t wouldTrash, int64_t files,
                      const std::string& folder);

}  // namespace dorvalin
