/*
 * Draws one row of a step table as three columns separated by lines: an 80-pixel number, a
 * 60-pixel kind icon and a name that fills the rest. A selection rectangle covers the whole row.
 * Init creates the views, UpdateLayout places them for the row's size, ShowStep fills them for one
 * step, and UpdateViewState recolours the selection. TextFont is virtual, so OpStepTableItem
 * changes only the font.
 */
#include "gui/unit/step_table_item.hpp"

#include "gui/unit/job_table_item.hpp"
#include "kit/views/put.hpp"
#include "kit/views/text_layout.hpp"
#include "resources/palette.hpp"

namespace Unit {

namespace {
constexpr int32_t kNumberW = 80, kIconW = 60;
}  // namespace

Core::Ref<Resources::Font> StepTableItem::TextFont() const { return Resources::FontN22(); }
Core::Ref<Resources::Font> OpStepTableItem::TextFont() const { return Resources::FontN25(); }

void StepTableItem::Init() {
  // Transparent until UpdateViewState colours it for the row's state.
  Selection = Views::PutRect(*this, {}, "Selection", Palette::Transparent);
  // Init is not a constructor, so this virtual call reaches the OpStepTableItem override.
  NumberText = Views::PutText(*this, {}, "Number", "", TextFont(), Palette::Ink);
  Icon = Views::PutImage(*this, {}, "Icon", "BitmapCommonIcons40", 0, Palette::Ink);
  // Stays hidden until OnSetStepType receives a kind in range.
  Icon->SetVisible(false);
  NameText = Views::PutText(*this, {}, "Name", "", TextFont(), Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
  NameText->SetEllipsis(true);
  NameText->SetPadding(8);
  for (auto& l : Lines) {
    l = Core::New<Views::Line>();
    l->SetColor(Palette::FaceGrey);
    Add(l);
  }
  SetBounds({0, 0, 600, 60});
}

void StepTableItem::UpdateLayout(Core::Point size) {
  Selection->SetBounds({0, 0, size.x, size.y});
  NumberText->SetBounds({0, 0, kNumberW, size.y});
  Icon->SetBounds({kNumberW, 0, kNumberW + kIconW, size.y});
  NameText->SetBounds({kNumberW + kIconW, 0, size.x, size.y});
  // The separators sit one pixel left of each column edge, at x 79 and 139. The bottom line is at
  // size.y - 1.
  Lines[0]->SetPoints({kNumberW - 1, 0}, {kNumberW - 1, size.y});
  Lines[1]->SetPoints({kNumberW + kIconW - 1, 0}, {kNumberW + kIconW - 1, size.y});
  Lines[2]->SetPoints({0, size.y - 1}, {size.x, size.y - 1});
}

void StepTableItem::UpdateViewState(uint32_t state) { Selection->SetColor(RowSelectionColor(state)); }

void StepTableItem::OnSetStepType(int32_t kind) {
  // An out-of-range kind, such as 5 or -1, leaves StepType, the frame and the icon's visibility as
  // they were.
  if (kind < 0 || kind >= int32_t(kKindFrames.size())) return;
  StepType = kind;
  Icon->SetFrameNumber(kKindFrames[kind]);
  Icon->SetVisible(true);
}

void StepTableItem::ShowStep(int32_t index, int32_t kind, const Core::String& name) {
  NumberText->SetString(Core::FromInt(index + 1));
  // An invalid kind leaves in place whatever icon the row showed for its previous step.
  OnSetStepType(kind);
  NameText->SetString(Views::Literal(name));
}

}  // namespace Unit
