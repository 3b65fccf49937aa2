#!/usr/bin/env bash
# The Debian package as a new user gets it: built from this tree by scripts/package, checked
# by lintian, unpacked into a scratch root and moved elsewhere there (the program finds its
# resources beside itself), its file list checked, and the installed program run headless
# from the menu through a level. Skipped (77) where the Debian tools are missing.
# Usage: package_test.sh REPO BUILD_DIR
set -uo pipefail
repo=$1
build=$2
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/install-deps test brings it)"
    exit 77
  fi
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/morvek-package-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

deb=$("$repo/scripts/package" --from-build "$build" "$scratch/out" | tail -n 1) ||
  fail "scripts/package failed"
[ -f "$deb" ] || fail "no package at '$deb'"

# Every file outside the resources folder is one of these, and each of these is there.
expected=(
  usr/games/morvek
  usr/share/applications/morvek.desktop
  usr/share/metainfo/morvek.metainfo.xml
  usr/share/icons/hicolor/48x48/apps/morvek.png
  usr/share/icons/hicolor/128x128/apps/morvek.png
  usr/share/icons/hicolor/256x256/apps/morvek.png
  usr/share/icons/hicolor/scalable/apps/morvek.svg
  usr/share/man/man6/morvek.6.gz
  usr/share/doc/morvek/copyright
  usr/share/doc/morvek/changelog.gz
)
files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort)
for f in "${expected[@]}" usr/share/morvek/config/apple_preload usr/share/morvek/tex/symbol_tex.plist; do
  grep -qx "$f" <<<"$files" || fail "the package lacks $f"
done
stray=$(grep -v '^usr/share/morvek/' <<<"$files" | grep -vxF -f <(printf '%s\n' "${expected[@]}"))
[ -z "$stray" ] || fail "unexpected files in the package: $stray"
owners=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv | awk '{print $2}' | sort -u)
[ "$owners" = "root/root" ] || fail "files not owned by root: $owners"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libc6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
# Read whole before grep: grep -q stops at the first match, and with pipefail the writer's
# broken pipe would fail a good package.
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/morvek/copyright)
grep -q "Noto Color Emoji" <<<"$copyright" || fail "the copyright file does not carry the resources' credits"

dpkg-deb -x "$deb" "$scratch/root" || fail "dpkg-deb -x failed"
mv "$scratch/root/usr" "$scratch/root/moved"
program="$scratch/root/moved/games/morvek"
version=$("$program" --version) || fail "--version failed"
grep -qx "resources $scratch/root/moved/share/morvek/" <<<"$version" ||
  fail "the moved program does not use its own resources: $version"

# Seeded so that the hints' pairs clear level 1: the menu, mode 1, a whole level, level 2.
out=$(SDL_AUDIODRIVER=dummy "$program" --headless --software --data-dir "$scratch/data" \
  --play "seed 1, wait 2.5, tap button_play1, wait 0.6, tap button_play, wait 3, link all, wait 6.5, state" 2>&1) ||
  fail "the installed program failed: $out"
grep -q '^state .*level 2\b' <<<"$out" || fail "the level was not cleared: $out"
if grep -q '\[warning\]\|\[error\]' <<<"$out"; then fail "the run warned: $out"; fi
echo "ok: $deb"
