// The common icon strips BitmapCommonIcons20 .. 70 (88 frames each, line art
// drawn as masks that the views tint), the lamp and LED strips, the delay-type
// picture and the history hold icon. A frame's meaning can depend on the size
// (frame 8 is "+" at 30 pixels but "Start" at 40): each size has its table.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Icons {

constexpr int kCommonFrames = 88;
// The sizes of the common strips.
const std::vector<int>& CommonSizes();
// The frames the screens name, with their meaning, for one size.
const std::map<int, std::string>& CommonMeanings(int size);
// Whether frames a and b of the strip of this size are drawn with the same picture.
bool SamePicture(int size, int a, int b);

// The other strips: name, frame size and the meaning of each frame.
struct Strip {
  std::string name;
  int width, height;
  std::vector<std::string> frames;
};
const std::vector<Strip>& OtherStrips();

// Registers every strip with the kit's bitmap registry; ProgramBitmaps::Register
// calls it, so callers use that.
void Register();

}  // namespace Icons
