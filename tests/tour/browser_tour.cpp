// The file browser (internal storage, a USB drive, a picture preview, an
// error, select mode), the screw-position tuner, the I/O rows with their
// function choosers, and the Wi-Fi advanced pop-up.
#include <glib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "gui/application/device.hpp"
#include "gui/application/extern_bitmap.hpp"
#include "gui/unit/browser.hpp"
#include "gui/unit/monitor_io.hpp"
#include "gui/unit/monitor_io_no.hpp"
#include "gui/unit/pos_tunner.hpp"
#include "gui/unit/setting_io.hpp"
#include "gui/unit/setting_io_no.hpp"
#include "gui/unit/wlan_advanced.hpp"
#include "kit/views/put.hpp"
#include "native/browser.h"
#include "native/job.h"
#include "resources/palette.hpp"
#include "native/setting.h"
#include "tests/support/images.hpp"
#include "tests/support/support.hpp"
#include "tests/tour/tour.hpp"

namespace {

using tour::Register;
using tour::Stage;

// Gives the driver 400 ms after each tap, so whatever the tap opens or scrolls has settled before
// the next step reads or taps the screen.
void Tap(Stage& s, Core::Point p) {
  s.driver.Tap(p);
  s.driver.RunFor(400);
}

// A working folder with the usual folders and a few files, and a USB drive
// sdb1 under a test root; the browser opened on internal storage in it, under
// the status bar. The folder goes when the shot is built: the lists stay in
// memory.
Core::Ref<Unit::Browser> OpenBrowser(Stage& s, const std::function<void(Core::Ref<Unit::Browser>&)>& more = nullptr) {
  // dir lives only until OpenBrowser returns, so every file read from it (UpdateFiles, and the
  // more callback's taps) has to happen before the return, as it does below.
  test::TempDir dir;
  // Folders are listed first, in name order, so the scenes count on rows 0 image, 1 job, 2 log, 3
  // setting, 4 sound, with row 5 as the first plain file.
  for (const char* d : {"files/job", "files/log", "files/image", "files/setting", "files/sound", "root/media/sdb1",
                        "root/dev"})
    g_mkdir_with_parents(d, 0755);
  test::WriteFile("files/log/20261214.csv", "a,b\n");
  test::WriteFile("files/barcode.lumo", "x");
  test::WriteFile("files/regtools_backup.txt", "x");
  // A 320 by 200 gradient: red runs from 40 at x 0 to 40 + 319*200/320 = 239 at x 319, green from
  // 90 to 189 and blue from 180 down to 114 as y grows.
  test::WritePng(dir / "files/image/board.png", 320, 200, {PNG_COLOR_TYPE_RGB, 8}, [](int x, int y, uint16_t* p) {
    p[0] = uint16_t(40 + x * 200 / 320), p[1] = uint16_t(90 + y / 2), p[2] = uint16_t(180 - y / 3);
  });
  // The empty dev entry and the media folder of the same name together give the drive sdb1 under
  // the test root.
  test::WriteFile("root/dev/sdb1", "");
  test::WriteFile("root/media/sdb1/upgrade.tar", "x");
  test::WriteFile("root/media/sdb1/part.jpg", "x");
  g_mkdir_with_parents("root/media/sdb1/backup", 0755);
  // Set before RefreshDrvs, so the drive list is built under the test root; it is unset only after
  // the more callback, so the callback's taps on the drive still find it.
  setenv("QTD_ROOT", (dir / "root").c_str(), 1);
  Application::InstallImageLoader();
  Application::Device()->RefreshDrvs();
  auto b = Core::New<Unit::Browser>();
  // The browser starts at the top of internal storage; its root is set before UpdateFiles fills
  // the list from it.
  b->Depth = 0;
  b->RootName = u"internal storage";
  b->InternalRoot = u"./files";
  b->OnSetRoot(u"./files");
  b->UpdateFiles();
  s.root->PresentDialog(b);
  // The dialog is made modal and run until idle before the callback, so the callback taps a
  // browser that is already laid out.
  b->BeginModal();
  s.driver.RunUntilIdle();
  if (more) more(b);
  unsetenv("QTD_ROOT");
  // On close, the drive list is rebuilt without QTD_ROOT and the file list is refilled from a path
  // that does not exist, so the next scene does not start from this scene's entries.
  s.close = [] {
    Application::Device()->RefreshDrvs();
    Application::Device()->RefreshFiles(u"/nonexistent");
  };
  return b;
}

// A point 100 px in from the row's left edge and halfway down it: a row spanning y 200 to 260 with
// x1 0 is tapped at (100, 230).
Core::Point RowPoint(const Core::Ref<Core::VerticalList>& list, int32_t row) {
  Core::Rect r = list->GetItemRect(row);
  return {r.x1 + 100, r.y1 + r.H() / 2};
}

Register browserInternal("unit", "browser", "internal", [](Stage& s) { OpenBrowser(s); });

Register browserUsb("unit", "browser", "usb", [](Stage& s) {
  OpenBrowser(s, [&](Core::Ref<Unit::Browser>& b) {
    // The drive touch opens the drive chooser; row 1 of its list is then tapped, which the usb
    // scene takes to be sdb1.
    Tap(s, Core::TestDriver::CenterOf(*b->DriveTouch));
    Tap(s, RowPoint(b->SelectDrvs->DrvList, 1));
  });
});

Register browserDrives("unit", "browser", "drive-chooser", [](Stage& s) {
  OpenBrowser(s, [&](Core::Ref<Unit::Browser>& b) { Tap(s, Core::TestDriver::CenterOf(*b->DriveTouch)); });
});

Register browserPreview("unit", "browser", "preview", [](Stage& s) {
  OpenBrowser(s, [&](Core::Ref<Unit::Browser>& b) {
    Tap(s, RowPoint(b->FileList, 0));  // image
    Tap(s, RowPoint(b->FileList, 0));  // board.png
  });
});

Register browserSelect("unit", "browser", "select", [](Stage& s) {
  OpenBrowser(s, [&](Core::Ref<Unit::Browser>& b) {
    // Select mode is entered with a null sender, then rows 1 (the job folder) and 5 (the first
    // file) are ticked.
    b->Select(nullptr);
    s.driver.RunUntilIdle();
    Tap(s, RowPoint(b->FileList, 1));
    Tap(s, RowPoint(b->FileList, 5));
  });
});

Register browserError("unit", "browser", "error", [](Stage& s) {
  OpenBrowser(s, [&](Core::Ref<Unit::Browser>& b) {
    // New opens the name input; the name log is already a folder here, and pressing OK with it
    // gives the error shown.
    b->New(nullptr);
    s.driver.RunUntilIdle();
    b->StringInput->TextBox->OnSetString(u"log");
    Tap(s, Core::TestDriver::CenterOf(*b->StringInput->OkButton));
  });
});

Register browserReplace("unit", "browser", "replace", [](Stage& s) {
  // The confirmation is opened directly with its text, not through a real copy.
  OpenBrowser(s, [&](Core::Ref<Unit::Browser>& b) { b->OpenConfirm(u"Replace?\n\nboard.png", u"Replace"); });
});

Register browserNew("unit", "browser", "new-folder", [](Stage& s) {
  OpenBrowser(s, [&](Core::Ref<Unit::Browser>& b) {
    b->New(nullptr);
    s.driver.RunUntilIdle();
  });
});

// A file ticked in select mode, then a button of the select bar.
tour::SlotShots<Unit::Browser> selectBar(
    "unit", "browser",
    [](Stage& s) {
      // Only row 5 is ticked, so Rename and Delete each act on one file.
      return OpenBrowser(s, [&](Core::Ref<Unit::Browser>& b) {
        b->Select(nullptr);
        s.driver.RunUntilIdle();
        Tap(s, RowPoint(b->FileList, 5));
      });
    },
    {{"rename", &Unit::Browser::Rename}, {"delete-confirm", &Unit::Browser::Delete}});

Register browserOpenCsv("unit", "browser", "open-csv-confirm", [](Stage& s) {
  OpenBrowser(s, [&](Core::Ref<Unit::Browser>& b) {
    b->OpenConfirm(u"Open?\n\n./files/log/20261214.csv", u"Open csv");
  });
});

// A log named with the text views' marks, in a folder named so too: the path
// line, its row and the question show the names as they are.
Register browserOpenMarks("unit", "browser", "open-csv-marks", [](Stage& s) {
  OpenBrowser(s, [&](Core::Ref<Unit::Browser>& b) {
    // The folder is made after the list was built; it shows only because tapping log reads that
    // folder again.
    g_mkdir_with_parents("files/log/100%~^ line {clr1}7", 0755);
    test::WriteFile("files/log/100%~^ line {clr1}7/day%1~^.csv", "a,b\n");
    Tap(s, RowPoint(b->FileList, 2));  // log
    Tap(s, RowPoint(b->FileList, 0));  // the folder
    Tap(s, RowPoint(b->FileList, 0));  // the log
  });
});

// A paste whose entries went meanwhile: each is named, long names with marks
// as they are, the rest cut.
Register browserPasteFailed("unit", "browser", "paste-failed", [](Stage& s) {
  OpenBrowser(s, [&](Core::Ref<Unit::Browser>& b) {
    // Long names with text marks and one that is mostly W, to see how the failure list shows and
    // cuts them.
    const char* names[] = {"Front door left lower hinge bolt 100% ~^ torque log of the morning shift, line 7.csv",
                           "Rear door right lower hinge nut WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.csv",
                           "Tailgate striker plate bolt M8x2.csv", "Seat frame rear anchor bolt left.csv"};
    for (const char* n : names) test::WriteFile(std::string("files/") + n, "x");
    // The list is refilled so the four new files can be ticked by SelectAll.
    b->UpdateFiles();
    b->Select(nullptr);
    b->SelectAll(nullptr);
    auto dev = Application::Device();
    // Every folder entry is unticked again, so only files go into the copy.
    for (int32_t i = 0; i < dev->GetDirsLen(); i++) dev->GetDir(i)->selected = 0;
    b->Copy(nullptr);
    // The files are removed after Copy and before Paste, so each entry of the paste is missing
    // when it runs.
    for (const char* n : names) unlink((std::string("files/") + n).c_str());
    // Row 1 opens the job folder, which becomes the paste target.
    Tap(s, RowPoint(b->FileList, 1));  // job
    b->Paste(nullptr);
    s.driver.RunUntilIdle();
  });
});

Register browserLarge("unit", "browser", "image-too-large", [](Stage& s) {
  OpenBrowser(s, [&](Core::Ref<Unit::Browser>& b) {
    // The dialog is raised directly with a size in its text; no large image is loaded.
    b->PresentDialog1(u"Error", u"The image is too large. (5120 x 3840)\n\n Max resolution is 4096 x 4096.",
                      u"img too large");
  });
});

// The tuner on a picture with three screws, the second current.
class TourHost : public Unit::PosTunnerHost {
 public:
  void Init() override {
    SetBounds({0, 0, 1280, 800});
    Views::PutRect(*this, {0, 0, 1280, 800}, "Picture", Graphics::Hex(0x5A6B7C));
    Views::PutRect(*this, {80, 120, 560, 680}, "Board", Graphics::Hex(0x2E7D32));
  }
};

Register tuner("unit", "pos-tunner", "screws", [](Stage& s) {
  test::TempDir dir;
  g_mkdir_with_parents(JOB_DIR, 0777);
  load_job();
  auto dev = Application::Device();
  dev->JobCreateNew(u"Panel");
  dev->JobLoad(0);
  dev->StepCreateNew(STEP_FASTENING);
  auto host = Core::New<TourHost>();
  host->StepIdx = 0;
  auto t = Core::Put<Unit::PosTunner>(*host, {640, 0, 1280, 800}, "Tuner");
  t->ScrewBar->Value = t->ScrewBar->Min = t->ScrewBar->Max = 0;
  s.root->PresentDialog(host);
  t->ImageBox->OnSetString(u"./files/image/board.png");
  const Core::Point at[3] = {{150, 200}, {300, 420}, {460, 600}};
  for (int i = 0; i < 3; i++) {
    t->AppendScrew();
    host->Circles[size_t(i)]->SetPosition({at[i].x - 30, at[i].y - 30});
    host->Numbers[size_t(i)]->SetPosition({at[i].x - 30, at[i].y - 30});
  }
  t->ScrewBar->Value = 2;
  t->ScrewBar->UpdateViewState(0);
  t->OnSetScrewIdx(2);
  t->BlinkTimer->SetEnabled(false);  // a steady picture
  dev->JobFree();
});

Register ioRows("unit", "io-rows", "settings", [](Stage& s) {
  setting.io.input[0] = 1;
  setting.io.input[2] = 9;
  setting.io.input[5] = 16;
  setting.io.output[0] = 1;
  setting.io.output[1] = 7;
  auto dev = Application::Device();
  Views::PutRect(*s.screen, {0, 60, 1280, 800}, "Page", Palette::White);
  for (int i = 0; i < 16; i++) {
    int32_t y = 80 + i * 44;
    auto no = Core::Put<Unit::SettingIoNo>(*s.screen, {20, y, 100, y + 40});
    no->Text->SetString(Core::FromInt(i + 1));
    auto in = Core::Put<Unit::SettingIo>(*s.screen, {100, y, 560, y + 40});
    in->Kind = 0;
    in->Index = i;
    in->OnSetSelected(dev->GetSysInputFunc(i));
    auto mon = Core::Put<Unit::MonitorIo>(*s.screen, {600, y, 1000, y + 45});
    mon->OnSetIO(1);
    mon->Text->SetString(dev->GetSysOutName(i));
    mon->Connector->SetVisible(!dev->GetSysOutName(i).empty());
    auto mno = Core::Put<Unit::MonitorIoNo>(*s.screen, {1000, y, 1100, y + 45});
    mno->Text->SetString(Core::FromInt(i + 1));
  }
});

Register inputSel("unit", "setting-input-sel", "open", [](Stage& s) {
  setting.io.input[2] = 9;
  auto row = Core::Put<Unit::SettingIo>(*s.screen, {100, 100, 560, 140});
  row->Kind = 0;
  row->Index = 4;
  row->OnSetSelected(11);
  Tap(s, Core::TestDriver::CenterOf(*row));
});

Register outputSel("unit", "setting-output-sel", "open", [](Stage& s) {
  auto row = Core::Put<Unit::SettingIo>(*s.screen, {100, 100, 560, 140});
  row->Kind = 1;
  row->Index = 2;
  row->OnSetSelected(7);
  Tap(s, Core::TestDriver::CenterOf(*row));
});

Core::Ref<Unit::WlanAdvanced> Wlan(Stage& s, int band) {
  setting.network.country = 1;
  setting.network.channel_mode = 1;
  setting.network.manual_channel = 44;
  auto p = Core::New<Unit::WlanAdvanced>();
  p->Band = band;
  s.root->PresentDialog(p->Scrim);
  s.root->PresentDialog(p);
  p->BeginModal();
  s.driver.RunUntilIdle();
  return p;
}

Register wlanManual("unit", "wlan-advanced", "manual", [](Stage& s) { Wlan(s, 1); });

Register wlanList("unit", "wlan-advanced", "channel-list", [](Stage& s) {
  auto p = Wlan(s, 1);
  p->OnSetCountry(0);
  Tap(s, Core::TestDriver::CenterOf(*p->ChannelBox));
});

}  // namespace
