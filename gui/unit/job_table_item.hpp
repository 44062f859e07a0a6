// A row of a job table: number, name, steps and screws between separator
// lines, painted blue while it is its list's selected item.
#pragma once

#include <array>

#include "kit/views/views.hpp"

namespace Unit {

class JobTableItem : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;
  void UpdateViewState(uint32_t state) override;
  // Number index + 1, name and counts.
  void ShowJob(int32_t index, const Core::String& name, int32_t steps, int32_t screws);

  // Column borders as shares of the row's width.
  static constexpr double kCols[5] = {0, 0.1, 0.64, 0.82, 1.0};
  // The borders this row uses (a table with other heads sets its own).
  std::array<double, 5> Cols = {kCols[0], kCols[1], kCols[2], kCols[3], kCols[4]};

  Core::Ref<Views::Rectangle> Selection;
  std::array<Core::Ref<Views::Text>, 4> Texts;
  std::array<Core::Ref<Views::Line>, 4> Lines;
};

// The painted selection of the table rows.
Graphics::Color RowSelectionColor(uint32_t state);

}  // namespace Unit
