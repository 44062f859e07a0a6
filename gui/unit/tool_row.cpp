/*
 * The base of the tool list rows. MakeColumns creates the background and n texts, each with its
 * own line. PlaceColumns sets their bounds from a list of x edges and then calls FitWhole, which
 * fits the name and model columns recorded by KeepWhole through lists of narrower faces. ModelFace
 * chooses one face for a whole model column, and ColumnFace carries it into each row. ToolIconRow
 * adds a selection rectangle and a tinted model icon, and ShowTool fills four columns from a
 * RegToolInfo.
 */
#include "gui/unit/tool_row.hpp"

#include <algorithm>

#include "kit/views/put.hpp"
#include "resources/palette.hpp"
#include "gui/unit/fit_text.hpp"
#include "gui/unit/tool_text.hpp"

namespace Unit {

namespace {
constexpr Graphics::Color kLine = Palette::FaceGrey;
constexpr int32_t kPadding = 4;
}  // namespace

void ToolRow::MakeColumns(int n) {
  Background = Views::PutRect(*this, {}, "Background", Palette::White);
  for (int i = 0; i < n; i++) {
    auto t = Views::PutText(*this, {}, "Text", "", Resources::FontN22(), Palette::Ink);
    t->SetEllipsis(true);
    t->SetPadding(kPadding);
    Texts.push_back(t);
    auto l = Core::New<Views::Line>();
    l->SetColor(kLine);
    Add(l);
    Lines.push_back(l);
  }
}

void ToolRow::PlaceColumns(Core::Point size, const std::vector<int32_t>& x) {
  Background->SetBounds({0, 0, size.x, size.y});
  // Only as many texts as there are column spans are placed. For x = {0, 60, 300, 480, 600}, texts
  // 0 to 3 get bounds and any further text keeps its old bounds.
  for (size_t i = 0; i < Texts.size() && i + 1 < x.size(); i++) {
    Texts[i]->SetBounds({x[i], 0, x[i + 1], size.y});
    // Left of each column but the first, and along the bottom.
    if (i == 0) Lines[i]->SetPoints({0, size.y - 1}, {size.x, size.y - 1});
    else Lines[i]->SetPoints({x[i] - 1, 0}, {x[i] - 1, size.y});
  }
  FitWhole();
}

// Only records the indexes; they take effect at the next FitWhole.
void ToolRow::KeepWhole(int name, int model) {
  name_ = name;
  model_ = model;
}

namespace {
std::vector<Core::Ref<Resources::Font>> Faces() {
  return {Resources::FontN22(), Resources::FontS22(), Resources::FontS19()};
}
}  // namespace

Core::Ref<Resources::Font> ToolRow::ModelFace(const std::vector<Core::String>& models, int32_t width) {
  auto faces = Faces();
  for (auto& face : faces) {
    bool all = true;
    // A model fits when its width plus the padding on both sides is within the column. For a width
    // of 120, that allows text up to 112 pixels wide.
    for (auto& m : models) all = all && face->TextWidth(m) + 2 * kPadding <= width;
    if (all) return face;
  }
  // When no face fits every model, the smallest face, S19, is returned.
  return faces.back();
}

void ToolRow::FitWhole() {
  auto faces = Faces();
  if (model_ >= 0 && size_t(model_) < Texts.size()) {
    // A ColumnFace found in the list makes fitting start at that face. A null face, or one not in
    // the list, starts from N22.
    auto from = ColumnFace ? std::find(faces.begin(), faces.end(), ColumnFace) : faces.end();
    FitFace(*Texts[size_t(model_)], {from == faces.end() ? faces.begin() : from, faces.end()});
  }
  if (name_ < 0 || size_t(name_) >= Texts.size()) return;
  auto& name = *Texts[size_t(name_)];
  // The name is first tried on one line in N22 alone. Only when that fails does it wrap and go
  // through all three faces.
  name.SetWrapText(false);
  if (FitFace(name, {faces.front()})) return;
  name.SetWrapText(true);
  FitFace(name, faces);
}

void ToolIconRow::MakeIcon() {
  Selection = Views::PutRect(*this, {}, "Selection", Palette::Transparent);
  // Frame 3 shows until OnSetToolType sets the model's frame.
  Icon = Views::PutImage(*this, {5, 5, 55, 55}, "Icon", "BitmapCommonIcons50", 3, Palette::Grey);
  auto l = Core::New<Views::Line>();
  l->SetColor(kLine);
  l->SetPoints({60, 0}, {60, 60});
  Add(l);
}

void ToolIconRow::UpdateViewState(uint32_t state) {
  // A selected row is tinted blue at alpha 100; any other state is transparent.
  Selection->SetColor((state & Core::StateSelected) ? Graphics::WithAlpha(Palette::SelectedBlue, 100) : Palette::Transparent);
}

void ToolIconRow::OnSetStatus(int32_t status) {
  Status = status;
  Graphics::Color tint;
  // An unknown status keeps the icon's previous tint.
  if (ToolStatusTint(status, tint)) Icon->SetColor(tint);
}

void ToolIconRow::OnSetToolType(int32_t type) {
  ToolType = type;
  Icon->SetFrameNumber(ToolIconFrame(type));
}

void ToolIconRow::ShowTool(int32_t index, const RegToolInfo& tool) {
  // Uses columns 0 to 3 (number, name, reported name and model), so the row needs at least four
  // texts.
  Texts[0]->SetString(Core::FromInt(index + 1));
  Texts[1]->SetString(Views::Literal(tool.Name));
  Texts[2]->SetString(Views::Literal(tool.ReportedName));
  Texts[3]->SetString(ToolModelText(tool.ModelType, tool.ModelNumber));
  // Fits the name and model columns again now that their texts have changed.
  FitWhole();
  OnSetToolType(tool.ModelType);
  OnSetStatus(ToolStatusOfState(tool.State));
}

}  // namespace Unit
