/*
 * Holds the bitmap, frame number and tint shared by bitmap views. Each setter redraws only when
 * the value really changes. SetBitmap also moves the view's Content observer from the old bitmap
 * to the new one, so changes inside the bitmap redraw the view too.
 */
#include "kit/views/bitmap_view.hpp"

namespace Views {

BitmapView::~BitmapView() = default;

void BitmapView::SetBitmap(const Ref<Resources::Bitmap>& b) {
  if (b == bitmap_) return;
  // When RefOf yields nothing, the bitmap is still swapped, but no Content observer is moved.
  if (auto self = Core::RefOf(this))
    Core::MoveObserver(Core::Slot(self, &BitmapView::OnContentChanged), bitmap_.get(), b.get(), "Content");
  bitmap_ = b;
  Invalidate();
}

void BitmapView::OnContentChanged(Core::Object*) { Invalidate(); }

void BitmapView::SetFrameNumber(int f) {
  if (f == frame_) return;
  frame_ = f;
  Invalidate();
}

void BitmapView::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Invalidate();
}

std::string BitmapView::InspectDetails() const {
  std::string s = "bitmap=" + (bitmap_ ? (bitmap_->Name.empty() ? std::string("(unnamed)") : bitmap_->Name) : "null");
  if (auto* e = dynamic_cast<Resources::ExternBitmap*>(bitmap_.get())) s += ":" + Core::ToUtf8(e->OnGetName());
  return s + " frame=" + std::to_string(frame_) + " color=" + HexColor(color_);
}

}  // namespace Views
