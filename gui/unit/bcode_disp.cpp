/*
 * Builds the scanned-code banner and manages its life: Show presents it once on an owner and
 * restarts a one-second fade of opacity from 255 to 0, and the fade's end calls Dismiss to take it
 * off the remembered host.
 */
#include "gui/unit/bcode_disp.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void BcodeDisp::Init() {
  SetBounds({0, 0, 1000, 150});
  Frame = Views::PutFrame(*this, {0, 0, 1000, 150}, "Frame", "BitmapRoundRect", Palette::DarkRed);
  Icon = Views::PutImage(*this, {20, 5, 160, 145}, "Icon", "BitmapCommonIcons70", 58, Palette::White);
  // As long as the longest code (32 characters).
  Text = Views::PutText(*this, {170, 0, 980, 150}, "Text", "12345678901234567890123456789012", Resources::FontN40(),
                        Palette::White);
  Text->SetEllipsis(true);
  auto self = SelfAs<BcodeDisp>();
  Core::WeakRef<BcodeDisp> weak = self;
  // One cycle of 1000 from 255 to 0, applied through Outlet. The lambdas hold only a weak
  // reference, so once the banner is gone get yields 0 and set does nothing.
  Fade = Core::New<Effects::Int32Effect>();
  Fade->Value1 = 255;
  Fade->Value2 = 0;
  Fade->CycleDuration = 1000;
  Fade->NoOfCycles = 1;
  Fade->Outlet.object = self;
  Fade->Outlet.get = [weak] {
    auto d = weak.lock();
    return d ? (int32_t)d->Opacity() : 0;
  };
  Fade->Outlet.set = [weak](const int32_t& v) {
    if (auto d = weak.lock()) d->SetOpacity(v);
  };
  Fade->OnFinished = Core::Slot(self, &BcodeDisp::OnFadeEnd);
}

void BcodeDisp::Show(Core::Group& owner, const Core::String& code) {
  OnSetText(Views::Literal(code));  // as scanned, marks and all
  if (!Shown()) {
    auto host = owner.SelfAs<Core::Group>();
    host_ = host;
    host->PresentDialog(SelfAs<BcodeDisp>());
  }
  // Disabling the fade, then setting full opacity before enabling it again, makes each new code
  // start the fade over.
  Fade->SetEnabled(false);
  SetOpacity(255);
  Fade->SetEnabled(true);
}

void BcodeDisp::Dismiss() {
  Fade->SetEnabled(false);
  if (auto host = host_.lock()) host->DismissDialog(SelfAs<BcodeDisp>());
  // Clearing host_ makes Shown false, so the next Show presents the banner again.
  host_.reset();
}

void BcodeDisp::OnFadeEnd(Core::Object*) { Dismiss(); }

void BcodeDisp::OnSetText(const Core::String& text) { Text->SetString(text); }

}  // namespace Unit
