#!/usr/bin/env bash
# Installs the Debian packages that building and testing Kambrio need.
# As root it runs apt-get; otherwise it prints the line to run.
set -euo pipefail
packages=(
  build-essential cmake ninja-build g++ clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev libcurl4-openssl-dev libxml2-dev libxml2-utils libicu-dev libsqlite3-dev sqlite3
  python3 pkg-config mariadb-server mariadb-client
  libcairo2-dev libpango1.0-dev libgdk-pixbuf-2.0-dev libpoppler-glib-dev poppler-utils
  fontconfig libfontconfig-dev fonts-dejavu-core fonts-liberation2
  libplist-dev xdg-utils
  libgtk-3-dev libwebkit2gtk-4.1-dev libosmesa6-dev libglu1-mesa-dev librsvg2-dev librsvg2-bin
  xvfb xauth openbox xdotool x11-utils x11-xkb-utils x11-xserver-utils imagemagick dbus dbus-x11 at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi gir1.2-gtk-3.0 python3-xlib
  cups-client zlib1g-dev libical-dev ccache mold
  locales
  python3-vobject
  hledger
  python3-icalendar khal
  ofx python3-ofxparse libfinance-qif-perl
  binutils-mingw-w64-x86-64
  libavahi-client-dev
  libsecret-1-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "Missing packages; run as root:"
    echo "  apt-get install -y ${missing[*]}"
    exit 1
  fi
fi
# The program is French, and the tests run again under the French locale that the
# desktop gives it.
if ! locale -a 2>/dev/null | grep -qiE '^fr_FR\.utf-?8$'; then
  if [ "$(id -u)" -eq 0 ]; then
    localedef -i fr_FR -f UTF-8 fr_FR.UTF-8
  else
    echo "The French locale is missing; run as root:"
    echo "  localedef -i fr_FR -f UTF-8 fr_FR.UTF-8"
    exit 1
  fi
fi
