// The earlier edition's differences in the shared components: the file
// browser's select-all label and its name rule.
#include <glib.h>

#include "gui/application/device.hpp"
#include "gui/unit/browser.hpp"
#include "tests/support/support.hpp"
#include "tests/tour/tour.hpp"

namespace {

using tour::Register;
using tour::Stage;

// The browser on internal storage of a working folder with a day log; the
// folder goes when the shot is built: the lists stay in memory.
Core::Ref<Unit::Browser> OpenBrowser(Stage& s) {
  test::TempDir dir;
  for (const char* d : {"files/job", "files/log", "files/image"}) g_mkdir_with_parents(d, 0755);
  test::WriteFile("files/log/20261214.csv", "a,b\n");
  test::WriteFile("files/regtools_backup.txt", "x");
  auto b = Core::New<Unit::Browser>();
  b->Depth = 0;
  b->RootName = u"internal storage";
  b->InternalRoot = u"./files";
  b->OnSetRoot(u"./files");
  b->UpdateFiles();
  s.root->PresentDialog(b);
  b->BeginModal();
  s.driver.RunUntilIdle();
  s.close = [] { Application::Device()->RefreshFiles(u"/nonexistent"); };
  return b;
}

Register deselectAll("ed1-unit", "browser", "deselect-all", [](Stage& s) {
  auto b = OpenBrowser(s);
  b->Select(nullptr);
  b->SelectAll(nullptr);
});

Register nameSlash("ed1-unit", "browser", "name-slash", [](Stage& s) {
  auto b = OpenBrowser(s);
  b->New(nullptr);
  s.driver.RunUntilIdle();
  if (!b->StringInput) return;
  b->StringInput->TextBox->OnSetString(u"line 7/left");
  b->HandleCR(b->StringInput->OkButton.get());
});

}  // namespace
