// What the parameter pages on fixed tool registers share: the register blocks
// of the current tool read with their minima (+1000) and maxima (+2000), the
// rows loaded from the register cache, a notice in place of the rows while
// the last read failed (no row shows a value the tool did not give), and an
// error pop-up when a row's write was not taken. Every row asks the page to
// refresh after its write, so it always shows what the tool holds.
#pragma once

#include <initializer_list>

#include "gui/unit/error_popup.hpp"
#include "gui/unit/param_wrapper.hpp"
#include "kit/core/list.hpp"

namespace ed1 {

class FixedRegisterPage : public Core::Group {
 public:
  using Form = Unit::ParamWrapper::Form;
  struct Block {
    int32_t first, count;
  };
  // One row: its title, editor, decimals (-1 none set) and a switch's sides.
  struct Row {
    const char16_t* title;
    Form form;
    int32_t decimals = -1;
    const char16_t* left = u"Off";
    const char16_t* right = u"On";
  };
  static constexpr int32_t kRowHeight = 60;

  void Init() override;
  // Reads the page's registers from the current tool and reloads its rows.
  virtual void Refresh() = 0;
  // Every row's refresh trigger: reads again and says when the row's write failed.
  void RefreshAction(Core::Object* sender);
  void CloseError(Core::Object* sender);

  // The result of the write a row's editor made before it signalled.
  static int32_t WriteResultOf(Core::Object* sender);
  // Reads each block's values, minima and maxima; false at the first read that fails.
  static bool ReadBlocks(std::initializer_list<Block> blocks);

  // Holds the rows (and their headings); hidden while the read failed.
  Core::Ref<Core::Group> Content;
  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Views::Text> ReadFailed;
  Core::Ref<Unit::ErrorPopup> Error;
  bool Failed = false;

 protected:
  // The rows, or the notice after a failed read.
  void ShowRead(bool ok);
  // A list of parameter rows in Content, empty until the first read.
  Core::Ref<Core::VerticalList> MakeList(const Core::Rect& r, const Core::Slot& load);
  // rows rows in list, each loaded again from the register cache.
  static void Reload(Core::VerticalList& list, int32_t rows);
  // Loads row with its table entry, the title shown and its register; limits
  // and value from the register cache.
  void LoadRow(Unit::ParamWrapper& row, const Row& r, const char16_t* title, int32_t reg, int32_t width);
  Core::Slot RefreshSlot();
  // The error pop-up with message; ShowWriteFailed: the tool did not take a write.
  void ShowError(const Core::String& message);
  void ShowWriteFailed() { ShowError(u"The tool did not take the change."); }
};

}  // namespace ed1
