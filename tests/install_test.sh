#!/usr/bin/env bash
# Installs the built tree into a temporary prefix and checks what a user gets:
# a kassando that starts from there and the man page where man finds it.
# Usage: install_test.sh BUILD-DIR SOURCE-DIR
set -euo pipefail
build=$1 source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "install: $*" >&2; exit 1; }

[ -x "$prefix/bin/kassando" ] || fail "no $prefix/bin/kassando"
version=$("$prefix/bin/kassando" --version) || fail "kassando --version failed"
[[ $version =~ ^kassando\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$version'"

page=$prefix/share/man/man1/kassando.1
[ -f "$page" ] || fail "no man page at $page"
cmp -s "$page" "$source/kassando.1" || fail "the installed man page is not kassando.1"

# The installed program works on its own: a headless start in an empty main
# directory creates its settings there.
main=$prefix/main
"$prefix/bin/kassando" --headless --today 20.03.95 --main-dir "$main" --keys "" \
  || fail "a headless start of the installed program failed"
for f in KSD.TMP KSD-PRT.INI; do [ -f "$main/$f" ] || fail "no $f in $main"; done
echo "installed into $prefix: $version"
