// Pieces the log, sound, network, share and system settings pages share: the
// page background, captions with an icon, labels that grey when their entries
// are disabled, radio buttons, push buttons, four-part address entries, and
// the group the page's pop-ups are presented on.
#pragma once

#include <array>

#include "gui/unit/message_popups.hpp"
#include "gui/unit/text_box_round.hpp"
#include "kit/widgets/widgets.hpp"

namespace Page::SettingParts {

// The group pop-ups of a page are presented on: the root once the page is
// shown, else the page itself.
Core::Group& PopupHost(Core::Group& page);

void PutBackground(Core::Group& page);
// Icon (BitmapCommonIcons40 frame) and caption text.
void PutCaption(Core::Group& page, Core::Rect r, int iconFrame, const char* text);
Core::Ref<Views::Text> PutLabel(Core::Group& page, Core::Rect r, const char* text,
                                uint32_t align = Views::AlignHorzRight | Views::AlignVertCenter);
// Normal or greyed label.
void ShowLabel(Views::Text& label, bool enabled);
Core::Ref<WidgetSet::RadioButton> PutRadio(Core::Group& page, Core::Rect r, const char* label, int32_t selector,
                                           const Core::Outlet<int32_t>& outlet, const Core::Slot& release);
Core::Ref<WidgetSet::PushButton> PutButton(Core::Group& page, Core::Rect r, const char* label,
                                           const Core::Slot& release);
Core::Ref<Unit::TextBoxRound> PutTextBox(Core::Group& page, Core::Rect r, const char* name, bool password = false);
Core::Ref<Unit::TextBoxRound> PutNumberBox(Core::Group& page, Core::Rect r, const char* name, int32_t min,
                                           int32_t max, const char* caption);
void PutDivider(Core::Group& page, Core::Rect r);

// Four numeric boxes (0..255) with "." between them, from x at row r.
using AddressBoxes = std::array<Core::Ref<Unit::TextBoxRound>, 4>;
AddressBoxes PutAddress(Core::Group& page, int x, int y, const char* name, const char* caption);
// a.b.c.d read as a * 2^24 + b * 2^16 + c * 2^8 + d (each box as a decimal number).
uint32_t ReadAddress(const AddressBoxes& boxes);
void ShowAddress(const AddressBoxes& boxes, uint32_t address);
void EnableAddress(const AddressBoxes& boxes, bool on);
// The first box reads "0".
bool FirstIsZero(const AddressBoxes& boxes);

}  // namespace Page::SettingParts
