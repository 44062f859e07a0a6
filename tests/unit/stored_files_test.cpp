// Stored files against damage: files that are not regular, damaged files kept
// beside, leftovers of cut saves, and saves killed at random moments.
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "native/barcode.h"
#include "native/common.h"
#include "native/debug.h"
#include "native/extbmp.h"
#include "native/job.h"
#include "native/mbus.h"
#include "native/operation.h"
#include "native/setting.h"
#include "native/sound.h"
#include "native/tools.h"
#include "native/xml.h"
#include "tests/support/standin.hpp"
#include "tests/support/support.hpp"

namespace {

// One registered-tool record with the given name.
std::string Record(const std::string& name) {
  // REGTOOL_RECORD_SIZE zero bytes with the name copied to the start without its terminator; the
  // zeros after it end the name.
  std::string r(REGTOOL_RECORD_SIZE, '\0');
  r.replace(0, name.size(), name);
  r[78] = 2;
  return r;
}

class StoredFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug_Init();
    test::UseDevice(&rec);
    root = test::UseTestRoot(tmp.path());
    g_mkdir_with_parents((root + "/sys/class/backlight/pwm-backlight").c_str(), 0755);
    amixer = std::make_unique<test::StandIn>(tmp.path(), "amixer");
    setting = dft_setting;
    for (const char* d : {"files/job", "files/setting", "files/sound", "files/log", "files/image", "xmap"})
      g_mkdir_with_parents(d, 0755);
  }
  // DebugLines hands back only the lines logged since its previous call. A call whose result is
  // dropped therefore clears the log before the step under test, and LogHas uses up what it
  // searched.
  std::vector<std::string> Logged() { return rec.DebugLines(); }
  bool LogHas(const std::string& part) {
    for (auto& l : Logged())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  static bool Exists(const std::string& p) { return g_file_test(p.c_str(), G_FILE_TEST_EXISTS); }

  test::TempDir tmp;
  test::RecordingDevice rec;
  std::string root;
  std::unique_ptr<test::StandIn> amixer;
};

// ---- files that are not regular -------------------------------------------

// Runs fn in a thread; true when it returns within 3 s. A call stuck on the
// FIFO is released by opening the FIFO's writing end, so the test ends either way.
bool ReturnsPromptly(const std::string& fifo, const std::function<void()>& fn) {
  std::atomic<bool> done{false};
  std::thread t([&] {
    fn();
    done = true;
  });
  // Waits up to 300 times 10 ms. Opening the write end without blocking succeeds only while a
  // reader has the FIFO open, and that open lets a reader stuck in its own open go on. The loop
  // repeats until fn has returned, so the thread can always be joined.
  for (int i = 0; i < 300 && !done; i++) g_usleep(10000);
  bool prompt = done;
  while (!done) {
    int w = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (w >= 0) close(w);
    g_usleep(10000);
  }
  t.join();
  return prompt;
}

// One stored file to replace with a FIFO, and the call that loads it.
struct FifoCase {
  const char* name;
  const char* path;                  // where the FIFO lies
  std::function<void()> prepare;     // before the FIFO is made
  std::function<void()> load;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const FifoCase& c, std::ostream* os) { *os << c.name; }

class NotRegular : public StoredFiles, public ::testing::WithParamInterface<FifoCase> {};

TEST_P(NotRegular, IsSkippedWithALineAndNeverWaitedFor) {
  const FifoCase& c = GetParam();
  // prepare may leave a regular file at path (the LoadedJob case saves A.job). It is unlinked so
  // that mkfifo can take its place.
  if (c.prepare) c.prepare();
  g_unlink(c.path);
  ASSERT_EQ(0, mkfifo(c.path, 0600));
  // Drops the lines logged by prepare.
  Logged();
  EXPECT_TRUE(ReturnsPromptly(c.path, c.load)) << c.name << " waits on a FIFO";
  EXPECT_TRUE(LogHas(std::string(c.path) + " is not a regular file, skipped")) << c.name;
}

