// Start-up, main loop and shut-down of the program.
#pragma once

#include <csignal>

#include "kit/core/view.hpp"

extern volatile sig_atomic_t Quit;
// The signal number that set Quit (0: none).
extern volatile sig_atomic_t QuitSignal;

// What the GUI hands the start-up before EwInit: the creation of its root
// object. (The device object comes to the event queue through
// EwDriver_SetDeviceHooks.) Without it EwInit fails at the root object.
void EwSetRootFactory(Core::Ref<Core::Root> (*create)(void));

void signalHandler(int sig);
void EwPrintSystemInfo(void);
// 1 when the GUI is up and the services are started, 0 on failure.
int EwInit(void);
// One pass of the main loop: 0 when the operator asked to quit, else 1. A pass
// that finds nothing to do waits for work (or for the next GUI timer).
int EwProcess(void);
// The longest an idle pass waits, in ms; -1 (the default): no limit but the
// next GUI timer. Callers that check a condition of their own between passes
// bound it.
void EwSetIdleWaitLimit(int ms);
int EwDone(void);
// The root object while the program runs (tests and inspection).
Core::Ref<Core::Root> EwGetRoot(void);
