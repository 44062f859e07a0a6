/*
 * These tests cover the job store, where each job is a file in JOB_DIR. Each file holds a 172-byte
 * header, with its list index, name and step summary, followed by 4096 bytes per saved step. The
 * fixture routes debug output to a recording device, creates the directory and lists it with
 * load_job before each test. Tests then drive the job and step functions, reading files back
 * through Header and errors through Logged. Step calls act on the job opened by job_load and reach
 * the file only on job_save.
 */
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "native/debug.h"
#include "native/ew_driver.h"
#include "native/job.h"
#include "tests/support/support.hpp"

namespace {

class JobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Logging is initialised and then captured by the recorder, so tests can match the error lines
    // it writes. The directory must exist before load_job scans it.
    Debug_Init();
    test::UseDevice(&rec);
    g_mkdir_with_parents(JOB_DIR, 0777);
    load_job();
  }
  void TearDown() override { job_free(); }

  // The error lines logged since the last call.
  std::vector<std::string> Logged() { return rec.DebugLines(); }
  // Only the first sizeof(JobHeader_t) bytes are copied into a zeroed header, so a short or
  // missing file gives zeros rather than stale bytes.
  static JobHeader_t Header(const std::string& name) {
    std::string data = test::ReadFile(std::string(JOB_DIR) + "/" + name + ".job");
    JobHeader_t h;
    memset(&h, 0, sizeof h);
    memcpy(&h, data.data(), std::min(data.size(), sizeof h));
    return h;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (int i = 0; i < get_jobs_len(); i++) out.push_back(get_jobname_jdx(i));
    return out;
  }

  test::TempDir tmp;
  test::RecordingDevice rec;
};

