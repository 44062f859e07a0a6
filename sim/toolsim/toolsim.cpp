/*
 * Simulates up to eight networked tools on this machine. Each tool answers Modbus/TCP-style
 * register requests on a command port, pushes result frames on an event port at command port + 1,
 * and answers UDP multicast scans. The public Sim methods take Impl's mutex and forward to Impl,
 * whose loop thread polls every socket and runs one handler at a time under the same mutex. A
 * result from Fasten is framed by ResultFrame and either sent on the event connection or kept in
 * the stored queue. Writes to 4015 and 4016 release stored results one at a time, and a write to
 * 4100 arms a graph for the next fastening. Tools must all be added before Start.
 */
#include "sim/toolsim/toolsim.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "sim/toolsim/curves.hpp"
#include "sim/toolsim/seed.hpp"

namespace toolsim {

namespace {

// Valid register addresses are 0 to 5999. Reads or writes reaching past them get exception 2.
constexpr int kRegs = 6000;
constexpr int kMaxTools = 8;

// Multi-byte fields go big-endian, high byte first, as Modbus frames carry them.
void Put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back((uint8_t)(x >> 8));
  v.push_back((uint8_t)x);
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, (uint16_t)(x >> 16));
  Put16(v, (uint16_t)x);
}
// Overwrites two bytes in place; used to patch length fields once a frame's size is known.
void Set16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
  v[at] = (uint8_t)(x >> 8);
  v[at + 1] = (uint8_t)x;
}
uint16_t Get16(const uint8_t* p) { return (uint16_t)(p[0] << 8 | p[1]); }

// Loops over partial sends and retries on EINTR; any other error, or a zero send, ends the send
// silently. MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE
// that would end the process.
void SendAll(int fd, const std::vector<uint8_t>& v) {
  size_t sent = 0;
  while (sent < v.size()) {
    ssize_t r = send(fd, v.data() + sent, v.size() - sent, MSG_NOSIGNAL);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return;
    sent += (size_t)r;
  }
}

// Closes a socket that the loop thread may be polling right now. A plain
// close() would leave the socket alive (and a listening one accepting) until
// that poll() returns; shutdown() ends the connection or the listening at once.
void Drop(int& fd) {
  if (fd < 0) return;
  shutdown(fd, SHUT_RDWR);
  close(fd);
  fd = -1;
}

uint32_t Inet(const std::string& a) {
  in_addr x{};
  inet_pton(AF_INET, a.c_str(), &x);
  // The address stays in network byte order, ready for sockaddr_in and ip_mreq.
  return x.s_addr;  // network order
}

// Port 0 lets the kernel choose. SO_REUSEADDR allows binding a port whose earlier connections are
// still in TIME_WAIT.
int ListenTcp(uint32_t addr, uint16_t port) {
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return -1;
  int on = 1;
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = addr;
  a.sin_port = htons(port);
  if (bind(s, (sockaddr*)&a, sizeof a) < 0 || listen(s, 4) < 0) {
    close(s);
    return -1;
  }
  return s;
}

// Reads back the port the kernel picked for a socket bound to port 0.
uint16_t LocalPort(int s) {
  sockaddr_in a{};
  socklen_t l = sizeof a;
  getsockname(s, (sockaddr*)&a, &l);
  return ntohs(a.sin_port);
}

// The tool keeps its last errors in 341..348, the newest first.
constexpr int kRecentErrors = 341, kRecentErrorCount = 8;

// Registers of a barcode block in an earlier-profile LN frame.
constexpr size_t kBarcodeBlock = 32;

// rx accumulates received bytes until a whole frame or line is present.
struct Client {
  int fd = -1;
  std::vector<uint8_t> rx;
};

// All state of one simulated tool. Impl holds it by unique_ptr, so the Tool* captured by loop
// handlers does not move when the tools vector grows.
struct Tool {
  ToolSpec desc;
  // Command port, 0 until OpenTcp picks one. The event port is always this + 1.
  uint16_t port = 0;
  // Parameter registers keep their minimum at address + 1000 and their maximum at + 2000, as
  // seeded.
  uint16_t regs[kRegs] = {};
  int cmdListen = -1, evListen = -1;
  // Any number of command connections, but at most one event connection.
  std::vector<Client> cmd;
  Client ev;
  int discoRecv = -1, discoSend = -1;
  // Advertise sends to this address once knowController is set; before any scan it sends to the
  // multicast group.
  sockaddr_in controller{};  // where the last scan came from
  bool knowController = false;
  // silent means dropped from the network, mute keeps connections but answers nothing, and cutNext
  // closes the connection at the next request.
  bool silent = false, mute = false, cutNext = false;
  std::set<uint16_t> refused;  // registers whose writes are refused
  std::set<uint16_t> unread;   // registers whose reads are refused
  // Result frames not yet sent, oldest in front.
  std::deque<std::vector<uint8_t>> stored;
  // Results sent on the event connection and not acknowledged yet (4016),
  // oldest first; stored: it came from the stored results.
  struct Sent {
    std::vector<uint8_t> frame;
    bool stored;
  };
  std::deque<Sent> unacked;
  // Counters shown by "list" and by the Sim accessors.
  int acks = 0, scans = 0, enables = 0;
  // A nonzero write to 4100 sets graphArmed and records the writing connection in graphFd. The
  // next fastening's graph goes to that connection.
  bool graphArmed = false;
  int graphFd = -1;
  // Transaction id for frames the tool originates. It is pre-incremented, so the first is 1, and
  // it wraps from 65535 to 0.
  uint16_t tid = 0;
  // Every request received, including those later muted or cut.
  std::vector<Access> log;
  // The tool's own barcode table: per entry preset, from, to and 32 characters.
  static constexpr int kTableEntries = 30, kEntryRegs = 35;
  // Each entry holds preset at [0], from at [1], to at [2], and characters at [3] to [34].
  std::array<std::array<uint16_t, kEntryRegs>, kTableEntries> table{};

  // The barcode window: entry regs[5000] shown in (or stored from) 5001..5003, 5007..5038.
  void TableWrite(uint16_t addr, uint16_t value) {
    // The entry the window refers to, as last written to 5000. Request stores the value before
    // calling here.
    uint16_t i = regs[5000];
    // Maps entry slot k to a register: slots 0 to 2 go to 5001 to 5003, and slots 3 to 34 go to
    // 5007 to 5038 (k = 3 gives 5007), skipping 5004 to 5006.
    auto window = [&](int k) -> uint16_t& { return regs[k < 3 ? 5001 + k : 5004 + k]; };
    // Writing an index below 30 to 5000 loads that entry into the window. A larger index loads
    // nothing, and a later store with it is ignored.
    if (addr == 5000 && value < kTableEntries) {
      for (int k = 0; k < kEntryRegs; k++) window(k) = table[value][(size_t)k];
    } else if (addr == 5006 && value == 1 && i < kTableEntries) {
      for (int k = 0; k < kEntryRegs; k++) table[i][(size_t)k] = window(k);
    } else if (addr == 5005 && value == 2) {
      for (auto& e : table) e.fill(0);
      for (int k = 0; k < kEntryRegs; k++) window(k) = 0;
    }
  }

