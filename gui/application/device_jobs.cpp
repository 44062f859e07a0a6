// Device class: the job list and the steps of the loaded job.
#include <glib.h>

#include <cstring>

#include "gui/application/device.hpp"
#include "kit/core/string.hpp"
#include "native/job.h"
#include "native/setting.h"

namespace Application {

namespace {

// The table is indexed by step kind, so its order must follow the STEP_ kind values. StepFor uses
// it to name the expected kind when the caller passes no word of its own.
const char* const kKindWord[STEP_KIND_COUNT] = {"fastening", "input", "output", "delay", "message"};

// The G_GNUC_PRINTF attribute lets the compiler check each Warn format string against its
// arguments.
void Warn(const char* fmt, ...) G_GNUC_PRINTF(1, 2);
void Warn(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  // Messages go to GLib's default log domain at warning level.
  g_logv(nullptr, G_LOG_LEVEL_WARNING, fmt, ap);
  va_end(ap);
}

// Stored colours are three bytes without alpha, so the alpha is always made opaque (255).
Unit::Color ColorOf(const uint8_t rgb[3]) { return Unit::RGBA(rgb[0], rgb[1], rgb[2], 255); }

// The low byte goes to rgb[0], the next to rgb[1] and the third to rgb[2], while the top byte is
// dropped. For example, 0xFF332211 is stored as {0x11, 0x22, 0x33}.
void StoreColor(uint8_t rgb[3], Unit::Color c) {
  rgb[0] = (uint8_t)(c & 0xFF);
  rgb[1] = (uint8_t)((c >> 8) & 0xFF);
  rgb[2] = (uint8_t)((c >> 16) & 0xFF);
}

// String literal concatenation makes FN("GetStepType") into "ApplicationDeviceClass_GetStepType"
// for warning messages.
#define FN(name) "ApplicationDeviceClass_" name

}  // namespace

// ---- job list ---------------------------------------------------------------

int32_t DeviceClass::JobCreateNew(const String& name) { return job_new(Core::ToNative(name, JOB_NAME_SIZE).c_str()); }
int32_t DeviceClass::GetJobsLen() { return get_jobs_len(); }

String DeviceClass::GetJobNameJdx(int32_t jdx) {
  const char* name = get_jobname_jdx(jdx);
  return Core::FromNative(name);
}

void DeviceClass::GetJobCounts(int32_t jdx, int32_t& steps, int32_t& screws) {
  // jdx is bounds-checked against the job count before get_job_entry is called. An out-of-range
  // index or a null entry yields 0 steps and 0 screws rather than an error.
  const JobEntry_t* e = jdx >= 0 && jdx < get_jobs_len() ? get_job_entry(jdx) : nullptr;
  steps = e ? int32_t(e->step_count) : 0;
  screws = e ? int32_t(e->total_screws) : 0;
}

int32_t DeviceClass::SetJobNameJdx(int32_t jdx, const String& name) {
  // Names are converted with JOB_NAME_SIZE as the limit, as in create, copy and find.
  return set_jobname_jdx(jdx, Core::ToNative(name, JOB_NAME_SIZE).c_str());
}

int32_t DeviceClass::JobCopy(int32_t jdx, const String& name) {
  return job_copy(jdx, Core::ToNative(name, JOB_NAME_SIZE).c_str());
}

int32_t DeviceClass::JobDelete(int32_t jdx) { return job_delete(jdx); }
int32_t DeviceClass::JobMoveUp(int32_t jdx) { return job_move_up(jdx); }
int32_t DeviceClass::JobMoveDown(int32_t jdx) { return job_move_down(jdx); }
int32_t DeviceClass::JobLoad(int32_t jdx) { return job_load(jdx); }
int32_t DeviceClass::JobSave(int32_t jdx) { return job_save(jdx); }
int32_t DeviceClass::JobFree() { return job_free(); }
int32_t DeviceClass::FindJdxByName(const String& name) {
  return find_jdx_by_name(Core::ToNative(name, JOB_NAME_SIZE).c_str());
}
// The header's screw total is read only while the loaded job has steps; otherwise the result is 0.
int32_t DeviceClass::GetTotalScrewOfLoadedJob() { return job.steps ? (int32_t)job.header.entry.total_screws : 0; }

// ---- steps ------------------------------------------------------------------

Step_t* DeviceClass::StepFor(const char* func, int32_t sdx, int kind, Check check, const char* kindWord) {
  // Every step accessor goes through this guard. It needs a loaded job, 0 <= sdx < step count and,
  // when kind >= 0, a matching step kind; otherwise it returns null. Getter warnings include the
  // steps pointer, Setter ones show only index and count, and Quiet logs nothing.
  int n = get_steps_len();
  if (!job.steps || sdx < 0 || sdx >= n) {
    if (check == Check::Getter)
      Warn("(%s) invalid parameters (%p, %d, %d) \n", func, (void*)job.steps, sdx, n);
    else if (check == Check::Setter)
      Warn("(%s) invalid parameters (%d / %d) \n", func, sdx, n);
    return nullptr;
  }
  Step_t* s = get_step(sdx);
  // A kind of -1 skips the kind check, as GetStepType, GetStepName and SetStepName use. A kind
  // mismatch is warned about for both Getter and Setter.
  if (kind >= 0 && s->kind != (uint32_t)kind) {
    if (check != Check::Quiet)
      Warn("(%s) does not %s step (%d / %d) \n", func, kindWord ? kindWord : kKindWord[kind], sdx, (int)s->kind);
    return nullptr;
  }
  return s;
}

int32_t DeviceClass::StepCreateNew(int32_t kind) { return step_new(kind); }
int32_t DeviceClass::GetStepsLen() { return get_steps_len(); }

int32_t DeviceClass::GetStepType(int32_t sdx) {
  Step_t* s = StepFor(FN("GetStepType"), sdx, -1, Check::Getter);
  // The result is 0 when StepFor rejects sdx.
  return s ? (int32_t)s->kind : 0;
}

String DeviceClass::GetStepName(int32_t sdx) {
  Step_t* s = StepFor(FN("GetStepName"), sdx, -1, Check::Getter);
  // A rejected index gives an empty name. The name is read within the fixed field, minus one.
  return s ? Core::FromNative(s->name, sizeof s->name - 1) : String();
}

int32_t DeviceClass::SetStepName(int32_t sdx, const String& name) {
  // The index is checked here so an invalid sdx is warned about and gives -1 before the native
  // setter runs. The name is limited to 128 bytes.
  if (!StepFor(FN("SetStepName"), sdx, -1, Check::Setter)) return -1;
  return set_stepname_sdx(sdx, Core::ToNative(name, 128).c_str());
}

int32_t DeviceClass::StepMoveUp(int32_t sdx) { return step_move_up(sdx); }
int32_t DeviceClass::StepMoveDown(int32_t sdx) { return step_move_down(sdx); }
int32_t DeviceClass::StepDelete(int32_t sdx) { return step_delete(sdx); }
int32_t DeviceClass::StepCopy(int32_t sdx) { return step_copy(sdx); }

// One StepFastenData object and its position objects are created once and then refilled on each
// call. Earlier callers see the new contents.
Core::Ref<Unit::StepFastenData> DeviceClass::GetFastenData(int32_t sdx) {
  if (!fastenData_) {
    fastenData_ = Core::New<Unit::StepFastenData>();
    for (auto& p : fastenData_->Pos) p = Core::New<Unit::ScrewPosData>();
  }
  auto& d = *fastenData_;
  Step_t* s = StepFor(FN("GetFastenData"), sdx, STEP_FASTENING, Check::Getter);
  // A missing or non-fastening step clears every field, so data from a previous step is never
  // handed back.
  if (!s) {
    d.ToolName.clear();
    d.ImageFile.clear();
    d.Preset = d.Screws = 0;
    d.UseImage = false;
    for (auto& p : d.Pos) {
      p->X = p->Y = p->Radius = p->Width = 0;
      p->Color1 = p->Color2 = p->Color3 = 0;
      p->Enabled = false;
    }
    return fastenData_;
  }
  const StepFasten_t& f = s->fasten;
  d.ToolName = Core::FromNative(f.tool_name, sizeof f.tool_name - 1);
  d.ImageFile = Core::FromNative(f.image, sizeof f.image - 1);
  d.Preset = (int32_t)f.preset;
  d.Screws = (int32_t)f.screws;
  d.UseImage = f.use_image != 0;
  // Each of the SCREW_POSITIONS entries is copied, and its three stored colours become opaque
  // colours through ColorOf.
  for (int i = 0; i < SCREW_POSITIONS; i++) {
    auto& p = *d.Pos[(size_t)i];
    const ScrewPos_t& q = f.pos[i];
    p.Enabled = q.enabled != 0;
    p.X = (int32_t)q.x;
    p.Y = (int32_t)q.y;
    p.Radius = (int32_t)q.radius;
    p.Width = q.width;
    p.Color1 = ColorOf(q.color[0]);
    p.Color2 = ColorOf(q.color[1]);
    p.Color3 = ColorOf(q.color[2]);
  }
  return fastenData_;
}

int32_t DeviceClass::SetFastenToolName(int32_t sdx, const String& name) {
  Step_t* s = StepFor(FN("SetFastenToolName"), sdx, STEP_FASTENING, Check::Setter);
  if (!s) return -1;
  // This edits the loaded job's step in memory in place and returns 0.
  Core::ToNative(name, s->fasten.tool_name, sizeof s->fasten.tool_name);
  return 0;
}

int32_t DeviceClass::SetFastenNoScrews(int32_t sdx, int32_t count) {
  Step_t* s = StepFor(FN("SetFastenNoScrews"), sdx, STEP_FASTENING, Check::Setter);
  if (!s) return -1;
  // The count is stored with no range check; a negative value wraps when cast to unsigned.
  s->fasten.screws = (uint32_t)count;
  return 0;
}

int32_t DeviceClass::SetFastenPresetNo(int32_t sdx, int32_t preset) {
  Step_t* s = StepFor(FN("SetFastenPresetNo"), sdx, STEP_FASTENING, Check::Setter);
  if (!s) return -1;
  s->fasten.preset = (uint32_t)preset;
  return 0;
}

int32_t DeviceClass::SetFastenImgFilename(int32_t sdx, const String& file) {
  // This passes its own kind word, which the warning uses instead of the table entry.
  Step_t* s = StepFor(FN("SetFastenImgFilename"), sdx, STEP_FASTENING, Check::Setter, "fasening");
  if (!s) return -1;
  Core::ToNative(file, s->fasten.image, sizeof s->fasten.image);
  // Naming an image also turns use_image on.
  s->fasten.use_image = 1;
  return 0;
}

// Null data does nothing. Positions are packed into a zeroed local array first, so a null position
// pointer is saved as disabled.
void DeviceClass::SaveScrewPos(int32_t sdx, const Core::Ref<Unit::StepFastenData>& data) {
  if (!data) return;
  ScrewPos_t pos[SCREW_POSITIONS];
  memset(pos, 0, sizeof pos);
  for (int i = 0; i < SCREW_POSITIONS; i++) {
    const auto& p = data->Pos[(size_t)i];
    if (!p) continue;
    pos[i].enabled = p->Enabled ? 1 : 0;
    pos[i].x = (uint32_t)p->X;
    pos[i].y = (uint32_t)p->Y;
    pos[i].radius = (uint32_t)p->Radius;
    pos[i].width = p->Width;
    StoreColor(pos[i].color[0], p->Color1);
    StoreColor(pos[i].color[1], p->Color2);
    StoreColor(pos[i].color[2], p->Color3);
  }
  // With Quiet, a bad index or kind is not logged, and the void return gives the caller no sign of
  // it.
  Step_t* s = StepFor(FN("SaveScrewPos"), sdx, STEP_FASTENING, Check::Quiet);
  if (!s) return;
  // An empty ImageFile keeps the step's current image name.
  if (!data->ImageFile.empty()) Core::ToNative(data->ImageFile, s->fasten.image, sizeof s->fasten.image);
  for (int i = 0; i < SCREW_POSITIONS; i++) {
    ScrewPos_t& q = s->fasten.pos[i];
    q.enabled = pos[i].enabled;
    if (!pos[i].enabled) continue;  // a disabled position keeps its old place and colours
    q.x = pos[i].x;
    q.y = pos[i].y;
    q.radius = pos[i].radius;
    q.width = pos[i].width;
    memcpy(q.color, pos[i].color, sizeof q.color);
  }
}

// A fresh object is returned on each call, and a rejected step leaves it at its defaults.
Core::Ref<Unit::StepDelayData> DeviceClass::GetDelayData(int32_t sdx) {
  auto d = Core::New<Unit::StepDelayData>();
  Step_t* s = StepFor(FN("GetDelayData"), sdx, STEP_DELAY, Check::Quiet);
  if (!s) return d;
  const StepDelay_t& dl = s->delay;
  d->Kind = (int32_t)dl.kind;
  // Only the fields of the stored kind are filled: 0 gives time and unit, 1 the three text lines,
  // 2 the barcode code, range, from and to. Any other kind sets only Kind.
  if (dl.kind == 0) {
    d->Time = (int32_t)dl.time.value;
    d->Unit = (int32_t)dl.time.unit;
  } else if (dl.kind == 1) {
    d->Line1 = Core::FromNative(dl.lines[0], 127);
    d->Line2 = Core::FromNative(dl.lines[1], 127);
    d->Line3 = Core::FromNative(dl.lines[2], 127);
  } else if (dl.kind == 2) {
    d->Code = Core::FromNative(dl.barcode.code, 32);
    d->Range = (int32_t)dl.barcode.range;
    d->From = (int32_t)dl.barcode.from;
    d->To = (int32_t)dl.barcode.to;
  }
  return d;
}

Core::Ref<Unit::StepMsgData> DeviceClass::GetMsgData(int32_t sdx) {
  auto d = Core::New<Unit::StepMsgData>();
  Step_t* s = StepFor(FN("GetMsgData"), sdx, STEP_MESSAGE, Check::Getter);
  if (!s) return d;
  d->Line1 = Core::FromNative(s->message.lines[0], 127);
  d->Line2 = Core::FromNative(s->message.lines[1], 127);
  d->Line3 = Core::FromNative(s->message.lines[2], 127);
  d->ImageFile = Core::FromNative(s->message.image, 255);
  return d;
}

namespace {
// A null s means StepFor rejected the index, so -1 is returned. The line index 0 to 2 picks which
// of the three message lines is written.
int32_t SetMsgLine(DeviceClass* dev, Step_t* s, int line, const String& text) {
  if (!s) return -1;
  Core::ToNative(text, s->message.lines[line], sizeof s->message.lines[line]);
  return 0;
}
}  // namespace

int32_t DeviceClass::SetMsgTextLine1(int32_t sdx, const String& text) {
  return SetMsgLine(this, StepFor(FN("SetMsgTextLine1"), sdx, STEP_MESSAGE, Check::Setter), 0, text);
}
int32_t DeviceClass::SetMsgTextLine2(int32_t sdx, const String& text) {
  return SetMsgLine(this, StepFor(FN("SetMsgTextLine2"), sdx, STEP_MESSAGE, Check::Setter), 1, text);
}
int32_t DeviceClass::SetMsgTextLine3(int32_t sdx, const String& text) {
  return SetMsgLine(this, StepFor(FN("SetMsgTextLine3"), sdx, STEP_MESSAGE, Check::Setter), 2, text);
}

// The image name is written into the loaded step in place; no use flag is set here, unlike the
// fastening image.
int32_t DeviceClass::SetMsgImgFilename(int32_t sdx, const String& file) {
  Step_t* s = StepFor(FN("SetMsgImgFilename"), sdx, STEP_MESSAGE, Check::Setter);
  if (!s) return -1;
  Core::ToNative(file, s->message.image, sizeof s->message.image);
  return 0;
}

// The cached input object is reused. A rejected step zeroes Mode and all 16 inputs instead of
// keeping old values.
Core::Ref<Unit::StepInputData> DeviceClass::GetInputStepData(int32_t sdx) {
  if (!inputData_) inputData_ = Core::New<Unit::StepInputData>();
  auto& d = *inputData_;
  Step_t* s = StepFor(FN("GetInputStepData"), sdx, STEP_INPUT, Check::Getter);
  d.Mode = s ? (int32_t)s->input.mode : 0;
  // Only the low byte of each stored input is kept.
  for (int k = 0; k < 16; k++) d.Inputs[(size_t)k] = s ? (uint8_t)(s->input.inputs[k] & 0xFF) : 0;
  return inputData_;
}

Core::Ref<Unit::StepOutputData> DeviceClass::GetOutputStepData(int32_t sdx) {
  if (!outputData_) outputData_ = Core::New<Unit::StepOutputData>();
  auto& d = *outputData_;
  // A rejected step zeroes the impulse and all 16 values and outputs.
  Step_t* s = StepFor(FN("GetOutputStepData"), sdx, STEP_OUTPUT, Check::Getter);
  d.Impulse = s ? (int32_t)s->output.impulse_ms : 0;
  for (int k = 0; k < 16; k++) {
    d.Values[(size_t)k] = s ? (int32_t)s->output.values[k] : 0;
    d.Outputs[(size_t)k] = s ? (uint8_t)(s->output.outputs[k] & 0xFF) : 0;
  }
  return outputData_;
}

// Warnings carry the caller's name passed in who, with Getter-style detail. The 16 inputs are
// copied before the mode.
int32_t DeviceClass::SetInputStepData(const char* who, int32_t sdx, const Unit::StepInputData& data) {
  Step_t* s = StepFor(who, sdx, STEP_INPUT, Check::Getter);
  if (!s) return -1;
  for (int k = 0; k < 16; k++) s->input.inputs[k] = data.Inputs[(size_t)k];
  s->input.mode = (uint32_t)data.Mode;
  return 0;
}

// The 16 outputs and values are copied before the impulse time.
int32_t DeviceClass::SetOutputStepData(const char* who, int32_t sdx, const Unit::StepOutputData& data) {
  Step_t* s = StepFor(who, sdx, STEP_OUTPUT, Check::Getter);
  if (!s) return -1;
  for (int k = 0; k < 16; k++) {
    s->output.outputs[k] = data.Outputs[(size_t)k];
    s->output.values[k] = (uint32_t)data.Values[(size_t)k];
  }
  s->output.impulse_ms = (uint32_t)data.Impulse;
  return 0;
}

// Kind is always stored, but only the fields of that kind are written. Fields of the other kinds
// keep their previous contents, and an unknown kind changes nothing else.
int32_t DeviceClass::SetDelayData(int32_t sdx, const Unit::StepDelayData& data) {
  Step_t* s = StepFor(FN("SetDelayData"), sdx, STEP_DELAY, Check::Quiet);
  if (!s) return -1;
  StepDelay_t& dl = s->delay;
  dl.kind = (uint32_t)data.Kind;
  if (data.Kind == 1) {
    Core::ToNative(data.Line1, dl.lines[0], sizeof dl.lines[0]);
    Core::ToNative(data.Line2, dl.lines[1], sizeof dl.lines[1]);
    Core::ToNative(data.Line3, dl.lines[2], sizeof dl.lines[2]);
  } else if (data.Kind == 2) {
    Core::ToNative(data.Code, dl.barcode.code, sizeof dl.barcode.code);
    dl.barcode.range = (uint32_t)data.Range;
    dl.barcode.from = (uint32_t)data.From;
    dl.barcode.to = (uint32_t)data.To;
  } else if (data.Kind == 0) {
    dl.time.value = (uint32_t)data.Time;
    dl.time.unit = (uint32_t)data.Unit;
  }
  return 0;
}

}  // namespace Application
