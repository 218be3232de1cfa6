#pragma once
// Whether a folder lies on a FAT or exFAT file system, whose time stamps are kept to 2 seconds
// and, on most such disks, in local time, so that a daylight-saving change shifts every stamp by
// an hour.

#include <string>

namespace dorvalin::platform {

// Returns whether `folder` is on vfat, msdos or exfat, mounted by the kernel or through FUSE
// (told apart by the file system type of its mount in /proc/self/mountinfo). False when its
// status cannot be had.
bool OnFatFileSystem(const std::string& folder);

// Returns whether the file system type named in mountinfo (`vfat`, `fuse.fusefat`,
// `fuseblk.exfat` ...) keeps FAT time stamps.
bool IsFatTypeName(const std::string& type);

}  // namespace dorvalin::platform
