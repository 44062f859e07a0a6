// The date and time editor: year, month, day, hour and minute entries (the
// seconds are always 00) with "Cancel" and "OK"; the opener sets the clock.
#pragma once

#include <array>

#include "gui/unit/text_box_round.hpp"
#include "kit/widgets/widgets.hpp"

namespace Page {

class SystemTime : public Core::Group {
 public:
  void Init() override;

  enum Entry { Year, Month, Day, Hour, Minute, kEntries };
  // The entries' values; a text that is no number counts as the entry's default.
  int32_t Value(Entry e) const;
  // Fills the entries (year four digits, the others two).
  void Show(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute);

  Core::Ref<Views::Frame> Background;
  std::array<Core::Ref<Unit::TextBoxRound>, kEntries> Entries;
  Core::Ref<WidgetSet::PushButton> CancelButton, OkButton;
};

}  // namespace Page
