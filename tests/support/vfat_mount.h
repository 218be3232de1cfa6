#pragma once
// A small FAT file system that ignores letter case, for tests of such a target: mounted by the
// kernel's vfat through a loop device or, where the kernel has no vfat, by fusefat.

#include <sys/stat.h>
#include <unistd.h>

#include "support/image_mount.h"

namespace dorvalin::testing {

class VfatMount : public ImageMount {
 public:
  VfatMount() : ImageMount({"vfat", "mkfs.vfat", "dosfstools", "", "32M", "fusefat"}) {}
  ~VfatMount() override = default;

 protected:
  bool Mounted() override {
    WriteFile(Folder() + "probe.txt", "probe");
    struct stat lower, upper;
    const bool folds = stat((Folder() + "probe.txt").c_str(), &lower) == 0 &&
                       stat((Folder() + "PROBE.TXT").c_str(), &upper) == 0 &&
                       lower.st_ino == upper.st_ino;
    unlink((Folder() + "probe.txt").c_str());
    return folds || Fail("the mounted file system tells letter case apart");
  }
};

}  // namespace dorvalin::testing
