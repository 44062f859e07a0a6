// The storage page of the system hub: capacity, free and used space and a
// gauge of the internal storage and of the micro SD card (or "Micro SD does
// not exist."), measured when built, when shown and on every drive change.
#pragma once

#include <array>

#include "kit/widgets/widgets.hpp"

namespace Page {

class SystemStorage : public Core::Group {
 public:
  void Init() override;

  void Refresh();
  void onEventDrvs(Core::Object* sender);

  struct Block {
    std::array<Core::Ref<Views::Text>, 3> Labels, Values;
    Core::Ref<WidgetSet::Gauge> Gauge;
    Core::Ref<Views::Text> Percent;
  };
  Block Internal, Card;
  Core::Ref<Views::Text> NoCard;
  Core::Ref<Core::SystemEventHandler> DrvHandler;

  static constexpr const char* kInternalPath = "/media/mmcblk3p2";
  static constexpr const char* kCardDevice = "/dev/mmcblk1p1";
  static constexpr const char* kCardPath = "/media/mmcblk1p1";

 private:
  void Fill(Block& b, const Core::String& path);
};

}  // namespace Page
