// Kit strings: 16-bit characters, with the helpers the screens use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Core {

using String = std::u16string;

// UTF-8 <-> kit string. Characters outside the 16-bit range become '?'.
String S(std::string_view utf8);
std::string ToUtf8(const String& s);

// Device boundary: 8-bit text of native records. Each byte is one character;
// the text ends at its NUL (or after maxLen bytes). Null gives an empty string.
String FromNative(const char* text);
String FromNative(const char* text, size_t maxLen);
// 8-bit text of s for a native field of size bytes: characters above 255
// become blanks, the text is cut to size - 1 characters; a NUL inside s ends it.
std::string ToNative(const String& s, size_t size);
// Writes that text into the field, the rest of the field zero-filled.
void ToNative(const String& s, char* field, size_t size);

// Numbers.
String FromInt(int64_t v);
String FromUInt(uint64_t v);
// Lower-case hexadecimal, at least digits long (zero padded).
String FromHex(uint64_t v, int digits = 0);
// Fixed-point with 1 to 3 decimals (other values are clamped to that range).
String FromFloat(double v, int decimals);
// Whole text as a decimal number (leading/trailing blanks allowed); def when it is not one.
int64_t ParseInt(const String& s, int64_t def);
double ParseFloat(const String& s, double def);

// Search and slices; positions are character indexes, -1 when not found.
int Find(const String& s, const String& what, int start = 0);
int FindChar(const String& s, char16_t c, int start = 0);
String Left(const String& s, int count);
String Right(const String& s, int count);
String Middle(const String& s, int start, int count);
String Remove(const String& s, int start, int count);
String Insert(const String& s, const String& what, int at);
String Trim(const String& s);
// -1, 0 or 1, by character codes.
int Compare(const String& a, const String& b);
String Lower(const String& s);
String Upper(const String& s);

}  // namespace Core
