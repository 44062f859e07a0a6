/*
 * Converts between the GUI's 16-bit strings and native 8-bit NUL-terminated text at one unit per
 * byte. ToNativeField zero-fills the whole field, so its last byte is always NUL, and FromNative
 * stops at the first NUL or after maxLen bytes.
 */
#include "gui/application/text.hpp"

#include <cstring>

namespace Application {

std::string ToNative(const std::u16string& text, size_t fieldSize) {
  std::string out;
  if (fieldSize == 0) return out;
  // With fieldSize 5, "abcdef" keeps "abcd", leaving room for the NUL; a fieldSize of 0 has
  // already returned an empty string above.
  size_t n = text.size() < fieldSize - 1 ? text.size() : fieldSize - 1;
  out.reserve(n);
  for (size_t i = 0; i < n; i++) out.push_back(text[i] > 255 ? ' ' : (char)(unsigned char)text[i]);
  // A NUL inside the text ends the native field there.
  size_t nul = out.find('\0');
  if (nul != std::string::npos) out.resize(nul);
  return out;
}

void ToNativeField(const std::u16string& text, char* field, size_t fieldSize) {
  if (!field || fieldSize == 0) return;
  std::string s = ToNative(text, fieldSize);
  memset(field, 0, fieldSize);
  memcpy(field, s.data(), s.size());
}

std::u16string FromNative(const char* text) { return text ? FromNative(text, strlen(text)) : std::u16string(); }

std::u16string FromNative(const char* text, size_t maxLen) {
  std::u16string out;
  if (!text) return out;
  for (size_t i = 0; i < maxLen && text[i]; i++) out.push_back((char16_t)(unsigned char)text[i]);
  return out;
}

}  // namespace Application