  bool Earlier() const { return desc.profile == Profile::Earlier; }
  // Extended tools add seating, clamp, prevailing and compensation to result and graph frames.
  bool Extended() const {
    return !Earlier() && (desc.model == 4 || desc.model == 6 || (desc.model == 3 && desc.firmware >= 1400));
  }
  // Graphs as sample chunks and a result frame (function codes 100, 101).
  bool Streams() const { return !Earlier() && (desc.model == 4 || desc.model == 6); }
  // Function code put in the echo of a nonzero write to 4100. The default 6 makes it a plain echo;
  // SetEnableAnswer changes it.
  uint8_t enableAnswerFn = 6;
  // Modulus of the result counters 2900 and 2901. For models 1 and 4 a counter at 99 steps to 0.
  uint16_t Wrap() const { return (desc.model == 1 || desc.model == 4) ? 100 : 65032; }
  // While a stored result awaits its acknowledgement, DeliverStored sends no further stored
  // result.
  bool StoredInFlight() const {
    return std::any_of(unacked.begin(), unacked.end(), [](const Sent& s) { return s.stored; });
  }
  // The event connection is gone: what it carried without an acknowledgement
  // was not delivered, and is kept with the stored results (a stored one in
  // front, where it was; a live one behind them, as the newest).
  void LoseEvent() {
    // Walking backwards and pushing to the front keeps the stored ones in their old order. Unacked
    // S1, S2 is pushed as S2 then S1, leaving S1, S2 in front.
    for (auto it = unacked.rbegin(); it != unacked.rend(); ++it)
      if (it->stored) stored.push_front(it->frame);
    // Live results go to the back, oldest first. Each is counted in 2900 just as Fasten counts a
    // result it stores.
    for (auto& s : unacked)
      if (!s.stored) {
        stored.push_back(s.frame);
        regs[2900] = (uint16_t)((regs[2900] + 1) % Wrap());
      }
    unacked.clear();
  }
};

}  // namespace

// mu guards all fields below except running and quit. Loop holds it while building its poll list
// and while running a handler, but not during poll itself.
struct Sim::Impl {
  Options opt;
  std::vector<std::unique_ptr<Tool>> tools;
  mutable std::mutex mu;
  std::thread thread;
  std::atomic<bool> running{false};
  // Set by the "quit" line command and read without the mutex by QuitRequested.
  std::atomic<bool> quit{false};
  // An eventfd. Writing to it ends the loop's poll early, so the descriptor list is rebuilt after
  // sockets change.
  int wake = -1;
  int ctlListen = -1;
  std::vector<Client> ctlClients;
  std::string stdinBuf;
  // Position of the last non-wake source served, for the round-robin in Loop.
  size_t turn = 0;

  // Tool numbers are 1-based; a number outside 1 to size gives null.
  Tool* T(int n) const { return (n >= 1 && n <= (int)tools.size()) ? tools[n - 1].get() : nullptr; }

  void Wake() {
    uint64_t one = 1;
    // A failed write is ignored. The loop then sees the change at its next 200 ms poll timeout at
    // the latest.
    if (wake >= 0 && write(wake, &one, sizeof one) < 0) {
    }
  }

  // ---- sockets -------------------------------------------------------------

  bool OpenTcp(Tool& t) {
    uint32_t a = Inet(t.desc.addr);
    // With a fixed port, both listeners are tried once, on port and port + 1.
    if (t.port) {
      t.cmdListen = ListenTcp(a, t.port);
      t.evListen = ListenTcp(a, (uint16_t)(t.port + 1));
    } else {
      // Without a port, up to 50 attempts: the kernel picks the command port, then port + 1 is
      // tried for events, and on failure a new command port is picked. A pick of 65535 is skipped
      // because the port + 1 would not fit.
      for (int i = 0; i < 50 && (t.cmdListen < 0 || t.evListen < 0); i++) {
        if (t.cmdListen >= 0) close(t.cmdListen);
        t.cmdListen = ListenTcp(a, 0);
        if (t.cmdListen < 0) break;
        uint16_t p = LocalPort(t.cmdListen);
        if (p == 65535) continue;
        t.evListen = ListenTcp(a, (uint16_t)(p + 1));
        if (t.evListen >= 0) t.port = p;
      }
    }
    // errno here is left by the last failing call.
    if (t.cmdListen < 0 || t.evListen < 0) {
      fprintf(stderr, "toolsim: cannot listen on %s:%u/%u: %s\n", t.desc.addr.c_str(), t.port, t.port + 1,
              strerror(errno));
      return false;
    }
    return true;
  }

  // A dropped tool is gone from the network: its ports refuse connections.
  void SetSilent(Tool& t, bool silent) {
    // Repeating the current state does nothing.
    if (silent == t.silent) return;
    t.silent = silent;
    if (silent) {
      // Dropping closes the connections, which returns unacknowledged results to the stored queue,
      // then closes the listeners so connects are refused. "back" reopens on the same t.port
      // chosen earlier.
      CloseTcp(t);
      Drop(t.cmdListen);
      Drop(t.evListen);
    } else {
      OpenTcp(t);
    }
  }

  // graphArmed stays set, but the graph now has no connection, so GraphClientAlive fails until a
  // new enabling write.
  void CloseTcp(Tool& t) {
    for (auto& c : t.cmd) Drop(c.fd);
    t.cmd.clear();
    Drop(t.ev.fd);
    t.ev = Client{};
    t.graphFd = -1;
    t.LoseEvent();
  }

