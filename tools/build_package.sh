#!/usr/bin/env bash
# Builds the Debian package build-release/quintape_<version>_<arch>.deb from a
# Release build, installing first what the build and CPack need. Install the
# package with:  sudo apt-get install ./build-release/quintape_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh

ensure_packages cmake g++ pkg-config qt6-base-dev qt6-base-dev-tools libgif-dev dpkg-dev file \
    || { echo "build_package.sh: package installation failed" >&2; exit 1; }

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQUINTAPE_TESTS=OFF -DQUINTAPE_BENCH=OFF
cmake --build build-release -j "$(nproc)"
cd build-release
rm -f quintape_*.deb
cpack -G DEB
ls -l "$PWD"/quintape_*.deb
