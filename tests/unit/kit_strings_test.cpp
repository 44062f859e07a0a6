// Kit strings: the device boundary, numbers and the search helpers.
#include <gtest/gtest.h>

#include "kit/core/string.hpp"

using namespace Core;

// ToNative writes one byte per character. Characters above 8 bits become a space, as "a b" below
// shows. The field size counts the NUL, so 6 bytes keep five characters.
TEST(KitStrings, NativeBoundaryBlanksWideCharactersAndCutsToTheField) {
  char field[6];
  memset(field, 'x', sizeof field);
  ToNative(S("Gr\u00fc\u00dfe \u20ac1"), field, sizeof field);
  // ü and ß fit in 8 bits and stay; the field keeps 5 characters and the NUL.
  EXPECT_EQ(std::string(field), "Gr\xfc\xdf" "e");
  EXPECT_EQ(ToNative(S("a\u20acb"), 10), "a b");
  // A size of 1 leaves room for the terminator only, so the result is empty.
  EXPECT_EQ(ToNative(S("abc"), 1), "");
  // FromNative widens each byte, so 0xE9 becomes U+00E9; a null pointer gives an empty String.
  EXPECT_EQ(FromNative("ok\xe9"), (String{u'o', u'k', u'\u00e9'}));
  EXPECT_EQ(FromNative(nullptr), String());
}

TEST(KitStrings, NumbersParseWithDefaultAndFormat) {
  struct {
    const char* in;
    int64_t want;
  } ints[] = {{"42", 42}, {" -7 ", -7}, {"", 99}, {"4x", 99}, {"1.5", 99}, {"99999999999", 99999999999}};
  for (auto& c : ints) EXPECT_EQ(ParseInt(S(c.in), 99), c.want) << c.in;
  EXPECT_DOUBLE_EQ(ParseFloat(S("2.25"), -1), 2.25);
  EXPECT_DOUBLE_EQ(ParseFloat(S("abc"), -1), -1);
  // The decimals asked for are clamped to 1..3. -0.01 rounds to 0.0 with no minus sign.
  EXPECT_EQ(FromFloat(1.0 / 3, 1), S("0.3"));
  EXPECT_EQ(FromFloat(1.5, 2), S("1.50"));
  EXPECT_EQ(FromFloat(2.0 / 3, 3), S("0.667"));
  EXPECT_EQ(FromFloat(1.23456, 7), S("1.235"));  // at most 3
  EXPECT_EQ(FromFloat(5, 0), S("5.0"));          // at least 1
  EXPECT_EQ(FromFloat(-0.01, 1), S("0.0"));
  // Hex digits are lower case; the width argument pads with zeros.
  EXPECT_EQ(FromHex(0xBEEF), S("beef"));
  EXPECT_EQ(FromHex(0xA, 4), S("000a"));
  EXPECT_EQ(FromInt(-12), S("-12"));
}

TEST(KitStrings, FindSliceCompare) {
  String s = S("photo.jpg.png");
  // Find returns an index or -1; a start past the end gives -1. Middle cuts the length to what is
  // left, and a start past the end gives an empty string.
  EXPECT_EQ(Find(s, S(".")), 5);
  EXPECT_EQ(Find(s, S("."), 6), 9);
  EXPECT_EQ(Find(s, S("gif")), -1);
  EXPECT_EQ(Find(s, S("x"), 100), -1);
  EXPECT_EQ(Middle(s, 6, 3), S("jpg"));
  EXPECT_EQ(Middle(s, 10, 100), S("png"));
  EXPECT_EQ(Middle(s, 20, 2), S(""));
  EXPECT_EQ(Left(s, 5), S("photo"));
  EXPECT_EQ(Right(s, 3), S("png"));
  EXPECT_EQ(Remove(S("abcdef"), 1, 2), S("adef"));
  EXPECT_EQ(Insert(S("ad"), S("bc"), 1), S("abcd"));
  // Compare returns -1, 0 or 1, and a longer string with the same start is greater.
  EXPECT_EQ(Compare(S("a"), S("b")), -1);
  EXPECT_EQ(Compare(S("b"), S("b")), 0);
  EXPECT_EQ(Compare(S("ba"), S("b")), 1);
  EXPECT_EQ(Trim(S("  x y ")), S("x y"));
  EXPECT_EQ(ToUtf8(S("\u00e9\u20ac")), "\u00e9\u20ac");
}
