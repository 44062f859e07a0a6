// toolsim: simulated tools on this machine, driven by line commands on standard
// input or a UNIX socket.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>

#include "sim/toolsim/toolsim.hpp"

namespace {

// Set only by the SIGINT and SIGTERM handlers and read by the wait loop below. The sig_atomic_t
// type makes the handler's store well-defined.
volatile std::sig_atomic_t stopSignal = 0;

void Usage() {
  fprintf(stderr,
          "usage: toolsim [--disco-port P] [--group ADDR] [--control PATH] [--no-stdin] [--earlier] [TOOL ...]\n"
          "  TOOL: NAME[:MODEL[:FIRMWARE[:ADDR[:PORT[:MAC]]]]], e.g. A1:4:1500:127.0.0.1:5020\n"
          "  (model 1..6; PORT is the command port, events on PORT + 1; no PORT picks free ones;\n"
          "  MAC is 12 hex digits, e.g. 02005e100021; none: 02005e10000N for tool N)\n"
          "  Without TOOL two tools are simulated: SIM1 (model 1) and SIM2 (model 4).\n"
          "  --earlier: the tools speak as the earlier edition's tools do.\n"
          "  Line commands come on standard input (and the control socket); \"help\" lists them.\n");
}

}  // namespace

int main(int argc, char** argv) {
  toolsim::Options opt;
  opt.controlStdin = true;
  toolsim::Sim* simp = nullptr;
  std::vector<toolsim::ToolSpec> specs;
  bool earlier = false;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    // An option that takes a value is recognised only when a further argument follows it.
    // Otherwise, as with a trailing "--group", the word falls through to ParseTool as a tool and
    // is rejected there.
    if (a == "--disco-port" && i + 1 < argc) {
      opt.discoPort = (uint16_t)atoi(argv[++i]);
    } else if (a == "--group" && i + 1 < argc) {
      opt.group = argv[++i];
    } else if (a == "--control" && i + 1 < argc) {
      opt.controlSocket = argv[++i];
    } else if (a == "--no-stdin") {
      opt.controlStdin = false;
    } else if (a == "--earlier") {
      earlier = true;
    } else if (a == "-h" || a == "--help") {
      Usage();
      return 0;
    } else {
      toolsim::ToolSpec desc;
      if (!toolsim::ParseTool(a, desc)) {
        fprintf(stderr, "toolsim: bad tool \"%s\"\n", a.c_str());
        Usage();
        return 2;
      }
      specs.push_back(desc);
    }
  }
  // With no TOOL argument, two tools are simulated. SIM2 also gets firmware 1500; other fields
  // keep ToolSpec's defaults.
  if (specs.empty()) {
    toolsim::ToolSpec one;
    one.name = "SIM1";
    one.model = 1;
    toolsim::ToolSpec two;
    two.name = "SIM2";
    two.model = 4;
    two.firmware = 1500;
    specs = {one, two};
  }
  toolsim::Sim sim(opt);
  simp = &sim;
  // The profile is applied after all arguments are read, so --earlier affects every tool wherever
  // it appears on the line.
  for (auto& s : specs) s.profile = earlier ? toolsim::Profile::Earlier : toolsim::Profile::Current;
  // Add fails only when the simulator already holds eight tools, because it is not running yet.
  for (auto& s : specs)
    if (sim.Add(s) < 0) {
      fprintf(stderr, "toolsim: at most 8 tools\n");
      return 2;
    }
  if (!sim.Start()) return 1;
  // The handlers only raise the flag. The loop below notices it within 100 ms, and Stop then runs
  // on the main thread.
  std::signal(SIGINT, [](int) { stopSignal = 1; });
  std::signal(SIGTERM, [](int) { stopSignal = 1; });
  // Printed after Start, so tools given without a port show the ports that were picked.
  printf("%s\n", simp->Command("list").c_str());
  fflush(stdout);
  while (!stopSignal && !sim.QuitRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  sim.Stop();
  return 0;
}
