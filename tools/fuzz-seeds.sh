#!/usr/bin/env bash
# Seeds the fuzz corpora from the built default pack: build/game/ (made by the
# pack builder) -> build/fuzz-corpus/<target>/. Nothing binary is kept in the
# repository; run after a normal build.
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/game}
out=${2:-build/fuzz-corpus}
[ -f "$game/mf.cfg" ] || { echo "no pack in $game: build first (scripts/build.sh)" >&2; exit 1; }
rm -rf "$out"
copy() { # target files...
  local t=$1; shift; mkdir -p "$out/$t"
  local n=0
  for f in "$@"; do [ -f "$f" ] || continue; cp "$f" "$out/$t/$n-$(basename "$f")"; n=$((n + 1)); done
}
copy fuzz_config "$game/mf.cfg"
copy fuzz_strings "$game"/text/*/strings.txt
copy fuzz_cpe "$game"/text/*/cpe.txt
copy fuzz_card "$game"/cards/*.crd
copy fuzz_perk "$game"/perks/*.prk
copy fuzz_character "$game"/monsters/*.mon
copy fuzz_item "$game"/items/*.lot
copy fuzz_lootlist "$game/items/lootlist.txt"
copy fuzz_events "$game"/scripts/scr_*.txt
copy fuzz_sounds "$game/sounds/audio/soundlist.txt" "$game/sounds/music/musiclist.txt"
copy fuzz_script "$game"/scripts/*.txt "$game"/cards/*_script.txt "$game"/levels/*/*script_*.txt

# A level with its side files, one "#>> name" section each.
mkdir -p "$out/fuzz_level"
for map in "$game"/levels/*.map; do
  id=$(basename "$map" .map)
  {
    cat "$map"
    for side in "$game/levels/$id"/*.txt; do
      [ -f "$side" ] || continue
      case $(basename "$side") in *script_*) continue ;; esac
      printf '#>> %s\n' "$(basename "$side")"
      cat "$side"
    done
  } > "$out/fuzz_level/$id"
done

# A saved game on the smallest level: its level file, a monster as the
# character, a progress file of the right length and the level's light.
mkdir -p "$out/fuzz_savegame"
map=$(for m in "$game"/levels/*.map; do echo "$(wc -c < "$m") $m"; done | sort -n | head -1 | cut -d' ' -f2)
id=$(basename "$map" .map)
cells=$(awk 'NR == 2 { w = $1 + 0 } NR == 3 { h = $1 + 0 } END { print (w + 1) * (h + 1) }' "$map")
{
  cat "$map"
  printf '#>> chsave1.sav\n'
  cat "$game/monsters/0.mon"
  printf '#>> chsave2.sav\n'
  awk -v cells="$cells" 'BEGIN {
    for (i = 0; i < 23; i++) print (i == 7 || i == 8 ? 1 : 0) "\r"   # plx, ply inside the level
    for (i = 0; i <= 1000; i++) print "\r"                            # variables
    for (i = 0; i <= 1000; i++) print "0\r"                           # numeric variables
    for (i = 0; i <= 1000; i++) print (i < 3 ? 2 : 0) "\r"            # item counts
    for (i = 0; i <= 1000; i++) print (i < 5 ? -1 : 0) "\r"           # spells enabled
    print "1\r"; print "2\r"                                          # sword, bow
    for (i = 0; i < cells; i++) print (i % 3 ? 0 : -1) "\r"          # visited cells
    print "3\r"; print "0\r"                                          # armour, random mode
  }'
  if [ -f "$game/levels/$id/lightdata.txt" ]; then
    printf '#>> lightdata.txt\n'
    cat "$game/levels/$id/lightdata.txt"
  fi
} > "$out/fuzz_savegame/$id"
echo "seeds in $out"
