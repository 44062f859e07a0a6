/*
 * Turns a tool's error code into the description the error monitor shows, the same text whatever
 * the model type argument. The lookup is a binary search over a table kept in ascending code
 * order, so a new entry must go in its place by code, not at the end.
 */
#include "edition1/gui/page/monitor/monitor_errors.hpp"

#include <algorithm>
#include <iterator>

namespace ed1 {

namespace {

// One row of the table: the code as the tool reports it and its description.
struct Entry {
  int32_t code;
  const char16_t* text;
};

// By code. Texts are drawn with '%' as the escape of the next character.
const Entry kErrors[] = {
    {0, u"None"},
    {104, u"Low Battery voltage "},
    {107, u"Parameter read / write Error"},
    {108, u"Back up (Fastening) data read / write Error"},
    {110, u"Current calculation error"},
    {112, u"Over Motor max speed"},
    {113, u"Can\u2019t read driver parameter"},
    {114, u"Controller driver model setting different with driver"},
    {115, u"Program itself can not recognize the controller information."},
    {118, u"When motor rotation is not monitored"},
    {120, u"Disconnect with AP"},
    {122, u"USB communication Fail"},
    {123, u"Wi-Fi connect fail with AP"},
    {201, u"The read parameter is wrong by the checksum routine"},
    {220, u"Multi-sequence program is wrong"},
    {300, u"Over time limit on A242(Forward run time limit)"},
    {301, u"Over time limit on A243(Loosen run time limit)"},
    {304, u"Motor stall by loosening failure within time limit on A244"},
    {330, u"Target torque reached before the Min angle"},
    {331, u"Target angle setting is out of the range [ AC/TM mode]"},
    {332, u"Target torque reached over the Max angle"},
    {333, u"Operation stops before complete cycle of torque up by releasing lever trigger"},
    {334, u"The engaging torque is not detected in time or angle limit"},
    {335, u"Converted torque is out of torque limit (%%)"},
    {336, u"Torque reached to the high limit of torque capacity"},
    {337, u"Torque up when free speed zone"},
    {338, u"Torque reached when prevailing zone"},
    {339, u"Over Prevailing torque Min, Max range"},
    {500, u"Motor temperature over 80\u00B0C"},
    {501, u"Battery temperature over 80\u00B0C"},
};

}  // namespace

std::u16string MonitorErrorText(int32_t, int32_t code) {
  // lower_bound finds the first entry whose code is not below the one asked for; for 305 that is
  // the entry for 330.
  auto e = std::lower_bound(std::begin(kErrors), std::end(kErrors), code,
                            [](const Entry& a, int32_t c) { return a.code < c; });
  // The found entry counts only if its code is equal, so 305 gets "Undefined error code", as does
  // any code past 501.
  return e != std::end(kErrors) && e->code == code ? e->text : u"Undefined error code";
}

}  // namespace ed1
