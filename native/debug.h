// Debug log: one logging function for all native code, switched by area.
#pragma once

#include <cstdint>

enum DebugFlagIndex {
  DBG_DISCO = 0,
  DBG_INPUT = 1,
  DBG_OUTPUT = 2,
  DBG_BARCODE = 3,
  DBG_SETTING = 4,
  DBG_MODBUS = 5,
  DBG_NETLINK = 6,
  DBG_EWEVENT = 7,
  DBG_BEF = 8,
  DBG_BST = 9,
  DBG_PROXY = 10,
  DBG_FLAG_COUNT = 11,
};

void Debug_Init(void);
// The eleven switches; callers pass Debug_GetFlag()[area] to Debug_WriteLog.
uint32_t* Debug_GetFlag(void);
// Drops the line when flag is 0; else prints it behind the green "[VKR]" tag and
// pushes a copy to the GUI.
void Debug_WriteLog(uint32_t flag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
int Debug_OpenFile_ForSave(void);
void Debug_WriteFile_ForSave(const char* text);
void Debug_CloseFile_ForSave(void);
void Debug_HexDump(const void* bytes, int length, const char* title);

// Error lines: always shown, with the function and line in front.
#define LOG_ERR(fmt, ...) Debug_WriteLog(1, "%s.%d : " fmt, __func__, __LINE__, ##__VA_ARGS__)
// On a PC the board's touch screen, sound card and GPIO are missing: their
// errors are kept for QTD_VERBOSE=1 there, and always shown on the board.
void Debug_SetBoardAbsent(bool absent);
bool Debug_BoardAbsent(void);
#define LOG_BOARD_ERR(fmt, ...) \
  Debug_WriteLog(Debug_BoardAbsent() ? 0 : 1, "%s.%d : " fmt, __func__, __LINE__, ##__VA_ARGS__)
// Trace lines of one area.
#define LOG_TRACE(area, fmt, ...) \
  Debug_WriteLog(Debug_GetFlag()[area], "%s.%d : " fmt, __func__, __LINE__, ##__VA_ARGS__)
