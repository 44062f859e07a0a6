// File helpers the device class's file work shares between its source files.
#pragma once

#include <string>

namespace Application {

using String = std::u16string;

namespace DeviceFiles {

std::string Path(const String& text);  // the native path of a typed one
std::string Folder(const std::string& path);
// Flushes a folder's entries (a rename in it) to storage.
int SyncFolder(const std::string& folder);

}  // namespace DeviceFiles

}  // namespace Application
