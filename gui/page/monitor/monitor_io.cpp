/*
 * Lays out the I/O monitor: three vertical lists (input functions, port numbers, output
 * functions), two LED columns between them and sixteen input-event handlers created disabled. The
 * lists fill their rows on demand, asking the device for each port's function name. While the
 * handlers are enabled, OnInputs moves a single input LED on each event. Refresh resets all 32
 * LEDs, the inputs from the device's input status and the outputs from out_val.
 */
#include "gui/page/monitor/monitor_io.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/monitor_io.hpp"
#include "gui/unit/monitor_io_no.hpp"
#include "kit/views/put.hpp"
#include "native/io.h"
#include "resources/palette.hpp"

namespace Page {

namespace {

// Sixteen 45-pixel rows from y 20 end at 20 + 16 × 45 = 740, the lists' bottom.
constexpr int32_t kTop = 20, kRowH = 45;
constexpr int32_t kBottom = kTop + MonitorIo::kPorts * kRowH;  // 740

}  // namespace

void MonitorIo::Init() {
  SetBounds({0, 0, 1090, 760});
  auto self = SelfAs<MonitorIo>();
  auto dev = Application::Device();
  Background = Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);

  // Indexes 0–15 are the inputs at x 437 and 16–31 the outputs at x 608, each in row i % 16, so
  // index 20 sits beside output row 4.
  for (int i = 0; i < 2 * kPorts; i++) {
    bool output = i >= kPorts;
    int32_t r = i % kPorts, x = output ? 608 : 437, y = kTop + kRowH * r;
    // Each LED starts in its On frame until Refresh or an input event sets it.
    Leds[i] = Views::PutImage(*this, {x, y, x + 45, y + 45}, output ? "OutputLed" : "InputLed", "BitmapLed45",
                              output ? OutputOn : InputOn, Graphics::White);
  }
  for (int k = 0; k < kPorts; k++) {
    // Handler k listens to the device's input event k, switched off until EnableEvent.
    InputHandlers[k] = Core::New<Core::SystemEventHandler>();
    InputHandlers[k]->SetEvent(dev->InputEvents[k]);
    InputHandlers[k]->OnEvent = Core::Slot(self, &MonitorIo::OnInputs);
    InputHandlers[k]->Enabled = false;
  }

  // Builds one list of 45-pixel rows: rows come from the given factory and are filled by the given
  // load slot.
  auto list = [&](int32_t x1, int32_t x2, const char* name, void (MonitorIo::*load)(Core::Object*),
                  std::function<Core::Ref<Core::Group>()> rows) {
    auto l = Core::Put<Core::VerticalList>(*this, {x1, kTop, x2, kBottom}, name);
    l->SetItemHeight(kRowH);
    l->SetItemClass(std::move(rows));
    l->OnLoadItem = Core::Slot(self, load);
    return l;
  };
  // A shared factory for the input and output lists; each call makes a new row.
  auto ioRow = [] { return std::static_pointer_cast<Core::Group>(Core::New<Unit::MonitorIo>()); };
  InputList = list(25, 425, "InputList", &MonitorIo::OnLoadInput, ioRow);
  NoList = list(495, 595, "NoList", &MonitorIo::OnLoadNo,
                [] { return std::static_pointer_cast<Core::Group>(Core::New<Unit::MonitorIoNo>()); });
  OutputList = list(665, 1065, "OutputList", &MonitorIo::OnLoadOutput, ioRow);
  // Sixteen items each, so every row lines up with its LEDs.
  for (auto& l : {InputList, NoList, OutputList}) l->SetNoOfItems(kPorts);
}

void MonitorIo::Refresh() {
  auto dev = Application::Device();
  for (int i = 0; i < kPorts; i++) Leds[i]->SetFrameNumber(dev->GetInputStatus(i) ? InputOn : InputOff);
  for (int i = 0; i < kPorts; i++) Leds[kPorts + i]->SetFrameNumber(out_val[i] ? OutputOn : OutputOff);
}

void MonitorIo::EnableEvent() {
  for (auto& h : InputHandlers) h->Enabled = true;
}

void MonitorIo::DisableEvent() {
  for (auto& h : InputHandlers) h->Enabled = false;
}

void MonitorIo::OnInputs(Core::Object* sender) {
  auto* h = dynamic_cast<Core::SystemEventHandler*>(sender);
  auto data = h ? std::dynamic_pointer_cast<Unit::IoEventData>(h->Context) : nullptr;
  // Ignores events without IoEventData and port numbers outside 0–15, so only the input half of
  // Leds is touched.
  if (!data || data->No < 0 || data->No >= kPorts) return;
  Leds[data->No]->SetFrameNumber(data->Level ? InputOn : InputOff);
}

void MonitorIo::OnLoadNo(Core::Object*) {
  auto row = std::dynamic_pointer_cast<Unit::MonitorIoNo>(NoList->CurrentView);
  if (!row) return;
  // Numbers are 1-based: item 0 shows "1".
  row->Text->SetString(Core::FromInt(NoList->CurrentItem + 1));
  row->SetSize({NoList->Bounds().W(), kRowH});
}

namespace {

// A function row: the input (0) or output (1) form, the name, the connector
// only beside a name; an input's name leans towards its LED.
void LoadRow(const Core::Ref<Core::VerticalList>& list, int32_t io, const Core::String& name) {
  auto row = std::dynamic_pointer_cast<Unit::MonitorIo>(list->CurrentView);
  if (!row) return;
  row->OnSetIO(io);
  row->Text->SetString(name);
  // An unnamed port shows no connector.
  row->Connector->SetVisible(!name.empty());
  // Only a named input row is aligned right, towards the input LEDs.
  if (io == 0 && !name.empty()) row->Text->SetAlignment(Views::AlignHorzRight | Views::AlignVertCenter);
  row->SetSize({list->Bounds().W(), kRowH});
}

}  // namespace

void MonitorIo::OnLoadInput(Core::Object*) {
  LoadRow(InputList, 0, Application::Device()->GetSysInputName(InputList->CurrentItem));
}

void MonitorIo::OnLoadOutput(Core::Object*) {
  LoadRow(OutputList, 1, Application::Device()->GetSysOutName(OutputList->CurrentItem));
}

}  // namespace Page
