#include "transfer/shell_file_operations.h"

#include "core/engine.h"
#include "core/path_helpers.h"
#include "core/undo_notes.h"
#include "platform/fs.h"
#include "platform/shell_ops.h"

namespace dorvalin {

bool ShellFileOperation(const std::string& from, const std::string& to, int operation) {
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

bool ShellDelete(Engine& e, const std::string& path) {
  platform::TrashedAs where;
  if (!platform::MoveToTrash(StripSep(path), &where)) return false;
  NoteTrashed(e, StripSep(path), where);
  return true;
}

bool ShellCopy(Engine& e, const std::string& from, const std::string& to) {
  MakeFoldersFor(e, to);
  if (!ShellFileOperation(from, to, kShellCopy)) return false;
  NoteNewFile(e, StripSep(to));
  return true;
}

bool ShellMove(Engine& e, const std::string& from, const std::string& to) {
  MakeFoldersFor(e, to);
  if (!ShellFileOperation(from, to, kShellMove)) return false;
  NoteMoved(e, StripSep(from), StripSep(to));
  return true;
}

bool ShellRename(Engine& e, const std::string& from, const std::string& to) {
  MakeFoldersFor(e, to);
  if (!ShellFileOperation(from, to, kShellRename)) return false;
  NoteMoved(e, StripSep(from), StripSep(to));
  return true;
}

}  // namespace dorvalin
