#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (a no-op where present).
set -euo pipefail
pkgs=(build-essential cmake g++ clang libncurses-dev libpng-dev zlib1g-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev tmux python3 python3-pyte
      console-setup-linux groff-base mandoc
      libcairo2-dev libfontconfig-dev fonts-dejavu-core libpugixml-dev clang-format
      hledger ledger poppler-utils)
# One query for all of them; apt is called only for what is missing.
installed=" $(dpkg-query -W -f='${db:Status-Abbrev}${Package}\n' "${pkgs[@]}" 2>/dev/null |
  awk '$1 == "ii" { printf "%s ", $2 }')"
missing=()
for p in "${pkgs[@]}"; do [[ $installed == *" $p "* ]] || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
