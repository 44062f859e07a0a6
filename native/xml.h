// XML parameter maps: one file per tool model family ("xmap/LN.xml" ...),
// parsed once on first need into seven slots indexed by model type (slot 0 is
// never used), with the register ranges of every group precomputed.
#pragma once

#include <glib.h>

#include <cstdint>

#define XMAP_TYPES 7
#define XMAP_GROUPS 13
#define XMAP_MAX_ITEMS 99
#define XMAP_MAX_ADDRS 99
#define XMAP_MAX_OPTIONS 99
#define XMAP_MAX_ERRCODE 1000
// Error index entry of a code the map does not list.
#define XMAP_NO_ERROR (-1)

enum XmapGroupIndex {
  XMAP_GROUP_FASTENING = 0,     // "Fastening", per preset column
  XMAP_GROUP_INOUT = 1,         // "InOut", merged
  XMAP_GROUP_SCREWCOUNT = 2,    // "ScrewCount", merged
  XMAP_GROUP_ADVANCED = 3,      // "Advanced", per preset column
  XMAP_GROUP_ADV_NOTUSE = 4,    // "AdvancedPlus" "Not use"
  XMAP_GROUP_ADV_CLAMP = 5,     // "AdvancedPlus" "Clamp control"
  XMAP_GROUP_ADV_PREVAIL = 6,   // "AdvancedPlus" "Prevailing control"
  XMAP_GROUP_ADV_TAPPING = 7,   // "AdvancedPlus" "Thread tapping"
  XMAP_GROUP_ADV_ENGAGING = 8,  // "AdvancedPlus" "Engaging torque"
  XMAP_GROUP_CONTROLLER = 9,    // "Controller", merged
  XMAP_GROUP_MULTISEQ = 10,     // "MultiSeq", per column (A, B)
  XMAP_GROUP_MODEL = 11,        // "Model", per preset column
  XMAP_GROUP_NETWORK = 12,      // "Network", merged
};

enum XmapItemKind {
  XMAP_KIND_SWITCH = 0,
  XMAP_KIND_NUMERIC = 1,
  XMAP_KIND_SELECT = 2,
  XMAP_KIND_HEADER = 3,
  XMAP_KIND_CHECKLIST = 4,
  XMAP_KIND_IPV4 = 7,
  XMAP_KIND_TEXT = 8,
  XMAP_KIND_DUMMY = 9,
};

struct XmapRange_t {
  int32_t start, end;  // inclusive
};

struct ParamMapItem {
  char* name;                       // null for an item without children
  int32_t addrs[XMAP_MAX_ADDRS];    // one per column, 0 beyond the count
  int32_t noAddrs;
  int32_t kind;                     // XmapItemKind
  char* swLabel[2];                 // Switch: labels of 0 and 1 (or null)
  int32_t decimals;                 // Numeric
  char* unit;                       // Numeric: unit text or null
  GPtrArray* options;               // Select, CheckList: labels (char*), else null
};

struct XmapGroup_t {
  int32_t count;                            // items, at most 99
  GArray* ranges[XMAP_MAX_ITEMS];           // XmapRange_t per column, or null
  ParamMapItem* items[XMAP_MAX_ITEMS];      // in file order
};

struct XmapError_t {
  int32_t code;  // -1 when the entry gives none
  char* desc;    // never null ("" when the entry gives none)
};

struct Xmap_t {
  char* ver;      // null: the family has no map
  char* model;
  char* backup;   // "first~last"
  char* restore;  // "%04d" registers joined by ","
  XmapGroup_t groups[XMAP_GROUPS];
  int32_t errorIndex[XMAP_MAX_ERRCODE];  // position in errors, or XMAP_NO_ERROR
  GArray* errors;                        // XmapError_t in file order, or null
};

