/*
 * Converts between the kit's 16-bit strings and UTF-8 or 8-bit device text, formats and parses
 * numbers, and offers search, slicing, trimming and ASCII case helpers. Every function returns a
 * new string and leaves its arguments alone. Out-of-range positions are clamped or answered with
 * -1, and unparsable numbers give the caller's default.
 */
#include "kit/core/string.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Core {

// Decodes one sequence per step: the lead byte gives the length and its payload bits, and each
// continuation byte adds six more. For "é" (C3 A9): cp = 0x03, then (0x03 << 6) | 0x29 = 0xE9. A
// bad lead or continuation byte yields one '?', and the scan moves on by a single byte, so the
// following bytes are read again as new leads.
String S(std::string_view u) {
  String out;
  out.reserve(u.size());
  for (size_t i = 0; i < u.size();) {
    unsigned char c = u[i];
    uint32_t cp;
    int n;
    if (c < 0x80) { cp = c; n = 1; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; n = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; n = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; n = 4; }
    else { out.push_back(u'?'); i++; continue; }
    // A sequence cut off by the end of the input gives one '?' and ends decoding.
    if (i + n > u.size()) { out.push_back(u'?'); break; }
    bool ok = true;
    for (int k = 1; k < n; k++) {
      unsigned char cc = u[i + k];
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) { out.push_back(u'?'); i++; continue; }
    // Code points above 0xFFFF and surrogate values do not fit in one 16-bit unit, so they become
    // '?'.
    out.push_back(cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? u'?' : char16_t(cp));
    i += n;
  }
  return out;
}

// Each unit is encoded on its own, in one to three bytes: 0xE9 gives 0xC0 | (0xE9 >> 6) = 0xC3 and
// 0x80 | 0x29 = 0xA9.
std::string ToUtf8(const String& s) {
  std::string out;
  out.reserve(s.size());
  for (char16_t c : s) {
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

String FromNative(const char* text) { return text ? FromNative(text, strlen(text)) : String(); }

String FromNative(const char* text, size_t maxLen) {
  String out;
  if (!text) return out;
  // The unsigned char cast keeps byte 0xE9 as U+00E9 instead of sign-extending it.
  for (size_t i = 0; i < maxLen && text[i]; i++) out.push_back((unsigned char)text[i]);
  return out;
}

std::string ToNative(const String& s, size_t size) {
  std::string out;
  // Keeps size - 1 from wrapping around; the result has at most size - 1 bytes, which leaves room
  // for a terminating NUL.
  if (size == 0) return out;
  size_t n = std::min(s.size(), size - 1);
  out.reserve(n);
  for (size_t i = 0; i < n && s[i]; i++) out.push_back(s[i] > 255 ? ' ' : char(s[i]));
  return out;
}

void ToNative(const String& s, char* field, size_t size) {
  if (!field || size == 0) return;
  std::string text = ToNative(s, size);
  // The text is at most size - 1 bytes, so zero-filling first leaves the field NUL-terminated.
  memset(field, 0, size);
  memcpy(field, text.data(), text.size());
}

String FromInt(int64_t v) { return S(std::to_string(v)); }
String FromUInt(uint64_t v) { return S(std::to_string(v)); }

String FromHex(uint64_t v, int digits) {
  char buf[40];
  // The width is clamped to 0..16, the most a 64-bit value needs: FromHex(255, 4) gives "00ff".
  snprintf(buf, sizeof buf, "%0*llx", std::clamp(digits, 0, 16), (unsigned long long)v);
  return S(buf);
}

String FromFloat(double v, int decimals) {
  decimals = std::clamp(decimals, 1, 3);
  if (!std::isfinite(v)) return S(std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf"));
  char buf[64];
  snprintf(buf, sizeof buf, "%.*f", decimals, v);
  // "-0.0" reads as "0.0".
  String out = S(buf);
  // Text made only of '-', '0' and '.' is a zero value, so -0.0004 with 3 decimals prints "-0.000"
  // and becomes "0.000".
  bool zero = std::all_of(out.begin(), out.end(), [](char16_t c) { return c == u'-' || c == u'0' || c == u'.'; });
  if (zero && !out.empty() && out[0] == u'-') out.erase(0, 1);
  return out;
}

int64_t ParseInt(const String& s, int64_t def) {
  std::string t = ToUtf8(Trim(s));
  if (t.empty()) return def;
  char* end = nullptr;
  errno = 0;
  long long v = strtoll(t.c_str(), &end, 10);
  // errno catches values outside long long, and a non-NUL end means trailing text: " 12 " gives
  // 12, while "12a" gives def.
  if (errno || !end || *end) return def;
  return v;
}

double ParseFloat(const String& s, double def) {
  std::string t = ToUtf8(Trim(s));
  if (t.empty()) return def;
  char* end = nullptr;
  double v = strtod(t.c_str(), &end);
  // Infinite or NaN results also give def; this includes overflow and the texts "inf" and "nan".
  if (!end || *end || !std::isfinite(v)) return def;
  return v;
}

int Find(const String& s, const String& what, int start) {
  if (start < 0) start = 0;
  // A start equal to the length is allowed, so an empty what is found there.
  if (size_t(start) > s.size()) return -1;
  size_t p = s.find(what, start);
  return p == String::npos ? -1 : int(p);
}

int FindChar(const String& s, char16_t c, int start) {
  if (start < 0) start = 0;
  // Unlike Find, a start at the length already answers -1.
  if (size_t(start) >= s.size()) return -1;
  size_t p = s.find(c, start);
  return p == String::npos ? -1 : int(p);
}

String Left(const String& s, int count) { return count <= 0 ? String() : s.substr(0, count); }

String Right(const String& s, int count) {
  if (count <= 0) return {};
  if (size_t(count) >= s.size()) return s;
  return s.substr(s.size() - count);
}

String Middle(const String& s, int start, int count) {
  // A negative start eats into the count: Middle("abcdef", -2, 4) becomes start 0, count 2 and
  // gives "ab". substr trims a count that runs past the end.
  if (start < 0) { count += start; start = 0; }
  if (count <= 0 || size_t(start) >= s.size()) return {};
  return s.substr(start, count);
}

String Remove(const String& s, int start, int count) {
  // Same adjustment as Middle. An out-of-range request returns s unchanged, and erase trims a
  // count that runs past the end.
  if (start < 0) { count += start; start = 0; }
  if (count <= 0 || size_t(start) >= s.size()) return s;
  String out = s;
  out.erase(start, count);
  return out;
}

String Insert(const String& s, const String& what, int at) {
  at = std::clamp(at, 0, int(s.size()));
  String out = s;
  out.insert(at, what);
  return out;
}

// Only space, tab, LF and CR count as blanks.
String Trim(const String& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == u' ' || s[a] == u'\t' || s[a] == u'\n' || s[a] == u'\r')) a++;
  while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t' || s[b - 1] == u'\n' || s[b - 1] == u'\r')) b--;
  return s.substr(a, b - a);
}

int Compare(const String& a, const String& b) {
  // The result of compare can have any magnitude; only its sign is kept.
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

String Lower(const String& s) {
  String out = s;
  for (auto& c : out)
    if (c >= u'A' && c <= u'Z') c = c - u'A' + u'a';
  return out;
}

String Upper(const String& s) {
  String out = s;
  for (auto& c : out)
    if (c >= u'a' && c <= u'z') c = c - u'a' + u'A';
  return out;
}

}  // namespace Core
