// A screen of a menu column on the left and, on the content area beside it,
// the page of the chosen entry. The pages are made with the hub, in the order
// of their table, and live as long as it; a hidden page is invisible and
// disabled, its observers and timers go on. Releasing an entry runs its
// action, or hides every page and shows the entry's: its placeholder instead
// while the entry needs a tool and none is current.
#pragma once

#include "gui/unit/menu_column.hpp"

namespace Unit {

class MenuHub : public MenuColumn {
 public:
  struct PageSpec {
    std::string name;  // its view name; items name their page by it
    std::function<Core::Ref<Core::Group>()> make;
    // Shows it, with whatever it needs first; null: Reveal.
    std::function<void()> show;
    // Hides it, with whatever it needs first; null: Conceal.
    std::function<void()> hide;
  };

  // Makes the pages on the content area (above a background of that colour
  // when it is named), all hidden.
  void BuildPages(const Core::Rect& content, const char* backgroundName, Graphics::Color background,
                  std::vector<PageSpec> pages);

  // A maker that keeps the page in a member of the hub: MakeInto(IoPage).
  template <class T>
  static std::function<Core::Ref<Core::Group>()> MakeInto(Core::Ref<T>& member) {
    return [&member]() -> Core::Ref<Core::Group> { return member = Core::New<T>(); };
  }
  // A show hook: the page refreshed, then shown.
  template <class T>
  static std::function<void()> ShowRefreshed(Core::Ref<T>& member) {
    return [&member] {
      member->Refresh();
      Reveal(*member);
    };
  }

  // Hooks of a page with a Show() and Hide() of its own (switching its
  // handlers): Hide() only while it is shown.
  template <class T>
  static std::function<void()> ShowItself(Core::Ref<T>& member) {
    return [&member] { member->Show(); };
  }
  template <class T>
  static std::function<void()> HideItself(Core::Ref<T>& member) {
    return [&member] {
      if (member->Visible()) member->Hide();
    };
  }

  // Hides every page as its table says.
  void HideAllSubScreen();
  // Shows the entry's page (or the placeholder) over hidden ones; an action
  // shows nothing.
  void Open(int32_t entry);
  // Shows the page of that name as its table says.
  void ShowPage(const std::string& name);
  // Visible and enabled, or neither.
  static void Reveal(Core::View& page);
  static void Conceal(Core::View& page);

  // The page shown by entries that need a tool while none is current.
  std::string PlaceholderPage;
  // The page they show for a current tool whose pages the program does not
  // serve (GuiEdition); empty: none.
  std::string UnservedPage;
  // The page an entry that needs a tool shows now instead of its own: the
  // placeholder, the unserved tool's page, or empty for its own.
  std::string StandIn() const;
  // The entry released or opened last.
  int32_t Current = -1;

 protected:
  void Choose(int32_t entry) override;

 private:
  struct Held {
    Core::Ref<Core::Group> view;
    PageSpec page;
  };
  std::vector<Held> pages_;
};

}  // namespace Unit
