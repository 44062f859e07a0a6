#!/usr/bin/env bash
# needed_libs.sh <program> <library> <yes|no> ...: checks, for each triple, that
# the program names the library (yes) or does not (no): among its needed
# libraries, or as a library it opens itself when first needed (libxml2 is).
set -euo pipefail
fail=0
while [ $# -ge 3 ]; do
  program=$1 library=$2 want=$3
  shift 3
  if readelf -d "$program" | grep -q "(NEEDED).*\[$library[.-]" || grep -aq "$library\.so" "$program"; then
    has=yes
  else
    has=no
  fi
  if [ "$has" = "$want" ]; then
    echo "ok: $(basename "$program") needs $library: $has"
  else
    echo "FAILED: $(basename "$program") needs $library: $has, expected $want"
    fail=1
  fi
done
exit $fail
