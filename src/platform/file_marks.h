#pragma once
// Extended attributes of one file, and the exchange of two names: what the copier needs to mark
// its own unfinished work and to replace a file that has other names without writing through
// them.

#include <string>

namespace dorvalin::platform {

// Sets the extended attribute `name` of the open file `fd`. Returns 0, or the errno (ENOTSUP
// where the file system takes no extended attributes).
[[nodiscard]] int SetAttributeFd(int fd, const std::string& name, const std::string& value);
// The same by path, without following a link at `path`.
[[nodiscard]] int SetAttribute(const std::string& path, const std::string& name,
                               const std::string& value);
// Reads the attribute `name` of `path` without following a link; false when there is none or
// it cannot be read.
[[nodiscard]] bool GetAttribute(const std::string& path, const std::string& name,
                                std::string& value);
// Removes the attribute; true also when there was none.
bool RemoveAttributeFd(int fd, const std::string& name);
bool RemoveAttribute(const std::string& path, const std::string& name);

// Exchanges the entries `a` and `b` atomically (RENAME_EXCHANGE): each name then leads to what
// the other led to. Fails where the file system does not allow it; nothing is changed then.
[[nodiscard]] bool RenameExchange(const std::string& a, const std::string& b);

}  // namespace dorvalin::platform
