/*
 * Builds the vendor page: labels on the left, a serial text box bound through an outlet to
 * PP_Serial, and a Start button for the touch test. Only when the edition enables map controls
 * does it add a Delete-all-XML button and the param-on-operation switch. All buttons share
 * OnRelease, which tells them apart by sender. Deletion goes through a question pop-up whose tag
 * CloseConfirm checks. The touch test is presented modally on the root until it signals its close
 * slot.
 */
#include "gui/page/system/system_vendor.hpp"

#include "gui/application/device_props.hpp"
#include "gui/application/edition.hpp"
#include "gui/page/settings/pages_edition.hpp"
#include "gui/unit/message_popups.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

void SystemVendor::Init() {
  auto self = SelfAs<SystemVendor>();
  auto dev = Application::Device();
  SetBounds({0, 0, 1090, 760});
  Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);
  // The map removal and "param on operation" only where the program has maps.
  bool maps = PagesEdition().vendorMapControls;
  const char* labels[] = {"Enter product serial number   :", "Enter touch test mode   :", "Delete all XML   :",
                          "Parameter on operation   :"};
  // Two or four labels, 110 apart at 60, 170, 280 and 390, each level with the control beside it.
  for (int32_t i = 0; i < (maps ? 4 : 2); i++) {
    int32_t y = 60 + i * 110;
    Views::PutText(*this, {60, y, 500, y + 70}, std::string("Label") + std::to_string(i), labels[i],
                   Resources::FontN25(), Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
  }
  SerialBox = Core::Put<Unit::TextBoxRound>(*this, {500, 60, 1030, 130}, "Serial");
  SerialBox->Caption = u"Serial number";
  // Edits made in the box reach OnSetPP_Serial through this outlet, and the box reads the value
  // back through OnGetPP_Serial.
  SerialBox->OnSetOutlet(Core::MakeOutlet<Core::String>(self, "PP_Serial", &SystemVendor::OnGetPP_Serial,
                                                        &SystemVendor::OnSetPP_Serial));
  StartButton = Core::Put<WidgetSet::PushButton>(*this, {500, 182, 760, 228}, "Start");
  StartButton->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Medium>());
  StartButton->SetLabel("Start");
  StartButton->OnRelease = Core::Slot(self, &SystemVendor::OnRelease);
  if (maps) {
    DeleteXmlButton = Core::Put<WidgetSet::PushButton>(*this, {500, 292, 760, 338}, "DeleteXml");
    DeleteXmlButton->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Medium>());
    DeleteXmlButton->SetLabel("Delete all XML");
    DeleteXmlButton->OnRelease = Core::Slot(self, &SystemVendor::OnRelease);
    ParamSwitch = Core::Put<WidgetSet::ToggleButton>(*this, {500, 390, 640, 450}, "ParamOnOperation");
    ParamSwitch->SetAppearance(Core::Auto<OrangeWidgets::Switch40>());
    // The switch writes the property through its outlet; OnRelease then saves the settings.
    ParamSwitch->SetOutlet(Application::Prop::ParamOnOperation.Outlet());
    ParamSwitch->OnRelease = Core::Slot(self, &SystemVendor::OnRelease);
  }

  // PP_Serial is loaded from the vendor record before the box is given its string.
  PP_Serial = dev->GetVendorInfo()->Info;
  SerialBox->OnSetString(PP_Serial);
}

void SystemVendor::OnSetPP_Serial(Core::String text) {
  auto dev = Application::Device();
  PP_Serial = text;
  dev->GetVendorInfo()->Info = text;
  dev->SetVendorInfo();
}

void SystemVendor::OnRelease(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  // Without map controls, DeleteXmlButton and ParamSwitch are null. This early return keeps a null
  // sender from matching them.
  if (!sender) return;
  if (sender == StartButton.get()) PresentTouchTest();
  else if (sender == DeleteXmlButton.get()) OpenConfirm(u"Delete all XML?", u"delete all xml");
  else if (sender == ParamSwitch.get()) dev->SaveSetting();
}

void SystemVendor::OpenConfirm(const Core::String& message, const Core::String& tag) {
  if (auto root = GetRoot())
    Unit::OpenQuestion(*root, Confirm, {}, message, tag, Core::Slot(SelfAs<SystemVendor>(), &SystemVendor::CloseConfirm));
}

void SystemVendor::CloseConfirm(Core::Object* sender) {
  // CloseQuestion returns the closed pop-up or null. Only OK on the pop-up tagged "delete all xml"
  // deletes anything.
  auto c = Unit::CloseQuestion(Confirm);
  // The maps of the working folder; the families then have none.
  if (c && sender == c->OkButton.get() && c->Tag == u"delete all xml") Application::GuiEdition().deleteAllMaps();
}

void SystemVendor::PresentTouchTest() {
  auto root = GetRoot();
  // Only one touch test can be open at a time, because TouchTestPage is cleared only in
  // DismissTouchTest.
  if (TouchTestPage || !root) return;
  TouchTestPage = Core::New<Page::TouchTest>();
  TouchTestPage->OnClose = Core::Slot(SelfAs<SystemVendor>(), &SystemVendor::DismissTouchTest);
  root->PresentDialog(TouchTestPage);
  TouchTestPage->BeginModal();
}

void SystemVendor::DismissTouchTest(Core::Object*) {
  auto page = TouchTestPage;
  if (!page) return;
  // TouchTestPage is cleared before EndModal so a later Start can open a new test. The local page
  // keeps the object alive for the dismiss call.
  TouchTestPage.reset();
  page->EndModal();
  if (auto root = GetRoot()) root->DismissDialog(page);
}

}  // namespace Page
