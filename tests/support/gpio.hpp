// The board's GPIO ports as the kernel's sysfs files under a test root
// (ROOT/sys/class/gpio/gpioN), for the tests that drive inputs and read outputs.
#pragma once

#include <glib.h>

#include <string>

#include "native/io.h"
#include "tests/support/support.hpp"

namespace test {

inline std::string GpioDir(const std::string& root, uint32_t n) {
  return root + "/sys/class/gpio/gpio" + std::to_string(n);
}

// Every output and input port's value file, all low; with edge, the edge file
// the input watch is set up through.
inline void MakeGpioFiles(const std::string& root, bool edge = false) {
  for (int p = 0; p < GPIO_PORTS; p++)
    for (uint32_t n : {gpio_out_no[p], gpio_in_no[p]}) {
      std::string d = GpioDir(root, n);
      g_mkdir_with_parents(d.c_str(), 0755);
      WriteFile(d + "/value", "0\n");
      if (edge) WriteFile(d + "/edge", "");
    }
}

}  // namespace test
