/*
 * Plays the edition's short WAV clips on the default ALSA playback device. Sound_Init copies
 * factory clips into place when they are missing, loads every clip into memory and opens the
 * device. It then registers Sound_ProcMsgQ as the consumer of the sound loop's queue.
 * Sound_PushMsgQ queues a clip number and Sound_ProcMsgQ plays it on that loop, so callers do not
 * wait for playback. Each play copies a shared reference to the clip under sndsLock, so
 * Sound_Reload can swap in new buffers while a clip is still playing.
 */
#include "native/sound.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "native/common.h"
#include "native/debug.h"
#include "native/edition.h"
#include "native/setting.h"
#include "native/threads.h"

namespace {

// Factory clips come from here; Sound_ProvisionFactory copies them into the edition's sound
// folder.
const char* const kFactoryDir = "./sound";
// Size of the canonical WAV header. Playback takes the sample bytes to start right after it, at
// this offset.
const uint32_t kHeaderLen = 44;
// Each clip buffer carries this many zeroed bytes past the end of the file's data.
const uint32_t kZeroTail = 2048;
// Once this many requests are waiting, Sound_PushMsgQ drops new ones.
const guint kQueueMax = 10;
// Sounds are short clips: a larger file, or more channels than a speaker set-up
// has, is refused rather than taken into memory.
const uint32_t kSoundFileMax = 16u << 20;
const unsigned kChannelsMax = 8;

// A play holds its own reference, so a reload never frees a buffer being played.
using SoundRef = std::shared_ptr<SoundBuf_t>;
GMutex sndsLock;
// Indexed by clip number from 0 to Count() - 1, and read or swapped only under sndsLock. An empty
// slot means the file could not be loaded.
SoundRef snds[SOUND_COUNT];

const SoundTable_t* Table() { return Edition().sounds; }
// Capped at SOUND_COUNT so that an edition table with more entries can never index past snds.
int Count() { return std::min(Table()->count, (int)SOUND_COUNT); }

// Null when the device could not be opened; Sound_Play then returns -1 at once.
snd_pcm_t* pcmHandle = nullptr;

uint16_t Le16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
// Reads little-endian fields whatever the host's byte order; the bytes 44 AC 00 00 give 44100.
uint32_t Le32(const uint8_t* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }

// Deleter of the shared references: it frees the sample data and the record together.
void FreeSound(SoundBuf_t* s) {
  if (!s) return;
  g_free(s->data);
  delete s;
}

// The header must fit the file and must not claim more bytes than the file has.
bool WavFits(const uint8_t* d, uint32_t len, const std::string& path) {
  if (len < kHeaderLen) {
    LOG_ERR("%s is shorter than a WAV header (%u bytes)", path.c_str(), len);
    return false;
  }
  // The RIFF size field leaves out its own first 8 bytes, so a 48044-byte file may claim at most
  // 48036. The sum is taken in 64 bits so that a field near UINT32_MAX cannot wrap.
  if (memcmp(d, "RIFF", 4) == 0 && (uint64_t)Le32(d + 4) + 8 > len) {
    LOG_ERR("%s : header gives %u bytes, the file has %u", path.c_str(), Le32(d + 4) + 8, len);
    return false;
  }
  if (Le16(d + 22) > kChannelsMax) {
    LOG_ERR("%s : %u channels, more than %u; refused", path.c_str(), Le16(d + 22), kChannelsMax);
    return false;
  }
  // Checked only when the data chunk sits at the canonical offset 36. The subtraction cannot wrap,
  // because len is at least 44 here.
  if (memcmp(d + 36, "data", 4) == 0 && Le32(d + 40) > len - kHeaderLen) {
    LOG_ERR("%s : header gives %u sample bytes, the file has %u", path.c_str(), Le32(d + 40), len - kHeaderLen);
    return false;
  }
  return true;
}

SoundRef LoadSound(const char* name) {
  if (!name || !*name) return nullptr;
  std::string path = std::string(Table()->dir) + "/" + name;
  // A failed open yields null, and the clip's slot then stays empty after LoadAll.
  int fd = Common_OpenRegular(path);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size > (off_t)kSoundFileMax) {
    if (st.st_size > (off_t)kSoundFileMax)
      LOG_ERR("%s is %lld bytes, more than the %u allowed; refused", path.c_str(), (long long)st.st_size,
              kSoundFileMax);
    close(fd);
    return nullptr;
  }
  uint32_t len = (uint32_t)st.st_size;
  // The buffer is zeroed, so the kZeroTail bytes after the file's data are silence.
  uint8_t* data = static_cast<uint8_t*>(g_malloc0((gsize)len + kZeroTail));
  uint32_t got = 0;
  // Retries reads cut short by a signal and stops at end of file or on an error. A short total
  // then refuses the clip.
  while (got < len) {
    ssize_t n = read(fd, data + got, len - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += (uint32_t)n;
  }
  close(fd);
  if (got < len) {
    g_warning("%s.%d : %s read fail. \n", __func__, __LINE__, path.c_str());
    g_free(data);
    return nullptr;
  }
  if (!WavFits(data, len, path)) {
    g_free(data);
    return nullptr;
  }
  return SoundRef(new SoundBuf_t{data, len}, FreeSound);
}

// Each file is read without the lock, and only the swap is locked, so a play in progress waits at
// most for the pointer swap.
void LoadAll() {
  for (int i = 0; i < Count(); i++) {
    SoundRef s = LoadSound(Table()->fileName(i));
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&sndsLock);
    snds[i].swap(s);
  }  // the old buffer goes when its last play ends
}

