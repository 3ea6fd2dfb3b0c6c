#!/usr/bin/env bash
# Regenerates the README's pictures in docs/screenshots/: prepares a household
# file HAUS.KTO in a temporary main directory by a scripted headless run, then
# opens a fresh copy of it for each picture. The date is fixed, so the
# pictures change only when the program's screens do.
#
# Usage: tools/screenshots.sh [--program PATH] [--check]
#   --program PATH  use this kassando instead of building one in build/
#   --check         write nothing; fail when a committed picture differs from
#                   what the program shows now
set -euo pipefail
cd "$(dirname "$0")/.."
program=""
check=""
while [ $# -gt 0 ]; do
  case $1 in
    --program) program=$2; shift 2 ;;
    --check) check=1; shift ;;
    *) echo "usage: tools/screenshots.sh [--program PATH] [--check]" >&2; exit 2 ;;
  esac
done
if [ -z "$program" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target kassando >/dev/null
  program=build/kassando
fi
committed=docs/screenshots
font=/usr/share/consolefonts/Uni2-VGA14.psf.gz
if [ ! -f "$font" ]; then
  echo "screenshots: no console font $font (Debian package console-setup-linux)" >&2
  exit 77  # a skip for the check under ctest
fi
if ! command -v pdftoppm >/dev/null; then
  echo "screenshots: no pdftoppm for the printout pictures (Debian package poppler-utils)" >&2
  exit 77
fi
today=20.03.95

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$committed
[ -n "$check" ] && out=$work/new
mkdir -p "$out"

# One headless session in the main directory $1 with the keys $2; the other
# arguments go to the program. A session whose keys run out ends unsaved.
session() {
  local main=$1 keys=$2
  shift 2
  "$program" --headless --today "$today" --main-dir "$main" --keys "$keys" "$@" >/dev/null
}

# One line of the entry dialog: amount, date, key letter (or ENTER for none),
# repetitions per year (or empty) and text, then the confirmation.
booking() {
  local amount=$1 date=$2 key=$3 reps=$4 text=$5
  local k=ENTER r=ENTER
  [ -n "$key" ] && k=$key
  [ -n "$reps" ] && r="\"$reps\" ENTER"
  printf '"%s" ENTER "%s" ENTER %s %s "%s" ENTER ENTER ' "$amount" "$date" "$k" "$r" "$text"
}

# A new file HAUS with three accounts; in the first a year of salary, rent
# and housekeeping money (a monthly transfer into account 3) as standing
# orders, bills, a transfer into the savings book and a comment; saved plain
# with F9 ENTER.
prepare_keys="ENTER \"haus\" ENTER ENTER "
prepare_keys+="ENTER \"Girokonto\" ENTER DOWN ENTER \"Sparbuch\" ENTER "
prepare_keys+="DOWN DOWN ENTER \"Haushaltskasse\" ENTER ESC "
prepare_keys+="ENTER ENTER "
prepare_keys+=$(booking 2450 01.04.94 L 12 Gehalt)
prepare_keys+=$(booking -980 03.04.94 M 12 Miete)
prepare_keys+=$(booking -85 15.05.94 E 6 Strom)
prepare_keys+="\"-600\" ENTER \"02.04.94\" ENTER H \"12\" ENTER \"Haushaltsgeld#\" ENTER \"3\" ENTER ENTER "
prepare_keys+=$(booking -1850 12.08.94 U "" Urlaub)
prepare_keys+=$(booking -1240.50 22.11.94 A "" "Auto Reparatur")
prepare_keys+=$(booking -600 15.12.94 G "" Weihnachten)
prepare_keys+=$(booking -412.30 12.01.95 V "" Versicherung)
prepare_keys+=$(booking -64.90 04.03.95 H "" Baumarkt)
prepare_keys+="\"-500\" ENTER \"05.03.95\" ENTER S ENTER \"Sparen#\" ENTER \"2\" ENTER ENTER "
prepare_keys+="ENTER K ENTER \"Kontoauszug geprüft\" ENTER ENTER "
prepare_keys+="ESC F9 ENTER"

prepared=$work/prepared
session "$prepared" "$prepare_keys"
[ -f "$prepared/HAUS.KTO" ] || { echo "screenshots: HAUS.KTO was not saved" >&2; exit 1; }

# shot NAME KEYS [text|graphics]: opens a fresh copy of the prepared main
# directory, presses KEYS and keeps the last screen shown as NAME.png.
shot() {
  local name=$1 keys=$2 kind=${3:-text}
  local dir=$work/$name
  rm -rf "$dir"
  mkdir -p "$dir/png"
  cp -r "$prepared" "$dir/main"
  local option=--screens-png
  [ "$kind" = graphics ] && option=--graphics-dir
  session "$dir/main" "$keys" "$option" "$dir/png" --screens "$dir/screens.jsonl"
  local last
  last=$(ls "$dir/png" | sort -t- -k2 -n | tail -1)
  [ -n "$last" ] || { echo "screenshots: no $kind screen for $name" >&2; exit 1; }
  cp "$dir/png/$last" "$out/$name.png"
  [ -n "$check" ] || echo "$out/$name.png"
}

# page NAME KEYS: like shot, but the keys end in a printout, printed as a
# PDF; its first page is kept as NAME.png.
page() {
  local name=$1 keys=$2
  local dir=$work/$name
  rm -rf "$dir"
  mkdir -p "$dir"
  cp -r "$prepared" "$dir/main"
  session "$dir/main" "$keys" --print-format pdf --printer "file:$dir/out.pdf"
  [ -f "$dir/out.pdf" ] || { echo "screenshots: no printout for $name" >&2; exit 1; }
  pdftoppm -r 80 -gray -png -singlefile -f 1 -l 1 "$dir/out.pdf" "$out/$name"
  [ -n "$check" ] || echo "$out/$name.png"
}

shot file-selection ""
shot main-menu "ENTER"
shot ledger "ENTER ENTER"
shot balance-chart "ENTER ENTER G 1" graphics
shot overview "ENTER F5"
shot kategorien 'ENTER F7 B M "980" ENTER B H "650" ENTER B E "50" ENTER'
page print-ledger 'ENTER ENTER P "1" ENTER ENTER "Kontoauszug 1995" ENTER'
page print-overview 'ENTER F5 P "Jahresabschluss 1994/95" ENTER'

if [ -n "$check" ]; then
  stale=0
  for picture in "$out"/*.png; do
    name=$(basename "$picture")
    if ! cmp -s "$picture" "$committed/$name"; then
      echo "screenshots: $committed/$name differs from the program's screen" >&2
      stale=1
    fi
  done
  [ $stale -eq 0 ] || { echo "screenshots: run tools/screenshots.sh and commit the pictures" >&2; exit 1; }
fi
