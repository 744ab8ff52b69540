#!/usr/bin/env bash
# Installs what Quintape needs, builds it and opens it.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure_packages.sh

# ./run.sh --web [PORT]: builds the web page and serves it on this machine
# alone (127.0.0.1), printing its address; Ctrl+C stops the server.
if [ "${1:-}" = "--web" ]; then
    ensure_packages python3 || { echo "run.sh: package installation failed" >&2; exit 1; }
    tools/build_web.sh || { echo "run.sh: the web page's build failed" >&2; exit 1; }
    exec python3 tools/serve_web.py build-web/site "${2:-8000}"
fi

ensure_packages cmake g++ pkg-config qt6-base-dev qt6-base-dev-tools libgif-dev \
    fonts-ipafont-gothic fonts-liberation2 fonts-dejavu-core qt6-translations-l10n \
    || { echo "run.sh: package installation failed" >&2; exit 1; }

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUINTAPE_TESTS=OFF -DQUINTAPE_BENCH=OFF \
    || { echo "run.sh: configuring the build failed" >&2; exit 1; }
cmake --build build -j "$(nproc)" --target Quintape quintape-run \
    || { echo "run.sh: the build failed" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cat >&2 <<'MSG'
run.sh: Quintape is built (build/Quintape), but there is no display to open it on.
Set DISPLAY to a running X server, or run it under a virtual one:
    sudo apt-get install xvfb xauth && xvfb-run -a ./run.sh
MSG
    exit 1
fi
exec ./build/Quintape