// The read is capped at the clip size limit, and the copy is written atomically with mode 0644.
bool CopyFile(const std::string& from, const std::string& to) {
  std::string data;
  if (Common_ReadRegular(from, data, kSoundFileMax) != 0 ||
      Common_WriteFileAtomic(to, data.data(), data.size(), 0644) != 0) {
    LOG_ERR("cannot copy %s to %s : %s", from.c_str(), to.c_str(), g_strerror(errno));
    return false;
  }
  return true;
}

}  // namespace

// Maps clip numbers 0 to 3 to the ok, ng, etc and tap fields of the live setting record; any other
// number gives null.
const char* Sound_SettingFile(int number) {
  SettingSound_t* snd = get_setting_sound();
  const char* names[SOUND_COUNT] = {snd->ok, snd->ng, snd->etc, snd->tap};
  return number >= 0 && number < SOUND_COUNT ? names[number] : nullptr;
}

void Sound_ProvisionFactory(void) {
  std::string dir = Table()->dir;
  // Factory copying runs only when ok.wav is missing, so clips already present are not
  // overwritten.
  if (!g_file_test((dir + "/ok.wav").c_str(), G_FILE_TEST_EXISTS)) {
    if (GDir* d = g_dir_open(kFactoryDir, 0, nullptr)) {
      while (const char* name = g_dir_read_name(d))
        if (g_str_has_suffix(name, ".wav")) CopyFile(std::string(kFactoryDir) + "/" + name, dir + "/" + name);
      g_dir_close(d);
    }
    // The factory folder names the tap sound "tab.wav".
    std::string tab = dir + "/tab.wav";
    if (g_file_test(tab.c_str(), G_FILE_TEST_EXISTS) && rename(tab.c_str(), (dir + "/tap.wav").c_str()) != 0)
      LOG_ERR("cannot rename %s : %s", tab.c_str(), g_strerror(errno));
  }
  // A missing etc.wav is filled with the factory ok clip.
  if (!g_file_test((dir + "/etc.wav").c_str(), G_FILE_TEST_EXISTS))
    CopyFile(std::string(kFactoryDir) + "/ok.wav", dir + "/etc.wav");
}

namespace {

void WriteUnit(const uint8_t* bytes, snd_pcm_uframes_t frames) {
  snd_pcm_sframes_t r = snd_pcm_writei(pcmHandle, bytes, frames);
  // After an underrun the device is prepared again, and this unit is not written again.
  if (r == -EPIPE) {
    fprintf(stderr, "underrun occurred\n");
    snd_pcm_prepare(pcmHandle);
  } else if (r < 0) {
    printf("ERROR: Cannot write to playback device. %s\n", snd_strerror((int)r));
  }
}

// ALSA's own messages when there is no sound card to speak of.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

int Sound_Init(void) {
  // Provisioning comes before LoadAll so that freshly copied clips are loaded.
  if (Table()->provision) Table()->provision();
  LoadAll();
  // Opened without waiting for a busy device, then switched to blocking writes.
  if (Debug_BoardAbsent()) snd_lib_error_set_handler(QuietAlsa);
  int r = snd_pcm_open(&pcmHandle, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  // Sets the handle back to blocking mode, so each write waits for room in the device buffer.
  if (r >= 0) r = snd_pcm_nonblock(pcmHandle, 0);
  if (r < 0) {
    if (!Debug_BoardAbsent()) {
      printf("ERROR: Cannot open pcm device. %s\n", snd_strerror(r));
      fflush(stdout);
    }
    pcmHandle = nullptr;
  }
  Threads_SetConsumer(LOOP_SOUND, Sound_ProcMsgQ);
  // The start sound plays directly on the calling thread, not through the queue.
  if (Table()->startSound >= 0) Sound_Play(Table()->startSound);
  return 0;
}

GAsyncQueue* Sound_GetMsgQ(void) { return Threads_GetQueue(LOOP_SOUND); }

void Sound_PushMsgQ(int number) {
  GAsyncQueue* q = Sound_GetMsgQ();
  if (!q) return;
  g_async_queue_lock(q);
  // The length check and the push happen under the queue's own lock, so two pushers cannot both
  // pass the cap.
  if (g_async_queue_length_unlocked(q) < (gint)kQueueMax) {
    int32_t* rec = g_new(int32_t, 1);
    *rec = number;
    g_async_queue_push_unlocked(q, rec);
  }
  g_async_queue_unlock(q);
  Threads_Wake(LOOP_SOUND);
}

// Takes ownership of the record that Sound_PushMsgQ allocated and frees it before playing.
void Sound_ProcMsgQ(gpointer record) {
  int32_t number = *static_cast<int32_t*>(record);
  g_free(record);
  Sound_Play(number);
}

int Sound_Reload(void) {
  LoadAll();
  return 0;
}

int Sound_Play(int number) {
  if (number < 0 || number >= Count() || !pcmHandle) return -1;
  SoundRef s;
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&sndsLock);
    // The copied reference keeps the buffer alive even if a reload swaps the slot during playback.
    s = snds[number];
  }
  if (!s || !s->data) return -1;

