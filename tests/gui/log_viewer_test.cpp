// The fastening-log viewer opened from the file manager on a day's CSV log:
// rows newest first, the columns the log switches choose, names holding
// commas and quotes kept in their columns, a long log scrolled, and closing.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <functional>

#include "gui/application/current_device.hpp"
#include "gui/application/device.hpp"
#include "gui/page/monitor/log_viewer.hpp"
#include "gui/page/operation/home.hpp"
#include "kit/testing/fit.hpp"
#include "native/operation.h"
#include "tests/gui/browser_fixture.hpp"

namespace {

using Page::LogViewer;

// One CSV row as the device layer writes it.
struct Row {
  std::string job = "Job", step = "Step", barcode = "", tool = "Tool";
  uint16_t status = 1, direction = 0, preset = 3, seating = 0;
  bool extended = true;
};

std::string Line(const Row& r, int n) {
  uint16_t v[FET_VALUE_COUNT] = {};
  v[FET_FTIME] = 850;
  v[FET_PRESET] = r.preset;
  v[FET_TTORQUE] = 1250;
  v[FET_CTORQUE] = (uint16_t)(1200 + n % 100);
  v[FET_DIRECTION] = r.direction;
  v[FET_STATUS] = r.status;
  v[FET_SEATING] = r.seating;
  char time[32];
  snprintf(time, sizeof time, "2026-12-14 %02d:%02d:%02d", n / 3600 % 24, n / 60 % 60, n % 60);
  GString* s = g_string_new(nullptr);
  fet_format_row(s, time, r.job.c_str(), r.step.c_str(), r.barcode.c_str(), r.tool.c_str(), v, r.extended);
  std::string out(s->str);
  g_string_free(s, TRUE);
  return out;
}

class LogViewerTest : public test::BrowserFixture {
 protected:
  void SetUp() override {
    BrowserFixture::SetUp();
    MkDir("files/log");
  }
  void TearDown() override {
    viewer.reset();
    Application::CurrentDevice()->CloseLogForViewer();
    BrowserFixture::TearDown();
  }
  // The log switches: exactly the columns given (1-based as in the settings page).
  void Columns(std::initializer_list<int> on) {
    uint32_t* sw = &setting.log.job_name;
    for (int k = 0; k < Unit::kFetColumns; k++) sw[k] = 0;
    for (int k : on) sw[k - 1] = 1;
  }
  void AllColumns() {
    uint32_t* sw = &setting.log.job_name;
    for (int k = 0; k < Unit::kFetColumns; k++) sw[k] = 1;
  }
  void WriteLog(const std::vector<Row>& rows, const char* name = "files/log/20261214.csv") {
    std::string text = LOG_CSV_HEADER;
    for (size_t i = 0; i < rows.size(); i++) text += Line(rows[i], (int)i + 1);
    Put(name, text);
  }
  // The file manager as the home screen makes it, opened on ./files/log (or
  // the USB drive's root), then the file tapped (through its folders, as in
  // "2026/12/14/20261214.csv") and "Open?" confirmed;
  // beforeOk runs between the two.
  void OpenViewer(const std::string& file = "20261214.csv", bool drive = false,
                  const std::function<void()>& beforeOk = nullptr) {
    auto made = Page::HomeScreens()[Page::Home::Browser](Core::Slot());
    browser = std::dynamic_pointer_cast<Unit::Browser>(made);
    ASSERT_TRUE(browser);
    root->PresentDialog(browser);
    browser->BeginModal();
    driver->RunUntilIdle();
    if (drive)
      ChooseDrive(1);
    else
      TapRow("log");
    for (size_t at = 0, slash; (slash = file.find('/', at)) != std::string::npos; at = slash + 1)
      TapRow(file.substr(at, slash - at));  // the day's folders
    TapRow(file.substr(file.rfind('/') + 1));
    ASSERT_TRUE(browser->Confirm);
    if (beforeOk) beforeOk();
    Tap(*browser->Confirm->OkButton);
    driver->RunUntilIdle();
    viewer = std::dynamic_pointer_cast<LogViewer>(browser->LogViewer);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer, root->ModalGroup());
  }
  // "Close?" confirmed, then the file manager closed too.
  void CloseAll() {
    Tap(*viewer->CloseTouch);
    Tap(*viewer->Confirm->OkButton);
    driver->RunUntilIdle();
    browser->EndModal();
    root->DismissDialog(browser);
    browser.reset();
    driver->RunUntilIdle();
  }
  Core::Ref<Unit::FetItem> RowView(int r) const {
    return std::dynamic_pointer_cast<Unit::FetItem>(viewer->List->ViewForItem(r));
  }
  std::string Cell(int r, int column) const {
    auto row = RowView(r);
    if (!row || !row->Cells[column - 1] || !row->Cells[column - 1]->Visible()) return "<none>";
    return Core::TextOf(*row->Cells[column - 1]);
  }
  std::string No(int r) const { return Core::TextOf(*RowView(r)->NoText); }
  int32_t CaptionWidth(int column) const {
    auto& t = viewer->Titles[column - 1];
    return t ? t->Bounds().W() - 1 : -1;
  }

