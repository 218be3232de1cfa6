#pragma once
// A small FAT file system that ignores letter case, for tests of such a target: an image in the
// test's own root, mounted by the kernel's vfat through a loop device or, where the kernel has
// no vfat, by fusefat. It needs root and dosfstools; where it cannot be had, Reason() says why
// and the test skips. The destructor unmounts.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/temp_tree.h"

namespace dorvalin::testing {

class VfatMount {
 public:
  VfatMount() = default;
  VfatMount(const VfatMount&) = delete;
  VfatMount& operator=(const VfatMount&) = delete;
  ~VfatMount() { Unmount(); }

  // Makes and mounts the image. Returns false (with Reason()) when no mount could be had.
  bool Mount() {
    if (geteuid() != 0) return Fail("mounting a vfat image needs root");
    if (!Shell("command -v mkfs.vfat")) return Fail("mkfs.vfat (dosfstools) is not installed");
    const std::string folder = MakeTempFolder("vfat");
    m_image = folder + "image";
    m_folder = folder + "mnt/";
    MakeFolder(m_folder);
    if (!Shell("truncate -s 32M " + Quoted(m_image) + " && mkfs.vfat " + Quoted(m_image)))
      return Fail("mkfs.vfat failed");
    if (Shell("mount -o loop " + Quoted(m_image) + " " + Quoted(m_folder))) {
      m_mounted = true;
    } else if (Shell("command -v fusefat && test -c /dev/fuse") &&
               Shell("fusefat -o rw+,use_ino " + Quoted(m_image) + " " + Quoted(m_folder))) {
      m_mounted = m_fuse = true;
    } else {
      return Fail("mounting is not allowed here, or the kernel has no vfat (and fusefat is "
                  "not installed)");
    }
    if (!FoldsCase()) return Fail("the mounted file system tells letter case apart");
    return true;
  }

  // The mounted folder, with a trailing separator.
  const std::string& Folder() const { return m_folder; }
  const std::string& Reason() const { return m_reason; }

 private:
  static std::string Quoted(const std::string& path) { return "'" + path + "'"; }
  static bool Shell(const std::string& command) {
    return system((command + " >/dev/null 2>&1").c_str()) == 0;
  }

  bool Fail(const std::string& reason) {
    m_reason = reason;
    Unmount();
    return false;
  }

  bool FoldsCase() {
    WriteFile(m_folder + "probe.txt", "probe");
    struct stat lower, upper;
    const bool folds = stat((m_folder + "probe.txt").c_str(), &lower) == 0 &&
                       stat((m_folder + "PROBE.TXT").c_str(), &upper) == 0 &&
                       lower.st_ino == upper.st_ino;
    unlink((m_folder + "probe.txt").c_str());
    return folds;
  }

  void Unmount() {
    if (!m_mounted) return;
    // A file system still in use a moment after a test is let go lazily.
    if (!Shell((m_fuse ? "fusermount -u " : "umount ") + Quoted(m_folder)))
      Shell("umount -l " + Quoted(m_folder));
    m_mounted = false;
  }

  std::string m_image, m_folder, m_reason;
  bool m_mounted = false, m_fuse = false;
};

}  // namespace dorvalin::testing
