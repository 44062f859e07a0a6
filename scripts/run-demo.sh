#!/usr/bin/env bash
# The demo: prepares a working folder and starts qtdapp there, in a window when
# there is a display, headless otherwise (the frame is saved as run/frame.png).
set -euo pipefail
BUILD=${1:-build}
TOP=$(cd "$(dirname "$0")/.." && pwd)
BIN="$TOP/$BUILD/gui/qtdapp"
WORK="$TOP/run"
mkdir -p "$WORK/files" "$WORK/xmap" "$WORK/sound"
# Parameter maps and factory sounds as the build installed them beside the program.
cp -rn "$TOP/$BUILD"/gui/xmap/. "$WORK/xmap/" 2>/dev/null || true
cp -rn "$TOP/$BUILD"/gui/sound/. "$WORK/sound/" 2>/dev/null || true

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ ! -e /dev/fb0 ] && [ -z "${EW_FBDEVICE:-}" ]; then
  export QTD_DISPLAY=${QTD_DISPLAY:-headless}
  export QTD_FRAME_PNG="$WORK/frame.png"
  echo "No display: running headless; the screen is saved to $QTD_FRAME_PNG"
fi
echo "Working folder: $WORK"
echo "Keys: Enter, Escape, arrows, m; p quits (Ctrl-C also stops it)."
cd "$WORK"
exec "$BIN"
