/*
 * Reads the tool families' XML parameter maps into a table with one map per family slot, loading
 * libxml2 at run time when it is first needed. xml_ParseAll clears every slot and parses each
 * family's file in kParseOrder. Each file passes through ReadMap, which checks its size, refuses
 * entity declarations and requires well-formed XML, then through ParseInto, which walks the Meta,
 * Parameter and Error elements into the map, refuses registers past the parameter limit and only
 * then builds each group's contiguous address ranges. xml_CheckFile runs the same parse into a
 * scratch map, so it can vet a file and its model word without touching the table. The xmap_
 * getters read the table by slot, group and item, and answer null, 0 or -1 when an index is out of
 * range.
 */
#include "native/xml.h"

#include <dlfcn.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlmemory.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "native/common.h"
#include "native/debug.h"
#include "native/mbus.h"

namespace {

// Parsed maps indexed by family slot. xml_ParseAll never gives slot 0 a file, and the xmap_
// getters refuse it.
Xmap_t xmap[XMAP_TYPES];
// Set once xml_ParseAll has run, whether or not each file parsed.
int xml_ParsingDone = 0;

// A family's map file and the model word that the file's Meta model must equal in xml_CheckFile.
struct Family {
  const char* file;
  const char* model;
};
const Family kFamilies[XMAP_TYPES] = {
    {nullptr, nullptr},         {"xmap/LN.xml", "LN"},   {"xmap/KJ.xml", "KJ"},     {"xmap/KJV.xml", "KJV"},
    {"xmap/LNV.xml", "LNV"}, {"xmap/KWV.xml", "KWV"}, {"xmap/LNV+.xml", "LNV+"},
};
// Parse order of xml_ParseAll.
const int kParseOrder[] = {1, 4, 6, 2, 3, 5};

// The index of an entry in kGroups is the group number that map->groups and the getters use.
// merged selects whether the group's addresses form one range list or one list per address column.
struct GroupDef {
  const char* element;
  const char* attr;  // first attribute's value, for "AdvancedPlus"
  int merged;
};
// The AdvancedPlus entries share an element name and are told apart by the element's first
// attribute. An AdvancedPlus element whose attribute matches none of them is ignored.
const GroupDef kGroups[XMAP_GROUPS] = {
    {"Fastening", nullptr, 0},
    {"InOut", nullptr, 1},
    {"ScrewCount", nullptr, 1},
    {"Advanced", nullptr, 0},
    {"AdvancedPlus", "Not use", 0},
    {"AdvancedPlus", "Clamp control", 0},
    {"AdvancedPlus", "Prevailing control", 0},
    {"AdvancedPlus", "Thread tapping", 0},
    {"AdvancedPlus", "Engaging torque", 0},
    {"Controller", nullptr, 1},
    {"MultiSeq", nullptr, 0},
    {"Model", nullptr, 0},
    {"Network", nullptr, 1},
};

struct KindDef {
  const char* name;
  int kind;
};
// Matched against the first attribute of an item's second element. An unmatched name leaves the
// item's kind at 0.
const KindDef kKinds[] = {
    {"Switch", XMAP_KIND_SWITCH}, {"Numeric", XMAP_KIND_NUMERIC},     {"Select", XMAP_KIND_SELECT},
    {"Header", XMAP_KIND_HEADER}, {"CheckList", XMAP_KIND_CHECKLIST}, {"Ipv4", XMAP_KIND_IPV4},
    {"Text", XMAP_KIND_TEXT},     {"Dummy", XMAP_KIND_DUMMY},
};

// libxml2 (and the libraries it needs) is loaded when the first map is read,
// not linked: the start of the program does without it.
#define XML_CALLS(X)                                                                                      \
  X(CheckVersion) X(MemGet) X(CreateMemoryParserCtxt) X(CtxtUseOptions) X(ParseDocument) X(StopParser) \
  X(CtxtGetLastError) X(FreeParserCtxt) X(FreeDoc) X(DocGetRootElement) X(FirstElementChild)           \
  X(NextElementSibling) X(NodeListGetString)

// One function pointer per XML_CALLS entry, named without the "xml" prefix and typed from the
// header's declaration, plus the library's own free.
struct XmlCalls {
#define XML_MEMBER(name) decltype(&::xml##name) name = nullptr;
  XML_CALLS(XML_MEMBER)
#undef XML_MEMBER
  xmlFreeFunc Free = nullptr;
};

// The calls, or null when the library cannot be loaded.
const XmlCalls* Xml() {
  // The lambda runs only once, as a function-local static. A failed load or lookup caches null, so
  // later calls do not retry. The library handle is never closed.
  static const XmlCalls* calls = [] {
    static XmlCalls c;
    // RTLD_NOW binds every symbol at load time, so a missing symbol fails here and not in the
    // middle of a parse.
    void* lib = dlopen("libxml2.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return (const XmlCalls*)nullptr;
#define XML_LOOKUP(name) \
  if (!(c.name = reinterpret_cast<decltype(c.name)>(dlsym(lib, "xml" #name)))) return (const XmlCalls*)nullptr;
    XML_CALLS(XML_LOOKUP)
#undef XML_LOOKUP
    c.CheckVersion(LIBXML_VERSION);
    xmlMallocFunc m;
    xmlReallocFunc r;
    xmlStrdupFunc d;
    // Only the free function is kept. Strings that the library allocates, such as those from
    // NodeListGetString, are released through it.
    c.MemGet(&c.Free, &m, &r, &d);  // the free that matches the library's allocations
    return (const XmlCalls*)&c;
  }();
  return calls;
}

// NOBLANKS drops whitespace-only text, so NodeText finds the real text as the first child. NONET
// forbids network fetches. NOERROR and NOWARNING silence libxml's own printing; errors are read
// back through CtxtGetLastError instead.
const int kReadOptions = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// A null node never matches.
bool Is(xmlNodePtr n, const char* name) { return n && strcmp(reinterpret_cast<const char*>(n->name), name) == 0; }

// Blank text is dropped on parsing; walking elements only also skips comments.
xmlNodePtr FirstElem(xmlNodePtr n) { return n ? Xml()->FirstElementChild(n) : nullptr; }
xmlNodePtr NextElem(xmlNodePtr n) { return n ? Xml()->NextElementSibling(n) : nullptr; }

// Value of the element's first attribute (any name), g_malloc'd, or null.
char* FirstAttr(xmlNodePtr n) {
  // Takes the first attribute whatever its name: <item addr="10,11"> gives "10,11". An attribute
  // without text gives "", not null.
  if (!n || !n->properties) return nullptr;
  // With inLine set to 1, the attribute's text and entity reference nodes are joined into one
  // string.
  xmlChar* v = Xml()->NodeListGetString(n->doc, n->properties->children, 1);
  char* out = g_strdup(v ? reinterpret_cast<const char*>(v) : "");
  Xml()->Free(v);
  return out;
}

xmlNodePtr FirstNonComment(xmlNodePtr n) {
  while (n && n->type == XML_COMMENT_NODE) n = n->next;
  return n;
}

// Text of an element: its first child node (comments skipped), taken one level
// deeper when that child is an element. g_malloc'd, or null when there is none.
char* NodeText(xmlNodePtr n) {
  if (!n) return nullptr;
  // Example: <name><en>Torque</en></name> gives "Torque" by going one element deeper. An element
  // holding only blanks gives null, because NOBLANKS removed its text.
  xmlNodePtr c = FirstNonComment(n->children);
  if (c && c->type == XML_ELEMENT_NODE) c = FirstNonComment(c->children);
  if (!c || (c->type != XML_TEXT_NODE && c->type != XML_CDATA_SECTION_NODE) || !c->content) return nullptr;
  return g_strdup(reinterpret_cast<const char*>(c->content));
}

// A decimal number with nothing but blanks around it.
bool ParseDecimal(const char* s, long* v) {
  if (!s) return false;
  char* end = nullptr;
  errno = 0;
  long x = strtol(s, &end, 10);
  if (end == s || errno != 0) return false;
  while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') end++;
  if (*end) return false;
  *v = x;
  return true;
}

// No error check: "12x" gives 12 and "abc" gives 0.
int32_t LeadingNumber(const char* s) { return (int32_t)strtol(s, nullptr, 10); }

bool IsBlank(const char* s) {
  for (; *s; s++)
    if (!g_ascii_isspace(*s)) return false;
  return true;
}

void AddAddr(ParamMapItem* it, int32_t a, bool* cut) {
  // Once the array is full, every further address only sets *cut.
  if (it->noAddrs >= XMAP_MAX_ADDRS) {
    *cut = true;
    return;
  }
  it->addrs[it->noAddrs++] = a;
}

// Addresses: "a~b" gives a..b when a < b (none otherwise); else a list of
// decimal numbers separated by ",". At most 99 are kept.
void ParseAddresses(ParamMapItem* it, const char* s) {
  bool cut = false;
  const char* tilde = strchr(s, '~');
  if (tilde && tilde[1] != '\0') {
    const int32_t a = LeadingNumber(s), b = LeadingNumber(tilde + 1);
    for (int64_t v = a; a < b && v <= b && !cut; v++) AddAddr(it, (int32_t)v, &cut);
  } else if (!IsBlank(s)) {
    char** parts = g_strsplit(s, ",", -1);
    for (char** p = parts; *p && !cut; p++) AddAddr(it, LeadingNumber(*p), &cut);
    g_strfreev(parts);
  }
  if (cut) LOG_ERR("item has more than %d addresses (%s), rest ignored", XMAP_MAX_ADDRS, s);
}

// The options array was created with g_free as its element free, so freeing the array also frees
// every option string.
void FreeItem(ParamMapItem* it) {
  if (!it) return;
  g_free(it->name);
  g_free(it->swLabel[0]);
  g_free(it->swLabel[1]);
  g_free(it->unit);
  if (it->options) g_ptr_array_free(it->options, TRUE);
  g_free(it);
}

// One item element. Returns null for an item named "Not use" (left out).
ParamMapItem* ParseItem(xmlNodePtr node) {
  ParamMapItem* it = g_new0(ParamMapItem, 1);
  xmlNodePtr nameEl = FirstElem(node);
  if (nameEl && !Is(nameEl, "name")) nameEl = FirstElem(nameEl);
  if (nameEl) {
    it->name = NodeText(nameEl);
    if (!it->name) it->name = g_strdup("");
    if (strcmp(it->name, "Not use") == 0) {
      FreeItem(it);
      return nullptr;
    }
  }
  if (char* addrs = FirstAttr(node)) {
    ParseAddresses(it, addrs);
    g_free(addrs);
  }
  // When the name came from inside a wrapper, the kind element is searched among the name's
  // siblings inside that wrapper.
  xmlNodePtr kindEl = NextElem(nameEl);
  char* kindName = FirstAttr(kindEl);
  // A missing kind element or kind attribute returns the item with kind 0 and its addresses.
  if (!kindName) return it;
  int kind = -1;
  for (const KindDef& k : kKinds)
    if (strcmp(kindName, k.name) == 0) kind = k.kind;
  g_free(kindName);
  if (kind < 0) return it;  // unknown kind: 0 without data
  it->kind = kind;
  // Switch uses the first two child elements as labels 0 and 1. Numeric uses them as the decimal
  // count and the unit text.
  xmlNodePtr c0 = FirstElem(kindEl), c1 = NextElem(c0);
  switch (kind) {
    case XMAP_KIND_SWITCH:
      it->swLabel[0] = NodeText(c0);
      it->swLabel[1] = NodeText(c1);
      break;
    case XMAP_KIND_NUMERIC: {
      char* dec = NodeText(c0);
      long v = 0;
      // Decimals text that is missing or not a plain decimal gives 0.
      it->decimals = ParseDecimal(dec, &v) ? (int32_t)v : 0;
      g_free(dec);
      it->unit = NodeText(c1);
      break;
    }
    case XMAP_KIND_SELECT:
    case XMAP_KIND_CHECKLIST:
      // Every child element of the kind element is an option. Empty text is stored as "", so an
      // option's index always equals its position among the elements.
      it->options = g_ptr_array_new_with_free_func(g_free);
      for (xmlNodePtr o = c0; o; o = NextElem(o)) {
        if (it->options->len >= XMAP_MAX_OPTIONS) {
          LOG_ERR("item %s has more than %d options, rest ignored", it->name ? it->name : "", XMAP_MAX_OPTIONS);
          break;
        }
        char* text = NodeText(o);
        g_ptr_array_add(it->options, text ? text : g_strdup(""));
      }
      break;
    default:
      break;
  }
  return it;
}

// Items of one group element, appended to the group (at most 99).
void xml_ParseParameterItem(xmlNodePtr first, XmapGroup_t* group) {
  for (xmlNodePtr n = first; n; n = NextElem(n)) {
    if (group->count >= XMAP_MAX_ITEMS) {
      LOG_ERR("group %s has more than %d items, rest ignored", reinterpret_cast<const char*>(n->parent->name),
              XMAP_MAX_ITEMS);
      return;
    }
    if (ParamMapItem* it = ParseItem(n)) group->items[group->count++] = it;
  }
}

// Frees the old string, so when an element repeats, the last one wins.
void SetText(char** field, char* value) {
  g_free(*field);
  *field = value;
}

void xml_ParseMeta(xmlNodePtr first, Xmap_t* map) {
  for (xmlNodePtr n = first; n; n = NextElem(n)) {
    if (Is(n, "ver")) SetText(&map->ver, FirstAttr(n));
    else if (Is(n, "model")) SetText(&map->model, FirstAttr(n));
    else if (Is(n, "backup")) SetText(&map->backup, FirstAttr(n));
    else if (Is(n, "restore")) {
      // Each restore child's decimal text is zero-padded to four digits and joined with commas.
      // Entries 12, 3456 and "x" give "0012,3456", and "x" is logged. The field is set to "" when
      // no entry is valid.
      std::string list;
      for (xmlNodePtr r = FirstElem(n); r; r = NextElem(r)) {
        char* text = NodeText(r);
        long v = 0;
        if (ParseDecimal(text, &v) && v >= 0) {
          if (!list.empty()) list += ",";
          char buf[24];
          snprintf(buf, sizeof buf, "%04ld", v);
          list += buf;
        } else {
          LOG_ERR("restore entry is not a register (%s), ignored", text ? text : "");
        }
        g_free(text);
      }
      SetText(&map->restore, g_strdup(list.c_str()));
    }
  }
}

// Each child element goes to the first kGroups entry it matches, and the first attribute is read
// at most once per element. A repeated group element appends to the same group; unmatched elements
// are skipped.
void ParseParameter(xmlNodePtr param, Xmap_t* map) {
  for (xmlNodePtr g = FirstElem(param); g; g = NextElem(g)) {
    char* attr = nullptr;
    bool attrRead = false;
    for (int i = 0; i < XMAP_GROUPS; i++) {
      if (!Is(g, kGroups[i].element)) continue;
      if (kGroups[i].attr) {
        if (!attrRead) {
          attr = FirstAttr(g);
          attrRead = true;
        }
        if (!attr || strcmp(attr, kGroups[i].attr) != 0) continue;
      }
      xml_ParseParameterItem(FirstElem(g), &map->groups[i]);
      break;
    }
    g_free(attr);
  }
}

// Each Error element rebuilds the table, so only the last one counts. In each entry, the first
// child is the code and the third is the description; the second child is skipped.
void ParseErrors(xmlNodePtr errorEl, Xmap_t* map) {
  if (map->errors) {
    for (guint i = 0; i < map->errors->len; i++) g_free(g_array_index(map->errors, XmapError_t, i).desc);
    g_array_free(map->errors, TRUE);
  }
  map->errors = g_array_new(FALSE, TRUE, sizeof(XmapError_t));
  for (int& idx : map->errorIndex) idx = XMAP_NO_ERROR;
  for (xmlNodePtr e = FirstElem(errorEl); e; e = NextElem(e)) {
    xmlNodePtr codeEl = FirstElem(e);
    xmlNodePtr descEl = NextElem(NextElem(codeEl));
    XmapError_t entry{-1, nullptr};
    char* code = NodeText(codeEl);
    long v = 0;
    // A code that is missing, not decimal or outside int32 stays -1, and such an entry gets no
    // index.
    if (ParseDecimal(code, &v) && v >= INT32_MIN && v <= INT32_MAX) entry.code = (int32_t)v;
    g_free(code);
    entry.desc = NodeText(descEl);
    if (!entry.desc) entry.desc = g_strdup("");
    const int32_t position = (int32_t)map->errors->len;
    g_array_append_val(map->errors, entry);
    // With duplicate codes, the index points at the last entry.
    if (entry.code >= 0 && entry.code < XMAP_MAX_ERRCODE) map->errorIndex[entry.code] = position;
  }
}

int CompareInt32(gconstpointer a, gconstpointer b) {
  const int32_t x = *static_cast<const int32_t*>(a), y = *static_cast<const int32_t*>(b);
  // Gives -1, 0 or 1 by comparison rather than subtraction, so extreme values cannot overflow.
  return x < y ? -1 : x > y;
}

const XmapGroup_t* Grp(int type, int group) {
  if (type < 1 || type >= XMAP_TYPES || group < 0 || group >= XMAP_GROUPS) return nullptr;
  return &xmap[type].groups[group];
}

// Releases everything a map holds and zeroes it.
void ClearMap(Xmap_t* map) {
  g_free(map->ver);
  g_free(map->model);
  g_free(map->backup);
  g_free(map->restore);
  for (XmapGroup_t& g : map->groups) {
    for (GArray*& r : g.ranges)
      if (r) g_array_free(r, TRUE);
    for (int i = 0; i < g.count; i++) FreeItem(g.items[i]);
  }
  if (map->errors) {
    for (guint i = 0; i < map->errors->len; i++) g_free(g_array_index(map->errors, XmapError_t, i).desc);
    g_array_free(map->errors, TRUE);
  }
  memset(map, 0, sizeof *map);
  // Zero is a valid position, so after the memset every code would point at entry 0. The reset
  // makes every code unknown again.
  for (int& idx : map->errorIndex) idx = XMAP_NO_ERROR;
}

}  // namespace

// Sorts addrs in place and appends maximal runs to *ranges, creating the list when null and
// keeping anything already in it. Example: 7, 3, 4, 5, 9 sorts to 3, 4, 5, 7, 9 and gives {3,5},
// {7,7} and {9,9}. A duplicate differs by 0 and stays in the current run. The 64-bit difference
// cannot overflow.
void extract_continous_range(GArray* addrs, GArray** ranges) {
  if (!addrs || addrs->len == 0 || !ranges) return;
  g_array_sort(addrs, CompareInt32);
  if (!*ranges) *ranges = g_array_new(FALSE, TRUE, sizeof(XmapRange_t));
  XmapRange_t run{g_array_index(addrs, int32_t, 0), g_array_index(addrs, int32_t, 0)};
  for (guint i = 1; i < addrs->len; i++) {
    const int32_t a = g_array_index(addrs, int32_t, i);
    if ((int64_t)a - run.end > 1) {
      g_array_append_val(*ranges, run);
      run.start = a;
    }
    run.end = a;
  }
  g_array_append_val(*ranges, run);
}

// Merged: the positive addresses of all items go into ranges[0]. Otherwise column c collects each
// item's c-th address into ranges[c]. Addresses of 0 or below are skipped, and a column with none
// leaves its list null, because extract_continous_range returns early on an empty array.
void extract_address_space(XmapGroup_t* group, int merged) {
  if (!group) return;
  GArray* addrs = g_array_new(FALSE, FALSE, sizeof(int32_t));
  if (merged) {
    for (int i = 0; i < group->count; i++)
      for (int k = 0; k < group->items[i]->noAddrs; k++)
        if (group->items[i]->addrs[k] > 0) g_array_append_val(addrs, group->items[i]->addrs[k]);
    extract_continous_range(addrs, &group->ranges[0]);
  } else {
    // One list per column, as far as any item of the group has addresses.
    int columns = 0;
    for (int i = 0; i < group->count; i++) columns = MAX(columns, group->items[i]->noAddrs);
    for (int c = 0; c < columns; c++) {
      g_array_set_size(addrs, 0);
      for (int i = 0; i < group->count; i++)
        if (c < group->items[i]->noAddrs && group->items[i]->addrs[c] > 0)
          g_array_append_val(addrs, group->items[i]->addrs[c]);
      extract_continous_range(addrs, &group->ranges[c]);
    }
  }
  g_array_free(addrs, TRUE);
}

void xmap_ClearAll(int type) {
  // Unlike the getters, this accepts slot 0.
  if (type < 0 || type >= XMAP_TYPES) return;
  ClearMap(&xmap[type]);
}

namespace {
// The maps are some 30 KB each; a far larger file is refused unread.
constexpr size_t kMapFileMax = 4u << 20;

// A map declares no entities: their expansion is refused rather than capped,
// and the parse stops at the first declaration.
struct ReadState {
  // Line of the first entity declaration, or 0 while none has been seen.
  int entityLine = 0;
};

// Replaces libxml's handlers, so the declaration is never recorded. The parser is stopped and
// reads no further input; the line is kept as at least 1, so a recorded line always counts as
// true.
void StopAtEntity(void* ctx) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  auto* state = static_cast<ReadState*>(ctxt->_private);
  if (state && !state->entityLine) state->entityLine = ctxt->input ? MAX(ctxt->input->line, 1) : 1;
  Xml()->StopParser(ctxt);
}
void RefuseEntityDecl(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) { StopAtEntity(ctx); }
void RefuseUnparsedEntityDecl(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*) {
  StopAtEntity(ctx);
}

std::string ErrorText(const xmlError* err) {
  if (!err || !err->message) return "not a map";
  std::string msg = err->message;
  while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
  return "line " + std::to_string(err->line) + ": " + msg;
}

// Parses a map file, read only when it is a regular file of a sane size.
// Without a document, why names the cause and verdict is XMAP_UNREADABLE or
// XMAP_ENTITIES.
xmlDocPtr ReadMap(const char* file, std::string& why, int* verdict = nullptr) {
  // Stays XMAP_UNREADABLE unless an entity declaration is found.
  if (verdict) *verdict = XMAP_UNREADABLE;
  std::string data;
  if (Common_ReadRegular(file, data, kMapFileMax) != 0) {
    // The reason comes from errno as the failed read left it.
    why = g_strerror(errno);
    return nullptr;
  }
  // The file is read before the library is loaded, so an unreadable file is reported without
  // loading libxml2.
  const XmlCalls* xml = Xml();
  if (!xml) {
    why = "the XML library cannot be loaded";
    return nullptr;
  }
  // An empty file never reaches the parser. A null context for non-empty data is reported as out
  // of memory.
  xmlParserCtxtPtr ctxt = data.empty() ? nullptr : xml->CreateMemoryParserCtxt(data.data(), (int)data.size());
  if (!ctxt) {
    why = data.empty() ? "empty file" : "out of memory";
    return nullptr;
  }
  ReadState state;
  // The handlers and the state must be in place before ParseDocument runs. They are set after the
  // context is created and before the options are applied.
  ctxt->_private = &state;
  ctxt->sax->entityDecl = RefuseEntityDecl;
  ctxt->sax->unparsedEntityDecl = RefuseUnparsedEntityDecl;
  xml->CtxtUseOptions(ctxt, kReadOptions);
  xml->ParseDocument(ctxt);
  xmlDocPtr doc = ctxt->myDoc;
  // The document now belongs to this function, and the context no longer points at it.
  ctxt->myDoc = nullptr;
  // A parse stopped at an entity can leave a partial document, which is discarded. The entity
  // reason takes precedence over the parse error.
  if (state.entityLine || !ctxt->wellFormed) {
    xml->FreeDoc(doc);
    doc = nullptr;
    if (state.entityLine) {
      why = "entity declarations are not allowed (line " + std::to_string(state.entityLine) + ")";
      if (verdict) *verdict = XMAP_ENTITIES;
    } else {
      why = ErrorText(xml->CtxtGetLastError(ctxt));
    }
  }
  xml->FreeParserCtxt(ctxt);
  return doc;
}
}  // namespace

namespace {
// A parameter at register a keeps its minimum at a + 1000 and its maximum at
// a + 2000, all of them among the tool's registers.
constexpr int32_t kMaxParamRegister = MBUS_REG_COUNT - 1 - 2000;
// An item name quoted in a reason is cut to this many characters.
constexpr glong kWhyNameMax = 48;

// False (with the reason logged and in why) when an item names a register the
// tool does not have; 0 and negative entries stand for no register.
bool AddressesInRange(const Xmap_t* map, const char* file, std::string& why) {
  for (int g = 0; g < XMAP_GROUPS; g++)
    for (int i = 0; i < map->groups[g].count; i++) {
      const ParamMapItem* it = map->groups[g].items[i];
      for (int k = 0; k < it->noAddrs; k++)
        if (it->addrs[k] > kMaxParamRegister) {
          const char* name = it->name ? it->name : "";
          LOG_ERR("%s : item \"%s\" of %s names register %d, beyond the tool's parameter registers (1 to %d); map refused",
                  file, name, kGroups[g].attr ? kGroups[g].attr : kGroups[g].element, it->addrs[k], kMaxParamRegister);
          // The parser hands out UTF-8 only.
          std::string shown = name;
          // Names longer than 48 characters are cut to 45 characters plus "...". Length is counted
          // in UTF-8 characters, so no multibyte character is split.
          if (g_utf8_strlen(name, -1) > kWhyNameMax) {
            g_autofree char* cut = g_utf8_substring(name, 0, kWhyNameMax - 3);
            shown = std::string(cut) + "...";
          }
          why = "register " + std::to_string(it->addrs[k]) + " of \"" + shown + "\" is beyond " +
                std::to_string(kMaxParamRegister);
          return false;
        }
    }
  return true;
}

// Parses file into map (empty on entry): XMAP_ACCEPTED with the ranges
// computed, or the verdict with the reason in why and the map emptied again.
// Failures are logged as the start-up parse always logged them.
int ParseInto(const char* file, Xmap_t* map, std::string& why) {
  int verdict = XMAP_UNREADABLE;
  xmlDocPtr doc = ReadMap(file, why, &verdict);
  if (!doc) {
    LOG_ERR("%s : open fail !!! (%s)", file, why.c_str());
    return verdict;
  }
  xmlNodePtr root = Xml()->DocGetRootElement(doc);
  if (!root) {
    LOG_ERR("%s : root element not found !!!", file);
    why = "no root element";
    Xml()->FreeDoc(doc);
    return XMAP_UNREADABLE;
  }
  for (xmlNodePtr n = FirstElem(root); n; n = NextElem(n)) {
    if (Is(n, "Meta")) xml_ParseMeta(FirstElem(n), map);
    else if (Is(n, "Parameter")) ParseParameter(n, map);
    else if (Is(n, "Error")) ParseErrors(n, map);
  }
  Xml()->FreeDoc(doc);
  if (!AddressesInRange(map, file, why)) {
    // A refused map keeps none of its parsed content.
    ClearMap(map);
    return XMAP_BAD_REGISTER;
  }
  for (int g = 0; g < XMAP_GROUPS; g++) extract_address_space(&map->groups[g], kGroups[g].merged);
  return XMAP_ACCEPTED;
}
}  // namespace

// The slot is cleared first, so a failed parse leaves it empty rather than holding the previous
// map. The verdict is reduced to 0 or -1.
int xml_ParseFile(const char* file, int type) {
  if (!file || type < 0 || type >= XMAP_TYPES) {
    LOG_ERR("invalid map file or slot (%s, %d)", file ? file : "(null)", type);
    return -1;
  }
  xmap_ClearAll(type);
  std::string why;
  return ParseInto(file, &xmap[type], why) == XMAP_ACCEPTED ? 0 : -1;
}

// The table is never touched. Verdicts come in this order: read and parse failures, then a missing
// model, then a model word that differs from the family's. *why is null on acceptance; otherwise
// it is a g_malloc'd string that the caller frees.
int xml_CheckFile(const char* file, int type, char** why) {
  std::string reason;
  int verdict = XMAP_UNREADABLE;
  if (!file || !xmap_ModelWord(type)) {
    reason = "no such file or family";
  } else {
    Xmap_t* scratch = g_new0(Xmap_t, 1);
    // Sets every error code to unknown in the zeroed scratch map, as ParseInto expects on entry.
    ClearMap(scratch);
    verdict = ParseInto(file, scratch, reason);
    if (verdict == XMAP_ACCEPTED && !scratch->model) {
      verdict = XMAP_NO_MODEL;
      reason = "no model";
    } else if (verdict == XMAP_ACCEPTED && strcmp(scratch->model, xmap_ModelWord(type)) != 0) {
      verdict = XMAP_OTHER_MODEL;
      reason = std::string("model ") + scratch->model;
    }
    ClearMap(scratch);
    g_free(scratch);
  }
  if (why) *why = verdict == XMAP_ACCEPTED ? nullptr : g_strdup(reason.c_str());
  return verdict;
}

// A file that fails is only logged and leaves its slot empty. The function always returns 0 and
// sets the done flag.
int xml_ParseAll(void) {
  for (int t = 0; t < XMAP_TYPES; t++) xmap_ClearAll(t);
  for (int t : kParseOrder) xml_ParseFile(kFamilies[t].file, t);
  xml_ParsingDone = 1;
  return 0;
}

int xml_IsParsingDone(void) { return xml_ParsingDone; }

// Returns 0 even when no model element exists, and then leaves *model untouched. With several
// model elements, the last wins. A string found is g_malloc'd and owned by the caller.
int xml_GetMetaModel(const char* file, char** model) {
  if (!file || !model) return -1;
  std::string why;
  xmlDocPtr doc = ReadMap(file, why);
  if (!doc) {
    LOG_ERR("%s open fail (%s)", file, why.c_str());
    return -1;
  }
  xmlNodePtr root = Xml()->DocGetRootElement(doc);
  if (!root) {
    LOG_ERR("root element not found in %s", file);
    Xml()->FreeDoc(doc);
    return -1;
  }
  char* found = nullptr;
  for (xmlNodePtr n = FirstElem(root); n; n = NextElem(n)) {
    if (!Is(n, "Meta")) continue;
    for (xmlNodePtr m = FirstElem(n); m; m = NextElem(m))
      if (Is(m, "model")) SetText(&found, FirstAttr(m));
  }
  if (found) *model = found;
  Xml()->FreeDoc(doc);
  return 0;
}

const char* xmap_FileName(int type) { return type >= 1 && type < XMAP_TYPES ? kFamilies[type].file : nullptr; }
const char* xmap_ModelWord(int type) { return type >= 1 && type < XMAP_TYPES ? kFamilies[type].model : nullptr; }

const Xmap_t* xmap_Get(int type) { return type >= 1 && type < XMAP_TYPES ? &xmap[type] : nullptr; }

const ParamMapItem* xmap_GetItem(int type, int group, int item) {
  const XmapGroup_t* g = Grp(type, group);
  if (!g || item < 0 || item >= g->count) return nullptr;
  return g->items[item];
}

int xmap_GetParamGroup_NoItems(int type, int group) {
  const XmapGroup_t* g = Grp(type, group);
  return g ? g->count : 0;
}

const char* xmap_GetParamGroupItem_Name(int type, int group, int item) {
  const ParamMapItem* it = xmap_GetItem(type, group, item);
  return it ? it->name : nullptr;
}

int xmap_GetParamGroupItem_Addr(int type, int group, int item, int k) {
  const ParamMapItem* it = xmap_GetItem(type, group, item);
  if (!it || k < 0 || k >= XMAP_MAX_ADDRS) return -1;
  return it->addrs[k];
}

int xmap_GetParamGroupItem_NoAddrs(int type, int group, int item) {
  const ParamMapItem* it = xmap_GetItem(type, group, item);
  return it ? it->noAddrs : 0;
}

int xmap_GetParamGroupItem_Kind(int type, int group, int item) {
  const ParamMapItem* it = xmap_GetItem(type, group, item);
  return it ? it->kind : -1;
}

const char* xmap_GetParamGroupItem_SwLabel(int type, int group, int item, int which) {
  const ParamMapItem* it = xmap_GetItem(type, group, item);
  if (!it || which < 0 || which > 1) return nullptr;
  return it->swLabel[which];
}

int xmap_GetParamGroupItem_Decimals(int type, int group, int item) {
  const ParamMapItem* it = xmap_GetItem(type, group, item);
  return it ? it->decimals : 0;
}

const char* xmap_GetParamGroupItem_Unit(int type, int group, int item) {
  const ParamMapItem* it = xmap_GetItem(type, group, item);
  return it ? it->unit : nullptr;
}

int xmap_GetParamGroupItem_NoOptions(int type, int group, int item) {
  const ParamMapItem* it = xmap_GetItem(type, group, item);
  return it && it->options ? (int)it->options->len : 0;
}

const char* xmap_GetParamGroupItem_Option(int type, int group, int item, int k) {
  const ParamMapItem* it = xmap_GetItem(type, group, item);
  if (!it || !it->options || k < 0 || k >= (int)it->options->len) return nullptr;
  return static_cast<const char*>(g_ptr_array_index(it->options, k));
}

// The column is bounded by XMAP_MAX_ITEMS. A column with no range list gives 0.
int xmap_GetParamGroup_NoAddrSpace(int type, int group, int column) {
  const XmapGroup_t* g = Grp(type, group);
  if (!g || column < 0 || column >= XMAP_MAX_ITEMS || !g->ranges[column]) return 0;
  return (int)g->ranges[column]->len;
}

// With no list for the slot, group or column, the result is start 0, count 1 and -1. With a list
// but k out of range, it is count 0 and -1. Otherwise range {100,103} gives start 100, count 4 and
// 0.
int xmap_GetParamGroup_AddrSpace(int type, int group, int column, int k, int32_t* start, int32_t* count) {
  int32_t s = 0, n = 1;
  int rc = -1;
  const XmapGroup_t* g = Grp(type, group);
  const GArray* list = g && column >= 0 && column < XMAP_MAX_ITEMS ? g->ranges[column] : nullptr;
  if (list) {
    n = 0;
    if (k >= 0 && k < (int)list->len) {
      const XmapRange_t& r = g_array_index(list, XmapRange_t, k);
      if (r.start <= r.end) {
        s = r.start;
        n = r.end - r.start + 1;
      }
      rc = 0;
    }
  }
  if (start) *start = s;
  if (count) *count = n;
  return rc;
}

// Each meta getter goes through xmap_Get for the slot bounds check.
const char* xmap_GetMeta_Version(int type) { return xmap_Get(type) ? xmap[type].ver : nullptr; }
const char* xmap_GetMeta_Model(int type) { return xmap_Get(type) ? xmap[type].model : nullptr; }
const char* xmap_GetMeta_Backup(int type) { return xmap_Get(type) ? xmap[type].backup : nullptr; }
const char* xmap_GetMeta_Restore(int type) { return xmap_Get(type) ? xmap[type].restore : nullptr; }

int xmap_GetNoErrors(int type) {
  const Xmap_t* map = xmap_Get(type);
  return map && map->errors ? (int)map->errors->len : 0;
}

// Looks the code up through errorIndex. A code that no entry carries, or that lies outside the
// index, gives null.
const char* xmap_GetError_Desc(int type, int code) {
  const Xmap_t* map = xmap_Get(type);
  if (!map || !map->errors || code < 0 || code >= XMAP_MAX_ERRCODE) return nullptr;
  const int32_t idx = map->errorIndex[code];
  if (idx < 0 || idx >= (int32_t)map->errors->len) return nullptr;
  return g_array_index(map->errors, XmapError_t, idx).desc;
}
