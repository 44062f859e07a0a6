// The four external pictures shown from storage, one per place: each is an
// auto object, so every view that shows one shows the same picture. Setting
// the name (a path such as "./files/image/a.png") loads it; an empty name clears it.
#pragma once

#include "kit/resources/bitmap.hpp"

namespace Bitmap {

template <int Place>
class ExternPicture : public Resources::ExternBitmap {};

// The file browser's image preview and the screw-position tuner's picture choice.
using SelectImagePreview = ExternPicture<0>;
// The message step editor's picture.
using MessageStepPreview = ExternPicture<1>;
// The work picture of the operation screens.
using OperImageView = ExternPicture<2>;
// The fastening step editor's and the screw-position screens' work-piece picture.
using FasteningStepPreview = ExternPicture<3>;

inline Core::Ref<SelectImagePreview> BitmapSelectImagePreview() { return Core::Auto<SelectImagePreview>(); }
inline Core::Ref<MessageStepPreview> BitmapMessageStepPreview() { return Core::Auto<MessageStepPreview>(); }
inline Core::Ref<OperImageView> BitmapOperImageView() { return Core::Auto<OperImageView>(); }
inline Core::Ref<FasteningStepPreview> BitmapFasteningStepPreview() { return Core::Auto<FasteningStepPreview>(); }

}  // namespace Bitmap
