// The settings screen: a menu column on the left and, on the right, exactly
// one of its pages (operation, I/O, log, barcode, network, share, system and,
// where the program has it, sound; the entries and pages are the program's). Every page is made with the screen and lives as long as it; a
// hidden page is invisible and disabled, its observers and timers go on.
// Leaving runs the network and share pages' pending restarts at once and
// signals OnExit; the opener saves the settings file.
#pragma once

#include "gui/page/job/setting_barcode.hpp"
#include "gui/page/settings/setting_io.hpp"
#include "gui/page/settings/setting_log.hpp"
#include "gui/page/settings/setting_network.hpp"
#include "gui/page/settings/setting_share.hpp"
#include "gui/page/settings/setting_system.hpp"
#include "gui/unit/menu_hub.hpp"

namespace Page {

// Pages of one program only: complete where its table of entries makes them.
class SettingOperation1;
class SettingOperation2;
class SettingSound;

class Setting : public Unit::MenuHub {
 public:
  // The menu entries from the top.
  enum Entry { BackHome, Operation, Io, Log, Barcode, Network, Share, System, Sound, kEntries };

  // Defined in the shared file: the class's vtable stays with the shared code.
  ~Setting() override;
  void Init() override;

  // Turns between the two operation pages of the program that has them
  // (defined with its table of entries).
  void ChangeOperation1(Core::Object* sender);
  void ChangeOperation2(Core::Object* sender);

  // Signalled with the screen as sender when Back/Home is released.
  Core::Slot OnExit;

  Core::Ref<Page::SettingIo> IoPage;
  Core::Ref<Page::SettingOperation1> Operation1;
  Core::Ref<Page::SettingOperation2> Operation2;
  Core::Ref<Page::SettingLog> LogPage;
  Core::Ref<Page::SettingBarcode> BarcodePage;
  Core::Ref<Page::SettingNetwork> NetworkPage;
  Core::Ref<Page::SettingShare> SharePage;
  Core::Ref<Page::SettingSystem> SystemPage;
  Core::Ref<Page::SettingSound> SoundPage;

  // The column's look, shared by the programs' tables of entries (Init,
  // defined with this program's table).
  static const Unit::MenuColumn::Look& ColumnLook();
  static constexpr Core::Rect kContent{190, 40, 1280, 800};

 private:
  void Leave();
};

}  // namespace Page
