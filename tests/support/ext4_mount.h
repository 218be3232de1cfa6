#pragma once
// A small ext4 file system of its own, for tests of a disk's own folders and of the trash at a
// volume's top: an image in the test's own root mounted through a loop device. It needs root
// and e2fsprogs; where it cannot be had, Reason() says why and the test skips. The destructor
// unmounts. A fresh ext4 holds lost+found at its top, as a real disk does.

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/temp_tree.h"

namespace dorvalin::testing {

class Ext4Mount {
 public:
  Ext4Mount() = default;
  Ext4Mount(const Ext4Mount&) = delete;
  Ext4Mount& operator=(const Ext4Mount&) = delete;
  ~Ext4Mount() { Unmount(); }

  // Makes and mounts the image at a new folder. Returns false (with Reason()) when it cannot.
  bool Mount() {
    if (geteuid() != 0) return Fail("mounting an ext4 image needs root");
    if (!Shell("command -v mkfs.ext4")) return Fail("mkfs.ext4 (e2fsprogs) is not installed");
    const std::string folder = MakeTempFolder("ext4");
    m_image = folder + "image";
    m_folder = folder + "mnt/";
    MakeFolder(m_folder);
    if (!Shell("truncate -s 16M " + Quoted(m_image) + " && mkfs.ext4 -q -F " + Quoted(m_image)))
      return Fail("mkfs.ext4 failed");
    if (!Shell("mount -o loop " + Quoted(m_image) + " " + Quoted(m_folder)))
      return Fail("mounting a loop device is not allowed here");
    m_mounted = true;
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
  void Unmount() {
    if (!m_mounted) return;
    if (!Shell("umount " + Quoted(m_folder))) Shell("umount -l " + Quoted(m_folder));
    m_mounted = false;
  }

  std::string m_image, m_folder, m_reason;
  bool m_mounted = false;
};

}  // namespace dorvalin::testing
