#pragma once
// The freedesktop.org trash an entry goes to, inside the platform layer only: the home trash
// for entries on its file system, else the trash at the top of the entry's own file system.

#include <sys/types.h>

#include <string>

#include "platform/below.h"

namespace dorvalin::platform::detail {

struct TrashPlace {
  HeldFolder files;  // files/ and info/ of the trash, held
  HeldFolder info;
  std::string top;   // a volume trash names entries relative to this folder; "" for the home trash
};

// Finds (making what is missing, with mode 0700) the trash for an entry on `device` whose
// folder's absolute path is `folder`. Refuses a trash folder that is a link or not ours, and
// the top folders of system mounts ("/", /dev, /proc ...), where nothing is trashed.
[[nodiscard]] bool FindTrash(dev_t device, const std::string& folder, TrashPlace& place);

// The .trashinfo text: Path percent-encoded, DeletionDate in local time.
std::string TrashInfoText(const std::string& path);

}  // namespace dorvalin::platform::detail
