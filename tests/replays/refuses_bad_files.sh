#!/usr/bin/env bash
# quorvel-replay meets files it cannot play: each gives exactly one line that names the file
# and the fault, and exit status 1.
# Usage: refuses_bad_files.sh SCRATCH_DIR QUORVEL_REPLAY (after the emulator that runs it, if any)
set -euo pipefail
dir=$1
program=("${@:2}")
rm -rf "$dir"
mkdir -p "$dir"

# A sound replay made by hand: header, the one-byte payload (an empty start-up, no steps) in a
# stored zlib block, and the CRC-32, which gzip's trailer happens to carry.
body="$dir/body"
printf 'QVREPLAY\x01\x00\x00\x00\x07\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x0c\x00\x00\x00' >"$body"
printf '\x78\x01\x01\x01\x00\xfe\xff\x00\x00\x01\x00\x01' >>"$body"
{ cat "$body"; gzip -c "$body" | tail -c 8 | head -c 4; } >"$dir/sound.qrep"

printf 'just some text, long enough to be more than a header\n' >"$dir/foreign.qrep"
head -c 30 "$dir/sound.qrep" >"$dir/truncated.qrep"
printf 'QVREPLAY\x63\x00\x00\x00' >"$dir/newer.qrep"
head -c 24 /dev/zero >>"$dir/newer.qrep"
cp "$dir/sound.qrep" "$dir/damaged.qrep"
printf '\x02' | dd of="$dir/damaged.qrep" bs=1 seek=32 conv=notrunc status=none

failures=0
expect() {
  local file=$1 message=$2
  local output status=0
  output=$("${program[@]}" check "$file" 2>&1) || status=$?
  if [[ $status -ne 1 || "$output" != "$message" ]]; then
    echo "FAIL $file: status $status, printed:"
    echo "$output"
    echo "expected status 1 and: $message"
    failures=$((failures + 1))
  fi
}

expect "$dir/missing.qrep" "$dir/missing.qrep: cannot open file"
expect "$dir/foreign.qrep" "$dir/foreign.qrep: not a Quorvel replay"
expect "$dir/truncated.qrep" "$dir/truncated.qrep: truncated replay"
expect "$dir/newer.qrep" "$dir/newer.qrep: replay version 99 is newer than this program reads (1)"
expect "$dir/damaged.qrep" "$dir/damaged.qrep: damaged replay (checksum mismatch)"
exit $((failures > 0))
