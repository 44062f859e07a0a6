// The "Wi-fi Advanced setting" pop-up of the network settings: the
// regulatory country, automatic or manual channel, and the manual channel
// chosen from the channels of the band and country. It stores nothing: the
// owner reads Country, Channel and the channel text on OK.
#pragma once

#include <vector>

#include "gui/unit/list_box.hpp"
#include "gui/unit/vlist.hpp"
#include "kit/widgets/widgets.hpp"

namespace Unit {

class WlanAdvanced : public Core::Group {
 public:
  void Init() override;

  void OnSetCountry(int32_t value);
  int32_t OnGetCountry() const { return Country; }
  void OnSetChannel(int32_t mode);
  int32_t OnGetChannel() const { return Channel; }
  void PresentManualList(Core::Object* sender);
  void DismissManualList(Core::Object* sender);
  void OnRelease(Core::Object* sender);

  // The channels offered for a band (0 2.4 GHz, 1 5 GHz) and country (0 US, 1 Europe, 2 Japan).
  const std::vector<int32_t>& Channels(int32_t band, int32_t country) const;
  // The channel text read as a number (the owner's reading); -1 when it is none.
  int32_t ChannelNumber() const;
  Core::String ChannelText() const { return ChannelBox->Text->GetString(); }

  int32_t Country = 0;
  int32_t Channel = 0;
  int32_t Band = -1;
  std::vector<int32_t> Ch24Us, Ch24Eu, Ch24Jp, Ch5Us, Ch5Eu, Ch5Jp;

  Core::Ref<Unit::Scrim> Scrim;
  Core::Ref<Views::Frame> Background;
  std::vector<Core::Ref<WidgetSet::RadioButton>> CountryRadios, ChannelRadios;
  Core::Ref<Unit::ListBox> ChannelBox;
  Core::Ref<WidgetSet::PushButton> OkButton;
  Core::Ref<WidgetSet::PushButton> CancelButton;
  Core::Ref<Unit::Vlist> ManualList;

 private:
  void SetChannelText(const Core::String& text);
  Core::String DefaultChannel() const { return Band == 0 ? u"1" : u"48"; }
};

}  // namespace Unit