// The LoadedJob case lists job A first and swaps its file for a FIFO before job_load reads it.
// ToolBarcodes registers KJtool1 so that Barcode_Load reaches that tool's barcode.kj.
const FifoCase kFifoCases[] = {
    {"JobFolder", "files/job/pipe.job", nullptr, [] { load_job(); }},
    {"LoadedJob", "files/job/A.job",
     [] {
       load_job();
       job_new("A");
     },
     [] { EXPECT_EQ(-1, job_load(0)); }},
    {"Settings", SETTING_FILE, nullptr, [] { load_setting(); }},
    {"Vendor", VENDOR_FILE, nullptr, [] { read_vendor_info(); }},
    {"Regtools", REGTOOL_FILE, nullptr, [] { ToolManager_LoadRegTools(); }},
    {"JobBarcodes", "files/barcode.lumo", nullptr, [] { Barcode_Load(); }},
    {"ToolBarcodes", "files/tools/KJtool1/barcode.kj",
     [] {
       test::WriteFile(REGTOOL_FILE, Record("KJtool1"));
       ToolManager_LoadRegTools();
     },
     [] { Barcode_Load(); }},
    {"DayLog", "files/log/day.csv", nullptr,
     [] {
       EXPECT_EQ(0u, read_day_log("files/log/day.csv").count);
     }},
    {"Sound", "files/sound/ok.wav", nullptr, [] { Sound_Reload(); }},
    {"Map", "xmap/LN.xml", nullptr, [] { EXPECT_EQ(-1, xml_ParseFile("xmap/LN.xml", 1)); }},
    {"MapCandidate", "xmap/new.xml", nullptr,
     [] {
       char* model = nullptr;
       EXPECT_EQ(-1, xml_GetMetaModel("xmap/new.xml", &model));
     }},
    {"Image", "files/image/a.png", nullptr,
     [] {
       ExtBmp_t bmp;
       EXPECT_EQ(-1, ExtBmp_Load("files/image/a.png", &bmp));
     }},
};

// Names each instance after its case, so a failing file kind shows in the test name.
INSTANTIATE_TEST_SUITE_P(EveryStoredFile, NotRegular, ::testing::ValuesIn(kFifoCases),
                         [](const ::testing::TestParamInfo<FifoCase>& i) { return std::string(i.param.name); });

TEST_F(StoredFiles, ReaderHelperTakesRegularFilesOnlyAndKeepsToItsLimit) {
  test::WriteFile("plain", "12345");
  std::string out;
  // Common_ReadRegular reads a regular file whole into out when its size is at most the limit. 5
  // bytes against a limit of 5 pass; against 4 they fail with EFBIG and a log line. A missing file
  // sets ENOENT and logs nothing, and a directory sets EINVAL and is logged.
  EXPECT_EQ(0, Common_ReadRegular("plain", out, 5));
  EXPECT_EQ("12345", out);
  EXPECT_EQ(-1, Common_ReadRegular("plain", out, 4));
  EXPECT_EQ(EFBIG, errno);
  EXPECT_TRUE(LogHas("plain is 5 bytes, more than the 4 allowed; not read"));
  EXPECT_EQ(-1, Common_ReadRegular("missing", out, 4));
  EXPECT_EQ(ENOENT, errno);
  EXPECT_TRUE(Logged().empty());  // a missing file is the caller's to report
  EXPECT_EQ(-1, Common_ReadRegular(".", out, 4));
  EXPECT_EQ(EINVAL, errno);
  EXPECT_TRUE(LogHas(". is not a regular file, skipped"));
  // A device is never read, even one that never ends.
  EXPECT_EQ(-1, Common_ReadRegular("/dev/zero", out, 1 << 20));
  // A symbolic link to a regular file is followed and read.
  ASSERT_EQ(0, symlink("plain", "link"));
  EXPECT_EQ(0, Common_ReadRegular("link", out, 5));
}

// ---- registered-tool file --------------------------------------------------

TEST_F(StoredFiles, RegtoolsBeyondEightRecordsLoadsEightAndKeepsTheFileBeside) {
  std::string file;
  // Nine records, one more than the table takes.
  for (int i = 1; i <= 9; i++) file += Record("tool" + std::to_string(i));
  test::WriteFile(REGTOOL_FILE, file);
  // Loading succeeds with the first eight. tool9 gets no folder, the whole file is kept as
  // regtools.damaged, and regtools is rewritten with eight records.
  ASSERT_EQ(0, ToolManager_LoadRegTools());
  EXPECT_EQ(8, ToolManager_GetRegToolsLen(1));
  EXPECT_STREQ("tool8", ToolManager_GetToolName_ByTdx(7));
  EXPECT_FALSE(g_file_test("files/tools/tool9", G_FILE_TEST_IS_DIR));
  EXPECT_TRUE(LogHas("./regtools is damaged (more than 8 tools); kept as ./regtools.damaged"));
  EXPECT_EQ(file, test::ReadFile("regtools.damaged"));
  EXPECT_EQ(file.substr(0, 8 * REGTOOL_RECORD_SIZE), test::ReadFile(REGTOOL_FILE));
}

TEST_F(StoredFiles, RegtoolsOfGarbageGivesNoMoreThanEightTools) {
  // 10000 records' worth of bytes from a fixed seed, so every run sees the same garbage.
  std::string garbage(10 * 1000 * REGTOOL_RECORD_SIZE, '\0');
  std::mt19937 rng(7);
  for (char& c : garbage) c = (char)(rng() & 0xff);
  test::WriteFile(REGTOOL_FILE, garbage);
  ASSERT_EQ(0, ToolManager_LoadRegTools());
  EXPECT_EQ(8, ToolManager_GetRegToolsLen(1));
  int folders = 0;
  if (GDir* d = g_dir_open("files/tools", 0, nullptr)) {
    while (g_dir_read_name(d)) folders++;
    g_dir_close(d);
  }
  // No more tool folders than tools.
  EXPECT_LE(folders, 8);
  EXPECT_EQ(garbage, test::ReadFile("regtools.damaged"));
}

