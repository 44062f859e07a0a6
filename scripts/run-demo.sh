#!/usr/bin/env bash
# The demo: prepares a working folder run/, starts toolsim with simulated tools
# on loopback in the background (tools of the earlier profile for
# qtdapp-ed1), then the program (qtdapp, or the earlier edition qtdapp-ed1) in
# that folder (in a window when there is a display, headless otherwise).
# toolsim is stopped when the program ends.
# run-demo.sh [build dir] [program]
set -euo pipefail
BUILD=${1:-build}
PROGRAM=${2:-qtdapp}
TOP=$(cd "$(dirname "$0")/.." && pwd)
BIN="$TOP/$BUILD/gui/$PROGRAM"
# The variable that names the frame buffer: the earlier edition has its own.
FBVAR=EW_FBDEVICE
[ "$PROGRAM" = qtdapp-ed1 ] && FBVAR=EMWI_FBDEVICE
SIM="$TOP/$BUILD/sim/toolsim/toolsim"
WORK="$TOP/run"

# One demo per machine: the controller's discovery group and port are fixed, so
# two demos would find each other's tools.
LOCK=${TMPDIR:-/tmp}/qtdapp-demo.lock
exec 4>>"$LOCK"
if ! flock -n 4; then
  echo "Another qtdapp demo is running on this machine: stop it first (two demos would find each other's tools)." >&2
  exit 1
fi

mkdir -p "$WORK/files" "$WORK/xmap" "$WORK/sound" "$WORK/root/media" "$WORK/root/sys/class/backlight/pwm-backlight" "$WORK/bin"
# Parameter maps and factory sounds as the build installed them beside the program.
cp -rn "$TOP/$BUILD"/gui/xmap/. "$WORK/xmap/" 2>/dev/null || true
cp -rn "$TOP/$BUILD"/gui/sound/. "$WORK/sound/" 2>/dev/null || true

# A USB drive for the file screens: a folder under root/media with a device
# node of the same name (an empty file) under root/dev; the picture folder.
mkdir -p "$WORK/root/media/sdb1/pictures" "$WORK/root/dev" "$WORK/files/image"
[ -e "$WORK/root/dev/sdb1" ] || : > "$WORK/root/dev/sdb1"
[ -e "$WORK/root/media/sdb1/readme.txt" ] || echo "A simulated USB drive of the demo." > "$WORK/root/media/sdb1/readme.txt"

# This machine is not the controller board: kernel files (backlight, GPIO,
# devices) come from run/root, and the programs the device layer starts
# (network, mixer, clock, power) are stand-ins that only log to run/bin/*.log.
export QTD_ROOT="$WORK/root"
for p in hostapd dhcpcd ifconfig ethtool iwlist route ifup ifdown amixer proftpd date hwclock reboot; do
  printf '#!/bin/sh\necho "$*" >> "%s/bin/%s.log"\n' "$WORK" "$p" > "$WORK/bin/$p"
  chmod +x "$WORK/bin/$p"
done
# The FTP user tool runs as ./ftpasswd from the working folder, as on the
# board: its stand-in lies there, logs to run/bin like the others and reads
# the password off its input.
printf '#!/bin/sh\necho "$*" >> "%s/bin/ftpasswd.log"\ncat > /dev/null\n' "$WORK" > "$WORK/ftpasswd"
chmod +x "$WORK/ftpasswd"
rm -f "$WORK/bin/ftpasswd"
export PATH="$WORK/bin:$PATH"

# Discovery runs on loopback only, where toolsim's tools answer.
export QTD_DISCO_IFACE_ADDR=127.0.0.1

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ ! -e /dev/fb0 ] && [ -z "${!FBVAR:-}" ]; then
  export QTD_DISPLAY=${QTD_DISPLAY:-headless}
  export QTD_FRAME_PNG="$WORK/frame.png"
  echo "No display: running headless; the screen is saved to $QTD_FRAME_PNG"
fi

# toolsim reads its line commands from a named pipe that this script keeps open.
CMDS="$WORK/toolsim.in"
rm -f "$CMDS"
mkfifo "$CMDS"
exec 3<>"$CMDS"
# The program's tools (scripts/demo-tools); the earlier edition's are of the
# four types it knows.
TOOLS=()
read -ra TOOLS < <(awk -v p="$PROGRAM" '$1 == p { $1 = ""; print }' "$TOP/scripts/demo-tools") || true
if [ ${#TOOLS[@]} -eq 0 ]; then
  echo "scripts/demo-tools has no tools for $PROGRAM" >&2
  exit 1
fi
TOOLDESC="1 LNVRA1 (LNV family), 2 KJK2 (KJ) and 3 KWVW3 (KWV)"
[ "$PROGRAM" = qtdapp-ed1 ] && TOOLDESC="1 LNVRA1 (LNVR), 2 KJK2 (KJ), 3 LNRL3 (LNR) and 4 KJVV4 (KJV)"
# What the job screen shows of an NG of code 336: the text of the tool's map,
# or the earlier edition's own.
NGTEXT="E336 : Over torque"
[ "$PROGRAM" = qtdapp-ed1 ] && NGTEXT="E336 : Torque reached to the high limit of torque capacity"
"$SIM" "${TOOLS[@]}" <&3 4>&- >"$WORK/toolsim.log" 2>&1 &
SIM_PID=$!
trap 'kill "$SIM_PID" 2>/dev/null || true; wait "$SIM_PID" 2>/dev/null || true; rm -f "$CMDS"' EXIT
sleep 0.3
if ! kill -0 "$SIM_PID" 2>/dev/null; then
  echo "toolsim did not start:" >&2
  cat "$WORK/toolsim.log" >&2
  exit 1
fi

cat <<EOF
Working folder: $WORK
toolsim (pid $SIM_PID) simulates tools on loopback, which the screens name
$TOOLDESC. Drive them from another terminal, answers in run/toolsim.log:
  echo "fasten 1 ok" > run/toolsim.in      a fastening result of tool 1
  echo "fasten 2 ng 336" > run/toolsim.in  an NG result, shown as "$NGTEXT"
  echo "drop 3" > run/toolsim.in           tool 3 leaves the network ("back 3" returns)
  echo "list" > run/toolsim.in             the tools and their connections
Keys: Enter, Escape, arrows, m; p quits (Ctrl-C also stops it).
First steps (log in with 1, register the tools from the tool box, make and run
a job): README.md, "A first walk through the demo".
EOF
cd "$WORK"
status=0
"$BIN" 3>&- 4>&- || status=$?
exit $status
