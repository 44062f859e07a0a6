/*
 * Makes the remote page and routes its OnClose to the caller's dismiss slot.
 */
#include "edition1/gui/page/tools/remote_entries.hpp"

#include "gui/page/tools/remote.hpp"

namespace ed1 {

Core::Ref<Core::Group> MakeRemote(const Core::Slot& onDismiss) {
  auto page = Core::New<Page::Remote>();
  page->OnClose = onDismiss;
  return page;
}

}  // namespace ed1