TEST_F(StoredFiles, RegtoolsCutShortIsKeptBesideBeforeItGoes) {
  // One whole record and one stray byte. The file is refused whole, kept beside, and replaced by
  // an empty one, and no tool is loaded.
  std::string file = Record("LNRgood") + std::string(1, 'x');
  test::WriteFile(REGTOOL_FILE, file);
  ASSERT_EQ(0, ToolManager_LoadRegTools());
  EXPECT_EQ(0, ToolManager_GetRegToolsLen(1));
  EXPECT_EQ(file, test::ReadFile("regtools.damaged"));  // the good record can be taken back from here
  EXPECT_EQ("", test::ReadFile(REGTOOL_FILE));
  EXPECT_TRUE(LogHas("./regtools is damaged (not a whole number of records); kept as ./regtools.damaged"));
}

// ---- settings --------------------------------------------------------------

TEST_F(StoredFiles, SettingsOfGarbageAreKeptBesideBeforeTheyAreReplaced) {
  std::string garbage;
  std::mt19937 rng(3);
  // 5000 bytes from a fixed seed.
  for (int i = 0; i < 5000; i++) garbage += (char)(rng() & 0xff);
  test::WriteFile(SETTING_FILE, garbage);
  // A damaged file still loads (returns 0) with the defaults, after it is copied to .damaged.
  ASSERT_EQ(0, load_setting());
  EXPECT_TRUE(garbage == test::ReadFile(SETTING_FILE ".damaged"));
  EXPECT_TRUE(LogHas(SETTING_FILE " is damaged"));
  EXPECT_STREQ("corvane", setting.network.ssid);  // the defaults stand
  // The save replaces the main file but leaves the kept copy, and the saved text reads back into a
  // record equal byte for byte.
  ASSERT_EQ(0, save_setting());
  EXPECT_TRUE(garbage != test::ReadFile(SETTING_FILE));
  EXPECT_TRUE(garbage == test::ReadFile(SETTING_FILE ".damaged"));
  Setting_t saved = setting;
  setting = dft_setting;
  ASSERT_EQ(0, load_setting_plain_text());
  EXPECT_EQ(0, memcmp(&saved, &setting, sizeof setting));
}

TEST_F(StoredFiles, WellFormedSettingsAreNotTakenForDamaged) {
  // The first load finds no file and writes the defaults; the second reads them back and must not
  // keep a copy.
  ASSERT_EQ(0, load_setting());  // writes the defaults
  ASSERT_EQ(0, load_setting());
  EXPECT_FALSE(Exists(SETTING_FILE ".damaged"));
}

TEST_F(StoredFiles, SettingTextsRefuseControlCharacters) {
  char field[16];
  strcpy(field, "old");
  // Newline and tab are both refused, and the field keeps its old text.
  EXPECT_EQ(-1, setting_set_text(field, sizeof field, "net\noperation mode = without job"));
  EXPECT_EQ(-1, setting_set_text(field, sizeof field, "tab\tbed"));
  EXPECT_STREQ("old", field);
  EXPECT_TRUE(LogHas("may not hold control characters"));
  // Too long is not refused: the text is cut to 15 characters plus the terminator of the 16-byte
  // field.
  EXPECT_EQ(0, setting_set_text(field, sizeof field, "a name longer than the field"));
  EXPECT_STREQ("a name longer t", field);
  EXPECT_EQ(-1, setting_set_text(field, sizeof field, nullptr));
}

