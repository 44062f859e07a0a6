// Text layout shared by the text views: the specials "^" (invisible break
// mark), "~" (invisible hyphenation mark) and "%" (next character literally),
// "\n" line breaks, wrapping at blanks and marks, and the ellipsis.
#pragma once

#include <vector>

#include "kit/core/string.hpp"
#include "kit/graphics/color.hpp"
#include "kit/resources/font.hpp"

namespace Views {

// Horizontal and vertical alignment of text lines.
enum TextAlign : uint32_t {
  AlignHorzLeft = 1,
  AlignHorzCenter = 2,
  AlignHorzRight = 4,
  AlignVertTop = 16,
  AlignVertCenter = 32,
  AlignVertBottom = 64,
};

struct StyledChar {
  enum Kind : uint8_t { Char, BreakMark, HyphenMark, NewLine, Paragraph };
  char16_t ch = 0;
  Kind kind = Char;
  uint8_t font = 0;
  uint8_t color = 0;
  uint32_t align = 0;  // Paragraph: the new paragraph's alignment
};

// Reads the specials of a plain text.
std::vector<StyledChar> ReadText(const Core::String& s);
// Reads the specials and the markup of an attributed text ({parc}, {parl},
// {fnt0}.., {clr0}..); unknown tags stay as text.
std::vector<StyledChar> ReadAttrText(const Core::String& s);
// The characters a text shows on one line, marks removed.
Core::String DisplayText(const Core::String& s);
// The text with its specials and markup openers marked to show as they are
// (in plain and attributed texts alike).
Core::String Literal(const Core::String& s);
// Where each character as typed begins: "%" and the character it marks are
// one.
std::vector<size_t> TypedCharacters(const Core::String& s);
// The text without its last character as typed.
Core::String WithoutLastCharacter(const Core::String& s);

struct TextRun {
  Core::String text;
  uint8_t font = 0;
  uint8_t color = 0;
  double width = 0;
};

struct TextLine {
  std::vector<TextRun> runs;
  double width = 0;
  int ascent = 0, descent = 0;
  uint32_t align = 0;  // paragraph alignment, 0: the view's
  Core::String Text() const;
};

struct LayoutParams {
  std::vector<Core::Ref<Resources::Font>> fonts;  // at least one
  double width = 0;                               // available width
  int height = 0;                                 // available height (ellipsis with wrapping)
  bool wrap = false;
  bool ellipsis = false;
};

std::vector<TextLine> LayoutText(const std::vector<StyledChar>& chars, const LayoutParams& p);

}  // namespace Views
