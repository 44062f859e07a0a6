// Which screen each home menu tile opens. Screens that the program does not
// have yet are left empty.
#include "gui/page/operation/home.hpp"

namespace Page {

std::array<Home::Maker, Home::kScreens> HomeScreens() { return {}; }

}  // namespace Page