  // Channel count and rate come from the clip's header. The near setters may change them, so the
  // values actually granted are read back below.
  unsigned int channels = Le16(s->data + 22);
  unsigned int rate = Le32(s->data + 24);
  snd_pcm_hw_params_t* params = nullptr;
  int r;
  if ((r = snd_pcm_hw_params_malloc(&params)) < 0) {
    printf("ERROR: Cannot allocate hardware parameters. %s\n", snd_strerror(r));
    return -1;
  }
  // Each failure from here on is printed only, and the set-up goes on.
  if ((r = snd_pcm_hw_params_any(pcmHandle, params)) < 0)
    printf("ERROR: Cannot initialize hardware parameters. %s\n", snd_strerror(r));
  if ((r = snd_pcm_hw_params_set_access(pcmHandle, params, SND_PCM_ACCESS_RW_INTERLEAVED)) < 0)
    printf("ERROR: Cannot set interleaved mode. %s\n", snd_strerror(r));
  if ((r = snd_pcm_hw_params_set_format(pcmHandle, params, SND_PCM_FORMAT_S16_LE)) < 0)
    printf("ERROR: Cannot set PCM format. %s\n", snd_strerror(r));
  if ((r = snd_pcm_hw_params_set_channels_near(pcmHandle, params, &channels)) < 0)
    printf("ERROR: Cannot set number of channels. %s\n", snd_strerror(r));
  if ((r = snd_pcm_hw_params_set_rate_near(pcmHandle, params, &rate, nullptr)) < 0)
    printf("ERROR: Cannot set plyabck rate. %s\n", snd_strerror(r));
  if ((r = snd_pcm_hw_params(pcmHandle, params)) < 0)
    printf("ERROR: Cannot set hardware parameters. %s\n", snd_strerror(r));
  snd_pcm_uframes_t period = 0;
  unsigned int gotChannels = 0, gotRate = 0;
  if ((r = snd_pcm_hw_params_get_period_size(params, &period, nullptr)) < 0)
    printf("Playback ERROR: Can't get period size. %s\n", snd_strerror(r));
  if ((r = snd_pcm_hw_params_get_channels(params, &gotChannels)) < 0)
    printf("Playback ERROR: Can't get channel number. %s\n", snd_strerror(r));
  if ((r = snd_pcm_hw_params_get_rate(params, &gotRate, nullptr)) < 0)
    printf("ERROR: Cannot get rate. %s\n", snd_strerror(r));
  snd_pcm_hw_params_free(params);

  // One write is two periods of 16-bit samples.
  uint64_t unitBytes = (uint64_t)period * gotChannels * 4;
  // A period or channel count of zero, from a failed read-back, leaves nothing to write, so
  // playback stops here.
  if (unitBytes == 0 || unitBytes > UINT32_MAX) {
    LOG_ERR("no usable playback set-up for sound %d", number);
    return -1;
  }
  // With a period of 1024 frames and 2 channels, a unit is 8192 bytes, written as 2048 frames.
  snd_pcm_uframes_t frames = period * 2;
  uint32_t samples = s->length - kHeaderLen;
  uint32_t units = (uint32_t)(samples / unitBytes);
  // With 48000 sample bytes and 8192-byte units, this gives 5 full units and a remainder of 7040
  // bytes.
  uint32_t rest = (uint32_t)(samples % unitBytes);
  const uint8_t* p = s->data + kHeaderLen;
  for (uint32_t i = 0; i < units; i++) WriteUnit(p + (uint64_t)i * unitBytes, frames);
  if (rest) {
    // The last unit is completed with silence in a buffer of its own.
    uint8_t* tail = static_cast<uint8_t*>(g_malloc0((gsize)unitBytes));
    memcpy(tail, p + (uint64_t)units * unitBytes, rest);
    WriteUnit(tail, frames);
    g_free(tail);
  }
  // Blocks until the queued audio has played, so the sound loop handles one clip at a time.
  snd_pcm_drain(pcmHandle);
  fflush(stdout);
  return 0;
}
