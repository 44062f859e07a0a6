// The device class: the GUI's one view of the device layer. One instance, the
// auto object Application::Device(), locked for the run by the start-up code.
// Its members are grouped by area; each area has its own source file. Both
// programs link all of it: what only one edition asks of the device is a
// class of that edition's library (the current one's: current_device.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/application/carriers.hpp"
#include "kit/core/object.hpp"
#include "native/ew_device.h"

// Native records the device class passes by pointer only.
struct BarcodeEntry_t;
struct BrowserItem_t;
struct FetItem_t;
struct Step_t;

namespace Application {

using String = std::u16string;

// Settings properties: name and the settings field (Setting_t member path).
// Enumerations and numbers (int32), notifying observers when set.
#define QTD_DEVICE_INT_SETTINGS(X)                         \
  X(Opmode, operation.opmode)                              \
  X(ScrewCountDir, operation.screw_count_dir)              \
  X(ScrewCountUnit, operation.screw_count_unit)            \
  X(JobSelType, operation.job_sel_type)                    \
  X(BarcodeIF, operation.barcode_if)                       \
  X(BarcodeScanJobRunning, operation.barcode_scan_job_running) \
  X(EthDhcp, network.dhcp)                                 \
  X(WifiBand, network.band)                                \
  X(LogPath, log.path)

// Switches (bool), notifying observers when set.
#define QTD_DEVICE_BOOL_SETTINGS(X)                      \
  X(AutoStartJobOnBoot, operation.auto_start_job)        \
  X(SkipWithoutPwd, operation.skip_without_pwd)          \
  X(BackWithoutPwd, operation.back_without_pwd)          \
  X(ResetWithoutPwd, operation.reset_without_pwd)        \
  X(DispJobReset, operation.disp_job_reset)              \
  X(JobSelWithoutPwd, operation.job_sel_without_pwd)     \
  X(AutoRestartJob, operation.auto_job_restart)          \
  X(BackupManager, operation.backup_manager)             \
  X(BitSocketTray, operation.bit_socket_tray)            \
  X(ParamOnOperation, operation.param_on_operation)      \
  X(LoadLogDayOnboot, operation.load_log_day_onboot)     \
  X(LogJobName, log.job_name)                            \
  X(LogStepName, log.step_name)                          \
  X(LogBarcode, log.barcode)                             \
  X(LogToolname, log.tool_name)                          \
  X(LogFtime, log.fasten_time)                           \
  X(LogPreset, log.preset_no)                            \
  X(LogTtorque, log.target_torque)                       \
  X(LogCtorque, log.converted_torque)                    \
  X(LogSpeed, log.speed)                                 \
  X(LogA1, log.a1)                                       \
  X(LogA2, log.a2)                                       \
  X(LogA3, log.a3)                                       \
  X(LogScrewNo, log.screw_no)                            \
  X(LogError, log.error)                                 \
  X(LogDirection, log.direction)                         \
  X(LogStatus, log.status)                               \
  X(LogSnug, log.snug)                                   \
  X(LogSeating, log.seating)                             \
  X(LogClamp, log.clamp)                                 \
  X(LogPrevailing, log.prevailing)                       \
  X(LogCompensation, log.compensation)                   \
  X(FtpEnable, share.ftp_enable)                         \
  X(BefEnable, share.bef_enable)                         \
  X(ModbusProxyEnable, share.proxy_enable)

// Numbers stored silently (no observer is notified).
#define QTD_DEVICE_SILENT_INT_SETTINGS(X) \
  X(BefServerPort, share.bef_port)        \
  X(ModbusProxyPort, share.proxy_port)

// Debug switches: property name and switch index.
#define QTD_DEVICE_DEBUG_FLAGS(X) \
  X(DebugFlagDisco, DBG_DISCO)     \
  X(DebugFlagInput, DBG_INPUT)     \
  X(DebugFlagOutput, DBG_OUTPUT)   \
  X(DebugFlagBarcode, DBG_BARCODE) \
  X(DebugFlagSetting, DBG_SETTING) \
  X(DebugFlagModbus, DBG_MODBUS)   \
  X(DebugFlagNetlink, DBG_NETLINK) \
  X(DebugFlagEwevent, DBG_EWEVENT) \
  X(DebugFlagBEF, DBG_BEF)         \
  X(DebugFlagBST, DBG_BST)         \
  X(DebugFlagProxy, DBG_PROXY)

// The parameter widget (Unit::ParamWrapper) an item is edited with: a map
// item's kind, or a fixed register of a page.
enum ParamForm : int32_t {
  ParamFormNone = 0,  // kinds 5, 6, above 8, and missing items
  ParamFormSwitch,    // Unit::ParamSwitch
  ParamFormLvbar,     // Unit::ParamLvbar
  ParamFormListbox,   // Unit::ParamListbox
  ParamFormHeader,    // Unit::ParamHeader
  ParamFormIpv4,      // Unit::ParamIpv4
  ParamFormText,      // Unit::ParamText
};

class DeviceClass : public Core::Object, public EwDevice {
 public:
  void Init() override;

