#!/usr/bin/env bash
# install_test.sh CMAKE BUILD SOURCE VERSION: installs BUILD into a fresh
# prefix and checks every installed file a user or a desktop relies on.
set -uo pipefail
cmake=$1 build=$2 source=$3 version=$4
prefix=$(mktemp -d /tmp/tallowin-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
status=0
fail() {
  echo "install_test: $*" >&2
  status=1
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null || { fail "cmake --install failed"; exit 1; }
data="$prefix/share"

# The five programs and nothing else, each answering from the prefix without
# a display.
programs=(learn-glyphs tallowin tallowin-play tallowin-read tallowin-solve)
installed=$(cd "$prefix/bin" && ls | tr '\n' ' ')
[ "$installed" = "${programs[*]} " ] || fail "bin/ holds: $installed"
for program in "${programs[@]}"; do
  out=$(env -u DISPLAY "$prefix/bin/$program" --version) || fail "$program --version: status $?"
  [ "$out" = "$program $version" ] || fail "$program --version: $out"
  out=$(env -u DISPLAY "$prefix/bin/$program" --help) || fail "$program --help: status $?"
  [[ "$out" == "usage: $program "* ]] || fail "$program --help: $out"
  # The manual page, found by name under the prefix, renders without warnings.
  page=$(MANPATH="$data/man" man -w "$program" 2>/dev/null)
  [ "$page" = "$data/man/man1/$program.1.gz" ] || fail "man -w $program: '$page'"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$data/man/man1/$program.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $program: $warnings"
done

# The practice table: its page, scripts and style as in the source, no tests.
for file in "$source"/table/*.html "$source"/table/*.js "$source"/table/*.css; do
  cmp -s "$file" "$data/tallowin/table/${file##*/}" || fail "table: ${file##*/} differs or is missing"
done
[ ! -e "$data/tallowin/table/test" ] || fail "table: the tests are installed"
[ -z "$(cd "$data/tallowin/table" && ls | grep -vE '\.(html|js|css)$')" ] ||
  fail "table: other files installed"

cmp -s "$build/bin/Marrowick.wav" "$data/tallowin/Marrowick.wav" || fail "Marrowick.wav differs or is missing"
# The players' guide the window's Instructions menu opens, the developers'
# README and the licence.
cmp -s "$source/docs/guide.html" "$data/doc/tallowin/guide.html" || fail "guide.html differs or is missing"
cmp -s "$source/README.md" "$data/doc/tallowin/README.md" || fail "README.md differs or is missing"
cmp -s "$source/LICENSE" "$data/doc/tallowin/copyright" || fail "copyright differs or is missing"

# The icon in every hicolor size, a PNG of that size.
for size in 16 24 32 48 64 128 256; do
  icon="$data/icons/hicolor/${size}x${size}/apps/org.tallowin.Tallowin.png"
  # The PNG signature's last bytes, then the width and height in the header.
  header=$(od -An -tx1 -j4 -N20 "$icon" 2>/dev/null | tr -d ' \n')
  expected=$(printf '0d0a1a0a0000000d49484452%08x%08x' "$size" "$size")
  [ "$header" = "$expected" ] || fail "icon ${size}x${size}: header $header"
done

desktop="$data/applications/org.tallowin.Tallowin.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
grep -qx 'Exec=tallowin' "$desktop" || fail "desktop entry: Exec"
grep -qx 'Icon=org.tallowin.Tallowin' "$desktop" || fail "desktop entry: Icon"
# The action opens the installed table.
table_url=$(sed -n 's/^Exec=chromium --app=file:\/\///p' "$desktop")
[ "$table_url" = "$data/tallowin/table/index.html" ] || fail "desktop action opens '$table_url'"

# KWin grants its screenshots and fake input to the installed programs: a
# hidden entry for each, whose Exec is the program's installed file.
for entry in Tallowin.KWin:tallowin TallowinPlay:tallowin-play; do
  file="$data/applications/org.tallowin.${entry%%:*}.desktop"
  desktop-file-validate "$file" || fail "desktop-file-validate: $file"
  grep -qx "Exec=$prefix/bin/${entry##*:}" "$file" || fail "$file: Exec"
  grep -qx 'NoDisplay=true' "$file" || fail "$file: shown in menus"
  grep -qx 'X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2' "$file" ||
    fail "$file: no screenshots"
  grep -qx 'X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input' "$file" || fail "$file: no fake input"
done

metainfo="$data/metainfo/org.tallowin.Tallowin.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >/dev/null || {
  appstreamcli validate --no-net "$metainfo" >&2
  fail "appstreamcli validate: $metainfo"
}
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo: release $version"
grep -q '<launchable type="desktop-id">org.tallowin.Tallowin.desktop</launchable>' "$metainfo" ||
  fail "metainfo: launchable"
provided=$(sed -n 's/.*<binary>\(.*\)<\/binary>.*/\1/p' "$metainfo" | sort | tr '\n' ' ')
[ "$provided" = "${programs[*]} " ] || fail "metainfo provides: $provided"

[ "$status" -eq 0 ] && echo "install_test: $prefix held everything"
exit "$status"
