#!/usr/bin/env bash
# Copies the pictures the README shows (docs/pictures/NAME.png) from the
# screenshot tour's output, so they follow the screens.
set -euo pipefail
TOP=$(cd "$(dirname "$0")/.." && pwd)
SHOTS=${1:-$TOP/build/screens}
cd "$TOP"
mkdir -p docs/pictures
status=0
for name in $(grep -o 'docs/pictures/[A-Za-z0-9_-]*\.png' README.md | sort -u | sed 's|docs/pictures/||'); do
  if [ -f "$SHOTS/$name" ]; then
    cp "$SHOTS/$name" docs/pictures/
  else
    echo "the tour has no $name" >&2
    status=1
  fi
done
exit $status
