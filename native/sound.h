// Sound: the edition's WAV sounds (Edition().sounds) held in memory, played on
// the ALSA default device by the sound thread "J" from a queue of at most 10
// requests; speaker volume.
#pragma once

#include <glib.h>

#include <cstdint>

enum SoundNumber {
  SOUND_OK = 0,
  SOUND_NG = 1,
  SOUND_ETC = 2,
  SOUND_TAP = 3,
  SOUND_COUNT = 4,
};

// One loaded sound: the whole WAV file followed by 2048 zero bytes.
struct SoundBuf_t {
  uint8_t* data;
  uint32_t length;  // the file's length, without the zero tail
};

// One of the device class's sounds: a sound number played times times.
struct SoundCue_t {
  int number;
  int times;
};

// The edition's sounds: numbers 0 .. count - 1, each a file in dir.
struct SoundTable_t {
  const char* dir;
  int count;
  const char* (*fileName)(int number);  // the file of a sound in dir
  void (*provision)(void);              // fills dir on first start; null: nothing to do
  int startSound;                       // played once at start; -1: none
  SoundCue_t cues[SOUND_COUNT];         // the device class's OK, NG, etc and tap sounds
};

// The file of a sound as the settings name it (ok, ng, etc, tap).
const char* Sound_SettingFile(int number);
// Copies the factory sounds ("./sound") into the sound folder when it lacks them.
void Sound_ProvisionFactory(void);

// Provisions the sound folder, loads the sounds, opens the device, plays the
// start sound once.
int Sound_Init(void);
// Asks for a sound from any thread; returns at once. Dropped while 10 wait.
void Sound_PushMsgQ(int number);
// Consumer of the sound queue on thread "J": plays the request and frees it.
void Sound_ProcMsgQ(gpointer record);
// Plays one sound to the end (blocking). 0, or -1 when nothing was played.
int Sound_Play(int number);
// Reloads the sounds from their files (the names now in the settings).
int Sound_Reload(void);
GAsyncQueue* Sound_GetMsgQ(void);

// The speaker volume is set_volume / apply_volume of the settings.
