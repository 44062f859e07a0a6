/*
 * Builds a fixed 760x560 pop-up for choosing the regulatory country and an automatic or manual
 * channel, and keeps the chosen values in Country, Channel and the channel box text. Radio buttons
 * are bound through outlets to the OnGet/OnSet pairs, so selecting one calls OnSetCountry or
 * OnSetChannel. In manual mode, touching the channel box calls PresentManualList, which opens a
 * modal Vlist filled from Channels(Band, Country). Choosing a row, or touching outside the list,
 * calls DismissManualList, which copies the row text back and closes the list. Init loads the
 * stored values from the device before anything is shown.
 */
#include "gui/unit/wlan_advanced.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void WlanAdvanced::Init() {
  auto self = SelfAs<WlanAdvanced>();
  SetBounds(Core::Rect{0, 0, 760, 560}.Move({260, 120}));
  Scrim = Core::New<Unit::Scrim>();
  Background = Views::PutFrame(*this, {0, 0, 760, 560}, "Background", "BitmapRoundRect", Palette::Panel);
  Views::PutImage(*this, {25, 15, 75, 65}, "Icon", "BitmapCommonIcons40", 14, Palette::InkSoft);
  Views::PutText(*this, {85, 15, 700, 65}, "Title", "Wi-fi Advanced setting", Resources::FontE26(), Palette::InkSoft,
                 Views::AlignHorzLeft | Views::AlignVertCenter);
  Views::PutRect(*this, {20, 70, 740, 72}, "Separator", Palette::Grey);
  // The caption's view name and its shown text are the same string.
  auto caption = [&](Core::Rect r, const char* text) {
    Views::PutText(*this, r, text, text, Resources::FontN22(), Palette::Ink,
                   Views::AlignHorzLeft | Views::AlignVertCenter);
  };
  // The view name joins the property and the selector, for example "Country2", and the outlet ties
  // each button to the getter and setter pair. OnRelease plays only the tap sound; the value
  // itself changes through the outlet setter.
  auto radio = [&](Core::Rect r, const char* label, int32_t selector, const char* property,
                   int32_t (WlanAdvanced::*get)() const, void (WlanAdvanced::*set)(int32_t)) {
    auto b = Core::Put<WidgetSet::RadioButton>(*this, r, std::string(property) + std::to_string(selector));
    b->SetAppearance(Core::Auto<OrangeWidgets::RadioButton40>());
    b->SetLabel(label);
    b->SetSelector(selector);
    b->SetOutlet(Core::MakeOutlet<int32_t>(self, property, get, set));
    b->OnRelease = Core::Slot(self, &WlanAdvanced::OnRelease);
    return b;
  };
  caption({40, 90, 500, 130}, "Country (Region/Domain)");
  const char* countries[] = {"   US (Default)", "   Europe", "   Japan"};
  // The three country buttons sit 230 px apart, starting at x = 60, 290 and 520.
  for (int i = 0; i < 3; i++)
    CountryRadios.push_back(radio({60 + i * 230, 135, 280 + i * 230, 180}, countries[i], i, "Country",
                                  &WlanAdvanced::OnGetCountry, &WlanAdvanced::OnSetCountry));
  caption({40, 210, 500, 250}, "Channel selection");
  ChannelRadios.push_back(radio({60, 255, 300, 300}, "   Auto (Default)", 0, "Channel", &WlanAdvanced::OnGetChannel,
                                &WlanAdvanced::OnSetChannel));
  ChannelRadios.push_back(radio({60, 320, 300, 365}, "   Manual", 1, "Channel", &WlanAdvanced::OnGetChannel,
                                &WlanAdvanced::OnSetChannel));
  ChannelBox = Core::Put<Unit::ListBox>(*this, {320, 318, 520, 368}, "ChannelBox");
  ChannelBox->OnSetTheme(1);
  ChannelBox->OnTouch = Core::Slot(self, &WlanAdvanced::PresentManualList);
  CancelButton = Core::Put<WidgetSet::PushButton>(*this, {180, 470, 340, 525}, "CancelButton");
  OkButton = Core::Put<WidgetSet::PushButton>(*this, {420, 470, 580, 525}, "OkButton");
  CancelButton->SetLabel("Cancel");
  OkButton->SetLabel("OK");
  for (auto& b : {CancelButton, OkButton}) b->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());

  // All three countries share channels 1 to 11 on 2.4 GHz; on 5 GHz, US offers nine channels and
  // Europe and Japan the same four.
  const std::vector<int32_t> ch24 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  Ch24Us = Ch24Eu = Ch24Jp = ch24;
  Ch5Us = {36, 40, 44, 48, 149, 153, 157, 161, 165};
  Ch5Eu = Ch5Jp = {36, 40, 44, 48};

  // UnitWlanAdvanced_Init: the stored values.
  auto dev = Application::Device();
  Country = dev->GetWifiCountry();
  Channel = dev->GetWifiChannelMode();
  // The manual channel box can be used only in manual mode (Channel == 1).
  ChannelBox->OnSetDisabled(Channel == 0);
  if (Channel == 1) SetChannelText(Core::FromInt(dev->GetWifiManualChannel()));
  // The notifications come after both fields are set, so any view bound to "Country" or "Channel"
  // reads the loaded values.
  Core::NotifyObservers(this, "Country");
  Core::NotifyObservers(this, "Channel");
}

