// The choosers (tool, job, preset, colour, drive) over their scrim, and the
// step, job, input and output table rows.
#include <glib.h>

#include <cstdlib>
#include <string>

#include "gui/application/device.hpp"
#include "gui/unit/job_table_item.hpp"
#include "gui/unit/rgb.hpp"
#include "gui/unit/select_drvs.hpp"
#include "gui/unit/select_fasten_tool.hpp"
#include "gui/unit/select_job.hpp"
#include "gui/unit/select_preset.hpp"
#include "gui/unit/step_io_row.hpp"
#include "gui/unit/step_table_item.hpp"
#include "kit/core/list.hpp"
#include "kit/views/put.hpp"
#include "native/job.h"
#include "native/tools.h"
#include "tests/support/regtools.hpp"
#include "tests/support/support.hpp"
#include "tests/tour/tour.hpp"

namespace {

using tour::Register;
using tour::Stage;

// Registered tools by name and connection state.
void RegisterTools(std::initializer_list<std::pair<const char*, uint32_t>> tools) {
  // Clearing first means the list holds only the given tools, so an empty list, as in toolsEmpty,
  // leaves no registered tools at all.
  test::ClearRegTools();
  uint32_t n = 0;
  for (auto& [name, state] : tools) {
    RegTool_t t = test::RegTool(name);
    // The serial counts up from 120400 in six digits: the third tool gets "SN120402". g_snprintf
    // cuts it to the field's size.
    g_snprintf(t.reportedName, sizeof t.reportedName, "SN%06u", 120400 + n);
    // Model type cycles 2, 3, 4 and the model number 3201, 2501, 1801, so neighbouring rows
    // differ.
    t.modelType = uint8_t(2 + n % 3);
    t.modelNumber = 3201 - 700 * (n % 3);
    t.state = state;
    n++;
    test::AddRegTool(t);
  }
}

// Jobs of a few steps each, made in a passing working folder: the job list
// stays in memory until the shot closes.
void Jobs(int count) {
  test::TempDir dir;
  g_mkdir_with_parents(JOB_DIR, 0777);
  // The job list is reloaded only after JOB_DIR exists in the fresh folder, before any job is
  // created.
  load_job();
  auto dev = Application::Device();
  const char* const names[] = {"Front panel", "Rear cover", "Door hinge left", "Door hinge right", "Battery tray",
                               "Seat frame",  "Dashboard",  "Mirror mount",    "Roof rail"};
  for (int i = 0; i < count; i++) {
    dev->JobCreateNew(Core::S(names[i % 9]));
    // JobLoad(i) relies on the job just created landing at index i; this holds only if the list
    // starts with no jobs.
    dev->JobLoad(i);
    // Job i gets (i % 4) + 1 steps, alternating fastening and delay: job 5 gets a fastening step
    // and then a delay.
    for (int k = 0; k <= i % 4; k++) dev->StepCreateNew(k % 2 ? STEP_DELAY : STEP_FASTENING);
    dev->JobSave(i);
    dev->JobFree();
  }
}

// Sets the close hook to clear the tools. With jobs set, it also reloads the list from an empty
// job folder, so the jobs made by Jobs do not carry into later shots.
void Clear(Stage& s, bool jobs = false) {
  s.close = [jobs] {
    test::ClearRegTools();
    if (jobs) {
      test::TempDir empty;
      g_mkdir_with_parents(JOB_DIR, 0777);
      load_job();
    }
  };
}

Register toolsChosen("unit", "select-tool", "chosen", [](Stage& s) {
  RegisterTools({{"Front door left", 3}, {"Front door right", 2}, {"Tailgate", 4}, {"Hood", 0}});
  auto p = Core::New<Unit::SelectFastenTool>();
  // Preselect is called before Open, so the list opens on "Tailgate", a tool in state 4.
  p->Preselect(u"Tailgate");
  p->Open(*s.root);
  Clear(s);
});

// Names of 31 and 32 characters that differ only at their ends.
Register toolsLong("unit", "select-tool", "long-names", [](Stage& s) {
  test::ClearRegTools();
  test::AddLongNamedTools();
  auto p = Core::New<Unit::SelectFastenTool>();
  p->Preselect(u"Assembly line 3 station 12 right");
  p->Open(*s.root);
  Clear(s);
});

// The chosen tool was released while the list was open.
Register toolsGone("unit", "select-tool", "chosen-released", [](Stage& s) {
  RegisterTools({{"Front door left", 3}, {"Front door right", 2}, {"Tailgate", 4}});
  auto p = Core::New<Unit::SelectFastenTool>();
  p->Preselect(u"Tailgate");
  p->Open(*s.root);
  // Registering again without "Tailgate" while the list is open removes the preselected tool.
  // ChosenName is then asked for the name; its result is not used.
  RegisterTools({{"Front door left", 3}, {"Front door right", 2}});
  Core::String name;
  p->ChosenName(name);
  Clear(s);
});

Register toolsEmpty("unit", "select-tool", "empty", [](Stage& s) {
  // An empty list gives zero tools, so the chooser opens with no rows.
  RegisterTools({});
  Core::New<Unit::SelectFastenTool>()->Open(*s.root);
  Clear(s);
});

Register jobsFilled("unit", "select-job", "filled", [](Stage& s) {
  // Nine jobs use each of the nine names once, with one to four steps each.
  Jobs(9);
  Core::New<Unit::SelectJob>()->Open(*s.root);
  Clear(s, true);
});

Register jobsEmpty("unit", "select-job", "empty", [](Stage& s) {
  // No job is created, but the list is still reloaded from the empty folder, so the chooser opens
  // empty.
  Jobs(0);
  Core::New<Unit::SelectJob>()->Open(*s.root);
  Clear(s, true);
});

Register presetP7("unit", "select-preset", "p7", [](Stage& s) {
  auto p = Core::New<Unit::SelectPreset>();
  // The preset is chosen through its displayed text, converted by ValueOfText, before the chooser
  // opens.
  p->OnSetSelected(Unit::SelectPreset::ValueOfText(u"7"));
  p->Open(*s.root);
});

Register presetMulti("unit", "select-preset", "multi-b", [](Stage& s) {
  auto p = Core::New<Unit::SelectPreset>();
  p->OnSetSelected(Unit::SelectPreset::ValueOfText(u"Multi Sequence-B"));
  p->Open(*s.root);
});

// ---- table rows ----------------------------------------------------------------

// A list of n rows of class Row at r, filled by fill(row, index), row 1 selected.
template <class Row, class Fill>
void Table(Stage& s, Core::Rect r, int n, Fill fill) {
  Views::PutRect(*s.screen, r, "Back", Graphics::White);
  auto list = Core::Put<Core::VerticalList>(*s.screen, r, "List");
  list->SetItemHeight(60);
  list->SetItemClass<Row>();
  Core::WeakRef<Core::VerticalList> weak = list;
  // The slot holds only a weak reference. A strong one would let the list own a slot that owns the
  // list, and RunShot would then report the root as still alive.
  list->OnLoadItem = Core::Slot::Function([weak, fill](Core::Object*) {
    auto l = weak.lock();
    // Views of another class are skipped. Each row is filled for the current item and sized to the
    // list's width and its 60-pixel item height.
    if (auto row = l ? std::dynamic_pointer_cast<Row>(l->CurrentView) : nullptr) {
      fill(*row, l->CurrentItem);
      row->SetSize({l->Bounds().W(), l->ItemHeight()});
    }
  });
  list->SetNoOfItems(n);
  // Row 1 is selected so that a selected row shows beside unselected ones.
  list->SetSelectedItem(1);
}

// There are six names for the six rows built by stepRows, so the index never passes the array.
const char* const kStepNames[] = {"Fasten lid screws", "Wait for clamp", "Clamp open", "Settle", "Check the label", "?"};

Register stepRows("unit", "table-rows", "steps", [](Stage& s) {
  // The same fill serves both tables, so OpStepTableItem must convert to StepTableItem& for the
  // second call to compile.
  auto step = [](Unit::StepTableItem& row, int i) { row.ShowStep(i, i, Core::S(kStepNames[i])); };
  Table<Unit::StepTableItem>(s, {40, 90, 620, 450}, 6, step);
  Table<Unit::OpStepTableItem>(s, {660, 90, 1240, 450}, 6, step);
});

Register jobRows("unit", "table-rows", "jobs", [](Stage& s) {
  Table<Unit::JobTableItem>(s, {100, 90, 1180, 390}, 4, [](Unit::JobTableItem& row, int i) {
    const char* const names[] = {"Front panel", "Rear cover with a rather long name for the column", "Hinge", "Tray"};
    // Row i shows 3 + i and 12 - 2i: row 3 shows 6 and 6.
    row.ShowJob(i, Core::S(names[i]), 3 + i, 12 - 2 * i);
  });
});

Register ioRows("unit", "step-io-rows", "default", [](Stage& s) {
  for (int i = 0; i < 4; i++) {
    // Rows start 70 pixels apart and are 60 high: row 2 spans 240 to 300.
    auto in = Core::Put<Unit::StepInput>(*s.screen, {40, 100 + i * 70, 400, 160 + i * 70}, "In");
    in->NumberText->SetString(Core::FromInt(i + 1) + u" - ");
    // Only inputs 1 and 3 are enabled. Outputs get types 0, 1, 0 and -1, and all but the second
    // are enabled.
    in->OnSetEnable(i % 2 == 0);
    auto out = Core::Put<Unit::StepOutput>(*s.screen, {480, 100 + i * 70, 1180, 160 + i * 70}, "Out");
    out->NumberText->SetString(Core::FromInt(i + 1) + u" - ");
    out->OnSetType(i == 3 ? -1 : i % 2);
    out->OnSetEnable(i != 1);
    // The third row also shows each checkbox labelled and disabled.
    if (i == 2) {
      in->CheckBox->SetLabel("   Start");
      in->CheckBox->SetEnabled(false);
      out->CheckBox->SetLabel("   Buzzer");
      out->CheckBox->SetEnabled(false);
    }
  }
});

// ---- colour picker and drive chooser ------------------------------------------------

Register colour("unit", "rgb", "yellow", [](Stage& s) {
  auto p = Core::New<Unit::RGB>();
  p->OnSetCurrentColor(Graphics::RGBA(255, 255, 0));
  p->OnSetSource(u"default");
  p->Open(*s.root);
});

Register colourMixed("unit", "rgb", "mixed", [](Stage& s) {
  auto p = Core::New<Unit::RGB>();
  // Unlike the yellow shot, no source is set.
  p->OnSetCurrentColor(Graphics::RGBA(255, 255, 0));
  p->Open(*s.root);
  // The green and blue fields are changed after Open, so they no longer match the yellow the
  // picker was given.
  p->OnSetGreenStr(u"128");
  p->OnSetBlueStr(u"200");
});

Register drives("unit", "select-drvs", "internal", [](Stage& s) {
  // Shows whatever drives the device already holds, without a refresh.
  s.root->PresentDialog(Core::New<Unit::SelectDrvs>());
});

// A micro SD card and two USB sticks under a passing test root.
Register drivesFound("unit", "select-drvs", "drives", [](Stage& s) {
  {
    test::TempDir dir;
    for (const char* d : {"sda1", "mmcblk1p1", "sdb1"}) {
      // Each name gets a folder under root/media and an empty file under root/dev. Making root/dev
      // again on later passes does no harm.
      g_mkdir_with_parents((std::string("root/media/") + d).c_str(), 0755);
      g_mkdir_with_parents("root/dev", 0755);
      test::WriteFile(std::string("root/dev/") + d, "");
    }
    // QTD_ROOT is set only around RefreshDrvs. The test folder is gone before the dialog opens, so
    // the dialog shows what the refresh recorded.
    setenv("QTD_ROOT", (dir / "root").c_str(), 1);
    Application::Device()->RefreshDrvs();
    unsetenv("QTD_ROOT");
  }
  s.root->PresentDialog(Core::New<Unit::SelectDrvs>());
  // Refreshing again after QTD_ROOT is unset keeps the found drives out of later shots.
  s.close = [] { Application::Device()->RefreshDrvs(); };
});

}  // namespace
