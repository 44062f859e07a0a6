/*
 * Builds the tool parameter screen from a tab column, six content pages and two notice pages. Back
 * Home signals OnClose, and each other tab opens a page. Every page's show path first calls
 * ShowFor, which reads the device's current tool index. It reveals a notice in place of the page
 * when there is no tool or the tool's model is in the LN family. An observer on the device's
 * CurrTdx property hides all sub-screens and reopens the marked tab, so a tool change repeats that
 * check and re-reads the page.
 */
#include "edition1/gui/page/params/parameters.hpp"

#include "gui/application/device.hpp"
#include "native/model.h"
#include "resources/palette.hpp"

namespace ed1 {

namespace {

// Right of the 190 px tab column and below the 40 px status bar.
constexpr Core::Rect kContent{190, 40, 1280, 800};
constexpr int32_t kTabHeight = 108;

// Rows of kTabHeight under the status bar; the highlight 5 px inside its row.
Unit::MenuColumn::Place PlaceTab(int32_t i, int32_t) {
  // Tab 2, for example, spans y 256 to 364.
  const int32_t y = 40 + kTabHeight * i;
  // The first row gets -1 as its last value; every later row gets its own top y.
  return {{0, y, 190, y + kTabHeight},
          {5, y + 5, 185, y + kTabHeight - 5},
          {5, y + 5, 185, y + 63},
          {5, y + 60, 185, y + kTabHeight - 5},
          i > 0 ? y : -1};
}

const Unit::MenuColumn::Look kLook = {
    .backgroundBitmap = "BitmapRoundRectTopRight",
    .backgroundColor = Palette::Ink,
    .highlightColor = Palette::SelectedBlue,
    .iconBitmap = "BitmapCommonIcons60",
    .font = Resources::FontN22,
    .separatorColor = Palette::LineGrey,
    .place = PlaceTab,
};

}  // namespace

void Parameters::Init() {
  SetBounds({0, 0, 1280, 800});
  // Entries follow the order of the Tab enum, whose values are passed here and to Open and are
  // compared with Marked.
  BuildColumn(kLook,
              {
                  {.label = "Back\nHome",
                   .name = "BackHome",
                   .frame = 0,
                   .bitmap = "BitmapSettingIcons70",
                   .action = [this] { Core::signal(OnClose, this); }},
                  {.label = "Fastening", .name = "Fastening", .frame = 47, .page = "Fastening"},
                  {.label = "Advanced", .name = "Advanced", .frame = 48, .page = "Advanced"},
                  {.label = "Contoller", .name = "Controller", .frame = 4, .page = "Controller"},
                  {.label = "Multi\nSequence", .name = "Multiseq", .frame = 49, .page = "Multiseq"},
                  {.label = "Network", .name = "Network", .frame = 18, .page = "Network"},
                  {.label = "Barcode", .name = "Barcode", .frame = 58, .page = "Barcode"},
              },
              Fastening);
  // The two notice pages get no show or hide function; ShowFor reveals them directly.
  BuildPages(kContent, nullptr, Palette::Transparent,
             {
                 {"Fastening", MakeInto(FasteningPage), ShowRead(FasteningPage)},
                 {"Advanced", MakeInto(AdvancedPage), ShowRead(AdvancedPage)},
                 // Its pickers close with it.
                 {"Controller", MakeInto(ControllerPage), ShowRead(ControllerPage),
                  [this] {
                    ControllerPage->ClosePickers();
                    Conceal(*ControllerPage);
                  }},
                 {"Multiseq", MakeInto(MultiseqPage), ShowRead(MultiseqPage)},
                 {"Network", MakeInto(NetworkPage), ShowRead(NetworkPage)},
                 // Reads the tool's table behind its please-wait pop-up; its
                 // handlers stay off until it is shown.
                 {"Barcode", MakeInto(BarcodePage),
                  [this] {
                    // Not refreshed and revealed like the others; only its own Show runs, and only
                    // when ShowFor passes.
                    if (ShowFor()) BarcodePage->Show();
                  },
                  HideItself(BarcodePage)},
                 {"DoNotSupport", MakeInto(NotSupported)},
                 {"PleaseSelectTool", MakeInto(SelectTool)},
             });
  Core::AttachObserver(Core::Slot(SelfAs<Parameters>(), &Parameters::OnCurrTdxObs), Application::Device().get(),
                       "CurrTdx");
  Open(Fastening);
}

bool Parameters::ShowFor() {
  auto dev = Application::Device();
  int32_t tdx = dev->OnGetCurrTdx();
  if (tdx == -1) {
    Reveal(*SelectTool);
    return false;
  }
  if (ToolModel_Get(dev->GetToolType_ByTdx(tdx))->family == TOOL_FAMILY_LN) {
    Reveal(*NotSupported);
    return false;
  }
  return true;
}

void Parameters::OnCurrTdxObs(Core::Object*) {
  // Hiding first drops any notice left from the previous tool before the check runs again.
  HideAllSubScreen();
  if (Marked() != BackHome) {
    Open(Marked());
    return;
  }
  // With "Back Home" marked only a notice is shown.
  ShowFor();
}

}  // namespace ed1
