// What the input and output step panels share: a header (icon, caption,
// value) over the 16 lines of the connector, 8 on each side, each with a
// name, a number and a lamp that the step sequencer sets.
#pragma once

#include <array>

#include "kit/core/list.hpp"
#include "kit/views/views.hpp"

namespace Page {

class OperationIoPanel : public Core::Group {
 public:
  static constexpr int32_t kLines = 16, kLineH = 50;

  void OnLoadRightNo(Core::Object* sender);
  void OnLoadLeftNo(Core::Object* sender);
  void OnLoadRightName(Core::Object* sender);
  void OnLoadLeftName(Core::Object* sender);

  // The name text of line i (0..15), null for another number.
  Core::Ref<Views::Text> NameText(int32_t i) const;
  void SetLineName(int32_t i, const Core::String& text);
  Core::String LineName(int32_t i) const;

  Core::Ref<Views::Image> HeaderIcon;
  Core::Ref<Views::Text> HeaderCaption;
  Core::Ref<Views::Text> HeaderValue;
  Core::Ref<Core::VerticalList> LeftName, LeftNo, RightNo, RightName;
  // Lamp i is line i + 1.
  std::array<Core::Ref<Views::Image>, kLines> Lamps;

 protected:
  // Lays the panel out with its header caption and icon; lamps at this frame.
  void Build(const char* caption, int iconFrame, int lampFrame);

 private:
  void Load(Core::Object* sender, const Core::String& text, uint32_t align,
            const Core::Ref<Resources::Font>& font);
};

// One line of the panel's lists: a text.
class OperationIoLine : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;
  Core::Ref<Views::Text> Text;
};

}  // namespace Page
