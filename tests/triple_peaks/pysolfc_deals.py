#!/usr/bin/python3
"""Prints PySolFC's Three Peaks deals FIRST..LAST (numbers below 32000, which
PySolFC deals with its Microsoft-compatible generator, shown as #msN), one a
line in the order pysolfc-simulate reads: "N: " and 52 card names.
   pysolfc_deals.py PYSOLFC_DIR FIRST LAST"""
import os
import sys

sys.path.insert(0, os.path.join(sys.argv[1], "pysol_cards"))
from pysol_cards.cards import ms_rearrange  # noqa: E402
from pysol_cards.random import LCRandom31  # noqa: E402

SUITS = "CSHD"  # PySolFC's suit order
RANKS = "A23456789TJQK"


def deal(number):
    # PySolFC's order of a new deck, shuffled as its Game.shuffle does; the
    # talon deals from its end: 18 cards to the rows behind (peak tops
    # first), ten to the front row, one to the waste.
    cards = ms_rearrange([(s, r) for s in range(4) for r in range(13)])
    random = LCRandom31(number)
    random.reset()
    random.shuffle(cards)
    return [RANKS[r] + SUITS[s] for s, r in reversed(cards)]


first, last = int(sys.argv[2]), int(sys.argv[3])
if not 1 <= first <= last < 32000:
    sys.exit("deal numbers from 1 to 31999")
for n in range(first, last + 1):
    print(f"{n}: " + " ".join(deal(n)))
