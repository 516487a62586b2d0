#!/usr/bin/env bash
# The page's deal generator and the C++ one must print the same deal for a
# seed: compares them for the extreme seeds and a few hundred others.
#   compare_deals.sh NODE TALLOWIN_SOLVE TABLE_DIR
set -euo pipefail
node=$1 solve=$2 table=$3

seeds=(0 1 2 3 255 256 65535 65536 2147483647 2147483648 4294967294 4294967295)
# Further seeds spread over the whole range (a fixed multiplicative walk).
s=12345
for _ in $(seq 300); do
  s=$(( (s * 1103515245 + 12345) % 4294967296 ))
  seeds+=("$s")
done

expected=$("$node" -e '
  const deal = require(process.argv[1] + "/deal.js");
  for (const s of process.argv.slice(2)) console.log(deal.dealJson(Number(s)));
' "$table" "${seeds[@]}")

failures=0
i=0
while IFS= read -r line; do
  seed=${seeds[$i]}
  got=$("$solve" --deal "$seed")
  if [ "$got" != "$line" ]; then
    echo "seed $seed differs:"
    echo "  node: $line"
    echo "  C++:  $got"
    failures=$((failures + 1))
  fi
  i=$((i + 1))
done <<<"$expected"

# The command-line form of the page's generator prints the same line too.
for seed in 0 1 4294967295; do
  [ "$("$node" "$table/deal.js" "$seed")" = "$("$solve" --deal "$seed")" ] ||
    { echo "node deal.js $seed differs"; failures=$((failures + 1)); }
done

echo "compared ${#seeds[@]} seeds: $failures differ"
[ "$failures" -eq 0 ]
