#include "transfer/shell_file_operations.h"

#include "core/path_helpers.h"
#include "platform/fs.h"
#include "platform/shell_ops.h"

namespace dorvalin {

bool ShellFileOperation(const std::string& from, const std::string& to, int operation,
                        unsigned flags) {
  (void)flags;
  switch (operation) {
    case kShellDelete:
      return platform::MoveToTrash(StripSep(from));
    case kShellCopy:
      return platform::CopyEntry(StripSep(from), StripSep(to));
    case kShellMove:
    case kShellRename:
      return platform::MoveEntry(StripSep(from), StripSep(to));
  }
  return false;
}

bool ShellDelete(const std::string& path, unsigned flags) {
  return ShellFileOperation(path, "", kShellDelete, flags);
}

bool ShellCopy(const std::string& from, const std::string& to, unsigned flags) {
  platform::MakeSureDirectoryPathExists(to);
  return ShellFileOperation(from, to, kShellCopy, flags);
}

bool ShellMove(const std::string& from, const std::string& to, unsigned flags) {
  platform::MakeSureDirectoryPathExists(to);
  return ShellFileOperation(from, to, kShellMove, flags);
}

bool ShellRename(const std::string& from, const std::string& to) {
  platform::MakeSureDirectoryPathExists(to);
  return ShellFileOperation(from, to, kShellRename, kFlagsRename);
}

}  // namespace dorvalin