// Parse steps (GUI thread).
// Clears all slots and parses the six files (LN, LNV, LNV+, KJ, KJV, KWV);
// a missing or damaged file leaves its slot empty. Returns 0.
int xml_ParseAll(void);
int xml_IsParsingDone(void);
// Parses one file into slot type (cleared first). Returns 0, or -1 when the file
// cannot be read or parsed, declares entities, has no root element, or an item
// names a register beyond the tool's parameter registers (the slot then stays
// empty).
int xml_ParseFile(const char* file, int type);
// Verdicts of xml_CheckFile.
enum XmapVerdict {
  XMAP_ACCEPTED = 0,
  XMAP_UNREADABLE = 1,    // not readable, not well-formed, or no root element
  XMAP_ENTITIES = 2,      // declares entities
  XMAP_BAD_REGISTER = 3,  // an item names a register beyond the tool's
  XMAP_NO_MODEL = 4,      // no Meta model
  XMAP_OTHER_MODEL = 5,   // the Meta model of another family
};
// Checks a candidate map for family type (1 to 6) with the parse of
// xml_ParseFile, leaving the slots alone. Returns the verdict; *why (when
// given) is a g_malloc'd reason, or null when accepted.
int xml_CheckFile(const char* file, int type, char** why);
// The model word of a candidate map file (Meta model), g_malloc'd into *model
// (untouched when the file has none). Returns 0, or -1 for a null argument, a
// file that cannot be parsed, or one without a root element.
int xml_GetMetaModel(const char* file, char** model);
// Releases everything slot type (0 to 6) holds and zeroes it; other types are
// ignored.
void xmap_ClearAll(int type);

// Range extraction: sorted runs of adjacent addresses (equal ones stay in one
// run) appended to *ranges, created on first use.
void extract_continous_range(GArray* addrs, GArray** ranges);
// Computes a group's range lists: per column (merged 0) or all in list 0.
void extract_address_space(XmapGroup_t* group, int merged);

// Family table: file name ("xmap/LN.xml") and model word ("LN") of type 1 to 6;
// null otherwise.
const char* xmap_FileName(int type);
const char* xmap_ModelWord(int type);

// Read-only accessors for the device class. type 1 to 6, group 0 to 12, item
// the index in the group, column (k) 0 to 98. Anything out of range or missing
// gives null, 0 or -1 as noted; nothing is logged.
const Xmap_t* xmap_Get(int type);                                   // null outside 1..6
const ParamMapItem* xmap_GetItem(int type, int group, int item);    // null when missing
int xmap_GetParamGroup_NoItems(int type, int group);                // 0
const char* xmap_GetParamGroupItem_Name(int type, int group, int item);  // null
int xmap_GetParamGroupItem_Addr(int type, int group, int item, int k);   // -1 missing item or k
int xmap_GetParamGroupItem_NoAddrs(int type, int group, int item);       // 0
int xmap_GetParamGroupItem_Kind(int type, int group, int item);          // -1
const char* xmap_GetParamGroupItem_SwLabel(int type, int group, int item, int which);  // null
int xmap_GetParamGroupItem_Decimals(int type, int group, int item);      // 0
const char* xmap_GetParamGroupItem_Unit(int type, int group, int item);  // null
int xmap_GetParamGroupItem_NoOptions(int type, int group, int item);     // 0
const char* xmap_GetParamGroupItem_Option(int type, int group, int item, int k);  // null
int xmap_GetParamGroup_NoAddrSpace(int type, int group, int column);     // 0 without a list
// Range k of a column as first register and count: {start, end - start + 1};
// start > end gives 0, 0; a column without a list gives 0, 1; k beyond a list
// gives 0, 0. Returns 0 when range k exists, -1 otherwise.
int xmap_GetParamGroup_AddrSpace(int type, int group, int column, int k, int32_t* start, int32_t* count);
const char* xmap_GetMeta_Version(int type);
const char* xmap_GetMeta_Model(int type);
const char* xmap_GetMeta_Backup(int type);
const char* xmap_GetMeta_Restore(int type);
int xmap_GetNoErrors(int type);
// Text of a tool error code: null for a code outside 0..999, one the map does
// not list, or a family without map. Position 0 of the list is found like any.
const char* xmap_GetError_Desc(int type, int code);
