/*
 * Runs the pull-down panel: brightness and volume choices, the registered tools with their
 * temperature readings, and, for administrators, the tool editor and per-tool parameter backup and
 * restore. A tap on a backup or restore column opens a folder or file picker; its OK handler
 * stores the path, opens the wait popup and restarts a one-shot timer. TimerDownProc or
 * TimerUpProc then do the register reads or writes and finish through EndRun or Fail. Areas
 * decides the layout: with fixed set, fixed register blocks and the short file header are used;
 * otherwise text ranges named by the version, backup and restore functions. ParamTdx, BackupPath,
 * RestorePath and BarcodeOnly carry the choice from the tap to the timer, and the temperature
 * timer is paused during a run.
 */
#include "gui/page/operation/top_down_box.hpp"

#include <time.h>

#include <cstdio>

#include "gui/application/device.hpp"
#include "gui/unit/message_popups.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "gui/application/device_props.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"
#include "gui/page/operation/param_file.hpp"
#include "gui/unit/tool_text.hpp"
#include "native/model.h"

namespace Page {

using Graphics::Hex;
using Unit::SelectToolsItem;

namespace {

constexpr Graphics::Color kDark = Palette::Ink;
// The list runs from y 290 to 290 + 8*60 = 770.
constexpr int32_t kListTop = 290, kRowHeight = 60, kListRows = 8;
constexpr int32_t kRegTemperature = 3313;

// A property's outlet whose writes also tell the property's observers (the
// other radio buttons): brightness and volume are applied and saved by their
// setters, which notify nobody.
Core::Outlet<int32_t> Notifying(Core::Outlet<int32_t> out) {
  // Wraps the setter: it calls the original and then notifies the property's observers on the
  // object, if the object still exists.
  auto set = out.set;
  auto object = out.object;
  const char* property = out.property;
  out.set = [set, object, property](const int32_t& v) {
    set(v);
    if (auto o = object.lock()) Core::NotifyObservers(o.get(), property);
  };
  return out;
}

// A missing area function reads as an empty text, which callers take as "not configured".
Core::String AreaText(Core::String (*area)(int32_t), int32_t type) { return area ? area(type) : Core::String(); }

}  // namespace

Core::Ref<Core::SimpleTouchHandler> TopDownBox::Area(Core::Rect r, const char* name) {
  auto a = Core::Put<Core::SimpleTouchHandler>(*this, r, name);
  // Every area's release goes to TouchHandler, which tells the areas apart by sender.
  a->OnRelease = Core::Slot(SelfAs<TopDownBox>(), &TopDownBox::TouchHandler);
  // An upward wipe that starts on an area still closes the panel.
  a->RetargetCondition = Core::WipeUp;
  return a;
}

void TopDownBox::Init() {
  SetBounds({0, 0, 1280, 800});
  auto self = SelfAs<TopDownBox>();
  auto dev = Application::Device();
  const uint32_t left = Views::AlignHorzLeft | Views::AlignVertCenter;
  // The area functions are fetched once, here; any of them may be null.
  Areas = TopDownBoxAreas();

  Background = Views::PutRect(*this, {0, 0, 1280, 800}, "Background", Palette::FaceLight);
  WipeHandler = Core::Put<Core::WipeTouchHandler>(*this, {0, 0, 1280, 800}, "WipeHandler");
  WipeHandler->Directions = Core::WipeUp;
  // An upward wipe anywhere on the panel closes it through OnTop.
  WipeHandler->OnWipe = Core::Slot(self, &TopDownBox::OnTop);

  // Brightness and volume.
  Views::PutText(*this, {30, 25, 230, 85}, "Brightness", "Brightness", Resources::FontE25(), kDark, left);
  Views::PutText(*this, {30, 95, 230, 155}, "Volume", "Volume", Resources::FontE25(), kDark, left);
  // Each button selects its index, so the shared outlet stores 0 to 3 for brightness and 0 to 4
  // for volume; every button also sounds a tap on release.
  auto radio = [&](Core::Rect r, const char* label, int32_t value, const Core::Outlet<int32_t>& outlet) {
    auto b = Core::Put<WidgetSet::RadioButton>(*this, r, label);
    b->SetAppearance(Core::Auto<OrangeWidgets::RadioButton40>());
    b->SetLabel(label);
    b->SetSelector(value);
    b->SetOutlet(outlet);
    b->OnRelease = Core::Slot(self, &TopDownBox::OnRelease);
    return b;
  };
  auto brightness = Notifying(Application::Prop::Brightness.Outlet());
  const char* const brightnessLabels[] = {"   25 %%", "   50 %%", "   75 %%", "   100 %%"};
  for (int i = 0; i < 4; i++)
    BrightnessButtons[i] = radio({240 + i * 160, 30, 390 + i * 160, 80}, brightnessLabels[i], i, brightness);
  auto volume = Notifying(Application::Prop::Volume.Outlet());
  const char* const volumeLabels[] = {"   Mute", "   25 %%", "   50 %%", "   75 %%", "   100 %%"};
  for (int i = 0; i < 5; i++)
    VolumeButtons[i] = radio({240 + i * 160, 100, 390 + i * 160, 150}, volumeLabels[i], i, volume);
  auto divider = Core::New<Views::Line>();
  divider->SetPoints({20, 170}, {1260, 170});
  divider->SetColor(Palette::FaceGrey);
  Add(divider);

  // The registered tools.
  Views::PutText(*this, {30, 180, 420, 235}, "CountCaption", "Total Connected / Registerd : ", Resources::FontN25(),
                 kDark, left);
  CountText = Views::PutText(*this, {420, 180, 700, 235}, "Count", "0 / 0 ea", Resources::FontE25(), kDark, left);
  EditIcon = Views::PutImage(*this, {1200, 180, 1250, 230}, "EditIcon", "BitmapCommonIcons50", 28, kDark);
  Views::PutRect(*this, {0, kListTop - 45, 1280, kListTop}, "Header", Palette::TileGrey);
  struct Head {
    const char* text;
    int from, to;
  };
  // The Backup heading spans both the backup and the restore columns.
  const Head heads[] = {{"Name", SelectToolsItem::Name, SelectToolsItem::Name},
                        {"S/N", SelectToolsItem::Serial, SelectToolsItem::Serial},
                        {"Model", SelectToolsItem::Model, SelectToolsItem::Model},
                        {"F/W ver", SelectToolsItem::Firmware, SelectToolsItem::Firmware},
                        {"IP address", SelectToolsItem::Ip, SelectToolsItem::Ip},
                        {"Port", SelectToolsItem::Port, SelectToolsItem::Port},
                        {"MAC address", SelectToolsItem::Mac, SelectToolsItem::Mac},
                        {"Backup", SelectToolsItem::Backup, SelectToolsItem::Restore}};
  for (auto& h : heads)
    Views::PutText(*this, {SelectToolsItem::kColX[h.from], kListTop - 45, SelectToolsItem::kColX[h.to + 1], kListTop},
                   h.text, h.text, Resources::FontN22(), kDark);
  ToolList = Core::Put<Core::VerticalList>(*this, {0, kListTop, 1280, kListTop + kListRows * kRowHeight}, "ToolList");
  ToolList->SetItemHeight(kRowHeight);
  ToolList->SetItemClass<SelectToolsItem>();
  ToolList->OnLoadItem = Core::Slot(self, &TopDownBox::OnLoadTools);
  Views::PutRect(*this, {590, 780, 690, 786}, "Grip", Palette::Grey);

  // Touch areas: the list, and above it the backup and restore columns and the editor's icon.
  ListArea = Area(ToolList->Bounds(), "ListArea");
  auto column = [&](int c) {
    return Core::Rect{SelectToolsItem::kColX[c], kListTop, SelectToolsItem::kColX[c + 1], ToolList->Bounds().y2};
  };
  BackupArea = Area(column(SelectToolsItem::Backup), "BackupArea");
  RestoreArea = Area(column(SelectToolsItem::Restore), "RestoreArea");
  EditArea = Area({1180, 172, 1270, 238}, "EditArea");

  TempTimer = Core::New<Core::Timer>();
  TempTimer->SetPeriod(3000);
  TempTimer->SetBegin(100);
  TempTimer->OnTrigger = Core::Slot(self, &TopDownBox::TempTimerProc);
  ToolEventHandler = Core::New<Core::SystemEventHandler>();
  ToolEventHandler->OnEvent = Core::Slot(self, &TopDownBox::UpdateRegtoolsProc);
  ToolEventHandler->SetEvent(dev->UpdateRegtoolsEvent);

  // The administrator's functions.
  bool admin = dev->AccessLevel > 0;
  // Non-administrators get no editor, backup or restore: the areas are disabled and the edit icon
  // hidden.
  for (auto& a : {EditArea, BackupArea, RestoreArea}) a->SetEnabled(admin);
  EditIcon->SetVisible(admin);
  // The list is filled before the first temperature read.
  RefreshTools(nullptr);
  TempTimer->SetEnabled(true);
  // The down and up timers run one backup or restore each. They are started by the picker handlers
  // with a disable then enable, and disabled first thing in their procs, so the work runs after
  // the handler that opened the wait popup returns.
  DownTimer = Core::New<Core::Timer>();
  DownTimer->SetPeriod(0);
  DownTimer->SetBegin(100);
  DownTimer->OnTrigger = Core::Slot(self, &TopDownBox::TimerDownProc);
  UpTimer = Core::New<Core::Timer>();
  UpTimer->SetPeriod(0);
  UpTimer->SetBegin(100);
  UpTimer->OnTrigger = Core::Slot(self, &TopDownBox::TimerUpProc);
}

void TopDownBox::RefreshTools(Core::Object*) {
  auto dev = Application::Device();
  // At most eight rows. The connected count sums GetTdxToolConn over the shown tools.
  int32_t n = std::min(dev->GetRegtoolsLen(), kListRows), connected = 0;
  for (int32_t i = 0; i < n; i++) connected += dev->GetTdxToolConn(i);
  ToolList->SetNoOfItems(n);
  // A current tool beyond the list leaves no row selected.
  ToolList->SetSelectedItem(dev->OnGetCurrTdx() < n ? dev->OnGetCurrTdx() : -1);
  ToolList->InvalidateAll();
  CountText->SetString(Core::FromInt(connected) + u" / " + Core::FromInt(n) + u" ea");
}

void TopDownBox::UpdateRegtoolsProc(Core::Object* sender) { RefreshTools(sender); }

void TopDownBox::OnLoadTools(Core::Object*) {
  auto row = std::dynamic_pointer_cast<SelectToolsItem>(ToolList->CurrentView);
  int32_t i = ToolList->CurrentItem;
  if (!row || i < 0) return;
  auto dev = Application::Device();
  auto tool = dev->GetRegToolInfo(i);
  // A missing record is shown as an empty one.
  if (!tool) tool = Core::New<Unit::RegToolInfo>();
  row->ShowTool(i, *tool);
  // A row in status 2 shows dashes for firmware, IP and port; the MAC is always shown.
  bool reachable = row->Status != 2;
  row->Texts[SelectToolsItem::Firmware]->SetString(reachable ? Unit::ToolFirmwareText(tool->FwVersion) : u"-");
  row->Texts[SelectToolsItem::Ip]->SetString(reachable ? Unit::ToolIpText(tool->Ip) : u"-");
  row->Texts[SelectToolsItem::Port]->SetString(reachable ? Core::FromInt(tool->Port) : u"-");
  row->Texts[SelectToolsItem::Mac]->SetString(Unit::ToolMacText(tool->Mac));
  // The last reading kept by TempTimerProc, so a reloaded row shows it at once.
  row->Texts[SelectToolsItem::Reading]->SetString(i < 8 ? Temperatures[i] : u"");
  // The backup and restore icons appear only for administrators and tools Offered accepts.
  bool offered = dev->AccessLevel > 0 && Offered(i, *tool);
  row->BackupIcon->SetVisible(offered);
  row->RestoreIcon->SetVisible(offered);
}

void TopDownBox::TempTimerProc(Core::Object*) {
  auto dev = Application::Device();
  int32_t n = std::min(dev->GetRegtoolsLen(), kListRows);
  for (int32_t i = 0; i < n; i++) {
    // "-" when the tool is not connected or the read fails. A value is shown divided by ten with
    // one decimal: 253 gives "25.3".
    Core::String reading = u"-";
    if (dev->GetTdxToolConn(i) && dev->MbusReadTdx(i, kRegTemperature, 1) == 0)
      reading = Core::FromFloat(dev->MbusGetDataTdx(i, kRegTemperature) / 10.0, 1);
    Temperatures[i] = reading;
    // Only rows that currently have a view are updated; others pick the value up from Temperatures
    // when loaded.
    if (auto row = std::dynamic_pointer_cast<SelectToolsItem>(ToolList->ViewForItem(i)))
      row->Texts[SelectToolsItem::Reading]->SetString(reading);
  }
}

bool TopDownBox::Offered(int32_t tdx, const Unit::RegToolInfo& tool) const {
  // Without a fixed layout every tool is offered. With one, only a connected tool whose type has
  // blocks is offered.
  if (!Areas.fixed) return true;
  return !Areas.fixed(tool.ModelType).empty() && Application::Device()->GetTdxToolConn(tdx);
}

int32_t TopDownBox::ToolAt(const Core::SimpleTouchHandler& area) const {
  return ToolList->TappedItem(area);
}

void TopDownBox::TouchHandler(Core::Object* sender) {
  auto dev = Application::Device();
  auto* area = dynamic_cast<Core::SimpleTouchHandler*>(sender);
  if (area && !area->ReleasedOver()) return;  // slid off, or the touch became a wipe
  // Any tap on a row sounds, but a tool that is not connected is ignored. A connected one is made
  // current, if it isn't already, and the panel closes.
  if (area == ListArea.get()) {
    int32_t tdx = ToolAt(*area);
    if (tdx < 0) return;
    dev->SoundTap();
    if (!dev->GetTdxToolConn(tdx)) return;
    if (tdx != dev->OnGetCurrTdx()) {
      ToolList->SetSelectedItem(tdx);
      dev->OnSetCurrTdx(tdx);
    }
    Core::signal(OnClose, this);
  } else if (area == EditArea.get()) {
    dev->SoundTap();
    // The editor is made once and kept. With no factory, an error is shown instead.
    if (!EditWin && MakeEditToolList) EditWin = MakeEditToolList(Core::Slot(SelfAs<TopDownBox>(), &TopDownBox::DismissEditWin));
    if (!EditWin) {
      OpenDialog1(u"Error", u"Not available.", u"Edit");
      return;
    }
    PresentDialog(EditWin);
    EditWin->BeginModal();
  } else if (area == BackupArea.get() || area == RestoreArea.get()) {
    int32_t tdx = ToolAt(*area);
    auto tool = tdx < 0 ? nullptr : dev->GetRegToolInfo(tdx);
    // None offered for the tool: its icons are hidden, and the tap is not answered.
    if (!tool || !Offered(tdx, *tool)) return;
    dev->SoundTap();
    if (!dev->GetTdxToolConn(tdx)) return;
    // Kept for the timer procs and the file picker.
    ParamTdx = tdx;
    // A fixed layout's name gives the firmware as its file's firmware line does.
    Core::String firmware = Areas.fixed ? Core::FromNative(ParamFile::Firmware(tool->FwVersion).c_str())
                                        : Unit::ToolFirmwareText(tool->FwVersion);
    // The firmware part follows the chosen format; with the fixed layout, firmware 1405 gives
    // "_FW1.40.5.csv".
    Core::String model = Unit::ToolModelText(tool->ModelType, tool->ModelNumber) + u"_FW" + firmware + u".csv";
    if (area == BackupArea.get())
      OpenSelectFolder(Areas.fixed ? tool->Name + u"_" + model : u"Params_" + model);
    else
      OpenSelectFile(u".csv");
  } else {
    std::printf("Page::TopDownBox.TouchHandler(line.113) : Unknown sender\n");
  }
}

void TopDownBox::DismissEditWin(Core::Object*) {
  // The list is refreshed and the editor closed before the registered tools are saved.
  RefreshTools(nullptr);
  if (EditWin) {
    EditWin->EndModal();
    DismissDialog(EditWin);
  }
  Application::Device()->SaveRegTools();
}

void TopDownBox::OnTop(Core::Object*) { Core::signal(OnClose, this); }

void TopDownBox::OnRelease(Core::Object*) { Application::Device()->SoundTap(); }

void TopDownBox::OpenDialog1(const Core::String& title, const Core::String& text, const Core::String& tag) {
  // ErrorPopup holds the one message; its button closes it through CloseDialog1.
  Unit::OpenMessage(*this, ErrorPopup, title, text, tag, Core::Slot(SelfAs<TopDownBox>(), &TopDownBox::CloseDialog1));
}

void TopDownBox::CloseDialog1(Core::Object*) { Unit::CloseMessage(ErrorPopup); }

// ---- parameter backup and restore -----------------------------------------------

namespace {
// Registers are read in blocks of up to 120.
constexpr int32_t kReadBlock = 120;
// The barcode table has 30 entries. Writing an entry's number to 5000 selects it, and a restore
// ends each entry by writing 1 to 5006.
constexpr int32_t kBarcodeEntries = 30, kRegBarcodeIndex = 5000, kRegBarcodeStore = 5006;
const Core::String kNoCare = u"do not care";
}  // namespace

void TopDownBox::ClosePicker(const Core::Ref<Core::Group>& picker) {
  // The picker is dismissed before its scrim; PickerScrim is then dropped.
  if (picker) {
    picker->EndModal();
    DismissDialog(picker);
  }
  if (PickerScrim) DismissDialog(PickerScrim);
  PickerScrim.reset();
}

void TopDownBox::OpenSelectFolder(const Core::String& fileName) {
  // A second tap while a folder picker is open is ignored.
  if (SelectFolder) return;
  auto self = SelfAs<TopDownBox>();
  PickerScrim = Core::New<Unit::Scrim>();
  SelectFolder = Core::New<Unit::P2P_SelectFolder>();
  SelectFolder->OnSetFilename(fileName);
  SelectFolder->OnSetFileEntry(true);
  SelectFolder->PlainNames = Areas.plainNames;
  SelectFolder->Scrim = PickerScrim;
  SelectFolder->StatusBarCover = true;
  SelectFolder->OkButton->OnRelease = Core::Slot(self, &TopDownBox::CloseSelectFolder);
  SelectFolder->CancelButton->OnRelease = Core::Slot(self, &TopDownBox::CloseSelectFolder);
  PresentDialog(PickerScrim);
  PresentDialog(SelectFolder, nullptr, nullptr, true);
  SelectFolder->BeginModal();
}

void TopDownBox::CloseSelectFolder(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  if (!SelectFolder) return;
  if (sender != SelectFolder->OkButton.get()) {
    ClosePicker(SelectFolder);
    SelectFolder.reset();
    return;
  }
  Core::String folder = SelectFolder->FolderPath();
  Core::String name = SelectFolder->OnGetFilename();
  Core::String error = SelectFolder->SaveError();
  // On a save error the picker stays open under the message.
  if (!error.empty()) {
    OpenDialog1(u"Error", error, kNoCare);
    return;
  }
  // A name not ending in ".csv" gets it appended: "params" becomes "params.csv".
  if (name.size() < 4 || name.compare(name.size() - 4, 4, u".csv") != 0) {
    name += u".csv";
    SelectFolder->OnSetFilename(name);
  }
  OpenWait();
  BackupPath = folder + u"/" + name;
  // Disabling first restarts the timer even if it was still running.
  DownTimer->SetEnabled(false);
  DownTimer->SetEnabled(true);
  ClosePicker(SelectFolder);
  SelectFolder.reset();
}

void TopDownBox::OpenSelectFile(const Core::String& extension) {
  if (SelectFile) return;
  auto self = SelfAs<TopDownBox>();
  auto dev = Application::Device();
  int32_t type = dev->GetToolType_ByTdx(ParamTdx);
  PickerScrim = Core::New<Unit::Scrim>();
  SelectFile = Core::New<Unit::P2P_SelectFile>();
  // The barcode-only choice is offered for the fixed layout or a tool of the KJ family.
  bool option = Areas.fixed || ToolModel_Get(type)->family == TOOL_FAMILY_KJ;
  SelectFile->BarcodeOption->SetVisible(option);
  SelectFile->BarcodeOption->SetEnabled(option);
  SelectFile->Extension = extension;
  SelectFile->Scrim = PickerScrim;
  SelectFile->StatusBarCover = true;
  SelectFile->OkButton->OnRelease = Core::Slot(self, &TopDownBox::CloseSelectFile);
  SelectFile->CancelButton->OnRelease = Core::Slot(self, &TopDownBox::CloseSelectFile);
  PresentDialog(PickerScrim);
  PresentDialog(SelectFile, nullptr, nullptr, true);
  SelectFile->BeginModal();
}

void TopDownBox::CloseSelectFile(Core::Object* sender) {
  Application::Device()->SoundTap();
  if (!SelectFile) return;
  if (sender == SelectFile->OkButton.get()) {
    Core::String path = SelectFile->FilePath();
    // With no file chosen the picker stays open.
    if (path.empty()) {
      OpenDialog1(u"Error", u"Please select file to load.", kNoCare);
      return;
    }
    // The choice is read before the picker is dropped. Cancel skips to closing it without a run.
    BarcodeOnly = SelectFile->BarcodeOnlyOutlet.Get();
    OpenWait();
    RestorePath = path;
    UpTimer->SetEnabled(false);
    UpTimer->SetEnabled(true);
  }
  ClosePicker(SelectFile);
  SelectFile.reset();
}

void TopDownBox::OpenWait() { Unit::OpenPopup(Wait, *this); }

void TopDownBox::EndRun(bool ok) {
  // The success sound plays only when a run succeeds and the wait popup is open.
  if (Wait) {
    // The fixed layout's program closes with the tap sound.
    if (ok && Areas.fixed)
      Application::Device()->SoundTap();
    else if (ok)
      Application::Device()->SoundOk();
    Unit::ClosePopup(Wait);
  }
  // The temperature timer resumes after every run, good or failed.
  TempTimer->SetEnabled(true);
}

void TopDownBox::Fail(const Core::String& message, const Core::String& tag) {
  EndRun(false);
  // An empty message gives only the failure sound, with no dialog.
  if (message.empty())
    Application::Device()->SoundNg();
  else
    OpenDialog1(u"Error", message, tag);
}

void TopDownBox::TimerDownProc(Core::Object*) {
  auto dev = Application::Device();
  // The area settings are reloaded before each run.
  if (Areas.load) Areas.load();
  DownTimer->SetEnabled(false);
  int32_t tdx = ParamTdx;
  auto tool = dev->GetRegToolInfo(tdx);
  // A missing tool reads as type 0.
  int32_t type = tool ? tool->ModelType : 0;
  if (Areas.fixed) {
    if (tool)
      TimerDownFixed(tdx, *tool);
    else
      Fail({}, {});
    return;
  }
  // No version text means the type has no area configuration.
  if (AreaText(Areas.version, type).empty()) {
    Fail(u"No backup area specified.\nPlease check the System > XML.", {});
    return;
  }
  TempTimer->SetEnabled(false);
  // The backup area is "first~last", such as "100~350". A side with no leading number parses as
  // -1, and both must be positive with first below last; otherwise the run fails with only the
  // sound.
  std::string range = Core::ToNative(AreaText(Areas.backup, type), 256);
  size_t tilde = range.find('~');
  if (tilde == std::string::npos) {
    Fail({}, {});
    return;
  }
  auto number = [](const std::string& t) {
    char* end = nullptr;
    long v = strtol(t.c_str(), &end, 10);
    return end == t.c_str() ? -1L : v;
  };
  long first = number(range.substr(0, tilde)), last = number(range.substr(tilde + 1));
  if (!(first > 0 && last > 0 && first < last)) {
    Fail({}, {});
    return;
  }
  std::vector<uint16_t> values;
  // Reads at most 120 at a time: 100~350 reads 120 from 100, 120 from 220 and 11 from 340, 251
  // values in all.
  for (long at = first; at <= last; at += kReadBlock) {
    int32_t count = int32_t(std::min<long>(kReadBlock, last - at + 1));
    // Any failed read ends the run before a file is written.
    if (dev->MbusReadTdx(tdx, int32_t(at), count) != 0) {
      Fail(u"Communication fail", kNoCare);
      return;
    }
    for (int32_t i = 0; i < count; i++) values.push_back(dev->MbusGetDataTdx(tdx, int32_t(at) + i));
  }
  time_t now = time(nullptr);
  struct tm tm {};
  // The header's date is the local date when the backup is taken.
  localtime_r(&now, &tm);
  std::string text = ParamFile::Header(type, tool->ModelNumber, Core::ToNative(tool->ReportedName, 17),
                                       tool->FwVersion, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  // One line per register from first to last, in order.
  for (long i = 0; i <= last - first; i++) text += ParamFile::Line(int32_t(first + i), values[size_t(i)]);
  FinishBackup(tdx, type, text);
}

void TopDownBox::TimerDownFixed(int32_t tdx, const Unit::RegToolInfo& tool) {
  auto dev = Application::Device();
  TempTimer->SetEnabled(false);
  int32_t type = tool.ModelType;
  std::string text = ParamFile::ShortHeader(type, tool.ModelNumber, tool.FwVersion);
  // Each fixed block is read in one request and written out register by register.
  for (const auto& [first, count] : Areas.fixed(type)) {
    if (dev->MbusReadTdx(tdx, first, count) != 0) {
      Fail(u"Communication fail", kNoCare);
      return;
    }
    for (int32_t r = first; r < first + count; r++) text += ParamFile::Line(r, dev->MbusGetDataTdx(tdx, r));
  }
  FinishBackup(tdx, type, text);
}

void TopDownBox::FinishBackup(int32_t tdx, int32_t type, std::string& text) {
  auto dev = Application::Device();
  // Models with a barcode table add, per entry, the index line, registers 5001 to 5003 and 5007 to
  // 5038, then 5006 set to 1. Restoring in file order therefore selects, fills and stores each
  // entry in turn.
  if (ToolModel_Get(type)->barcodeTable) {
    for (int32_t e = 0; e < kBarcodeEntries; e++) {
      dev->MbusWriteTdx(tdx, kRegBarcodeIndex, e);
      dev->MbusReadTdx(tdx, 5001, 3);
      dev->MbusReadTdx(tdx, 5007, 32);
      text += ParamFile::Line(kRegBarcodeIndex, uint16_t(e));
      for (int32_t r = 5001; r <= 5003; r++) text += ParamFile::Line(r, dev->MbusGetDataTdx(tdx, r));
      for (int32_t r = 5007; r <= 5038; r++) text += ParamFile::Line(r, dev->MbusGetDataTdx(tdx, r));
      text += ParamFile::Line(kRegBarcodeStore, 1);
    }
  }
  // Written whole beside its place and renamed there: a failed backup leaves
  // no half file and an older file of that name as it was.
  if (dev->WriteTextFile(BackupPath, text) != 0) {
    Fail(u"File open fail", kNoCare);
    return;
  }
  EndRun(true);
}

void TopDownBox::TimerUpProc(Core::Object*) {
  auto dev = Application::Device();
  if (Areas.load) Areas.load();
  UpTimer->SetEnabled(false);
  int32_t tdx = ParamTdx;
  auto tool = dev->GetRegToolInfo(tdx);
  int32_t type = tool ? tool->ModelType : 0;
  // The fixed layout: its blocks and the barcode table's registers.
  ParamFile::Ranges allowed;
  // The fixed blocks, plus 5000 to 5003 and 5006 to 5038 for the barcode table.
  if (Areas.fixed) {
    allowed = Areas.fixed(type);
    if (ToolModel_Get(type)->barcodeTable) allowed.insert(allowed.end(), {{kRegBarcodeIndex, 4}, {5006, 33}});
  }
  if (allowed.empty() && AreaText(Areas.version, type).empty()) {
    Fail(u"No restore area specified.\nPlease check the System > XML.", {});
    return;
  }
  TempTimer->SetEnabled(false);
  std::string text;
  // Reading is refused above a limit of 4u << 20 = 4194304.
  if (dev->ReadTextFile(RestorePath, text, 4u << 20) != 0) {
    Fail(u"File open fail.", kNoCare);
    return;
  }
  // The whole file is checked before the first register is written.
  auto restore =
      Areas.fixed ? ParamFile::Check(text, type, tool->ModelNumber, BarcodeOnly, "251,252,260", &allowed)
                  : ParamFile::Check(text, type, tool->ModelNumber, BarcodeOnly,
                                     Core::ToNative(AreaText(Areas.restore, type), 65536));
  if (!restore.error.empty()) {
    Fail(Core::S(restore.error), kNoCare);
    return;
  }
  // Writes go in file order and stop at the first failure. Code 5 is logged with the register and
  // value and reported as an invalid file; any other nonzero code as a communication failure.
  for (const auto& [reg, value] : restore.writes) {
    int32_t rc = dev->MbusWriteTdx(tdx, reg, value);
    if (rc == 0) continue;
    if (rc == 5) {
      char line[96];
      snprintf(line, sizeof line, "Parmeter restore error: addr(%d), value(%d)", reg, value);
      dev->DebugWrite(1, Core::S(line));
    }
    Core::String message = rc == 5 ? u"Invalid data file." : u"Communication fail.";
    // The fixed layout's restore says where it stopped: the registers before are written.
    if (Areas.fixed) message += u"\nRegister " + Core::FromInt(reg) + u" was not written.";
    Fail(message, kNoCare);
    return;
  }
  EndRun(true);
}

}  // namespace Page
