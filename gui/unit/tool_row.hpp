// What the tool list rows share: a background, texts in columns with lines
// between them, and (for the rows with a status) a model icon tinted by the
// tool's status with a selection rectangle.
#pragma once

#include <vector>

#include "gui/application/carriers.hpp"
#include "kit/views/views.hpp"

namespace Unit {

class ToolRow : public Core::Group {
 public:
  Core::Ref<Views::Rectangle> Background;
  std::vector<Core::Ref<Views::Text>> Texts;
  std::vector<Core::Ref<Views::Line>> Lines;

 protected:
  // The background and n texts (empty, ellipsis) with n separator lines.
  void MakeColumns(int n);
  // Texts between the x positions (n + 1 of them), lines at the inner ones and
  // along the bottom; the background over the whole row. Then FitWhole.
  void PlaceColumns(Core::Point size, const std::vector<int32_t>& x);
  // The tool's name and model texts (-1: none) show whole, not cut: a name
  // too long for one line wraps between words, in a narrower face where the
  // row's does not fit it even so; a model takes a narrower face.
  void KeepWhole(int name, int model);
  // After their texts or bounds change.
  void FitWhole();

 public:
  // The face of a list's model column: the largest in which each of models
  // shows whole in a column width wide, so that the column keeps one face.
  static Core::Ref<Resources::Font> ModelFace(const std::vector<Core::String>& models, int32_t width);
  // Set by the list: the model column's face (else each row's own fit).
  Core::Ref<Resources::Font> ColumnFace;

 private:
  int name_ = -1, model_ = -1;
};

class ToolIconRow : public ToolRow {
 public:
  void UpdateViewState(uint32_t state) override;

  int32_t Status = 2;
  int32_t ToolType = 0;
  // Stores the status and tints the icon by it.
  void OnSetStatus(int32_t status);
  // Stores the type and shows its icon frame.
  void OnSetToolType(int32_t type);
  // Number, name, serial and model texts, icon and status of tool index.
  void ShowTool(int32_t index, const RegToolInfo& tool);

  Core::Ref<Views::Rectangle> Selection;
  Core::Ref<Views::Image> Icon;

 protected:
  // The selection rectangle and the 50-pixel icon at the row's left.
  void MakeIcon();
};

}  // namespace Unit
