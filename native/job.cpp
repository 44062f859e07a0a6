/*
 * Keeps the job list (jobs: one JobEntry_t per .job file in JOB_DIR, sorted by its stored index)
 * and the one loaded job (job: header plus an array of Step_t). load_job first completes or
 * removes leftovers of interrupted writes, then reads each file's header. job_load reads one job's
 * steps into job.steps, the step functions edit them in memory, and job_save writes header and
 * steps back. Files are replaced whole through Common_WriteFileAtomic; a rename writes "<new>.new"
 * before the old file goes. When an entry's index changes, it is written into that job's file
 * header.
 */
#include "native/job.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "native/common.h"
#include "native/debug.h"

// jobs.list stays null until load_job or EnsureList creates it; every reader checks for that.
JobList_t jobs;
Job_t job;

namespace {

// Indexed by step kind and used by step_new for default names such as "input-3"; the order must
// match the kind values.
const char* const kStepPrefix[STEP_KIND_COUNT] = {"fastening", "input", "output", "delay", "message"};

// Callers pass names that passed job_name_is_safe, so the path stays inside JOB_DIR.
std::string JobPath(const char* name) { return std::string(JOB_DIR) + "/" + name + ".job"; }

// Also false while the list has not been created.
bool ValidJdx(int jdx) { return jobs.list && jdx >= 0 && (guint)jdx < jobs.list->len; }

JobEntry_t& Entry(int jdx) { return g_array_index(jobs.list, JobEntry_t, jdx); }

void EnsureList() {
  // Created zero-filled (clear flag TRUE).
  if (!jobs.list) jobs.list = g_array_new(FALSE, TRUE, sizeof(JobEntry_t));
}

// The whole field is zeroed first, so no tail of an earlier, longer name reaches a file; a name
// too long is cut to JOB_NAME_SIZE-1 characters.
void SetName(char* field, const char* name) {
  memset(field, 0, JOB_NAME_SIZE);
  g_strlcpy(field, name, JOB_NAME_SIZE);
}

// Largest job file read whole: the header and 1000 steps (a job has at most 255).
constexpr size_t kJobFileMax = sizeof(JobHeader_t) + 1000 * (size_t)STEP_SIZE;

// Job files: read by all, written by the owner.
constexpr mode_t kJobFileMode = 0644;

// Reads a whole job file. false with errno set when it cannot be read.
bool ReadFile(const std::string& path, std::string& out) { return Common_ReadRegular(path, out, kJobFileMax) == 0; }

// The cause of a short read: the error of the stream, or its end.
const char* ShortReadCause(FILE* f, int err) { return ferror(f) ? g_strerror(err) : "end of file"; }

// A file is whole when it has the magic, a safe name, and exactly the size its header declares.
// For example, step_count 3 requires sizeof(JobHeader_t) + 3*STEP_SIZE bytes.
bool WholeJobFile(const std::string& data) {
  if (data.size() < sizeof(JobHeader_t) || memcmp(data.data(), JOB_MAGIC, 8) != 0) return false;
  JobHeader_t h;
  memcpy(&h, data.data(), sizeof h);
  return data.size() == sizeof h + (size_t)h.entry.step_count * STEP_SIZE && job_name_is_safe(h.entry.name);
}

// The first bytes of a job file, as many as its header takes (fewer when short).
std::string ReadHeader(const std::string& path) {
  // Starts at header size and is cut to what was read; a file that cannot be opened gives an empty
  // string.
  std::string h(sizeof(JobHeader_t), '\0');
  FILE* f = Common_FopenRegular(path, "rb");
  size_t n = f ? fread(&h[0], 1, h.size(), f) : 0;
  if (f) fclose(f);
  h.resize(n);
  return h;
}

// The header of a job file without its name: what a rename leaves unchanged.
std::string HeaderWithoutName(const std::string& data) {
  // The name bytes are zeroed so two headers that differ only in name compare equal. Shorter data
  // is returned unchanged, so a short file never matches a full header.
  std::string h = data.substr(0, sizeof(JobHeader_t));
  if (h.size() == sizeof(JobHeader_t)) memset(&h[offsetof(JobHeader_t, entry.name)], 0, JOB_NAME_SIZE);
  return h;
}

// A "<name>.new" in the job folder is what a kill left of a write. Beside its
// job file it is dropped: that file is whole. Alone, and whole itself, it is
// completed (a rename whose old file had already gone, or a new job), unless
// another file holds the same job under its old name (a rename cut earlier).
void FinishLeftovers() {
  GDir* dir = g_dir_open(JOB_DIR, 0, nullptr);
  if (!dir) return;
  std::vector<std::string> leftovers, others;
  while (const char* name = g_dir_read_name(dir)) {
    // Hidden entries are skipped. Every other name is either a leftover ending in ".new" or a
    // candidate old file of a rename.
    if (name[0] == '.') continue;
    (g_str_has_suffix(name, ".new") ? leftovers : others).push_back(name);
  }
  g_dir_close(dir);
  for (const std::string& name : leftovers) {
    // target is tmp without its ".new" suffix.
    std::string tmp = std::string(JOB_DIR) + "/" + name, target = tmp.substr(0, tmp.size() - 4);
    std::string data;
    bool complete = false;
    // A leftover is completed only when its target is missing, it reads whole, and the name in its
    // header leads back to that same target.
    if (!g_file_test(target.c_str(), G_FILE_TEST_EXISTS) && ReadFile(tmp, data) && WholeJobFile(data) &&
        JobPath(data.c_str() + offsetof(JobHeader_t, entry.name)) == target) {
      // The old file of a rename has the same header but for the name.
      complete = true;
      std::string mine = HeaderWithoutName(data);
      // An existing file with the same header apart from the name is the old file of a rename that
      // never removed it, so the leftover is dropped instead.
      for (const std::string& o : others)
        if (HeaderWithoutName(ReadHeader(std::string(JOB_DIR) + "/" + o)) == mine) complete = false;
    }
    // If the rename fails, the leftover falls through to removal.
    if (complete && g_rename(tmp.c_str(), target.c_str()) == 0) {
      LOG_ERR("%s : rename cut short, completed", target.c_str());
    } else if (g_remove(tmp.c_str()) == 0) {
      LOG_ERR("%s left by an unfinished save removed", tmp.c_str());
    } else {
      LOG_ERR("cannot remove %s : %s", tmp.c_str(), g_strerror(errno));
    }
  }
}

// Writes a whole file under path, made durable before it gets that name.
int WriteDurable(const std::string& path, const std::string& data) {
  return Common_WriteFileAtomic(path, data.data(), data.size(), kJobFileMode);
}

// Makes the last renames in the job folder durable.
void SyncFolder() {
  // fsync on the folder makes earlier renames and removals in it durable. Errors are ignored.
  int fd = open(JOB_DIR, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Rewrites part of a job file's header: the file is written anew beside the
// old one and renamed over it. 0, or -1 after a log line naming func.
int PatchHeader(const char* func, const std::string& path, size_t offset, const void* bytes, size_t len) {
  // The whole file is read, patched in memory and written anew, so a kill leaves either the old or
  // the new file, never a half-patched one.
  std::string data;
  if (!ReadFile(path, data)) {
    Debug_WriteLog(1, "%s.%d : %s open fail : %s", func, __LINE__, path.c_str(), g_strerror(errno));
    return -1;
  }
  // The patched range must lie inside the file.
  if (data.size() < offset + len) {
    Debug_WriteLog(1, "%s.%d : fseek fail : %s", func, __LINE__, "file too short");
    return -1;
  }
  memcpy(&data[offset], bytes, len);
  if (Common_WriteFileAtomic(path, data.data(), data.size(), kJobFileMode) != 0) {
    Debug_WriteLog(1, "%s.%d : fwrite error, expected %d but %d : %s", func, __LINE__, (int)len, 0,
                   g_strerror(errno));
    return -1;
  }
  return 0;
}

int WriteIndex(const char* name, uint32_t index) {
  // Patches the 4-byte index field only; its log lines carry the name "modify_jobheader_jdx".
  return PatchHeader("modify_jobheader_jdx", JobPath(name), offsetof(JobHeader_t, entry.index), &index, 4);
}

bool HaveSteps(const char* func, int sdx) {
  // Logs and refuses when no job is loaded or sdx is outside the step array.
  int n = job.steps ? (int)job.steps->len : 0;
  if (!job.steps || sdx < 0 || sdx >= n) {
    Debug_WriteLog(1, "%s.%d : invalid parameters (%p, %d, %d)", func, __LINE__, (void*)job.steps, sdx, n);
    return false;
  }
  return true;
}

// kind must be below STEP_KIND_COUNT; each caller checks this before indexing.
uint32_t& KindCount(uint32_t kind) { return job.header.entry.steps_of_kind[kind]; }

}  // namespace

// Non-empty, NUL within JOB_NAME_SIZE, no '/', and not "." or "..". This keeps JobPath inside
// JOB_DIR.
bool job_name_is_safe(const char* name) {
  if (!name || !*name) return false;
  if (strnlen(name, JOB_NAME_SIZE) >= JOB_NAME_SIZE) return false;
  return strchr(name, '/') == nullptr && strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

// Compares instead of subtracting, since the difference of two uint32_t values cannot be returned
// as a sign.
gint job_sort(gconstpointer a, gconstpointer b) {
  uint32_t x = static_cast<const JobEntry_t*>(a)->index, y = static_cast<const JobEntry_t*>(b)->index;
  return x < y ? -1 : (x > y ? 1 : 0);
}

int load_job(void) {
  g_mutex_init(&jobs.mutex);
  // Each call rebuilds the list from the folder.
  if (jobs.list) g_array_free(jobs.list, TRUE);
  jobs.list = g_array_new(FALSE, TRUE, sizeof(JobEntry_t));
  // Run before the scan so a completed rename is listed and leftovers are not read as jobs.
  FinishLeftovers();
  GDir* dir = g_dir_open(JOB_DIR, 0, nullptr);
  if (!dir) {
    LOG_ERR("directory open fail (%s)", JOB_DIR);
    // A missing folder leaves the list empty and still returns 0.
    return 0;
  }
  while (const char* name = g_dir_read_name(dir)) {
    if (name[0] == '.') continue;
    if (g_str_has_suffix(name, ".new")) continue;  // one that could not be removed
    std::string path = std::string(JOB_DIR) + "/" + name;
    if (g_file_test(path.c_str(), G_FILE_TEST_IS_DIR)) continue;
    FILE* f = Common_FopenRegular(path, "rb");
    if (!f) {
      // EINVAL failures are skipped without a log line.
      if (errno != EINVAL) LOG_ERR("%s open fail : %s", path.c_str(), g_strerror(errno));
      continue;
    }
    JobHeader_t h;
    size_t n = fread(&h, 1, sizeof h, f);
    // errno is taken right after fread, before fclose can change it.
    const char* cause = ShortReadCause(f, errno);
    fclose(f);
    if (n < sizeof h) {
      LOG_ERR("%s read error, expect %d but %d : %s", path.c_str(), (int)sizeof h, (int)n, cause);
      continue;
    }
    if (memcmp(h.magic, JOB_MAGIC, 8) != 0) {
      LOG_ERR("invalid job file (%s)", path.c_str());
      continue;
    }
    // The name in the header builds the job's path: it must stay in the folder.
    if (!job_name_is_safe(h.entry.name)) {
      LOG_ERR("invalid job name in %s, skipped", path.c_str());
      continue;
    }
    // Only the header's entry is kept here; steps are read by job_load.
    g_array_append_val(jobs.list, h.entry);
  }
  g_dir_close(dir);
  // After sorting by stored index, a job's position in the array is its jdx.
  g_array_sort(jobs.list, job_sort);
  return 0;
}

int get_jobs_len(void) { return jobs.list ? (int)jobs.list->len : 0; }

JobEntry_t* get_job_entry(int jdx) { return ValidJdx(jdx) ? &Entry(jdx) : nullptr; }

int job_new(const char* name) {
  if (!name) {
    LOG_ERR("name is null");
    return -1;
  }
  EnsureList();
  JobEntry_t e;
  memset(&e, 0, sizeof e);
  // index equals the current length, so the new job sorts last.
  e.index = jobs.list->len;
  SetName(e.name, name);
  if (!job_name_is_safe(e.name)) {
    LOG_ERR("invalid job name (%s)", e.name);
    return -1;
  }
  g_array_append_val(jobs.list, e);
  JobHeader_t h;
  memset(&h, 0, sizeof h);
  memcpy(h.magic, JOB_MAGIC, 8);
  h.b9 = 1;
  h.entry = e;
  std::string path = JobPath(e.name);
  if (Common_WriteFileAtomic(path, &h, sizeof h, kJobFileMode) != 0) {
    LOG_ERR("%s write error, expect %d but %d : %s", path.c_str(), (int)sizeof h, 0, g_strerror(errno));
    return -1;
  }
  return 0;
}

// An unknown index or a null name logs and returns 0; every later failure returns -1.
int job_copy(int jdx, const char* name) {
  if (!name || !ValidJdx(jdx)) {
    LOG_ERR("invalid job index, %d / %d", jdx, get_jobs_len());
    return 0;
  }
  // A copy of the entry, so the source's index and name stay untouched.
  JobEntry_t e = Entry(jdx);
  std::string from = JobPath(e.name);
  e.index = jobs.list->len;
  SetName(e.name, name);
  if (!job_name_is_safe(e.name)) {
    LOG_ERR("invalid job name (%s)", e.name);
    return -1;
  }
  std::string data;
  if (!ReadFile(from, data)) {
    LOG_ERR("%s open fail : %s", from.c_str(), g_strerror(errno));
    return -1;
  }
  if (data.size() < sizeof(JobHeader_t)) {
    LOG_ERR("%s read error, expect %d but %d : %s", from.c_str(), (int)sizeof(JobHeader_t), (int)data.size(),
            "short file");
    return -1;
  }
  // Only index and name change in the copied bytes; every other header field and all steps stay as
  // read.
  memcpy(&data[offsetof(JobHeader_t, entry.index)], &e.index, 4);
  memcpy(&data[offsetof(JobHeader_t, entry.name)], e.name, JOB_NAME_SIZE);
  std::string to = JobPath(e.name);
  if (Common_WriteFileAtomic(to, data.data(), data.size(), kJobFileMode) != 0) {
    Debug_WriteLog(1, "%s.%d : %s write error, expect %d but %d : %s", "modify_jobheader_name", __LINE__, to.c_str(),
                   (int)data.size(), 0, g_strerror(errno));
    return -1;
  }
  // The entry joins the list only after its file is written.
  g_array_append_val(jobs.list, e);
  return 0;
}

int job_delete(int jdx) {
  if (!ValidJdx(jdx)) {
    LOG_ERR("invalid job index, %d / %d", jdx, get_jobs_len());
    return -1;
  }
  // The file goes first; if removal fails, the list is left as it was.
  std::string path = JobPath(Entry(jdx).name);
  if (g_remove(path.c_str()) != 0) {
    LOG_ERR("g_remove return fail (%s)", path.c_str());
    return -1;
  }
  g_array_remove_index(jobs.list, (guint)jdx);
  // Later entries move down one place; each gets its position as index, written into its file. For
  // example, deleting jdx 1 of 4 renumbers the former 2 and 3 as 1 and 2.
  for (guint i = (guint)jdx; i < jobs.list->len; i++) {
    Entry((int)i).index = i;
    WriteIndex(Entry((int)i).name, i);
  }
  return 0;
}

namespace {
// Swaps two stored indexes, writes both into their files, and re-sorts so positions follow
// indexes; jobs at 2 and 3 end up in each other's place.
void SwapIndexes(int a, int b) {
  uint32_t ia = Entry(a).index;
  Entry(a).index = Entry(b).index;
  Entry(b).index = ia;
  WriteIndex(Entry(a).name, Entry(a).index);
  WriteIndex(Entry(b).name, Entry(b).index);
  g_array_sort(jobs.list, job_sort);
}
}  // namespace

int job_move_up(int jdx) {
  // jdx 0 has nothing above it. Like an invalid index, it logs and returns 0.
  if (!ValidJdx(jdx) || jdx < 1) {
    LOG_ERR("invalid job index, %d / %d", jdx, get_jobs_len());
    return 0;
  }
  SwapIndexes(jdx, jdx - 1);
  return 0;
}

int job_move_down(int jdx) {
  // The last job cannot move down.
  if (!ValidJdx(jdx) || jdx >= get_jobs_len() - 1) {
    LOG_ERR("invalid job index, %d / %d", jdx, get_jobs_len());
    return 0;
  }
  SwapIndexes(jdx, jdx + 1);
  return 0;
}

int job_free(void) {
  if (job.steps) g_array_free(job.steps, TRUE);
  job.steps = nullptr;
  return 0;
}

int job_load(int jdx) {
  // job.steps is an empty array even when loading fails, so the step functions work on an empty
  // job.
  job_free();
  job.steps = g_array_new(FALSE, TRUE, sizeof(Step_t));
  if (!ValidJdx(jdx)) {
    LOG_ERR("invalid job index, %d / %d", jdx, get_jobs_len());
    return -1;
  }
  std::string path = JobPath(Entry(jdx).name);
  FILE* f = Common_FopenRegular(path, "rb");
  if (!f) {
    if (errno != EINVAL) LOG_ERR("%s open fail : %s", path.c_str(), g_strerror(errno));
    return -1;
  }
  size_t n = fread(&job.header, 1, sizeof job.header, f);
  if (n < sizeof job.header) {
    LOG_ERR("header read fail, expect %d but %d : %s", (int)sizeof job.header, (int)n, ShortReadCause(f, errno));
    fclose(f);
    return -1;
  }
  // The name is forced to end in NUL, so it can be used as a C string whatever the file held.
  job.header.entry.name[JOB_NAME_SIZE - 1] = 0;
  int result = 0;
  uint32_t count = job.header.entry.step_count;
  Step_t* step = g_new0(Step_t, 1);
  // Reads the step_count steps the header declares. A short read marks the result -1 and stops at
  // end of file; otherwise reading goes on with the next step.
  for (uint32_t i = 0; i < count; i++) {
    n = fread(step, 1, sizeof *step, f);
    if (n < sizeof *step) {
      LOG_ERR("step(%d/%d) read fail, expect %d but %d : %s", (int)i + 1, (int)count, STEP_SIZE, (int)n,
              ShortReadCause(f, errno));
      result = -1;
      if (feof(f)) break;  // nothing more to read
      continue;
    }
    // The step name is forced to end in NUL, as the job name is.
    step->name[sizeof step->name - 1] = 0;
    g_array_append_vals(job.steps, step, 1);
  }
  g_free(step);
  fclose(f);
  return result;
}

int job_save(int jdx) {
  if (!job.steps || !ValidJdx(jdx)) {
    LOG_ERR("invalid parameters (%p, %d, %d)", (void*)job.steps, jdx, get_jobs_len());
    return -1;
  }
  JobEntry_t& h = job.header.entry;
  // Counts are rebuilt from the steps instead of trusted. For example, two fastening steps with 3
  // and 4 screws give steps_of_kind[STEP_FASTENING] 2 and total_screws 7.
  h.step_count = job.steps->len;
  memset(h.steps_of_kind, 0, sizeof h.steps_of_kind);
  h.total_screws = 0;
  for (guint i = 0; i < job.steps->len; i++) {
    const Step_t& s = g_array_index(job.steps, Step_t, i);
    // A kind out of range is counted nowhere but is still saved.
    if (s.kind < STEP_KIND_COUNT) h.steps_of_kind[s.kind]++;
    if (s.kind == STEP_FASTENING) h.total_screws += s.fasten.screws;
  }
  h.name[JOB_NAME_SIZE - 1] = 0;
  if (!job_name_is_safe(h.name)) {
    LOG_ERR("invalid job name (%s)", h.name);
    return -1;
  }
  // The list entry takes the new header before the file is written.
  Entry(jdx) = h;
  // File layout: the header, then the steps back to back at STEP_SIZE bytes each.
  std::string data(reinterpret_cast<const char*>(&job.header), sizeof job.header);
  data.append(reinterpret_cast<const char*>(job.steps->data), (size_t)job.steps->len * STEP_SIZE);
  std::string path = JobPath(h.name);
  if (Common_WriteFileAtomic(path, data.data(), data.size(), kJobFileMode) != 0) {
    LOG_ERR("job header write fail, expect %d but %d : %s", (int)sizeof job.header, 0, g_strerror(errno));
    return -1;
  }
  return 0;
}

char* get_jobname_jdx(int jdx) {
  // A static buffer: each call overwrites the name returned by the previous one.
  static char name[JOB_NAME_SIZE];
  if (!ValidJdx(jdx)) {
    LOG_ERR("invalid job index (%d)", jdx);
    return nullptr;
  }
  g_strlcpy(name, Entry(jdx).name, sizeof name);
  return name;
}

int set_jobname_jdx(int jdx, const char* name) {
  if (!ValidJdx(jdx) || !name) {
    LOG_ERR("invalid parameters (%d, %p)", jdx, (const void*)name);
    return -1;
  }
  char field[JOB_NAME_SIZE];
  SetName(field, name);
  if (!job_name_is_safe(field)) {
    LOG_ERR("invalid job name (%s)", field);
    return -1;
  }
  std::string from = JobPath(Entry(jdx).name), to = JobPath(field);
  // Same file name: only the name bytes in the header are rewritten.
  if (from == to) return PatchHeader(__func__, from, offsetof(JobHeader_t, entry.name), field, JOB_NAME_SIZE);
  // Another job already owns the target file.
  if (g_file_test(to.c_str(), G_FILE_TEST_EXISTS)) {
    LOG_ERR("%s exists : job rename refused", to.c_str());
    return -1;
  }
  // The job under its new name is written whole beside the old file, and only
  // then the old file goes: a kill leaves the old job, or the new one
  // ("<new>.new" once the old file is gone, completed at the next start).
  int r1 = 0, r2 = 0;
  std::string data;
  if (!ReadFile(from, data)) {
    LOG_ERR("%s open fail : %s", from.c_str(), g_strerror(errno));
    r1 = -1;
  } else if (data.size() < sizeof(JobHeader_t)) {
    LOG_ERR("fseek fail : %s", "file too short");
    r1 = -1;
  } else {
    memcpy(&data[offsetof(JobHeader_t, entry.name)], field, JOB_NAME_SIZE);
    std::string tmp = to + ".new";
    if (WriteDurable(tmp, data) != 0) {
      LOG_ERR("fwrite expected %d but %d : %s", (int)data.size(), 0, g_strerror(errno));
      r1 = -1;
    } else if (g_remove(from.c_str()) != 0 || g_rename(tmp.c_str(), to.c_str()) != 0) {
      LOG_ERR("g_rename fail (%s -> %s) : %s", from.c_str(), to.c_str(), g_strerror(errno));
      r2 = -1;
      if (g_file_test(from.c_str(), G_FILE_TEST_EXISTS)) g_remove(tmp.c_str());
    } else {
      // Makes the removal and rename durable.
      SyncFolder();
    }
  }
  // The in-memory name changes only when the file was renamed; the index is unchanged, so no
  // re-sort is needed.
  if (r1 == 0 && r2 == 0) memcpy(Entry(jdx).name, field, JOB_NAME_SIZE);
  if (r1 || r2) {
    LOG_ERR("job rename fail (%d, %d, %d)", r1, r2, 0);
    return -1;
  }
  return 0;
}

// Exact, case-sensitive match; the first matching position is returned.
int find_jdx_by_name(const char* name) {
  if (!name || !jobs.list) return -1;
  for (guint i = 0; i < jobs.list->len; i++)
    if (strcmp(Entry((int)i).name, name) == 0) return (int)i;
  return -1;
}

// Writes the index only into the named job's file; jobs.list is not changed.
int modify_jobheader_jdx(const char* name, uint32_t index) {
  if (!name || index >= (uint32_t)get_jobs_len()) {
    LOG_ERR("invalid parameter %p %d %d", (const void*)name, (int)index, get_jobs_len());
    return -1;
  }
  if (!job_name_is_safe(name)) {
    LOG_ERR("invalid job name (%s)", name);
    return -1;
  }
  return WriteIndex(name, index);
}

// ---- steps of the loaded job ------------------------------------------------

int get_steps_len(void) { return job.steps ? (int)job.steps->len : 0; }

// Points into the GArray: an append may move it, and a removal shifts the steps after it.
Step_t* get_step(int sdx) {
  if (!job.steps || sdx < 0 || (guint)sdx >= job.steps->len) return nullptr;
  return &g_array_index(job.steps, Step_t, sdx);
}

// The name numbers steps by kind after counting the new one. For example, with
// steps_of_kind[STEP_INPUT] at 2 the counter becomes 3 and the step is named "input-3". Output
// steps start with a 100 ms impulse.
int step_new(int kind) {
  if (!job.steps) {
    LOG_ERR("invalid parameters (%p, %d, %d)", (void*)job.steps, kind, 0);
    return -1;
  }
  if (kind < 0 || kind >= STEP_KIND_COUNT) {
    LOG_ERR("invalid step type (%d)", kind);
    return -1;
  }
  // Zero-filled, so every field not set below starts at zero.
  Step_t* s = g_new0(Step_t, 1);
  s->kind = (uint32_t)kind;
  uint32_t n = ++KindCount((uint32_t)kind);
  snprintf(s->name, sizeof s->name, "%s-%u", kStepPrefix[kind], n);
  if (kind == STEP_OUTPUT) s->output.impulse_ms = 100;
  g_array_append_vals(job.steps, s, 1);
  g_free(s);
  job.header.entry.step_count++;
  return 0;
}

int step_copy(int sdx) {
  if (!HaveSteps(__func__, sdx)) return -1;
  Step_t* s = g_new(Step_t, 1);
  *s = g_array_index(job.steps, Step_t, sdx);
  // 8 spare bytes hold "-copy"; the result is then cut to the name field, so a name that fills the
  // field loses the suffix.
  char name[sizeof s->name + 8];
  snprintf(name, sizeof name, "%s-copy", s->name);
  memset(s->name, 0, sizeof s->name);
  g_strlcpy(s->name, name, sizeof s->name);
  if (s->kind < STEP_KIND_COUNT) KindCount(s->kind)++;
  g_array_append_vals(job.steps, s, 1);
  g_free(s);
  job.header.entry.step_count++;
  return 0;
}

int step_delete(int sdx) {
  if (!HaveSteps(__func__, sdx)) return -1;
  uint32_t kind = g_array_index(job.steps, Step_t, sdx).kind;
  // Keeps the per-kind count equal to the steps present. Names of the other steps stay as they
  // are.
  if (kind < STEP_KIND_COUNT) KindCount(kind)--;
  g_array_remove_index(job.steps, (guint)sdx);
  job.header.entry.step_count--;
  return 0;
}

namespace {
// Swaps two steps through a heap temporary; callers have already checked both indexes.
void SwapSteps(int a, int b) {
  Step_t* t = g_new(Step_t, 1);
  *t = g_array_index(job.steps, Step_t, a);
  g_array_index(job.steps, Step_t, a) = g_array_index(job.steps, Step_t, b);
  g_array_index(job.steps, Step_t, b) = *t;
  g_free(t);
}
}  // namespace

int step_move_up(int sdx) {
  // Step 0 cannot move up. That case returns -1 without the log line HaveSteps writes.
  if (!HaveSteps(__func__, sdx) || sdx < 1) return -1;
  SwapSteps(sdx, sdx - 1);
  return 0;
}

int step_move_down(int sdx) {
  // The last step cannot move down.
  if (!HaveSteps(__func__, sdx) || sdx > get_steps_len() - 2) return -1;
  SwapSteps(sdx, sdx + 1);
  return 0;
}

char* get_stepname_sdx(int sdx) {
  // 128 bytes, static: overwritten by the next call; a longer name is cut.
  static char name[128];
  Step_t* s = get_step(sdx);
  if (!s) {
    LOG_ERR("invalid sdx (%d,%d)", sdx, get_steps_len());
    return nullptr;
  }
  g_strlcpy(name, s->name, sizeof name);
  return name;
}

int set_stepname_sdx(int sdx, const char* name) {
  Step_t* s = get_step(sdx);
  if (!s || !name) {
    LOG_ERR("invalid sdx (%d,%d)", sdx, get_steps_len());
    return -1;
  }
  // Zeroing the field first leaves no tail of the old name; a name that is too long is cut to fit.
  memset(s->name, 0, sizeof s->name);
  g_strlcpy(s->name, name, sizeof s->name);
  return 0;
}
