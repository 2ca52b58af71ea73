#!/usr/bin/env bash
# End to end on one machine: the stand-in backend, two data folders signed in as the same stand-in
# player, and what `glyphwell-tool account show` reports of each (never a token).
# usage: account_tools_check.sh GLYPHWELL GLYPHWELL_TOOL
set -euo pipefail
game=$1
tool=$2
work=$(mktemp -d)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "account_tools_check: $*" >&2; exit 1; }

"$tool" backend serve --port 0 --db "$work/backend.db" > "$work/serve.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do grep -q listening "$work/serve.log" && break; sleep 0.05; done
url=$(grep -o 'http://127.0.0.1:[0-9]*' "$work/serve.log") || fail "the stand-in did not start: $(cat "$work/serve.log")"

mkdir -p "$work/A" "$work/B"
"$game" --headless --frames 6000 --data-dir "$work/A" --backend-url "$url" --stand-in-sign-in google:p7 \
  > /dev/null 2>&1 || fail "device A did not run"
"$tool" account show --data-dir "$work/A" > "$work/A.txt" || fail "account show A failed"
grep -q "googleplay-uid: p7" "$work/A.txt" || fail "A: no Google uid: $(cat "$work/A.txt")"
grep -q "type: GOOGLEPLAY" "$work/A.txt" || fail "A: wrong type: $(cat "$work/A.txt")"
grep -q "coins: 200" "$work/A.txt" || fail "A: no welcome coins: $(cat "$work/A.txt")"

# Device B finds the account the backend keeps, with A's profile (saved right after A's sign-in).
"$game" --headless --frames 6000 --data-dir "$work/B" --backend-url "$url" --stand-in-sign-in google:p7 \
  > /dev/null 2>&1 || fail "device B did not run"
"$tool" account show --data-dir "$work/B" > "$work/B.txt" || fail "account show B failed"
grep -q "coins: 200" "$work/B.txt" || fail "B: not A's profile: $(cat "$work/B.txt")"
# A's profile carries A's sign-in time; B, finding it in the cloud, keeps it. (The last change differs
# when each device takes its own first daily bonus after the copy was saved.)
login_time() { "$tool" store get accounts p7 --data-dir "$1" | grep -o '"_lastLoginTime":"[^"]*"'; }
a_login=$(login_time "$work/A") || fail "A: no stored profile"
b_login=$(login_time "$work/B") || fail "B: no stored profile"
[ "$a_login" = "$b_login" ] || fail "B's profile is not A's: $a_login / $b_login"

if grep -q "standin:" "$work/A.txt" "$work/B.txt"; then fail "account show printed a credential"; fi

# A bounded headless run keeps real time while a request is open: 300 frames (5 s of game time) still
# see the sign-in through when the backend takes 3 s to answer it, however fast the frames are.
"$tool" backend serve --port 0 --db "$work/slow.db" --fail slow:1 > "$work/slow.log" 2>&1 &
slow_pid=$!
for _ in $(seq 100); do grep -q listening "$work/slow.log" && break; sleep 0.05; done
slow_url=$(grep -o 'http://127.0.0.1:[0-9]*' "$work/slow.log") || fail "the slow stand-in did not start"
mkdir -p "$work/C"
"$game" --headless --frames 300 --data-dir "$work/C" --backend-url "$slow_url" --stand-in-sign-in google:p8 \
  > /dev/null 2>&1 || fail "device C did not run"
kill "$slow_pid" 2>/dev/null || true
wait "$slow_pid" 2>/dev/null || true
"$tool" account show --data-dir "$work/C" > "$work/C.txt" || fail "account show C failed"
grep -q "googleplay-uid: p8" "$work/C.txt" && grep -q "coins: 200" "$work/C.txt" ||
  fail "C: the run ended before the slow sign-in answered: $(cat "$work/C.txt")"

# Bad options are refused with a clear line and exit code 2.
set +e
"$game" --headless --frames 1 --stand-in-sign-in twitter:x > /dev/null 2> "$work/err.txt"; rc=$?
[ $rc -eq 2 ] && grep -q "stand-in-sign-in" "$work/err.txt" || fail "a bad stand-in kind was not refused ($rc)"
"$game" --headless --frames 1 --backend-url ftp://x > /dev/null 2> "$work/err.txt"; rc=$?
[ $rc -eq 2 ] && grep -q "backend-url" "$work/err.txt" || fail "a non-web backend address was not refused ($rc)"
"$tool" account show --data-dir "$work/none" > /dev/null 2>&1; rc=$?
[ $rc -ne 0 ] || fail "account show of a missing folder succeeded"
"$tool" backend serve --port 70000 --db "$work/x.db" > /dev/null 2>&1; rc=$?
[ $rc -ne 0 ] || fail "a bad port was accepted"
set -e
echo "account_tools_check: ok"
