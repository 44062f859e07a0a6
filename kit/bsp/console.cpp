/*
 * Reads keys one at a time without blocking from a descriptor, standard input unless ConsoleSetFd
 * changes it. When that descriptor is a terminal, ConsoleInit turns off line buffering and echo,
 * and ConsoleDone restores the saved settings. Once end of input is seen, every read returns -1
 * and ConsoleFd reports -1, so an idle loop stops waiting on the descriptor.
 */
#include <errno.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "kit/bsp/bsp.hpp"

namespace Bsp {

namespace {
int g_fd = 0;
bool g_eof = false;
bool g_raw = false;
termios g_saved{};
}  // namespace

void ConsoleSetFd(int fd) {
  g_fd = fd;
  g_eof = false;
}

void ConsoleInit() {
  g_eof = false;
  // With VMIN and VTIME at 0, read returns at once even when no byte is waiting.
  if (isatty(g_fd) && tcgetattr(g_fd, &g_saved) == 0) {
    termios raw = g_saved;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    g_raw = tcsetattr(g_fd, TCSANOW, &raw) == 0;
  }
}

void ConsoleDone() {
  if (g_raw) tcsetattr(g_fd, TCSANOW, &g_saved);
  g_raw = false;
}

int ConsoleGetCharacter() {
  if (g_eof || g_fd < 0) return -1;
  pollfd p{g_fd, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return -1;
  if (p.revents & POLLNVAL) g_eof = true;
  if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) return -1;
  unsigned char c;
  ssize_t n = read(g_fd, &c, 1);
  // EAGAIN and EINTR count only as "nothing now"; any other error or a zero-byte read ends input
  // for good.
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
    g_eof = true;  // end of input: no more keys, the program goes on
    return -1;
  }
  return n == 1 ? c : -1;
}

int ConsoleFd() { return g_eof ? -1 : g_fd; }

}  // namespace Bsp
