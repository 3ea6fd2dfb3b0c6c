#!/usr/bin/env bash
# tools/setup.sh against stand-ins for dpkg-query, apt-get, sudo and id on
# PATH: nothing is installed. Each case says which packages count as
# installed, the user id and whether apt-get fails, and what the script must
# then ask apt-get and how it must end.
set -uo pipefail
script=${SETUP_SCRIPT:-$(cd "$(dirname "$0")/../.." && pwd)/tools/setup.sh}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 passed=0

cat > "$work/dpkg-query" <<'STUB'
#!/usr/bin/env bash
# FAKE_INSTALLED: "all", "none" or "all but NAME". Exits 1 when any name
# asked for is not installed, as the real one does.
rc=0
for a in "$@"; do
  case $a in -*) continue ;; esac
  echo "$a" >> "$FAKE_ASKED"
  if [ "$FAKE_INSTALLED" = all ] || { [[ $FAKE_INSTALLED == "all but "* ]] && [ "$a" != "${FAKE_INSTALLED#all but }" ]; }; then
    echo "ii $a"
  else
    echo "dpkg-query: no packages found matching $a" >&2; rc=1
  fi
done
exit $rc
STUB
cat > "$work/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get $*" >> "$FAKE_CALLS"
[ "${FAKE_APT_FAIL:-}" = "$1" ] && { echo "E: Unable to locate package nothere" >&2; exit 100; }
exit 0
STUB
printf '#!/usr/bin/env bash\necho sudo >> "$FAKE_CALLS"\n"$@"\n' > "$work/sudo"
printf '#!/usr/bin/env bash\necho "$FAKE_UID"\n' > "$work/id"
chmod +x "$work"/*

run() { # args installed uid aptfail -> sets rc, err, calls, asked
  : > "$work/calls"; : > "$work/asked"
  err=$(PATH="$work:$PATH" FAKE_INSTALLED="$2" FAKE_UID="$3" FAKE_APT_FAIL="$4" \
        FAKE_CALLS="$work/calls" FAKE_ASKED="$work/asked" bash "$script" $1 2>&1 >/dev/null)
  rc=$?
  calls=$(cat "$work/calls")
  asked=$(tr '\n' ' ' < "$work/asked"); asked=${asked% }
}
fail() { echo "FAIL $1: $2"; failures=$((failures + 1)); }

run --tests all 0 ""
first=${asked%% *}
if [[ " $asked " != *" libgtest-dev "* ]]; then fail "--tests" "GoogleTest is not among the packages: $asked"; fi

# name | args | installed | uid | apt fails at | exit | calls wanted (\n between) | stderr holds
cases=(
  "all installed|--tests|all|0||0||"
  "one missing|--tests|all but $first|0||0|apt-get update -qq\napt-get install -y -qq $first|"
  "none installed|--tests|none|0||0|apt-get update -qq\napt-get install -y -qq ASKED|"
  "none installed, program only||none|0||0|apt-get update -qq\napt-get install -y -qq ASKED|"
  "apt-get install fails||none|0|install|1|apt-get update -qq\napt-get install -y -qq ASKED|Unable to locate package"
  "apt-get update fails||none|0|update|1|apt-get update -qq|Unable to locate package"
  "not root||none|1000||0|sudo\napt-get update -qq\nsudo\napt-get install -y -qq ASKED|"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name args installed uid aptfail rc_wanted want stderr_wanted <<<"$c"
  run "$args" "$installed" "$uid" "$aptfail"
  want=$(printf '%b' "${want//ASKED/$asked}")
  problem=""
  [ "$rc" = "$rc_wanted" ] || problem="exit $rc, wanted $rc_wanted."
  [ "$calls" = "$want" ] || problem="$problem calls [$calls], wanted [$want]."
  [ -z "$stderr_wanted" ] || [[ $err == *"$stderr_wanted"* ]] || problem="$problem apt-get's message not shown: $err."
  [ "$rc_wanted" = 0 ] || [[ $err == *"setup:"* ]] || problem="$problem no message of its own: $err."
  if [ "$name" = "none installed, program only" ] && [[ " $asked " == *" libgtest-dev "* ]]; then
    problem="$problem test packages asked without --tests: $asked."
  fi
  if [ -n "$problem" ]; then fail "$name" "$problem"; else passed=$((passed + 1)); fi
done
echo "setup: $passed passed, $failures failed"
[ $failures -eq 0 ]
