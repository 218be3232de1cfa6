#pragma once
// A small file system of its own for a test: an image in the test's own root, made by `mkfs`
// and mounted through a loop device (or, where a FUSE driver is named, by that driver when the
// kernel will not). It needs root and the mkfs tool; where it cannot be had, Reason() says why
// and the test skips. The destructor unmounts. VfatMount and Ext4Mount are its two kinds.

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/temp_tree.h"

namespace dorvalin::testing {

struct ImageKind {
  std::string name;     // "vfat": the folder's hint and the messages
  std::string mkfs;     // the tool, "mkfs.vfat"
  std::string package;  // where the tool comes from, "dosfstools"
  std::string make;     // the command after the tool's name, before the image, "-q -F"
  std::string size;     // "32M"
  std::string fuse;     // a FUSE driver to try when the loop mount fails, or empty
};

class ImageMount {
 public:
  explicit ImageMount(ImageKind kind) : m_kind(std::move(kind)) {}
  ImageMount(const ImageMount&) = delete;
  ImageMount& operator=(const ImageMount&) = delete;
  virtual ~ImageMount() { Unmount(); }

  // Makes and mounts the image at a new folder. Returns false (with Reason()) when it cannot.
  bool Mount() {
    if (geteuid() != 0) return Fail("mounting a " + m_kind.name + " image needs root");
    if (!Shell("command -v " + m_kind.mkfs))
      return Fail(m_kind.mkfs + " (" + m_kind.package + ") is not installed");
    const std::string folder = MakeTempFolder(m_kind.name);
    m_image = folder + "image";
    m_folder = folder + "mnt/";
    MakeFolder(m_folder);
    if (!Shell("truncate -s " + m_kind.size + " " + Quoted(m_image) + " && " + m_kind.mkfs +
               " " + m_kind.make + " " + Quoted(m_image)))
      return Fail(m_kind.mkfs + " failed");
    if (Attach(false)) {
      m_mounted = true;
    } else if (!m_kind.fuse.empty() && Shell("command -v " + m_kind.fuse + " && test -c /dev/fuse") &&
               Attach(true)) {
      m_mounted = m_fuse = true;
    } else if (m_kind.fuse.empty()) {
      return Fail("mounting a loop device is not allowed here");
    } else {
      return Fail("mounting is not allowed here, or the kernel has no " + m_kind.name +
                  " (and " + m_kind.fuse + " is not installed)");
    }
    return Mounted();
  }

  // Unmounts and mounts the image again, as a disk unplugged and plugged back: what is read
  // then comes from the disk, not from what the kernel (or FUSE) kept of it.
  bool Remount() {
    if (!m_mounted) return false;
    const bool fuse = m_fuse;
    if (!Unmount()) return false;  // let go lazily: the old one may still be writing
    m_mounted = Attach(fuse);
    m_fuse = fuse && m_mounted;
    return m_mounted;
  }

  // The mounted folder, with a trailing separator.
  const std::string& Folder() const { return m_folder; }
  const std::string& Reason() const { return m_reason; }

 protected:
  // A kind's own check of the mounted file system; false (after Fail) when it will not do.
  virtual bool Mounted() { return true; }

  bool Fail(const std::string& reason) {
    m_reason = reason;
    Unmount();
    return false;
  }

 private:
  static std::string Quoted(const std::string& path) { return "'" + path + "'"; }
  static bool Shell(const std::string& command) {
    return system((command + " >/dev/null 2>&1").c_str()) == 0;
  }

  bool Attach(bool fuse) {
    return fuse ? Shell(m_kind.fuse + " -o rw+,use_ino " + Quoted(m_image) + " " + Quoted(m_folder))
                : Shell("mount -o loop " + Quoted(m_image) + " " + Quoted(m_folder));
  }

  // Returns whether the file system is gone, its FUSE driver included.
  bool Unmount() {
    if (!m_mounted) return true;
    m_mounted = false;
    // A file system still in use a moment after a test is let go lazily.
    if (!Shell((m_fuse ? "fusermount -u " : "umount ") + Quoted(m_folder))) {
      Shell("umount -l " + Quoted(m_folder));
      return false;
    }
    // fusermount returns before the driver has written the image and ended. "[f]usefat" finds
    // the driver, not the shell that asks.
    if (!m_fuse) return true;
    const std::string driver = "[" + m_kind.fuse.substr(0, 1) + "]" + m_kind.fuse.substr(1);
    for (int i = 0; i < 100 && Shell("pgrep -f -- " + Quoted(driver + ".*" + m_image)); ++i)
      usleep(50000);
    return true;
  }

  ImageKind m_kind;
  std::string m_image, m_folder, m_reason;
  bool m_mounted = false, m_fuse = false;
};

}  // namespace dorvalin::testing
