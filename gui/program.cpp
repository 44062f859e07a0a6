// The program's GUI: hands itself to the start-up before main runs. Linked
// into the program only (tests call Application::InstallStartupHooks).
#include "gui/application/application.hpp"

namespace {

[[maybe_unused]] const bool installed = (Application::InstallStartupHooks(), true);

}  // namespace
