#!/usr/bin/env bash
# The man page renders without a warning from mandoc's lint and from groff.
# Exits 77 (skipped) when neither tool is installed.
# Usage: man_page_lint.sh PAGE
set -uo pipefail
page=$1
checked=0 status=0
if command -v mandoc >/dev/null; then
  checked=1
  out=$(mandoc -T lint "$page" 2>&1)
  if [ -n "$out" ]; then
    echo "mandoc -T lint:" >&2
    echo "$out" >&2
    status=1
  fi
fi
if command -v groff >/dev/null; then
  checked=1
  out=$(groff -ww -man -Tutf8 "$page" 2>&1 >/dev/null)
  if [ -n "$out" ]; then
    echo "groff -ww -man:" >&2
    echo "$out" >&2
    status=1
  fi
fi
[ $checked -eq 1 ] || { echo "neither mandoc nor groff is installed" >&2; exit 77; }
exit $status
