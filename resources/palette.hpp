// The program's colours, by meaning. Screens and the widget look take their
// colours from here (Palette::Ink, Palette::OkGreen, ...).
#pragma once

#include "kit/graphics/color.hpp"

namespace Palette {

using Graphics::Color;
using Graphics::Hex;

constexpr Color White = Graphics::White;
constexpr Color Black = Graphics::Black;
constexpr Color Transparent = Graphics::Transparent;

// Texts and panels.
constexpr Color Ink = Hex(0x313131);        // texts, captions, needles
constexpr Color InkSoft = Hex(0x505050);    // pop-up titles of the light style
constexpr Color Panel = Hex(0xEDEDED);      // pop-up frames, screen backgrounds, light captions
constexpr Color Screen = Hex(0x2B2B2B);     // behind the screens
constexpr Color Scrim = Hex(0x000000, 0xB0);  // the shade under a pop-up
constexpr Color Yellow = Hex(0xFFFF00);     // numpad hints on the scrim, position marks

// States.
constexpr Color OkGreen = Hex(0x19B230);      // connected, OK
constexpr Color NgRed = Hex(0xE00000);        // failed, NG, stop and release icons
constexpr Color BusyOrange = Hex(0xFA6800);   // busy
constexpr Color Grey = Hex(0xB0B0B0);         // connecting, thin borders
constexpr Color SelectedBlue = Hex(0x0085D2);      // chosen rows, progress
constexpr Color WarnRed = Hex(0xE20000);      // warnings, job NG overlay
constexpr Color MarkRed = Hex(0xE80000);      // marked characters and counts in texts
constexpr Color Red = Hex(0xFF0000);          // a failed tray, the red of the colour choices
constexpr Color PressMark = Hex(0xFF0000, 0x71);  // the red circle under a pressed key or output
constexpr Color ResultGreen = Hex(0x00B131);  // job OK overlay
constexpr Color ValueGreen = Hex(0x007D23);   // a result value in range

// Tints of icons and tiles.
constexpr Color Orange = Hex(0xF15A24);   // the widget look, gauge track
constexpr Color DarkRed = Hex(0xB80000);  // menu icons
constexpr Color Green = Hex(0x008A00);    // monitor tile, highlight frame, start and register icons
constexpr Color Navy = Hex(0x000080);     // operation tile
constexpr Color Purple = Hex(0x73166F);   // logout tile
constexpr Color IconGrey = Hex(0x808080);  // icons of buttons at rest

// Greys of faces, keys and borders.
constexpr Color FaceLight = Hex(0xF4F4F4);   // a face at rest
constexpr Color FaceGrey = Hex(0xC8C8C8);    // a disabled check box or radio button
constexpr Color FaceDisabled = Hex(0x8E8E8E);  // a disabled push button (white caption on it)
constexpr Color KeyGrey = Hex(0xD4D4D4);     // special keys
constexpr Color TileGrey = Hex(0xDDDDDD);    // tiles and buttons at rest
constexpr Color BorderGrey = Hex(0xAAAAAA);  // borders of rows
constexpr Color LineGrey = Hex(0xB1B1B1);    // separator lines and connectors
constexpr Color EditBorder = Hex(0x8E8E8E);  // borders of entry fields
constexpr Color TrackGrey = Hex(0xD6D6D6);   // the empty part of a value bar
constexpr Color SwitchOff = Hex(0x9A9A9A);   // a switch that is off
constexpr Color SwitchIcon = Hex(0x6C6E70);  // icons on switches
constexpr Color SwitchIconDisabled = Hex(0xA8ABAB, 0xAA);
constexpr Color PressedKnob = Hex(0xFFE0D0);  // the knob of a pressed switch
constexpr Color PressedDot = Hex(0xFBD0C0);   // a pressed radio button
constexpr Color OutlineDisabled = Hex(0xA0A0A0);  // outline of a disabled check box or radio button

// Curves of the graphs.
constexpr Color Channel1 = Hex(0xFF1414);
constexpr Color Channel2 = Hex(0x048204);

}  // namespace Palette