  // ---- System events (the order is the events' numbering) -----------------
  Core::Ref<Core::SystemEvent> UpdateRegtoolsEvent;         // 0  Unit::EwEventRegtool
  Core::Ref<Core::SystemEvent> UpdateDiscotoolsEvent;       // 1  none
  Core::Ref<Core::SystemEvent> FastenEvent;                 // 2  Unit::TdxData
  Core::Ref<Core::SystemEvent> GraphEvent;                  // 3  Unit::GraphEventContext (Unit::TdxData: GuiEdition)
  std::array<Core::Ref<Core::SystemEvent>, 16> InputEvents; // 4..19 InputEvent0..15, Unit::IoEventData
  Core::Ref<Core::SystemEvent> DrvsUpdateEvent;             // 20 none
  Core::Ref<Core::SystemEvent> DrvUpdateNotifierEvent;      // 21 none
  Core::Ref<Core::SystemEvent> BcodeEvent;                  // 22 Unit::BarcodeData (Code only)
  Core::Ref<Core::SystemEvent> EwDebugEvent;                // 23 Unit::EwDebugLog
  Core::Ref<Core::SystemEvent> EwInitDoneEvent;             // 24 none
  Core::Ref<Core::SystemEvent> ImgTooLargeEvent;            // 25 Unit::ImgResData
  Core::Ref<Core::SystemEvent> WlanScanEvent;               // 26 Unit::ScanEventData
  Core::Ref<Core::SystemEvent> WithJobDisconnFlagSetEvent;  // 27 Unit::DisconnFlagData
  Core::Ref<Core::SystemEvent> TTYEvent;                    // 28 Unit::TtyEventData
  Core::Ref<Core::SystemEvent> ProcessingEvent;             // 29 Unit::ProcessingData
  Core::Ref<Core::SystemEvent> BstHotplugEvent;             // 30 Unit::BstHotplug
  Core::Ref<Core::SystemEvent> BstEvent;                    // 31 Unit::BstEvent
  Core::Ref<Core::SystemEvent> BstCommFailEvent;            // 32 Unit::BstHotplug
  Core::Ref<Core::SystemEvent> UpdateDevsEvent;             // 33 none
  static constexpr int kSystemEvents = 34;

  // ---- Native events (called by the queue drain, GUI thread) ----------------
  void UpdateDiscotools() override;
  void UpdateRegtools(int32_t tdx, int32_t state) override;
  void UpdateCurrTdx(int32_t tdx) override;
  void TriggerGraphEvent(int32_t tdx, void* frame) override;
  void TriggerFastenEvent(int32_t tdx) override;
  // Fires FastenEvent for a result that carries its frame: while the event is
  // delivered, GetFastenEventData(tdx) reads that frame.
  void TriggerFastenFrame(int32_t tdx, uint8_t* frame, uint32_t len) override;
  // Acknowledges a result the tool sent again, in its place among the events.
  void AcknowledgeAgain(int32_t tdx, uint32_t result, uint32_t evGen) override;
  // Acknowledges the oldest result of tdx handed to the screens (4016 := 1),
  // once it is kept: sent after every acknowledgement before it, while the
  // GUI thread goes on (later reads and writes of the tool wait for it).
  void AcknowledgeResult(int32_t tdx);
  void TriggerInput(int32_t no, int32_t level) override;
  void TriggerDrvsUpdate() override;
  void TriggerDrvUpdateNotifier();
  void TriggerBcode(const char* code) override;
  void TriggerEwDebug(const char* line) override;
  void TriggerEwInitDone() override;
  void TriggerImgTooLarge(int32_t width, int32_t height) override;
  void TriggerWlanScanEvent(uint8_t state) override;
  void TriggerWithJobDisconnFlagSet(int32_t tdx, uint8_t flag) override;
  void TriggerTTY(uint8_t state, uint16_t mode) override;
  void TriggerProcessing(uint8_t state) override;
  void TriggerBstHotplug(uint8_t state) override;
  void TriggerBstEvent(uint32_t changed, uint32_t preset, uint32_t alarm, uint32_t mode) override;
  void TriggerBstCommFail(uint8_t state) override;
  void TriggerUpdateDevs() override;

