#!/usr/bin/env bash
# The desktop's and the browser's decoders make the same pictures, glyphs and sounds of every
# asset: asset_digest prints the same lines in both builds.
# Usage: asset_digest_test.sh DESKTOP_ASSET_DIGEST WEB_ASSET_DIGEST_JS
set -euo pipefail
desktop=$("$1")
web=$(node --no-experimental-fetch "$2")
if [[ "$desktop" != "$web" ]]; then
  echo "FAIL: the builds decode the assets differently (< desktop, > browser):"
  diff <(echo "$desktop") <(echo "$web") || true
  exit 1
fi
echo "$(wc -l <<<"$desktop") assets decode alike"
