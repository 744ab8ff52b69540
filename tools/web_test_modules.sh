#!/usr/bin/env bash
# Installs the npm packages that drive the web page's browser tests
# (puppeteer-core, pointed at Debian's Chromium, and axe-core) into
# build-web/node, exactly as tests/web/package-lock.json pins them. Nothing
# downloads a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
dest=build-web/node
mkdir -p "$dest"
if ! cmp -s tests/web/package-lock.json "$dest/package-lock.json" || [ ! -d "$dest/node_modules" ]; then
    cp tests/web/package.json tests/web/package-lock.json "$dest/"
    (cd "$dest" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts)
fi
