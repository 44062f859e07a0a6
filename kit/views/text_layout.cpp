/*
 * Turns marked-up strings into styled characters and lays them out as lines of runs. ReadText and
 * ReadAttrText parse the markup: % quotes the next character, ^ marks a break point, ~ a hyphen
 * point, and a newline ends a line; attribute text adds brace tags for paragraphs, fonts and
 * colours. LayoutText feeds the characters through Builder, which wraps at the latest break point,
 * then can trim with an ellipsis. The remaining helpers follow the same escape rules.
 */
#include "kit/views/text_layout.hpp"

#include <algorithm>

namespace Views {

using Core::String;

std::vector<StyledChar> ReadText(const String& s) {
  std::vector<StyledChar> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); i++) {
    char16_t c = s[i];
    StyledChar sc;
    if (c == u'%') {
      if (i + 1 >= s.size()) break;  // a lone "%" at the end shows nothing
      // A quoted newline still breaks the line; any other quoted character, including % ^ and ~,
      // shows as itself.
      sc.ch = s[++i];
      if (sc.ch == u'\n') sc.kind = StyledChar::NewLine;
    } else if (c == u'^') {
      sc.kind = StyledChar::BreakMark;
    } else if (c == u'~') {
      sc.kind = StyledChar::HyphenMark;
    } else if (c == u'\n') {
      sc.kind = StyledChar::NewLine;
    } else if (c == u'\r') {
      // Carriage returns are dropped, so CRLF counts as one line break.
      continue;
    } else {
      sc.ch = c;
    }
    out.push_back(sc);
  }
  return out;
}

std::vector<StyledChar> ReadAttrText(const String& s) {
  std::vector<StyledChar> out;
  uint8_t font = 0, color = 0;
  bool lineEmpty = true;
  for (size_t i = 0; i < s.size(); i++) {
    char16_t c = s[i];
    if (c == u'{') {
      // An unclosed or unknown brace tag falls through, and the '{' shows as an ordinary
      // character.
      size_t end = s.find(u'}', i);
      if (end != String::npos) {
        std::string tag = Core::ToUtf8(s.substr(i + 1, end - i - 1));
        bool known = true;
        if (tag == "parc" || tag == "parl") {
          StyledChar p;
          p.kind = StyledChar::Paragraph;
          p.align = tag == "parc" ? AlignHorzCenter : AlignHorzLeft;
          out.push_back(p);
          lineEmpty = true;
        } else if (tag.size() == 4 && tag.compare(0, 3, "fnt") == 0 && isdigit(tag[3])) {
          // Only one digit is read, so {fnt0} to {fnt9}; the index holds for all following
          // characters until the next tag.
          font = tag[3] - '0';
        } else if (tag.size() == 4 && tag.compare(0, 3, "clr") == 0 && isdigit(tag[3])) {
          color = tag[3] - '0';
        } else {
          known = false;
        }
        if (known) {
          i = end;
          continue;
        }
      }
    }
    StyledChar sc;
    sc.font = font;
    sc.color = color;
    // % quotes the next character here as well, so %{ shows a brace instead of opening a tag.
    if (c == u'%') {
      if (i + 1 >= s.size()) break;
      sc.ch = s[++i];
    } else if (c == u'^') {
      sc.kind = StyledChar::BreakMark;
    } else if (c == u'~') {
      sc.kind = StyledChar::HyphenMark;
    } else if (c == u'\n') {
      sc.kind = StyledChar::NewLine;
    } else if (c == u'\r') {
      continue;
    } else {
      sc.ch = c;
    }
    lineEmpty = sc.kind == StyledChar::NewLine;
    out.push_back(sc);
  }
  (void)lineEmpty;
  return out;
}

String DisplayText(const String& s) {
  String out;
  for (auto& c : ReadText(s)) {
    if (c.kind == StyledChar::Char) out.push_back(c.ch);
    else if (c.kind == StyledChar::NewLine) out.push_back(u'\n');
  }
  return out;
}

