/*
 * Supplies the earlier edition's operation screens: the error texts they show, the policy the job
 * operation screen is built with, the makers the home menu uses for both operation screens, and
 * the register blocks a backup covers. ToolErrorText lets the policy's per-model text hook use the
 * one table that is the same for every model.
 */
#include "edition1/gui/page/operation/operation_policies.hpp"

#include <iterator>

#include "edition1/gui/page/operation/operation_without_job.hpp"
#include "edition1/gui/page/params/param_controller.hpp"
#include "native/model.h"

namespace ed1 {

namespace {

struct ErrorText {
  int32_t code;
  const char16_t* text;
};
// Searched in order with the first match winning, so the table needs no sorting.
const ErrorText kErrorTexts[] = {
    {104, u"Low battery voltage"},
    {107, u"Parameter read/write error"},
    {108, u"Back up data read/write error"},
    {110, u"Current calculation error"},
    {112, u"Over motor max speed"},
    {113, u"Can not read driver parameter"},
    {114, u"Controller driver model setting different with driver"},
    {115, u"Program itself can not recognize the controller information"},
    {118, u"When motor rotation is not monitored"},
    {120, u"Disconnect with AP"},
    {122, u"USB communication fail"},
    {123, u"Wi-Fi connect fail with AP"},
    {201, u"The read parameter is wrong by the checksum routine"},
    {220, u"Multi-sequence program is wrong"},
    {300, u"Over time limit on A242 (forward run time limit)"},
    {301, u"Over time limit on A243 (loosen run time limit)"},
    {304, u"Motor stall by loosening failure within time limit on A244"},
    {330, u"Target torque reached before the min angle"},
    {331, u"Target angle setting is out of the range [AC/TM mode]"},
    {332, u"Target torque reached over the max angle"},
    {333, u"Operation stops before complete cycle of torque up by releasing lever trigger"},
    {334, u"The engaging torque is not detected in time or angle limit"},
    {335, u"Converted torque is out of torque limit (%%)"},
    {336, u"Torque reached to the high limit of torque capacity"},
    {337, u"Torque up when free speed zone"},
    {338, u"Torque reached when prevailing zone"},
    {339, u"Over prevailing torque min,max range"},
    {500, u"Motor temperature over 80\u00b0C"},
    {501, u"Battery temperature over 80\u00b0C"},
};

Core::String ToolErrorText(int32_t, int32_t code) { return ErrCodeToString(code); }

}  // namespace

Core::String ErrCodeToString(int32_t code) {
  for (const auto& e : kErrorTexts)
    if (e.code == code) return e.text;
  // Any code not in the table, 0 included, gets this text.
  return u"Unknown error code";
}

Page::OperationWithJob::Policy WithJobPolicy() {
  using Sound = Page::OperationWithJob::Sound;
  // A new policy is built on each call; fields not set here keep Policy's defaults.
  Page::OperationWithJob::Policy p;
  p.historyPanel = false;
  p.emergencyLock = false;
  p.errorText = ToolErrorText;
  p.etcSound = Sound::Tap;
  p.popupSound = Sound::Ng;
  p.refusedSound = Sound::Ng;
  p.trayLocksAll = false;
  p.trayOwnHotplug = true;
  p.barcodeReplacesJob = false;
  p.backupOffMode = 1;
  p.imageWipes = true;
  return p;
}

// Both makers only build the page and wire its OnDismiss to the slot the home menu passes.
Core::Ref<Core::Group> MakeOperationWithJob(const Core::Slot& onDismiss) {
  auto page = Core::New<Page::OperationWithJob>(WithJobPolicy());
  page->OnDismiss = onDismiss;
  return page;
}

Core::Ref<Core::Group> MakeOperationWithoutJob(const Core::Slot& onDismiss) {
  auto page = Core::New<OperationWithoutJob>();
  page->OnDismiss = onDismiss;
  return page;
}

Page::ParamFile::Ranges BackupBlocks(int32_t type) {
  // A model without a backup word gets an empty list of blocks.
  if (!ToolModel_Get(type)->backupWord) return {};
  Page::ParamFile::Ranges blocks;
  // Fifteen blocks of 15 registers, starting at 1, 16 and so on up to 211, cover registers 1 to
  // 225 without gaps.
  for (int32_t at = 1; at <= 211; at += 15) blocks.push_back({at, 15});
  blocks.insert(blocks.end(), {{238, 13}, {253, 7}, {261, 6}, {321, 20}});
  // Only the kKjvType model adds the kCrowFoot block, after the block at 321 and before the blocks
  // from 500.
  if (type == ParamController::kKjvType)
    blocks.push_back({ParamController::kCrowFoot.first, ParamController::kCrowFoot.count});
  // Again fifteen blocks of 15, from 500 to 724, so the single register 725 follows straight on.
  for (int32_t at = 500; at <= 710; at += 15) blocks.push_back({at, 15});
  blocks.push_back({725, 1});
  return blocks;
}

}  // namespace ed1
