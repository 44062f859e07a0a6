/*
 * Simulates a Modbus RTU slave on a pseudo-terminal: the constructor opens the master side, holds
 * the terminal side open and starts a reader thread, and the destructor stops it through a pipe.
 * Run gathers bytes and passes each valid 8-byte frame to Handle, which logs it and answers from
 * two 65536-register tables. Test code sets registers and failure modes and reads the logs through
 * methods sharing one mutex with the thread.
 */
#include "sim/serialsim/serialsim.hpp"

#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace serialsim {

// Reflected CRC-16, polynomial 0xA001, start 0xFFFF, one bit at a time.
uint16_t Crc16(const uint8_t* data, size_t len) {
  uint16_t crc = 0xFFFF;
  for (size_t i = 0; i < len; i++) {
    crc ^= data[i];
    for (int b = 0; b < 8; b++) crc = (crc & 1) ? (uint16_t)((crc >> 1) ^ 0xA001) : (uint16_t)(crc >> 1);
  }
  return crc;
}

RtuSlave::RtuSlave(uint8_t slaveId) : id_(slaveId), holding_(65536, 0), input_(65536, 0) {
  int m = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (m < 0) return;
  char name[128];
  if (grantpt(m) != 0 || unlockpt(m) != 0 || ptsname_r(m, name, sizeof name) != 0 || pipe(stop_) != 0) {
    close(m);
    return;
  }
  keep_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (keep_ < 0) {
    close(m);
    return;
  }
  struct termios t;
  tcgetattr(keep_, &t);
  cfmakeraw(&t);
  tcsetattr(keep_, TCSANOW, &t);
  // Set only after every step succeeded, so ok() is false on any failure and no thread starts;
  // descriptors already open are closed by the destructor.
  master_ = m;
  path_ = name;
  thread_ = std::thread([this] { Run(); });
}

RtuSlave::~RtuSlave() {
  if (thread_.joinable()) {
    char c = 0;
    // One byte on the pipe wakes Run's poll and ends it; joining before the closes keeps the
    // thread off closed descriptors.
    if (write(stop_[1], &c, 1) < 0) {
    }
    thread_.join();
  }
  for (int fd : {master_, keep_, stop_[0], stop_[1]})
    if (fd >= 0) close(fd);
}

bool RtuSlave::LinkAt(const std::string& linkPath) const {
  gchar* dir = g_path_get_dirname(linkPath.c_str());
  g_mkdir_with_parents(dir, 0755);
  g_free(dir);
  // An existing name makes symlink fail, so it is removed first.
  unlink(linkPath.c_str());
  return symlink(path_.c_str(), linkPath.c_str()) == 0;
}

void RtuSlave::SetHolding(uint16_t addr, uint16_t value) {
  std::lock_guard<std::mutex> lk(mutex_);
  holding_[addr] = value;
}

void RtuSlave::SetHoldingText(uint16_t first, int count, const std::string& text) {
  std::lock_guard<std::mutex> lk(mutex_);
  for (int k = 0; k < count; k++) {
    size_t i = 2 * (size_t)k;
    // Register k takes characters 2k and 2k+1, zero past the end: "ABC" over 3 registers gives
    // 0x4142, 0x4300, 0.
    uint8_t hi = i < text.size() ? (uint8_t)text[i] : 0, lo = i + 1 < text.size() ? (uint8_t)text[i + 1] : 0;
    holding_[(uint16_t)(first + k)] = (uint16_t)(hi << 8 | lo);
  }
}

uint16_t RtuSlave::Holding(uint16_t addr) {
  std::lock_guard<std::mutex> lk(mutex_);
  return holding_[addr];
}

void RtuSlave::SetInput(uint16_t addr, uint16_t value) {
  std::lock_guard<std::mutex> lk(mutex_);
  input_[addr] = value;
}

void RtuSlave::SetAnswering(bool on) {
  std::lock_guard<std::mutex> lk(mutex_);
  answering_ = on;
}

void RtuSlave::DropNext(int n) {
  std::lock_guard<std::mutex> lk(mutex_);
  drop_ = n;
}

std::vector<RtuSlave::Request> RtuSlave::Requests() {
  std::lock_guard<std::mutex> lk(mutex_);
  return requests_;
}

std::vector<std::pair<uint16_t, uint16_t>> RtuSlave::Writes() {
  std::lock_guard<std::mutex> lk(mutex_);
  return writes_;
}

int RtuSlave::Answered() {
  std::lock_guard<std::mutex> lk(mutex_);
  return answered_;
}

void RtuSlave::Run() {
  std::vector<uint8_t> buf;
  for (;;) {
    pollfd p[2] = {{master_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    if (poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The stop pipe is checked first, so waiting bytes are not served once stopping begins.
    if (p[1].revents) return;
    if (!(p[0].revents & POLLIN)) continue;
    uint8_t in[256];
    ssize_t n = read(master_, in, sizeof in);
    if (n <= 0) continue;
    buf.insert(buf.end(), in, in + n);
    // Every request served here is 8 bytes; anything else is skipped byte by byte.
    while (buf.size() >= 8) {
      uint8_t fn = buf[1];
      uint16_t crc = Crc16(buf.data(), 6);
      if (buf[0] == id_ && (fn == 3 || fn == 4 || fn == 6) && buf[6] == (crc & 0xFF) && buf[7] == (crc >> 8)) {
        Handle(buf.data());
        buf.erase(buf.begin(), buf.begin() + 8);
      } else {
        // Dropping one byte and retrying resynchronises after noise or a frame for another id.
        buf.erase(buf.begin());
      }
    }
  }
}

void RtuSlave::Handle(const uint8_t* req) {
  uint8_t fn = req[1];
  uint16_t addr = (uint16_t)(req[2] << 8 | req[3]);
  uint16_t arg = (uint16_t)(req[4] << 8 | req[5]);
  std::vector<uint8_t> rsp = {id_, fn};
  {
    std::lock_guard<std::mutex> lk(mutex_);
    // Logged before the answering and drop checks, so Requests lists dropped ones too; those
    // return without counting as answered.
    requests_.push_back({fn, addr, arg});
    if (!answering_) return;
    if (drop_ > 0) {
      drop_--;
      return;
    }
    if (fn == 6) {
      holding_[addr] = arg;
      writes_.emplace_back(addr, arg);
      rsp.assign(req, req + 6);
    } else if (arg < 1 || arg > 125 || addr + arg > 65536) {
      // Exception code 2 for a count outside 1..125 or a range past the last register; addr + arg
      // is computed in int, so it cannot wrap.
      rsp = {id_, (uint8_t)(fn | 0x80), 2};
    } else {
      auto& regs = fn == 3 ? holding_ : input_;
      // Byte count, then registers high byte first: reading 2 gives id, fn, 4, four data bytes and
      // the CRC.
      rsp.push_back((uint8_t)(arg * 2));
      for (int i = 0; i < arg; i++) {
        rsp.push_back((uint8_t)(regs[addr + i] >> 8));
        rsp.push_back((uint8_t)(regs[addr + i] & 0xFF));
      }
    }
    answered_++;
  }
  uint16_t crc = Crc16(rsp.data(), rsp.size());
  rsp.push_back((uint8_t)(crc & 0xFF));
  rsp.push_back((uint8_t)(crc >> 8));
  if (write(master_, rsp.data(), rsp.size()) < 0) {
  }
}

}  // namespace serialsim