String Literal(const String& s) {
  String out;
  out.reserve(s.size());
  for (char16_t c : s) {
    // Escapes each markup character, '{' included, so reading the result back shows s: for
    // example, 50% becomes 50%%.
    if (c == u'%' || c == u'^' || c == u'~' || c == u'{') out += u'%';
    out += c;
  }
  return out;
}

std::vector<size_t> TypedCharacters(const String& s) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); i++) {
    starts.push_back(i);
    // An escape counts as one typed character: for a%%b the starts are 0, 1 and 3.
    if (s[i] == u'%' && i + 1 < s.size()) i++;
  }
  return starts;
}

String WithoutLastCharacter(const String& s) {
  auto starts = TypedCharacters(s);
  // Cuts at the start of the last typed character, so an escape goes as a whole: a%% becomes a,
  // and an empty string stays empty.
  return s.substr(0, starts.empty() ? 0 : starts.back());
}

String TextLine::Text() const {
  String s;
  for (auto& r : runs) s += r.text;
  return s;
}

namespace {

struct Builder {
  const LayoutParams& p;
  std::vector<TextLine> lines;
  // The current line as styled characters.
  std::vector<StyledChar> cur;
  std::vector<double> widths;
  double width = 0;
  uint32_t align = 0;
  // Latest break opportunity: position in cur and its kind.
  int brk = -1;
  StyledChar::Kind brkKind = StyledChar::Char;

  // Font indices past the list fall back to font 0, so the list needs at least one font.
  Resources::Font& FontOf(uint8_t i) const { return *p.fonts[i < p.fonts.size() ? i : 0]; }

  double W(const StyledChar& c) { return FontOf(c.font).Advance(c.ch); }

  void Emit(std::vector<StyledChar> chars, bool hyphen) {
    TextLine line;
    line.align = align;
    if (hyphen) {
      // The added hyphen copies the last character's style, so it takes that font and colour.
      StyledChar h = chars.empty() ? StyledChar{} : chars.back();
      h.ch = u'-';
      h.kind = StyledChar::Char;
      chars.push_back(h);
    }
    for (auto& c : chars) {
      // A new run starts whenever the font or colour changes.
      if (line.runs.empty() || line.runs.back().font != c.font || line.runs.back().color != c.color)
        line.runs.push_back({String(), c.font, c.color, 0});
      double w = W(c);
      line.runs.back().text.push_back(c.ch);
      line.runs.back().width += w;
      line.width += w;
    }
    // Line height from the fonts on it (or the current font when empty).
    uint8_t f0 = chars.empty() ? (cur.empty() ? 0 : cur.front().font) : chars.front().font;
    line.ascent = FontOf(f0).Ascent();
    line.descent = FontOf(f0).Descent();
    for (auto& c : chars) {
      line.ascent = std::max(line.ascent, FontOf(c.font).Ascent());
      line.descent = std::max(line.descent, FontOf(c.font).Descent());
    }
    lines.push_back(std::move(line));
  }

  void Reset(std::vector<StyledChar> rest) {
    cur = std::move(rest);
    width = 0;
    for (auto& c : cur) width += W(c);
    brk = -1;
  }

  // Breaks the current line at the latest opportunity (or before the last character).
  void Split() {
    // With no break point, or one at position 0, the whole line is emitted and the next starts
    // empty.
    if (brk > 0 && brk <= int(cur.size())) {
      std::vector<StyledChar> head(cur.begin(), cur.begin() + brk), rest(cur.begin() + brk, cur.end());
      bool hyphen = brkKind == StyledChar::HyphenMark;
      while (!head.empty() && head.back().ch == u' ' && !hyphen) head.pop_back();
      while (!rest.empty() && rest.front().ch == u' ') rest.erase(rest.begin());
      Emit(head, hyphen);
      Reset(rest);
    } else {
      Emit(cur, false);
      Reset({});
    }
  }

