// The program's named bitmaps: frames, circles, icon strips, keypad and
// browser symbols, progress and scan pictures. Each is drawn on first use.
#pragma once

namespace ProgramBitmaps {

// Registers every name with the kit's bitmap registry (once; later calls do nothing).
// The root object calls it at start; a test that draws a screen without the
// root object calls it first.
void Register();

}  // namespace ProgramBitmaps
