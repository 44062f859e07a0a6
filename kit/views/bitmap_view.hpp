// Base of the views that show a bitmap.
#pragma once

#include "kit/resources/bitmap.hpp"
#include "kit/views/base.hpp"

namespace Views {

// Base of the views that show a bitmap: redraws when its content changes.
class BitmapView : public Core::View {
 public:
  ~BitmapView() override;
  void SetBitmap(const Ref<Resources::Bitmap>& b);
  Ref<Resources::Bitmap> GetBitmap() const { return bitmap_; }
  void SetFrameNumber(int f);
  int GetFrameNumber() const { return frame_; }
  // Tint of alpha bitmaps; colour bitmaps take its alpha only.
  void SetColor(Color c);
  Color GetColor() const { return color_; }
  int InspectFrame() const override { return frame_; }
  bool InspectColor(uint32_t& c) const override { c = color_; return true; }
  std::string InspectDetails() const override;

 protected:
  void OnContentChanged(Core::Object* sender);
  Ref<Resources::Bitmap> bitmap_;
  int frame_ = 0;
  Color color_ = Graphics::White;
};

}  // namespace Views
