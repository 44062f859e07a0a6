/*
 * Each tap goes through the test driver as a press and release at a key's centre. The keypad's
 * Type finds each character's key with KeyFor, tapping shift only when that key's shift state is
 * wrong. The numpad's Type matches digits by the text of the numpad's child keys. A character with
 * no matching key is skipped without a tap.
 */
#include "tests/support/entry.hpp"

#include "kit/core/string.hpp"

namespace test {

void Touch(Core::TestDriver& driver, Core::Point p) {
  driver.Press(p);
  driver.Release(p);
  // A pause between touches, so that taps never join a series of rapid taps.
  driver.RunFor(350);
}

void TapHandler(Core::SimpleTouchHandler& h) {
  const Core::Point c = h.Bounds().Center();
  h.TouchPress(0, c);
  h.TouchRelease(c);
}

void TouchView(Core::TestDriver& driver, const Core::View& v) { Touch(driver, Core::TestDriver::CenterOf(v)); }

Core::Ref<Unit::Key> KeyFor(Unit::Keypad& keypad, char c, bool& shifted) {
  // Other characters are looked up as their one-character string.
  Core::String want = c == '%' ? u"%%" : c == '^' ? u"%^" : Core::S(std::string(1, c));
  for (auto& k : keypad.Keys) {
    // Control keys are never matched, even if their text equals the wanted one.
    if (k == keypad.EnterKey || k == keypad.CloseKey || k == keypad.ShiftKey || k == keypad.BackspaceKey) continue;
    // The unshifted text is checked first, so a key with equal texts reports shifted false.
    if (k->OnGetText() == want) {
      shifted = false;
      return k;
    }
    if (k->OnGetShiftText() == want) {
      shifted = true;
      return k;
    }
  }
  return nullptr;
}

void Type(Core::TestDriver& driver, Unit::Keypad& keypad, const std::string& text) {
  for (char c : text) {
    if (c == '\b') {
      TouchView(driver, *keypad.BackspaceKey);
      continue;
    }
    bool shifted = false;
    auto key = KeyFor(keypad, c, shifted);
    if (!key) continue;
    // Shift is tapped only on keys whose two texts differ and whose current shift state
    // (OnGetShift) differs from the one the character needs.
    if (key->OnGetText() != key->OnGetShiftText() && key->OnGetShift() != shifted) TouchView(driver, *keypad.ShiftKey);
    TouchView(driver, *key);
  }
}

void Type(Core::TestDriver& driver, Unit::Numpad& numpad, const std::string& text) {
  for (char c : text) {
    if (c == 'b') {
      TouchView(driver, *numpad.BackspaceKey);
      continue;
    }
    // Only the first child key with that exact text is touched.
    for (auto& v : numpad.Children()) {
      auto k = std::dynamic_pointer_cast<Unit::Key>(v);
      if (k && k->OnGetText() == Core::S(std::string(1, c))) {
        TouchView(driver, *k);
        break;
      }
    }
  }
}

}  // namespace test