  // ---- Current tool ---------------------------------------------------------
  int32_t CurrTdx = -1;
  int32_t PrevTdx = -1;
  int32_t OnGetCurrTdx();
  void OnSetCurrTdx(int32_t tdx);

  // ---- Safety input functions -----------------------------------------------
  bool EmergencyLock = false;
  bool AlarmReset = false;
  bool OnGetEmergencyLock();
  void OnSetEmergencyLock(bool on);
  void OnSetAlarmReset(bool on);

  // Native tool access of the device class (tests put doubles here); the
  // device layer's own functions unless replaced.
  struct NativeTools {
    NativeTools();
    int (*lockAll)(void);
    void (*lockTable)(void);
    void (*unlockTable)(void);
    int (*count)(int lock);
    int (*write)(int32_t tdx, int32_t address, uint16_t value, int lock);
    int (*recvFrame)(int32_t tdx, uint8_t* buf, size_t size, uint8_t* type, uint16_t* fw);
    char* (*toolName)(int32_t tdx);
    char* (*currCode)(void);
  } nativeTools;

  // ---- Tool register access and tool commands (device_tools.cpp) ------------
  // Access results 0..5 of the Modbus link unless a method says otherwise.
  int32_t MbusRead(int32_t address, int32_t count);
  uint16_t MbusGetData(int32_t address);
  int32_t MbusWrite(int32_t address, int32_t value);
  int32_t MbusReadTdx(int32_t tdx, int32_t address, int32_t count);
  uint16_t MbusGetDataTdx(int32_t tdx, int32_t address);
  int32_t MbusWriteTdx(int32_t tdx, int32_t address, int32_t value);
  int32_t SetToolLock(int32_t tdx, int32_t on);
  int32_t SetToolPreset(int32_t tdx, int32_t preset);
  int32_t SetScrewCnt(int32_t tdx, int32_t count);
  int32_t SetAutoLock(int32_t tdx, int32_t on);
  int32_t ToolLockAll();
  int32_t ToolUnlockAll();
  int32_t ToolLockExceptTdx(int32_t tdx);
  int32_t EnableDataBackup(int32_t tdx, int32_t mode);
  int32_t DisableDataBackup(int32_t tdx);
  // Stored results of the tool (registers 2900/2901), kept in PendingResults.
  int32_t GetNoPendingEvent(int32_t tdx);
  // The same count read afresh without storing it: the access result, with
  // count written only when the read succeeded.
  int32_t ReadNoPendingEvent(int32_t tdx, int32_t& count);
  void ClearNoPendingEvent();
  int32_t GetTorqueValue_ByPreset(int32_t tdx, int32_t presetIndex);
  int32_t GetTorqueUnit_ByTdx(int32_t tdx);
  // The target torque minimum read when the tool connected; -1 for a bad index.
  int32_t GetTorqueMin_ByTdx(int32_t tdx);
  int32_t GetToolType_ByTdx(int32_t tdx);
  int32_t GetToolType();
  int32_t GetToolFwver();
  int32_t GetTdxToolConn(int32_t tdx);
  int32_t GetSelToolConn();
  int32_t GetRegtoolsLen();
  int32_t GetDiscotoolsLen();
  String GetTdxToolName(int32_t tdx);
  // A copy of tool tdx's record taken under the tool-table mutex; null for a bad index.
  Core::Ref<Unit::RegToolInfo> GetRegToolInfo(int32_t tdx);
  // Writes the registered-tool file: 0, or -1.
  int32_t SaveRegTools();
  int32_t SetTdxToolName(int32_t tdx, const String& name);
  // A new tool name: 0 usable; 1 longer than the 32 characters a tool's name
  // holds; 2 no folder name ("." or "..", "/" or control characters).
  int32_t CheckToolName(const String& name);
  int32_t FindRegTdxByName(const String& name);
  void ToolLost(int32_t tdx);
  void ToolLostByNetif(int32_t netIf);
  void TriggerEventEnable();
  int32_t TriggerEventEnableResCnt = 0;
  void OnSetTriggerEventEnableResCnt(int32_t count);
  // ---- end of tool register access -------------------------------------------