// A line break carried in by a legacy record or an old file never becomes a
// line of its own that overrides settings written before it.
TEST_F(StoredFiles, LineBreaksOfLegacyRecordsAndOldFilesAreDropped) {
  // The defaults with control characters set in two fields, written in the legacy layout: the
  // record's first 16 bytes, then 1680 bytes from offset 20.
  Setting_t rec = dft_setting;
  g_strlcpy(rec.network.ssid, "net\noperation mode = without job", sizeof rec.network.ssid);
  g_strlcpy(rec.share.ftp_username, "ftp\r\x1b[2Juser", sizeof rec.share.ftp_username);
  std::string legacy(reinterpret_cast<char*>(&rec), 16);
  legacy.append(reinterpret_cast<char*>(&rec) + 20, 1680);
  test::WriteFile(SETTING_LEGACY_FILE, legacy);
  // Loading the legacy file drops the control characters. \n goes from ssid, \r and ESC go from
  // the username, and "[2J" stays. The load also writes the text file read below.
  ASSERT_EQ(0, load_setting());
  EXPECT_STREQ("netoperation mode = without job", setting.network.ssid);
  EXPECT_STREQ("ftp[2Juser", setting.share.ftp_username);
  std::string text = test::ReadFile(SETTING_FILE);
  // No line of the written text starts with the injected key.
  EXPECT_EQ(std::string::npos, text.find("\noperation mode = without job"));
  setting = dft_setting;
  // Reloading from the text gives opmode 0 and no line break in ssid.
  ASSERT_EQ(0, load_setting());
  EXPECT_EQ(0u, setting.operation.opmode);
  EXPECT_EQ(nullptr, strchr(setting.network.ssid, '\n'));

  // An old text file: control characters inside a value go, the rest stays.
  test::WriteFile(SETTING_FILE, text + "ssid = ab\x1b" "c\r\n");
  setting = dft_setting;
  ASSERT_EQ(0, load_setting_plain_text());
  EXPECT_STREQ("abc", setting.network.ssid);
  // Whatever the record holds, the writer keeps each value on its line.
  g_strlcpy(setting.network.ssid, "x\nproxy enable = true", sizeof setting.network.ssid);
  ASSERT_EQ(0, save_setting());
  setting = dft_setting;
  ASSERT_EQ(0, load_setting_plain_text());
  EXPECT_EQ(0u, setting.share.proxy_enable);
}

// ---- barcode tables ------------------------------------------------------------

