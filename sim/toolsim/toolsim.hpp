// toolsim: simulated tools for tests and the demo. Each tool answers discovery
// scans and searches on the multicast group, sends advertisements, serves its
// 6000 registers over Modbus TCP on its command port (functions 3, 4 and 6),
// pushes fastening results on its event port (command port + 1), keeps results
// while nobody takes them (registers 2900/2901, mode register 4015, acknowledge
// register 4016) and sends graph frames after an enable request (4100). A
// result counts as delivered only when acknowledged: one sent on an event
// connection that goes before its acknowledgement is kept and sent again as a
// stored result.
//
// Tools are numbered 1 to 8 in the order they are added, in the C++ API as in
// the line commands of the control channel (see Sim::Command).
//
// A tool of the earlier profile speaks as the tools of the earlier edition's
// controller do: basic 37-byte result frames for every model, a barcode as a
// block of 32 registers (one character in the low byte, zero-padded) from
// model types 1 and 4 and as plain bytes from the others, graph frames with
// the 40-byte header for every model. A tool of either profile comes with its
// parameter, network and Wi-Fi registers seeded with plausible values and
// limits (minimum at register + 1000, maximum at + 2000), laid out as that
// profile's controller reads them; its status block (3303 to 3313) shows the
// preset and the direction last written to 4004 and 4005.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace toolsim {

// The frames and registers of a tool: the current edition's, or the earlier one's.
enum class Profile : uint8_t { Current, Earlier };

struct ToolSpec {
  std::string name = "tool";       // reported name, at most 16 characters
  uint8_t model = 1;               // model type 1..6
  uint16_t firmware = 1000;
  uint32_t modelNumber = 0;        // 0: one of its model type (KJ 40, KJV 60, ...)
  std::array<uint8_t, 6> mac{};    // all zero: derived from the tool number
  std::string addr = "127.0.0.1";  // address of all of the tool's sockets
  uint16_t port = 0;               // command port; 0 picks a free pair (port, port + 1)
  std::string mcastIf;             // interface address for the group; empty: addr
  bool busy = false;
  Profile profile = Profile::Current;
};

// One fastening result (register values as the frame carries them).
struct Result {
  uint16_t lead = 0, timeMs = 850, preset = 1, target = 1250, converted = 1248, speed = 300;
  uint16_t a1 = 0, a2 = 0, a3 = 720, screw = 1, error = 0, direction = 0, status = 1, snug = 0;
  uint16_t seating = 0, clamp = 0, prevailing = 0, compensation = 0;  // extended frames only
  std::string barcode;  // trailing barcode, as the tool's profile and model send it
  // Fault injection: the frame cut or zero-padded to this many bytes, its MBAP
  // length and byte count following (0: the frame as made).
  int frameBytes = 0;
  // Fault injection: the byte count sent in place of the frame's (-1: as made).
  int byteCount = -1;
};

// One request the tool received on its command port, in arrival order.
struct Access {
  uint16_t tid = 0;
  uint8_t unit = 0;
  uint8_t fn = 0;
  uint16_t addr = 0;
  uint16_t count = 0;  // reads
  uint16_t value = 0;  // writes
};

// One entry of the barcode table a tool keeps (30 entries, reached through
// its window: 5000 index, 5001 preset, 5002 from, 5003 to, 5007..5038 the
// code one character a register; 5006 := 1 stores, 5005 := 2 clears all).
struct TableEntry {
  uint16_t preset = 0, from = 0, to = 0;
  std::u16string code;  // at most 32 characters
};

// Reads a tool description NAME[:MODEL[:FIRMWARE[:ADDR[:PORT[:MAC]]]]] (MAC
// as 12 hex digits; an empty field keeps its default); false when it is not
// one (no name or one of more than 16 characters, a model outside 1..6, a bad
// MAC, more fields).
bool ParseTool(const std::string& text, ToolSpec& desc);

struct Options {
  std::string group = "239.66.77.43";
  uint16_t discoPort = 53256;
  std::string controlSocket;  // UNIX socket for line commands; empty: none
  bool controlStdin = false;  // read line commands from standard input
};

class Sim {
 public:
  explicit Sim(const Options& options = {});
  ~Sim();
  Sim(const Sim&) = delete;
  Sim& operator=(const Sim&) = delete;

  // Adds a tool before Start; returns its number (1..8) or -1.
  int Add(const ToolSpec& tool);
  // Opens every socket and starts the simulator's thread; false when a socket
  // could not be opened (the reason is printed on standard error).
  bool Start();
  void Stop();
  // Runs one line command and returns its answer ("ok ..." or "error: ...").
  std::string Command(const std::string& line);
  // True once "quit" came on the control channel.
  bool QuitRequested() const;

  int Count() const;
  uint16_t Port(int n) const;
  std::string Addr(int n) const;
  std::array<uint8_t, 6> Mac(int n) const;

  uint16_t Reg(int n, int addr) const;
  void SetReg(int n, int addr, uint16_t value);
  TableEntry BarcodeEntry(int n, int i) const;
  void SetBarcodeEntry(int n, int i, const TableEntry& e);
  std::vector<Access> Accesses(int n) const;
  void ClearAccesses(int n);
  int Acks(int n) const;          // writes of 1 to 4016
  int Stored(int n) const;        // results kept, not yet delivered
  int Unacked(int n) const;       // results sent, not yet acknowledged (kept if the link goes)
  int ScansHeard(int n) const;    // scan and search requests received
  // True when no tool has a discovery request waiting: every request that
  // reached the tools so far has been answered (or ignored).
  bool DiscoveryIdle() const;
  int CommandClients(int n) const;
  bool EventConnected(int n) const;
  int EnableRequests(int n) const;  // writes of a non-zero value to 4100

  // A fastening: pushed on the event connection while one is up and 4015 is
  // not 0, else stored. A pending graph request sends the graph too. An
  // error code is kept among the last eight errors (341 newest .. 348).
  void Fasten(int n, const Result& r);
  // The result frame the tool would send for r (37 or 45 bytes, plus barcode).
  std::vector<uint8_t> ResultFrame(int n, const Result& r);
  // The graph frames for r as the tool's model family sends them.
  std::vector<std::vector<uint8_t>> GraphFrames(int n, const Result& r, int samples, uint8_t fn = 100);
  void Advertise(int n, int cause);
  void SetSilent(int n, bool silent);  // no discovery answers, connections closed and refused
  void SetMute(int n, bool mute);      // connections stay, requests get no answer
  void SetBusy(int n, bool busy);
  void RefuseWrites(int n, int addr, bool refuse);  // writes to addr answered with an exception
  void RefuseReads(int n, int addr, bool refuse);   // reads that include addr answered with an exception
  // The answer to a graph enable request (a write to 4100) carries this
  // function code (6, an echo of the write, unless set).
  void SetEnableAnswer(int n, uint8_t functionCode);
  void CutOnNextRequest(int n);        // closes the command connection when the next request comes
  void CloseConnections(int n);        // closes both connections now
  void CloseEvent(int n);              // closes the event connection only
  // Sends bytes as they are on the command (event false) or event connection.
  bool SendRaw(int n, bool event, const std::vector<uint8_t>& bytes);

  // Polls pred every 5 ms until it holds or ms have passed.
  static bool WaitFor(const std::function<bool()>& pred, int ms);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace toolsim
