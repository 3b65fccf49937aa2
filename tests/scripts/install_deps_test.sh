#!/usr/bin/env bash
# scripts/install-deps against stand-ins: which packages count as installed, who the user
# is, whether sudo exists, lets the user in and whether apt succeeds are all set per case.
# Then a real user other than root (as root: a scratch uid by setpriv), with no sudo on its
# PATH, runs install-deps, scripts/run and scripts/test of a copy of the scripts whose cmake,
# ctest, test-whole, web and program are stand-ins: they stop with the line to run as root,
# or build against what is there when asked to.
set -uo pipefail
script=$1
scripts=$(dirname "$script")
work=$(mktemp -d "${TMPDIR:-/tmp}/install-deps-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# Only the commands the script needs, so that a sudo on this machine stays out of sight.
mkdir -p "$work/bin" "$work/stubs"
for c in bash env grep sort xargs mktemp tail rm sed printf cat dirname nproc mkdir true; do
  ln -s "$(type -P "$c")" "$work/bin/$c"
done
cat >"$work/stubs/dpkg-query" <<'STUB'
#!/usr/bin/env bash
pkg=${!#}
for m in ${STUB_MISSING:-}; do [ "$m" = "$pkg" ] && exit 1; done
printf 'install ok installed'
STUB
mkdir -p "$work/idstub"
cat >"$work/idstub/id" <<'STUB'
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
while [[ ${1:-} == -* ]]; do shift; done
[ $# -eq 0 ] || exec "$@"
STUB
mkdir -p "$work/refusing-sudo"
cat >"$work/refusing-sudo/sudo" <<'STUB'
#!/usr/bin/env bash
echo "sudo $*" >>"$STUB_CALLS"
echo "sudo: a password is required" >&2
exit 1
STUB
ln -s "$(command -v seq)" "$work/bin/seq"
chmod +x "$work/stubs/"* "$work/idstub/id" "$work/with-sudo/sudo" "$work/refusing-sudo/sudo"

# check NAME EXPECTED_STATUS OUTPUT_PATTERN [VAR=value...] -- ARGS...
check() {
  local name=$1 want=$2 pattern=$3
  shift 3
  local envs=()
  while [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  : >"$work/calls"
  local out rc
  out=$(env -i PATH="${CHECK_PATH:-$work/stubs:$work/idstub:$work/bin}" TMPDIR="$work" STUB_CALLS="$work/calls" \
    "${envs[@]}" bash "$script" "$@" 2>&1 </dev/null)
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

PATH_WITH_SUDO="$work/stubs:$work/idstub:$work/with-sudo:$work/bin"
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

no_apt() {
  ! grep -q "apt-get" "$work/calls" || { echo "FAIL $1: apt was called"; failures=$((failures + 1)); }
}

CHECK_PATH="$work/stubs:$work/idstub:$work/refusing-sudo:$work/bin" \
  check "sudo refuses this user" 3 "^    apt-get install --no-install-recommends cmake$" \
  STUB_UID=1000 STUB_MISSING=cmake -- build
grep -q "sudo does not let it in without a password" <<<"$LAST_OUT" ||
  { echo "FAIL sudo refuses: no reason given"; echo "$LAST_OUT"; failures=$((failures + 1)); }
no_apt "sudo refuses"

check "only what the build can do without" 0 "none of them is needed to build" \
  STUB_UID=1000 "STUB_MISSING=xvfb lintian" -- test
grep -q "^    apt-get install --no-install-recommends lintian xvfb$" <<<"$LAST_OUT" ||
  { echo "FAIL optional: no install line"; echo "$LAST_OUT"; failures=$((failures + 1)); }
no_apt "optional only"

check "a set needed once and optional once is needed" 3 "install --no-install-recommends lintian$" \
  STUB_UID=1000 STUB_MISSING=lintian -- test package
check "--no-install, as root" 0 "build needs: it may stop" STUB_MISSING=cmake -- --no-install build
no_apt "--no-install"
check "MORVEK_NO_INSTALL=1" 0 "apt-get install --no-install-recommends cmake" \
  STUB_MISSING=cmake MORVEK_NO_INSTALL=1 -- build
no_apt "MORVEK_NO_INSTALL=1"
check "unknown option" 2 "unknown option '--frobnicate'" -- --frobnicate

# A real user without root: the scripts' copies, stand-ins for cmake, ctest, test-whole, the
# browser build's script and the program, and no sudo (nor the id stand-in) on its PATH.
repo="$work/repo"
mkdir -p "$repo/scripts" "$repo/build/release/app" "$work/tools" "$work/utmp"
cp "$scripts/run" "$scripts/test" "$scripts/install-deps" "$repo/scripts/"
for stub in cmake ctest; do
  printf '#!/usr/bin/env bash\necho "%s $*" >>"$STUB_CALLS"\n' "$stub" >"$work/tools/$stub"
done
printf '#!/usr/bin/env bash\necho "test-whole $*" >>"$STUB_CALLS"\n' >"$repo/scripts/test-whole"
printf '#!/usr/bin/env bash\necho "web $*" >>"$STUB_CALLS"\n' >"$repo/scripts/web"
printf '#!/usr/bin/env bash\necho "morvek $*" >>"$STUB_CALLS"\n' >"$repo/build/release/app/morvek"
ln -s "$(command -v id)" "$work/tools/id"
chmod +x "$work/tools/cmake" "$work/tools/ctest" "$repo/scripts/"* "$repo/build/release/app/morvek"
chmod 1777 "$work/utmp"
chmod 0755 "$work" "$work/bin" "$work/stubs" "$work/tools" "$repo" "$repo/scripts"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=("$(command -v setpriv)" --reuid=65534 --regid=65534 --clear-groups)
fi
# user_run NAME EXPECTED_STATUS OUTPUT_PATTERN [VAR=value...] -- COMMAND...
user_run() {
  local name=$1 want=$2 pattern=$3
  shift 3
  local envs=()
  while [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  : >"$work/calls"
  chmod 0666 "$work/calls"
  local out rc
  out=$(cd "$work/utmp" && "${as_user[@]}" env -i PATH="$work/stubs:$work/tools:$work/bin" \
    TMPDIR="$work/utmp" HOME="$work/utmp" STUB_CALLS="$work/calls" "${envs[@]}" "$@" 2>&1 </dev/null)
  rc=$?
  if [ "$rc" -ne "$want" ] || ! grep -Eq -- "$pattern" <<<"$out"; then
    echo "FAIL $name: status $rc (want $want), output:"
    echo "$out"
    failures=$((failures + 1))
  fi
}
called() {
  grep -q -- "$2" "$work/calls" || { echo "FAIL $1: no '$2' among"; cat "$work/calls"; failures=$((failures + 1)); }
}
if [ ${#as_user[@]} -gt 0 ] && ! "${as_user[@]}" test -x "$repo/scripts/run"; then
  echo "SKIP the real user: uid 65534 cannot reach $work (a parent of TMPDIR is closed to it)"
else
  user_run "real user, no sudo" 3 "^    apt-get install --no-install-recommends g\+\+$" \
    STUB_MISSING=g++ -- bash "$repo/scripts/install-deps" build
  no_apt "real user"
  user_run "scripts/run stops" 3 "MORVEK_NO_INSTALL=1" STUB_MISSING=g++ -- "$repo/scripts/run" --version
  ! grep -q cmake "$work/calls" || { echo "FAIL scripts/run went on to build"; failures=$((failures + 1)); }
  user_run "scripts/run --no-install" 0 "going on without g\+\+" STUB_MISSING=g++ -- \
    "$repo/scripts/run" --no-install --version
  called "scripts/run --no-install" "cmake --build $repo/build/release"
  called "scripts/run --no-install" "^morvek --version$"
  user_run "scripts/run, only what the build can do without" 0 "none of them is needed" \
    STUB_MISSING=libegl1 -- "$repo/scripts/run" --headless
  called "scripts/run, optional" "^morvek --headless$"
  user_run "scripts/test, MORVEK_NO_INSTALL=1" 0 "going on without" STUB_MISSING=clang \
    MORVEK_NO_INSTALL=1 -- "$repo/scripts/test"
  called "scripts/test" "^ctest --test-dir build/asan"
  called "scripts/test" "^test-whole build/ci"
  called "scripts/test" "^web test$"
  user_run "scripts/test stops" 3 "as root, run" STUB_MISSING=clang -- "$repo/scripts/test"
  ! grep -q cmake "$work/calls" || { echo "FAIL scripts/test went on to build"; failures=$((failures + 1)); }
fi

[ "$failures" -eq 0 ] && echo "install-deps: all cases pass"
exit "$failures"