// A table file is read only up to its size: a far larger one is refused
// unread, one of more rules than a table holds gives the first of them; either
// is kept beside before a save replaces it. A table within both is read whole.
TEST_F(StoredFiles, BarcodeTablesKeepToTheirSize) {
  // KJtool1 is registered and given a folder so that Barcode_Load reads its barcode.kj.
  test::WriteFile(REGTOOL_FILE, Record("KJtool1"));
  ToolManager_LoadRegTools();
  g_mkdir_with_parents("files/tools/KJtool1", 0755);
  auto rules = [](int n, const std::string& line) {
    std::string s;
    s.reserve(size_t(n) * line.size());
    for (int i = 0; i < n; i++) s += line;
    return s;
  };
  // 32 + 25 + 127 + 2 = 186 bytes per rule. 5000 of them make 930000 bytes, under the 1000000-byte
  // limit.
  const std::string longest = std::string(32, 'C') + "~1~2147483647~2147483647~" + std::string(127, 'j') + "~\n";
  // The job table of 10 MB is 400000 rules of 25 bytes, 10000000 bytes, refused unread. The tool
  // table reaches the same size with 500000 rules of 20 bytes. 900000 newlines pass the size
  // check, but 5000 rules are loaded and the file is logged as damaged.
  struct Case {
    const char* what;
    const char* path;
    int list;
    std::string text;
    int loaded;
    const char* said;  // null: nothing logged, nothing kept beside
  } cases[] = {
      {"job table of 10 MB", "files/barcode.lumo", 8, rules(400000, "CODE-00000001~0~0~0~Job~\n"), 0,
       "./files/barcode.lumo is 10000000 bytes, more than the 1000000 allowed; not read"},
      {"job table of empty lines", "files/barcode.lumo", 8, std::string(900000, '\n'), 5000,
       "./files/barcode.lumo is damaged (more rules than a table holds)"},
      {"job table of 5000 rules at their longest", "files/barcode.lumo", 8, rules(5000, longest), 5000, nullptr},
      {"tool table of 10 MB", "files/tools/KJtool1/barcode.kj", 0, rules(500000, "P-00000001~0~0~0~3~\n"), 0,
       "./files/tools/KJtool1/barcode.kj is 10000000 bytes, more than the 1000000 allowed; not read"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string kept = std::string(c.path) + ".damaged";
    // Files of the previous case are removed, so each case starts from the one file it writes.
    g_unlink(kept.c_str());
    g_unlink("files/barcode.lumo");
    g_unlink("files/tools/KJtool1/barcode.kj");
    test::WriteFile(c.path, c.text);
    // Drops earlier log lines.
    Logged();
    Barcode_Load();
    EXPECT_EQ(c.loaded, Barcode_GetLen(c.list));
    if (c.said) {
      EXPECT_TRUE(LogHas(c.said));
      EXPECT_TRUE(c.text == test::ReadFile(kept)) << "kept beside";
    } else {
      EXPECT_FALSE(Exists(kept));
      // A table read whole leaves no line mentioning barcode.
      EXPECT_FALSE(LogHas("barcode"));
    }
  }
}

// ---- jobs ----------------------------------------------------------------------

TEST_F(StoredFiles, ShortJobFilesNameTheRealCause) {
  ASSERT_EQ(0, load_job());
  ASSERT_EQ(0, job_new("Good"));
  std::string good = test::ReadFile(JOB_DIR "/Good.job");
  // The first 100 bytes of a good job file; the log shows a full header is 172 bytes.
  test::WriteFile(JOB_DIR "/short.job", good.substr(0, 100));
  errno = EEXIST;  // what an earlier call left
  Logged();
  load_job();
  // The message names end of file, not the EEXIST left in errno, so the cause comes from the short
  // read.
  EXPECT_TRUE(LogHas("./files/job/short.job read error, expect 172 but 100 : end of file"));
  test::WriteFile(JOB_DIR "/Good.job", good.substr(0, 100));
  errno = EEXIST;
  // A job already listed fails the same way when its file has since been cut.
  EXPECT_EQ(-1, job_load(find_jdx_by_name("Good")));
  EXPECT_TRUE(LogHas("header read fail, expect 172 but 100 : end of file"));
}

class JobLeftovers : public StoredFiles {
 protected:
  // Job A with two steps is saved. renamed is A.job with its header name cleared over
  // JOB_NAME_SIZE bytes and set to "B", the file a rename to B should write.
  void SetUp() override {
    StoredFiles::SetUp();
    load_job();
    ASSERT_EQ(0, job_new("A"));
    ASSERT_EQ(0, job_load(0));
    ASSERT_EQ(0, step_new(STEP_FASTENING));
    ASSERT_EQ(0, step_new(STEP_MESSAGE));
    ASSERT_EQ(0, job_save(0));
    a = test::ReadFile(JOB_DIR "/A.job");
    renamed = a;
    memset(&renamed[offsetof(JobHeader_t, entry.name)], 0, JOB_NAME_SIZE);
    memcpy(&renamed[offsetof(JobHeader_t, entry.name)], "B", 1);
  }
  std::vector<std::string> Files() {
    std::vector<std::string> out;
    // Names in JOB_DIR, sorted so the comparisons do not depend on directory order.
    GDir* d = g_dir_open(JOB_DIR, 0, nullptr);
    while (const char* n = g_dir_read_name(d)) out.push_back(n);
    g_dir_close(d);
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string a, renamed;
};

TEST_F(JobLeftovers, RenameLeavesOneWholeFileUnderTheNewName) {
  // The rename leaves only B.job, holding A's content under the new name.
  ASSERT_EQ(0, set_jobname_jdx(0, "B"));
  EXPECT_EQ(std::vector<std::string>{"B.job"}, Files());
  EXPECT_EQ(renamed, test::ReadFile(JOB_DIR "/B.job"));
  load_job();
  ASSERT_EQ(0, job_load(find_jdx_by_name("B")));
  EXPECT_EQ(2, get_steps_len());
}

TEST_F(JobLeftovers, RenameCutAfterTheOldFileWentIsCompletedAtTheNextStart) {
  // A rename cut after A.job went: only B.job.new is left, and load_job moves it into place as
  // B.job.
  g_unlink(JOB_DIR "/A.job");
  test::WriteFile(JOB_DIR "/B.job.new", renamed);
  load_job();
  EXPECT_EQ(std::vector<std::string>{"B.job"}, Files());
  EXPECT_TRUE(LogHas("./files/job/B.job : rename cut short, completed"));
  ASSERT_EQ(1, get_jobs_len());
  EXPECT_EQ(0, job_load(0));
  EXPECT_EQ(2, get_steps_len());
}

TEST_F(JobLeftovers, RenameCutBeforeTheOldFileWentKeepsTheOldName) {
  // A rename cut before A.job went: A.job stays as it was and B.job.new is removed.
  test::WriteFile(JOB_DIR "/B.job.new", renamed);
  load_job();
  EXPECT_EQ(std::vector<std::string>{"A.job"}, Files());
  EXPECT_EQ(a, test::ReadFile(JOB_DIR "/A.job"));
  EXPECT_TRUE(LogHas("./files/job/B.job.new left by an unfinished save removed"));
}

TEST_F(JobLeftovers, CutSavesLeaveNothingBehind) {
  test::WriteFile(JOB_DIR "/A.job.new", a.substr(0, 3000));       // a save of A
  test::WriteFile(JOB_DIR "/C.job.new", a.substr(0, 172 + 4096));  // a new job, half written
  test::WriteFile(JOB_DIR "/B.job.new.new", renamed);             // the first step of a rename
  // load_job removes all three leftovers; A.job and the job list stay as they were.
  load_job();
  EXPECT_EQ(std::vector<std::string>{"A.job"}, Files());
  EXPECT_EQ(a, test::ReadFile(JOB_DIR "/A.job"));
  EXPECT_EQ(std::vector<std::string>{"A"}, std::vector<std::string>{get_jobname_jdx(0)});
}

TEST_F(JobLeftovers, RenameOntoAnotherJobsFileIsRefused) {
  // B exists as a job and a file, so renaming A to B is refused and both files stay unchanged.
  ASSERT_EQ(0, job_new("B"));
  std::string b = test::ReadFile(JOB_DIR "/B.job");
  EXPECT_EQ(-1, set_jobname_jdx(0, "B"));
  EXPECT_TRUE(LogHas("./files/job/B.job exists : job rename refused"));
  EXPECT_EQ(a, test::ReadFile(JOB_DIR "/A.job"));
  EXPECT_EQ(b, test::ReadFile(JOB_DIR "/B.job"));
  EXPECT_STREQ("A", get_jobname_jdx(0));
}

// ---- leftovers of other saves ----------------------------------------------

TEST_F(StoredFiles, LeftoversOfCutSavesGoAtTheNextStart) {
  const char* files[] = {SETTING_FILE ".new", VENDOR_FILE ".new", REGTOOL_FILE ".new", "files/barcode.lumo.new",
                         "files/tools/KJtool1/barcode.kj.new"};
  test::WriteFile(REGTOOL_FILE, Record("KJtool1"));
  g_mkdir_with_parents("files/tools/KJtool1", 0755);
  // Each loader removes the .new file of its own kind of file without reading it.
  for (const char* f : files) test::WriteFile(f, "half");
  load_setting();
  ToolManager_LoadRegTools();
  Barcode_Load();
  for (const char* f : files) EXPECT_FALSE(Exists(f)) << f;
  EXPECT_TRUE(LogHas("./regtools.new left by an unfinished save removed"));
}

// ---- saves killed at random moments ----------------------------------------

// One kind of stored file: the saver runs in a child that is killed; check
// loads what is on disk as the next start would and says what is wrong.
struct Saver {
  const char* name;
  std::function<void()> prepare;       // parent, before the kills
  std::function<void(int)> save;       // child: the i-th save, alternating two contents
  std::function<std::string()> check;  // parent, after each kill: "" when whole
};

// Kills per kind of file: a few dozen in CI (each save flushes to disk, some
// 10 ms); QTD_KILLS=200 gives the full run of 1,000 kills.
int KillsPerFile() {
  const char* env = getenv("QTD_KILLS");
  // QTD_KILLS applies only when atoi gives a positive number; otherwise the count is 40.
  return env && atoi(env) > 0 ? atoi(env) : 40;
}

class KillTest : public StoredFiles {
 protected:
  // Kills a saving child n times at random moments; the number of broken files.
  int Run(const Saver& s, int n, int* landedInSave) {
    s.prepare();
    // How long one save takes, to spread the kills over whole saves.
    auto t0 = std::chrono::steady_clock::now();
    // Eleven timed saves; perSave is their average in microseconds. The last one, i = 10, is even,
    // so the kills start from content 0.
    for (int i = 0; i < 10; i++) s.save(i);
    s.save(10);  // the state the kills start from: content 0
    long perSave = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count() / 11;
    std::mt19937 rng(1234);
    int broken = 0;
    *landedInSave = 0;
    for (int k = 0; k < n; k++) {
      pid_t pid = fork();
      if (pid == 0) {
        // The child saves forever with i counting from 1, switching content on each save, until it
        // is killed. It never returns into the test.
        for (int i = 1;; i++) s.save(i);
      }
      if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return n;
      }
      // At least 200 µs, then up to four saves' time at random. With perSave 10000 the wait is 200
      // to 40200 µs.
      g_usleep(200 + rng() % (unsigned)(4 * perSave + 1));
      kill(pid, SIGKILL);
      int status;
      // The child is reaped before check, so no write is still under way while the files are read.
      waitpid(pid, &status, 0);
      std::string why = s.check();
      // A check starting with "leftover" means the kill hit a save midway and left a .new file
      // that loading dealt with. It is counted in landedInSave, not as broken.
      if (why.rfind("leftover", 0) == 0) {
        (*landedInSave)++;
        why.clear();
      }
      if (!why.empty()) {
        // Only the first broken file is reported in detail; the count covers the rest.
        if (broken == 0) ADD_FAILURE() << s.name << " after kill " << k << ": " << why;
        broken++;
      }
    }
    return broken;
  }
};

Step_t* Step(int i) { return get_step(i); }

// One test per kind of file, so that they run side by side.
class KillEach : public KillTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(KillEach, SaveLeavesTheOldOrTheNewFile) {
  // Settings: two records differing in a text and a number.
  std::string setA, setB;
  // Odd i gives the longer name and port 5020; even i gives "first" and port 0.
  auto setVersion = [](int i) {
    g_strlcpy(setting.network.ssid, i % 2 ? "second-network-name" : "first", sizeof setting.network.ssid);
    setting.share.proxy_port = i % 2 ? 5020 : 0;
  };
  // prepare saves version 1, then 0, keeping each text as setB and setA, so the disk starts at
  // setA.
  Saver settings{"settings",
                 [&] {
                   load_setting();
                   setVersion(1);
                   save_setting();
                   setB = test::ReadFile(SETTING_FILE);
                   setVersion(0);
                   save_setting();
                   setA = test::ReadFile(SETTING_FILE);
                 },
                 [&](int i) {
                   setVersion(i);
                   save_setting();
                 },
                 [&]() -> std::string {
                   std::string text = test::ReadFile(SETTING_FILE);
                   // The file must be the old or the new text exactly. It must then load into a
                   // record reset to the defaults, give one of the two names, and not be kept as
                   // damaged. A true result from Common_RemoveLeftover counts as a leftover.
                   if (text != setA && text != setB) return "settings file neither old nor new";
                   setting = dft_setting;
                   if (load_setting_plain_text() != 0) return "settings do not load";
                   if (strcmp(setting.network.ssid, "first") && strcmp(setting.network.ssid, "second-network-name"))
                     return "ssid lost";
                   if (Exists(SETTING_FILE ".damaged")) return "settings taken for damaged";
                   return Common_RemoveLeftover(SETTING_FILE) ? "leftover" : "";
                 }};

  // Registered tools: four tools, the first and last renamed back and forth.
  std::string regA, regB;
  auto regVersion = [](int i) {
    // Tools 0 and 3 are renamed under the lock, then the table is saved.
    ToolManager_LockRegTools();
    g_strlcpy(ToolManager_GetRegTool(0)->name, i % 2 ? "KJsecond" : "KJfirst", 33);
    g_strlcpy(ToolManager_GetRegTool(3)->name, i % 2 ? "LNRlast-b" : "LNRlast-a", 33);
    ToolManager_UnlockRegTools();
    ToolManager_SaveRegTools();
  };
  Saver regtools{"regtools",
                 [&] {
                   // Four records. Saving version 1 and then 0 leaves the file as regA.
                   test::WriteFile(REGTOOL_FILE, Record("KJfirst") + Record("two") + Record("three") + Record("LNRlast-a"));
                   ToolManager_LoadRegTools();
                   regVersion(1);
                   regB = test::ReadFile(REGTOOL_FILE);
                   regVersion(0);
                   regA = test::ReadFile(REGTOOL_FILE);
                 },
                 regVersion,
                 [&]() -> std::string {
                   if (Exists(REGTOOL_FILE ".damaged")) return "regtools taken for damaged";
                   std::string file = test::ReadFile(REGTOOL_FILE);
                   if (file != regA && file != regB) return "regtools neither old nor new";
                   bool left = Exists(REGTOOL_FILE ".new");
                   // Loaded as at a start, into an emptied table.
                   ToolManager_LockRegTools();
                   // Each tool's barcodes and link are freed and the array is emptied, so the load
                   // fills an empty table as at start-up.
                   for (int i = 0; i < ToolManager_GetRegToolsLen(0); i++) {
                     RegTool_t* t = ToolManager_GetRegTool(i);
                     if (t->barcodes) g_array_free(t->barcodes, TRUE);
                     ToolLink_Free(t->link);
                   }
                   g_array_set_size(regTools.array, 0);
                   ToolManager_UnlockRegTools();
                   if (ToolManager_LoadRegTools() != 0 || ToolManager_GetRegToolsLen(1) != 4) return "regtools do not load";
                   // ToolManager_LoadRegTools must remove a .new file it found.
                   if (Exists(REGTOOL_FILE ".new")) return "leftover not removed";
                   return left ? "leftover" : "";
                 }};

  // A job saved with two or three steps.
  std::string jobA, jobB;
  auto jobVersion = [](int i) {
    // Odd i gives three steps, with step 0 named tighten-b and 7 screws; even i gives two steps,
    // with tighten-a and 3 screws.
    job_load(0);
    while (get_steps_len() > 0) step_delete(0);
    step_new(STEP_FASTENING);
    step_new(STEP_MESSAGE);
    if (i % 2) step_new(STEP_DELAY);
    for (int s = 0; s < get_steps_len(); s++) snprintf(Step(s)->name, 128, "step-%d", s);
    g_strlcpy(Step(0)->name, i % 2 ? "tighten-b" : "tighten-a", 128);
    Step(0)->fasten.screws = i % 2 ? 7 : 3;
    job_save(0);
  };
  auto jobCheck = [](const std::string& name, const std::string& fileA, const std::string& fileB) -> std::string {
    // left records any .new file seen before load_job, which must clear it.
    bool left = false;
    GDir* d = g_dir_open(JOB_DIR, 0, nullptr);
    while (const char* n = g_dir_read_name(d)) left |= g_str_has_suffix(n, ".new") != 0;
    g_dir_close(d);
    load_job();
    d = g_dir_open(JOB_DIR, 0, nullptr);
    std::vector<std::string> files;
    while (const char* n = g_dir_read_name(d)) files.push_back(n);
    g_dir_close(d);
    // After load_job exactly one file remains, and one job is listed.
    if (files.size() != 1) return "job folder holds " + std::to_string(files.size()) + " files after the start";
    if (get_jobs_len() != 1) return "job not listed";
    std::string file = test::ReadFile(std::string(JOB_DIR) + "/" + files[0]);
    std::string withA = fileA, withB = fileB;
    if (!name.empty()) {  // a rename: the content is the same under either name
      JobHeader_t h;
      memcpy(&h, file.data(), std::min(file.size(), sizeof h));
      // The expected file is fileA with the header name copied from the file found, so either name
      // matches. The file name must also match the listed job name.
      withA = withB = fileA;
      memcpy(&withA[offsetof(JobHeader_t, entry.name)], h.entry.name, JOB_NAME_SIZE);
      if (files[0] != std::string(get_jobname_jdx(0)) + ".job") return "job file and header name differ";
    }
    if (file != withA && file != withB) return "job file neither old nor new";
    if (job_load(0) != 0) return "job does not load";
    return left ? "leftover" : "";
  };
  Saver jobSave{"job save",
                [&] {
                  load_job();
                  job_new("Cover");
                  jobVersion(1);
                  jobB = test::ReadFile(JOB_DIR "/Cover.job");
                  jobVersion(0);
                  jobA = test::ReadFile(JOB_DIR "/Cover.job");
                },
                jobVersion, [&] { return jobCheck("", jobA, jobB); }};
  // Each save switches the name between Cover and Cover-renamed; the content is jobA under either
  // name.
  Saver jobRename{"job rename",
                  [&] {
                    load_job();
                    job_new("Cover");
                    jobVersion(0);
                    jobA = test::ReadFile(JOB_DIR "/Cover.job");
                  },
                  [](int) { set_jobname_jdx(0, strcmp(get_jobname_jdx(0), "Cover") == 0 ? "Cover-renamed" : "Cover"); },
                  [&] { return jobCheck("rename", jobA, jobA); }};

  // The job barcode table with two or three entries.
  std::string bcA, bcB;
  auto bcVersion = [](int i) {
    while (Barcode_GetLen(BARCODE_LIST_JOB) > 0) Barcode_Delete(BARCODE_LIST_JOB, 0);
    // Odd i gives three entries, the second with a longer code; even i gives two.
    Barcode_Append(BARCODE_LIST_JOB, "A100", 0, 0, 0, "Cover", nullptr);
    Barcode_Append(BARCODE_LIST_JOB, i % 2 ? "XYZ-77-long-code" : "XYZ", 1, 2, 4, "Cover", nullptr);
    if (i % 2) Barcode_Append(BARCODE_LIST_JOB, "third", 0, 0, 0, "Other", nullptr);
    Barcode_Save(BARCODE_LIST_JOB);
  };
  Saver barcodes{"barcode table",
                 [&] {
                   // Version 1, then 0, so the file starts as bcA.
                   bcVersion(1);
                   bcB = test::ReadFile("files/barcode.lumo");
                   bcVersion(0);
                   bcA = test::ReadFile("files/barcode.lumo");
                 },
                 bcVersion,
                 [&]() -> std::string {
                   std::string file = test::ReadFile("files/barcode.lumo");
                   if (file != bcA && file != bcB) return "barcode table neither old nor new";
                   bool left = Exists("files/barcode.lumo.new");
                   Barcode_Load();
                   int n = Barcode_GetLen(BARCODE_LIST_JOB);
                   // Two or three rules, depending on which version was whole.
                   if (n != 2 && n != 3) return "barcode table does not load";
                   if (Exists("files/barcode.lumo.new")) return "leftover not removed";
                   return left ? "leftover" : "";
                 }};

  int n = KillsPerFile(), landed = 0;
  // Only the saver named by the test parameter runs; the others are skipped.
  for (const Saver* s : {&settings, &regtools, &jobSave, &jobRename, &barcodes}) {
    if (strcmp(s->name, GetParam()) != 0) continue;
    int broken = Run(*s, n, &landed);
    // Summary per kind of file, printed whether or not the test passes.
    printf("%s: %d kills, %d broken files, %d kills left a half-written file\n", s->name, n, broken, landed);
    EXPECT_EQ(0, broken);
    return;
  }
  // Reached only when the parameter names no saver.
  FAIL() << "no saver " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(StoredFiles, KillEach,
                         ::testing::Values("settings", "regtools", "job save", "job rename", "barcode table"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           // gtest names may not hold spaces, so "job save" becomes job_save.
                           std::string n = i.param;
                           std::replace(n.begin(), n.end(), ' ', '_');
                           return n;
                         });

}  // namespace
