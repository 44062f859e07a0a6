/*
 * Lays out the panel shared by inputs and outputs and fills its rows. Build draws the card and
 * header, then the connector outline, four 8-row lists (left names, left numbers, right numbers,
 * right names) and 16 lamps between the two number columns. Every list fills the row it is loading
 * through Load, which sets the text, alignment, font, colour and size on that row's
 * OperationIoLine. Names load empty; SetLineName and LineName reach a row's text through NameText
 * and do nothing, or return empty, when the list has no view for that row.
 */
#include "gui/page/operation/operation_io_panel.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {
constexpr int32_t kTop = 95;  // first line
constexpr Graphics::Color kLineInk = Palette::Ink;
}  // namespace

void OperationIoLine::Init() { Text = Views::PutText(*this, {}, "Text", "", Resources::FontN25(), kLineInk); }

void OperationIoLine::UpdateLayout(Core::Point size) { Text->SetBounds({0, 0, size.x, size.y}); }

void OperationIoPanel::Build(const char* caption, int iconFrame, int lampFrame) {
  auto self = SelfAs<OperationIoPanel>();
  // The panel is 870 by 560, the same size as kPanel in OperationWithJob, where every step panel
  // is placed.
  SetBounds({0, 0, 870, 560});
  const uint32_t left = Views::AlignHorzLeft | Views::AlignVertCenter;
  Views::PutFrame(*this, {0, 0, 870, 560}, "Face", "BitmapRoundRect", Palette::White);
  Views::PutFrame(*this, {0, 0, 870, 560}, "Border", "BitmapRoundBorderThin", Palette::BorderGrey);
  HeaderIcon = Views::PutImage(*this, {15, 10, 65, 60}, "HeaderIcon", "BitmapCommonIcons50", iconFrame, Palette::Ink);
  HeaderCaption = Views::PutText(*this, {80, 0, 330, 70}, "HeaderCaption", caption, Resources::FontE30(),
                                 Palette::Ink, left);
  HeaderValue = Views::PutText(*this, {340, 0, 860, 70}, "HeaderValue", "", Resources::FontE30(),
                               Palette::SelectedBlue, left);
  auto line = Core::New<Views::Line>();
  line->SetPoints({10, 70}, {860, 70});
  line->SetColor(Palette::FaceGrey);
  Add(line);
  // The connector between the two columns of names.
  Views::PutFrame(*this, {290, kTop - 10, 580, kTop + 8 * kLineH + 10}, "Connector", "BitmapRoundRect",
                  Palette::TileGrey);
  Views::PutFrame(*this, {290, kTop - 10, 580, kTop + 8 * kLineH + 10}, "ConnectorBorder", "BitmapRoundBorderThin",
                  Palette::BorderGrey);

  // Each list has 8 rows of kLineH, makes its rows as OperationIoLine and fills them through the
  // loader it is given.
  auto list = [&](Core::Rect r, const char* name, void (OperationIoPanel::*load)(Core::Object*)) {
    auto l = Core::Put<Core::VerticalList>(*this, r, name);
    l->SetItemHeight(kLineH);
    l->SetItemClass<OperationIoLine>();
    l->OnLoadItem = Core::Slot(self, load);
    l->SetNoOfItems(8);
    return l;
  };
  const int32_t bottom = kTop + 8 * kLineH;
  LeftName = list({10, kTop, 280, bottom}, "LeftName", &OperationIoPanel::OnLoadLeftName);
  LeftNo = list({295, kTop, 375, bottom}, "LeftNo", &OperationIoPanel::OnLoadLeftNo);
  RightNo = list({495, kTop, 575, bottom}, "RightNo", &OperationIoPanel::OnLoadRightNo);
  RightName = list({590, kTop, 860, bottom}, "RightName", &OperationIoPanel::OnLoadRightName);
  for (int32_t i = 0; i < kLines; i++) {
    int32_t x = i < 8 ? 380 : 445, y = kTop + (i % 8) * kLineH + (kLineH - 45) / 2;
    Lamps[(size_t)i] = Views::PutImage(*this, {x, y, x + 45, y + 45}, "Lamp" + std::to_string(i + 1), "BitmapLamp45",
                                       lampFrame);
  }
}

void OperationIoPanel::Load(Core::Object* sender, const Core::String& text, uint32_t align,
                            const Core::Ref<Resources::Font>& font) {
  // The sender is the list being loaded. A sender that is not a VerticalList, or whose current
  // view is not an OperationIoLine, leaves the row untouched.
  auto* list = dynamic_cast<Core::VerticalList*>(sender);
  auto row = list ? std::dynamic_pointer_cast<OperationIoLine>(list->CurrentView) : nullptr;
  if (!row) return;
  row->Text->SetString(text);
  row->Text->SetAlignment(align);
  row->Text->SetFont(font);
  row->Text->SetColor(kLineInk);
  // The row is sized to the list's width and item height on every load.
  row->SetSize({list->Bounds().W(), list->ItemHeight()});
}

void OperationIoPanel::OnLoadLeftName(Core::Object* sender) {
  // Left names are right-aligned toward the connector and right names are left-aligned. Both load
  // empty, so shown names come only from SetLineName.
  Load(sender, u"", Views::AlignHorzRight | Views::AlignVertCenter, Resources::FontN25());
}

void OperationIoPanel::OnLoadRightName(Core::Object* sender) {
  Load(sender, u"", Views::AlignHorzLeft | Views::AlignVertCenter, Resources::FontN25());
}

void OperationIoPanel::OnLoadLeftNo(Core::Object* sender) {
  auto* list = dynamic_cast<Core::VerticalList*>(sender);
  // The left number column reads " : 1 -" on row 0 and " : 8 -" on row 7.
  Load(sender, u" : " + Core::FromInt((list ? list->CurrentItem : 0) + 1) + u" -", Views::AlignHorzCenter | Views::AlignVertCenter,
       Resources::FontS25());
}

void OperationIoPanel::OnLoadRightNo(Core::Object* sender) {
  auto* list = dynamic_cast<Core::VerticalList*>(sender);
  // The right column counts from 9: " - 9 : " on row 0 and " - 16 : " on row 7.
  Load(sender, u" - " + Core::FromInt((list ? list->CurrentItem : 0) + 9) + u" : ",
       Views::AlignHorzCenter | Views::AlignVertCenter, Resources::FontS25());
}

Core::Ref<Views::Text> OperationIoPanel::NameText(int32_t i) const {
  if (i < 0 || i >= kLines) return nullptr;
  auto row = std::dynamic_pointer_cast<OperationIoLine>(i < 8 ? LeftName->ViewForItem(i) : RightName->ViewForItem(i - 8));
  return row ? row->Text : nullptr;
}

void OperationIoPanel::SetLineName(int32_t i, const Core::String& text) {
  if (auto t = NameText(i)) t->SetString(text);
}

Core::String OperationIoPanel::LineName(int32_t i) const {
  auto t = NameText(i);
  return t ? t->GetString() : Core::String();
}

}  // namespace Page
