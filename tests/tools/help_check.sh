#!/usr/bin/env bash
# glyphwell-tool --help names each command once, followed by its arguments: a usage text that
# repeats the name reads "icon icon DIR" to the maintainer.
set -euo pipefail
help="$("$1" --help)"
commands="$(printf '%s\n' "$help" | grep -E '^  [a-z]' || true)"
[ -n "$commands" ] || { echo "help_check: no commands listed"; exit 1; }
repeated="$(printf '%s\n' "$commands" | grep -E '^  ([a-z-]+) \1( |$)' || true)"
[ -z "$repeated" ] || { echo "help_check: the name repeated in: $repeated"; exit 1; }
echo "help_check: ok"
