#!/usr/bin/env bash
# Renders the cards of an SVG card theme into a folder of pictures named as
# PySolFC's card sets name them (01c.png ... 13s.png, back01.png), which the
# practice table draws with deck=FOLDER.
#   render_deck.sh gnome|kde THEME.svgz FOLDER [WIDTH]
# For a KDE deck THEME may be its folder: its index.desktop names the SVG.
# A gnome-cards-data theme is a sheet of 13 columns (ace to king) and 5 rows
# (clubs, diamonds, hearts, spades, then the jokers and the back in the
# third column), cut here into cards. A KDE deck names each card (1_club ...
# king_club, back), rendered one at a time: every face must come out the
# same size, and a back of another size is left out (the table then draws
# its own).
set -euo pipefail
kind=$1 theme=$2 out=$3 width=${4:-80}
case "$kind" in
  gnome | kde) ;;
  *) echo "render_deck.sh: the kind is gnome or kde, not \"$kind\"" >&2; exit 2 ;;
esac
if [ "$kind" = kde ] && [ -d "$theme" ]; then
  svg=$(sed -n 's/^SVG=//p' "$theme/index.desktop" 2>/dev/null | head -n 1 || true)
  case "$svg" in
    "" | */* | .*) echo "render_deck.sh: $theme/index.desktop names no SVG file" >&2; exit 1 ;;
  esac
  theme="$theme/$svg"
fi
[ -f "$theme" ] || { echo "render_deck.sh: no theme at $theme" >&2; exit 1; }
mkdir -p "$out"
suits=(club diamond heart spade)
if [ "$kind" = gnome ]; then
  sheet="$out/sheet.png"
  rsvg-convert -w $((13 * width)) "$theme" -o "$sheet"
  height=$(( $(identify -format '%h' "$sheet") / 5 ))
  for row in 0 1 2 3; do
    for column in $(seq 0 12); do
      file=$(printf '%s/%02d%s.png' "$out" $((column + 1)) "${suits[$row]:0:1}")
      convert "$sheet" -crop "${width}x${height}+$((column * width))+$((row * height))" +repage "PNG32:$file"
    done
  done
  convert "$sheet" -crop "${width}x${height}+$((2 * width))+$((4 * height))" +repage "PNG32:$out/back01.png"
  rm -f "$sheet"
  echo "${width}x${height}"
  exit 0
fi
ranks=(1 2 3 4 5 6 7 8 9 10 jack queen king)
size=""
for suit in "${suits[@]}"; do
  for i in "${!ranks[@]}"; do
    id="${ranks[$i]}_${suit}"
    file=$(printf '%s/%02d%s.png' "$out" $((i + 1)) "${suit:0:1}")
    rsvg-convert -i "$id" -w "$width" "$theme" -o "$file"
    this=$(identify -format '%wx%h' "$file")
    if [ -z "$size" ]; then
      size=$this
    elif [ "$this" != "$size" ]; then
      echo "render_deck.sh: $id of $theme is $this, not $size like the other cards" >&2
      exit 1
    fi
  done
done
rsvg-convert -i back -w "$width" "$theme" -o "$out/back01.png"
[ "$(identify -format '%wx%h' "$out/back01.png")" = "$size" ] || rm -f "$out/back01.png"
echo "$size"
