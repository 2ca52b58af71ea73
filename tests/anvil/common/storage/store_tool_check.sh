#!/usr/bin/env bash
# glyphwell-tool store/profile commands, end to end. "store encrypt" output is decrypted here with
# OpenSSL (PBKDF2 from `openssl kdf`, DES-CBC from the legacy provider), an implementation that
# shares no code with ours. Usage: store_tool_check.sh TOOL VECTORS_DIR
set -euo pipefail
tool=$1
vectors=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # check NAME COMMAND...: the command must succeed
  if ! "${@:2}"; then echo "FAIL: $1"; failures=$((failures + 1)); fi
}
refused() { # refused NAME COMMAND...: must exit non-zero with one line on stderr
  local status=0
  "${@:2}" >"$work/out" 2>"$work/err" || status=$?
  if [[ $status -eq 0 || $(wc -l <"$work/err") -ne 1 ]]; then
    echo "FAIL: $1 (status $status, stderr: $(cat "$work/err"))"; failures=$((failures + 1))
  fi
}

entry=$vectors/store/settings-music-off.entry
document=$vectors/store/settings-music-off.json

# Decrypting the reference entry gives the reference document byte for byte.
"$tool" store decrypt <"$entry" >"$work/decrypted"
check "decrypt reference entry" cmp -s "$work/decrypted" "$document"

# Two encryptions of one document differ, and both decrypt (with OpenSSL) to it.
"$tool" store encrypt <"$document" >"$work/e1"
"$tool" store encrypt <"$document" >"$work/e2"
check "two encryptions differ" bash -c "! cmp -s '$work/e1' '$work/e2'"
passphrase=$(printf %s com.quenlit.glyphwell | sha256sum | cut -d' ' -f1 | tr a-f A-F)
openssl_decrypt() { # entry file -> plain text on stdout
  base64 -d <"$1" >"$work/raw"
  local iv key
  iv=$(head -c 8 "$work/raw" | xxd -p)
  tail -c +9 "$work/raw" >"$work/ct"
  key=$(openssl kdf -keylen 8 -kdfopt digest:SHA1 -kdfopt "pass:$passphrase" -kdfopt "hexsalt:$iv" \
        -kdfopt iter:512 PBKDF2 | tr -d ':')
  openssl enc -d -des-cbc -provider legacy -provider default -K "$key" -iv "$iv" -in "$work/ct"
}
if printf x | openssl enc -des-cbc -provider legacy -provider default -K 0011223344556677 -iv 0011223344556677 \
     >/dev/null 2>&1; then
  for e in e1 e2; do
    openssl_decrypt "$work/$e" >"$work/$e.plain"
    check "OpenSSL decrypts $e to the document" cmp -s "$work/$e.plain" "$document"
  done
else
  echo "SKIP: OpenSSL without the legacy provider; independent decryption not checked"
fi

# --package-id chooses the passphrase's source, both ways.
"$tool" store encrypt --package-id com.example.other <"$document" >"$work/other"
"$tool" store decrypt --package-id com.example.other <"$work/other" >"$work/other.plain"
check "another package id round trip" cmp -s "$work/other.plain" "$document"
refused "entry of another package id under the default" bash -c "'$tool' store decrypt <'$work/other'"

# Bad entries and documents are refused with one line.
refused "decrypt non-Base64" bash -c "echo 'not an entry' | '$tool' store decrypt"
refused "decrypt under another package id" bash -c "'$tool' store decrypt --package-id com.example.other <'$entry'"
refused "decrypt a damaged entry" bash -c "head -c 40 '$entry' | '$tool' store decrypt"
refused "encrypt JSON that is not a store" bash -c "echo '{\"settings\":{}}' | '$tool' store encrypt"
refused "unknown action" "$tool" store frobnicate

# A data folder: set, get, dump; and a store it cannot read is never overwritten.
data=$work/data
mkdir -p "$data"
check "set" "$tool" store set Settings data '{"_music":false}' --data-dir "$data"
check "set second" "$tool" store set accounts offline-uid u-1 --data-dir "$data"
check "get" bash -c "[[ \$('$tool' store get settings data --data-dir '$data') == '{\"_music\":false}' ]]"
refused "get a missing key" "$tool" store get settings nope --data-dir "$data"
"$tool" store dump --data-dir "$data" >"$work/dump"
check "dump is pretty-printed and in insertion order" \
  python3 -c "import json,sys; d=json.load(open('$work/dump')); assert list(d)==['_timestamp','_data']; assert list(d['_data'])==['settings','accounts']; assert '\n  ' in open('$work/dump').read()"
cp "$data/preferences.json" "$work/before.json"
refused "set under another package id" "$tool" store set a b c --data-dir "$data" --package-id com.example.other
check "refused set left the file alone" cmp -s "$data/preferences.json" "$work/before.json"
refused "dump without data folder" "$tool" store dump --data-dir "$work/missing"
refused "encrypt a deeply nested document" \
  bash -c "python3 -c \"print('{\\\"_data\\\":' + '['*200000 + ']'*200000 + '}')\" | '$tool' store encrypt"
refused "set bytes that are not UTF-8" "$tool" store set a b $'\xff\xfe' --data-dir "$data"

# Writes never go through links: a link planted at the old temporary name is left alone, and a
# preferences file that is a link (or a folder) is refused with one line and a non-zero exit.
echo precious >"$work/victim"
ln -s ../victim "$data/preferences.json.tmp"
check "set beside a planted link" "$tool" store set a b c --data-dir "$data"
check "the link's target is untouched" bash -c "[[ \$(cat '$work/victim') == precious ]]"
check "the file is not a link" test ! -L "$data/preferences.json"
check "the value is stored" bash -c "[[ \$('$tool' store get a b --data-dir '$data') == c ]]"
mv "$data/preferences.json" "$work/real.json"
cp "$work/real.json" "$work/real.before"
ln -s ../real.json "$data/preferences.json"
refused "set through a link" "$tool" store set a b d --data-dir "$data"
check "the link's target is unchanged" cmp -s "$work/real.json" "$work/real.before"
rm "$data/preferences.json"
mkdir "$data/preferences.json"
refused "set over a folder" "$tool" store set a b d --data-dir "$data"

# Profiles: the compressed new profile is the reference QuickLZ packet in Base64.
"$tool" profile new >"$work/profile.json"
check "new profile" bash -c "[[ \$(cat '$work/profile.json') == \"\$(cat '$vectors/quicklz/new-profile.json')\" ]]"
"$tool" profile compress <"$vectors/quicklz/profile-level-40.json" >"$work/compressed"
check "compress matches the reference packet" \
  bash -c "[[ \$(cat '$work/compressed') == \"\$(base64 -w0 '$vectors/quicklz/profile-level-40.json.qlz')\" ]]"
"$tool" profile decompress <"$work/compressed" >"$work/decompressed"
check "decompress gives the profile back" \
  bash -c "[[ \$(cat '$work/decompressed') == \"\$(cat '$vectors/quicklz/profile-level-40.json')\" ]]"
refused "compress non-profile" bash -c "echo '[1,2]' | '$tool' profile compress"
refused "decompress garbage" bash -c "echo 'zzzz' | '$tool' profile decompress"

if [[ $failures -ne 0 ]]; then echo "$failures check(s) failed"; exit 1; fi
echo "store and profile tool checks passed"
