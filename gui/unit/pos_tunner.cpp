/*
 * Edits the screw markers of one fastening step, drawn on the owning PosTunnerHost. Each slot
 * holds an arc path (radius), a stroke circle (width and colour), a number text, and default, OK
 * and NG colours. ScrewBar picks the current slot: OnSetScrewIdx either gives a fresh marker the
 * panel's radius, width and swatch colours or loads the panel from an existing marker. BlinkTimer
 * toggles the selected marker's visibility. Sliders and boxes share the CircleSize and
 * CircleThickness outlets. The RGB picker and file browser open on the root and write back through
 * CloseRGB and CloseBrowser. Save turns marker centres into ScrewPosData for the device.
 */
#include "gui/unit/pos_tunner.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/bitmap.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

namespace {

// Bounds every index into the host's slot arrays.
constexpr int32_t kMaxScrews = PosTunnerHost::kSlots;
// Used when a radius or width box is empty, and by the Reset buttons.
constexpr int32_t kDefaultRadius = 25, kDefaultWidth = 5;
const char16_t* const kImageFolder = u"./files/image";
// Indexed by colour kind: 0 default, 1 OK, 2 NG.
constexpr Color kResetColors[3] = {Palette::Yellow, RGBA(0, 255, 0), Palette::Red};

Core::Ref<WidgetSet::PushButton> Button(Core::Group& owner, Core::Rect r, const char* label, const char* name) {
  auto b = Core::Put<WidgetSet::PushButton>(owner, r, name);
  b->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
  b->SetLabel(label);
  return b;
}

// The text also serves as the view's name; left-aligned and vertically centred.
Views::Text& Caption(Core::Group& owner, Core::Rect r, const char* text) {
  return *Views::PutText(owner, r, text, text, Resources::FontN22(), Palette::Ink,
                         Views::AlignHorzLeft | Views::AlignVertCenter);
}

// The three colours of a slot by kind (0 default, 1 OK, 2 NG).
Color& SlotColor(PosTunnerHost& host, int slot, int kind) {
  // Any kind other than 1 or 2 selects the default colour.
  return kind == 1 ? host.OkColors[slot] : kind == 2 ? host.NgColors[slot] : host.DefaultColors[slot];
}

}  // namespace

