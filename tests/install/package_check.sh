#!/usr/bin/env bash
# The Debian package, from scripts/test. Always: built with scripts/package
# and its control fields and file list checked. On CI (CI=true) or with
# TALLOWIN_TEST_PACKAGE=1 also installed with apt-get (as root), and then the
# installed assistant, tallowin-play, plays one deal of the installed practice
# table on the (virtual) display with fresh per-user folders.
set -uo pipefail
cd "$(dirname "$0")/../.."
status=0
fail() {
  echo "package_check: $*" >&2
  status=1
}

if [ "${1:-}" = --play-installed ]; then
  # On the display: the installed table, the installed player, one deal.
  log=$(mktemp)
  folders=$(mktemp -d)
  table=""
  cleanup() {
    [ -n "$table" ] && kill "$table" 2>/dev/null && wait "$table" 2>/dev/null
    rm -rf "$log" "$folders"
  }
  trap cleanup EXIT
  TABLE_PAGE=/usr/share/tallowin/table/index.html scripts/table seed=1 screen=table >"$log" 2>&1 &
  table=$!
  for _ in $(seq 600); do
    grep -q '^WINDOW=' "$log" && break
    kill -0 "$table" 2>/dev/null || break
    sleep 0.1
  done
  window=$(sed -n 's/^WINDOW=//p' "$log")
  [ -n "$window" ] || { cat "$log" >&2; echo "package_check: the installed table did not open" >&2; exit 1; }
  XDG_CONFIG_HOME="$folders/config" XDG_STATE_HOME="$folders/state" \
    /usr/bin/tallowin-play --auto --games 1 --speed 2 --timeout 240 | tail -n 2
  played=${PIPESTATUS[0]}
  title=$(xprop -id "$window" WM_NAME | sed -n 's/^WM_NAME([A-Z0-9_]*) = "\(.*\)"$/\1/p')
  echo "package_check: installed table: $title"
  [ "$played" -eq 0 ] || fail "/usr/bin/tallowin-play exited with $played"
  finished=$(sed -n 's/.*won \([0-9]*\) | lost \([0-9]*\) | left [0-9]* | misclicks \([0-9]*\).*/\1 \2 \3/p' <<<"$title")
  read -r won lost misclicks <<<"${finished:-x x x}"
  [ "$won$lost" != xx ] && [ $((won + lost)) -eq 1 ] || fail "not one finished deal: $title"
  [ "${misclicks:-x}" = 0 ] || fail "misclicks: $title"
  # The deal is in the user's record of games, and its chart can be drawn.
  report=$(XDG_STATE_HOME="$folders/state" /usr/bin/tallowin-play --history --chart "$folders/chart.png")
  echo "package_check: history: ${report//$'\n'/; }"
  grep -q "^All time: 1 game, " <<<"$report" || fail "history: $report"
  [ "$(head -c 4 "$folders/chart.png" 2>/dev/null | tail -c 3)" = PNG ] || fail "no PNG chart"
  exit "$status"
fi

deb=$(scripts/package 2>/dev/null) || { echo "package_check: scripts/package failed" >&2; exit 1; }
info=$(dpkg-deb -f "$deb" Package Version Section Depends Recommends)
grep -qx "Package: tallowin" <<<"$info" || fail "package name: $info"
grep -qx "Version: $(sed -n 's/^project(Tallowin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" <<<"$info" ||
  fail "version: $info"
grep -qx "Section: games" <<<"$info" || fail "section: $info"
grep -qx "Recommends: chromium" <<<"$info" || fail "recommends: $info"
# The libraries the programs link, found by dpkg-shlibdeps.
for library in libwxgtk3.2 libwxbase3.2 libx11-6 libxtst6 libspng0 libcanberra0 libstdc++6; do
  grep -q "^Depends:.*\b$library" <<<"$info" || fail "Depends lacks $library: $info"
done
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
programs=$(grep '^\./usr/bin/.' <<<"$files" | sort | tr '\n' ' ')
[ "$programs" = "./usr/bin/learn-glyphs ./usr/bin/tallowin ./usr/bin/tallowin-play ./usr/bin/tallowin-read ./usr/bin/tallowin-solve " ] ||
  fail "programs: $programs"
for file in usr/share/tallowin/table/index.html usr/share/tallowin/Marrowick.wav \
  usr/share/man/man1/tallowin.1.gz usr/share/applications/org.tallowin.Tallowin.desktop \
  usr/share/doc/tallowin/guide.html \
  usr/share/applications/org.tallowin.Tallowin.KWin.desktop \
  usr/share/applications/org.tallowin.TallowinPlay.desktop \
  usr/share/metainfo/org.tallowin.Tallowin.metainfo.xml \
  usr/share/icons/hicolor/256x256/apps/org.tallowin.Tallowin.png; do
  grep -qx "\./$file" <<<"$files" || fail "missing /$file"
done
! grep -q '/table/test' <<<"$files" || fail "the table's tests are packaged"
# The GNOME Shell extension, in the one format gnome-shell loads, its uuid
# the folder's name; the session's test extension is never packaged.
extension=usr/share/gnome-shell/extensions/tallowin@tallowin.github.io
for file in "$extension/metadata.json" "$extension/extension.js"; do
  grep -qx "\./$file" <<<"$files" || fail "missing /$file"
done
uuid=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO "./$extension/metadata.json" |
  sed -n 's/^ *"uuid": "\([^"]*\)".*/\1/p')
[ "$uuid" = tallowin@tallowin.github.io ] || fail "the extension's uuid: $uuid"
! grep -q 'tallowin-test@' <<<"$files" || fail "the session's test extension is packaged"
echo "package_check: $deb ($(du -k "$deb" | cut -f1) KiB)"

if [ "${CI:-}" = true ] || [ "${TALLOWIN_TEST_PACKAGE:-}" = 1 ]; then
  was_installed=$(dpkg-query -W -f='${Status}' tallowin 2>/dev/null | grep -c 'install ok installed')
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "./${deb#"$PWD"/}" >/dev/null ||
    { fail "apt-get install $deb"; exit 1; }
  TALLOWIN_WM=openbox scripts/with-display "$0" --play-installed || status=1
  # A machine that had no package before has none after.
  [ "$was_installed" -eq 1 ] || $sudo dpkg -r tallowin >/dev/null || status=1
fi
exit "$status"