  Core::Ref<LogViewer> viewer;
};

TEST_F(LogViewerTest, RowsNewestFirstWithTheChosenColumns) {
  Columns({1, 4, 15, 16, 18});
  std::vector<Row> rows(3);
  rows[0].job = "Door";
  rows[0].direction = 1;
  rows[1].status = 4;
  rows[2].status = 2;
  rows[2].extended = false;  // an 18-column row
  rows[0].seating = 1234;
  WriteLog(rows);
  OpenViewer();
  EXPECT_EQ(3, viewer->List->NoOfItems());
  EXPECT_EQ("3", No(0));
  EXPECT_EQ("2", No(1));
  EXPECT_EQ("1", No(2));
  EXPECT_EQ("2026-12-14 00:00:01", Core::TextOf(*RowView(2)->TimeText));
  EXPECT_EQ(2 * Unit::kFetRowHeight, RowView(2)->Bounds().y1 - RowView(0)->Bounds().y1) << "one row under the other";
  EXPECT_EQ("Door", Cell(2, 1));
  EXPECT_EQ("<none>", Cell(2, 2)) << "step name is off";
  EXPECT_EQ("L", Cell(2, 15));
  EXPECT_EQ("F", Cell(1, 15));
  EXPECT_EQ("NG", Cell(0, 16));
  EXPECT_EQ("12.34", Cell(2, 18));
  EXPECT_EQ("", Cell(0, 18)) << "short rows have no seating torque";
  EXPECT_EQ(Unit::FetStatusTint(2), RowView(0)->Background->GetColor());
  // Captions: the shown ones share the table; the last has no separator.
  for (int c : {1, 4, 15, 16, 18}) EXPECT_TRUE(viewer->Titles[c - 1]) << c;
  EXPECT_FALSE(viewer->Titles[1]);
  int32_t spare = (1260 - 220 - 90 - 90 - 40 - 40 - 40) / 5;
  EXPECT_EQ(90 + spare, CaptionWidth(1));
  EXPECT_EQ(viewer->Titles[0]->Bounds().x2 - 1, viewer->Titles[3]->Bounds().x1);
  EXPECT_EQ(229, viewer->Titles[0]->Bounds().x1);
  EXPECT_FALSE(viewer->TitleLines[17]->Visible());
  EXPECT_TRUE(viewer->TitleLines[15]->Visible());
}

TEST_F(LogViewerTest, StatusColumnWidthDecidesTheLabel) {
  struct Case {
    bool all;
    int32_t width;
    const char* label;
  } cases[] = {{false, 1040, "Preset change"}, {true, 40, "PC"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.all)
      AllColumns();
    else
      Columns({16});
    Row r;
    r.status = 4;
    WriteLog({r});
    OpenViewer();
    EXPECT_EQ(c.width, CaptionWidth(16));
    EXPECT_EQ(c.label, Cell(0, 16));
    CloseAll();
  }
}

TEST_F(LogViewerTest, NoOptionalColumnsShowsNoAndTimeOnly) {
  Columns({});
  WriteLog({Row()});
  OpenViewer();
  for (auto& t : viewer->Titles) EXPECT_FALSE(t);
  EXPECT_EQ("1", No(0));
  for (int c = 1; c <= Unit::kFetColumns; c++) EXPECT_EQ("<none>", Cell(0, c));
}

