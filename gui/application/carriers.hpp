// Data carriers: plain GUI objects that hand native data to the screens.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kit/core/object.hpp"

namespace Unit {

using String = std::u16string;
// Kit colour: red in the lowest byte, alpha in the highest.
using Color = uint32_t;

constexpr Color RGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return (Color)r | ((Color)g << 8) | ((Color)b << 16) | ((Color)a << 24);
}

class EwEventRegtool : public Core::Object {
 public:
  int32_t Tdx = 0;
  int32_t State = -1;
};

class TdxData : public Core::Object {
 public:
  int32_t Tdx = 0;
};

class FastenEventData : public Core::Object {
 public:
  String Barcode;
  uint16_t Compensation = 0;
  uint16_t Prevailing = 0;
  uint16_t Clamp = 0;
  uint16_t Seating = 0;
  uint16_t Snug = 0;
  uint16_t ResultStatus = 0;
  uint16_t Direction = 0;
  uint16_t Error = 0;
  uint16_t ScrewNo = 0;
  uint16_t A3 = 0;
  uint16_t A2 = 0;
  uint16_t A1 = 0;
  uint16_t Speed = 0;
  uint16_t Ctorque = 0;
  uint16_t Ttorque = 0;
  uint16_t Preset = 0;
  uint16_t Ftime = 0;
  uint16_t Word0 = 0;
};

class GraphEventContext : public Core::Object {
 public:
  // Frees a frame copy that no screen took.
  ~GraphEventContext() override;
  int32_t Tdx = 0;
  // Native heap copy of the graph frame (model types 4 and 6), or null. The
  // carrier owns it: a screen that decodes it takes it (Frame set to null)
  // and frees it with g_free.
  void* Frame = nullptr;
  // Bytes of the copy.
  int32_t Length = 0;
};

class IoEventData : public Core::Object {
 public:
  int32_t Level = 0;
  int32_t No = 0;
};

class BarcodeData : public Core::Object {
 public:
  String Code;
  String JobName;
  int32_t Area = 0;
  int32_t From = 0;
  int32_t To = 0;
  int32_t Preset = 0;
  bool Select = false;
};

class EwDebugLog : public Core::Object {
 public:
  String Text;
};

class ImgResData : public Core::Object {
 public:
  int32_t Width = 0;
  int32_t Height = 0;
};

class ScanEventData : public Core::Object {
 public:
  uint8_t State = 0;
};

class DisconnFlagData : public Core::Object {
 public:
  int32_t Tdx = 0;
  int32_t Flag = 0;
};

class TtyEventData : public Core::Object {
 public:
  uint16_t Mode = 0;
  uint8_t State = 0;
};

// End of a peer-to-peer save or load: 0 done, 1 failed.
class ProcessingData : public Core::Object {
 public:
  uint8_t State = 0;
};

class BstHotplug : public Core::Object {
 public:
  uint8_t State = 0;
};

class BstEvent : public Core::Object {
 public:
  int32_t Changed = 0;
  int32_t Preset = -1;
  int32_t Alarm = -1;
  int32_t OperationMode = -1;
  int32_t NoSocket = -1;
};

// One registered tool as the tool lists show it, copied from its record.
class RegToolInfo : public Core::Object {
 public:
  String Name;          // registered name
  String ReportedName;  // the name the tool reports (its serial number)
  int32_t ModelNumber = 0;
  int32_t ModelType = 0;
  int32_t State = 0;  // connection state 0..5
  int32_t FwVersion = 0;
  uint32_t Ip = 0;  // host order
  int32_t Port = 0;
  std::array<uint8_t, 6> Mac{};
};

class StorageUsageData : public Core::Object {
 public:
  String TotalGB, FreeGB, UsedGB, TotalMB, FreeMB, UsedMB, UsedPercent;
};

class Time : public Core::Object {
 public:
  int32_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

class VendorInfo_t : public Core::Object {
 public:
  String Info;
};

class IF_ADDR_T : public Core::Object {
 public:
  uint32_t Ip = 0;
  uint32_t Netmask = 0;
  uint32_t Gateway = 0;
};

class WIFI_CONF_T : public Core::Object {
 public:
  String Ssid;
  String Password;
};

class ScrewPosData : public Core::Object {
 public:
  int32_t X = 0, Y = 0;
  int32_t Radius = 0;
  int32_t Width = 0;
  Color Color1 = 0, Color2 = 0, Color3 = 0;
  bool Enabled = false;
};

class StepFastenData : public Core::Object {
 public:
  static constexpr int kPositions = 99;
  std::array<Core::Ref<ScrewPosData>, kPositions> Pos;
  String ToolName;
  String ImageFile;
  int32_t Preset = 0;
  int32_t Screws = 0;
  bool UseImage = false;
};

class StepDelayData : public Core::Object {
 public:
  String Line1, Line2, Line3;
  String Code;
  int32_t Time = 0;
  int32_t Unit = 0;
  int32_t Kind = 0;
  int32_t Range = 0;
  int32_t From = 0;
  int32_t To = 0;
};

class StepMsgData : public Core::Object {
 public:
  String Line1, Line2, Line3;
  String ImageFile;
};

class StepInputData : public Core::Object {
 public:
  int32_t Mode = 0;
  std::array<uint8_t, 16> Inputs{};
};

class StepOutputData : public Core::Object {
 public:
  std::array<int32_t, 16> Values{};
  int32_t Impulse = 0;
  std::array<uint8_t, 16> Outputs{};
};

class ParaItemDataSw : public Core::Object {
 public:
  String Label1, Label2;
};

class ParaItemDataNum : public Core::Object {
 public:
  String UnitText;
  int32_t Decimals = 0;
};

class ParaItemDataList : public Core::Object {
 public:
  std::array<String, 99> Options;
  int32_t NoOptions = 0;
  int32_t Kind = 0;
  std::array<int32_t, 99> Addrs{};
  int32_t NoAddrs = 0;
};

class AddrSpace : public Core::Object {
 public:
  int32_t Start = 0;
  int32_t Count = 0;
};

class Preset_t : public Core::Object {
 public:
  std::array<float, 15> Target{};
  std::array<float, 15> Tolerance{};
  std::array<float, 15> Min{};
  std::array<float, 15> Max{};
  std::array<uint16_t, 15> First{};
};

}  // namespace Unit
