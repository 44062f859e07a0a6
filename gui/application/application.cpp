#include "gui/application/application.hpp"

namespace Application {

void Application::Init() {
  Core::Root::Init();
  background = 0xFF2B2B2B;
}

}  // namespace Application