  // ---- Tool list, set-up link and manual outputs (device_toolreg.cpp) -------
  // A discovered tool as the available list shows it (ReportedName,
  // ModelType, ModelNumber), copied under its table's mutex; null for a bad index.
  Core::Ref<Unit::RegToolInfo> GetDiscoToolInfo(int32_t index);
  // Registers discovered tool index / releases registered tool tdx: 0, or -1
  // when the device layer no longer holds that index.
  int32_t MoveToolDiscoToReg(int32_t index);
  int32_t MoveToolRegToDisco(int32_t tdx);
  // The tool on the USB set-up link: one register, or a text of at most 32
  // characters as 16 registers (two characters each, the first in the high
  // byte); 0, 1 when no tool is attached, -1 when a write failed.
  int32_t TtyWriteReg(int32_t address, int32_t value);
  int32_t TtyWriteText(int32_t address, const String& text);
  // Sends the link record (tty_netinfo) to the tool; 0, or -1.
  int32_t TtyXmitNetInfo();
  // The level last written to output no (0..15), 0 for another number.
  int32_t GetGpioOutVal(int32_t no);
  // ---- end of tool list, set-up link and manual outputs ----------------------

  // ---- Session state --------------------------------------------------------
  std::array<int32_t, 8> PendingResults{};  // stored results per tool
  int32_t AccessLevel = 0;                  // 0 guest, 1 administrator, 2 service
  int32_t CurrPage = 0;

  // ---- Settings properties --------------------------------------------------
  // Getters re-read the settings field and cache it; setters store in the cache
  // and the field, and notify where the property is one that notifies.
#define QTD_DECLARE_INT(Name, field) \
  int32_t Name = 0;                  \
  int32_t OnGet##Name();             \
  void OnSet##Name(int32_t value);
#define QTD_DECLARE_BOOL(Name, field) \
  bool Name = false;                  \
  bool OnGet##Name();                 \
  void OnSet##Name(bool value);
  QTD_DEVICE_INT_SETTINGS(QTD_DECLARE_INT)
  QTD_DEVICE_BOOL_SETTINGS(QTD_DECLARE_BOOL)
  QTD_DEVICE_SILENT_INT_SETTINGS(QTD_DECLARE_INT)
#undef QTD_DECLARE_INT
#undef QTD_DECLARE_BOOL

  String FtpUser;
  String OnGetFtpUser();
  void OnSetFtpUser(String value);
  String FtpPwd;
  String OnGetFtpPwd();
  void OnSetFtpPwd(String value);
  uint32_t BefServerIp = 0;
  uint32_t OnGetBefServerIp();
  void OnSetBefServerIp(uint32_t value);
  // Applied at once and the settings file saved; the result is the save's.
  int32_t Brightness = 3;
  int32_t OnGetBrightness();
  int32_t OnSetBrightness(int32_t value);
  int32_t Volume = 4;
  int32_t OnGetVolume();
  int32_t OnSetVolume(int32_t value);

  // Passwords are kept hashed: they can be checked and replaced, not read.
  bool CheckSysPwd(const String& typed);
  bool CheckServicePwd(const String& typed);
  // Stores a new login password (at most 127 characters); 0, or -1.
  int32_t SetSysPwd(const String& text);

  String GetDefaultJobName();
  void SetDefaultJobName(const String& text);
  String GetBstToolName();
  void SetBstToolName(const String& text);
  Core::Ref<Unit::IF_ADDR_T> GetEthStaticAddrs();
  void SetEthStaticAddrs(const Core::Ref<Unit::IF_ADDR_T>& addrs);
  Core::Ref<Unit::WIFI_CONF_T> GetWifiConf();
  void SetWifiConf(const Core::Ref<Unit::WIFI_CONF_T>& conf);
  bool GetSettingBarcodeTdx(int32_t n);
  void SetSettingBarcodeTdx(int32_t n, bool value);
  // Writes the settings file: 0 saved, -1 failed.
  int32_t SaveSetting();
  // The Wi-Fi advanced values of the settings (read by the Wi-Fi advanced pop-up).
  int32_t GetWifiCountry();
  int32_t GetWifiChannelMode();
  int32_t GetWifiManualChannel();

