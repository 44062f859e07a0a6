// Barcode reader (a keyboard-type scanner read as an input device) and the
// barcode tables: job barcodes (list 8, "./files/barcode.lumo") and the preset
// barcodes of each registered tool (lists 0 to 7, "./files/tools/%s/barcode.kj").
#pragma once

#include <glib.h>

#include <cstdint>

#include "native/tools.h"  // BarcodeEntry_t

enum {
  BARCODE_LIST_JOB = 8,  // the job-barcode table
  BARCODE_CODE_MAX = 32,
};

// Reader.
int Barcode_Init(void);
int Barcode_RefreshDev(void);
int Barcode_OpenDev(void);
int Barcode_CloseDev(void);
gboolean Barcode_RecvCB(GIOChannel* channel, GIOCondition condition, gpointer data);
// The current code: the last code read, or one a tool sent. The text stays
// valid in the calling thread until its next call.
char* Barcode_GetCurrCode(void);
void Barcode_SetCurrCode(const char* code);

// Tables. list: 8 job barcodes, 0..7 a registered tool's preset barcodes.
// Called from the GUI thread; preset lists take the tool-table lock themselves.
int Barcode_Load(void);
int Barcode_Save(int list);
// job is used by the job list, preset by the preset lists (null: none given).
// Return 0, or -1 when refused (nothing changed).
int Barcode_Append(int list, const char* code, int32_t area, int32_t from, int32_t to, const char* job,
                   const int32_t* preset);
int Barcode_Edit(int list, int index, const char* code, int32_t area, int32_t from, int32_t to, const char* job,
                 const int32_t* preset);
int Barcode_Delete(int list, int index);
int Barcode_Delete_Selected(int list);
int Barcode_MoveUp(int list, int index);
int Barcode_MoveDown(int list, int index);
int Barcode_MoveTop(int list, int index);
int Barcode_MoveBottom(int list, int index);

// Readers for the device class and the barcode screens.
int Barcode_GetLen(int list);
// Copies entry index into out; 0, or -1 for a bad list or index.
int Barcode_GetEntry(int list, int index, BarcodeEntry_t* out);
// The first entry of the list that a scanned code matches: area 0 when the
// code equals the entry's code; a range from..to (1-based, inclusive) when
// the code has at least to characters and those positions equal the entry's.
// The entry's index, or -1 when none matches (or for a bad list).
int Barcode_Find(int list, const char* code);
// Sets or clears the select mark of an entry; 0, or -1 for a bad list or index.
int Barcode_SetSelect(int list, int index, uint32_t select);

// File helpers over one list (a GArray of BarcodeEntry_t): the tool tables use
// them too. preset: 1 for the preset format, 0 for the job format.
// ReadFile appends the file's entries; 0, or -1 when the file cannot be opened.
int Barcode_ReadFile(GArray* list, const char* path, int preset);
// Writes a new file beside the old one and renames it over; 0 or -1.
int Barcode_WriteFile(GArray* list, const char* path, int preset);
GArray* Barcode_NewList(void);
