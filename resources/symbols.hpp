// Line-art symbols for the icon strips, drawn in the current source.
#pragma once

#include <cairo.h>

namespace ProgramBitmaps {

enum class Sym {
  Left, Right, Up, Down, Plus, Minus, Check, Cross, Gear, Folder, File, Home, Trash, Pencil, Disk, Search,
  Play, Stop, Refresh, Lock, Unlock, Graph, List, Star, Bell, Wifi, Tool, Circle, Square, Info, Warning,
  Question, Power, Person, Key, Clock, Network, Usb, Copy, Move, Paste, Backspace, Shift, Close, Barcode,
  BoxEmpty, BoxTicked, FolderPlus, Operation, Job, Remote, Logout, Login, Wifi1, Wifi2, Wifi3, Drive, Count
};

// Draws s into the square (0, 0)-(size, size).
void DrawSymbol(cairo_t* cr, Sym s, double size);

}  // namespace ProgramBitmaps
