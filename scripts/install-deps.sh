#!/usr/bin/env bash
# Installs every Debian package the library, its tests and its example need.
# Idempotent: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential g++ clang cmake ninja-build ccache pkg-config
  # links the large test programs fast
  lld
  # generates the built-in glyph-name tables at build time
  python3
  libgtest-dev libgmock-dev
  # libraries the code links against
  libboost-dev libboost-filesystem-dev libboost-thread-dev libboost-system-dev
  libboost-date-time-dev
  libpoco-dev zlib1g-dev libjpeg-dev libtiff-dev
  libfreeimage-dev libfreetype-dev liblcms2-dev libssl-dev
  libagg-dev libopenjp2-7-dev libjbig2dec0-dev
  # resources copied into res/ at build time (fonts-liberation2 and fonts-urw-base35:
  # the faces of res/Fonts; poppler-data: the predefined CMaps of res/CMaps)
  fonts-urw-base35 fonts-liberation2 poppler-data
  # DejaVu Sans: the font tests' stand-in for unembedded fonts and a CID font
  fonts-dejavu-core
  # independent readers used by tests
  qpdf poppler-utils mupdf-tools ghostscript openssl
  # transicc, the independent check of the generated CMYK profile
  liblcms2-utils
  # the CMYK profile of res/ICCs: built by Argyll's colprof from the FOGRA39L
  # data of icc-profiles-free
  argyll icc-profiles-free
  # texglyphlist.txt, the TeX glyph names of the built-in glyph-name tables
  texlive-base
  # JPEG 2000 files made by opj_compress for the JPX filter tests
  libopenjp2-tools
  # a host locale with a decimal comma and a Latin-1 one, to test
  # locale-independent numbers and text
  locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

if [ ${#missing[@]} -ne 0 ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "warning: could not generate de_DE.UTF-8" >&2
fi
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.iso-\?8859-\?1$'; then
  $SUDO localedef -i de_DE -f ISO-8859-1 de_DE.ISO-8859-1 || echo "warning: could not generate de_DE.ISO-8859-1" >&2
fi
