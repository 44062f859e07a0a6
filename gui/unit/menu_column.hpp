// A group with a menu column: a background, a highlight and, for each entry
// of a table, a touch area, an icon, a label and maybe a separator line. A
// press moves the highlight onto its entry; a release plays the tap sound and
// hands the entry to Choose. The look says where everything goes; what an
// entry does is the subclass's (MenuHub: pages and actions).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/core/touch.hpp"
#include "kit/views/views.hpp"

namespace Unit {

class MenuColumn : public Core::Group {
 public:
  // Where the views of one entry go (this group's coordinates).
  struct Place {
    Core::Rect area;       // its touch area
    Core::Rect highlight;  // the highlight while it is marked
    Core::Rect icon;
    Core::Rect label;
    int32_t separator = -1;  // y of its separator line; -1 none
  };

  // Unless a look says otherwise: the column left of the content area under
  // the status bar, white icons and centred white labels, a rounded highlight.
  struct Look {
    Core::Rect column{0, 40, 190, 800};  // the background
    const char* backgroundName = "Background";
    const char* backgroundBitmap = nullptr;  // a nine-slice frame; null: a filled rectangle
    Graphics::Color backgroundColor = Graphics::Black;
    const char* highlightName = "Highlight";
    const char* highlightBitmap = "BitmapRoundRect";  // null: a filled rectangle
    Graphics::Color highlightColor = Graphics::White;
    const char* iconBitmap = nullptr;  // unless the entry names its own
    Graphics::Color iconColor = Graphics::White;
    Core::Ref<Resources::Font> (*font)() = Resources::FontN25;
    Graphics::Color labelColor = Graphics::White;
    uint32_t labelAlign = Views::AlignHorzCenter | Views::AlignVertCenter;
    bool wrapLabels = false;
    int32_t separatorX1 = 10, separatorX2 = 180;
    Graphics::Color separatorColor = Graphics::Black;
    // A line down the column's right edge; transparent: none.
    Graphics::Color edgeColor = Graphics::Transparent;
    // Where the highlight waits while no entry is marked.
    Core::Rect parked{};
    // The place of entry i of n.
    Place (*place)(int32_t i, int32_t n) = nullptr;
  };

  // One entry. The column reads label, name, icon, marks and shown; page,
  // action and needsTool say what it does in a MenuHub.
  struct Item {
    const char* label;
    std::string name;              // stem of the names of its views
    int32_t frame;                 // icon frame
    const char* bitmap = nullptr;  // icon bitmap; null: the look's
    // The name of the page it shows; empty for an action.
    std::string page;
    // Run on release instead of switching pages.
    std::function<void()> action;
    // Shows the hub's placeholder while no tool is current.
    bool needsTool = false;
    // A press moves the highlight onto it.
    bool marks = true;
    // Whether it is there (shown and touchable); null: always.
    std::function<bool()> shown;
  };

  // Adds the column's views on top of this group and marks an entry.
  void BuildColumn(const Look& look, std::vector<Item> items, int32_t marked);
  // Moves the highlight onto an entry (out of range: parked).
  void Mark(int32_t entry);
  int32_t Marked() const { return marked_; }
  // Shows or hides each entry that has a rule as its rule says now.
  void ApplyRules();
  const std::vector<Item>& Items() const { return items_; }

  void TouchOnPress(Core::Object* sender);
  void TouchOnRelease(Core::Object* sender);

  Core::Ref<Core::View> Background;
  Core::Ref<Core::View> Highlight;
  // Per entry, top first; a separator is null where the entry has none.
  std::vector<Core::Ref<Core::SimpleTouchHandler>> Touches;
  std::vector<Core::Ref<Views::Image>> Icons;
  std::vector<Core::Ref<Views::Text>> Labels;
  std::vector<Core::Ref<Views::Line>> Separators;

 protected:
  // A released entry, after the tap sound.
  virtual void Choose(int32_t entry) {}
  int32_t EntryOf(const Core::Object* sender) const;

 private:
  Look look_{};
  std::vector<Item> items_;
  int32_t marked_ = -1;
  int32_t markedBeforePress_ = -1;  // put back when a press slides off
};

}  // namespace Unit
