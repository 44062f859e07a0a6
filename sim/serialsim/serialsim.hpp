// A Modbus RTU slave on a pseudo-terminal, standing in for the controller's
// serial peers (the bit socket tray, a tool on its USB set-up link). It answers
// read holding registers (3), read input registers (4) and write single
// register (6) for its slave id; the controller opens the terminal's path, or a
// symlink to it placed under the test root.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace serialsim {

class RtuSlave {
 public:
  explicit RtuSlave(uint8_t slaveId = 1);
  ~RtuSlave();
  RtuSlave(const RtuSlave&) = delete;
  RtuSlave& operator=(const RtuSlave&) = delete;

  bool ok() const { return master_ >= 0; }
  // The terminal the controller opens ("/dev/pts/N").
  const std::string& path() const { return path_; }
  // Makes linkPath (its folders created) a symlink to the terminal.
  bool LinkAt(const std::string& linkPath) const;

  void SetHolding(uint16_t addr, uint16_t value);
  // Text in count holding registers from first, two characters a register,
  // the first in the high byte, zero-padded.
  void SetHoldingText(uint16_t first, int count, const std::string& text);
  uint16_t Holding(uint16_t addr);
  void SetInput(uint16_t addr, uint16_t value);
  // While off, requests are read and dropped without an answer.
  void SetAnswering(bool on);
  // The next n requests are read and dropped without an answer.
  void DropNext(int n);
  // Function 6 writes received, in order: (register, value).
  std::vector<std::pair<uint16_t, uint16_t>> Writes();
  // Requests answered so far.
  int Answered();
  // Every request read, answered or dropped, in order.
  struct Request {
    uint8_t function;
    uint16_t address;
    uint16_t count;  // registers to read; the value for a write
    bool operator==(const Request&) const = default;
  };
  std::vector<Request> Requests();

 private:
  void Run();
  void Handle(const uint8_t* req);

  uint8_t id_;
  int master_ = -1;
  int keep_ = -1;  // the terminal's own side, held open so the link survives the controller closing it
  int stop_[2] = {-1, -1};
  std::string path_;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<uint16_t> holding_, input_;
  bool answering_ = true;
  int drop_ = 0;
  std::vector<Request> requests_;
  std::vector<std::pair<uint16_t, uint16_t>> writes_;
  int answered_ = 0;
};

// Modbus RTU CRC-16 (low byte first on the wire).
uint16_t Crc16(const uint8_t* data, size_t len);

}  // namespace serialsim
