/*
 * Implements the level bar. Init builds three touch areas driven by their release and the faces;
 * UpdateLayout places them and UpdateViewState draws the fill and the formatted value. A tap on a
 * key steps Value by one and commits; a key held past the delay keeps stepping it on screen only,
 * and a release that slid off restores the value from before the hold. Commit clamps the value,
 * feeds Outlet and writes the register, asking first before the tool-initialisation command; the
 * numpad, its error popup and that question are popups the bar opens and closes itself.
 */
#include "gui/unit/lv_bar.hpp"

#include <algorithm>

#include "gui/application/device.hpp"
#include "gui/unit/message_popups.hpp"
#include "kit/views/put.hpp"
#include "native/edition.h"
#include "native/model.h"
#include "resources/palette.hpp"

namespace Unit {

namespace {
// Hold steps start only once a key has been held longer than this many milliseconds.
constexpr int32_t kHoldDelayMs = 1000;
}  // namespace

void LvBar::Init() {
  auto self = SelfAs<LvBar>();
  auto area = [&](const char* name) {
    auto t = Core::Put<Core::SimpleTouchHandler>(*this, {}, name);
    t->MaxStrikeCount = 100;
    t->OnRelease = Core::Slot(self, &LvBar::TouchHandler);
    return t;
  };
  MinusTouch = area("MinusTouch");
  PlusTouch = area("PlusTouch");
  ValueTouch = area("ValueTouch");
  MinusTouch->OnHold = Core::Slot(self, &LvBar::HoldHandler);
  PlusTouch->OnHold = Core::Slot(self, &LvBar::HoldHandler);
  Background = Views::PutFrame(*this, {}, "Background", "BitmapRoundRect", Palette::Ink);
  FillArea = Core::Put<Core::Group>(*this, {}, "FillArea");
  Fill = Views::PutFrame(*FillArea, {}, "Fill", "BitmapRoundRect", Palette::SelectedBlue);
  Border = Views::PutFrame(*this, {}, "Border", "BitmapRoundBorder", Palette::Panel);
  Text = Views::PutText(*this, {}, "Text", "", Resources::FontN25(), Palette::White);
  MinusIcon = Views::PutImage(*this, {}, "MinusIcon", "BitmapCommonIcons30", 7, Palette::Panel);
  PlusIcon = Views::PutImage(*this, {}, "PlusIcon", "BitmapCommonIcons30", 8, Palette::Panel);
  SetBounds({0, 0, 400, 50});
}

void LvBar::UpdateLayout(Core::Point size) {
  int32_t w = size.x, h = size.y;
  MinusIcon->SetBounds({5, 5, 55, h - 5});
  PlusIcon->SetBounds({w - 55, 5, w - 5, h - 5});
  MinusTouch->SetBounds(MinusIcon->Bounds());
  PlusTouch->SetBounds(PlusIcon->Bounds());
  ValueTouch->SetBounds({55, 0, w - 55, h});
  Background->SetBounds({5, 5, w - 5, h - 5});
  Border->SetBounds({4, 4, w - 4, h - 4});
  Text->SetBounds({0, 0, w, h});
  UpdateViewState(0);
}

void LvBar::UpdateViewState(uint32_t) {
  Core::Point size = Bounds().Size();
  int32_t w = size.x;
  int32_t fill = 0;
  // The fill scales the value over the range across the inner width: with w 400, Min 0, Max 100
  // and Value 25, 390 / 100 * 25 gives 97. A value of 0 draws no fill even when Min is negative.
  if (Value != 0 && Max != Min) fill = int32_t(double(w - 10) / (double(Max) - Min) * (double(Value) - Min));
  // Values outside the range give an empty or a full fill.
  fill = std::max(0, std::min(fill, w - 10));
  FillArea->SetBounds({5, 5, 5 + fill, size.y - 5});
  FillArea->SetVisible(fill > 0);
  auto face = Fill->GetBitmap();
  int32_t ends = face ? face->NineSlice.left + face->NineSlice.right : 0;
  // FillArea clips the fill to the value's width.
  Fill->SetBounds({0, 0, std::max(fill, ends), size.y - 10});
  // A precision outside 0..2 leaves the text unchanged.
  if (Precision < 0 || Precision > 2) return;
  Text->SetString(Prefix + Numpad::Format(Value, Precision) + Suffix);
}

// Only themes 0 and 1 change colours; any other number is stored and changes nothing.
void LvBar::OnSettheme(int32_t t) {
  theme = t;
  if (t == 0) {
    Background->SetColor(Palette::Ink);
    Fill->SetColor(Palette::SelectedBlue);
    Border->SetBitmap(Resources::GetBitmap("BitmapRoundBorder"));
    Border->SetColor(Palette::Panel);
    Text->SetColor(Palette::White);
    MinusIcon->SetColor(Palette::Panel);
    PlusIcon->SetColor(Palette::Panel);
  } else if (t == 1) {
    Background->SetColor(Palette::White);
    Fill->SetColor(Palette::Transparent);
    Border->SetBitmap(Resources::GetBitmap("BitmapRoundBorderThin"));
    Border->SetColor(Palette::Grey);
    Text->SetColor(Palette::Ink);
    MinusIcon->SetColor(Graphics::Hex(0x006BB4));
    PlusIcon->SetColor(Graphics::Hex(0x006BB4));
  }
}

uint16_t LvBar::WrittenValue() const {
  // CmdPrefix 3 with Value 42 gives 3042; the 64-bit sum keeps the multiplication from overflowing
  // before the cut.
  int64_t v = CmdPrefixMode ? int64_t(CmdPrefix) * 1000 + Value : Value;
  return uint16_t(v & 0xFFFF);
}

void LvBar::TouchHandler(Core::Object* sender) {
  auto touch = dynamic_cast<Core::SimpleTouchHandler*>(sender);
  // The hold flag is cleared on every release so the next hold records its own starting value.
  const bool held = holding_;
  holding_ = false;
  if (!touch || !touch->ReleasedOver()) {
    // Slid off, or the touch became a scroll: what a hold counted goes back.
    if (held) {
      Value = beforeHold_;
      UpdateViewState(0);
    }
    return;
  }
  auto dev = Application::Device();
  dev->SoundTap();
  // The value area opens the numpad instead of stepping; the entered number is committed when
  // Enter closes it.
  if (sender == ValueTouch.get()) {
    OpenNumpad();
    return;
  }
  // Stepping stops at the range ends.
  if (sender == PlusTouch.get() && Value < Max) Value++;
  if (sender == MinusTouch.get() && Value > Min) Value--;
  Commit();
}

void LvBar::HoldHandler(Core::Object* sender) {
  auto touch = dynamic_cast<Core::SimpleTouchHandler*>(sender);
  // Ignores hold signals before the delay has passed and those of a finger that slid off the key;
  // each later signal steps by one.
  if (!touch || touch->HoldTime <= kHoldDelayMs || !touch->HeldOver()) return;
  if (!holding_) {
    holding_ = true;
    // Only the first step of a hold records where it began.
    beforeHold_ = Value;
  }
  if (sender == PlusTouch.get() && Value < Max) Value++;
  if (sender == MinusTouch.get() && Value > Min) Value--;
  // Held steps only redraw; nothing reaches Outlet or the register until the release.
  UpdateViewState(0);
}

bool LvBar::IsToolInit(uint16_t value) const {
  const ToolLinkRegs_t& link = *Edition().toolLink;
  // The command is recognised only on the edition's tool-initialisation register with its command
  // value.
  return MbusAddr == link.toolInit && value == link.toolInitCommand;
}

void LvBar::Commit() {
  // A value left outside the range (set by the owner from a stale register,
  // or the range narrowed since) is brought back in before it is written.
  bool range = Min <= Max;
  // With Min above Max the value is left as it is and nothing is written, though Outlet still
  // receives it.
  if (range) Value = std::max(Min, std::min(Value, Max));
  UpdateViewState(0);
  Outlet.Set(Value);
  if (MbusAddr == -1 || !range) return;
  uint16_t v = WrittenValue();
  // The question's slot, CloseConfirm, performs the write on OK.
  if (ConfirmToolInit && IsToolInit(v)) {
    if (Core::Root* root = GetRoot())
      OpenQuestion(*root, Confirm, {}, u"Are you sure?", u"tool init",
                   Core::Slot(SelfAs<LvBar>(), &LvBar::CloseConfirm));
    return;
  }
  Write(v);
}

void LvBar::Write(uint16_t v) {
  auto dev = Application::Device();
  WriteResult = dev->MbusWrite(MbusAddr, v);
  // The tool-initialisation command drops the tool.
  if (IsToolInit(v) && WriteResult == 0) {
    // OnChange is not signalled in this case.
    dev->ToolLost(dev->OnGetCurrTdx());
    return;
  }
  Core::signal(OnChange, this);
}

void LvBar::CloseConfirm(Core::Object* sender) {
  auto confirm = CloseQuestion(Confirm);
  // Nothing happens when there was no question to close.
  if (!confirm) return;
  if (sender == confirm->OkButton.get()) {
    Write(WrittenValue());
    return;
  }
  // Any sender other than OK counts as a cancel.
  WriteResult = 0;
  Core::signal(OnChange, this);
}

// ---- numpad --------------------------------------------------------------------

// A screen may drop the bar while its numpad is open; the numpad's keys
// would then reach nobody and it would hold every touch.
LvBar::~LvBar() {
  Numpad::CloseWithOpener(Error, Numpad);
  ClosePopup(Confirm);
}

void LvBar::OpenNumpad() {
  // Only one numpad at a time, and without a root there is nowhere to present it.
  if (Numpad) return;
  Core::Root* root = GetRoot();
  if (!root) return;
  auto self = SelfAs<LvBar>();
  auto scrim = Core::New<Unit::Scrim>();
  // The scrim carries the caption and the range in the bar's precision.
  Numpad::Label(*scrim, Caption, Numpad::Format(Min, Precision), Numpad::Format(Max, Precision));
  Numpad = Core::New<Unit::Numpad>();
  Numpad->Scrim = scrim;
  Numpad->EscKey->OnKey = Core::Slot(self, &LvBar::CloseNumpad);
  Numpad->EntKey->OnKey = Core::Slot(self, &LvBar::CloseNumpad);
  Numpad->Precision = Precision;
  Numpad->Min = Min;
  Numpad->Max = Max;
  Numpad->OnSetValue(Value);
  Numpad->ShowDot(Precision != 0);
  root->PresentDialog(scrim);
  // The scrim is presented first so the numpad lies above it.
  root->PresentDialog(Numpad, nullptr, nullptr, true);
  Numpad->BeginModal();
}

void LvBar::CloseNumpad(Core::Object* sender) {
  if (!Numpad || !sender) return;
  if (sender == Numpad->EscKey.get()) {
    Numpad::CloseOf(Numpad);
    return;
  }
  if (sender != Numpad->EntKey.get()) return;
  // The entry is read back in Value's units and compared with Min and Max as they stand now.
  int64_t number = Numpad::Read(Numpad->OnGetString(), Precision);
  // An out-of-range entry clears the numpad's text and shows the range in an error over it; the
  // numpad stays open.
  if (number < Min || number > Max) {
    Numpad->OnSetString({});
    OpenError(Numpad::RangeMessage(Min, Max, Precision));
    return;
  }
  Value = int32_t(number);
  // The numpad is closed before Commit, so a question Commit opens has no numpad over it.
  Numpad::CloseOf(Numpad);
  Commit();
}

void LvBar::OpenError(const Core::String& message) {
  if (Core::Root* root = GetRoot())
    Numpad::OpenErrorOver(Error, Numpad, *root, message, Core::Slot(SelfAs<LvBar>(), &LvBar::CloseError));
}

void LvBar::CloseError(Core::Object*) { Numpad::CloseErrorOver(Error, Numpad); }

}  // namespace Unit
