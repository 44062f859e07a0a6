// A disk of a test's own: an ext4 image on a loop device, mounted on a folder.
// What the disk holds at a moment is read from a copy of the image, as a
// power cut at that moment would leave it (e2fsck replays the journal,
// debugfs reads the file). A failing disk keeps its image on a small tmpfs
// that Fill() fills up: from then on, writes to the parts of the image that
// were never written (its journal among them) fail, as a dying disk's writes
// do. Needs root, loop devices and e2fsprogs; why()
// tells what is missing. Header only and free of the test framework.
#pragma once

#include <fcntl.h>
#include <glib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/tree.hpp"

namespace test {

class Ext4Disk {
 public:
  // Mounts a new file system of mib MiB at `at` (made when missing).
  explicit Ext4Disk(const std::string& at, bool failing = false, int mib = 32) : at_(at) {
    if (geteuid() != 0) {
      why_ = "needs root to mount a disk of its own";
      return;
    }
    gchar* d = g_dir_make_tmp("qtddisk-XXXXXX", nullptr);
    if (!d) {
      why_ = "no temporary folder";
      return;
    }
    dir_ = d;
    g_free(d);
    std::string home = dir_;
    if (failing) {
      home = dir_ + "/backing";
      g_mkdir_with_parents(home.c_str(), 0700);
      // Room for what mkfs writes and a little more.
      if (mount("tmpfs", home.c_str(), "tmpfs", 0, "size=4m") != 0) {
        why_ = "cannot mount a tmpfs for the image";
        return;
      }
      backing_ = home;
    }
    image_ = home + "/disk.img";
    int fd = open(image_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ftruncate(fd, (off_t)mib << 20) != 0) {
      if (fd >= 0) close(fd);
      why_ = "cannot make the image";
      return;
    }
    close(fd);
    g_mkdir_with_parents(at.c_str(), 0755);
    // Inode tables made now: nothing is written later but what the file
    // system is asked to write.
    if (!Run({"mkfs.ext4", "-q", "-F", "-J", "size=1", "-E", "lazy_itable_init=0,lazy_journal_init=0,nodiscard", image_}) ||
        !Run({"mount", "-o", "loop", image_, at})) {
      why_ = "cannot make or mount an ext4 image on a loop device: " + out_;
      return;
    }
    mounted_ = true;
  }
  ~Ext4Disk() {
    if (mounted_ && umount2(at_.c_str(), 0) != 0) umount2(at_.c_str(), MNT_DETACH);
    if (!backing_.empty()) umount2(backing_.c_str(), MNT_DETACH);
    if (!dir_.empty()) RemoveTree(dir_);
  }
  bool ok() const { return mounted_; }
  const std::string& why() const { return why_; }

  // Fills the tmpfs under a failing disk's image.
  bool Fill() {
    if (backing_.empty()) return false;
    int fd = open((backing_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::vector<char> block(65536, 'f');
    ssize_t n;
    while ((n = write(fd, block.data(), block.size())) > 0) {
    }
    while ((n = write(fd, block.data(), 1)) > 0) {
    }
    close(fd);
    return true;
  }

  // The text of a file of the disk (path from its root) as the disk holds it
  // now; empty when it holds no such file.
  std::string OnTheDisk(const std::string& path) {
    std::string copy = dir_ + "/copy.img";
    gchar* bytes = nullptr;
    gsize len = 0;
    if (!g_file_get_contents(image_.c_str(), &bytes, &len, nullptr)) return "";
    bool saved = g_file_set_contents(copy.c_str(), bytes, (gssize)len, nullptr);
    g_free(bytes);
    if (!saved) return "";
    Run({"e2fsck", "-fy", copy}, 2);  // 1 and 2: it mended something
    std::string text = Run({"debugfs", "-R", "cat " + path, copy}) ? out_ : "";
    g_unlink(copy.c_str());
    return text;
  }

 private:
  // Runs a command found on the system's paths; true when it exits with at
  // most okUpTo. Its standard output is kept in out_.
  bool Run(const std::vector<std::string>& argv, int okUpTo = 0) {
    out_.clear();
    gchar* exe = nullptr;
    for (const char* d : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/"})
      if (g_file_test((d + argv[0]).c_str(), G_FILE_TEST_IS_EXECUTABLE)) {
        exe = g_strdup((d + argv[0]).c_str());
        break;
      }
    if (!exe) {
      out_ = argv[0] + " not found";
      return false;
    }
    std::vector<gchar*> args{exe};
    for (size_t i = 1; i < argv.size(); i++) args.push_back(const_cast<gchar*>(argv[i].c_str()));
    args.push_back(nullptr);
    gchar* out = nullptr;
    gchar* err = nullptr;
    int status = 0;
    bool ran = g_spawn_sync(nullptr, args.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err, &status,
                            nullptr);
    g_free(exe);
    out_ = out ? out : "";
    if (ran && !(WIFEXITED(status) && WEXITSTATUS(status) <= okUpTo)) out_ += err ? err : "";
    g_free(out);
    g_free(err);
    return ran && WIFEXITED(status) && WEXITSTATUS(status) <= okUpTo;
  }

  std::string at_, dir_, image_, backing_, why_, out_;
  bool mounted_ = false;
};

}  // namespace test
