#!/usr/bin/env bash
# Installs the Debian packages that building and running the program need;
# with --tests also those the tests and the benchmarks need. Only what is
# missing is installed, with one apt-get update and one apt-get install.
set -euo pipefail

program_pkgs=(build-essential cmake g++ pkg-config libncurses-dev libpng-dev zlib1g-dev
              libcairo2-dev libfontconfig-dev fonts-dejavu-core libpugixml-dev
              console-setup-linux libsodium-dev libxxhash-dev libcsv-dev libexpat1-dev)
test_pkgs=(clang clang-format libgtest-dev libgmock-dev googletest libbenchmark-dev
           tmux python3 python3-pyte groff-base mandoc hledger ledger poppler-utils)

pkgs=("${program_pkgs[@]}")
case "${1:-}" in
  "") ;;
  --tests) pkgs+=("${test_pkgs[@]}") ;;
  *) echo "usage: tools/setup.sh [--tests]" >&2; exit 2 ;;
esac

# dpkg-query exits 1 when any of the names is not installed, which is the
# case this script is for: its listing of the others is still what counts.
listing=$(dpkg-query -W -f='${db:Status-Abbrev}${Package}\n' "${pkgs[@]}" 2>/dev/null || true)
installed=" $(awk '$1 == "ii" { printf "%s ", $2 }' <<<"$listing")"
missing=()
for p in "${pkgs[@]}"; do [[ $installed == *" $p "* ]] || missing+=("$p"); done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
apt() {
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" ||
    { echo "setup: apt-get $1 failed; the packages ${missing[*]} are not installed" >&2; exit 1; }
}
echo "setup: installing ${missing[*]}" >&2
apt update -qq
apt install -y -qq "${missing[@]}"
