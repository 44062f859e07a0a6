// The job-mode operation screen running a job, in each step kind and with the
// job's result.
#include <glib.h>
#include <glib/gstdio.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/application/current_device.hpp"
#include "gui/application/device.hpp"
#include "gui/application/extern_bitmap.hpp"
#include "gui/page/operation/current_policies.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "native/io.h"
#include "native/job.h"
#include "native/operation.h"
#include "native/setting.h"
#include "native/tools.h"
#include "tests/support/gpio.hpp"
#include "tests/support/largest_results.hpp"
#include "tests/support/regtools.hpp"
#include "tests/support/support.hpp"
#include "tests/tour/tour.hpp"
#include "tests/tour/work_plate.hpp"

namespace {

using Core::Ref;
using tour::Register;
using tour::Stage;
using tour::WorkPicture;

// A working folder with the job folder and a test root with the GPIO files,
// removed when the shot closes.
struct Workplace {
  // The temporary folder is a member, so it is removed after the destructor body has freed the job
  // and unset QTD_ROOT.
  test::TempDir dir;
  Workplace() {
    test::MakeGpioFiles(dir / "root", true);
    // QTD_ROOT points the GPIO code at the test root instead of the real files.
    setenv("QTD_ROOT", (dir / "root").c_str(), 1);
    // The job folder and the image folder are made relative to the working folder, the same
    // relative paths the steps store.
    g_mkdir_with_parents(JOB_DIR, 0755);
    g_mkdir_with_parents("files/image", 0755);
    // Jobs are loaded after the folder exists; the destructor's job_free undoes this.
    load_job();
  }
  ~Workplace() {
    job_free();
    unsetenv("QTD_ROOT");
  }
};

void Tool(const char* name = "Front door left", uint8_t unit = 0) {
  // Tools registered by an earlier shot are cleared, so this is the only registered tool.
  test::ClearRegTools();
  RegTool_t t = test::RegTool(name, 2, 3);
  // The torque unit is the caller's index; the worst-case shots pass 0 to 6, one per unit name.
  t.torqueUnit = unit;
  g_strlcpy(t.reportedName, "A1B2C3D4", sizeof t.reportedName);
  t.modelNumber = 3201;
  t.ip = 0x7F000001;
  t.port = 1;
  test::AddRegTool(t);
}

using Fill = std::function<void(Step_t&)>;

// The screen over the status bar, running a job of these steps and then
// trailing message steps, shown at step sdx; the jobs are named names.
Ref<Page::OperationWithJob> Running(Stage& s, const std::vector<std::pair<int, Fill>>& steps, int sdx,
                                    int trailing = 3,
                                    const std::vector<const char*>& names = {"Front door", "Rear door", "Tailgate"}) {
  // The workplace is owned by the close lambda, so the folder and QTD_ROOT last until the shot
  // closes; this close replaces any close set before.
  auto place = std::make_shared<Workplace>();
  s.close = [place]() mutable { place.reset(); };
  Application::InstallImageLoader();
  auto dev = Application::Device();
  // One job is created per name, in order, so the first name is job 0 and the second is job 1.
  for (auto* n : names) dev->JobCreateNew(Core::S(n));
  dev->JobLoad(0);
  for (auto& [kind, fill] : steps) {
    dev->StepCreateNew(kind);
    // The step just created is the last one, at index length minus one, and is filled in place; an
    // empty Fill leaves it as created.
    Step_t* st = get_step(dev->GetStepsLen() - 1);
    if (fill) fill(*st);
  }
  // Steps after the shown one keep the table full.
  for (int k = 0; k < trailing; k++) dev->StepCreateNew(STEP_MESSAGE);
  // The job is saved and freed so the page loads it from its file, as in a run.
  dev->JobSave(0);
  dev->JobFree();
  auto page = Core::New<Page::OperationWithJob>(Page::CurrentWithJobPolicy());
  s.root->PresentDialog(page);
  page->JobLoad(0);
  // The clock moves 100 ms once for each step up to sdx, e.g. sdx 1 gives two runs, 200 ms in all,
  // to reach the second step.
  for (int k = 0; k <= sdx; k++) s.driver.RunFor(100);
  return page;
}

Fill Fastening(uint32_t screws, bool image) {
  return [screws, image](Step_t& st) {
    g_strlcpy(st.name, "Door panel screws", sizeof st.name);
    g_strlcpy(st.fasten.tool_name, "Front door left", sizeof st.fasten.tool_name);
    st.fasten.preset = 2;
    st.fasten.screws = screws;
    // Without a picture the step keeps its name, tool, preset and screw count only.
    if (!image) return;
    WorkPicture("files/image/plate.png");
    st.fasten.use_image = 1;
    g_strlcpy(st.fasten.image, "files/image/plate.png", sizeof st.fasten.image);
    // PlaceScrews puts the step's screws on the picture; it runs after the image path is set.
    tour::PlaceScrews(st, screws);
  };
}

Register fastening("operation", "job", "fastening", [](Stage& s) {
  Tool();
  auto page = Running(s, {{STEP_FASTENING, Fastening(4, false)}}, 0);
  // One screw fastened OK.
  auto& f = *page->FasteningPanel;
  f.BarcodeText->SetString(u"DR-2024-00173");
  // The OK shot colours the measured torque with {clr0}, where the NG shot uses {clr1}.
  f.TorqueText->SetString(u"{parc}{fnt0}{clr0}12.46{clr2} / 12.50{fnt1}   N.m");
  page->ScrewDone = 1;
  // ScrewDone is written directly, so ShowScrewCounter is called to redraw the counter with it.
  page->ShowScrewCounter();
});

Register fasteningNg("operation", "job", "fastening-ng", [](Stage& s) {
  Tool();
  auto page = Running(s, {{STEP_FASTENING, Fastening(4, false)}}, 0);
  auto& f = *page->FasteningPanel;
  f.TorqueText->SetString(u"{parc}{fnt0}{clr1}9.80{clr2} / 12.50{fnt1}   N.m");
  f.ErrorText->SetString(u"E105 : Torque low");
  // OnSetSign(2) shows the NG sign beside the low torque and its error text.
  f.OnSetSign(2);
}, 200);

Register fasteningImage("operation", "job", "fastening-picture", [](Stage& s) {
  Tool();
  auto page = Running(s, {{STEP_FASTENING, Fastening(4, true)}}, 0);
  // Circle 0 is painted in state 2 and circle 1 made current, so a done screw and the next one
  // show together.
  page->ImageView->PaintCircle(0, 2, true);
  page->ImageView->OnSetCdx(1);
}, 650);  // the current circle blinks: shown again 600 ms after it was made current

Register input("operation", "job", "input", [](Stage& s) {
  setting.io.input[3] = 9;  // Skip
  auto page = Running(s, {{STEP_INPUT,
                           [](Step_t& st) {
                             st.input.mode = 0;
                             // Inputs 0, 1, 3, 9 and 12 are the ones the step waits on; index 3 is
                             // the one given the Skip function above.
                             for (int i : {0, 1, 3, 9, 12}) st.input.inputs[i] = 1;
                           }}},
                      0);
  // LogicalInProc(1, 1) reports one logical input as on, so the screen shows a lit input.
  page->LogicalInProc(1, 1);
});

Register output("operation", "job", "output", [](Stage& s) {
  setting.io.output[6] = 1;
  auto page = Running(s, {{STEP_OUTPUT,
                           [](Step_t& st) {
                             for (int i : {0, 2, 6, 10}) st.output.outputs[i] = 1;
                             // Outputs 2 and 10 are written high and 0 and 6 low; 6 also has a
                             // function set above.
                             st.output.values[2] = 1;
                             st.output.values[10] = 1;
                             // The impulse lasts 5000 ms, far longer than the shot, so the outputs
                             // still show as driven.
                             st.output.impulse_ms = 5000;
                           }}},
                      0);
});

Register delayTime("operation", "job", "delay-time", [](Stage& s) {
  Running(s, {{STEP_DELAY,
               [](Step_t& st) {
                 st.delay.kind = 0;
                 // A five-second delay; the 1700 ms run below lets part of it pass, so the
                 // countdown has moved.
                 st.delay.time.value = 5;
               }}},
          0);
  s.driver.RunFor(1700);
});

Register delayMessage("operation", "job", "delay-message", [](Stage& s) {
  Running(s, {{STEP_DELAY,
               [](Step_t& st) {
                 st.delay.kind = 1;
                 // 128 is the size passed to g_strlcpy, so a longer line is cut to 127 characters.
                 g_strlcpy(st.delay.lines[0], "Check the seal of the door panel.", 128);
                 g_strlcpy(st.delay.lines[1], "Press OK when it sits evenly.", 128);
               }}},
          0);
});

// Three lines of the 127 characters the step editor takes, of the widest letter.
Register delayLongest("operation", "job", "delay-message-longest-lines", [](Stage& s) {
  Running(s, {{STEP_DELAY,
               [](Step_t& st) {
                 st.delay.kind = 1;
                 // Each line is filled with W in every byte but its last.
                 for (auto& line : st.delay.lines) memset(line, 'W', sizeof line - 1);
               }}},
          0);
});

Register delayBarcode("operation", "job", "delay-barcode", [](Stage& s) {
  Running(s, {{STEP_DELAY,
               [](Step_t& st) {
                 st.delay.kind = 2;
                 // Range 1 with from 4 and to 7 checks only part of the code, not all of it.
                 g_strlcpy(st.delay.barcode.code, "DR-2024-00173", 33);
                 st.delay.barcode.range = 1;
                 st.delay.barcode.from = 4;
                 st.delay.barcode.to = 7;
               }}},
          0);
});

Fill Message(bool picture) {
  return [picture](Step_t& st) {
    g_strlcpy(st.message.lines[0], "Put the door panel on the fixture.", 128);
    g_strlcpy(st.message.lines[1], "Align the four holes.", 128);
    g_strlcpy(st.message.lines[2], "Then wait for the clamp.", 128);
    // Without a picture only the three lines are set.
    if (!picture) return;
    WorkPicture("files/image/plate.png");
    g_strlcpy(st.message.image, "files/image/plate.png", sizeof st.message.image);
  };
}

Register messagePicture("operation", "job", "message-picture", [](Stage& s) {
  // The time delay after the message keeps it on screen.
  auto page = Running(s, {{STEP_MESSAGE, Message(true)}, {STEP_DELAY, [](Step_t& st) { st.delay.time.value = 9; }}},
                      1);
  // The picture is shown in the window rather than full screen, unlike the "message-full-screen"
  // shot.
  page->OnSetFullScreenMode(false);
});

// The message's lines at their longest: 127 of the widest letter, and
// sentences of 127 characters, each over the picture.
Register messageLongest("operation", "job", "message-longest-lines", [](Stage& s) {
  auto fill = [](Step_t& st) {
    // The base message and its picture are set first, then each line is overwritten with W.
    Message(true)(st);
    for (auto& line : st.message.lines) memset(line, 'W', sizeof line - 1);
  };
  auto page = Running(s, {{STEP_MESSAGE, fill}, {STEP_DELAY, [](Step_t& st) { st.delay.time.value = 9; }}}, 1);
  page->OnSetFullScreenMode(false);
});

Register messageSentences("operation", "job", "message-long-sentences", [](Stage& s) {
  auto fill = [](Step_t& st) {
    Message(true)(st);
    const char* lines[] = {
        "Put the door panel on the fixture, with the hinge side to the left and the seal facing up, then push it "
        "against both end stops.",
        "Align the four holes with the pins of the fixture; a hole that does not sit on its pin shows a bent "
        "panel: set the panel aside.",
        "Then wait for the clamp to close on the panel before the first screws, and keep both hands well clear of "
        "the clamp as it moves."};
    // g_strlcpy cuts any sentence longer than its line buffer.
    for (int k = 0; k < 3; k++) g_strlcpy(st.message.lines[k], lines[k], sizeof st.message.lines[k]);
  };
  auto page = Running(s, {{STEP_MESSAGE, fill}, {STEP_DELAY, [](Step_t& st) { st.delay.time.value = 9; }}}, 1);
  page->OnSetFullScreenMode(false);
});

Register messageFull("operation", "job", "message-full-screen", [](Stage& s) {
  // No OnSetFullScreenMode(false) call follows, so the picture stays in the screen's own mode.
  Running(s, {{STEP_MESSAGE, Message(true)}, {STEP_DELAY, [](Step_t& st) { st.delay.time.value = 9; }}}, 1);
});

Register result("operation", "job", "job-ok", [](Stage& s) {
  auto page = Running(s, {{STEP_MESSAGE, Message(false)}}, 0);
  s.driver.RunFor(800);  // three more message steps, then the result
});

Register resultNg("operation", "job", "job-ng", [](Stage& s) {
  auto page = Running(s, {{STEP_MESSAGE, Message(false)}}, 0);
  // JobNg is set before the run reaches the result, so the job ends NG.
  page->JobNg = 1;
  s.driver.RunFor(800);
});

Register loadError("operation", "job", "load-error", [](Stage& s) {
  auto page = Running(s, {{STEP_MESSAGE, Message(false)}}, 0);
  // Job 1, "Rear door", is released, its file deleted, and then loaded again, so the load fails
  // and shows its error.
  page->JobRelease(1);
  g_remove((std::string(JOB_DIR) + "/Rear door.job").c_str());
  page->JobLoad(1);
});

Register history("operation", "job", "no-job", [](Stage& s) {
  auto page = Running(s, {{STEP_MESSAGE, Message(false)}}, 0);
  // Releasing job 1 leaves no job running, the screen shown with none.
  page->JobRelease(1);
});

// Results judged by the screen itself, as the tool's event would bring them.
Core::Ref<Unit::FastenEventData> Result(uint16_t status, uint16_t converted, uint16_t error) {
  // Only status, converted torque, error and screw number vary; the target is fixed at 1250, e.g.
  // 1262 against 1250 for an OK result.
  auto r = Core::New<Unit::FastenEventData>();
  r->ResultStatus = status;
  r->Ctorque = converted;
  r->Ttorque = 1250;
  r->Error = error;
  r->ScrewNo = 1;
  return r;
}

// The tool's parameter map names its errors.
void ErrorMap() {
  g_mkdir_with_parents("xmap", 0755);
  // The map is copied into the working folder's xmap folder before XmlParsingAll reads it, so
  // error 105 has a name.
  std::string text = test::ReadFile(QTD_SOURCE_DIR "/data/xmap/KJ.xml");
  g_file_set_contents("xmap/KJ.xml", text.c_str(), (gssize)text.size(), nullptr);
  Application::CurrentDevice()->XmlParsingAll();
}

Register judgedOk("operation", "job", "judged-ok", [](Stage& s) {
  Tool();
  auto page = Running(s, {{STEP_FASTENING, Fastening(4, false)}}, 0);
  page->FasteningPanel->BarcodeText->SetString(u"DR-2024-00173");
  page->JudgeResult(Result(1, 1262, 0));
}, 200);

Register judgedNg("operation", "job", "judged-ng", [](Stage& s) {
  Tool();
  auto page = Running(s, {{STEP_FASTENING, Fastening(4, true)}}, 0);
  ErrorMap();
  // The picture step is shown windowed so the panel with the result is visible.
  page->OnSetFullScreenMode(false);
  page->JudgeResult(Result(1, 1251, 0));
  // An OK result comes first, then an NG one with error 105, so the screen shows both.
  page->JudgeResult(Result(2, 1603, 105));
}, 200);

// The job's result over the full-screen picture of its last step, all its
// screws fastened.
void ResultOverPicture(Stage& s, bool ng) {
  Tool();
  // No trailing steps are made, so the fastening step is the last and its result ends the job.
  auto page = Running(s, {{STEP_FASTENING, Fastening(4, true)}}, 0, 0);
  // JobNg is set before any screw is judged, so the job's result follows it rather than the
  // screws.
  page->JobNg = ng;
  for (uint16_t k = 1; k <= 4; k++) {
    auto r = Result(1, 1262, 0);
    // Screws 1 to 4 are each judged OK, fastening all four of the step.
    r->ScrewNo = k;
    page->JudgeResult(r);
  }
  s.driver.RunFor(200);
}

Register resultPicture("operation", "job", "job-ok-full-screen", [](Stage& s) { ResultOverPicture(s, false); });
Register resultNgPicture("operation", "job", "job-ng-full-screen", [](Stage& s) { ResultOverPicture(s, true); });

// The largest torque a tool can send, against a three-digit target.
Register judgedLargest("operation", "job", "judged-655", [](Stage& s) {
  Tool();
  auto page = Running(s, {{STEP_FASTENING, Fastening(4, false)}}, 0);
  // 65535 is the largest uint16_t value, judged against a target of 12500.
  auto r = Result(1, 65535, 0);
  r->Ttorque = 12500;
  page->JudgeResult(r);
}, 200);

// The longest names the tables hold and the largest torque, in every unit.
const bool worstCase = [] {
  // Index u runs from 0 to 6, the same as the names' order, and is passed to Tool as its torque
  // unit.
  const char* units[] = {"kgf-cm", "kgf-m", "n-m", "cn-m", "lbf-in", "ozf-in", "lbf-ft"};
  for (uint8_t u = 0; u < 7; u++)
    Register("operation", "job", (std::string("worst-") + units[u]).c_str(), [u](Stage& s) {
      const char* tool = "Front door left lower hinge bolt";
      Tool(tool, u);
      auto page = Running(s,
                          {{STEP_FASTENING,
                            [tool](Step_t& st) {
                              g_strlcpy(st.name, "Tighten the lower hinge bolts #4", sizeof st.name);
                              g_strlcpy(st.fasten.tool_name, tool, sizeof st.fasten.tool_name);
                              st.fasten.preset = 15;
                              // 99 screws and screw number 98 give two-digit counts.
                              st.fasten.screws = 99;
                            }}},
                          0, 3, {"Rear door right assembly line B2", "Rear door", "Tailgate"});
      page->FasteningPanel->BarcodeText->SetString(u"DR-2024-00173-LOT-A7X9-WMWM-0042");
      auto r = Result(1, 65535, 0);
      // Both target and converted torque are 65535, the largest value the fields hold.
      r->Ttorque = 65535;
      r->ScrewNo = 98;
      page->JudgeResult(r);
    }, 200);
  // The lambda runs once at start-up to register the seven shots; the bool it returns only gives
  // it a variable to initialise.
  return true;
}();

Register confirm("operation", "job", "confirm-skip", [](Stage& s) {
  Tool();
  auto page = Running(s, {{STEP_FASTENING, Fastening(4, false)}}, 0);
  // SkipSlot opens the skip question for the running fastening step; it is passed a null sender.
  page->SkipSlot(nullptr);
}, 400);

Register password("operation", "job", "password-reset-step", [](Stage& s) {
  Tool();
  auto page = Running(s, {{STEP_FASTENING, Fastening(4, false)}}, 0);
  // The password pop-up is opened for the reset-step action, the one its answer would go on to
  // perform.
  page->OpenPassword(Page::OperationWithJob::Action::ResetStep);
}, 400);

Register scanned("operation", "job", "scanned-code", [](Stage& s) {
  auto page = Running(s, {{STEP_MESSAGE, Message(false)}}, 0);
  page->JobRelease(1);
  // No job runs when the scanned code is shown, as after a code that names no job.
  page->PresentBcodeDisp(u"Job not found\nDR-2024-00999");
}, 200);

// A job of a message and a long time delay, shown at its first step.
Ref<Page::OperationWithJob> Waiting(Stage& s) {
  // The nine-second delay keeps the job running at its first step for each question.
  return Running(s, {{STEP_MESSAGE, Message(false)}, {STEP_DELAY, [](Step_t& st) { st.delay.time.value = 9; }}}, 0);
}

// The questions of the screen's buttons while a job runs.
tour::SlotShots<Page::OperationWithJob> questions("operation", "job", Waiting,
                                                  {{"confirm-previous-job", &Page::OperationWithJob::PrevJobSlot},
                                                   {"confirm-next-job", &Page::OperationWithJob::NextJobSlot},
                                                   {"confirm-quit-running", &Page::OperationWithJob::BackHome},
                                                   {"confirm-back", &Page::OperationWithJob::BackSlot},
                                                   {"confirm-reset-job", &Page::OperationWithJob::ResetJobSlot},
                                                   {"confirm-reset-step", &Page::OperationWithJob::ResetStepSlot},
                                                   {"history-empty", &Page::OperationWithJob::OnLogSlot}},
                                                  400);

// Every log column on and the history filled with results at their widest,
// with eight-digit numbers.
Register historyLargest("operation", "job", "history-largest-values", [](Stage& s) {
  // The columns' switches are kFetColumns uint32_t fields in a row, starting at job_name, all set
  // to 1.
  uint32_t* sw = &setting.log.job_name;
  for (int k = 0; k < Unit::kFetColumns; k++) sw[k] = 1;
  clear_fet();
  // The count starts at 99999984, and 99999984 plus the 15 results appended is 99999999, still
  // eight digits.
  fet.count = 99999984;
  for (int i = 0; i < 15; i++) {
    FetItem_t item = test::LargestResult(uint16_t(i % 8));
    fet_append(&item);
  }
  auto page = Waiting(s);
  page->OnLogSlot(nullptr);
  // The close set by Running is kept and runs after clear_fet, so the workplace is still released.
  s.close = [close = s.close] {
    clear_fet();
    if (close) close();
  };
}, 400);

Register selectJob("operation", "job", "select-job", [](Stage& s) {
  auto page = Running(s, {{STEP_MESSAGE, Message(false)}}, 0);
  // With no job running, OpenSelectJob shows the plain list without a question.
  page->JobRelease(1);
  page->OpenSelectJob();
}, 400);

// Another job picked while one runs.
Register selectJobRunning("operation", "job", "select-job-confirm", [](Stage& s) {
  auto page = Waiting(s);
  page->OpenSelectJob();
  // Row 1 is picked and the selector closed with its list as sender, so with a job running the
  // screen asks to confirm the change.
  page->JobSelector->List->SetSelectedItem(1);
  page->CloseSelectJob(page->JobSelector->List.get());
}, 400);


}  // namespace
