#!/usr/bin/env bash
# scripts/install-deps against stand-ins: which packages count as installed, who the user
# is, whether sudo exists and whether apt succeeds are all set per case.
set -uo pipefail
script=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/install-deps-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# Only the commands the script needs, so that a sudo on this machine stays out of sight.
mkdir -p "$work/bin" "$work/stubs"
for c in bash env grep sort xargs mktemp tail rm sed printf cat dirname; do
  ln -s "$(command -v "$c")" "$work/bin/$c"
done
cat >"$work/stubs/dpkg-query" <<'STUB'
#!/usr/bin/env bash
pkg=${!#}
for m in ${STUB_MISSING:-}; do [ "$m" = "$pkg" ] && exit 1; done
printf 'install ok installed'
STUB
cat >"$work/stubs/id" <<'STUB'
#!/usr/bin/env bash
echo "${STUB_UID:-0}"
STUB
cat >"$work/stubs/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get $*" >>"$STUB_CALLS"
for i in $(seq 1 200); do echo "Get:$i some noise"; done
[ "$1" = update ] || [ "${STUB_APT_RC:-0}" -eq 0 ] || { echo "E: Unable to locate package"; exit 100; }
STUB
mkdir -p "$work/with-sudo"
cat >"$work/with-sudo/sudo" <<'STUB'
#!/usr/bin/env bash
echo "sudo" >>"$STUB_CALLS"
exec "$@"
STUB
ln -s "$(command -v seq)" "$work/bin/seq"
chmod +x "$work/stubs/"* "$work/with-sudo/sudo"

# check NAME EXPECTED_STATUS OUTPUT_PATTERN [VAR=value...] -- ARGS...
check() {
  local name=$1 want=$2 pattern=$3
  shift 3
  local envs=()
  while [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  : >"$work/calls"
  local out rc
  out=$(env -i PATH="$work/stubs:$work/bin" TMPDIR="$work" STUB_CALLS="$work/calls" "${envs[@]}" \
    bash "$script" "$@" 2>&1)
  rc=$?
  if [ "$rc" -ne "$want" ] || ! grep -Eq -- "$pattern" <<<"$out"; then
    echo "FAIL $name: status $rc (want $want), output:"
    echo "$out"
    failures=$((failures + 1))
  fi
  LAST_OUT=$out
}

check "unknown set" 2 "unknown set 'nosuch'" -- nosuch
check "all present" 0 "all present" -- build test
[ ! -s "$work/calls" ] || { echo "FAIL all present: apt was called"; failures=$((failures + 1)); }

check "check only" 3 "as root, run: apt-get install --no-install-recommends llvm-14$" \
  STUB_MISSING=llvm-14 -- --check test
[ ! -s "$work/calls" ] || { echo "FAIL check only: apt was called"; failures=$((failures + 1)); }
check "build set leaves test packages alone" 0 "all present" STUB_MISSING=llvm-14 -- build

check "user without sudo" 3 "^    apt-get install --no-install-recommends cmake g\+\+$" \
  STUB_UID=1000 "STUB_MISSING=g++ cmake" -- build
grep -q "install sudo" <<<"$LAST_OUT" || { echo "FAIL user without sudo: no advice"; failures=$((failures + 1)); }
[ ! -s "$work/calls" ] || { echo "FAIL user without sudo: apt was called"; failures=$((failures + 1)); }

PATH_WITH_SUDO="$work/stubs:$work/with-sudo:$work/bin"
: >"$work/calls"
out=$(env -i PATH="$PATH_WITH_SUDO" TMPDIR="$work" STUB_CALLS="$work/calls" STUB_UID=1000 STUB_MISSING=cmake \
  bash "$script" build 2>&1)
[ $? -eq 0 ] && grep -q "^sudo$" "$work/calls" ||
  { echo "FAIL user with sudo: $out"; cat "$work/calls"; failures=$((failures + 1)); }

check "root installs, one line per stage" 0 "install-deps: done" STUB_MISSING=llvm-14 -- test
lines=$(wc -l <<<"$LAST_OUT")
[ "$lines" -le 4 ] || { echo "FAIL one line per stage: $lines lines"; echo "$LAST_OUT"; failures=$((failures + 1)); }
grep -q "install -y --no-install-recommends llvm-14" "$work/calls" ||
  { echo "FAIL root installs: apt calls"; cat "$work/calls"; failures=$((failures + 1)); }

check "apt fails: log shown" 4 "E: Unable to locate package" STUB_MISSING=llvm-14 STUB_APT_RC=100 -- test
grep -q "installing llvm-14 failed; the last lines of $work/morvek-install-deps" <<<"$LAST_OUT" ||
  { echo "FAIL apt fails: the log is not named"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "install-deps: all cases pass"
exit "$failures"
