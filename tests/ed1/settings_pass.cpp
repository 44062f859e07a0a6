// settings_pass <folder>: the settings start-up of the program this is linked
// with (defaults, folders, legacy file, settings file) run in the folder, and
// then a save: the settings file as that program leaves it. The tests of the
// other edition run it to pass a file through this one.
#include <unistd.h>

#include "native/debug.h"
#include "native/setting.h"

int main(int argc, char** argv) {
  if (argc != 2 || chdir(argv[1]) != 0) return 2;
  Debug_Init();
  load_setting();
  return save_setting() == 0 ? 0 : 1;
}
