// Network service queue (thread "I"): access-point start and the peer-to-peer
// archive of the working files.
#pragma once

#include <glib.h>

#include <cstdint>

#define NET_P2P_PATH_SIZE 128

enum NetMsgKind : uint32_t {
  NET_MSG_RUN_HOSTAPD = 0,
  NET_MSG_P2P_SAVE = 1,
  NET_MSG_P2P_LOAD = 2,
};

struct NetMsg_t {
  uint32_t kind;
  char path[NET_P2P_PATH_SIZE];
};

void Net_SetMsgQ(GAsyncQueue* queue);
GAsyncQueue* Net_GetMsgQ(void);
void Net_PushMsgQ_RunHostapd(void);
void Net_PushMsgQ_P2PSave(const char* path);
void Net_PushMsgQ_P2PLoad(const char* path);
// Takes at most one waiting request and carries it out.
gboolean Net_ProcMsgQ(gpointer data);
// Carries out one request and frees it (the consumer of thread "I").
void Net_ProcMsg(gpointer record);

// The archive of "./files" without its logs; 0, or -1 after an error line.
// An absolute archive path is a board path (Common_Path), for both.
int Net_P2PSave(const char* path);
// Replaces "./files" (but its logs and hidden entries) by the archive's. An
// archive that holds anything but plain files and folders under "./files/",
// or that does not unpack, leaves "./files" as it was. 0, or -1.
int Net_P2PLoad(const char* path);

// Sets the start work of threads "G" (route watch), "H" (uevent watch) and "I"
// (network queue); called before Threads_Init.
void Net_SetupThreads(void);