TEST_F(LogViewerTest, LongLogWithQuotedNamesOpensScrollsAndKeepsColumns) {
  Columns({1, 2, 3, 4, 6, 16});
  std::vector<Row> rows(10000);
  for (size_t i = 0; i < rows.size(); i++) {
    rows[i].job = "Door, left " + std::to_string(i + 1);
    rows[i].step = "Step \"A\", " + std::to_string(i + 1);
    rows[i].barcode = "BC,\"" + std::to_string(i + 1) + "\"";
    rows[i].tool = "KJ,7";
    rows[i].preset = (uint16_t)(i % 15 + 1);
    rows[i].status = (uint16_t)(i % 3);
  }
  WriteLog(rows);
  OpenViewer();
  EXPECT_EQ(10000, viewer->List->NoOfItems());
  EXPECT_EQ("10000", No(0));
  EXPECT_EQ("Door, left 10000", Cell(0, 1));
  EXPECT_EQ("Step \"A\", 10000", Cell(0, 2));
  EXPECT_EQ("BC,\"10000\"", Cell(0, 3));
  EXPECT_EQ("KJ,7", Cell(0, 4));
  EXPECT_EQ("10", Cell(0, 6));  // 9999 % 15 + 1
  EXPECT_EQ("Other", Cell(0, 16));

  // Dragged up: later rows come into view, each still in its columns.
  int32_t before = viewer->List->ScrollOffset();
  driver->Drag({600, 700}, {600, 200}, 10, 200);
  driver->RunUntilIdle();
  EXPECT_LT(viewer->List->ScrollOffset(), before);
  EXPECT_EQ(-viewer->List->ScrollOffset(), viewer->ScrollBar->Position());
  // Moved through the scroll bar's coupling to the end of the log.
  viewer->List->SetScrollOffset(viewer->List->MinScrollOffset());
  driver->RunUntilIdle();
  EXPECT_EQ("1", No(9999));
  EXPECT_EQ("Door, left 1", Cell(9999, 1));
  EXPECT_EQ("KJ,7", Cell(9999, 4));
  EXPECT_EQ("1", Cell(9999, 6));
  // Rows are made for the view only.
  EXPECT_LT(viewer->List->RowsMade(), 40);
}

// A day longer than the rows kept: its newest rows, numbered as in the file,
// above a note that says how many of how many are shown.
TEST_F(LogViewerTest, DayPastTheRowsKeptShowsItsNewestAndSaysSo) {
  Columns({4});
  std::string text = LOG_CSV_HEADER;
  for (uint32_t n = 1; n <= LOG_DAY_ROWS + 3; n++) text += "2026-12-14 00:00:00,,,,t" + std::to_string(n) + "\n";
  Put("files/log/20261214.csv", text);
  OpenViewer();
  EXPECT_EQ((int32_t)LOG_DAY_ROWS, viewer->List->NoOfItems());
  EXPECT_EQ(std::to_string(LOG_DAY_ROWS + 3), No(0));
  EXPECT_EQ("t" + std::to_string(LOG_DAY_ROWS + 3), Cell(0, 4));
  ASSERT_TRUE(viewer->LeftOutNote);
  EXPECT_EQ("Only the newest 200000 of 200003 rows are shown.", Core::TextOf(*viewer->LeftOutNote));
  EXPECT_TRUE(viewer->LeftOutNote->Visible());
  EXPECT_LE(viewer->List->Bounds().y2, viewer->LeftOutNote->Bounds().y1) << "no row lies under the note";
  EXPECT_EQ(std::vector<std::string>{}, Core::CutTexts(viewer->LeftOutNote));
  // At the end of the list: the oldest row kept, the fourth of the file.
  viewer->List->SetScrollOffset(viewer->List->MinScrollOffset());
  driver->RunUntilIdle();
  EXPECT_EQ("4", No(LOG_DAY_ROWS - 1));
  EXPECT_EQ("t4", Cell(LOG_DAY_ROWS - 1, 4));
  CloseAll();

  WriteLog({Row()});
  OpenViewer();
  EXPECT_FALSE(viewer->LeftOutNote);
  EXPECT_EQ(LogViewer::kListBottom, viewer->List->Bounds().y2);
}

TEST_F(LogViewerTest, CloseAsksAndOnlyOkFreesTheRows) {
  WriteLog({Row(), Row()});
  OpenViewer();
  auto current = Application::CurrentDevice();
  Tap(*viewer->CloseTouch);
  ASSERT_TRUE(viewer->Confirm);
  EXPECT_EQ("Close?", Core::TextOf(*viewer->Confirm->Message));
  Tap(*viewer->Confirm->CancelButton);
  driver->RunUntilIdle();
  EXPECT_FALSE(viewer->Confirm);
  EXPECT_EQ(2, current->GetLenForViewer());
  EXPECT_EQ(viewer, root->ModalGroup());

  Tap(*viewer->CloseTouch);
  Tap(*viewer->Confirm->OkButton);
  driver->RunUntilIdle();
  EXPECT_EQ(0, current->GetLenForViewer());
  EXPECT_FALSE(browser->LogViewer);
  EXPECT_EQ(browser, root->ModalGroup());
  EXPECT_TRUE(browser->Dialogs().empty());
}