  void Add(const StyledChar& c) {
    switch (c.kind) {
      case StyledChar::BreakMark:
      case StyledChar::HyphenMark:
        brk = int(cur.size());
        brkKind = c.kind;
        return;
      case StyledChar::NewLine:
        Emit(cur, false);
        Reset({});
        return;
      case StyledChar::Paragraph:
        // A paragraph tag at the very start adds no blank line, while later ones end the current
        // line. The new alignment applies to lines emitted afterwards, including the one in
        // progress.
        if (!cur.empty() || !lines.empty()) {
          if (!cur.empty()) Emit(cur, false);
          Reset({});
        }
        align = c.align;
        return;
      case StyledChar::Char:
        break;
    }
    double w = W(c);
    // The 0.01 tolerance absorbs rounding in the summed advances.
    if (p.wrap && !cur.empty() && width + w > p.width + 0.01) {
      if (c.ch == u' ') {
        // The blank at a break is dropped.
        brk = int(cur.size());
        brkKind = StyledChar::Char;
        Split();
        return;
      }
      // After a split at a break point the rest has no break left, so a second pass emits it whole
      // and the character starts a fresh line; the size check stops the loop if a split does not
      // shorten the line.
      while (!cur.empty() && width + w > p.width + 0.01) {
        size_t before = cur.size();
        Split();
        if (cur.size() >= before) break;
      }
    }
    cur.push_back(c);
    width += w;
    if (c.ch == u' ') {
      // A blank opens a break point right after itself, so it ends the head and Split trims it.
      brk = int(cur.size());
      brkKind = StyledChar::Char;
    }
  }
};

void Ellipsize(TextLine& line, const LayoutParams& p, bool force) {
  // Without force, only lines wider than the box are cut; force adds the ellipsis even to a line
  // that fits, to mark the lines dropped below it.
  if (!force && line.width <= p.width + 0.01) return;
  if (line.runs.empty()) {
    if (!force) return;
    line.runs.push_back({});
  }
  auto& lastRun = line.runs.back();
  auto& f = *p.fonts[lastRun.font < p.fonts.size() ? lastRun.font : 0];
  // The ellipsis width is taken from the last run's font, before any trimming.
  double ell = f.Advance(u'\u2026');
  // Characters come off the end, across runs, until the text plus the ellipsis fits.
  while (!line.runs.empty() && line.width + ell > p.width + 0.01) {
    auto& r = line.runs.back();
    if (r.text.empty()) {
      // The last remaining run is kept so the ellipsis has a run to go in.
      if (line.runs.size() == 1) break;
      line.runs.pop_back();
      continue;
    }
    auto& rf = *p.fonts[r.font < p.fonts.size() ? r.font : 0];
    double w = rf.Advance(r.text.back());
    r.text.pop_back();
    r.width -= w;
    line.width -= w;
  }
  line.runs.back().text.push_back(u'\u2026');
  line.runs.back().width += ell;
  line.width += ell;
}

}  // namespace

std::vector<TextLine> LayoutText(const std::vector<StyledChar>& chars, const LayoutParams& p) {
  Builder b{p};
  for (auto& c : chars) b.Add(c);
  // A final line is emitted for leftover characters, for empty input (one empty line), or after a
  // trailing newline, so "a\n" lays out as two lines.
  if (!b.cur.empty() || b.lines.empty() || (!chars.empty() && chars.back().kind == StyledChar::NewLine))
    b.Emit(b.cur, false);
  auto& lines = b.lines;
  if (p.ellipsis) {
    if (p.wrap && p.height > 0) {
      // Drop the lines that do not fit; the last kept one ends in an ellipsis.
      int h = 0;
      size_t keep = 0;
      for (; keep < lines.size(); keep++) {
        int lh = lines[keep].ascent + lines[keep].descent;
        // The first line is always kept, even when taller than the box; heights 20, 20 and 20 in
        // 45 keep two lines.
        if (keep > 0 && h + lh > p.height) break;
        h += lh;
      }
      if (keep < lines.size()) {
        lines.resize(keep);
        Ellipsize(lines.back(), p, true);
      }
    } else {
      // Without wrapping, or with no height, each line is trimmed only when too wide.
      for (auto& l : lines) Ellipsize(l, p, false);
    }
  }
  return lines;
}

}  // namespace Views
