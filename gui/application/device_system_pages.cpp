// Device class: the file work of the system pages: installing an upgrade
// over the program.
#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "gui/application/device.hpp"
#include "gui/application/device_files.hpp"
#include "kit/core/string.hpp"
#include "native/common.h"
#include "native/debug.h"

namespace Application {

std::string DeviceFiles::Path(const String& text) { return Core::ToNative(text, PATH_MAX); }

// For "/a/b/prog" this gives "/a/b", for "/prog" it gives "/", and for "prog" it gives ".".
std::string DeviceFiles::Folder(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Flushes a folder's entries (a rename in it) to storage.
int DeviceFiles::SyncFolder(const std::string& folder) {
  // O_DIRECTORY makes a non-folder fail to open, which returns -1; otherwise fsync's result is
  // returned.
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  int rc = fsync(fd);
  close(fd);
  return rc;
}

namespace {

// pread is repeated until len bytes are in, retrying on EINTR. An error, or end of file before len
// bytes, gives false.
bool ReadAt(int fd, void* buf, size_t len, off_t at) {
  auto* p = static_cast<char*>(buf);
  while (len > 0) {
    ssize_t n = pread(fd, p, len, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    at += n;
    len -= size_t(n);
  }
  return true;
}

// The ELF header fields that tell the machine a program runs on.
struct ElfKind {
  // If the program's own header cannot be read, these stay 0, and class 0 never matches kClass, so
  // no file passes.
  unsigned char cls = 0, data = 0;
  uint16_t machine = 0;
};

#if UINTPTR_MAX > 0xFFFFFFFFu
using Ehdr = Elf64_Ehdr;
using Phdr = Elf64_Phdr;
// The expected class follows the pointer width this code was built for.
constexpr unsigned char kClass = ELFCLASS64;
#else
using Ehdr = Elf32_Ehdr;
using Phdr = Elf32_Phdr;
constexpr unsigned char kClass = ELFCLASS32;
#endif

// The kind of the running program, read once from its own header.
const ElfKind& OwnKind() {
  // The lambda runs once, on the first call, and every later call returns the same result.
  static ElfKind kind = [] {
    ElfKind k;
    int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    Ehdr h{};
    if (fd >= 0 && ReadAt(fd, &h, sizeof h, 0)) {
      k.cls = h.e_ident[EI_CLASS];
      k.data = h.e_ident[EI_DATA];
      k.machine = h.e_machine;
    }
    if (fd >= 0) close(fd);
    return k;
  }();
  return kind;
}

// A whole executable of this machine: the header of this program's kind, the
// header tables and every loaded segment inside the file's size.
bool IsOwnKindExecutable(int fd, off_t size) {
  Ehdr h{};
  // The file must hold a whole header, carry the ELF magic, and match both the build's class and
  // the running program's class, byte order and machine.
  if (size < off_t(sizeof h) || !ReadAt(fd, &h, sizeof h, 0)) return false;
  if (memcmp(h.e_ident, ELFMAG, SELFMAG) != 0) return false;
  const ElfKind& own = OwnKind();
  if (h.e_ident[EI_CLASS] != kClass || h.e_ident[EI_CLASS] != own.cls || h.e_ident[EI_DATA] != own.data ||
      h.e_machine != own.machine)
    return false;
  if (h.e_type != ET_EXEC && h.e_type != ET_DYN) return false;
  // Entries must be exactly Phdr-sized so that each read below lands on one entry.
  if (h.e_phnum == 0 || h.e_phentsize != sizeof(Phdr)) return false;
  // off is tested first, so size - off cannot wrap. For example, size 1000, off 900 and len 200
  // fails, because 200 is more than the 100 bytes left.
  auto inside = [size](uint64_t off, uint64_t len) { return off <= uint64_t(size) && len <= uint64_t(size) - off; };
  if (!inside(h.e_phoff, uint64_t(h.e_phnum) * h.e_phentsize)) return false;
  if (h.e_shnum != 0 && !inside(h.e_shoff, uint64_t(h.e_shnum) * h.e_shentsize)) return false;
  for (int i = 0; i < h.e_phnum; i++) {
    Phdr p{};
    if (!ReadAt(fd, &p, sizeof p, off_t(h.e_phoff + uint64_t(i) * sizeof p))) return false;
    // Only loaded segments must lie in the file; the section table above is checked only when it
    // exists.
    if (p.p_type == PT_LOAD && !inside(p.p_offset, p.p_filesz)) return false;
  }
  return true;
}

bool CopyAll(int from, int to) {
  // Each chunk is written in full, looping over short writes and retrying on EINTR.
  std::vector<char> buf(1 << 16);
  for (;;) {
    ssize_t n = read(from, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(to, buf.data() + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += w;
    }
  }
}

}  // namespace

String DeviceClass::ProgramPath() {
  char buf[PATH_MAX];
  // readlink writes no terminating byte, so exactly n bytes are taken; a failure gives an empty
  // String.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return String();
  return Core::FromNative(std::string(buf, size_t(n)).c_str());
}

int32_t DeviceClass::InstallUpgrade(const String& file, const String& program) {
  const std::string src = Common_Path(DeviceFiles::Path(file)), dst = DeviceFiles::Path(program);
  if (dst.empty()) {
    LOG_ERR("no program path");
    return UpgradeFailed;
  }
  struct stat st;
  // lstat does not follow links, so a source that is a link fails S_ISREG and is refused.
  if (lstat(src.c_str(), &st) != 0) {
    LOG_ERR("%s : %s", src.c_str(), strerror(errno));
    return UpgradeFailed;
  }
  if (!S_ISREG(st.st_mode)) {
    LOG_ERR("%s : not a regular file", src.c_str());
    return UpgradeInvalid;
  }
  int in = open(src.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) {
    LOG_ERR("%s : %s", src.c_str(), strerror(errno));
    return UpgradeFailed;
  }
  struct stat ist;
  // fstat checks the file that was actually opened, in case the path changed after lstat.
  if (fstat(in, &ist) != 0 || !S_ISREG(ist.st_mode) || !IsOwnKindExecutable(in, ist.st_size)) {
    LOG_ERR("%s : not a program of this machine", src.c_str());
    close(in);
    return UpgradeInvalid;
  }
  // The new program keeps the old one's permissions, executable by all.
  struct stat pst;
  // The old mode keeps its bits with execute added for all, so 0750 becomes 0751; with no old
  // program, the mode is 0755.
  mode_t mode = (stat(dst.c_str(), &pst) == 0 ? (pst.st_mode & 07777) : 0755) | 0111;
  // The temporary file sits in the program's own folder, so the rename stays on one filesystem and
  // replaces the program in a single step.
  const std::string folder = DeviceFiles::Folder(dst), temp = folder + "/upgrade";
  // A leftover "upgrade" file is truncated, and O_NOFOLLOW refuses a link in its place.
  int out = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0700);
  if (out < 0) {
    LOG_ERR("%s : %s", temp.c_str(), strerror(errno));
    close(in);
    return UpgradeFailed;
  }
  // pread leaves the offset untouched; the seek ensures copying starts at byte 0.
  bool ok = lseek(in, 0, SEEK_SET) == 0 && CopyAll(in, out) && fchmod(out, mode) == 0 && fsync(out) == 0;
  // errno is saved before the closes can change it.
  int err = errno;
  close(in);
  if (close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  struct stat tst;
  // Comparing sizes confirms the copy holds every byte of the source.
  if (ok && (stat(temp.c_str(), &tst) != 0 || tst.st_size != ist.st_size)) {
    ok = false;
    err = EIO;
    LOG_ERR("%s : copy of another size", temp.c_str());
  }
  if (ok && rename(temp.c_str(), dst.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    LOG_ERR("upgrade failed : %s", strerror(err));
    // The temporary file is removed on every failure after it was created.
    unlink(temp.c_str());
    return UpgradeFailed;
  }
  // Syncing the folder makes the rename last. If this fails, the new program is already in place
  // even though the result is UpgradeFailed.
  if (DeviceFiles::SyncFolder(folder) != 0) {
    LOG_ERR("%s : %s", folder.c_str(), strerror(errno));
    return UpgradeFailed;
  }
  return UpgradeDone;
}

}  // namespace Application