// Only regular files of the storage browsed are opened: a link (a copy from a
// drive keeps its links) or a pipe shows no rows and the log says why.
TEST_F(LogViewerTest, OpensOnlyRegularFilesOfTheStorageBrowsed) {
  test::RecordingDevice rec;
  test::UseDevice(&rec);
  const std::string secret = (dir / "outside/secret.csv");
  MkDir("outside");
  WriteLog({Row(), Row(), Row()}, "outside/secret.csv");
  WriteLog({Row(), Row()});
  auto link = [this](const std::string& target, const std::string& at) {
    ASSERT_EQ(0, symlink(target.c_str(), (dir / at).c_str())) << at;
  };
  struct Case {
    const char* what;
    bool drive;
    std::function<void()> make;      // puts day.csv where the browser looks
    std::function<void()> beforeOk;  // between the tap and "Open?" confirmed
    int rows;
    const char* said;  // in the logged line; null: nothing logged
  } cases[] = {
      {"link out of internal storage", false, [&] { link("../../outside/secret.csv", "files/log/day.csv"); }, nullptr,
       0, "./files/log/day.csv not opened : a link"},
      {"link by its full path", false, [&] { link(secret, "files/log/day.csv"); }, nullptr, 0, "a link"},
      {"link to a log of the same storage", false, [&] { link("20261214.csv", "files/log/day.csv"); }, nullptr, 0,
       "a link"},
      {"pipe", false, [&] { ASSERT_EQ(0, mkfifo((dir / "files/log/day.csv").c_str(), 0600)); }, nullptr, 0,
       "not a regular file"},
      {"folder swapped for a link out after the tap", false, [&] { WriteLog({Row()}, "files/log/day.csv"); },
       [&] {
         ASSERT_EQ(0, rename((dir / "files/log").c_str(), (dir / "files/log.old").c_str()));
         link(dir / "outside", "files/log");
         rename((dir / "outside/secret.csv").c_str(), (dir / "outside/day.csv").c_str());
       },
       0, "./files/log/day.csv not opened : outside ./files"},
      {"regular log", false, [&] { WriteLog({Row(), Row()}, "files/log/day.csv"); }, nullptr, 2, nullptr},
      {"regular log on the drive", true, [&] { WriteLog({Row(), Row()}, "root/media/sdb1/day.csv"); }, nullptr, 2,
       nullptr},
      {"link on the drive into internal storage", true,
       [&] { link(dir / "files/log/20261214.csv", "root/media/sdb1/day.csv"); }, nullptr, 0,
       "/media/sdb1/day.csv not opened : a link"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    rec.DebugLines();
    OpenViewer("day.csv", c.drive, c.beforeOk);
    EXPECT_EQ(c.rows, viewer->List->NoOfItems());
    std::string said;
    for (auto& l : rec.DebugLines()) said += l + "\n";
    if (c.said)
      EXPECT_NE(std::string::npos, said.find(c.said)) << said;
    else
      EXPECT_EQ(std::string::npos, said.find("not opened")) << said;
    CloseAll();
    // The tree as it was for the next case.
    if (Exists("files/log.old")) {
      unlink((dir / "files/log").c_str());
      rename((dir / "outside/day.csv").c_str(), secret.c_str());
      rename((dir / "files/log.old").c_str(), (dir / "files/log").c_str());
    }
    unlink((dir / (c.drive ? "root/media/sdb1/day.csv" : "files/log/day.csv")).c_str());
  }
  EwDriver_Deinitialize();
}

TEST_F(LogViewerTest, EmptyLogShowsAnEmptyTable) {
  Put("files/log/20261213.csv", "");
  Put("files/log/20261212.csv", LOG_CSV_HEADER);
  for (const char* f : {"20261213.csv", "20261212.csv"}) {
    SCOPED_TRACE(f);
    OpenViewer(f);
    EXPECT_EQ(0, viewer->List->NoOfItems());
    EXPECT_TRUE(viewer->NoTitle->Visible());
    CloseAll();
  }
}

// A day's file that a kill left empty before its first row: the result
// logged next puts the header first, and the viewer opened on the day through
// its folders shows the row.
TEST_F(LogViewerTest, ResultLoggedIntoADayFileLeftEmptyIsShown) {
  AllColumns();
  time_t now = time(nullptr);
  struct tm tm {};
  localtime_r(&now, &tm);
  char day[96];
  snprintf(day, sizeof day, "%04d/%02d/%02d/%04d%02d%02d.csv", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
           tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  const std::string path = std::string("files/log/") + day;
  MkDir(path.substr(0, path.rfind('/')));
  Put(path, "");
  auto result = Core::New<Unit::FastenEventData>();
  result->Ttorque = 1250;
  result->ScrewNo = 4;
  result->ResultStatus = 1;
  ASSERT_EQ(0, Application::Device()->WriteEventLog(-1, -1, 0, result, 1));
  EXPECT_EQ(std::string(LOG_CSV_HEADER), Read(path).substr(0, strlen(LOG_CSV_HEADER)));
  OpenViewer(day);
  ASSERT_EQ(1, viewer->List->NoOfItems());
  EXPECT_EQ("1", No(0));
  EXPECT_EQ("12.50", Cell(0, 7));
  EXPECT_EQ("4", Cell(0, 13));
  CloseAll();
}

}  // namespace
