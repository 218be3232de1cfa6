#include "platform/folder_cursor.h"

namespace dorvalin::platform {

// The folder of the last entry is kept open by the held roots (below.h) for every caller now.
void FolderCursor::Forget() {}

FileStatus FolderCursor::Stat(const std::string& path) { return StatEntry(path); }

}  // namespace dorvalin::platform
