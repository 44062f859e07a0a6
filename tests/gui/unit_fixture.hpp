// A bare root with a screen on the virtual clock, and a device object whose
// sounds are recorded, for the tests of the shared components.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/application/device.hpp"
#include "kit/core/examine.hpp"
#include "kit/testing/driver.hpp"
#include "native/setting.h"
#include "tests/support/entry.hpp"
#include "tests/support/views.hpp"

namespace test {

class UnitFixture : public ::testing::Test {
 protected:
  static std::vector<int>& Sounds() {
    static std::vector<int> sounds;
    return sounds;
  }
  void SetUp() override {
    setting = dft_setting;
    Sounds().clear();
    driver = std::make_unique<Core::TestDriver>();
    root = driver->root();
    screen = AddScreen(*root);
    Application::Device()->nativeServices.sound = [](int n) { Sounds().push_back(n); };
  }
  void TearDown() override {
    screen.reset();
    root.reset();
    driver.reset();
    EndRuntime();
  }
  int CountSound(int n) const { return int(std::count(Sounds().begin(), Sounds().end(), n)); }
  void Tap(const Core::View& v) { TouchView(*driver, v); }
  // The dialog of class T presented on the root (the top-most one), or null.
  template <class T>
  Core::Ref<T> Dialog() const {
    return TopDialog<T>(*root);
  }
  // A new T with bounds r on the screen.
  template <class T>
  Core::Ref<T> Place(Core::Rect r) {
    return test::Place<T>(*screen, r);
  }
  // A new T presented as a dialog of the root, run until idle.
  template <class T>
  Core::Ref<T> Present() {
    auto p = Core::New<T>();
    root->PresentDialog(p);
    driver->RunUntilIdle();
    return p;
  }

  std::unique_ptr<Core::TestDriver> driver;
  Core::Ref<Core::Root> root;
  Core::Ref<Core::Group> screen;
};

}  // namespace test