bool Contains(const std::vector<std::string>& lines, const std::string& part) {
  for (auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

TEST_F(JobTest, NewJobWritesItsHeader) {
  ASSERT_EQ(0, job_new("Front panel"));
  std::string data = test::ReadFile(JOB_DIR "/Front panel.job");
  // 172 bytes is the header alone, since a new job has no steps. The file starts with an 8-byte
  // tag and four fixed bytes.
  ASSERT_EQ(172u, data.size());
  EXPECT_EQ(0, memcmp(data.data(), "qtd.job.", 8));
  EXPECT_EQ(std::string("\0\1\0\0", 4), data.substr(8, 4));
  JobHeader_t h = Header("Front panel");
  EXPECT_EQ(0u, h.entry.index);
  EXPECT_STREQ("Front panel", h.entry.name);
  EXPECT_EQ(0u, h.entry.step_count);

  // A 200-character name is cut to 127 characters, both in the list and in the file name.
  std::string longName(200, 'n');
  ASSERT_EQ(0, job_new(longName.c_str()));
  EXPECT_EQ(std::string(127, 'n'), get_jobname_jdx(1));
  EXPECT_EQ(1u, Header(std::string(127, 'n')).entry.index);
  // A null name and a name with path parts are refused with -1. Neither is counted, and no file is
  // made outside the directory.
  EXPECT_EQ(-1, job_new(nullptr));
  EXPECT_EQ(-1, job_new("../outside"));
  EXPECT_EQ(2, get_jobs_len());
  EXPECT_FALSE(g_file_test("files/outside.job", G_FILE_TEST_EXISTS));
}

TEST_F(JobTest, CopyRenameOrderAndDelete) {
  for (const char* n : {"A", "B", "C"}) ASSERT_EQ(0, job_new(n));
  ASSERT_EQ(0, job_copy(0, "D"));
  EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "D"}), Names());
  EXPECT_EQ(3u, Header("D").entry.index);
  EXPECT_STREQ("D", Header("D").entry.name);
  // The log gives the bad index and the job count, as in "9 / 4".
  EXPECT_EQ(0, job_copy(9, "E"));  // refused, result 0
  EXPECT_TRUE(Contains(Logged(), "invalid job index, 9 / 4"));
  EXPECT_EQ(4, get_jobs_len());

  // Renaming writes the header under the new name and removes the old file.
  ASSERT_EQ(0, set_jobname_jdx(1, "Bee"));
  EXPECT_FALSE(g_file_test(JOB_DIR "/B.job", G_FILE_TEST_EXISTS));
  EXPECT_STREQ("Bee", Header("Bee").entry.name);
  EXPECT_EQ(1, find_jdx_by_name("Bee"));
  EXPECT_EQ(-1, find_jdx_by_name("B"));

  Logged();
  // Moving the first job up or the last one down is logged but still returns 0, unlike the step
  // moves, which return -1.
  EXPECT_EQ(0, job_move_up(0));
  EXPECT_TRUE(Contains(Logged(), "invalid job index, 0 / 4"));
  EXPECT_EQ(0, job_move_down(3));
  EXPECT_TRUE(Contains(Logged(), "invalid job index, 3 / 4"));
  // Moving index 0 down swaps it with index 1. Both headers are rewritten with their new indexes.
  EXPECT_EQ(0, job_move_down(0));
  EXPECT_EQ((std::vector<std::string>{"Bee", "A", "C", "D"}), Names());
  EXPECT_EQ(0u, Header("Bee").entry.index);
  EXPECT_EQ(1u, Header("A").entry.index);
  EXPECT_EQ(0, job_move_up(3));
  EXPECT_EQ((std::vector<std::string>{"Bee", "A", "D", "C"}), Names());

  // Deleting removes the file and renumbers the headers of the jobs after it.
  ASSERT_EQ(0, job_delete(1));
  EXPECT_FALSE(g_file_test(JOB_DIR "/A.job", G_FILE_TEST_EXISTS));
  EXPECT_EQ((std::vector<std::string>{"Bee", "D", "C"}), Names());
  EXPECT_EQ(1u, Header("D").entry.index);
  EXPECT_EQ(2u, Header("C").entry.index);

  // The files hold the order: a restart lists the same.
  load_job();
  EXPECT_EQ((std::vector<std::string>{"Bee", "D", "C"}), Names());
  // No temporary file is left behind.
  EXPECT_FALSE(g_file_test(JOB_DIR "/C.job.new", G_FILE_TEST_EXISTS));
}

