// Job store: one file per job in "./files/job", the list of all jobs and the
// one loaded job.
#pragma once

#include <glib.h>

#include <cstddef>
#include <cstdint>

#define JOB_DIR "./files/job"
#define JOB_MAGIC "qtd.job."
#define JOB_NAME_SIZE 128
#define STEP_SIZE 4096
#define SCREW_POSITIONS 99

enum StepKind {
  STEP_FASTENING = 0,
  STEP_INPUT = 1,
  STEP_OUTPUT = 2,
  STEP_DELAY = 3,
  STEP_MESSAGE = 4,
  STEP_KIND_COUNT = 5,
};

#pragma pack(push, 1)
// Bytes 12..171 of a job file's header.
struct JobEntry_t {
  uint32_t index;
  char name[JOB_NAME_SIZE];
  uint32_t step_count;
  uint32_t total_screws;
  uint32_t steps_of_kind[STEP_KIND_COUNT];  // fastening, input, output, delay, message
};

struct JobHeader_t {
  char magic[8];
  uint8_t b8;  // 0
  uint8_t b9;  // 1
  uint8_t b10[2];
  JobEntry_t entry;
};

struct ScrewPos_t {
  uint32_t enabled;
  uint32_t x;
  uint32_t y;
  uint32_t radius;
  int32_t width;
  uint8_t color[3][3];  // default, OK, NG: red, green, blue
  uint8_t pad[3];
};

struct StepFasten_t {
  char tool_name[33];
  uint8_t pad0[3];
  uint32_t preset;  // 0..14 presets 1..15, 15 and 16 multi sequence A and B
  uint32_t screws;
  uint8_t use_image;
  uint8_t pad1[3];
  char image[256];
  ScrewPos_t pos[SCREW_POSITIONS];
};

struct StepInput_t {
  uint32_t inputs[16];  // 1: the input takes part
  uint32_t mode;        // 0 active high, 1 active low, 2 status high, 3 status low
};

struct StepOutput_t {
  uint32_t outputs[16];  // 1: the step drives the output
  uint32_t values[16];   // 0 impulse, 1 high
  uint32_t impulse_ms;
};

struct StepDelay_t {
  uint32_t kind;  // 0 time, 1 message, 2 barcode
  union {
    struct {
      uint32_t value;
      uint32_t unit;  // 0 seconds, 1 milliseconds
    } time;
    char lines[3][128];
    struct {
      char code[33];
      uint8_t pad[3];
      uint32_t range;
      uint32_t from;
      uint32_t to;
    } barcode;
  };
};

struct StepMessage_t {
  char lines[3][128];
  char image[256];
};

struct Step_t {
  uint32_t kind;
  char name[128];
  union {
    StepFasten_t fasten;
    StepInput_t input;
    StepOutput_t output;
    StepDelay_t delay;
    StepMessage_t message;
    uint8_t raw[STEP_SIZE - 132];
  };
};
#pragma pack(pop)

static_assert(sizeof(JobEntry_t) == 160);
static_assert(sizeof(JobHeader_t) == 172);
static_assert(sizeof(ScrewPos_t) == 32);
static_assert(sizeof(Step_t) == STEP_SIZE);
static_assert(offsetof(Step_t, fasten.preset) == 168);
static_assert(offsetof(Step_t, fasten.image) == 180);
static_assert(offsetof(Step_t, fasten.pos) == 436);
static_assert(offsetof(Step_t, input.mode) == 196);
static_assert(offsetof(Step_t, output.impulse_ms) == 260);
static_assert(offsetof(Step_t, delay.lines[2]) == 392);
static_assert(offsetof(Step_t, delay.barcode.range) == 172);
static_assert(offsetof(Step_t, delay.barcode.to) == 180);
static_assert(offsetof(Step_t, message.image) == 516);

struct JobList_t {
  GMutex mutex;  // created at start-up; the list belongs to the GUI thread
  GArray* list;  // JobEntry_t, sorted by index
};

struct Job_t {
  JobHeader_t header;
  GArray* steps;  // Step_t; null when no job is loaded
};

extern JobList_t jobs;
extern Job_t job;

// Builds the job list from the job folder. 0.
int load_job(void);
int get_jobs_len(void);
JobEntry_t* get_job_entry(int jdx);

int job_new(const char* name);
int job_copy(int jdx, const char* name);
int job_delete(int jdx);
int job_move_up(int jdx);
int job_move_down(int jdx);
int job_load(int jdx);
int job_save(int jdx);
int job_free(void);
char* get_jobname_jdx(int jdx);
int set_jobname_jdx(int jdx, const char* name);
int find_jdx_by_name(const char* name);
int modify_jobheader_jdx(const char* name, uint32_t index);
gint job_sort(gconstpointer a, gconstpointer b);

// Steps of the loaded job.
int get_steps_len(void);
Step_t* get_step(int sdx);
int step_new(int kind);
int step_copy(int sdx);
int step_delete(int sdx);
int step_move_up(int sdx);
int step_move_down(int sdx);
char* get_stepname_sdx(int sdx);
int set_stepname_sdx(int sdx, const char* name);

// True when the name can be a job file's base name in the job folder.
bool job_name_is_safe(const char* name);