  // ---- Input and output functions -------------------------------------------
  static constexpr int kInputFuncs = 17;   // 0 disabled, 1..16
  static constexpr int kOutputFuncs = 9;   // 0 disabled, 1..8
  std::array<String, kInputFuncs> InputFuncNames;
  std::array<String, kOutputFuncs> OutputFuncNames;
  int32_t GetSysInputFunc(int32_t no);
  void SetSysInputFunc(int32_t no, int32_t func);
  String GetSysInputName(int32_t no);
  int32_t GetSysOutFunc(int32_t no);
  void SetSysOutFunc(int32_t no, int32_t func);
  String GetSysOutName(int32_t no);
  // Drives every output assigned func; returns how many.
  int32_t SetSysOutLevel(int32_t func, int32_t level);
  void SetGpioOutVal(int32_t no, int32_t level);
  void OutputOffAll();
  int32_t GetInputStatus(int32_t no);
  void SetInputEdge(int32_t no, int32_t edge);

  // ---- Jobs and steps (device_jobs.cpp) -------------------------------------
  int32_t JobCreateNew(const String& name);
  int32_t GetJobsLen();
  String GetJobNameJdx(int32_t jdx);  // empty for a bad index
  // Step and screw counts kept in the job list entry; 0 and 0 for a bad index.
  void GetJobCounts(int32_t jdx, int32_t& steps, int32_t& screws);
  int32_t SetJobNameJdx(int32_t jdx, const String& name);
  int32_t JobCopy(int32_t jdx, const String& name);
  int32_t JobDelete(int32_t jdx);
  int32_t JobMoveUp(int32_t jdx);
  int32_t JobMoveDown(int32_t jdx);
  int32_t JobLoad(int32_t jdx);
  int32_t JobSave(int32_t jdx);
  int32_t JobFree();
  int32_t FindJdxByName(const String& name);
  int32_t GetTotalScrewOfLoadedJob();

  int32_t StepCreateNew(int32_t kind);
  int32_t GetStepsLen();
  int32_t GetStepType(int32_t sdx);
  String GetStepName(int32_t sdx);  // empty for a bad index
  int32_t SetStepName(int32_t sdx, const String& name);
  int32_t StepMoveUp(int32_t sdx);
  int32_t StepMoveDown(int32_t sdx);
  int32_t StepDelete(int32_t sdx);
  int32_t StepCopy(int32_t sdx);
  Core::Ref<Unit::StepFastenData> GetFastenData(int32_t sdx);  // cached carrier
  int32_t SetFastenToolName(int32_t sdx, const String& name);
  int32_t SetFastenNoScrews(int32_t sdx, int32_t count);
  int32_t SetFastenPresetNo(int32_t sdx, int32_t preset);
  int32_t SetFastenImgFilename(int32_t sdx, const String& file);
  void SaveScrewPos(int32_t sdx, const Core::Ref<Unit::StepFastenData>& data);
  Core::Ref<Unit::StepDelayData> GetDelayData(int32_t sdx);
  Core::Ref<Unit::StepMsgData> GetMsgData(int32_t sdx);
  int32_t SetMsgTextLine1(int32_t sdx, const String& text);
  int32_t SetMsgTextLine2(int32_t sdx, const String& text);
  int32_t SetMsgTextLine3(int32_t sdx, const String& text);
  int32_t SetMsgImgFilename(int32_t sdx, const String& file);
  Core::Ref<Unit::StepInputData> GetInputStepData(int32_t sdx);    // cached carrier
  Core::Ref<Unit::StepOutputData> GetOutputStepData(int32_t sdx);  // cached carrier
  // The input and output editors' rows into step sdx (16 flags and the type;
  // 16 flags, 16 drives and the impulse duration): 0, or -1 after a log line
  // naming who for a bad index or a step of another kind.
  int32_t SetInputStepData(const char* who, int32_t sdx, const Unit::StepInputData& data);
  int32_t SetOutputStepData(const char* who, int32_t sdx, const Unit::StepOutputData& data);
  // The delay editor's values into delay step sdx: the kind, and the fields of
  // that kind only (lines cut to 127 characters, the code to 32); 0, or -1
  // without a log line.
  int32_t SetDelayData(int32_t sdx, const Unit::StepDelayData& data);

