/*
 * Lists and manages files on the device for a picker or a file manager. Browser builds the path as
 * Root plus Path[0..Depth), has the device refresh that folder's listing, and feeds rows to
 * FileList through OnLoadFiles, folders first and then files. Selection flags live in the device's
 * listing items and are not kept in the rows. Three button bars are swapped by SelectMenuVisible:
 * 1 for normal, 2 for select mode and 3 for pasting. Copy or Move records the source folder and
 * the device's selection list; Paste later walks that list and can pause on a Replace question.
 * Name input, confirm and error popups all report back to the browser, which tells their buttons
 * apart by sender or Tag.
 */
#include "gui/unit/browser.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/bitmap.hpp"
#include "gui/unit/message_popups.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "native/browser.h"
#include "resources/palette.hpp"

namespace Unit {

namespace {

// Height of every list row; FileItem uses it for its own height too.
constexpr int32_t kRowHeight = 60;
// The root's status bar shows above the browser; the browser fills the rest.
constexpr int32_t kStatusBarHeight = 40;
// Path holds at most this many folder names: a tap on a folder at this depth only selects the row,
// and CurrentFolder and DisplayFolder stop here.
constexpr int32_t kMaxDepth = 100;
// List area, 860 wide; FileItem takes its width from it.
constexpr Core::Rect kListRect{20, 140, 880, 680};
// Bar area, 860 by 100; BrowserMenu splits it into six slots of 860 / 6 = 143 pixels.
constexpr Core::Rect kBarRect{20, 690, 880, 790};
// The partition measured for internal storage.
constexpr const char16_t* kInternalPartition = u"/media/mmcblk3p2";

// The name field is read for at most its size minus one characters; a null item gives an empty
// name.
Core::String EntryName(const BrowserItem_t* item) {
  return item ? Core::FromNative(item->name, sizeof item->name - 1) : Core::String();
}

// The extension test of the preview: the text from the last "." begins with ext.
bool HasExtension(const Core::String& name, const char16_t* ext) {
  size_t dot = name.rfind(u'.');
  // Example: for "photo.png" the dot is at 5, and the four characters from there equal ".png".
  return dot != Core::String::npos && name.compare(dot, std::char_traits<char16_t>::length(ext), ext) == 0;
}

}  // namespace

// ---- rows ---------------------------------------------------------------------------

void FileItem::Init() {
  // The check mark starts hidden; OnLoadFiles shows it only in select mode.
  Background = Views::PutRect(*this, {}, "Background", Palette::Transparent);
  Line = Core::New<Views::Line>();
  Line->SetColor(Palette::FaceGrey);
  Add(Line);
  Icon = Views::PutImage(*this, {}, "Icon", "BitmapFileBrowser40", 0, Palette::Orange);
  Name = Views::PutText(*this, {}, "Name", "File or Folder name", Resources::FontN25(), Palette::Ink,
                        Views::AlignHorzLeft | Views::AlignVertCenter);
  Name->SetEllipsis(true);
  Check = Views::PutImage(*this, {}, "Check", "BitmapFileBrowser40", 1, Palette::Ink);
  Check->SetVisible(false);
  SetBounds({0, 0, kListRect.W(), kRowHeight});
}

// A 40-pixel icon at the left, the name between x 60 and width - 60, and the check mark 55 to 15
// pixels from the right edge.
void FileItem::UpdateLayout(Core::Point size) {
  Background->SetBounds({0, 0, size.x, size.y});
  Line->SetPoints({0, size.y - 1}, {size.x, size.y - 1});
  Icon->SetBounds({10, 10, 50, size.y - 10});
  Name->SetBounds({60, 0, size.x - 60, size.y});
  Check->SetBounds({size.x - 55, 10, size.x - 15, size.y - 10});
}

void FileItem::UpdateViewState(uint32_t state) {
  // A selected row gets a translucent tint; any other state leaves the background transparent.
  Background->SetColor((state & Core::StateSelected) ? Graphics::Hex(0xAAAAAA, 0x80) : Palette::Transparent);
}

// ---- button bars -------------------------------------------------------------------

void BrowserMenu::Build(std::initializer_list<Entry> entries) {
  // Each bar has six equal slots; a bar with fewer entries leaves the right-hand slots empty.
  SetBounds({0, 0, kBarRect.W(), kBarRect.H()});
  int32_t w = kBarRect.W() / 6, k = 0;
  for (const Entry& e : entries) {
    auto b = Core::Put<ButtonRect>(*this, {}, std::string("Menu") + std::to_string(k + 1));
    b->IconAbove = true;
    b->OnSetBitmap(Resources::GetBitmap("BitmapBrowserMenu40"));
    b->OnSetFrameNo(e.frame);
    b->OnSetIconColor(Palette::DarkRed);
    b->OnSetLabelFont(Resources::FontN19());
    b->OnSetLabel(Core::S(e.label));
    // Slot k is tied to MenuK+1, so entry order decides which OnMenu index a button raises.
    static void (BrowserMenu::*const kMenus[6])(Core::Object*) = {&BrowserMenu::Menu1, &BrowserMenu::Menu2,
                                                                  &BrowserMenu::Menu3, &BrowserMenu::Menu4,
                                                                  &BrowserMenu::Menu5, &BrowserMenu::Menu6};
    b->OnRelease = Core::Slot(SelfAs<BrowserMenu>(), kMenus[k]);
    // Inset 4 pixels at the sides and 5 at top and bottom inside its slot.
    b->SetBounds({k * w + 4, 5, (k + 1) * w - 4, kBarRect.H() - 5});  // laid out with its icon
    Buttons.push_back(b);
    k++;
  }
}

void BrowserMenu::Menu(int k) {
  // Raises OnMenu[k] only when k is in range and the slot is connected; a button with nothing
  // connected does nothing.
  if (k >= 0 && k < int(OnMenu.size()) && !OnMenu[k].IsNull()) Core::signal(OnMenu[k], this);
}

void BrowserMenu1::Init() { Build({{"Up", 10}, {"New", 0}, {"Select", 1}}); }
void BrowserMenu2::Init() {
  Build({{"Select All", 2}, {"Cancel", 4}, {"Delete", 5}, {"Copy", 6}, {"Move", 7}, {"Rename", 8}});
}
void BrowserMenu3::Init() { Build({{"Up", 10}, {"New", 0}, {"Paste", 9}, {"Cancel", 4}}); }

// ---- the browser ---------------------------------------------------------------------

void Browser::Init() {
  auto self = SelfAs<Browser>();
  auto dev = Application::Device();
  SetBounds({0, 0, 1280, 800});
  // The background starts at y 40, leaving the root's status bar visible above.
  Background = Views::PutRect(*this, {0, kStatusBarHeight, 1280, 800}, "Background", Palette::Panel);
  Cover = Views::PutRect(*this, {0, 0, 1280, 60}, "Cover", Palette::Screen);
  Cover->SetVisible(false);

  DriveFrame = Views::PutFrame(*this, {20, 72, 76, 128}, "DriveFrame", "BitmapRoundBorder", Palette::Grey);
  DriveIcon = Views::PutImage(*this, {20, 72, 76, 128}, "DriveIcon", "BitmapBrowserMenu40", 11, Palette::DarkRed);
  DriveTouch = Core::Put<Core::SimpleTouchHandler>(*this, {20, 72, 76, 128}, "DriveTouch");
  DriveTouch->OnRelease = Core::Slot(self, &Browser::TouchHandler);
  PathText = Views::PutText(*this, {90, 70, 880, 130}, "PathText", "", Resources::FontN25(), Palette::Ink,
                            Views::AlignHorzLeft | Views::AlignVertCenter);
  PathText->SetEllipsis(true);

  Views::PutRect(*this, kListRect, "ListBackground", Palette::White);
  FileList = Core::Put<Core::VerticalList>(*this, kListRect, "FileList");
  FileList->SetItemHeight(kRowHeight);
  FileList->SetItemClass<FileItem>();
  FileList->OnLoadItem = Core::Slot(self, &Browser::OnLoadFiles);
  Slide = Core::Put<Core::SlideTouchHandler>(*this, kListRect, "Slide");
  FileList->SetSlideHandler(Slide);
  // An up or down wipe is retargeted, so the list scrolls and the release no longer counts as a
  // tap (see TouchHandler).
  ListTouch = Core::Put<Core::SimpleTouchHandler>(*this, kListRect, "ListTouch");
  ListTouch->RetargetCondition = Core::WipeUp | Core::WipeDown;
  ListTouch->OnRelease = Core::Slot(self, &Browser::TouchHandler);
  ListTouch->OnHold = Core::Slot(self, &Browser::TouchOnHold);

  Menu1 = Core::Put<BrowserMenu1>(*this, kBarRect, "Menu1");
  Menu2 = Core::Put<BrowserMenu2>(*this, kBarRect, "Menu2");
  Menu3 = Core::Put<BrowserMenu3>(*this, kBarRect, "Menu3");

  // Disk information and preview at the right.
  Views::PutText(*this, {900, 75, 1260, 115}, "DiskTitle", "Disk information", Resources::FontE25(), Palette::Ink,
                 Views::AlignHorzLeft | Views::AlignVertCenter);
  const char* labels[] = {"- Capacity :", "- Free space :", "- Used space :"};
  Core::Ref<Views::Text>* values[] = {&CapacityText, &FreeText, &UsedText};
  for (int i = 0; i < 3; i++) {
    // Three rows 34 pixels apart, at y 120, 154 and 188.
    int32_t y = 120 + i * 34;
    Views::PutText(*this, {910, y, 1060, y + 34}, labels[i], labels[i], Resources::FontN19(), Palette::Ink,
                   Views::AlignHorzLeft | Views::AlignVertCenter);
    *values[i] = Views::PutText(*this, {1040, y, 1270, y + 34}, std::string("Value") + std::to_string(i), "",
                                Resources::FontN19(), Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
  }
  Gauge = Core::Put<WidgetSet::Gauge>(*this, {1015, 228, 1155, 368}, "Gauge");
  Gauge->SetAppearance(Core::Auto<OrangeWidgets::Gauge_Medium>());
  // An empty range until RefreshDiskInfo sets it in MB.
  Gauge->SetRange(0, 0);
  PercentText = Views::PutText(*this, {1015, 310, 1155, 350}, "PercentText", "", Resources::FontN25(), Palette::Ink);
  Views::PutFrame(*this, {900, 385, 1260, 615}, "PreviewFrame", "BitmapRoundBorderThin", Palette::Grey);
  // Shows the shared preview bitmap, so renaming that bitmap anywhere changes this image.
  Preview = Views::PutImage(*this, {905, 390, 1255, 610}, "Preview", Bitmap::BitmapSelectImagePreview(), 0,
                            Palette::White, Views::ImageHorzCenter | Views::ImageVertCenter | Views::ImageScaleToFit);
  Views::PutText(*this, {900, 615, 1260, 650}, "PreviewCaption", "image preview", Resources::FontN19(),
                 Palette::InkSoft);
  CancelButton = Core::Put<WidgetSet::PushButton>(*this, {900, 715, 1070, 785}, "CancelButton");
  CancelButton->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
  CancelButton->SetLabel("Cancel");
  OkButton = Core::Put<WidgetSet::PushButton>(*this, {1090, 715, 1260, 785}, "OkButton");
  OkButton->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
  OkButton->SetLabel("OK");

  // Device events: a drive change checks whether the open drive is still there, and a too-large
  // image shows an error.
  DrvEventHandler = Core::New<Core::SystemEventHandler>();
  DrvEventHandler->OnEvent = Core::Slot(self, &Browser::onDrvUpdate);
  DrvEventHandler->SetEvent(dev->DrvUpdateNotifierEvent);
  ImgEventHandler = Core::New<Core::SystemEventHandler>();
  ImgEventHandler->OnEvent = Core::Slot(self, &Browser::ImgTooLargeProc);
  ImgEventHandler->SetEvent(dev->ImgTooLargeEvent);

  // The bars' slots (UnitBrowser_Init).
  Menu1->OnMenu[0] = Core::Slot(self, &Browser::Up);
  Menu1->OnMenu[1] = Core::Slot(self, &Browser::New);
  Menu1->OnMenu[2] = Core::Slot(self, &Browser::Select);
  Menu2->OnMenu[0] = Core::Slot(self, &Browser::SelectAll);
  Menu2->OnMenu[1] = Core::Slot(self, &Browser::SelectCancel);
  Menu2->OnMenu[2] = Core::Slot(self, &Browser::Delete);
  Menu2->OnMenu[3] = Core::Slot(self, &Browser::Copy);
  Menu2->OnMenu[4] = Core::Slot(self, &Browser::Move);
  Menu2->OnMenu[5] = Core::Slot(self, &Browser::Rename);
  Menu3->OnMenu[0] = Core::Slot(self, &Browser::Up);
  Menu3->OnMenu[1] = Core::Slot(self, &Browser::New);
  Menu3->OnMenu[2] = Core::Slot(self, &Browser::Paste);
  Menu3->OnMenu[3] = Core::Slot(self, &Browser::PasteCancel);
  // Starts on the normal bar with Up, New and Select.
  SelectMenuVisible(1);
}

// Example: Root "./files", Depth 2 and Path {"a", "b"} give "./files/a/b".
Core::String Browser::CurrentFolder() const {
  Core::String path = Root;
  for (int32_t i = 0; i < Depth && i < kMaxDepth; i++) path += u"/" + Path[i];
  return path;
}

// The same walk for the path line, e.g. "internal storage / a / b".
Core::String Browser::DisplayFolder() const {
  Core::String text = RootName;
  for (int32_t i = 0; i < Depth && i < kMaxDepth; i++) text += u" / " + Path[i];
  return text;
}

BrowserItem_t* Browser::ItemAt(int32_t row) const {
  auto dev = Application::Device();
  // Rows below NoOfDirs are folders and the rest are files; with 3 folders, row 4 is file 1.
  return row < NoOfDirs ? dev->GetDir(row) : dev->GetFile(row - NoOfDirs);
}

Core::String Browser::NameAt(int32_t row) const { return row < 0 ? Core::String() : EntryName(ItemAt(row)); }

// True while the shared preview bitmap has a name, which happens only after a tap on a .jpg or
// .png.
bool Browser::PreviewShown() { return !Bitmap::BitmapSelectImagePreview()->OnGetName().empty(); }

// OK and Cancel both call onClose, which must tell them apart by sender. The folder becomes both
// Root and InternalRoot, and the browser is presented modal on root.
Core::Ref<Browser> Browser::OpenPicker(Core::Root& root, const Core::String& folder, const Core::Slot& onClose) {
  auto b = Core::New<Browser>();
  b->OkButton->OnRelease = onClose;
  b->CancelButton->OnRelease = onClose;
  b->Depth = 0;
  b->RootName = u"internal storage";
  b->InternalRoot = folder;
  b->OnSetRoot(folder);
  b->ManagerMode = false;
  b->UpdateFiles();
  root.PresentDialog(b);
  b->BeginModal();
  return b;
}

// A manager rooted at "./files" with only a Close button; it is not presented here. ManagerMode
// lets a .csv tap offer the log viewer.
Core::Ref<Browser> Browser::MakeManager(const Core::Slot& onDismiss) {
  auto b = Core::New<Browser>();
  b->OkButton->SetLabel("Close");
  b->OkButton->OnRelease = onDismiss;
  b->CancelButton->SetVisible(false);
  b->CancelButton->SetEnabled(false);
  b->Depth = 0;
  b->RootName = u"internal storage";
  b->InternalRoot = u"./files";
  b->OnSetRoot(u"./files");
  b->ManagerMode = true;
  b->UpdateFiles();
  return b;
}

// Only the disk panel is refreshed here; the listing changes on the next UpdateFiles.
void Browser::OnSetRoot(const Core::String& root) {
  Root = root;
  RefreshDiskInfo();
}

// The device listing must be refreshed before the counts are read. Each relist clears row
// selection, scroll position and the preview, then raises OnUpdate if it is connected.
void Browser::UpdateFiles() {
  auto dev = Application::Device();
  PathText->SetString(Views::Literal(DisplayFolder()));
  dev->RefreshFiles(CurrentFolder());
  NoOfDirs = dev->GetDirsLen();
  NoOfFiles = dev->GetFilesLen();
  FileList->SetNoOfItems(NoOfDirs + NoOfFiles);
  FileList->SetSelectedItem(-1);
  FileList->InvalidateAll();
  FileList->SetScrollOffset(0);
  Bitmap::BitmapSelectImagePreview()->OnSetName({});
  if (!OnUpdate.IsNull()) Core::signal(OnUpdate, this);
}

// Called by FileList for each row it loads; CurrentView and CurrentItem name the row being filled.
void Browser::OnLoadFiles(Core::Object*) {
  auto row = std::dynamic_pointer_cast<FileItem>(FileList->CurrentView);
  int32_t i = FileList->CurrentItem;
  if (!row || i < 0) return;
  const BrowserItem_t* item = ItemAt(i);
  row->Name->SetString(Views::Literal(EntryName(item)));  // names as they are, marks and all
  row->Kind = item ? uint8_t(item->is_dir) : 0;
  row->Icon->SetVisible(item && item->is_dir == 1);
  row->Check->SetVisible(SelectMode && item);
  // Selected entries show frame 2 and the others frame 1.
  row->Check->SetFrameNumber(item && item->selected == 1 ? 2 : 1);
  row->SetSize({FileList->Bounds().W(), FileList->ItemHeight()});
}

// The internal root is measured at the fixed partition, any other root at its own path. An empty
// path, no data or an empty TotalGB blanks the whole panel.
void Browser::RefreshDiskInfo() {
  auto dev = Application::Device();
  Core::String path = Root == InternalRoot ? Core::String(kInternalPartition) : Root;
  Core::Ref<StorageUsageData> u;
  if (!path.empty()) u = dev->GetStorageUsage(path);
  if (!u || u->TotalGB.empty()) {
    for (auto* t : {&CapacityText, &FreeText, &UsedText}) (*t)->SetString(u"");
    PercentText->SetString(u"");
    Gauge->SetRange(0, 0);
    Gauge->SetCurrentValue(0);
    return;
  }
  auto show = [](const Core::String& gb, const Core::String& mb) { return gb + u" GB ( " + mb + u" MB )"; };
  CapacityText->SetString(show(u->TotalGB, u->TotalMB));
  FreeText->SetString(show(u->FreeGB, u->FreeMB));
  UsedText->SetString(show(u->UsedGB, u->UsedMB));
  PercentText->SetString(u->UsedPercent + u" %%");
  // The gauge works in MB: TotalMB "8000" and UsedMB "2000" fill a quarter. Text that does not
  // parse counts as 0.
  Gauge->SetRange(0, int32_t(Core::ParseInt(u->TotalMB, 0)));
  Gauge->SetCurrentValue(int32_t(Core::ParseInt(u->UsedMB, 0)));
}

// Does nothing at the top level. Names past Depth stay in Path unused until a tap overwrites them.
void Browser::Up(Core::Object*) {
  if (Depth <= 0) return;
  Depth--;
  UpdateFiles();
}

void Browser::TouchHandler(Core::Object* sender) {
  auto dev = Application::Device();
  auto* touch = dynamic_cast<Core::SimpleTouchHandler*>(sender);
  // Drive icon first, then list. A release off the target or after a scroll is ignored.
  if (!touch || !touch->ReleasedOver()) return;  // slid off, or the touch became a scroll
  if (sender == DriveTouch.get()) {
    dev->SoundTap();
    OpenSelectDrvs();
    return;
  }
  if (sender != ListTouch.get()) return;
  dev->SoundTap();
  int32_t row = FileList->TappedItem(*ListTouch);
  if (row < 0) return;
  BrowserItem_t* item = ItemAt(row);
  if (!item) return;
  // In select mode a tap flips the entry's flag. If the first button read the deselect label, it
  // goes back to Select All, because not everything is selected any more.
  if (SelectMode) {
    item->selected = item->selected == 1 ? 0 : 1;
    if (Menu2->Buttons[0]->Label == DeselectAllLabel()) {
      Menu2->Buttons[0]->OnSetLabel(u"Select All");
      Menu2->Buttons[0]->OnSetFrameNo(2);
    }
    FileList->InvalidateItems(row, row);
    return;
  }
  Core::String name = EntryName(item);
  // A folder tap descends and relists; at kMaxDepth the row is only selected.
  if (row < NoOfDirs) {
    if (Depth >= kMaxDepth) {
      FileList->SetSelectedItem(row);
      return;
    }
    Path[Depth++] = name;
    UpdateFiles();
    return;
  }
  FileList->SetSelectedItem(row);
  auto preview = Bitmap::BitmapSelectImagePreview();
  // .jpg and .png load the preview. A .csv, when logs are offered, clears the preview and in
  // manager mode asks to open it. Any other file clears the preview.
  if (HasExtension(name, u".jpg") || HasExtension(name, u".png")) {
    preview->OnSetName(CurrentFolder() + u"/" + name);
  } else if (OffersLogs() && HasExtension(name, u".csv")) {
    preview->OnSetName({});
    if (ManagerMode) {
      CsvPath = CurrentFolder() + u"/" + name;
      OpenConfirm(u"Open?\n\n" + Views::Literal(CsvPath), u"Open csv");
    }
  } else {
    preview->OnSetName({});
  }
  // Raised only for file taps: select mode and folder taps return earlier.
  if (!OnFileTouched.IsNull()) Core::signal(OnFileTouched, this);
}

void Browser::TouchOnHold(Core::Object*) {
  // Only a hold longer than 500, outside select mode and over a row, enters select mode.
  if (ListTouch->HoldTime <= 500 || SelectMode) return;
  if (FileList->GetItemAtPosition(ListTouch->CurrentPos) < 0) return;
  SelectMode = true;
  FileList->SetSelectedItem(-1);
  FileList->InvalidateAll();
  SelectMenuVisible(2);
}

// Hides all three bars and resets the first select-mode button to Select All. Then it shows bar 1,
// 2 or 3; any other value leaves every bar hidden.
void Browser::SelectMenuVisible(int32_t bar) {
  Core::Ref<BrowserMenu> bars[] = {Menu1, Menu2, Menu3};
  for (auto& b : bars) {
    b->SetVisible(false);
    b->SetEnabled(false);
  }
  Menu2->Buttons[0]->OnSetLabel(u"Select All");
  Menu2->Buttons[0]->OnSetFrameNo(2);
  if (bar >= 1 && bar <= 3) {
    bars[bar - 1]->SetVisible(true);
    bars[bar - 1]->SetEnabled(true);
  }
}

// Counts the flags across the whole current listing.
int32_t Browser::GetNoSelected() {
  auto dev = Application::Device();
  int32_t n = 0;
  for (int32_t i = 0; i < dev->GetDirsLen(); i++) n += dev->GetDir(i)->selected ? 1 : 0;
  for (int32_t i = 0; i < dev->GetFilesLen(); i++) n += dev->GetFile(i)->selected ? 1 : 0;
  return n;
}

void Browser::ClearSelection() {
  auto dev = Application::Device();
  for (int32_t i = 0; i < dev->GetDirsLen(); i++) dev->GetDir(i)->selected = 0;
  for (int32_t i = 0; i < dev->GetFilesLen(); i++) dev->GetFile(i)->selected = 0;
}

void Browser::Select(Core::Object*) {
  SelectMode = true;
  FileList->SetSelectedItem(-1);
  FileList->InvalidateAll();
  SelectMenuVisible(2);
}

void Browser::SelectCancel(Core::Object*) {
  SelectMode = false;
  FileList->SetSelectedItem(-1);
  FileList->InvalidateAll();
  ClearSelection();
  SelectMenuVisible(1);
}

void Browser::SelectAll(Core::Object*) {
  auto dev = Application::Device();
  auto& button = Menu2->Buttons[0];
  // The button label holds the toggle state: "Select All" selects every entry and switches to the
  // deselect label with frame 3; the deselect label clears every entry.
  bool all = button->Label == u"Select All";
  button->OnSetLabel(all ? DeselectAllLabel() : u"Select All");
  button->OnSetFrameNo(all ? 3 : 2);
  for (int32_t i = 0; i < dev->GetDirsLen(); i++) dev->GetDir(i)->selected = all ? 1 : 0;
  for (int32_t i = 0; i < dev->GetFilesLen(); i++) dev->GetFile(i)->selected = all ? 1 : 0;
  FileList->InvalidateAll();
}

void Browser::New(Core::Object*) {
  auto dev = Application::Device();
  Core::String folder = CurrentFolder() + u"/";
  Core::String proposal = u"new_folder";
  // CheckFileDirExist gives 0 for an existing path. If "new_folder" is taken, the first free name
  // from new_folder1 to new_folder255 is proposed, or an empty text if all are taken.
  if (dev->CheckFileDirExist(folder + proposal) == 0) {
    proposal.clear();
    for (int i = 1; i <= 255; i++) {
      Core::String name = u"new_folder" + Core::FromInt(i);
      if (dev->CheckFileDirExist(folder + name) != 0) {
        proposal = name;
        break;
      }
    }
  }
  OpenCR(u"Create folder", u"Enter folder name", proposal, u"new");
}

void Browser::Rename(Core::Object*) {
  auto dev = Application::Device();
  // Works only with exactly one selection; folders are searched before files.
  if (GetNoSelected() != 1) return;
  Core::String old;
  for (int32_t i = 0; i < dev->GetDirsLen() && old.empty(); i++)
    if (dev->GetDir(i)->selected) old = EntryName(dev->GetDir(i));
  for (int32_t i = 0; i < dev->GetFilesLen() && old.empty(); i++)
    if (dev->GetFile(i)->selected) old = EntryName(dev->GetFile(i));
  if (old.empty()) return;
  OpenCR(u"Rename", u"Enter new name", old, u"rename");
}

void Browser::OpenCR(const Core::String& title, const Core::String& prompt, const Core::String& text,
                     const Core::String& tag) {
  auto self = SelfAs<Browser>();
  // OK and Cancel both go to HandleCR; Tag picks the action, and OldName is set only for a rename.
  OpenPopup(StringInput, *this, [&](Unit::StringInput& p) {
    p.SetTitle(title);
    p.SetMessage(prompt);
    p.TextBox->OnSetString(text);
    if (tag == u"rename") p.OldName = text;
    p.OkButton->OnRelease = Core::Slot(self, &Browser::HandleCR);
    p.CancelButton->OnRelease = Core::Slot(self, &Browser::HandleCR);
    p.Tag = tag;
  });
}

void Browser::HandleCR(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  if (!StringInput) return;
  auto close = [this] { ClosePopup(StringInput); };
  // Any sender other than OK closes the input with no change.
  if (sender != StringInput->OkButton.get()) {
    close();
    return;
  }
  Core::String text = StringInput->TextBox->OnGetString();
  Core::String tag = StringInput->Tag;
  Core::String folder = CurrentFolder() + u"/";
  // An unknown tag only relists and closes.
  if (tag != u"new" && tag != u"rename") {
    UpdateFiles();
    close();
    return;
  }
  // Renaming to the same name leaves select mode without calling the device.
  if (tag == u"rename" && text == StringInput->OldName) {
    SelectMode = false;
    SelectMenuVisible(1);
    UpdateFiles();
    close();
    return;
  }
  // The name rule, then the folder.
  NameRefusal refusal = RefuseName(text, tag);
  // A quiet refusal returns with the input still open and no message shown.
  if (refusal.quiet) return;
  // The existence check runs only after the name rule passes. keep stays true, so the typed name
  // is kept for editing.
  if (refusal.error.empty() && dev->CheckFileDirExist(folder + text) == 0) refusal = {u"Already exist.", false, true};
  if (!refusal.error.empty()) {
    if (!refusal.keep) StringInput->TextBox->OnSetString({});
    // The error opens over the input, which stays open for another try.
    PresentDialog1(u"Error", refusal.error, {});
    return;
  }
  if (tag == u"new") {
    dev->MakeDir(folder + text);
  } else {
    dev->RenameEntry(folder + StringInput->OldName, folder + text);
    SelectMode = false;
    SelectMenuVisible(1);
  }
  UpdateFiles();
  close();
}

void Browser::OpenConfirm(const Core::String& message, const Core::String& tag) {
  // Every question goes through CloseConfirm, which tells them apart by Tag.
  OpenQuestion(*this, Confirm, {}, message, tag, Core::Slot(SelfAs<Browser>(), &Browser::CloseConfirm));
}

void Browser::CloseConfirm(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  if (!Confirm) return;
  bool ok = sender == Confirm->OkButton.get();
  auto confirm = ClosePopup(Confirm);
  // Replace is handled before the OK test: Cancel skips only this entry, and the paste goes on
  // with the next one.
  if (confirm->Tag == u"Replace") {
    // The asked entry is replaced only on OK; the paste then goes on.
    int32_t at = pasteAt_;
    pasteAt_ = -1;
    if (ok) PasteOne(at, true);
    PasteFrom(at + 1);
    return;
  }
  if (!ok) return;
  if (confirm->Tag == u"Delete") {
    DeleteProc();
  } else if (confirm->Tag == u"Open csv") {
    PresentLogViewer();
  }
}

void Browser::Delete(Core::Object*) {
  // Needs at least one selection and no question already open.
  if (GetNoSelected() < 1 || Confirm) return;
  OpenConfirm(u"Delete ?", u"Delete");
}

void Browser::DeleteProc() {
  auto dev = Application::Device();
  Core::String folder = CurrentFolder() + u"/";
  // Names are collected from the listing first, and then each one is removed by its full path.
  std::vector<Core::String> names;
  for (int32_t i = 0; i < dev->GetDirsLen(); i++)
    if (dev->GetDir(i)->selected) names.push_back(EntryName(dev->GetDir(i)));
  for (int32_t i = 0; i < dev->GetFilesLen(); i++)
    if (dev->GetFile(i)->selected) names.push_back(EntryName(dev->GetFile(i)));
  for (auto& n : names) dev->RemoveEntry(folder + n);
  SelectMode = false;
  UpdateFiles();
  SelectMenuVisible(1);
  RefreshDiskInfo();
}

void Browser::Copy(Core::Object*) {
  auto dev = Application::Device();
  if (GetNoSelected() < 1) return;
  // The source folder and the device's selection list are taken while the flags are still set; the
  // flags are then cleared. With nothing listed, the normal bar stays.
  SourcePath = CurrentFolder();
  int32_t n = dev->RefreshSelectedItems();
  SelectMode = false;
  FileList->SetSelectedItem(-1);
  ClearSelection();
  FileList->InvalidateAll();
  SelectMenuVisible(1);
  if (n < 1) return;
  PasteMode = u"copy";
  SelectMenuVisible(3);
}

void Browser::Move(Core::Object* sender) {
  Copy(sender);
  // The mode becomes "move" only if Copy brought up the paste bar.
  if (Menu3->Visible()) PasteMode = u"move";
}

void Browser::Paste(Core::Object*) {
  pasteFailed_.clear();
  // Pasting into the source folder pastes nothing and only finishes.
  if (CurrentFolder() == SourcePath) {
    PasteDone();
    return;
  }
  PasteFrom(0);
}

// Starts at entry i. An entry whose destination lies inside its source fails. An existing
// destination pauses at i with a Replace question, and CloseConfirm resumes at i + 1. Example:
// three entries with the second one existing paste the first, stop at 1, then handle 1 and call
// PasteFrom(2).
void Browser::PasteFrom(int32_t i) {
  auto dev = Application::Device();
  Core::String folder = CurrentFolder() + u"/";
  for (; i < dev->GetSelsLen(); i++) {
    Core::String name = EntryName(dev->GetSel(i));
    Core::String src = SourcePath + u"/" + name;
    if (dev->IsInside(src, folder + name)) {
      pasteFailed_.push_back(name);
      continue;
    }
    if (dev->CheckFileDirExist(folder + name) == 0) {
      pasteAt_ = i;
      OpenConfirm(u"Replace?\n\n" + Views::Literal(name), u"Replace");
      return;
    }
    PasteOne(i, false);
  }
  PasteDone();
}

void Browser::PasteOne(int32_t i, bool replace) {
  auto dev = Application::Device();
  const BrowserItem_t* item = dev->GetSel(i);
  if (!item) return;
  Core::String name = EntryName(item);
  Core::String src = SourcePath + u"/" + name, dst = CurrentFolder() + u"/" + name;
  int32_t rc = PasteMode == u"move" ? dev->MoveEntry(src, dst, replace) : dev->CopyEntry(src, dst, replace);
  // A nonzero result from the device adds the name to the failure list.
  if (rc != 0) pasteFailed_.push_back(name);
}

// Relists and restores the normal bar and disk panel, then shows any failed names in one error,
// with the list cleared first.
void Browser::PasteDone() {
  UpdateFiles();
  SelectMenuVisible(1);
  RefreshDiskInfo();
  if (pasteFailed_.empty()) return;
  Core::String text = PasteMode == u"move" ? u"Move failed\n" : u"Copy failed\n";
  for (auto& name : pasteFailed_) text += u"\n" + Views::Literal(name);
  pasteFailed_.clear();
  PresentDialog1(u"Error", text, {});
  if (Error) Error->Message->SetEllipsis(true);  // many or long names are cut
}

// Only the bar changes; SourcePath and PasteMode stay as they were.
void Browser::PasteCancel(Core::Object*) { SelectMenuVisible(1); }

void Browser::PresentDialog1(const Core::String& title, const Core::String& message, const Core::String& tag) {
  OpenMessage(*this, Error, title, message, tag, Core::Slot(SelfAs<Browser>(), &Browser::DismissDialog1),
              {.sound = Sound::Ng});
}

// Closing the too-large image error also clears the preview.
void Browser::DismissDialog1(Core::Object*) {
  Application::Device()->SoundTap();
  if (!Error) return;
  if (Error->Tag == u"img too large") Bitmap::BitmapSelectImagePreview()->OnSetName({});
  ClosePopup(Error);
}

void Browser::OpenSelectDrvs() {
  auto self = SelfAs<Browser>();
  // Created once and reused; its drive list is refreshed each time it opens.
  if (!SelectDrvs) {
    SelectDrvs = Core::New<Unit::SelectDrvs>();
    SelectDrvs->OutsideArea->OnRelease = Core::Slot(self, &Browser::SelectDrvsHandler);
    SelectDrvs->ListArea->OnRelease = Core::Slot(self, &Browser::SelectDrvsHandler);
  }
  SelectDrvs->RefreshDrvList(nullptr);
  PresentDialog(SelectDrvs);
  SelectDrvs->BeginModal();
}

// Back to the top of internal storage, with the disk panel and listing refreshed.
void Browser::ToInternal() {
  Depth = 0;
  RootName = u"internal storage";
  Root = InternalRoot;
  RefreshDiskInfo();
  UpdateFiles();
}

void Browser::SelectDrvsHandler(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  if (!SelectDrvs) return;
  if (sender == SelectDrvs->ListArea.get()) {
    // Row 0 is internal storage and row n is device drive n - 1. A negative row or a tap outside
    // only closes the picker.
    int32_t row = SelectDrvs->DrvAt();
    if (row == 0) {
      ToInternal();
    } else if (row > 0) {
      Core::String drv = dev->GetDrvDev(row - 1);
      RootName = drv == u"mmcblk1p1" ? u"Micro SD" : u"USB storage";
      Root = u"/media/" + drv;
      Depth = 0;
      RefreshDiskInfo();
      UpdateFiles();
    }
  }
  SelectDrvs->EndModal();
  DismissDialog(SelectDrvs);
}

void Browser::onDrvUpdate(Core::Object*) {
  if (Root == InternalRoot) return;
  auto dev = Application::Device();
  // Example: Root "/media/sda1" skips the seven characters of "/media/" and gives "sda1". If no
  // listed drive matches, the browser returns to internal storage.
  Core::String drv = Root.size() > 7 ? Root.substr(7, 16) : Core::String();
  for (int32_t i = 0; i < dev->GetDrvsLen(); i++)
    if (dev->GetDrvDev(i) == drv) return;
  ToInternal();
}

void Browser::ImgTooLargeProc(Core::Object*) {
  auto data = std::dynamic_pointer_cast<ImgResData>(ImgEventHandler->Context);
  // Shown only when no error is already open and the event carries sizes; the row selection is
  // cleared either way.
  if (!Error && data)
    PresentDialog1(u"Error",
                   u"The image is too large. (" + Core::FromInt(data->Width) + u" x " + Core::FromInt(data->Height) +
                       u")\n\n Max resolution is 4096 x 4096.",
                   u"img too large");
  FileList->SetSelectedItem(-1);
}

void Browser::PresentLogViewer() {
  // At most one viewer at a time. A missing factory or a null result shows "Not available."
  // instead.
  if (LogViewer) return;
  if (!MakeLogViewer) {
    PresentDialog1(u"Error", u"Not available.", u"Log");
    return;
  }
  auto viewer = MakeLogViewer(CsvPath, Root, Core::Slot(SelfAs<Browser>(), &Browser::DismissLogViewer));
  if (!viewer) {
    PresentDialog1(u"Error", u"Not available.", u"Log");
    return;
  }
  LogViewer = viewer;
  PresentDialog(LogViewer);
  LogViewer->BeginModal();
}

void Browser::DismissLogViewer(Core::Object*) {
  if (!LogViewer) return;
  LogViewer->EndModal();
  DismissDialog(LogViewer);
  // Dropping the reference lets the next csv open a new viewer.
  LogViewer.reset();
}

}  // namespace Unit
