#pragma once
// A small ext4 file system of its own, for tests of a disk's own folders and of the trash at a
// volume's top. A fresh ext4 holds lost+found at its top, as a real disk does.

#include "support/image_mount.h"

namespace dorvalin::testing {

class Ext4Mount : public ImageMount {
 public:
  Ext4Mount() : ImageMount({"ext4", "mkfs.ext4", "e2fsprogs", "-q -F", "16M", ""}) {}
};

}  // namespace dorvalin::testing