  // ---- Fastening results and the CSV log (device_log.cpp) ------------------
  // The result of the fastening event of tdx being delivered (the one last
  // delivered); before any such event, the tool's receive buffer.
  Core::Ref<Unit::FastenEventData> GetFastenEventData(int32_t tdx);
  // Appends one CSV row as the edition lays it out (and, where the edition
  // keeps logged rows, one history item); 0, or -1 when no row was written.
  int32_t WriteEventLog(int32_t jdx, int32_t sdx, int32_t tdx, const Core::Ref<Unit::FastenEventData>& result,
                        int32_t barcodeMode);
  // Results the edition keeps (history items, or the result ring's).
  int32_t GetFetLen();
  // The item of row i of a newest-first list that stopped following the
  // store held items ago: position len - 1 - i - held, with the length read
  // under the store's mutex with the item; false when there is none.
  bool GetFetItemFromTop(int32_t i, int32_t held, FetItem_t& out);
  // Empties where the edition keeps results; numbering starts again at 1.
  void ClearFet();

  // ---- Debug ----------------------------------------------------------------
#define QTD_DECLARE_FLAG(Name, index) \
  uint8_t OnGet##Name();              \
  void OnSet##Name(uint8_t value);
  QTD_DEVICE_DEBUG_FLAGS(QTD_DECLARE_FLAG)
#undef QTD_DECLARE_FLAG
  // Level 1: prints the line and fires EwDebugEvent with it; others do nothing.
  void DebugWrite(int32_t level, const String& text);

  // ===== System, file and drive accessors (device_system.cpp) ===============
  void OnSetCurrPage(int32_t page);  // also kept natively for the connect service
  // The edition's sounds (Edition().sounds: which sound, how often).
  void SoundOk();
  void SoundNg();
  void SoundEtc();
  void SoundTap();
  Core::Ref<Unit::Time> GetTime();
  // Sets the system clock to the date and time (seconds 00) and writes it to
  // the hardware clock; exit statuses are not looked at.
  void SetTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute);
  Core::Ref<Unit::VendorInfo_t> GetVendorInfo();  // cached carrier
  // Stores the cached carrier's text and writes the vendor file: 0, or -1.
  int32_t SetVendorInfo();
  // Removes the registered-tool file and everything inside ./files; 0, or -1.
  int32_t FactoryReset();
  // Makes the program file executable by everyone, its other mode bits kept:
  // 0, or -1 (none there, nothing shown).
  int32_t SetProgramExecutable();
  void SystemRestart();
  int32_t DebugOpenFd();
  void DebugWriteFd(const String& text);
  void DebugCloseFd();
  int32_t RefreshFiles(const String& path);
  int32_t GetDirsLen();
  int32_t GetFilesLen();
  int32_t CheckFileDirExist(const String& path);  // 0 exists, -1 not
  int32_t RefreshDrvs();                          // number of drives
  int32_t GetDrvsLen();
  String GetDrvDev(int32_t n);  // empty when n is not below the number of drives
  Core::Ref<Unit::StorageUsageData> GetStorageUsage(const String& path);
  int32_t CheckOnlySpace(const String& text);
  int32_t CheckSpectialChar(const String& text);
  // Entries of the folder lists of the last RefreshFiles and of the selection
  // list (null out of range); the browser marks entries of dirs and files.
  BrowserItem_t* GetDir(int32_t n);
  BrowserItem_t* GetFile(int32_t n);
  const BrowserItem_t* GetSel(int32_t n);
  int32_t RefreshSelectedItems();  // number of marked entries
  int32_t GetSelsLen();
  // File operations of the file screens (native/browser.h): 0, or -1. A copy
  // is made beside its destination and renamed into place; a move across file
  // systems is a copy, then the source removed; links are copied as links.
  // Without replace an existing destination is refused; onto itself or into
  // its own subfolder always.
  int32_t CopyEntry(const String& src, const String& dst, bool replace);
  int32_t MoveEntry(const String& src, const String& dst, bool replace);
  int32_t RenameEntry(const String& from, const String& to);  // never replaces
  int32_t MakeDir(const String& path);
  int32_t RemoveEntry(const String& path);  // a folder with its content; links not followed
  // 1 when dst is src or lies inside it.
  int32_t IsInside(const String& src, const String& dst);
  // name, or "stem_N.ext", whichever is first free in the folder or (src not
  // empty) holds the bytes of src already; empty when none.
  String FreeName(const String& folder, const String& name, const String& src = String());
  int32_t SameContent(const String& a, const String& b);  // 1 when equal regular files
  // A typed file or folder name: 0 usable, 1 empty, 2 blanks only, 3 special
  // character, 4 "." / ".." / too long.
  int32_t CheckName(const String& text);
  // A whole text file of at most maxLen bytes (regular files only): 0, or -1.
  int32_t ReadTextFile(const String& path, std::string& out, size_t maxLen);
  // Writes a whole file beside its place and renames it there: 0, or -1.
  int32_t WriteTextFile(const String& path, const std::string& data);

