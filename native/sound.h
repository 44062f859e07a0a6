// Sound: four WAV sounds held in memory, played on the ALSA default device by
// the sound thread "J" from a queue of at most 10 requests; speaker volume.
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

// Provisions "./files/sound", loads the sounds, opens the device, plays tap once.
int Sound_Init(void);
// Asks for a sound from any thread; returns at once. Dropped while 10 wait.
void Sound_PushMsgQ(int number);
// Consumer of the sound queue on thread "J": plays the request and frees it.
void Sound_ProcMsgQ(gpointer record);
// Plays one sound to the end (blocking). 0, or -1 when nothing was played.
int Sound_Play(int number);
// Reloads the four sounds from the file names now in the settings.
int Sound_Reload(void);
GAsyncQueue* Sound_GetMsgQ(void);

// The speaker volume is set_volume / apply_volume of the settings.
