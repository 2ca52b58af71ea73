#!/usr/bin/env bash
# The foundation's glyphwell-tool commands against the reference vectors: exact outputs, and a
# one-line error with a non-zero exit for bad input.
set -euo pipefail
tool="$1"
vectors="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$tool" sfmt 1234 2000 | cmp - "$vectors/sfmt/init_gen_rand-1234.txt"
"$tool" sfmt 4321 2000 | cmp - "$vectors/sfmt/init_gen_rand-4321.txt"
for packet in "$vectors"/quicklz/*.qlz; do
  input="${packet%.qlz}"
  "$tool" qlz compress < "$input" | cmp - "$packet"
  "$tool" qlz decompress < "$packet" | cmp - "$input"
done
[ "$(printf '' | "$tool" hash md5)" = "D41D8CD98F00B204E9800998ECF8427E" ]
[ "$(printf 'abc' | "$tool" hash sha1)" = "A9993E364706816ABA3E25717850C26C9CD0D89D" ]
[ "$(printf 'local-storage' | "$tool" hash md5)" = "417C0F279433E4DDDD8B7D18869AC63E" ]

# Refusals: non-zero exit, one line on stderr, nothing on stdout.
refuse() {
  if "$@" > "$work/out" 2> "$work/err" < "$work/in"; then
    echo "expected a failure: $*" >&2
    exit 1
  fi
  [ ! -s "$work/out" ] || { echo "output on failure: $*" >&2; exit 1; }
  [ "$(wc -l < "$work/err")" -eq 1 ] || { echo "not one error line: $*" >&2; cat "$work/err" >&2; exit 1; }
}
head -c 10 "$vectors/quicklz/hello.txt.qlz" > "$work/in"
refuse "$tool" qlz decompress
: > "$work/in"
refuse "$tool" sfmt 1234
refuse "$tool" sfmt -1 5
refuse "$tool" sfmt 12x 5
refuse "$tool" qlz squash
refuse "$tool" hash crc32
echo "foundation tools: all checks passed"
