/*
 * Implements the common button: a group of a nine-slice face, a face image, an icon, a label and a
 * touch handler. All of them are styled from a ButtonConfig, or from the default push-button look
 * while none is set. Touch callbacks call Refresh, which picks the face frame and the label and
 * icon colours for the state and the on/off setting. Press and release also emit the OnPress,
 * OnActivate and OnRelease signals. Layout stretches the face, face image and touch area over the
 * button and places the label and icon within the configured margins.
 */
#include "kit/widgets/button.hpp"

#include <algorithm>
#include <cmath>

#include "kit/widgets/default_looks.hpp"

namespace WidgetSet {

// ---------------------------------------------------------------- buttons

namespace {

// A button's label, which may leave its leading blanks out: a wrapping
// label's first visible character then starts where its further lines do.
class Label : public Views::Text {
 public:
  void SetHangBlanks(bool on) {
    if (on == hang_) return;
    hang_ = on;
    Relayout();
  }

 protected:
  // Only leading entries read as plain Char blanks are removed; the scan stops at the first other
  // entry.
  std::vector<Views::StyledChar> Read() const override {
    std::vector<Views::StyledChar> chars = Text::Read();
    size_t n = 0;
    while (hang_ && n < chars.size() && chars[n].kind == Views::StyledChar::Char && chars[n].ch == u' ') n++;
    chars.erase(chars.begin(), chars.begin() + std::ptrdiff_t(n));
    return chars;
  }

 private:
  bool hang_ = false;
};

}  // namespace

// Refresh runs with cfg_ null, so the default look applies until SetAppearance. Enter and leave
// share one handler because both only repaint for the changed state.
void ButtonBase::Init() {
  face_ = Core::New<Views::Frame>();
  faceImage_ = Core::New<Views::Image>();
  icon_ = Core::New<Views::Image>();
  label_ = Core::New<Label>();
  touch_ = Core::New<Core::SimpleTouchHandler>();
  for (auto& v : std::initializer_list<Ref<Core::View>>{face_, faceImage_, icon_, label_, touch_}) Add(v);
  auto self = Core::RefOf(this);
  touch_->OnPress = Core::Slot(self, &ButtonBase::OnTouchPress);
  touch_->OnRelease = Core::Slot(self, &ButtonBase::OnTouchRelease);
  touch_->OnEnter = touch_->OnLeave = Core::Slot(self, &ButtonBase::OnTouchMove);
  cfg_ = nullptr;
  Refresh();
}

// Re-applies the current bounds so the new config's size limits clamp them, then lays out the
// children for the clamped size and restyles.
void ButtonBase::SetAppearance(const Ref<ButtonConfig>& cfg) {
  cfg_ = cfg;
  SetBounds(bounds_);
  UpdateLayout(bounds_.Size());
  Refresh();
}

void ButtonBase::SetLabel(const String& s) {
  label_->SetString(s);
  PlaceLabel();
}

void ButtonBase::SetIcon(const Ref<Resources::Bitmap>& b, int32_t frame) {
  icon_->SetBitmap(b);
  icon_->SetFrameNumber(frame);
}

// Focused is never returned here. Pressed counts only while the touch is down and still inside.
WidgetState ButtonBase::State() const {
  if (!enabled_) return WidgetState::Disabled;
  if (touch_ && touch_->Down && touch_->Inside) return WidgetState::Active;
  return WidgetState::Normal;
}

int32_t ButtonBase::FaceFrame() const {
  const ButtonConfig& c = cfg_ ? *cfg_ : *DefaultPushButton();
  return Pick(IsOn() ? c.FacesOn : c.FacesOff, State());
}

void ButtonBase::SetBounds(const Core::Rect& r) {
  const ButtonConfig& c = cfg_ ? *cfg_ : *DefaultPushButton();
  Group::SetBounds(ClampSize(r, c.MinSize, c.MaxSize));
}

void ButtonBase::UpdateLayout(Point size) {
  if (!face_) return;
  const ButtonConfig& c = cfg_ ? *cfg_ : *DefaultPushButton();
  Core::Rect all{0, 0, size.x, size.y};
  face_->SetBounds(all);
  faceImage_->SetBounds(all);
  touch_->SetBounds(all);
  PlaceLabel();
  icon_->SetBounds({c.IconMarginLeft, 0, size.x - c.IconMarginRight, size.y});
}

void ButtonBase::PlaceLabel() {
  const ButtonConfig& c = cfg_ ? *cfg_ : *DefaultPushButton();
  int32_t left = c.LabelMarginLeft;
  // Hanging blanks apply only to left-aligned labels. Without wrapping, the label starts further
  // left by the blanks' width in the label font, never past 0: margin 12 with two 5-pixel blanks
  // gives left 2.
  bool hang = c.LabelBlanksHang && (c.LabelAlignment & Views::AlignHorzLeft);
  // Blanks that hang in the margin would leave a wrapping label's further
  // lines there: it leaves them out.
  std::static_pointer_cast<Label>(label_)->SetHangBlanks(hang && label_->GetWrapText());
  if (hang && !label_->GetWrapText()) {
    const String& s = label_->GetString();
    // When the string is all blanks, find_first_not_of returns npos, and the min makes it the
    // whole length.
    size_t blanks = std::min(s.find_first_not_of(u' '), s.size());
    auto font = c.LabelFont ? c.LabelFont : Resources::FontN25();
    left = std::max(0, left - int32_t(std::lround(font->TextWidth(s.substr(0, blanks)))));
  }
  label_->SetBounds({left, 0, bounds_.W() - c.LabelMarginRight, bounds_.H()});
}

void ButtonBase::UpdateViewState(uint32_t) { Refresh(); }

void ButtonBase::Refresh() {
  if (!face_) return;
  const ButtonConfig& c = cfg_ ? *cfg_ : *DefaultPushButton();
  WidgetState s = State();
  int32_t frame = FaceFrame();
  bool stretch = c.Layout == FaceLayout::Stretch;
  face_->SetVisible(stretch);
  faceImage_->SetVisible(!stretch);
  face_->SetBitmap(c.Face);
  face_->SetFrameNumber(frame);
  faceImage_->SetBitmap(c.Face);
  faceImage_->SetFrameNumber(frame);
  faceImage_->SetAlignment((c.Layout == FaceLayout::Left    ? Views::ImageHorzLeft
                            : c.Layout == FaceLayout::Right ? Views::ImageHorzRight
                                                            : Views::ImageHorzCenter) |
                           Views::ImageVertCenter);
  label_->SetFont(c.LabelFont ? c.LabelFont : Resources::FontN25());
  PlaceLabel();
  label_->SetAlignment(c.LabelAlignment);
  label_->SetColor(Pick(c.LabelColor, s));
  icon_->SetColor(Pick(c.IconTint, s));
}

void ButtonBase::OnTouchPress(Core::Object*) {
  Refresh();
  Core::signal(OnPress, this);
}

void ButtonBase::OnTouchMove(Core::Object*) { Refresh(); }

// The strong reference keeps the button alive while signal handlers run. Only an enabled release
// over the button activates and emits OnActivate, and OnRelease fires on any release over it.
// Refresh runs before the signals so handlers see the settled state.
void ButtonBase::OnTouchRelease(Core::Object*) {
  auto keep = weak_from_this().lock();
  bool over = touch_->ReleasedOver();
  bool activate = over && enabled_;
  if (activate) Activate();
  Refresh();
  if (activate) Core::signal(OnActivate, this);
  if (over) Core::signal(OnRelease, this);
}

}  // namespace WidgetSet
