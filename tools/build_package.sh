#!/usr/bin/env bash
# Builds the Debian source and binary packages with dpkg-buildpackage into
# build-deb/ (or the folder given as the argument): the .orig.tar.xz, the
# .dsc with its .debian.tar.xz, the .deb and the .changes. Install the
# package with:
#     sudo apt-get install ./build-deb/quintape_*.deb
#
# The .orig.tar.xz is the release tarball of the checked-out commit, made
# as tools/make_release.sh makes it, so a clone of a release tag gives the
# very bytes of that release. When files outside debian/ have changes not
# yet committed, it is made from the working tree instead, so that what is
# built is what is there; it is then no release tarball, which the script
# says.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh

ensure_packages git xz-utils dpkg-dev debhelper cmake g++ qt6-base-dev libgif-dev \
    qt6-base-dev-tools file libgtest-dev \
    || { echo "build_package.sh: package installation failed" >&2; exit 1; }

out="$(realpath -m "${1:-build-deb}")"
version="$(dpkg-parsechangelog -S Version)"
upstream="${version%-*}"
cmake_version="$(sed -n 's/^project(Quintape VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)"
if [ "${upstream%%[+~]*}" != "$cmake_version" ]; then
    echo "build_package.sh: debian/changelog names $upstream, CMakeLists.txt $cmake_version" >&2
    exit 1
fi
orig="$out/quintape_$upstream.orig.tar.xz"
rm -rf "$out"
mkdir -p "$out"
if git diff --quiet HEAD -- . ':(exclude)debian'; then
    tools/make_release.sh HEAD "$out" >/dev/null
    mv "$out/quintape-$cmake_version.tar.xz" "$orig"
else
    echo "build_package.sh: files outside debian/ have uncommitted changes;" \
        "the .orig.tar.xz is made from the working tree, not from a commit" >&2
    # Still the same bytes for the same files: times from the last commit,
    # a fixed order, owners and modes.
    stage="$out/stage"
    mkdir -p "$stage/quintape-$upstream"
    git ls-files -z -- . ':(exclude)debian' | tar --null -T - -cf - | tar -xf - -C "$stage/quintape-$upstream"
    tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner --mode=go-w,a+rX \
        --mtime="@$(git log -1 --format=%ct)" -cf - "quintape-$upstream" \
        | xz -6 --threads=1 -c > "$orig"
    rm -rf "$stage"
fi
# The source tree as dpkg-source unpacks it: the .orig.tar.xz and debian/.
tree="$out/quintape-$upstream"
mkdir -p "$tree"
tar -xJf "$orig" -C "$tree" --strip-components=1
git ls-files -z -- debian | tar --null -T - -cf - | tar -xf - -C "$tree"
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}"
(cd "$tree" && dpkg-buildpackage -us -uc)
ls -l "$out"/*.deb "$out"/*.changes