  // Every tool's receive socket binds the same group and port through SO_REUSEADDR and joins on
  // the tool's interface (mcastIf, else addr). With IP_MULTICAST_ALL off, a socket gets only the
  // groups it joined itself.
  bool OpenDisco(Tool& t) {
    uint32_t group = Inet(opt.group);
    uint32_t iface = Inet(t.desc.mcastIf.empty() ? t.desc.addr : t.desc.mcastIf);
    t.discoRecv = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int on = 1, off = 0;
    setsockopt(t.discoRecv, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(t.discoRecv, IPPROTO_IP, IP_MULTICAST_ALL, &off, sizeof off);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = group;
    a.sin_port = htons(opt.discoPort);
    ip_mreq m{};
    m.imr_multiaddr.s_addr = group;
    m.imr_interface.s_addr = iface;
    if (bind(t.discoRecv, (sockaddr*)&a, sizeof a) < 0 ||
        setsockopt(t.discoRecv, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) < 0) {
      fprintf(stderr, "toolsim: discovery on %s: %s\n", t.desc.addr.c_str(), strerror(errno));
      return false;
    }
    // The send socket is bound to the tool's own address, so replies come from it. IP_MULTICAST_IF
    // sends group traffic out through the tool's interface.
    t.discoSend = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in b{};
    b.sin_family = AF_INET;
    b.sin_addr.s_addr = Inet(t.desc.addr);
    in_addr ifa{};
    ifa.s_addr = iface;
    setsockopt(t.discoSend, IPPROTO_IP, IP_MULTICAST_IF, &ifa, sizeof ifa);
    if (bind(t.discoSend, (sockaddr*)&b, sizeof b) < 0) {
      fprintf(stderr, "toolsim: discovery send on %s: %s\n", t.desc.addr.c_str(), strerror(errno));
      return false;
    }
    return true;
  }

  // ---- discovery -------------------------------------------------------------

  std::vector<uint8_t> Info(const Tool& t) {
    // A 36-byte record: the name zero-padded to 16 bytes (no terminator when exactly 16), model
    // number, IPv4 address, command port, 6-byte MAC, busy byte, firmware and model type.
    std::vector<uint8_t> v(16, 0);
    memcpy(v.data(), t.desc.name.data(), std::min<size_t>(t.desc.name.size(), 16));
    Put32(v, t.desc.modelNumber);
    Put32(v, ntohl(Inet(t.desc.addr)));
    Put16(v, t.port);
    v.insert(v.end(), t.desc.mac.begin(), t.desc.mac.end());
    v.push_back(t.desc.busy ? 1 : 0);
    Put16(v, t.desc.firmware);
    v.push_back(t.desc.model);
    return v;
  }

  // A scan carries its type in bytes 2 and 3. Type 1 asks every tool, and type 2 names one tool in
  // bytes 4 to 19. A silent tool still reads the datagram, so it does not stay pending, but does
  // not answer.
  void OnDisco(Tool& t) {
    uint8_t buf[1024];
    sockaddr_in from{};
    socklen_t fl = sizeof from;
    ssize_t n = recvfrom(t.discoRecv, buf, sizeof buf, 0, (sockaddr*)&from, &fl);
    if (n < 4 || t.silent) return;
    uint16_t type = Get16(buf + 2);
    if (type != 1 && type != 2) return;
    if (type == 2) {
      char want[17] = {};
      // Takes up to 16 name bytes, fewer from a short datagram. want has a seventeenth zero byte,
      // so it is always terminated, and a zero-padded name compares equal.
      memcpy(want, buf + 4, n >= 20 ? 16 : (size_t)(n - 4));
      if (t.desc.name != want) return;
    }
    t.scans++;
    // The scanner's address becomes the target of later advertisements.
    t.controller = from;
    t.knowController = true;
    std::vector<uint8_t> v = {0x34, 0x12};
    // The reply type is 130 for a type 1 scan and 131 for a type 2 scan, followed by the info
    // record.
    Put16(v, type == 1 ? 130 : 131);
    auto info = Info(t);
    v.insert(v.end(), info.begin(), info.end());
    sendto(t.discoSend, v.data(), v.size(), 0, (sockaddr*)&from, sizeof from);
  }

  // An advertisement is type 129 with a one-byte cause, which is not range-checked, followed by
  // the info record.
  void Advertise(Tool& t, int cause) {
    std::vector<uint8_t> v = {0x34, 0x12};
    Put16(v, 129);
    v.push_back((uint8_t)cause);
    auto info = Info(t);
    v.insert(v.end(), info.begin(), info.end());
    sockaddr_in to{};
    if (t.knowController) {
      to = t.controller;
    } else {
      to.sin_family = AF_INET;
      to.sin_addr.s_addr = Inet(opt.group);
      to.sin_port = htons(opt.discoPort);
    }
    sendto(t.discoSend, v.data(), v.size(), 0, (sockaddr*)&to, sizeof to);
  }

  // ---- results -----------------------------------------------------------------

  std::vector<uint8_t> ResultFrame(Tool& t, const Result& r) {
    // 14 result registers, or 18 when the tool is Extended.
    std::vector<uint16_t> regs = {r.lead, r.timeMs, r.preset, r.target, r.converted, r.speed, r.a1,
                                  r.a2,   r.a3,     r.screw,  r.error,  r.direction, r.status, r.snug};
    if (t.Extended()) regs.insert(regs.end(), {r.seating, r.clamp, r.prevailing, r.compensation});
    std::vector<uint8_t> body;  // behind the byte count
    for (uint16_t x : regs) Put16(body, x);
    // Current-profile tools send one register per barcode character, at any length. Earlier models
    // 1 and 4 send a 32-register block, truncated or zero-padded. Other earlier tools send raw
    // bytes.
    if (!t.Earlier()) {
      for (unsigned char ch : r.barcode) Put16(body, ch);
    } else if (!r.barcode.empty() && (t.desc.model == 1 || t.desc.model == 4)) {
      for (size_t i = 0; i < kBarcodeBlock; i++) Put16(body, i < r.barcode.size() ? (uint8_t)r.barcode[i] : 0);
    } else {
      body.insert(body.end(), r.barcode.begin(), r.barcode.end());
    }
    // A nonzero frameBytes forces the frame's total size. The body is cut or zero-filled to
    // frameBytes - 9, 9 being the header through the byte count, so 50 gives a 41-byte body. The
    // final resize matters only below 9.
    if (r.frameBytes > 0) body.resize((size_t)std::max(r.frameBytes - 9, 0));
    std::vector<uint8_t> f;
    Put16(f, ++t.tid);
    Put16(f, 0);
    // The length field counts the unit, function and byte-count bytes plus the body.
    Put16(f, (uint16_t)(3 + body.size()));
    f.push_back(1);
    f.push_back(3);
    // byteCount overrides the count byte. Otherwise the body size is used, and a size over 255
    // keeps only its low byte, so 300 gives 44.
    f.push_back((uint8_t)(r.byteCount >= 0 ? r.byteCount : (int)body.size()));
    f.insert(f.end(), body.begin(), body.end());
    if (r.frameBytes > 0) f.resize((size_t)r.frameBytes);
    return f;
  }

  // The channels come from 4101 (0 means torque, code 1) and 4102 (0 means none). Channel 2's
  // samples are written only when ch2 is nonzero.
  std::vector<std::vector<uint8_t>> GraphFrames(Tool& t, const Result& r, int n, uint8_t fn) {
    std::vector<std::vector<uint8_t>> out;
    uint16_t ch1 = t.regs[4101] ? t.regs[4101] : 1;
    uint16_t ch2 = t.regs[4102];
    if (ch1 == 8) ch2 = 0;  // torque/angle takes both channels
    if (n < 0) n = 0;
    // The fastening's curves, sliced into the frames below.
    const std::vector<int16_t> curve1 = Curve(r, ch1, n), curve2 = Curve(r, ch2, n);
    // Unlike result frames, graph frames carry a two-byte byte count.
    auto header = [&](std::vector<uint8_t>& f, uint8_t code) {
      Put16(f, ++t.tid);
      Put16(f, 0);
      Put16(f, 0);  // length, set at the end
      f.push_back(1);
      f.push_back(code);
      Put16(f, 0);  // byte count, set at the end
    };
    // The length at offset 4 counts all bytes after the first 6, and the byte count at offset 8
    // counts those after the first 10. A 110-byte frame gets 104 and 100.
    auto finish = [](std::vector<uint8_t>& f) {
      Set16(f, 4, (uint16_t)(f.size() - 6));
      Set16(f, 8, (uint16_t)(f.size() - 10));
    };
    auto sample = [&](int i, int ch) { return (uint16_t)(ch == 1 ? curve1 : curve2)[(size_t)i]; };
    // Streaming tools send code-100 frames of up to 100 samples each, every one with channel 1's
    // slice followed by channel 2's. n = 250 gives chunks of 100, 100 and 50. A code-101 frame
    // with the result's values follows. fn is not used here, and n = 0 sends only the 101 frame.
    if (t.Streams()) {
      const int chunk = 100;
      for (int start = 0; start < n; start += chunk) {
        int k = std::min(chunk, n - start);
        std::vector<uint8_t> f;
        header(f, 100);
        Put32(f, 0);
        Put16(f, ch2 ? 1 : 0);
        for (int i = 0; i < k; i++) Put16(f, sample(start + i, 1));
        if (ch2)
          for (int i = 0; i < k; i++) Put16(f, sample(start + i, 2));
        finish(f);
        out.push_back(f);
      }
      std::vector<uint8_t> f;
      header(f, 101);
      Put32(f, 0);
      Put16(f, 0);
      for (uint16_t x : {r.timeMs, r.target, r.converted, r.seating, r.clamp, r.prevailing, r.compensation, r.speed,
                         r.a1, r.a2, r.snug, r.error, r.screw, r.status})
        Put16(f, x);
      finish(f);
      out.push_back(f);
      return out;
    }
    // Other tools send one frame of code fn: the channels, the sample count and the result values,
    // then all channel 1 samples and then all channel 2 samples.
    std::vector<uint8_t> f;
    header(f, fn);
    Put16(f, ch1);
    Put16(f, ch2);
    Put16(f, 0);
    Put16(f, 0);
    Put16(f, (uint16_t)n);
    Put16(f, r.timeMs);
    Put16(f, r.target);
    Put16(f, r.converted);
    if (t.Extended())
      for (uint16_t x : {r.seating, r.clamp, r.prevailing, r.compensation}) Put16(f, x);
    for (uint16_t x : {r.speed, r.a1, r.a2, r.snug, r.error, r.screw, r.status}) Put16(f, x);
    for (int i = 0; i < n; i++) Put16(f, sample(i, 1));
    if (ch2)
      for (int i = 0; i < n; i++) Put16(f, sample(i, 2));
    finish(f);
    out.push_back(f);
    return out;
  }

  // graphFd counts only while that descriptor is still among the command connections.
  bool GraphClientAlive(Tool& t) {
    for (auto& c : t.cmd)
      if (c.fd == t.graphFd) return true;
    return false;
  }

  // Stored results go one at a time, each after the acknowledgement of the
  // one before; 2901 counts those acknowledged.
  void DeliverStored(Tool& t) {
    // A stored result goes only while an event connection exists, 4015 holds exactly 1 (live
    // results need only nonzero), no stored result awaits acknowledgement, and one is queued.
    if (t.ev.fd < 0 || t.regs[4015] != 1 || t.StoredInFlight() || t.stored.empty()) return;
    SendAll(t.ev.fd, t.stored.front());
    t.unacked.push_back({t.stored.front(), true});
    t.stored.pop_front();
  }

  // Any write of 1 to 4016 counts in acks, even with nothing outstanding. It retires the oldest
  // unacknowledged frame, and only a stored one advances 2901; the next stored result may then go.
  void Acknowledged(Tool& t) {
    t.acks++;
    if (!t.unacked.empty()) {
      if (t.unacked.front().stored) t.regs[2901] = (uint16_t)((t.regs[2901] + 1) % t.Wrap());
      t.unacked.pop_front();
    }
    DeliverStored(t);
  }

  void Fasten(Tool& t, const Result& r) {
    auto frame = ResultFrame(t, r);
    if (r.error != 0) {  // the recent errors, newest in 341
      // Shifts 341 to 347 into 342 to 348, which drops the oldest error.
      for (int a = kRecentErrors + kRecentErrorCount - 1; a > kRecentErrors; a--) t.regs[a] = t.regs[a - 1];
      t.regs[kRecentErrors] = r.error;
    }
    // A live result can go out while older stored results are still waiting.
    if (t.ev.fd >= 0 && t.regs[4015] != 0) {
      SendAll(t.ev.fd, frame);
      t.unacked.push_back({frame, false});
    } else {
      t.stored.push_back(frame);
      t.regs[2900] = (uint16_t)((t.regs[2900] + 1) % t.Wrap());
    }
    // The direction asked for (4104: 1 fastening, 2 loosening, 3 both).
    uint16_t want = t.regs[4104];
    // 1 accepts only direction 0, 2 accepts only nonzero directions, and 0 or 3 accepts any.
    bool direction = want == 0 || want == 3 || (want == 1) == (r.direction == 0);
    if (t.graphArmed && t.regs[4100] != 0 && direction && GraphClientAlive(t)) {
      // 2 ms a sample for the streaming families, else the sampling asked for.
      int samples = t.Streams() ? std::clamp(r.timeMs / 2, 6, 15000) : SampleCount(r, t.regs[4103]);
      for (auto& g : GraphFrames(t, r, samples, 100)) SendAll(t.graphFd, g);
      // One graph per enabling write: a further graph needs another nonzero write to 4100.
      t.graphArmed = false;
    }
  }

  // ---- Modbus requests ---------------------------------------------------------

  void Exception(int fd, const uint8_t* req, uint8_t code) {
    // The exception keeps the request's transaction and protocol ids and sets length 3. It sends
    // the unit, the function with its high bit set, and the code: 1 unknown function, 2 bad
    // address, 3 bad count or short frame, 4 refused register.
    std::vector<uint8_t> f(req, req + 4);
    Put16(f, 3);
    f.push_back(req[6]);
    f.push_back((uint8_t)(req[7] | 0x80));
    f.push_back(code);
    SendAll(fd, f);
  }

  // Handles one request frame; false when the connection was closed.
  bool Request(Tool& t, Client& c, const uint8_t* req, size_t len) {
    // The request is logged before any check, so cut and muted requests appear in "log" too.
    // Fields past byte 7 are read only from frames of at least 12 bytes.
    Access a;
    a.tid = Get16(req);
    a.unit = req[6];
    a.fn = req[7];
    if (len >= 12) {
      a.addr = Get16(req + 8);
      if (a.fn == 6)
        a.value = Get16(req + 10);
      else
        a.count = Get16(req + 10);
    }
    t.log.push_back(a);
    // Returning false makes ReadCommand fail, and the loop closes the connection without an
    // answer.
    if (t.cutNext) {
      t.cutNext = false;
      return false;
    }
    if (t.mute) return true;
    if ((a.fn == 3 || a.fn == 4 || a.fn == 6) && len < 12) {
      Exception(c.fd, req, 3);
      return true;
    }
    if (a.fn == 3 || a.fn == 4) {
      // Function 4 must address 3000 to 4999 and function 3 anything outside it, so reading 3303
      // with function 3 gets exception 2.
      bool inputRange = a.addr >= 3000 && a.addr <= 4999;
      if (a.count < 1 || a.count > 125) {
        Exception(c.fd, req, 3);
      } else if (a.addr + a.count > kRegs || (a.fn == 4) != inputRange) {
        Exception(c.fd, req, 2);
      } else if (t.unread.lower_bound(a.addr) != t.unread.lower_bound((uint16_t)(a.addr + a.count))) {
        Exception(c.fd, req, 4);
      } else {
        std::vector<uint8_t> f(req, req + 4);
        Put16(f, (uint16_t)(3 + 2 * a.count));
        f.push_back(a.unit);
        f.push_back(a.fn);
        f.push_back((uint8_t)(2 * a.count));
        for (int i = 0; i < a.count; i++) Put16(f, t.regs[a.addr + i]);
        SendAll(c.fd, f);
      }
      return true;
    }
    if (a.fn == 6) {
      if (a.addr >= kRegs) {
        Exception(c.fd, req, 2);
        return true;
      }
      if (t.refused.count(a.addr)) {
        Exception(c.fd, req, 4);
        return true;
      }
      t.regs[a.addr] = a.value;
      // The write is echoed before its side effects run, so the echo precedes any stored result it
      // releases.
      std::vector<uint8_t> echo(req, req + 12);
      if (a.addr == 4100 && a.value != 0) echo[7] = t.enableAnswerFn;
      SendAll(c.fd, echo);
      // Side effects: 1 to 4016 acknowledges, any write to 4015 tries the stored queue, and
      // nonzero to 4100 arms a graph for this connection. 5000, 5005 and 5006 drive the barcode
      // window, and 4004 and 4005 are mirrored into the status block.
      if (a.addr == 4016 && a.value == 1) {
        Acknowledged(t);
      } else if (a.addr == 4015) {
        DeliverStored(t);
      } else if (a.addr == 4100 && a.value != 0) {
        t.enables++;
        t.graphArmed = true;
        t.graphFd = c.fd;
      } else if (a.addr == 5000 || a.addr == 5005 || a.addr == 5006) {
        t.TableWrite(a.addr, a.value);
      } else if (a.addr == 4004) {
        t.regs[kStatusPreset] = a.value;
      } else if (a.addr == 4005) {
        t.regs[kStatusDirection] = a.value;
      }
      return true;
    }
    Exception(c.fd, req, 1);
    return true;
  }

  // Reads from a command client; false when it is gone.
  bool ReadCommand(Tool& t, Client& c) {
    uint8_t buf[4096];
    // A zero or failed recv makes the loop close this connection.
    ssize_t n = recv(c.fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    c.rx.insert(c.rx.end(), buf, buf + n);
    // Frames are cut by the length in bytes 4 and 5 (total = 6 + length), so a 12-byte read
    // request carries 6. A partial frame waits for more bytes, and one recv may hold several
    // frames.
    while (c.rx.size() >= 7) {
      size_t total = 6 + Get16(c.rx.data() + 4);
      if (total < 8 || total > 300) return false;  // not Modbus: hang up
      if (c.rx.size() < total) break;
      std::vector<uint8_t> req(c.rx.begin(), c.rx.begin() + (long)total);
      c.rx.erase(c.rx.begin(), c.rx.begin() + (long)total);
      if (!Request(t, c, req.data(), req.size())) return false;
    }
    return true;
  }

  // ---- control channel -------------------------------------------------------

  std::string Run(const std::string& line);

  void ControlLine(int fd, const std::string& line) {
    // Every reply ends with a newline, so an empty line gets an empty reply line.
    std::string out = Run(line) + "\n";
    if (fd < 0) {
      fputs(out.c_str(), stdout);
      fflush(stdout);
    } else {
      SendAll(fd, std::vector<uint8_t>(out.begin(), out.end()));
    }
  }

  // ---- loop ------------------------------------------------------------------------

  void Loop() {
    // Each round rebuilds the descriptor list under mu and polls without it. The 200 ms timeout
    // keeps running checked, and after poll the loop runs handlers under mu again.
    while (running) {
      std::vector<pollfd> fds;
      std::vector<std::function<void()>> handlers;
      {
        std::lock_guard<std::mutex> lk(mu);
        // Closed descriptors (-1) are skipped, keeping handlers and fds index for index.
        auto add = [&](int fd, std::function<void()> h) {
          if (fd < 0) return;
          fds.push_back({fd, POLLIN, 0});
          handlers.push_back(std::move(h));
        };
        add(wake, [this] {
          uint64_t v;
          if (read(wake, &v, sizeof v) < 0) {
          }
        });
        // Standard input is polled until it ends or "quit" arrives.
        if (opt.controlStdin && !quit) add(0, [this] { OnStdin(); });
        add(ctlListen, [this] {
          int fd = accept4(ctlListen, nullptr, nullptr, SOCK_CLOEXEC);
          if (fd >= 0) ctlClients.push_back({fd, {}});
        });
        for (size_t i = 0; i < ctlClients.size(); i++) {
          int fd = ctlClients[i].fd;
          add(fd, [this, fd] { OnControlClient(fd); });
        }
        for (auto& tp : tools) {
          Tool* t = tp.get();
          add(t->discoRecv, [this, t] { OnDisco(*t); });
          add(t->cmdListen, [this, t] {
            int fd = accept4(t->cmdListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) return;
            // A tool made silent while a connection was pending closes it at once.
            if (t->silent) {
              close(fd);
              return;
            }
            int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            t->cmd.push_back({fd, {}});
          });
          add(t->evListen, [this, t] {
            int fd = accept4(t->evListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) return;
            if (t->silent) {
              close(fd);
              return;
            }
            // Unacknowledged results of the old connection go back to the stored queue. Nothing
            // goes out on the new one until a write to 4015 or 4016 calls DeliverStored.
            if (t->ev.fd >= 0) close(t->ev.fd);  // the newest event connection wins
            t->LoseEvent();
            int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            t->ev = Client{fd, {}};
          });
          for (auto& c : t->cmd) {
            int fd = c.fd;
            // The client is found by descriptor, not by captured index, since the vector may have
            // changed. On failure the graph target is forgotten with it.
            add(fd, [this, t, fd] {
              for (size_t i = 0; i < t->cmd.size(); i++) {
                if (t->cmd[i].fd != fd) continue;
                if (!ReadCommand(*t, t->cmd[i])) {
                  close(fd);
                  t->cmd.erase(t->cmd.begin() + (long)i);
                  if (t->graphFd == fd) t->graphFd = -1;
                }
                return;
              }
            });
          }
          // Bytes arriving on the event connection are read and discarded; only its closing
          // matters.
          add(t->ev.fd, [t] {
            uint8_t buf[512];
            ssize_t n = recv(t->ev.fd, buf, sizeof buf, 0);
            if (n <= 0) {
              close(t->ev.fd);
              t->ev = Client{};
              t->LoseEvent();
            }
          });
        }
      }
      int rc = poll(fds.data(), fds.size(), 200);
      // A timeout or interrupted poll just rebuilds the list.
      if (rc <= 0) continue;
      std::lock_guard<std::mutex> lk(mu);
      // Index 0 is the wake descriptor, drained whenever it is ready.
      if (fds[0].revents) handlers[0]();
      // One more source per round, taken in turn: a handler may close other
      // descriptors of this list, so the list is built anew after it.
      for (size_t k = 0; k + 1 < fds.size(); k++) {
        // The search starts after the last served position. With five sources and turn 3, it tries
        // 4, 5, 1, 2, 3 in that order.
        size_t i = 1 + (turn + k) % (fds.size() - 1);
        if (!fds[i].revents) continue;
        handlers[i]();
        turn = i;
        break;
      }
    }
  }

  void OnStdin() {
    char buf[512];
    // A line still unfinished when input ends is never run.
    ssize_t n = read(0, buf, sizeof buf);
    if (n <= 0) {
      opt.controlStdin = false;  // end of input: keep serving the tools
      return;
    }
    stdinBuf.append(buf, (size_t)n);
    size_t nl;
    while ((nl = stdinBuf.find('\n')) != std::string::npos) {
      std::string line = stdinBuf.substr(0, nl);
      stdinBuf.erase(0, nl + 1);
      ControlLine(-1, line);
    }
  }

  void OnControlClient(int fd) {
    // Split lines as OnStdin does. A closed client is dropped along with any partial line.
    for (size_t i = 0; i < ctlClients.size(); i++) {
      if (ctlClients[i].fd != fd) continue;
      uint8_t buf[512];
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) {
        close(fd);
        ctlClients.erase(ctlClients.begin() + (long)i);
        return;
      }
      auto& rx = ctlClients[i].rx;
      rx.insert(rx.end(), buf, buf + n);
      for (;;) {
        auto it = std::find(rx.begin(), rx.end(), (uint8_t)'\n');
        if (it == rx.end()) break;
        std::string line(rx.begin(), it);
        rx.erase(rx.begin(), it + 1);
        ControlLine(fd, line);
      }
      return;
    }
  }
};

// ---- line commands ------------------------------------------------------------------

static const char* kHelp =
    "commands (N is the tool number 1..8):\n"
    "  list                      the tools\n"
    "  fasten N ok|ng [ERR]      a fastening result (NG with error code ERR)\n"
    "  barcode N TEXT            a barcode frame\n"
    "  advert N CAUSE            an advertisement with cause 1..5\n"
    "  drop N | back N           stop / start answering (discovery and connections)\n"
    "  mute N 0|1                keep connections but answer no request\n"
    "  busy N 0|1                report the tool busy\n"
    "  cut N                     close the command connection at the next request\n"
    "  close N                   close both connections now\n"
    "  reg N ADDR [VALUE]        show or set a register\n"
    "  log N                     the requests received\n"
    "  graph N [SAMPLES] [FN]    send a graph now on the command connection\n"
    "  quit                      end the program";

// The caller holds mu. "help", "quit" and "list" need no tool number; the others need a valid N,
// and an unparsable N is reported as 0.
std::string Sim::Impl::Run(const std::string& line) {
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  if (cmd.empty()) return "";
  if (cmd == "help") return kHelp;
  if (cmd == "quit") {
    quit = true;
    return "ok bye";
  }
  if (cmd == "list") {
    std::ostringstream o;
    for (size_t i = 0; i < tools.size(); i++) {
      Tool& t = *tools[i];
      char mac[18];
      snprintf(mac, sizeof mac, "%02x:%02x:%02x:%02x:%02x:%02x", t.desc.mac[0], t.desc.mac[1], t.desc.mac[2],
               t.desc.mac[3], t.desc.mac[4], t.desc.mac[5]);
      // One line per tool with its number, name, model, firmware, MAC, address and port,
      // connection counts, stored count and acks, and any dropped, muted or busy flags.
      o << (i ? "\n" : "") << i + 1 << " " << t.desc.name << " model " << (int)t.desc.model << " fw "
        << t.desc.firmware << " mac " << mac << " " << t.desc.addr << ":" << t.port << " cmd " << t.cmd.size()
        << " event " << (t.ev.fd >= 0 ? 1 : 0) << " stored " << t.stored.size() << " acks " << t.acks
        << (t.silent ? " dropped" : "") << (t.mute ? " muted" : "") << (t.desc.busy ? " busy" : "");
    }
    return o.str();
  }
  int n = 0;
  if (!(in >> n) || !T(n)) return "error: no tool " + std::to_string(n);
  Tool& t = *T(n);
  if (cmd == "fasten") {
    std::string how;
    in >> how;
    if (how != "ok" && how != "ng") return "error: fasten N ok|ng [ERR]";
    Result r;
    // Status 1 is OK and 2 is NG. The error defaults to 1 for ng and 0 for ok, and an ERR given
    // overrides it.
    r.status = how == "ok" ? 1 : 2;
    int err = how == "ng" ? 1 : 0;
    in >> err;
    r.error = (uint16_t)err;
    // The preset is the one last written to 4004, else 1. The target is that preset's
    // target-torque register, 15 × (preset - 1) + 2: preset 3 reads 32, seeded 1350.
    r.preset = t.regs[4004] ? t.regs[4004] : 1;
    r.target = t.regs[15 * (r.preset - 1) + 2] ? t.regs[15 * (r.preset - 1) + 2] : 1250;
    // OK lands 2 below the target and NG 150 above, so 1350 gives 1348 or 1500.
    r.converted = (uint16_t)(r.target + (r.status == 1 ? -2 : 150));
    Fasten(t, r);
    return "ok";
  }
  if (cmd == "barcode") {
    Result r;
    in >> r.barcode;
    if (r.barcode.empty()) return "error: barcode N TEXT";
    r.status = 7;
    Fasten(t, r);
    return "ok";
  }
  if (cmd == "advert") {
    int cause = -1;
    if (!(in >> cause)) return "error: advert N CAUSE";
    Advertise(t, cause);
    return "ok";
  }
  if (cmd == "drop" || cmd == "back") {
    SetSilent(t, cmd == "drop");
    return "ok";
  }
  if (cmd == "mute" || cmd == "busy") {
    // An omitted value means 1.
    int v = 1;
    in >> v;
    (cmd == "mute" ? t.mute : t.desc.busy) = v != 0;
    return "ok";
  }
  if (cmd == "cut") {
    t.cutNext = true;
    return "ok";
  }
  if (cmd == "close") {
    CloseTcp(t);
    return "ok";
  }
  if (cmd == "reg") {
    int addr = -1, value = 0;
    in >> addr;
    if (addr < 0 || addr >= kRegs) return "error: reg N ADDR [VALUE]";
    // The value is cut to 16 bits, so 70000 stores 4464. None of the side effects of a Modbus
    // write happen.
    if (in >> value) t.regs[addr] = (uint16_t)value;
    return "ok " + std::to_string(t.regs[addr]);
  }
  if (cmd == "log") {
    std::ostringstream o;
    o << "ok " << t.log.size();
    for (auto& a : t.log) {
      // Writes show as "write ADDR := VALUE" and reads as "read fnF ADDR x COUNT".
      o << "\n" << (a.fn == 6 ? "write " : "read fn") << (a.fn == 6 ? "" : std::to_string(a.fn) + " ") << a.addr
        << (a.fn == 6 ? " := " : " x ") << (a.fn == 6 ? a.value : a.count);
    }
    return o.str();
  }
  if (cmd == "graph") {
    int samples = 100, fn = 100;
    in >> samples >> fn;
    if (t.cmd.empty()) return "error: no command connection";
    // Goes to the armed graph connection if it is still open, else the newest command connection,
    // with a default Result. The graph stays armed.
    int fd = GraphClientAlive(t) ? t.graphFd : t.cmd.back().fd;
    for (auto& g : GraphFrames(t, Result{}, samples, (uint8_t)fn)) SendAll(fd, g);
    return "ok";
  }
  return "error: unknown command \"" + cmd + "\" (help lists them)";
}

// ---- public API -----------------------------------------------------------------------

bool ParseTool(const std::string& text, ToolSpec& desc) {
  std::istringstream in(text);
  std::string part;
  int field = 0;
  // Up to six colon-separated fields; a seventh fails.
  while (std::getline(in, part, ':')) {
    const int f = field++;
    if (f > 5) return false;
    if (part.empty() && f > 0) continue;  // an empty field keeps its default
    switch (f) {
      case 0: desc.name = part; break;
      case 1: desc.model = (uint8_t)atoi(part.c_str()); break;
      case 2: desc.firmware = (uint16_t)atoi(part.c_str()); break;
      case 3: desc.addr = part; break;
      case 4: desc.port = (uint16_t)atoi(part.c_str()); break;
      case 5:
        // The MAC needs exactly 12 hex digits, read as six byte pairs.
        if (part.size() != 12 || part.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
        for (size_t k = 0; k < 6; k++) desc.mac[k] = (uint8_t)std::stoul(part.substr(2 * k, 2), nullptr, 16);
        break;
    }
  }
  // Non-numeric model text reads as 0 through atoi and so fails here.
  return !desc.name.empty() && desc.name.size() <= 16 && desc.model >= 1 && desc.model <= 6;
}

Sim::Sim(const Options& options) : impl_(new Impl) { impl_->opt = options; }

// Stops the loop and closes every socket before Impl goes.
Sim::~Sim() { Stop(); }

int Sim::Add(const ToolSpec& desc) {
  std::lock_guard<std::mutex> lk(impl_->mu);
  // No tool may be added once the loop runs, nor beyond eight.
  if (impl_->running || impl_->tools.size() >= (size_t)kMaxTools) return -1;
  auto t = std::make_unique<Tool>();
  t->desc = desc;
  int n = (int)impl_->tools.size() + 1;
  // An all-zero MAC becomes 02:00:5e:10:00:n, so tool 2 gets 02:00:5e:10:00:02.
  if (t->desc.mac == std::array<uint8_t, 6>{}) t->desc.mac = {0x02, 0x00, 0x5e, 0x10, 0x00, (uint8_t)n};
  t->port = desc.port;
  if (t->desc.modelNumber == 0) t->desc.modelNumber = DefaultModelNumber(t->desc.model);
  // n also sets each tool's seeded address, 192.168.10.(100 + n).
  if (t->Earlier())
    SeedEarlier(t->regs, t->desc, n);
  else
    SeedCurrent(t->regs, t->desc, n);
  impl_->tools.push_back(std::move(t));
  return n;
}

bool Sim::Start() {
  Impl& m = *impl_;
  // Calling it again while running succeeds without doing anything.
  if (m.running) return true;
  for (auto& t : m.tools)
    if (!m.OpenTcp(*t) || !m.OpenDisco(*t)) return false;
  if (!m.opt.controlSocket.empty()) {
    m.ctlListen = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    strncpy(a.sun_path, m.opt.controlSocket.c_str(), sizeof a.sun_path - 1);
    // Removes whatever is at the path first, so a socket file left behind does not block bind.
    unlink(a.sun_path);
    if (bind(m.ctlListen, (sockaddr*)&a, sizeof a) < 0 || listen(m.ctlListen, 4) < 0) {
      fprintf(stderr, "toolsim: control socket %s: %s\n", a.sun_path, strerror(errno));
      return false;
    }
  }
  m.wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  m.running = true;
  // The thread captures Impl by reference. Stop joins it before Impl can be destroyed.
  m.thread = std::thread([&m] { m.Loop(); });
  return true;
}

void Sim::Stop() {
  Impl& m = *impl_;
  if (!m.running) return;
  // Everything after the join runs without mu, since only the loop thread used the sockets
  // concurrently.
  m.running = false;
  m.Wake();
  if (m.thread.joinable()) m.thread.join();
  for (auto& t : m.tools) {
    m.CloseTcp(*t);
    for (int* fd : {&t->cmdListen, &t->evListen, &t->discoRecv, &t->discoSend})
      if (*fd >= 0) close(*fd), *fd = -1;
  }
  for (auto& c : m.ctlClients) close(c.fd);
  m.ctlClients.clear();
  if (m.ctlListen >= 0) {
    close(m.ctlListen);
    unlink(m.opt.controlSocket.c_str());
    m.ctlListen = -1;
  }
  close(m.wake);
  m.wake = -1;
}

std::string Sim::Command(const std::string& line) {
  std::lock_guard<std::mutex> lk(impl_->mu);
  std::string r = impl_->Run(line);
  // Waking makes socket changes from "drop", "back" or "close" take effect in the next poll list.
  impl_->Wake();
  return r;
}

bool Sim::QuitRequested() const { return impl_->quit; }

int Sim::Count() const {
  std::lock_guard<std::mutex> lk(impl_->mu);
  return (int)impl_->tools.size();
}

// Takes mu until the end of the enclosing method and resolves tool n, returning dflt for an
// unknown number.
#define TOOL_OR(n, dflt)                          \
  std::lock_guard<std::mutex> lk(impl_->mu);      \
  Tool* t = impl_->T(n);                          \
  if (!t) return dflt;

uint16_t Sim::Port(int n) const { TOOL_OR(n, 0) return t->port; }
std::string Sim::Addr(int n) const { TOOL_OR(n, "") return t->desc.addr; }
std::array<uint8_t, 6> Sim::Mac(int n) const { TOOL_OR(n, {}) return t->desc.mac; }
uint16_t Sim::Reg(int n, int addr) const {
  TOOL_OR(n, 0)
  return (addr >= 0 && addr < kRegs) ? t->regs[addr] : 0;
}
void Sim::SetReg(int n, int addr, uint16_t value) {
  TOOL_OR(n, )
  if (addr >= 0 && addr < kRegs) t->regs[addr] = value;
}
TableEntry Sim::BarcodeEntry(int n, int i) const {
  TOOL_OR(n, {})
  TableEntry e;
  if (i < 0 || i >= Tool::kTableEntries) return e;
  const auto& r = t->table[(size_t)i];
  e.preset = r[0];
  e.from = r[1];
  e.to = r[2];
  // Characters stop at the first zero register: 'A', 'B', 0 gives "AB".
  for (int k = 3; k < Tool::kEntryRegs && r[(size_t)k]; k++) e.code += char16_t(r[(size_t)k]);
  return e;
}
void Sim::SetBarcodeEntry(int n, int i, const TableEntry& e) {
  TOOL_OR(n, )
  if (i < 0 || i >= Tool::kTableEntries) return;
  auto& r = t->table[(size_t)i];
  r.fill(0);
  r[0] = e.preset;
  r[1] = e.from;
  r[2] = e.to;
  // The entry is cleared first, and at most 32 characters are kept.
  for (size_t k = 0; k < e.code.size() && k < 32; k++) r[3 + k] = e.code[k];
}
std::vector<Access> Sim::Accesses(int n) const { TOOL_OR(n, {}) return t->log; }
void Sim::ClearAccesses(int n) { TOOL_OR(n, ) t->log.clear(); }
int Sim::Acks(int n) const { TOOL_OR(n, 0) return t->acks; }
int Sim::Stored(int n) const { TOOL_OR(n, 0) return (int)t->stored.size(); }
int Sim::Unacked(int n) const { TOOL_OR(n, 0) return (int)t->unacked.size(); }
int Sim::ScansHeard(int n) const { TOOL_OR(n, 0) return t->scans; }
bool Sim::DiscoveryIdle() const {
  // A datagram is only peeked at, so it stays for the loop to handle.
  std::lock_guard<std::mutex> lk(impl_->mu);  // a request being answered holds it
  for (auto& t : impl_->tools) {
    uint8_t b;
    if (t->discoRecv >= 0 && recv(t->discoRecv, &b, 1, MSG_PEEK | MSG_DONTWAIT) >= 0) return false;
  }
  return true;
}
int Sim::CommandClients(int n) const { TOOL_OR(n, 0) return (int)t->cmd.size(); }
bool Sim::EventConnected(int n) const { TOOL_OR(n, false) return t->ev.fd >= 0; }
int Sim::EnableRequests(int n) const { TOOL_OR(n, 0) return t->enables; }

void Sim::Fasten(int n, const Result& r) {
  TOOL_OR(n, )
  impl_->Fasten(*t, r);
}
std::vector<uint8_t> Sim::ResultFrame(int n, const Result& r) { TOOL_OR(n, {}) return impl_->ResultFrame(*t, r); }
std::vector<std::vector<uint8_t>> Sim::GraphFrames(int n, const Result& r, int samples, uint8_t fn) {
  TOOL_OR(n, {})
  return impl_->GraphFrames(*t, r, samples, fn);
}
void Sim::Advertise(int n, int cause) { TOOL_OR(n, ) impl_->Advertise(*t, cause); }
void Sim::SetSilent(int n, bool silent) {
  TOOL_OR(n, )
  impl_->SetSilent(*t, silent);
  // Woken so the closed or reopened listeners enter or leave the poll list.
  impl_->Wake();
}
void Sim::SetMute(int n, bool mute) { TOOL_OR(n, ) t->mute = mute; }
void Sim::RefuseWrites(int n, int addr, bool refuse) {
  TOOL_OR(n, )
  if (refuse) t->refused.insert((uint16_t)addr);
  else t->refused.erase((uint16_t)addr);
}
void Sim::RefuseReads(int n, int addr, bool refuse) {
  TOOL_OR(n, )
  if (refuse) t->unread.insert((uint16_t)addr);
  else t->unread.erase((uint16_t)addr);
}
void Sim::SetBusy(int n, bool busy) { TOOL_OR(n, ) t->desc.busy = busy; }
void Sim::SetEnableAnswer(int n, uint8_t functionCode) { TOOL_OR(n, ) t->enableAnswerFn = functionCode; }
void Sim::CutOnNextRequest(int n) { TOOL_OR(n, ) t->cutNext = true; }
void Sim::CloseConnections(int n) {
  TOOL_OR(n, )
  impl_->CloseTcp(*t);
  impl_->Wake();
}
void Sim::CloseEvent(int n) {
  TOOL_OR(n, )
  Drop(t->ev.fd);
  t->ev = Client{};
  t->LoseEvent();
  impl_->Wake();
}
bool Sim::SendRaw(int n, bool event, const std::vector<uint8_t>& bytes) {
  TOOL_OR(n, false)
  int fd = event ? t->ev.fd : (t->cmd.empty() ? -1 : t->cmd.back().fd);
  if (fd < 0) return false;
  SendAll(fd, bytes);
  return true;
}

// pred is checked every 5 ms without mu, and once more at the deadline, so a condition that turns
// true just then still counts.
bool Sim::WaitFor(const std::function<bool()>& pred, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= end) return pred();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace toolsim
