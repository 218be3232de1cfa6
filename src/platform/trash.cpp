// The freedesktop.org trash through GIO: the home trash or the volume's .Trash-$UID, with a
// .trashinfo whose Path is percent-encoded, so the desktop's file manager can restore the entry.
// GIO only renames into the trash; when it cannot (another file system without a trash, or a
// system mount such as /dev/shm) the entry stays where it is. Nothing is deleted for good. A name
// too long for GIO's .trashinfo goes in under a shorter one (trash_long_name.h).

#include <gio/gio.h>

#include "platform/fs.h"
#include "platform/fs_paths.h"
#include "platform/shell_ops.h"
#include "platform/trash_long_name.h"

namespace dorvalin::platform {

bool MoveToTrash(const std::string& path) {
  const std::string entry = detail::EntryPath(path);  // "link/" is the link, not its folder
  if (entry.empty() || !StatEntry(entry).Exists()) return false;
  GFile* file = g_file_new_for_path(entry.c_str());
  GError* error = nullptr;
  const bool trashed = g_file_trash(file, nullptr, &error);
  // GIO names the .trashinfo after the entry, which a name near the limit leaves no room for.
  const bool tooLong = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_FILENAME_TOO_LONG);
  if (error) g_error_free(error);
  g_object_unref(file);
  return trashed || (tooLong && detail::TrashUnderShortName(entry));
}

}  // namespace dorvalin::platform