void PosTunner::Init() {
  auto self = SelfAs<PosTunner>();
  // The right half of a 1280 × 800 screen; the background is translucent (alpha 0xE8).
  SetBounds({640, 0, 1280, 800});
  Background = Views::PutRect(*this, {0, 0, 640, 800}, "Background", Graphics::Hex(0xEDEDED, 0xE8));
  PanelTouch = Core::Put<Core::SimpleTouchHandler>(*this, {0, 0, 640, 800}, "PanelTouch");
  // One slot for every button; ButtonOnRelease tells them apart by sender.
  auto release = Core::Slot(self, &PosTunner::ButtonOnRelease);

  // Picture.
  Caption(*this, {20, 20, 160, 70}, "Image file");
  ImageBox = Core::Put<TextBoxRound>(*this, {160, 20, 490, 70}, "ImageBox");
  ImageBox->AsIs = true;
  ImageBox->OnSetString({});
  ImageButton = Button(*this, {500, 22, 620, 68}, "...", "ImageButton");
  ImageButton->OnRelease = release;

  // Screw index.
  Caption(*this, {20, 85, 160, 135}, "Screw index");
  ScrewBar = Core::Put<LvBar>(*this, {160, 85, 620, 135}, "ScrewBar");
  ScrewBar->OnSettheme(1);
  ScrewBar->Caption = u"Screw index";
  // Moving the bar calls OnSetScrewIdx through the "ScrewIdx" outlet.
  ScrewBar->Outlet = Core::MakeOutlet<int32_t>(self, "ScrewIdx", &PosTunner::OnGetScrewIdx, &PosTunner::OnSetScrewIdx);
  DeleteButton = Button(*this, {230, 145, 350, 192}, "-Delete", "DeleteButton");
  InsertButton = Button(*this, {365, 145, 485, 192}, "+Insert", "InsertButton");
  AppendButton = Button(*this, {500, 145, 620, 192}, "+Append", "AppendButton");
  for (auto& b : {DeleteButton, InsertButton, AppendButton}) b->OnRelease = release;

  // Radius and width.
  auto size = [&](int32_t y, const char* caption, const char* name, int32_t lo, int32_t hi,
                  Core::Ref<WidgetSet::HorizontalSlider>& slider, Core::Ref<TextBoxRound>& box,
                  Core::Ref<WidgetSet::PushButton>& reset, const char* property, int32_t (PosTunner::*get)() const,
                  void (PosTunner::*set)(int32_t)) {
    Caption(*this, {20, y, 130, y + 50}, caption);
    slider = Core::Put<WidgetSet::HorizontalSlider>(*this, {130, y, 360, y + 50}, std::string(name) + "Slider");
    slider->SetRange(lo, hi);
    slider->SetOutlet(Core::MakeOutlet<int32_t>(self, property, get, set));
    box = Core::Put<TextBoxRound>(*this, {375, y, 485, y + 50}, std::string(name) + "Box");
    box->OnSetNumeric(true);
    box->Min = lo;
    box->Max = hi;
    box->Caption = Core::S(caption);
    box->OnSetOutletInt32(Core::MakeOutlet<int32_t>(self, property, get, set));
    reset = Button(*this, {500, y + 2, 620, y + 48}, "Reset", (std::string(name) + "Reset").c_str());
    reset->OnRelease = release;
  };
  // Radius 10–100 at y 210, width 0–30 at y 275.
  size(210, "Radius", "Radius", 10, 100, RadiusSlider, RadiusBox, RadiusReset, "CircleSize",
       &PosTunner::OnGetCircleSize, &PosTunner::OnSetCircleSize);
  size(275, "Width", "Width", 0, 30, WidthSlider, WidthBox, WidthReset, "CircleThickness",
       &PosTunner::OnGetCircleThickness, &PosTunner::OnSetCircleThickness);

  // Colours.
  Caption(*this, {20, 340, 200, 380}, "Color");
  ColorReset = Button(*this, {500, 337, 620, 383}, "Reset", "ColorReset");
  ColorReset->OnRelease = release;
  // Marks the selected colour row; OnSetViewColor moves it down 58 per row.
  Pointer = Views::PutImage(*this, {10, 390, 40, 440}, "Pointer", "BitmapCommonIcons30", 10, Palette::DarkRed);
  const char* kinds[3] = {"Default", "OK", "NG:"};
  const char* names[3] = {"Default", "Ok", "Ng"};
  // Rows at y 390, 448 and 506. Each radio's selector is its kind, and all three share the
  // "ViewColor" outlet.
  for (int k = 0; k < 3; k++) {
    int32_t y = 390 + k * 58;
    auto r = Core::Put<WidgetSet::RadioButton>(*this, {45, y, 185, y + 50}, std::string(names[k]) + "Radio");
    r->SetAppearance(Core::Auto<OrangeWidgets::RadioButton40>());
    r->SetLabel(kinds[k]);
    r->SetSelector(k);
    r->SetOutlet(Core::MakeOutlet<int32_t>(self, "ViewColor", &PosTunner::OnGetViewColor, &PosTunner::OnSetViewColor));
    ColorRadios[k] = r;
    // The border is 2 px larger than the swatch on every side, giving it a grey frame.
    Views::PutRect(*this, {194, y + 4, 246, y + 46}, std::string(names[k]) + "SwatchBorder", Palette::Grey);
    Swatches[k] = Views::PutRect(*this, {196, y + 6, 244, y + 44}, std::string(names[k]) + "Swatch", kResetColors[k]);
    SwatchLabels[k] = Views::PutText(*this, {255, y, 480, y + 50}, std::string(names[k]) + "Label",
                                     ColorLabel(kResetColors[k]), Resources::FontN22(), Palette::Ink,
                                     Views::AlignHorzLeft | Views::AlignVertCenter);
    ColorButtons[k] = Button(*this, {500, y + 2, 620, y + 48}, "...", (std::string(names[k]) + "Button").c_str());
    ColorButtons[k]->OnRelease = release;
  }

  // Moves, sides and folding (the host's).
  Caption(*this, {20, 570, 260, 610}, "Move per pixel");
  UpButton = Button(*this, {75, 612, 195, 657}, "", "UpButton");
  UpButton->SetIcon(Resources::GetBitmap("BitmapCommonIcons30"), 22);
  LeftButton = Button(*this, {10, 662, 130, 707}, "", "LeftButton");
  LeftButton->SetIcon(Resources::GetBitmap("BitmapCommonIcons30"), 54);
  RightButton = Button(*this, {140, 662, 260, 707}, "", "RightButton");
  RightButton->SetIcon(Resources::GetBitmap("BitmapCommonIcons30"), 55);
  DownButton = Button(*this, {75, 712, 195, 757}, "", "DownButton");
  DownButton->SetIcon(Resources::GetBitmap("BitmapCommonIcons30"), 21);
  SideCaption = Views::PutText(*this, {290, 570, 630, 610}, "SideCaption", "Move the screen to the left",
                               Resources::FontN22(), Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
  SideLeftButton = Button(*this, {290, 612, 410, 657}, "", "SideLeftButton");
  SideLeftButton->SetIcon(Resources::GetBitmap("BitmapCommonIcons30"), 54);
  // Placed on the same bounds as SideLeftButton and hidden, so only one of the pair shows;
  // MakeMarker reads which one is visible.
  SideRightButton = Button(*this, {290, 612, 410, 657}, "", "SideRightButton");
  SideRightButton->SetIcon(Resources::GetBitmap("BitmapCommonIcons30"), 55);
  SideRightButton->SetVisible(false);
  FoldButton = Button(*this, {420, 612, 540, 657}, "", "FoldButton");
  FoldButton->SetIcon(Resources::GetBitmap("BitmapCommonIcons30"), 21);
  CancelButton = Button(*this, {370, 725, 490, 772}, "Cancel", "CancelButton");
  OkButton = Button(*this, {500, 725, 620, 772}, "OK", "OkButton");

  BlinkTimer = Core::New<Core::Timer>();
  BlinkTimer->SetPeriod(500);
  BlinkTimer->OnTrigger = Core::Slot(self, &PosTunner::BlinkTimerProc);
  // Starts at once; BlinkTimerProc does nothing while no valid slot with a circle is selected.
  BlinkTimer->SetEnabled(true);

  // UnitPosTunner_Init.
  ScrewBar->Max = kMaxScrews;
  ScrewBar->Min = 1;
  ScrewBar->Value = 1;
  ScrewBar->UpdateViewState(0);
  RadiusBox->CenterText();
  WidthBox->CenterText();
  ImageBox->OnSetDisplayOnly();  // the picture is chosen with "..."
  // Sets the label font on the Auto instance of the small button appearance, which the buttons
  // above were given.
  Core::Auto<OrangeWidgets::PushButton_Small>()->LabelFont = Resources::FontN22();
  RadiusSlider->SetCurrentValue(CircleSize);
  WidthSlider->SetCurrentValue(CircleThickness);
}

// Null when the owner is not a PosTunnerHost; every method that needs the host checks for this.
PosTunnerHost* PosTunner::Host() const { return dynamic_cast<PosTunnerHost*>(Owner()); }

// Picks the font by radius band, e.g. 25 → FontS30 and 70 → FontS50. Above 100 it returns null:
// Reshape then keeps the current font and MakeMarker falls back to FontS60.
Core::Ref<Resources::Font> PosTunner::NumberFont(int32_t radius) {
  if (radius <= 20) return Resources::FontS25();
  if (radius <= 40) return Resources::FontS30();
  if (radius <= 60) return Resources::FontS40();
  if (radius <= 80) return Resources::FontS50();
  if (radius <= 100) return Resources::FontS60();
  return nullptr;
}

// Red is the low byte, green bits 8–15 and blue bits 16–23; for example, 0x00332211 gives "R17,
// G34, B51".
Core::String PosTunner::ColorLabel(Color c) {
  return u"R" + Core::FromInt(c & 0xFF) + u", G" + Core::FromInt((c >> 8) & 0xFF) + u", B" +
         Core::FromInt((c >> 16) & 0xFF);
}

// Keeps the circle's current centre and rebuilds a square of half-side radius + width around it.
// For example, bounds 100–160 (centre 130) with radius 25 and width 5 give half 30, so 100–160
// again. Nothing changes if any of the three views is missing.
void PosTunner::Reshape(PosTunnerHost& host, int slot, int32_t radius, int32_t width) {
  auto& circle = host.Circles[slot];
  auto& number = host.Numbers[slot];
  auto& arc = host.Arcs[slot];
  if (!circle || !number || !arc) return;
  Core::Rect b = circle->Bounds();
  Core::Point c{b.x1 + b.W() / 2, b.y1 + b.H() / 2};
  int32_t half = radius + width;
  arc->SetRadius(radius);
  circle->SetWidth(width);
  Core::Rect square{c.x - half, c.y - half, c.x + half, c.y + half};
  circle->SetBounds(square);
  circle->SetOffset({half, half});
  number->SetBounds(square);
  if (auto font = NumberFont(radius)) number->SetFont(font);
}

void PosTunner::Paint(PosTunnerHost& host, int slot, Color color) {
  if (host.Circles[slot]) host.Circles[slot]->SetColor(color);
  if (host.Numbers[slot]) host.Numbers[slot]->SetColor(color);
}

// The index is stored even when it is 0 or out of range; 0 means no screw is selected.
void PosTunner::OnSetScrewIdx(int32_t n) {
  ScrewIdx = n;
  PosTunnerHost* host = Host();
  if (n == 0 || !host || n > kMaxScrews) return;
  int slot = n - 1;
  auto& circle = host->Circles[slot];
  // A marker Unplaced reports true for takes the panel's values, or the defaults when a box is
  // empty (the slider is then moved to the default too), and the three swatch colours.
  if (circle && Unplaced(*circle)) {
    int32_t radius = RadiusBox->OnGetString().empty() ? kDefaultRadius : RadiusSlider->CurrentValue();
    int32_t width = WidthBox->OnGetString().empty() ? kDefaultWidth : WidthSlider->CurrentValue();
    if (RadiusBox->OnGetString().empty()) RadiusSlider->SetCurrentValue(kDefaultRadius);
    if (WidthBox->OnGetString().empty()) WidthSlider->SetCurrentValue(kDefaultWidth);
    Reshape(*host, slot, radius, width);
    for (int k = 0; k < 3; k++) SlotColor(*host, slot, k) = Swatches[k]->GetColor();
    Paint(*host, slot, SlotColor(*host, slot, ViewColor));
  } else if (circle && host->Arcs[slot]) {
    CircleSize = int32_t(host->Arcs[slot]->RadiusX());
    CircleThickness = int32_t(circle->GetWidth());
    RadiusSlider->SetCurrentValue(CircleSize);
    RadiusBox->OnSetString(Core::FromInt(CircleSize));
    WidthSlider->SetCurrentValue(CircleThickness);
    WidthBox->OnSetString(Core::FromInt(CircleThickness));
    Core::NotifyObservers(this, "CircleSize");
    Core::NotifyObservers(this, "CircleThickness");
    for (int k = 0; k < 3; k++) {
      Swatches[k]->SetColor(SlotColor(*host, slot, k));
      SwatchLabels[k]->SetString(ColorLabel(SlotColor(*host, slot, k)));
    }
  }
  // Every other marker is shown, so one hidden mid-blink before the selection moved shows again;
  // the selected one keeps blinking.
  for (int i = 0; i < ScrewBar->Max && i < kMaxScrews; i++)
    if (i != slot && host->Circles[i]) host->Circles[i]->SetVisible(true);
}

// Reshapes the current marker and keeps its width; observers are notified even without a marker,
// so the slider and box still follow.
void PosTunner::OnSetCircleSize(int32_t r) {
  CircleSize = r;
  PosTunnerHost* host = Host();
  int slot = ScrewIdx - 1;
  if (host && slot >= 0 && slot < kMaxScrews && host->Circles[slot] && host->Numbers[slot] && host->Arcs[slot]) {
    Reshape(*host, slot, r, int32_t(host->Circles[slot]->GetWidth()));
    RadiusBox->OnSetString(Core::FromInt(r));
  }
  Core::NotifyObservers(this, "CircleSize");
}

// Same as OnSetCircleSize, keeping the marker's radius instead.
void PosTunner::OnSetCircleThickness(int32_t w) {
  CircleThickness = w;
  PosTunnerHost* host = Host();
  int slot = ScrewIdx - 1;
  if (host && slot >= 0 && slot < kMaxScrews && host->Circles[slot] && host->Numbers[slot] && host->Arcs[slot]) {
    Reshape(*host, slot, int32_t(host->Arcs[slot]->RadiusX()), w);
    WidthBox->OnSetString(Core::FromInt(w));
  }
  Core::NotifyObservers(this, "CircleThickness");
}

void PosTunner::OnSetViewColor(int32_t set) {
  ViewColor = set;
  // For example, set 1 moves the pointer to y 448–498; a value outside 0–2 is stored but neither
  // moves the pointer nor repaints.
  if (set >= 0 && set <= 2) Pointer->SetBounds(Core::Rect{10, 390, 40, 440}.Move({0, set * 58}));
  Core::NotifyObservers(this, "ViewColor");
  PosTunnerHost* host = Host();
  if (!host || set < 0 || set > 2) return;
  // Every marker up to ScrewBar->Max is repainted in the chosen kind's colour.
  for (int i = 0; i < ScrewBar->Max && i < kMaxScrews; i++) Paint(*host, i, SlotColor(*host, i, set));
}

void PosTunner::BlinkTimerProc(Core::Object*) {
  PosTunnerHost* host = Host();
  int slot = ScrewIdx - 1;
  if (!host || slot < 0 || slot >= kMaxScrews || !host->Circles[slot]) return;
  // Toggled every 500 ms, so the marker shows and hides once per second.
  host->Circles[slot]->SetVisible(!host->Circles[slot]->Visible());
}

void PosTunner::ButtonOnRelease(Core::Object* sender) {
  // Every release plays the tap sound, whatever the sender.
  Application::Device()->SoundTap();
  if (sender == ColorButtons[0].get()) {
    // The tag passed here is what CloseRGB reads back to choose the kind.
    OpenRGB(Swatches[0]->GetColor(), u"default");
  } else if (sender == ColorButtons[1].get()) {
    OpenRGB(Swatches[1]->GetColor(), u"ok");
  } else if (sender == ColorButtons[2].get()) {
    OpenRGB(Swatches[2]->GetColor(), u"ng");
  } else if (sender == ImageButton.get()) {
    OpenBrowser();
  } else if (sender == DeleteButton.get()) {
    DeleteScrew();
  } else if (sender == InsertButton.get()) {
    InsertScrew();
  } else if (sender == AppendButton.get()) {
    AppendScrew();
  } else if (sender == RadiusReset.get()) {
    // Going through the setters keeps the marker, box and slider in step.
    OnSetCircleSize(kDefaultRadius);
  } else if (sender == WidthReset.get()) {
    OnSetCircleThickness(kDefaultWidth);
  } else if (sender == ColorReset.get()) {
    ResetColors();
  }
}

// Swatches, their labels and the remembered ScrewColors are reset, but among the markers only the
// current slot; the others keep their colours.
void PosTunner::ResetColors() {
  for (int k = 0; k < 3; k++) {
    Swatches[k]->SetColor(kResetColors[k]);
    SwatchLabels[k]->SetString(ColorLabel(kResetColors[k]));
  }
  auto& last = Core::Auto<ScrewColors>()->Colors;
  for (int k = 0; k < 3; k++) last[size_t(k)] = kResetColors[k];
  PosTunnerHost* host = Host();
  int slot = ScrewIdx - 1;
  if (!host || slot < 0 || slot >= kMaxScrews) return;
  for (int k = 0; k < 3; k++) SlotColor(*host, slot, k) = kResetColors[k];
  Paint(*host, slot, SlotColor(*host, slot, ViewColor));
}

// ---- screws ---------------------------------------------------------------------------

void PosTunner::SetScrewCount(int32_t count) {
  // The bar's Max is written as the step's screw count.
  if (PosTunnerHost* host = Host()) Application::Device()->SetFastenNoScrews(host->StepIdx, count);
}

// Size comes from the sliders: radius 25 and width 5 give side 60. The colour is that of the kind
// in view (1 or 2, else default). The new views replace whatever references the slot held and are
// added to the host.
void PosTunner::MakeMarker(PosTunnerHost& host, int slot) {
  int32_t radius = RadiusSlider->CurrentValue(), width = WidthSlider->CurrentValue();
  int32_t side = 2 * (radius + width);
  auto arc = Core::New<Graphics::ArcPath>();
  arc->SetRadius(radius);
  auto circle = Core::New<Views::StrokePath>();
  circle->SetPath(arc);
  circle->SetWidth(width);
  // Never under the panel: the corner of the other half.
  int32_t x = SideLeftButton->Visible() ? 0 : 1280 - side;
  Core::Rect square{x, 0, x + side, side};
  circle->SetBounds(square);
  circle->SetOffset({side / 2, side / 2});
  int kind = ViewColor == 1 || ViewColor == 2 ? ViewColor : 0;
  Color color = Swatches[kind]->GetColor();
  circle->SetColor(color);
  auto number = Core::New<Views::Text>();
  number->SetString(Core::FromInt(slot + 1));
  number->SetColor(color);
  number->SetBounds(square);
  number->SetFont(NumberFont(radius) ? NumberFont(radius) : Resources::FontS60());
  host.Arcs[slot] = arc;
  host.Circles[slot] = circle;
  host.Numbers[slot] = number;
  for (int k = 0; k < 3; k++) SlotColor(host, slot, k) = Swatches[k]->GetColor();
  host.Add(circle);
  host.Add(number);
}

// References are copied, not the views themselves, so the source slot still holds the same objects
// until it is overwritten or reset. The number text is renumbered to to + 1.
void PosTunner::MoveSlot(PosTunnerHost& host, int from, int to) {
  host.Circles[to] = host.Circles[from];
  host.Numbers[to] = host.Numbers[from];
  host.Arcs[to] = host.Arcs[from];
  host.DefaultColors[to] = host.DefaultColors[from];
  host.OkColors[to] = host.OkColors[from];
  host.NgColors[to] = host.NgColors[from];
  if (host.Numbers[to]) host.Numbers[to]->SetString(Core::FromInt(to + 1));
}

// For example, with Max 3 it becomes 4, and a new marker numbered 4 in slot 3 is selected and
// written to the device as the count.
void PosTunner::AppendScrew() {
  PosTunnerHost* host = Host();
  if (!host || ScrewBar->Max >= kMaxScrews) return;
  ScrewBar->Min = 1;
  ScrewBar->Max++;
  ScrewBar->Value = ScrewBar->Max;
  ScrewBar->UpdateViewState(0);
  MakeMarker(*host, ScrewBar->Max - 1);
  OnSetScrewIdx(ScrewBar->Value);
  SetScrewCount(ScrewBar->Max);
  host->RestackTop(SelfAs<PosTunner>());
}

// Slots from the last down to k − 1 move up by one, so none is overwritten before it has moved.
// For example, Max 3 and Value 2: Max becomes 4, slot 2 → 3 and 1 → 2, and the new marker takes
// slot 1, numbered 2. With no screw (Value < 1), the bar restarts at 1.
void PosTunner::InsertScrew() {
  PosTunnerHost* host = Host();
  if (!host || ScrewBar->Max >= kMaxScrews) return;
  int32_t k = ScrewBar->Value;
  if (k >= 1) {
    int32_t oldLast = ScrewBar->Max - 1;
    ScrewBar->Max++;
    for (int i = oldLast; i >= k - 1; i--) MoveSlot(*host, i, i + 1);
  } else {
    ScrewBar->Min = ScrewBar->Max = ScrewBar->Value = k = 1;
  }
  ScrewBar->UpdateViewState(0);
  MakeMarker(*host, k - 1);
  OnSetScrewIdx(k);
  SetScrewCount(ScrewBar->Max);
  host->RestackTop(SelfAs<PosTunner>());
}

void PosTunner::DeleteScrew() {
  PosTunnerHost* host = Host();
  int32_t k = ScrewBar->Value;
  if (!host || ScrewBar->Max < 1 || k < 1) return;
  int slot = k - 1;
  if (host->Circles[slot]) host->Remove(host->Circles[slot]);
  if (host->Numbers[slot]) host->Remove(host->Numbers[slot]);
  host->Circles[slot].reset();
  host->Numbers[slot].reset();
  host->Arcs[slot].reset();
  host->DefaultColors[slot] = host->OkColors[slot] = host->NgColors[slot] = 0;
  // Deleting the last screw selects the one before it; deleting the only one leaves Min, Max,
  // Value and ScrewIdx at 0 and calls no OnSetScrewIdx.
  if (k == ScrewBar->Max) {
    ScrewBar->Max = k - 1;
    ScrewBar->Value = k - 1;
    if (k == 1) ScrewBar->Min = 0;
    ScrewBar->UpdateViewState(0);
    ScrewIdx = ScrewBar->Value;
    if (k > 1) OnSetScrewIdx(k - 1);
  } else {
    // Deleting in the middle shifts the later slots down and clears the duplicate left in the old
    // last slot. For example, Max 4 and delete 2: 2 → 1 and 3 → 2, slot 3 is cleared, Max becomes
    // 3, and the screw now numbered 2 is selected.
    for (int i = slot; i < ScrewBar->Max - 1; i++) MoveSlot(*host, i + 1, i);
    int last = ScrewBar->Max - 1;
    host->Circles[last].reset();
    host->Numbers[last].reset();
    host->Arcs[last].reset();
    host->DefaultColors[last] = host->OkColors[last] = host->NgColors[last] = 0;
    ScrewBar->Max--;
    ScrewBar->UpdateViewState(0);
    OnSetScrewIdx(k);
  }
  SetScrewCount(ScrewBar->Max);
}

void PosTunner::Save() {
  PosTunnerHost* host = Host();
  if (!host) return;
  auto dev = Application::Device();
  auto data = Core::New<StepFastenData>();
  // Every position entry is allocated, so slots without a marker keep the ScrewPosData defaults.
  for (auto& p : data->Pos) p = Core::New<ScrewPosData>();
  // The picture name is written only when one was chosen.
  if (!ImageBox->OnGetString().empty()) dev->SetFastenImgFilename(host->StepIdx, ImageBox->OnGetString());
  for (int i = 0; i < ScrewBar->Max && i < kMaxScrews; i++) {
    if (!host->Circles[i] || !host->Arcs[i]) continue;
    auto& p = data->Pos[i];
    Core::Rect b = host->Circles[i]->Bounds();
    p->Enabled = true;
    // The centre of the circle's bounds is saved, not its corner.
    p->X = b.x1 + b.W() / 2;
    p->Y = b.y1 + b.H() / 2;
    p->Radius = int32_t(host->Arcs[i]->RadiusX());
    p->Width = int32_t(host->Circles[i]->GetWidth());
    p->Color1 = host->DefaultColors[i];
    p->Color2 = host->OkColors[i];
    p->Color3 = host->NgColors[i];
  }
  dev->SaveScrewPos(host->StepIdx, data);
}

// ---- colour picker -------------------------------------------------------------------

void PosTunner::OpenRGB(Color color, const Core::String& tag) {
  // One picker at a time, centred on the 1280 × 800 root; Source records which swatch it edits.
  if (Rgb) return;
  Core::Root* root = GetRoot();
  if (!root) return;
  auto self = SelfAs<PosTunner>();
  Rgb = Core::New<Unit::RGB>();
  Rgb->OnSetCurrentColor(color);
  Rgb->OnSetSource(tag);
  Rgb->OkButton->OnRelease = Core::Slot(self, &PosTunner::CloseRGB);
  Rgb->CancelButton->OnRelease = Core::Slot(self, &PosTunner::CloseRGB);
  Core::Rect b = Rgb->Bounds();
  Rgb->SetPosition({(1280 - b.W()) / 2, (800 - b.H()) / 2});
  Rgb->Open(*root);
}

void PosTunner::CloseRGB(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  if (!Rgb) return;
  // Only OK with a known source applies: swatch, label, remembered colour and the current slot.
  // The marker is repainted only if that kind is in view. Cancel just closes.
  if (sender == Rgb->OkButton.get()) {
    int kind = Rgb->Source == u"default" ? 0 : Rgb->Source == u"ok" ? 1 : Rgb->Source == u"ng" ? 2 : -1;
    if (kind >= 0) {
      Color color = Rgb->NewColor();
      Swatches[kind]->SetColor(color);
      SwatchLabels[kind]->SetString(ColorLabel(color));
      Core::Auto<ScrewColors>()->Colors[size_t(kind)] = color;
      PosTunnerHost* host = Host();
      int slot = ScrewIdx - 1;
      if (host && slot >= 0 && slot < kMaxScrews) {
        SlotColor(*host, slot, kind) = color;
        if (ViewColor == kind) Paint(*host, slot, color);
      }
    }
  }
  Rgb->Close();
  Rgb.reset();
}

// ---- picture -------------------------------------------------------------------------

void PosTunner::OpenBrowser() {
  // One browser at a time, opened on the root.
  if (Browser) return;
  Core::Root* root = GetRoot();
  if (!root) return;
  Browser = Unit::Browser::OpenPicker(*root, kImageFolder, Core::Slot(SelfAs<PosTunner>(), &PosTunner::CloseBrowser));
  // The editor runs without the status bar: nothing of it shows above the panel.
  Browser->Cover->SetVisible(true);
}

void PosTunner::CloseBrowser(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  if (!Browser) return;
  int32_t row = Browser->FileList->SelectedItem();
  // Accepted only on OK with a file row selected (rows below NoOfDirs are folders) and the preview
  // shown.
  if (sender == Browser->OkButton.get() && row >= Browser->NoOfDirs && Browser::PreviewShown()) {
    Core::String name = Browser->NameAt(row);
    Core::String folder = Browser->CurrentFolder();
    Core::String path = folder + u"/" + name;
    if (Browser->Root != Browser->InternalRoot) {
      // Into the picture folder; a different picture of that name stays, the
      // copy takes a free name beside it (or the name of a copy made before).
      Core::String free = dev->FreeName(kImageFolder, name, path);
      // An empty FreeName leaves path empty, so neither the preview nor the box changes.
      Core::String target = free.empty() ? Core::String() : Core::String(kImageFolder) + u"/" + free;
      // Copied only when the existence check of the target returns nonzero, so an earlier copy
      // under that name is reused.
      if (!target.empty() && dev->CheckFileDirExist(target) != 0) dev->CopyEntry(path, target, false);
      path = target;
    }
    if (!path.empty()) {
      Bitmap::BitmapFasteningStepPreview()->OnSetName(path);
      ImageBox->OnSetString(path);
    }
  }
  // The modal state ends before the browser is dismissed from the group that presented it;
  // clearing the reference lets OpenBrowser open a new one.
  Browser->EndModal();
  if (Core::Group* owner = Browser->Owner()) owner->DismissDialog(Browser);
  Browser.reset();
}

}  // namespace Unit