// Every branch returns a reference: an unknown band or country gets the function's static empty
// list, so the reference stays valid after the call.
const std::vector<int32_t>& WlanAdvanced::Channels(int32_t band, int32_t country) const {
  static const std::vector<int32_t> none;
  if (band == 0) return country == 0 ? Ch24Us : country == 1 ? Ch24Eu : country == 2 ? Ch24Jp : none;
  if (band == 1) return country == 0 ? Ch5Us : country == 1 ? Ch5Eu : country == 2 ? Ch5Jp : none;
  return none;
}

void WlanAdvanced::SetChannelText(const Core::String& text) { ChannelBox->Text->SetString(text); }

// Text that does not parse as an integer, such as an empty box, gives -1.
int32_t WlanAdvanced::ChannelNumber() const {
  const Core::String& t = ChannelBox->Text->GetString();
  return int32_t(Core::ParseInt(t, -1));
}

void WlanAdvanced::OnSetCountry(int32_t value) {
  // Picking the country that is already set returns early, so it does not reset the manual channel
  // text.
  if (value == Country) return;
  Country = value;
  // The old channel may not exist for the new country (149 is a US 5 GHz channel but not a Europe
  // one), so manual mode falls back to the default channel.
  if (Channel == 1) SetChannelText(DefaultChannel());
  Core::NotifyObservers(this, "Country");
}

void WlanAdvanced::OnSetChannel(int32_t mode) {
  // Unlike OnSetCountry, there is no early return, so choosing Manual again resets the text to the
  // default channel.
  Channel = mode;
  if (mode == 0) {
    ChannelBox->OnSetDisabled(true);
  } else {
    ChannelBox->OnSetDisabled(false);
    SetChannelText(DefaultChannel());
  }
  Core::NotifyObservers(this, "Channel");
}

void WlanAdvanced::OnRelease(Core::Object*) { Application::Device()->SoundTap(); }

void WlanAdvanced::PresentManualList(Core::Object*) {
  // A touch while a list is already open is ignored, so at most one list exists at a time.
  if (ManualList) return;
  Core::Root* root = GetRoot();
  if (!root) return;
  ManualList = Core::New<Unit::Vlist>();
  const auto& channels = Channels(Band, Country);
  // At most Items.size() (99) channels are copied into the list.
  for (size_t i = 0; i < channels.size() && i < ManualList->Items.size(); i++)
    ManualList->Items[i] = Core::FromInt(channels[i]);
  ManualList->OnSetNoItems(int32_t(channels.size()));
  ManualList->Slide->SetEnabled(false);
  // OnSelect fires both for a chosen row and for a touch outside the list; in both cases
  // DismissManualList closes it.
  ManualList->OnSelect = Core::Slot(SelfAs<WlanAdvanced>(), &WlanAdvanced::DismissManualList);
  root->PresentDialog(ManualList);
  ManualList->BeginModal();
}

void WlanAdvanced::DismissManualList(Core::Object*) {
  // The tap sounds even when no list is open.
  Application::Device()->SoundTap();
  if (!ManualList) return;
  int32_t row = ManualList->List->SelectedItem();
  // A row of -1, from a touch outside the list, leaves the channel text unchanged.
  if (row >= 0 && row < int32_t(ManualList->Items.size())) SetChannelText(ManualList->Items[row]);
  ManualList->EndModal();
  // The list is dismissed from the group it was presented in. It is then released, so the next
  // touch on the channel box can open a new one.
  if (Core::Group* owner = ManualList->Owner()) owner->DismissDialog(ManualList);
  ManualList.reset();
}

}  // namespace Unit