  // ===== Barcode, network and tray accessors (device_access.cpp) ============
  // Barcode tables: table 8 the job barcodes, 0..7 a registered tool's presets.
  int32_t BarcodeRefreshDev();
  String BarcodeGetCurrCode();
  int32_t BarcodeGetLen(int32_t table);
  Core::Ref<Unit::BarcodeData> UpdateCurrBarcode(int32_t table, int32_t index);  // cached carrier
  int32_t BarcodeAddJob(int32_t table, const String& code, int32_t area, int32_t from, int32_t to,
                        const String& jobName);
  int32_t BarcodeAddPreset(int32_t table, const String& code, int32_t area, int32_t from, int32_t to,
                           int32_t preset);
  int32_t BarcodeEditJob(int32_t table, int32_t index, const String& code, int32_t area, int32_t from, int32_t to,
                         const String& jobName);
  int32_t BarcodeEditPreset(int32_t table, int32_t index, const String& code, int32_t area, int32_t from,
                            int32_t to, int32_t preset);
  int32_t BarcodeMoveUp(int32_t table, int32_t index);
  int32_t BarcodeMoveDown(int32_t table, int32_t index);
  int32_t BarcodeMoveTop(int32_t table, int32_t index);
  int32_t BarcodeMoveEnd(int32_t table, int32_t index);
  int32_t BarcodeDelete(int32_t table, int32_t index);
  int32_t BarcodeDeleteSelOn(int32_t table);
  int32_t BarcodeSave(int32_t table);
  // Sets (value 1) or clears (0) an entry's select flag; 0, or -1 for a bad
  // table or index. A tool's list is changed under the tool-table mutex.
  int32_t BarcodeSetSelect(int32_t table, int32_t index, int32_t value);
  // The first entry of the table a scanned code matches (whole code, or its
  // from..to range); -1 when none does.
  int32_t BarcodeFind(int32_t table, const String& code);
  // Network.
  int32_t NetInit();
  void Eth0Up();
  void Eth0Down();
  void Wlan0Up();
  void Wlan0Down();
  int32_t IsWifiConnected();
  // Bit socket tray.
  int32_t IsBstConnect();
  int32_t IsBstComm();
  Core::Ref<Unit::BstEvent> GetBstData();
  // The edition's tray write (Edition().tray->write): queued, 1; or at once
  // when that keeps the GUI thread from waiting (1 done, -1 failed or no
  // tray), else on the tray's thread (0).
  int32_t BstWrite(int32_t reg, int32_t value);
  void SetBstAlarmForce();

  // Services the accessors above call (tests put doubles here); the device
  // layer's own functions unless replaced.
  struct NativeServices {
    NativeServices();
    void (*sound)(int number);
    int (*barcodeRefreshDev)(void);
    int (*barcodeLen)(int list);
    int (*barcodeEntry)(int list, int index, BarcodeEntry_t* out);
    int (*barcodeAppend)(int, const char*, int32_t, int32_t, int32_t, const char*, const int32_t*);
    int (*barcodeEdit)(int, int, const char*, int32_t, int32_t, int32_t, const char*, const int32_t*);
    int (*barcodeDelete)(int list, int index);
    int (*barcodeDeleteSelected)(int list);
    int (*barcodeMoveUp)(int list, int index);
    int (*barcodeMoveDown)(int list, int index);
    int (*barcodeMoveTop)(int list, int index);
    int (*barcodeMoveBottom)(int list, int index);
    int (*barcodeSave)(int list);
    int (*barcodeSetSelect)(int list, int index, uint32_t select);
    int (*barcodeFind)(int list, const char* code);
    int (*netInit)(void);
    void (*eth0Up)(void);
    void (*eth0Down)(void);
    void (*wlan0Up)(void);
    void (*wlan0Down)(void);
    int (*wifiConnected)(void);
    int (*bstStatus)(void);
    int32_t (*bstPreset)(void);
    int32_t (*bstAlarm)(void);
    int32_t (*bstOpmode)(void);
    int32_t (*bstNoSocket)(void);
    void (*bstSetAlarm)(int32_t value);
    void (*bstPush)(uint32_t reg, uint32_t value);
  } nativeServices;
  // ===== end of the system and access accessors ==============================

