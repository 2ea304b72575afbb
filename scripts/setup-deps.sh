#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache mold pkg-config git clang-format
  # base, net, store, crypto
  libcurl4-openssl-dev libssl-dev libsqlite3-dev nlohmann-json3-dev libplist-dev
  libfmt-dev libglib2.0-dev libcpp-httplib-dev
  # drawing, text, images, window, web view
  libcairo2-dev libpango1.0-dev libgdk-pixbuf-2.0-dev librsvg2-dev libsdl2-dev
  liblitehtml-dev fonts-wqy-microhei
  # every emoji a person can type, in colour, found by the text layout's fallback
  fonts-noto-color-emoji
  # system stand-ins
  libsecret-1-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
