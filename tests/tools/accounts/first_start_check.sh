#!/usr/bin/env bash
# The first start on an empty data folder, headless, as a player plays it: the splash gives way to
# the main menu with no sign-in dialog (no Google sign-in is configured, so the game plays on this
# device's profile), the daily spin pays on top of the 200 welcome coins, and the folder then holds a
# Google Play profile on a device uid. A second start on the same folder loads that profile: same id,
# same coins.
# usage: first_start_check.sh GLYPHWELL GLYPHWELL_TOOL
set -euo pipefail
game=$1
tool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "first_start_check: $*" >&2; exit 1; }

# The first start's daily spin comes up over the menu: the back key spins it and, once the reels
# rest, collects it; the tutorial that follows the first daily bonus closes on the back key too.
cat > "$work/walk.txt" <<'STEPS'
expect LUCKY SPIN
key escape
wait 12
key escape
expect HOW TO PLAY
key escape
expect PLAY
absent OOPS
absent LUCKY SPIN
press PLAY
wait 1
STEPS
# The second start, the same day: the spin is not due again.
cat > "$work/again.txt" <<'STEPS'
expect PLAY
absent OOPS
absent LUCKY SPIN
press PLAY
wait 1
STEPS

mkdir -p "$work/data"
"$game" --headless --data-dir "$work/data" --script "$work/walk.txt" > /dev/null 2> "$work/run1.txt" ||
  fail "first start: $(grep -v '^ - \|^\[STACK\]' "$work/run1.txt" | tail -3)"
"$tool" account show --data-dir "$work/data" > "$work/first.txt" || fail "account show failed"
grep -q "type: GOOGLEPLAY" "$work/first.txt" || fail "not a Google Play profile: $(cat "$work/first.txt")"
coins=$(sed -n 's/^    coins: \([0-9]*\)$/\1/p' "$work/first.txt")
# The welcome coins and the spin's prize (50 to 249 by default).
[ -n "$coins" ] && [ "$coins" -ge 250 ] && [ "$coins" -lt 450 ] ||
  fail "not the welcome coins and the spin's prize: $(cat "$work/first.txt")"
uid=$(sed -n 's/^  googleplay-uid: \([0-9a-f]\{40\}\)$/\1/p' "$work/first.txt")
[ -n "$uid" ] || fail "no device uid under googleplay-uid: $(cat "$work/first.txt")"
grep -q "    id: $uid" "$work/first.txt" || fail "the profile is not stored under its uid: $(cat "$work/first.txt")"

"$game" --headless --data-dir "$work/data" --script "$work/again.txt" > /dev/null 2> "$work/run2.txt" ||
  fail "second start: $(grep -v '^ - \|^\[STACK\]' "$work/run2.txt" | tail -3)"
"$tool" account show --data-dir "$work/data" > "$work/second.txt" || fail "account show failed"
grep -q "    id: $uid" "$work/second.txt" || fail "the second start has another profile: $(cat "$work/second.txt")"
grep -q "coins: $coins\$" "$work/second.txt" || fail "the second start changed the coins: $(cat "$work/second.txt")"
[ "$(grep -c '    id: ' "$work/second.txt")" -eq 1 ] || fail "a second profile was made: $(cat "$work/second.txt")"
echo "first_start_check: ok"
