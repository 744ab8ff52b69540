#!/usr/bin/env bash
# Builds the Debian source and binary packages with dpkg-buildpackage from the
# files git tracks, into build-deb/ (or the folder given as the argument):
# the .orig.tar.xz of everything but debian/, the .dsc with its
# .debian.tar.xz, the .deb and the .changes. Install the package with:
#     sudo apt-get install ./build-deb/quintape_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh

ensure_packages git xz-utils dpkg-dev debhelper cmake g++ pkg-config qt6-base-dev libgif-dev \
    qt6-base-dev-tools file \
    || { echo "build_package.sh: package installation failed" >&2; exit 1; }

out="$(realpath -m "${1:-build-deb}")"
version="$(dpkg-parsechangelog -S Version)"
upstream="${version%-*}"
tree="$out/quintape-$upstream"
rm -rf "$out"
mkdir -p "$tree"
# The working tree's tracked files, so that what is built is what is there.
git ls-files -z -- . ':!:debian' | tar --null -T - -cf - | tar -xf - -C "$tree"
tar -C "$out" --sort=name --owner=0 --group=0 --numeric-owner -cJf \
    "$out/quintape_$upstream.orig.tar.xz" "quintape-$upstream"
git ls-files -z -- debian | tar --null -T - -cf - | tar -xf - -C "$tree"
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}"
(cd "$tree" && dpkg-buildpackage -us -uc)
ls -l "$out"/*.deb "$out"/*.changes
