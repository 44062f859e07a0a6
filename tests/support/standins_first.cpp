// Linked into every test program: recording stand-ins for the programs the
// device layer starts come first on PATH from the start, so that no test, shot
// or fixture runs the machine's own network, clock or power tools by accident.
// Tests that look at the calls put their own stand-ins in front of these.
#include <cstdlib>
#include <string>

namespace {

struct StandInsFirst {
  StandInsFirst() {
    const char* old = getenv("PATH");
    std::string path = std::string(QTD_STANDINS_BIN) + ":" + (old ? old : "/usr/bin:/bin");
    setenv("PATH", path.c_str(), 1);
    setenv("QTD_TEST_STANDINS", QTD_STANDINS_BIN, 1);  // for a test that runs a real one
  }
} standInsFirst;

}  // namespace
