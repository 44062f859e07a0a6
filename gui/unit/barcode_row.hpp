// What the three barcode table rows share: columns No, Code, From, To and a
// job or preset column with grey lines between them, the two-colour code
// (the range part in red), an optional check mark and the selected look.
#pragma once

#include <array>
#include <vector>

#include "kit/views/views.hpp"

namespace Unit {

class BarcodeRow : public Core::Group {
 public:
  void UpdateLayout(Core::Point size) override;
  void UpdateViewState(uint32_t state) override;

  // The Code column's text: the whole code, or the characters from..to
  // (1-based, inclusive) in red; the code's own characters shown as they are.
  static Core::String CodeMarkup(const Core::String& code, bool range, int32_t from, int32_t to);
  // "MS-A" for 16, "MS-B" for 17, else "P." and the number.
  static Core::String PresetText(int32_t preset);
  // Shows an entry: number i + 1, the code (range or all) and the last column.
  void ShowEntry(int32_t i, const Core::String& code, bool range, int32_t from, int32_t to, const Core::String& last);
  // The check mark: shown only in select mode, ticked when selected.
  void ShowCheck(bool selectMode, bool selected);

  // Column edges as shares of the row's width (No, Code, From, To, last
  // column, its end); the check mark sits at CheckAt, or at the left edge
  // when CheckAt is below 0.
  std::array<double, 6> Cols{0, 0.08, 0.60, 0.70, 0.80, 1.0};
  double CheckAt = -1;

  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Views::Text> NoText;
  Core::Ref<Views::AttrText> CodeText;
  Core::Ref<Views::Text> FromText;
  Core::Ref<Views::Text> ToText;
  Core::Ref<Views::Text> LastText;  // job name or preset
  Core::Ref<Views::Image> Check;    // null for the rows without one
  std::vector<Core::Ref<Views::Line>> Lines;

 protected:
  void Build(const char* no, const char* code, const char* from, const char* to, const char* last, bool check);
};

}  // namespace Unit