  // ===== System pages: upgrade (device_system_pages.cpp) ====================
  // Set while a debug page lies over the display (at most one exists).
  bool DebugPageOpen = false;
  // The running program's own file (empty when it cannot be read).
  static String ProgramPath();
  enum UpgradeResult : int32_t { UpgradeDone = 0, UpgradeInvalid = 1, UpgradeFailed = -1 };
  // Installs file over program: only a whole executable of this machine is
  // taken; it is copied beside the program ("upgrade"), flushed, its size
  // compared, renamed over the program and the folder flushed. On any
  // failure the old program stays as it was.
  int32_t InstallUpgrade(const String& file, const String& program);
  // ===== end of the system pages =============================================

  // ===== Services the settings pages apply (device_services.cpp) ============
  // The sound group's file names: 0 ok, 1 ng, 2 etc, 3 tap (empty for others).
  String GetSoundFile(int32_t n);
  // Stores a file name (no folder) for sound n: 0, or -1 when refused (longer
  // than 127 characters, a control character, a bad n).
  int32_t SetSoundFile(int32_t n, const String& name);
  // Loads the four sounds again from the names now stored.
  void SoundReload();
  // Stores the Wi-Fi advanced values (country, channel mode, manual channel).
  void SetWifiAdvanced(int32_t country, int32_t channelMode, int32_t channel);
  // Why the access point would refuse an SSID and passphrase (the device
  // layer's reason); empty when it takes them.
  String CheckWifiConf(const String& ssid, const String& passphrase);
  // Why the FTP server would refuse a user name or password; empty when not.
  String CheckFtpAccount(const String& user, const String& password);
  // FTP server stop, and start from the stored settings (0, or -1).
  void FtpStop();
  int32_t FtpStart();
  // Makes the FTP user from the stored settings now; false when the user tool
  // did not (logged).
  bool FtpMakeUser();
  // Closes the forwarding connection (it reconnects while forwarding is on).
  void BefCloseServerStream(const char* reason);
  // Queues the peer-to-peer save or load of the working files; the end comes
  // as ProcessingEvent with a Unit::ProcessingData (State 0 done, 1 failed).
  void P2PSave(const String& path);
  void P2PLoad(const String& path);
  // ===== end of the settings pages' services =================================

 private:
  // Per tool, the frame of the fastening event being delivered; set just
  // before the event's handlers run (a frameless event clears it).
  static constexpr int kEventTools = 8;
  std::array<std::vector<uint8_t>, kEventTools> eventFrame_;
  std::array<bool, kEventTools> hasEventFrame_{};
  // Cached carriers, refilled by their getters.
  Core::Ref<Unit::StepFastenData> fastenData_;
  Core::Ref<Unit::StepInputData> inputData_;
  Core::Ref<Unit::StepOutputData> outputData_;
  Core::Ref<Unit::VendorInfo_t> vendorInfo_;  // GetVendorInfo
  Core::Ref<Unit::BarcodeData> barcodeData_;  // UpdateCurrBarcode
  enum class Check { Getter, Setter, Quiet };
  // The step sdx of the loaded job when it exists and has the kind (-1: any);
  // else null after the log line of the check.
  Step_t* StepFor(const char* func, int32_t sdx, int kind, Check check, const char* kindWord = nullptr);
  void CreateEvents();
  void FireInput(int32_t no, int32_t level);
  void PlayCue(int cue);
};

// The auto object Application::Device.
Core::Ref<DeviceClass> Device();
// Hooks for the event queue: take the device object locked, release it.
void InstallDeviceHooks();

}  // namespace Application