// Every way a job file is written leaves it readable by all and writable by
// its owner only.
TEST_F(JobTest, JobFilesAreWrittenWithMode0644) {
  // The cases run in order on shared state. The copy puts B at index 1, the renames turn it into C
  // twice, and the move puts C first, so the save at index 0 writes C.
  struct Case {
    const char* name;
    std::function<int()> write;
    const char* job;  // the file written
  };
  const Case cases[] = {
      {"new", [] { return job_new("A"); }, "A"},
      {"copy", [] { return job_copy(0, "B"); }, "B"},
      {"rename", [] { return set_jobname_jdx(1, "C"); }, "C"},
      {"rename to the same name", [] { return set_jobname_jdx(1, "C"); }, "C"},
      {"order", [] { return job_move_down(0); }, "A"},
      {"save", [] { return job_load(0) == 0 ? job_save(0) : -1; }, "C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, c.write());
    struct stat st;
    ASSERT_EQ(0, stat((std::string(JOB_DIR) + "/" + c.job + ".job").c_str(), &st));
    // The mask keeps setuid, setgid and sticky bits too, so these must be clear as well as the
    // permissions matching.
    EXPECT_EQ(0644u, st.st_mode & 07777);
  }
}

TEST_F(JobTest, StepsSaveAndLoadFieldByField) {
  ASSERT_EQ(0, job_new("Cover"));
  ASSERT_EQ(0, job_load(0));
  // Step names count per kind, so the two fastenings become fastening-1 and fastening-2 while
  // output is output-1. Type 5 is refused and logged.
  for (int k : {STEP_FASTENING, STEP_INPUT, STEP_OUTPUT, STEP_DELAY, STEP_MESSAGE, STEP_FASTENING}) ASSERT_EQ(0, step_new(k));
  EXPECT_EQ(-1, step_new(5));
  EXPECT_TRUE(Contains(Logged(), "invalid step type (5)"));
  EXPECT_STREQ("fastening-1", get_stepname_sdx(0));
  EXPECT_STREQ("output-1", get_stepname_sdx(2));
  EXPECT_STREQ("fastening-2", get_stepname_sdx(5));
  // A new output step starts with a 100 ms impulse.
  EXPECT_EQ(100u, get_step(2)->output.impulse_ms);

  Step_t* f = get_step(0);
  g_strlcpy(f->fasten.tool_name, "LNRA1", sizeof f->fasten.tool_name);
  f->fasten.preset = 16;
  f->fasten.screws = 4;
  f->fasten.use_image = 1;
  g_strlcpy(f->fasten.image, "cover.png", sizeof f->fasten.image);
  // One position entry is filled as a nested aggregate so the byte comparison after reload covers
  // it.
  f->fasten.pos[98] = {1, 640, 400, 30, 5, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {0, 0, 0}};
  get_step(5)->fasten.screws = 3;
  get_step(1)->input.inputs[15] = 1;
  get_step(1)->input.mode = 3;
  get_step(2)->output.values[7] = 1;
  get_step(3)->delay.kind = 2;
  g_strlcpy(get_step(3)->delay.barcode.code, "CODE-1", 33);
  get_step(3)->delay.barcode.to = 6;
  g_strlcpy(get_step(4)->message.lines[2], "third line", 128);
  // The copy is appended at index 6 with "-copy" added, and moving it up puts it at index 5. Moves
  // past either end return -1.
  ASSERT_EQ(0, step_copy(5));
  EXPECT_STREQ("fastening-2-copy", get_stepname_sdx(6));
  ASSERT_EQ(0, step_move_up(6));
  EXPECT_EQ(-1, step_move_up(0));
  EXPECT_EQ(-1, step_move_down(6));
  // Afterwards the order is input, output, delay, message, fastening-2-copy and fastening-2, which
  // is why the message step is read at index 3 below.
  ASSERT_EQ(0, step_delete(0));  // fastening-1 goes
  // Whole steps are snapshotted so each one can be compared byte for byte after a reload.
  std::vector<Step_t> before(get_steps_len());
  for (int i = 0; i < get_steps_len(); i++) before[(size_t)i] = *get_step(i);
  ASSERT_EQ(0, job_save(0));

  JobEntry_t* e = get_job_entry(0);
  EXPECT_EQ(6u, e->step_count);
  // 6 steps remain after the delete, and their file size is 172 + 6 * 4096.
  EXPECT_EQ(6u, e->total_screws);  // 3 + 3 from the copy
  EXPECT_EQ(2u, e->steps_of_kind[STEP_FASTENING]);
  EXPECT_EQ(1u, e->steps_of_kind[STEP_MESSAGE]);
  EXPECT_EQ(172u + 6 * 4096, test::ReadFile(JOB_DIR "/Cover.job").size());

  // Freeing and relisting stands in for a restart. The header summary is available before job_load
  // reads any steps.
  job_free();
  load_job();
  ASSERT_EQ(1, get_jobs_len());
  EXPECT_EQ(6u, get_job_entry(0)->total_screws);
  ASSERT_EQ(0, job_load(0));
  ASSERT_EQ(6, get_steps_len());
  for (int i = 0; i < 6; i++) EXPECT_EQ(0, memcmp(&before[(size_t)i], get_step(i), sizeof(Step_t))) << i;
  EXPECT_STREQ("third line", get_step(3)->message.lines[2]);
  // Numbering of new steps follows the saved counts.
  ASSERT_EQ(0, step_new(STEP_FASTENING));
  EXPECT_STREQ("fastening-3", get_stepname_sdx(6));
}

TEST_F(JobTest, BadFilesAreRefusedAndTheOthersLoad) {
  ASSERT_EQ(0, job_new("Good"));
  std::string good = test::ReadFile(JOB_DIR "/Good.job");
  JobHeader_t h;
  memcpy(&h, good.data(), sizeof h);

  // Bad files are built one per case: a wrong tag, a file cut to 100 bytes, a name with path
  // parts, and a name filling its field with no terminator. The hidden copy of Good is not listed.
  test::WriteFile(JOB_DIR "/foreign.job", "not.job." + std::string(200, 'x'));
  test::WriteFile(JOB_DIR "/short.job", good.substr(0, 100));
  JobHeader_t evil = h;
  strcpy(evil.entry.name, "../../escape");
  test::WriteFile(JOB_DIR "/evil.job", std::string(reinterpret_cast<char*>(&evil), sizeof evil));
  JobHeader_t unterminated = h;
  memset(unterminated.entry.name, 'u', sizeof unterminated.entry.name);
  test::WriteFile(JOB_DIR "/unterminated.job", std::string(reinterpret_cast<char*>(&unterminated), sizeof h));
  test::WriteFile(JOB_DIR "/.hidden", good);
  Logged();

  load_job();
  EXPECT_EQ(std::vector<std::string>{"Good"}, Names());
  auto lines = Logged();
  EXPECT_TRUE(Contains(lines, "invalid job file (./files/job/foreign.job)"));
  EXPECT_TRUE(Contains(lines, "./files/job/short.job read error, expect 172 but 100"));
  EXPECT_TRUE(Contains(lines, "invalid job name in ./files/job/evil.job"));
  EXPECT_TRUE(Contains(lines, "invalid job name in ./files/job/unterminated.job"));
  // Loading with bad neighbours leaves the good file byte for byte unchanged.
  EXPECT_EQ(good, test::ReadFile(JOB_DIR "/Good.job"));
}

TEST_F(JobTest, HeaderAnnouncingMoreStepsThanTheFileHolds) {
  ASSERT_EQ(0, job_new("Three"));
  ASSERT_EQ(0, job_load(0));
  for (int i = 0; i < 3; i++) step_new(STEP_DELAY);
  ASSERT_EQ(0, job_save(0));
  std::string data = test::ReadFile(JOB_DIR "/Three.job");
  // The file is cut after two steps while its header still announces three.
  test::WriteFile(JOB_DIR "/Three.job", data.substr(0, 172 + 2 * 4096));
  Logged();
  // The load fails but keeps the two steps it read, and logs exactly one line naming the missing
  // third step.
  EXPECT_EQ(-1, job_load(0));
  EXPECT_EQ(2, get_steps_len());
  auto lines = Logged();
  ASSERT_EQ(1u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find("step(3/3) read fail, expect 4096 but 0"));
  // An index with no job returns -1 and empties the step list.
  EXPECT_EQ(-1, job_load(5));
  EXPECT_EQ(0, get_steps_len());
}

TEST_F(JobTest, FailedSaveLeavesTheOldFile) {
  ASSERT_EQ(0, job_new("Kept"));
  ASSERT_EQ(0, job_load(0));
  step_new(STEP_MESSAGE);
  ASSERT_EQ(0, job_save(0));
  std::string before = test::ReadFile(JOB_DIR "/Kept.job");
  step_new(STEP_MESSAGE);
  // A directory at the temporary file's path makes the new file impossible to create. The save
  // then fails and the previous file stays as it was.
  ASSERT_EQ(0, g_mkdir(JOB_DIR "/Kept.job.new", 0755));  // the new file cannot be made
  EXPECT_EQ(-1, job_save(0));
  EXPECT_TRUE(before == test::ReadFile(JOB_DIR "/Kept.job"));
}

}  // namespace
