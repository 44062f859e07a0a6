// Typed handles of the device object's properties: a screen names a property
// by a symbol (Application::Prop::Opmode) that the compiler checks, and binds a
// widget to it through the handle's outlet:
//   toggle->SetOutlet(Application::Prop::LogBarcode.Outlet());
// The outlet reads through the property's getter, writes through its setter
// (a setter's result, as Brightness's save result, is dropped) and carries the
// property's name, so observers attached through it see the setter's notifies.
#pragma once

#include <type_traits>

#include "gui/application/device.hpp"

namespace Application {

template <class T, auto Getter, auto Setter>
struct DeviceProperty {
  static_assert(std::is_same_v<std::invoke_result_t<decltype(Getter), DeviceClass&>, T>,
                "the getter gives the property's type");
  static_assert(std::is_invocable_v<decltype(Setter), DeviceClass&, const T&>, "the setter takes the property's type");
  using Type = T;

  const char* name;

  // The outlet of the property of dev (by default the device object).
  Core::Outlet<T> Outlet(const Core::Ref<DeviceClass>& dev = Device()) const {
    Core::Outlet<T> out;
    Core::WeakRef<DeviceClass> weak = dev;
    out.object = dev;
    out.property = name;
    out.get = [weak]() -> T {
      auto d = weak.lock();
      return d ? ((*d).*Getter)() : T{};
    };
    out.set = [weak](const T& value) {
      if (auto d = weak.lock()) ((*d).*Setter)(value);
    };
    return out;
  }
};

namespace Prop {

#define QTD_DEVICE_PROPERTY(T, Name) \
  inline constexpr DeviceProperty<T, &DeviceClass::OnGet##Name, &DeviceClass::OnSet##Name> Name{#Name};
#define QTD_INT_PROPERTY(Name, field) QTD_DEVICE_PROPERTY(int32_t, Name)
#define QTD_BOOL_PROPERTY(Name, field) QTD_DEVICE_PROPERTY(bool, Name)
#define QTD_FLAG_PROPERTY(Name, index) QTD_DEVICE_PROPERTY(uint8_t, Name)
QTD_DEVICE_INT_SETTINGS(QTD_INT_PROPERTY)
QTD_DEVICE_BOOL_SETTINGS(QTD_BOOL_PROPERTY)
QTD_DEVICE_SILENT_INT_SETTINGS(QTD_INT_PROPERTY)
QTD_DEVICE_DEBUG_FLAGS(QTD_FLAG_PROPERTY)
QTD_DEVICE_PROPERTY(String, FtpUser)
QTD_DEVICE_PROPERTY(String, FtpPwd)
QTD_DEVICE_PROPERTY(uint32_t, BefServerIp)
QTD_DEVICE_PROPERTY(int32_t, Brightness)
QTD_DEVICE_PROPERTY(int32_t, Volume)
QTD_DEVICE_PROPERTY(int32_t, CurrTdx)
QTD_DEVICE_PROPERTY(bool, EmergencyLock)
#undef QTD_INT_PROPERTY
#undef QTD_BOOL_PROPERTY
#undef QTD_FLAG_PROPERTY
#undef QTD_DEVICE_PROPERTY

}  // namespace Prop

}  // namespace Application
