#pragma once
// The copier's marks on its own unfinished work, which no user file carries by accident: an
// extended attribute "user.dorvalin.unfinished" where the file system takes one, else an entry in
// a small journal in $XDG_STATE_HOME/Dorvalin/. A mark is durable before the work it covers
// starts and goes once the work is whole and stamped. Only a marked target is looked at again
// whatever its time stamp says; only a marked "name.Dorvalin"+n is a leftover of ours.

#include <cstdint>
#include <string>

namespace dorvalin::marks {

enum class Mark {
  None,
  Update,    // a target written under its own name, not yet whole
  SetAside,  // the old content of a longer target, kept until the new one is whole
  Exchange,  // the temporary of a target with other names, exchanged with it when whole
};

// Marks the target `path`, open as `fd`, before its first block is written in place.
[[nodiscard]] bool MarkUpdate(int fd, const std::string& path);
// Marks the target before it is renamed to `setAside`; the mark goes with it.
[[nodiscard]] bool MarkSetAside(const std::string& target, const std::string& setAside);
// Journals the temporary of `target`, whose inode is `oldInode`, and marks `target` unfinished
// until the two are exchanged and the temporary is gone.
[[nodiscard]] bool MarkExchange(const std::string& target, const std::string& temporary,
                                uint64_t oldInode);

// Our mark on the entry at `path`, if any.
Mark MarkOf(const std::string& path);
// The inode the target had when the exchange through `temporary` was journaled.
uint64_t ExchangedInode(const std::string& temporary);

// Takes the mark off a target that is whole and stamped (open as `fd`, or -1).
void ClearUpdate(int fd, const std::string& path);
// Takes the mark off a target that was not set aside after all, or that went back to its name
// from `setAside`.
void ClearSetAside(const std::string& target, const std::string& setAside);
// Forgets the set-aside file once it is given up (in the trash it is no leftover).
void ForgetSetAside(const std::string& setAside);
void ClearExchange(const std::string& target, const std::string& temporary);

}  // namespace dorvalin::marks
