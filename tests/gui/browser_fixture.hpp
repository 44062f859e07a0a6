// The file browser on a temporary tree: internal storage ./files and a USB
// drive sdb1 under the test root, on a bare root with recorded sounds.
#pragma once

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "gui/application/extern_bitmap.hpp"
#include "gui/unit/browser.hpp"
#include "native/browser.h"
#include "resources/bitmaps.hpp"
#include "tests/gui/unit_fixture.hpp"
#include "tests/support/support.hpp"

namespace test {

class BrowserFixture : public UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    driver->TapGap = 400;
    ProgramBitmaps::Register();
    Application::InstallImageLoader();
    MkDir("files/image");
    MkDir("root/media/sdb1");
    MkDir("root/dev");
    Put("root/dev/sdb1", "");
    setenv("QTD_ROOT", (dir / "root").c_str(), 1);
    Browser_Refresh_Drvs();
  }
  void TearDown() override {
    if (browser) {
      browser->EndModal();
      root->DismissDialog(browser);
      browser.reset();
    }
    UnitFixture::TearDown();
    unsetenv("QTD_ROOT");
  }
  void MkDir(const std::string& rel) { ASSERT_EQ(g_mkdir_with_parents((dir / rel).c_str(), 0755), 0) << rel; }
  void Put(const std::string& rel, const std::string& text) { WriteFile(dir / rel, text); }
  std::string Read(const std::string& rel) { return ReadFile(dir / rel); }
  bool Exists(const std::string& rel) {
    struct stat st;
    return lstat((dir / rel).c_str(), &st) == 0;
  }
  bool IsLink(const std::string& rel) {
    struct stat st;
    return lstat((dir / rel).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  }
  // The browser as the file manager opens it, at folder (relative).
  void Open(const char16_t* folder = u"./files") {
    browser = Core::New<Unit::Browser>();
    browser->Depth = 0;
    browser->RootName = u"internal storage";
    browser->InternalRoot = folder;
    browser->OnSetRoot(folder);
    browser->ManagerMode = true;
    browser->UpdateFiles();
    root->PresentDialog(browser);
    browser->BeginModal();
    driver->RunUntilIdle();
  }
  // The list's names, rows in order.
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < browser->NoOfDirs + browser->NoOfFiles; i++)
      out.push_back(Core::ToNative(browser->NameAt(i), 300));
    return out;
  }
  void TapRow(const std::string& name) {
    for (int32_t i = 0; i < browser->NoOfDirs + browser->NoOfFiles; i++)
      if (Core::ToNative(browser->NameAt(i), 300) == name) {
        browser->FileList->EnsureItemVisible(i);
        driver->RunUntilIdle();
        // Owner coordinates: the browser fills the screen.
        Core::Rect r = browser->FileList->GetItemRect(i);
        driver->Tap({r.x1 + 100, r.y1 + r.H() / 2});
        driver->RunUntilIdle();
        return;
      }
    ADD_FAILURE() << "no row " << name;
  }
  void Menu(const Core::Ref<Unit::BrowserMenu>& bar, int k) {
    Tap(*bar->Buttons[size_t(k)]);
    driver->RunUntilIdle();
  }
  // The drive chooser's row k (0 internal storage).
  void ChooseDrive(int32_t row) {
    Tap(*browser->DriveTouch);
    driver->RunUntilIdle();
    ASSERT_TRUE(browser->SelectDrvs);
    Core::Rect r = browser->SelectDrvs->DrvList->GetItemRect(row);
    driver->Tap({r.x1 + 100, r.y1 + r.H() / 2});
    driver->RunUntilIdle();
  }
  // Marks rows in select mode (Select on bar 1 first).
  void SelectRows(std::initializer_list<const char*> names) {
    Menu(browser->Menu1, 2);
    for (auto* n : names) TapRow(n);
  }
  std::string ErrorMessage() const {
    return browser->Error ? Core::ToNative(browser->Error->Message->GetString(), 300) : std::string();
  }
  void CloseError() {
    ASSERT_TRUE(browser->Error);
    Tap(*browser->Error->OkButton);
    driver->RunUntilIdle();
  }

  TempDir dir;
  Core::Ref<Unit::Browser> browser;
};

}  // namespace test
