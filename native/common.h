// Shared helpers of the device layer: the platform-path seam, the runner of
// external programs and the plain form of a text typed on the keypad.
#pragma once

#include <sys/types.h>

#include <cstdio>

#include <string>
#include <vector>

// Kernel files and device paths ("/sys/...", "/dev/...", "/media/...",
// "/proc/...", "/var/run/...") pass through here. When the environment variable
// QTD_ROOT names a folder, it is put in front of absolute paths.
std::string Common_Path(const std::string& path);

// A text as the GUI's text views show it, the keypad's marks removed: "%"
// shows the character after it ("%%" one percent sign, "%^" a caret; a "%"
// at the end nothing), a bare "^" or "~" is an invisible mark, "\r" is
// dropped. For stored texts that leave the program: a program's
// configuration file, a command line.
std::string Common_PlainText(const char* text);

// Starts argv[0], found on PATH, with the arguments as they are (no shell).
// Waits for it and returns its exit status, or -1 when it could not start or was
// killed. stdinText, when given, is written to its standard input; stdoutText,
// when given, receives its standard output.
int Common_RunWait(const std::vector<std::string>& argv, const std::string* stdinText = nullptr,
                   std::string* stdoutText = nullptr);

// Starts argv[0] and leaves it running; returns its process id or -1.
pid_t Common_RunDetached(const std::vector<std::string>& argv);

// Ends a process that this program started: SIGTERM, then SIGKILL after
// timeoutMs. Returns 0 when it is gone, -1 when pid was not ours or invalid.
int Common_StopChild(pid_t pid, int timeoutMs);

// True while a process that this program started is still running.
bool Common_ChildRunning(pid_t pid);

// Writes a whole file safely: the data goes to a new file "<path>.new" beside
// path, is flushed to disk and then renamed over path, so a failure or a kill at
// any point leaves the old file as it was. mode applies to the new file. 0, or
// -1 (errno set).
int Common_WriteFileAtomic(const std::string& path, const void* data, size_t len, mode_t mode);

// Stored files are read only when they are regular files: the open never waits
// (a FIFO or a device is opened non-blocking, looked at and closed again). A
// file that is not regular is skipped with a logged line; the result is then -1
// with errno EINVAL, so callers need not log it again. Other failures leave the
// open's errno (ENOENT for a missing file) and log nothing.
int Common_OpenRegular(const std::string& path);
// The same for stdio: path opened read-only with the given read mode.
FILE* Common_FopenRegular(const std::string& path, const char* mode = "r");
// Reads a whole regular file of at most maxLen bytes into out. A larger file is
// refused with a logged line (errno EFBIG). 0, or -1 with errno set.
int Common_ReadRegular(const std::string& path, std::string& out, size_t maxLen);

// Keeps a damaged stored file beside itself as "<path>.damaged" (a copy; the
// file itself stays) and logs a line naming the file and why. Done before the
// file is replaced or removed. 0, or -1 when no copy could be made.
int Common_KeepDamaged(const std::string& path, const char* why);
// Removes "<path>.new", the half-written file of a save that a kill cut short
// (the stored file itself is whole). True when one was removed.
bool Common_RemoveLeftover(const std::string& path);
