// Digital inputs and outputs: 16 of each on fixed sysfs GPIO lines.
#pragma once

#include <atomic>
#include <cstdint>

#define GPIO_PORTS 16

// GPIO number of each output and input port.
extern const uint32_t gpio_out_no[GPIO_PORTS];
extern const uint32_t gpio_in_no[GPIO_PORTS];
// Last level read from each input (by the watch on thread "K" or a direct read
// on the GUI thread) and written to each output (GUI thread only).
extern std::atomic<uint8_t> in_val[GPIO_PORTS];
extern uint8_t out_val[GPIO_PORTS];

// Claims and configures all lines and starts the input watches (thread "K").
void Gpio_Init(void);
void export_gpio(uint32_t gpio);
// dir 0 "in", 1 "out"; other values write nothing.
void set_gpio_dir(uint32_t gpio, int dir);
// edge 0 "none", 1 "rising", 2 "falling", 3 "both"; other values write nothing.
void set_gpio_edge(uint32_t gpio, int edge);
// Port 0..15; a non-zero level writes "1", zero "0"; records out_val.
void set_gpio_out_val(int port, int level);
// Port 0..15: waits 1 ms, reads the level, records in_val and returns it.
int get_gpio_in_val(int port);
