#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running qtdapp need.
# Does nothing when they are all present.
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libglib2.0-dev libmodbus-dev libwpa-client-dev libusb-1.0-0-dev
  libasound2-dev libjpeg-dev libpng-dev libxml2-dev
  libcairo2-dev libfreetype-dev libsdl2-dev libcrypt-dev
  fonts-dejavu-core fonts-dejavu-extra
  iproute2 tar curl procps e2fsprogs mount
  mbpoll
  proftpd-basic
)

# One query for all of them, so that a later start does not wait on the check.
declare -A have=()
while read -r state name; do
  [ "$state" = ii ] && have[${name%%:*}]=1
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${PKGS[@]}" 2>/dev/null || true)
missing=()
for p in "${PKGS[@]}"; do
  [ -n "${have[$p]:-}" ] || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# proftpd-basic would start its own server: no service may start while packages
# install, and proftpd's is left stopped and disabled (qtdapp runs its own).
policy_added=
if [ ! -e /usr/sbin/policy-rc.d ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee /usr/sbin/policy-rc.d >/dev/null
  $SUDO chmod 755 /usr/sbin/policy-rc.d
  policy_added=1
fi
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
[ -n "$policy_added" ] && $SUDO rm -f /usr/sbin/policy-rc.d
if command -v systemctl >/dev/null 2>&1; then
  $SUDO systemctl disable --now proftpd >/dev/null 2>&1 || true
fi
if [ -x /etc/init.d/proftpd ]; then
  $SUDO /etc/init.d/proftpd stop >/dev/null 2>&1 || true
  $SUDO update-rc.d proftpd disable >/dev/null 2>&1 || true
fi
