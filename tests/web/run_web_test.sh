#!/usr/bin/env bash
# Runs one of the web page's node tests against the page that
# tools/build_web.sh built (test.sh builds it before the tests run).
# Usage: run_web_test.sh core|page SOURCE_DIR QUINTAPE_RUN PEER_CASES_DIR
# Exits 77 (skipped), saying why, when the page or a tool was not built or
# installed.
set -uo pipefail
kind=$1 source=$2 quintape_run=$3 peers=$4
site=$source/build-web/site
modules=$source/build-web/node/node_modules
skip() {
    echo "SKIPPED: $*"
    exit 77
}
command -v node >/dev/null || skip "node is not installed"
[ -f "$site/quintape.wasm" ] || skip "no $site/quintape.wasm: run tools/build_web.sh"
case $kind in
core)
    exec node "$source/tests/web/core_agreement.test.mjs" "$quintape_run" "$site/quintape.wasm" \
        "$source/examples" "$peers"
    ;;
page)
    [ -x /usr/bin/chromium ] || skip "Debian's chromium is not installed"
    [ -d "$modules/puppeteer-core" ] || skip "no $modules: run tools/web_test_modules.sh"
    exec node "$source/tests/web/page.test.mjs" "$site" "$quintape_run" "$source/examples" \
        "$source/build-web/node"
    ;;
esac
echo "unknown test $kind" >&2
exit 2
