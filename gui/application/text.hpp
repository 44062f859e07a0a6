// Strings at the device boundary: the GUI's 16-bit texts and the native
// records' 8-bit NUL-terminated fields.
#pragma once

#include <cstddef>
#include <string>

namespace Application {

// 8-bit text of a GUI string for a native field of fieldSize bytes: every
// character above 255 becomes a blank, the text is cut to fieldSize - 1.
std::string ToNative(const std::u16string& text, size_t fieldSize);
// Copies a GUI string into a native field of fieldSize bytes (zero-filled).
void ToNativeField(const std::u16string& text, char* field, size_t fieldSize);
// GUI string of an 8-bit native text (null gives an empty string).
std::u16string FromNative(const char* text);
std::u16string FromNative(const char* text, size_t maxLen);

}  // namespace Application
