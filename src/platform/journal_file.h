#pragma once
// A small append-only file that several instances may write at once: each append is whole and
// durable before it returns, and a rewrite never loses an append made meanwhile.

#include <string>

namespace dorvalin::platform {

// Appends `bytes` under an exclusive lock and makes them durable (the folder is made when
// missing). Returns false when they may not be on the disk.
[[nodiscard]] bool AppendDurably(const std::string& path, const std::string& bytes);

// Reads the whole file; a missing file reads as empty. Returns false on another error.
[[nodiscard]] bool ReadWholeFile(const std::string& path, std::string& bytes);

// Replaces the file by `bytes` (through a new file renamed over it), but only while it still has
// `expectedSize` bytes, that is when nobody appended since it was read. Returns whether it did.
bool RewriteIfUnchanged(const std::string& path, size_t expectedSize, const std::string& bytes);

}  // namespace dorvalin::platform
