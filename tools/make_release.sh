#!/usr/bin/env bash
# Makes the release tarball quintape-VERSION.tar.xz of a tag (or of any
# commit, for a snapshot) into OUTDIR (default build-release): git archive
# of the commit, everything but debian/, which is the Debian package's and
# not the release's. The same commit gives the same bytes on any clone:
# the files' times are the commit's, their order and modes are git's, and
# nothing of the checkout, the user or the clock goes in.
#
#     tools/make_release.sh v1.0
#
# A tag must be annotated and named v followed by the version in its
# CMakeLists.txt. The tarball is also the Debian package's .orig.tar.xz
# (tools/build_package.sh makes it the same way).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: tools/make_release.sh REVISION [OUTDIR]" >&2
    exit 2
}
[ $# -ge 1 ] && [ $# -le 2 ] || usage
revision=$1
out=${2:-build-release}

commit=$(git rev-parse --verify --quiet "$revision^{commit}") \
    || { echo "make_release.sh: no commit $revision" >&2; exit 1; }
# The one version, as CMake reads it.
version=$(git show "$commit:CMakeLists.txt" \
    | sed -n 's/^project(Quintape VERSION \([0-9][0-9.]*\) .*/\1/p')
[ -n "$version" ] || { echo "make_release.sh: no project version in $revision's CMakeLists.txt" >&2; exit 1; }

if git rev-parse --verify --quiet "refs/tags/$revision" >/dev/null; then
    [ "$(git cat-file -t "refs/tags/$revision")" = tag ] \
        || { echo "make_release.sh: tag $revision is not annotated (git tag -a)" >&2; exit 1; }
    [ "$revision" = "v$version" ] \
        || { echo "make_release.sh: tag $revision holds version $version; its name must be v$version" >&2; exit 1; }
fi

mkdir -p "$out"
tarball="$out/quintape-$version.tar.xz"
# Settings of the user's own that would change the bytes are set here:
# git archive would apply line-ending conversion and its own umask; xz
# compresses in one thread, since its multi-threaded mode splits the stream
# into blocks by the number of cores.
git -c core.autocrlf=false -c core.eol=lf -c tar.umask=0022 \
    archive --format=tar --prefix="quintape-$version/" "$commit" -- . ':(exclude)debian' \
    | xz -6 --threads=1 --check=crc64 -c > "$tarball.part"
mv "$tarball.part" "$tarball"
echo "$tarball"
