#include "gui/page/settings/setting_system.hpp"

#include "kit/views/put.hpp"

namespace Page {

// Placeholder until the page is built.
void SettingSystem::Init() {
  Views::PutText(*this, {0, 0, 1090, 760}, "Message", "Not available.", Resources::FontN30(), Graphics::RGBA(187, 187, 187));
  SetBounds({0, 0, 1090, 760});
}

}  // namespace Page
