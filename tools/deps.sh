#!/bin/sh
# Installs the Debian packages the build and the tests need, only those missing
# (clang, its sanitizer run-times and llvm-symbolizer: `make test-asan` and `make fuzz`;
# poppler-utils: pdftotext, with which the print test reads the PDF it printed).
set -eu
PKGS="cmake ninja-build g++ make pkg-config qt6-base-dev qt6-webengine-dev qt6-multimedia-dev \
libssl-dev libsqlite3-dev libgl-dev libxkbcommon-dev fonts-dejavu-core \
clang-14 libclang-rt-14-dev llvm-14 \
xvfb openbox xdotool x11-utils imagemagick trayer poppler-utils"
missing=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
