#!/usr/bin/env bash
# Installs the Debian packages that building and running the library and its
# example programs need; with --test also those its tests need:
#     scripts/install-deps.sh [--test]
# Idempotent: packages already present are left alone.
set -euo pipefail

tests=0
case "${1:-}" in
  "") ;;
  --test) tests=1 ;;
  *) echo "usage: $0 [--test]" >&2; exit 2 ;;
esac

# Building and running the library and the examples.
PACKAGES=(
  # toolchain
  build-essential g++ cmake ninja-build pkg-config
  # generates the built-in glyph-name tables and the parameter names at build time
  python3
  # libraries the code links against, or opens at run time (libjpeg, OpenJPEG,
  # jbig2dec, Little CMS, FreeType, libcrypto, libtiff, FreeImage)
  libboost-dev libboost-filesystem-dev libboost-thread-dev libboost-system-dev
  libboost-date-time-dev
  libpoco-dev zlib1g-dev libdeflate-dev libjpeg-dev libtiff-dev
  libfreeimage-dev libfreetype-dev liblcms2-dev libssl-dev
  libagg-dev libopenjp2-7-dev libjbig2dec0-dev
  # the fonts and CMaps the library reads where these packages keep them, and
  # copies into the build's res/ (fonts-liberation2, fonts-urw-base35 and
  # fonts-droid-fallback, the faces of the Japanese, Chinese and Korean fonts
  # that are not embedded: the faces of res/Fonts; poppler-data: the
  # predefined CMaps of res/CMaps)
  fonts-urw-base35 fonts-liberation2 fonts-droid-fallback poppler-data
  # the CMYK profile of res/ICCs: built by Argyll's colprof from the FOGRA39L
  # data of icc-profiles-free
  argyll icc-profiles-free
  # texglyphlist.txt, the TeX glyph names of the built-in glyph-name tables
  texlive-base
)

# The tests.
TEST_PACKAGES=(
  # the test programs, sanitized, linked fast; the fuzz targets build with clang
  libgtest-dev libgmock-dev lld clang ccache
  # DejaVu Sans: the font tests' stand-in for unembedded fonts and a CID font
  fonts-dejavu-core
  # independent readers used by tests and by scripts/check-examples.sh
  qpdf poppler-utils mupdf-tools ghostscript openssl
  # transicc, the independent check of the generated CMYK profile
  liblcms2-utils
  # JPEG 2000 files made by opj_compress for the JPX filter tests
  libopenjp2-tools
  # a host locale with a decimal comma and a Latin-1 one, to test
  # locale-independent numbers and text
  locales
)
if [ $tests = 1 ]; then
  PACKAGES+=("${TEST_PACKAGES[@]}")
fi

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

if [ $tests = 1 ]; then
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "warning: could not generate de_DE.UTF-8" >&2
  fi
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.iso-\?8859-\?1$'; then
    $SUDO localedef -i de_DE -f ISO-8859-1 de_DE.ISO-8859-1 || echo "warning: could not generate de_DE.ISO-8859-1" >&2
  fi
fi
