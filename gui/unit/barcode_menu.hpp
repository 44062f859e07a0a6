// The button bar under a barcode table: Up, Down, Top, End, Add, Delete,
// Edit, Select, Select All and Cancel side by side. Releasing button k calls
// MenuK, which signals the slot OnMenuK with the bar as sender; the owning
// screen connects the slots and shows or hides buttons.
#pragma once

#include <array>

#include "gui/unit/button_rect.hpp"

namespace Unit {

class BarcodeMenu : public Core::Group {
 public:
  static constexpr int kButtons = 10;

  void Menu1(Core::Object* sender);
  void Menu2(Core::Object* sender);
  void Menu3(Core::Object* sender);
  void Menu4(Core::Object* sender);
  void Menu5(Core::Object* sender);
  void Menu6(Core::Object* sender);
  void Menu7(Core::Object* sender);
  void Menu8(Core::Object* sender);
  void Menu9(Core::Object* sender);
  void Menu10(Core::Object* sender);

  Core::Slot OnMenu1, OnMenu2, OnMenu3, OnMenu4, OnMenu5, OnMenu6, OnMenu7, OnMenu8, OnMenu9, OnMenu10;
  std::array<Core::Ref<ButtonRect>, kButtons> Buttons;

 protected:
  // Buttons of this width side by side on a bar of ten of them, labels in font.
  void Build(int32_t buttonWidth, const Core::Ref<Resources::Font>& font);
};

}  // namespace Unit
