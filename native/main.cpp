/*
 * Starts the console and, once EwInit succeeds, calls EwProcess until it returns false or Quit is
 * set, then closes down in reverse order.
 */
#include <csignal>
#include <cstdio>

#include "kit/bsp/bsp.hpp"
#include "native/edition.h"
#include "native/ewmain.h"

int main(int, char**) {
  // Line buffering sends each printed line out at once, even when stdout is a pipe or file.
  setvbuf(stdout, nullptr, _IOLBF, 0);
  Bsp::ConsoleInit();
  if (EwInit()) {
    if (Edition().quitOnSigint) std::signal(SIGINT, signalHandler);
    EwPrintSystemInfo();
    while (EwProcess() && !Quit) {
    }
    if (Quit) {
      printf("System signal '%d' received - closing application ...\n", (int)QuitSignal);
      fflush(stdout);
    }
    EwDone();
  }
  Bsp::ConsoleDone();
  return 0;
}
