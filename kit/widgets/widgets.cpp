/*
 * Implements the kit's shared helpers, default looks, and the button, toggle, radio, value bar,
 * slider, gauge and scroll bar widgets. Each widget keeps an optional look in cfg_ and falls back
 * to a lazily built static default while it is null, reading the look afresh on every layout,
 * refresh or draw. Values live in a local field or come from an outlet. Observe moves the widget's
 * change slot from the old outlet's property to the new one, so outside writes reach it. Touch
 * input arrives through a SimpleTouchHandler child whose slots are bound to a shared pointer
 * obtained through Self.
 */
#include "kit/widgets/widgets.hpp"

#include <algorithm>
#include <cmath>

namespace WidgetSet {

namespace {

template <class T>
Ref<T> Self(T* p) {
  // Returns an empty reference when the object is not yet owned by a shared pointer, since the
  // weak lock then fails.
  return std::dynamic_pointer_cast<T>(p->weak_from_this().lock());
}

// Focused, active and disabled states have their own entries; every other state uses the normal
// one.
int32_t Pick(const StateFrames& f, WidgetState s) {
  switch (s) {
    case WidgetState::Active: return f.active;
    case WidgetState::Focused: return f.focused;
    case WidgetState::Disabled: return f.disabled;
    default: return f.normal;
  }
}

// Same mapping, for per-state colours.
Color Pick(const StateColors& c, WidgetState s) {
  switch (s) {
    case WidgetState::Active: return c.active;
    case WidgetState::Focused: return c.focused;
    case WidgetState::Disabled: return c.disabled;
    default: return c.normal;
  }
}

// Keeps the top-left corner and clamps width and height; a limit of zero or less is ignored. The
// maximum is applied last, so it wins over a larger minimum. Example: width 30 with min 40 and max
// 100 becomes 40.
Core::Rect Clamp(const Core::Rect& r, Point mn, Point mx) {
  int w = r.W(), h = r.H();
  if (mn.x > 0) w = std::max(w, mn.x);
  if (mn.y > 0) h = std::max(h, mn.y);
  if (mx.x > 0) w = std::min(w, mx.x);
  if (mx.y > 0) h = std::min(h, mx.y);
  return {r.x1, r.y1, r.x1 + w, r.y1 + h};
}

// Observes the property behind an outlet.
template <class T, class W>
void Observe(W* w, const Core::Outlet<T>& old, const Core::Outlet<T>& now, void (W::*m)(Core::Object*)) {
  // Gives up when no shared pointer to the widget exists, because the slot needs one.
  auto self = Self(w);
  if (!self) return;
  // Callers pass their stored outlet as old before overwriting it, so the slot is moved rather
  // than left on the previous property. An outlet without a property is neither detached nor
  // attached.
  if (!old.IsNull() && old.property) Core::DetachObserver(Core::Slot(self, m), old.Owner(), old.property);
  if (!now.IsNull() && now.property) Core::AttachObserver(Core::Slot(self, m), now.Owner(), now.property);
}

// Builds the shared face strip once; each of the five frames is a rounded rectangle with a
// one-pixel grey outline.
Ref<Resources::Bitmap> KitFace() {
  static Ref<Resources::Bitmap> b = [] {
    auto bmp = Core::New<Resources::Bitmap>();
    bmp->Name = "WidgetSetFace";
    // Frames: 0 disabled, 1 normal, 2 pressed, 3 on, 4 on pressed.
    const uint32_t fills[] = {0xFFD0D0D0, 0xFFF4F4F4, 0xFFB0B0B0, 0xFF0085D2, 0xFF005C91};
    Resources::MakeStrip(*bmp, 30, 30, 5, false, [&](cairo_t* cr, int f, double w, double h) {
      uint32_t c = fills[f];
      cairo_new_sub_path(cr);
      // Four 7-pixel corner arcs, centred 8 pixels in, trace the outline one pixel inside the
      // frame.
      cairo_arc(cr, w - 8, 8, 7, -M_PI / 2, 0);
      cairo_arc(cr, w - 8, h - 8, 7, 0, M_PI / 2);
      cairo_arc(cr, 8, h - 8, 7, M_PI / 2, M_PI);
      cairo_arc(cr, 8, 8, 7, M_PI, 1.5 * M_PI);
      cairo_close_path(cr);
      // Takes the three low bytes of the fill word as red, green and blue; alpha is always 1.
      cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, 1);
      cairo_fill_preserve(cr);
      cairo_set_source_rgba(cr, 0.5, 0.5, 0.5, 1);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    // Ten-pixel slices keep the corners unscaled when the face is stretched.
    bmp->NineSlice = {10, 10, 10, 10};
    return bmp;
  }();
  return b;
}

}  // namespace

// ---------------------------------------------------------------- default looks

Ref<PushButtonConfig> DefaultPushButton() {
  static Ref<PushButtonConfig> c = [] {
    auto c = Core::New<PushButtonConfig>();
    c->Face = KitFace();
    // Off faces come from frames 2, 1 and 0 and on faces from 4, 3 and 0, so disabled uses frame 0
    // either way.
    c->FacesOff = {2, 1, 0, 1};
    c->FacesOn = {4, 3, 0, 3};
    c->LabelFont = Resources::FontN25();
    c->LabelColor = {Graphics::White, Graphics::Hex(0x313131), Graphics::Hex(0x909090), Graphics::Hex(0x313131)};
    c->IconTint = c->LabelColor;
    return c;
  }();
  return c;
}

// The faces, caption font and colours that the button looks share.
template <class To, class From>
void CopyButtonLook(To& c, const From& d) {
  // Only these look fields are copied; margins, alignment, layout and size limits keep their
  // defaults.
  c.Face = d.Face;
  c.FacesOff = d.FacesOff;
  c.FacesOn = d.FacesOn;
  c.LabelFont = d.LabelFont;
  c.LabelColor = d.LabelColor;
  c.IconTint = d.IconTint;
}

Ref<ToggleButtonConfig> DefaultCheckBox() {
  static Ref<ToggleButtonConfig> c = [] {
    auto c = Core::New<ToggleButtonConfig>();
    auto d = DefaultPushButton();
    CopyButtonLook(*c, *d);
    return c;
  }();
  return c;
}

Ref<RadioButtonConfig> DefaultRadioButton() {
  static Ref<RadioButtonConfig> c = [] {
    auto c = Core::New<RadioButtonConfig>();
    // Chains from the check box look, which in turn builds the push button look.
    auto d = DefaultCheckBox();
    CopyButtonLook(*c, *d);
    return c;
  }();
  return c;
}

Ref<ValueBarConfig> DefaultValueBar() {
  static Ref<ValueBarConfig> c = [] {
    auto c = Core::New<ValueBarConfig>();
    c->Track = KitFace();
    // Frame 3 fills up to the value and frame 1 fills the rest.
    c->TrackLeftFrame = 3;
    c->TrackRightFrame = 1;
    return c;
  }();
  return c;
}

Ref<SliderConfig> DefaultSlider() {
  static Ref<SliderConfig> c = [] {
    auto c = Core::New<SliderConfig>();
    c->Track = KitFace();
    c->TrackLeftFrame = 3;
    c->TrackRightFrame = 1;
    // The thumb is a named bitmap fetched from the resources.
    c->Thumb = Resources::GetBitmap("BitmapCircle30");
    return c;
  }();
  return c;
}

Ref<GaugeConfig> DefaultGauge() {
  // Default-constructed; the config class's member defaults make up the look.
  static Ref<GaugeConfig> c = Core::New<GaugeConfig>();
  return c;
}

Ref<ScrollbarConfig> ScrollbarSmall() {
  static Ref<ScrollbarConfig> c = Core::New<ScrollbarConfig>();
  return c;
}

// ---------------------------------------------------------------- buttons

void ButtonBase::Init() {
  // Creates the child views; touch_ is a child too and covers the whole button after layout.
  face_ = Core::New<Views::Frame>();
  faceImage_ = Core::New<Views::Image>();
  icon_ = Core::New<Views::Image>();
  label_ = Core::New<Views::Text>();
  touch_ = Core::New<Core::SimpleTouchHandler>();
  for (auto& v : std::initializer_list<Ref<Core::View>>{face_, faceImage_, icon_, label_, touch_}) Add(v);
  // The slots hold a shared pointer to the button, obtained from its owning shared pointer.
  auto self = Self(this);
  touch_->OnPress = Core::Slot(self, &ButtonBase::OnTouchPress);
  touch_->OnRelease = Core::Slot(self, &ButtonBase::OnTouchRelease);
  // Entering and leaving both refresh, so the pressed face follows the finger on and off the
  // button while it is held.
  touch_->OnEnter = touch_->OnLeave = Core::Slot(self, &ButtonBase::OnTouchMove);
  // A null look makes every reader fall back to the default push button look.
  cfg_ = nullptr;
  // Applies the initial face, font and colours.
  Refresh();
}

void ButtonBase::SetAppearance(const Ref<ButtonConfig>& cfg) {
  cfg_ = cfg;
  // Reapplies the current bounds and layout so the new look's size limits and margins take effect
  // before the faces are refreshed.
  SetBounds(bounds_);
  UpdateLayout(bounds_.Size());
  Refresh();
}

void ButtonBase::SetLabel(const String& s) { label_->SetString(s); }

void ButtonBase::SetIcon(const Ref<Resources::Bitmap>& b, int32_t frame) {
  icon_->SetBitmap(b);
  icon_->SetFrameNumber(frame);
}

WidgetState ButtonBase::State() const {
  if (!enabled_) return WidgetState::Disabled;
  // A held touch that has slid off the button shows the normal state, matching the fact that a
  // release there activates nothing.
  if (touch_ && touch_->Down && touch_->Inside) return WidgetState::Active;
  return WidgetState::Normal;
}

int32_t ButtonBase::FaceFrame() const {
  const ButtonConfig& c = cfg_ ? *cfg_ : *DefaultPushButton();
  // The on/off face set comes from IsOn, which subclasses override, and the state then picks the
  // frame within it.
  return Pick(IsOn() ? c.FacesOn : c.FacesOff, State());
}

void ButtonBase::SetBounds(const Core::Rect& r) {
  const ButtonConfig& c = cfg_ ? *cfg_ : *DefaultPushButton();
  // The look's size limits apply to every bounds change.
  Group::SetBounds(Clamp(r, c.MinSize, c.MaxSize));
}

void ButtonBase::UpdateLayout(Point size) {
  // Returns while the children do not exist yet, that is, before Init.
  if (!face_) return;
  const ButtonConfig& c = cfg_ ? *cfg_ : *DefaultPushButton();
  Core::Rect all{0, 0, size.x, size.y};
  face_->SetBounds(all);
  faceImage_->SetBounds(all);
  touch_->SetBounds(all);
  // The label and icon fill the height and sit between their look's margins.
  label_->SetBounds({c.LabelMarginLeft, 0, size.x - c.LabelMarginRight, size.y});
  icon_->SetBounds({c.IconMarginLeft, 0, size.x - c.IconMarginRight, size.y});
}

void ButtonBase::UpdateViewState(uint32_t) { Refresh(); }

void ButtonBase::Refresh() {
  if (!face_) return;
  const ButtonConfig& c = cfg_ ? *cfg_ : *DefaultPushButton();
  WidgetState s = State();
  int32_t frame = FaceFrame();
  // Stretch uses the frame view. Other layouts show the face unscaled in the image view, aligned
  // left, right or centred.
  bool stretch = c.Layout == FaceLayout::Stretch;
  face_->SetVisible(stretch);
  faceImage_->SetVisible(!stretch);
  // Both views receive the bitmap and frame, so a layout change only switches which one is
  // visible.
  face_->SetBitmap(c.Face);
  face_->SetFrameNumber(frame);
  faceImage_->SetBitmap(c.Face);
  faceImage_->SetFrameNumber(frame);
  faceImage_->SetAlignment((c.Layout == FaceLayout::Left    ? Views::ImageHorzLeft
                            : c.Layout == FaceLayout::Right ? Views::ImageHorzRight
                                                            : Views::ImageHorzCenter) |
                           Views::ImageVertCenter);
  // Falls back to the kit font when the look has none.
  label_->SetFont(c.LabelFont ? c.LabelFont : Resources::FontN25());
  label_->SetAlignment(c.LabelAlignment);
  label_->SetColor(Pick(c.LabelColor, s));
  icon_->SetColor(Pick(c.IconTint, s));
}

void ButtonBase::OnTouchPress(Core::Object*) {
  // Refreshes first, so the pressed face shows before listeners run.
  Refresh();
  Core::signal(OnPress, this);
}

void ButtonBase::OnTouchMove(Core::Object*) { Refresh(); }

void ButtonBase::OnTouchRelease(Core::Object*) {
  // Keeps the button alive while Activate and the signals run, in case a listener releases it.
  auto keep = weak_from_this().lock();
  // Activation needs the finger still inside, no other handler taking the touch over, and an
  // enabled button.
  bool activate = touch_->Inside && !touch_->AutoDeflected && enabled_;
  // The value is written and the face refreshed before OnActivate and OnRelease, so listeners read
  // the new state.
  if (activate) Activate();
  Refresh();
  if (activate) Core::signal(OnActivate, this);
  Core::signal(OnRelease, this);
}

ToggleButton::~ToggleButton() = default;

void ToggleButton::SetOutlet(const Core::Outlet<bool>& o) {
  // Moves the change observer to the new outlet before storing it.
  Observe(this, outlet_, o, &ToggleButton::OnOutletChanged);
  outlet_ = o;
  Refresh();
}

void ToggleButton::OnOutletChanged(Core::Object*) { Refresh(); }

// Without an outlet, the local field holds the state.
bool ToggleButton::Checked() const { return outlet_.IsNull() ? checked_ : outlet_.Get(); }

// With an outlet, only the outlet is written; the observer attached to it refreshes too.
void ToggleButton::SetChecked(bool on) {
  if (outlet_.IsNull()) checked_ = on;
  else outlet_.Set(on);
  Refresh();
}

// Flips the state; it is called from a release that activates.
void ToggleButton::Activate() { SetChecked(!Checked()); }

RadioButton::~RadioButton() = default;

void RadioButton::SetOutlet(const Core::Outlet<int32_t>& o) {
  Observe(this, outlet_, o, &RadioButton::OnOutletChanged);
  outlet_ = o;
  // Refreshes so the face reflects the new outlet's value.
  Refresh();
}

void RadioButton::SetSelector(int32_t v) {
  selector_ = v;
  Refresh();
}

void RadioButton::OnOutletChanged(Core::Object*) { Refresh(); }

// With the defaults (selector 0, local value -1), a button without an outlet starts unchecked.
bool RadioButton::Checked() const { return (outlet_.IsNull() ? value_ : outlet_.Get()) == selector_; }

// No Refresh here, because the release handler refreshes right after Activate.
void RadioButton::Activate() {
  if (outlet_.IsNull()) value_ = selector_;
  else outlet_.Set(selector_);
}

// ---------------------------------------------------------------- value bar

void HorizontalValueBar::Init() { cfg_ = nullptr; }

void HorizontalValueBar::SetAppearance(const Ref<ValueBarConfig>& cfg) {
  cfg_ = cfg;
  // Reapplies the bounds so the new look's size limits apply.
  SetBounds(bounds_);
  Invalidate();
}

void HorizontalValueBar::SetBounds(const Core::Rect& r) {
  const ValueBarConfig& c = cfg_ ? *cfg_ : *DefaultValueBar();
  Group::SetBounds(Clamp(r, c.MinSize, c.MaxSize));
}

void HorizontalValueBar::SetRange(int32_t min, int32_t max) {
  min_ = min;
  max_ = max;
  // Re-clamps the stored value to the new range.
  SetCurrentValue(value_);
  Invalidate();
}

void HorizontalValueBar::SetCurrentValue(int32_t v) {
  // The limits may come in either order.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  if (v == value_) return;
  value_ = v;
  Invalidate();
}

void HorizontalValueBar::SetOutlet(const Core::Outlet<int32_t>& o) {
  Observe(this, outlet_, o, &HorizontalValueBar::OnOutletChanged);
  outlet_ = o;
  // Pulls the outlet's current value at once; a null outlet leaves the value unchanged.
  OnOutletChanged(nullptr);
}

void HorizontalValueBar::OnOutletChanged(Core::Object*) {
  if (!outlet_.IsNull()) SetCurrentValue(outlet_.Get());
}

int32_t HorizontalValueBar::ValuePosition() const {
  if (max_ == min_) return 0;
  // Example: a range of 0 to 200, value 50 and width 120 give 30.
  return int32_t(std::lround(double(value_ - min_) / (max_ - min_) * bounds_.W()));
}

void HorizontalValueBar::Draw(cairo_t* cr, const Core::Rect& clip, Point origin, int opacity) {
  const ValueBarConfig& c = cfg_ ? *cfg_ : *DefaultValueBar();
  if (!c.Track) return;
  Core::Rect r = bounds_.Move(origin);
  int32_t x = r.x1 + ValuePosition();
  for (int part = 0; part < 2; part++) {
    Core::Rect area = part == 0 ? Core::Rect{r.x1, r.y1, x, r.y2} : Core::Rect{x, r.y1, r.x2, r.y2};
    // Clipped to the dirty area, and an empty part is skipped.
    area = area.Intersect(clip);
    if (area.IsEmpty()) continue;
    cairo_save(cr);
    cairo_rectangle(cr, area.x1, area.y1, area.W(), area.H());
    cairo_clip(cr);
    // The nine-slice spans the whole bar and is only clipped, so both frames meet at the value's
    // x.
    c.Track->DrawNineSlice(cr, part == 0 ? c.TrackLeftFrame : c.TrackRightFrame, r, Graphics::White, opacity);
    cairo_restore(cr);
  }
  Group::Draw(cr, clip, origin, opacity);
}

// ---------------------------------------------------------------- sliders

void Slider::Init() {
  touch_ = Core::New<Core::SimpleTouchHandler>();
  // The touch handler is the slider's only child, and UpdateLayout sizes it to the whole slider.
  Add(touch_);
  auto self = Self(this);
  touch_->OnPress = Core::Slot(self, &Slider::OnPress);
  touch_->OnDrag = Core::Slot(self, &Slider::OnDrag);
  touch_->OnRelease = Core::Slot(self, &Slider::OnRelease);
}

void Slider::SetAppearance(const Ref<SliderConfig>& cfg) {
  cfg_ = cfg;
  Invalidate();
}

void Slider::UpdateLayout(Point size) { touch_->SetBounds({0, 0, size.x, size.y}); }

void Slider::SetRange(int32_t min, int32_t max) {
  min_ = min;
  max_ = max;
  // Keeps the value inside the new range.
  SetCurrentValue(value_);
  Invalidate();
}

void Slider::SetCurrentValue(int32_t v) {
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  if (v == value_) return;
  value_ = v;
  Invalidate();
}

void Slider::SetOutlet(const Core::Outlet<int32_t>& o) {
  Observe(this, outlet_, o, &Slider::OnOutletChanged);
  outlet_ = o;
  // Adopts the outlet's value right away when there is one.
  OnOutletChanged(nullptr);
}

void Slider::OnOutletChanged(Core::Object*) {
  if (!outlet_.IsNull()) SetCurrentValue(outlet_.Get());
}

int32_t Slider::ValueAt(Point p) const {
  // p is in the slider's own coordinates (its touch handler's owner).
  double t = vertical_ ? 1.0 - double(p.y) / std::max(1, bounds_.H()) : double(p.x) / std::max(1, bounds_.W());
  t = std::clamp(t, 0.0, 1.0);
  // Example: width 200 and x 50 give t 0.25, and a range of 0 to 100 with step 5 gives lround(5) ×
  // 5 = 25. Steps count from min_.
  int32_t v = min_ + int32_t(std::lround(t * (max_ - min_) / step_)) * step_;
  return std::clamp(v, std::min(min_, max_), std::max(min_, max_));
}

void Slider::OnPress(Core::Object*) {
  Core::signal(OnStart, this);
  // A press sets the value at the touch point immediately.
  OnDrag(nullptr);
}

void Slider::OnDrag(Core::Object*) {
  int32_t v = ValueAt(touch_->CurrentPos);
  // An unchanged value writes nothing and signals nothing.
  if (v == value_) return;
  SetCurrentValue(v);
  // The new value goes to the outlet before OnChange is signalled.
  outlet_.Set(value_);
  Core::signal(OnChange, this);
}

void Slider::OnRelease(Core::Object*) { Core::signal(OnEnd, this); }

void Slider::Draw(cairo_t* cr, const Core::Rect& clip, Point origin, int opacity) {
  const SliderConfig& c = cfg_ ? *cfg_ : *DefaultSlider();
  Core::Rect r = bounds_.Move(origin);
  double t = max_ == min_ ? 0 : double(value_ - min_) / (max_ - min_);
  int th = c.TrackThickness;
  cairo_save(cr);
  cairo_rectangle(cr, clip.x1, clip.y1, clip.W(), clip.H());
  cairo_clip(cr);
  Core::Rect track = vertical_ ? Core::Rect{r.Center().x - th / 2, r.y1, r.Center().x - th / 2 + th, r.y2}
                               : Core::Rect{r.x1, r.Center().y - th / 2, r.x2, r.Center().y - th / 2 + th};
  // The inverse of ValueAt: the value's fraction of the full length.
  int32_t pos = vertical_ ? r.y2 - int32_t(std::lround(t * r.H())) : r.x1 + int32_t(std::lround(t * r.W()));
  if (c.Track) {
    // Draws the whole nine-slice track twice, each time clipped to one side of pos: the start side
    // in TrackLeftFrame and the other side in TrackRightFrame.
    for (int part = 0; part < 2; part++) {
      Core::Rect a = vertical_ ? (part == 0 ? Core::Rect{track.x1, pos, track.x2, track.y2}
                                            : Core::Rect{track.x1, track.y1, track.x2, pos})
                               : (part == 0 ? Core::Rect{track.x1, track.y1, pos, track.y2}
                                            : Core::Rect{pos, track.y1, track.x2, track.y2});
      if (a.IsEmpty()) continue;
      cairo_save(cr);
      cairo_rectangle(cr, a.x1, a.y1, a.W(), a.H());
      cairo_clip(cr);
      c.Track->DrawNineSlice(cr, part == 0 ? c.TrackLeftFrame : c.TrackRightFrame, track, Graphics::White, opacity);
      cairo_restore(cr);
    }
  }
  if (c.Thumb && !c.Thumb->IsEmpty()) {
    Point fs = c.Thumb->FrameSize();
    double cx = vertical_ ? r.Center().x : pos, cy = vertical_ ? pos : r.Center().y;
    // Disabled takes precedence over a held touch.
    WidgetState s = !enabled_ ? WidgetState::Disabled : touch_->Down ? WidgetState::Active : WidgetState::Normal;
    c.Thumb->DrawFrame(cr, Pick(c.ThumbFrames, s), cx - fs.x / 2.0, cy - fs.y / 2.0, fs.x, fs.y,
                       Graphics::Hex(0x0085D2), opacity);
  }
  cairo_restore(cr);
}

// ---------------------------------------------------------------- gauge

void Gauge::Init() {
  swing_ = Core::New<Effects::Int32Effect>();
  swing_->timing = Effects::Timing::EaseOut;
  // Each animation step of the effect moves the shown value.
  swing_->OnAnimate = Core::Slot(Self(this), &Gauge::OnSwing);
}

void Gauge::SetAppearance(const Ref<GaugeConfig>& cfg) {
  cfg_ = cfg;
  SetBounds(bounds_);
  Invalidate();
}

void Gauge::SetBounds(const Core::Rect& r) {
  const GaugeConfig& c = cfg_ ? *cfg_ : *DefaultGauge();
  // Only a minimum size applies.
  Group::SetBounds(Clamp(r, c.MinSize, {}));
}

void Gauge::SetRange(int32_t min, int32_t max) {
  min_ = min;
  max_ = max;
  // No re-clamp here; the needle angle clamps instead.
  Invalidate();
}

void Gauge::SetCurrentValue(int32_t v) {
  if (v == value_) return;
  const GaugeConfig& c = cfg_ ? *cfg_ : *DefaultGauge();
  value_ = v;
  // Stops any running swing, so the next one starts from shown_, where the needle is now.
  swing_->SetEnabled(false);
  // A zero or negative duration shows the value at once.
  if (c.SwingDuration <= 0) {
    shown_ = v;
    Invalidate();
    return;
  }
  swing_->Value1 = shown_;
  swing_->Value2 = v;
  swing_->CycleDuration = c.SwingDuration;
  // SwingElastic selects ease-in-out timing; otherwise the timing is ease-out.
  swing_->timing = c.SwingElastic ? Effects::Timing::EaseInOut : Effects::Timing::EaseOut;
  swing_->SetEnabled(true);
}

void Gauge::OnSwing(Core::Object*) {
  shown_ = swing_->Value;
  Invalidate();
}

void Gauge::SetOutlet(const Core::Outlet<int32_t>& o) {
  Observe(this, outlet_, o, &Gauge::OnOutletChanged);
  outlet_ = o;
  OnOutletChanged(nullptr);
}

void Gauge::OnOutletChanged(Core::Object*) {
  if (!outlet_.IsNull()) SetCurrentValue(outlet_.Get());
}

double Gauge::NeedleAngle() const {
  const GaugeConfig& c = cfg_ ? *cfg_ : *DefaultGauge();
  // Example with the default angles 90 and -270: a range of 0 to 100 and shown 50 give t 0.5, and
  // 90 - 180 = -90 degrees, pointing down.
  double t = max_ == min_ ? 0 : std::clamp(double(shown_ - min_) / (max_ - min_), 0.0, 1.0);
  return c.NeedleMinAngle + (c.NeedleMaxAngle - c.NeedleMinAngle) * t;
}

void Gauge::Draw(cairo_t* cr, const Core::Rect& clip, Point origin, int opacity) {
  const GaugeConfig& c = cfg_ ? *cfg_ : *DefaultGauge();
  Core::Rect r = bounds_.Move(origin);
  double cx = r.x1 + r.W() / 2.0, cy = r.y1 + r.H() / 2.0;
  cairo_save(cr);
  cairo_rectangle(cr, clip.x1, clip.y1, clip.W(), clip.H());
  cairo_clip(cr);
  if (c.Scale && !c.Scale->IsEmpty()) {
    Point fs = c.Scale->FrameSize();
    c.Scale->DrawFrame(cr, 0, cx - fs.x / 2.0, cy - fs.y / 2.0, fs.x, fs.y, Graphics::Hex(0x313131), opacity);
  }
  double a0 = c.NeedleMinAngle, a1 = NeedleAngle();
  // Nothing is drawn while the needle rests at its start angle or the track has no thickness.
  if (a1 != a0 && c.TrackThickness > 0) {
    Graphics::SetSource(cr, c.TrackLeftColor, opacity);
    cairo_set_line_width(cr, c.TrackThickness);
    cairo_set_line_cap(cr, c.TrackRoundedStart || c.TrackRoundedEnd ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    // Gauge angles run counter-clockwise in degrees while cairo's run clockwise on screen, so both
    // ends are negated. The arc direction is chosen so the track runs from the start angle toward
    // the needle.
    cairo_new_path(cr);
    // Screen angles run clockwise: negate.
    if (a1 < a0) cairo_arc(cr, cx, cy, c.TrackRadius, -a0 * M_PI / 180, -a1 * M_PI / 180);
    else cairo_arc_negative(cr, cx, cy, c.TrackRadius, -a0 * M_PI / 180, -a1 * M_PI / 180);
    cairo_stroke(cr);
  }
  Graphics::SetSource(cr, c.NeedleColor, opacity);
  cairo_set_line_width(cr, c.NeedleWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  double rad = a1 * M_PI / 180;
  cairo_move_to(cr, cx, cy);
  // y is subtracted for the same reason, so 90 degrees points up.
  cairo_line_to(cr, cx + std::cos(rad) * c.NeedleLength, cy - std::sin(rad) * c.NeedleLength);
  cairo_stroke(cr);
  // The pivot disc is 1.5 needle widths in radius.
  cairo_arc(cr, cx, cy, c.NeedleWidth * 1.5, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
  Group::Draw(cr, clip, origin, opacity);
}

// ---------------------------------------------------------------- scroll bar

void VerticalScrollbar::Init() {
  touch_ = Core::New<Core::SimpleTouchHandler>();
  Add(touch_);
  auto self = Self(this);
  touch_->OnPress = Core::Slot(self, &VerticalScrollbar::OnPress);
  touch_->OnDrag = Core::Slot(self, &VerticalScrollbar::OnDrag);
  touch_->OnRelease = Core::Slot(self, &VerticalScrollbar::OnRelease);
}

void VerticalScrollbar::SetAppearance(const Ref<ScrollbarConfig>& cfg) {
  cfg_ = cfg;
  Invalidate();
}

// The touch area is the whole bar.
void VerticalScrollbar::UpdateLayout(Point size) { touch_->SetBounds({0, 0, size.x, size.y}); }

void VerticalScrollbar::SetContentArea(int32_t h) {
  if (h == content_) return;
  // A negative height becomes 0, and the position is then re-clamped.
  content_ = std::max(0, h);
  SetPosition(pos_);
  Invalidate();
}

void VerticalScrollbar::SetViewArea(int32_t h) {
  if (h == view_) return;
  view_ = std::max(0, h);
  SetPosition(pos_);
  Invalidate();
}

void VerticalScrollbar::SetPosition(int32_t p) {
  // Clamped to 0..content - view; no OnScroll is signalled here.
  p = std::clamp(p, 0, std::max(0, content_ - view_));
  if (p == pos_) return;
  pos_ = p;
  Invalidate();
}

Core::Rect VerticalScrollbar::ThumbArea() const {
  const ScrollbarConfig& c = cfg_ ? *cfg_ : *ScrollbarSmall();
  int32_t H = bounds_.H();
  // Example: height 200, content 1000 and view 250 give a thumb of max(20, 50) = 50; content 0
  // gives a full-height thumb.
  int32_t th = content_ > 0 ? std::max(c.MinThumbSize, int32_t(int64_t(H) * std::min(view_, content_) / content_)) : H;
  th = std::min(th, H);
  int32_t range = std::max(1, content_ - view_);
  // Position 375 of range 750 puts that thumb at y = 150 × 375 / 750 = 75; the 64-bit product
  // guards against overflow.
  int32_t y = content_ > view_ ? int32_t(int64_t(H - th) * pos_ / range) : 0;
  // Centred across the bar's width.
  int32_t x = (bounds_.W() - c.ThumbWidth) / 2;
  return {x, y, x + c.ThumbWidth, y + th};
}

void VerticalScrollbar::OnPress(Core::Object*) {
  // Drag offsets are measured from this position.
  dragStart_ = pos_;
  Core::signal(OnStart, this);
}

void VerticalScrollbar::OnDrag(Core::Object*) {
  Core::Rect t = ThumbArea();
  int32_t free = bounds_.H() - t.H();
  // A thumb that fills the bar, or content that fits, leaves nothing to scroll.
  if (free <= 0 || content_ <= view_) return;
  int32_t dy = touch_->CurrentPos.y - touch_->HittingPos.y;
  // Scales finger travel by the content range over the free track: 30 pixels with range 750 and
  // 150 free pixels move the position by 150.
  int32_t p = dragStart_ + int32_t(int64_t(dy) * (content_ - view_) / free);
  p = std::clamp(p, 0, content_ - view_);
  if (p == pos_) return;
  pos_ = p;
  Invalidate();
  Core::signal(OnScroll, this);
}

void VerticalScrollbar::OnRelease(Core::Object*) {
  if (SnapNext > 0 && content_ > view_) {
    // Rounds to the nearest multiple of SnapNext, so 149 with SnapNext 100 becomes 100, then
    // clamps to the range.
    int32_t p = std::clamp(int32_t(std::lround(double(pos_) / SnapNext)) * SnapNext, 0, content_ - view_);
    if (p != pos_) {
      pos_ = p;
      Invalidate();
      Core::signal(OnScroll, this);
    }
  }
  // Always redraws, so the thumb drops its active colour.
  Invalidate();
  Core::signal(OnEnd, this);
}

void VerticalScrollbar::Draw(cairo_t* cr, const Core::Rect& clip, Point origin, int opacity) {
  const ScrollbarConfig& c = cfg_ ? *cfg_ : *ScrollbarSmall();
  Core::Rect r = bounds_.Move(origin);
  Core::Rect t = ThumbArea().Move(r.Origin());
  cairo_save(cr);
  cairo_rectangle(cr, clip.x1, clip.y1, clip.W(), clip.H());
  cairo_clip(cr);
  auto round = [&](Core::Rect a, Color col) {
    // A radius of half the shorter side gives a capsule.
    double rad = std::min(a.W(), a.H()) / 2.0;
    cairo_new_sub_path(cr);
    cairo_arc(cr, a.x2 - rad, a.y1 + rad, rad, -M_PI / 2, 0);
    cairo_arc(cr, a.x2 - rad, a.y2 - rad, rad, 0, M_PI / 2);
    cairo_arc(cr, a.x1 + rad, a.y2 - rad, rad, M_PI / 2, M_PI);
    cairo_arc(cr, a.x1 + rad, a.y1 + rad, rad, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
    Graphics::SetSource(cr, col, opacity);
    cairo_fill(cr);
  };
  // The track spans the full height at the thumb's x.
  round({t.x1, r.y1, t.x2, r.y2}, c.TrackColor);
  round(t, touch_->Down ? c.ThumbActiveColor : c.ThumbColor);
  cairo_restore(cr);
}

void CoupleScrollbar(const Ref<Core::VerticalList>& list, const Ref<VerticalScrollbar>& bar) {
  Core::WeakRef<Core::VerticalList> wl = list;
  Core::WeakRef<VerticalScrollbar> wb = bar;
  // Copies the list height, view height and negated scroll offset into the bar. The bar's setters
  // do not signal OnScroll, so this does not feed back into the list.
  auto sync = [wl, wb](Core::Object*) {
    auto l = wl.lock();
    auto b = wb.lock();
    if (!l || !b) return;
    b->SetContentArea(l->ContentHeight());
    b->SetViewArea(l->Bounds().H());
    b->SetPosition(-l->ScrollOffset());
    // Hidden while the rows fit.
    b->SetVisible(l->ContentHeight() > l->Bounds().H());
  };
  // Replaces whatever slots the list's OnUpdate and the bar's OnScroll held before.
  list->OnUpdate = Core::Slot::Function(sync);
  bar->OnScroll = Core::Slot::Function([wl, wb](Core::Object*) {
    auto l = wl.lock();
    auto b = wb.lock();
    // Dragging the bar scrolls the list to the negated position.
    if (l && b) l->SetScrollOffset(-b->Position());
  });
  // Brings the bar in line with the list at once.
  sync(nullptr);
}

}  // namespace WidgetSet
