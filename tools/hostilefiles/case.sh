#!/usr/bin/env bash
# Environment: HOSTILE_WORK (default /tmp/hostilefiles: files/, roots/, logs/, results/),
# HOSTILE_REPO (default this repository), HOSTILE_TOOLS (default this folder).
: "${HOSTILE_TOOLS:=$(cd "$(dirname "$0")" && pwd)}"; : "${HOSTILE_REPO:=$(cd "$HOSTILE_TOOLS/../.." && pwd)}"; : "${HOSTILE_WORK:=/tmp/hostilefiles}"
export HOSTILE_TOOLS HOSTILE_REPO HOSTILE_WORK
# case.sh NAME: builds root $HOSTILE_WORK/roots/NAME for the case; prints the extra play.sh args
set -u
name="$1"
F=$HOSTILE_WORK/files
r=$($HOSTILE_TOOLS/mkroot.sh "$name")
S="$r/a_default"; M="$S/script/main"
set_key() {  # as scripts/picture_case.sh
  local key="$1" value="$2" kinds="$3"; shift 3
  for file in "$@"; do
    LC_ALL=C sed -i -E "/^[[:space:]]*${key}[[:space:]]*=/d" "$file"
    LC_ALL=C sed -i -E "s/^((${kinds})[[:space:]][^{]*\\{)[[:space:]]*\$/\\1\\n\\t${key} = ${value}/" "$file"
  done
}
case_event() {
  { echo "event picture_case {"; cat; echo "}"; } >"$M/zz_picture_case.dat"
  LC_ALL=C sed -i '0,/^world frontier_world {/s//world frontier_world {\n\tif (yet(picture_case)) {\n\t\tevent(picture_case)\n\t}/' "$M/event_world.dat"
}
link() { rm -f "$2"; ln "$1" "$2"; }
args=""
case "$name" in
  png-flags*) for f in "$S"/flag/*.png; do link $F/flag_dyn.png "$f"; done ;;
  png-faces*) for f in "$S"/face/*.png; do link $F/face_dyn.png "$f"; done ;;
  png-map*) link $F/map_dyn.png "$S/image/world.png" ;;
  png-cutin*|jpeg-cutin*)
    src=$F/pic_dyn.png; ext=png
    case "$name" in jpeg-cutin*) src=$F/pic_seq.jpg; ext=jpg ;; esac
    # a picture of its own for every unit and class: more than the cache's 10
    n=0
    for file in "$M/unit.dat" "$M/class.dat" "$M/class_monster.dat"; do
      LC_ALL=C sed -i -E "/^[[:space:]]*picture[[:space:]]*=/d" "$file"
      LC_ALL=C perl -0pi -e 's/^((unit|class)[ \t][^{\n]*\{)[ \t]*$/$1."\n\tpicture = zz_c".(++$n)/gme' "$file"
    done
    for i in $(seq 1 80); do link $src "$S/picture/zz_c$i.$ext"; done
    set_key cutin "phantom*25, wake_time*100, trans*1" "skill" "$M/skill.dat"
    args="--war" ;;
  png-shown*|jpeg-shown*)
    src=$F/pic_dyn.png; ext=png
    case "$name" in jpeg-shown*) src=$F/pic8_seq.jpg; ext=jpg ;; esac
    for i in $(seq 1 12); do link $src "$S/picture/zz_s$i.$ext"; done
    { printf '\twhile (zz_round < 40) {\n'
      for i in $(seq 1 12); do printf '\t\tpicture(zz_s%d, 50, 50)\n\t\twait(1)\n\t\thideImage(zz_s%d, 1)\n' $i $i; done
      printf '\t\tadd(zz_round, 1)\n\t}\n'; } | case_event ;;
  paced-png*|paced-jpeg*)
    src=$F/pic_dyn.png; ext=png; pace=14; first=12
    case "$name" in paced-jpeg*) src=$F/pic8_seq.jpg; ext=jpg; pace=68; first=3 ;; esac
    for i in $(seq 1 12); do link $src "$S/picture/zz_s$i.$ext"; done
    { for i in $(seq 1 $first); do printf '\tpicture(zz_s%d, 50, 50)\n\thideImage(zz_s%d, 1)\n' $i $i; done
      printf '\twhile (zz_round < 100) {\n'
      for i in $(seq 1 12); do printf '\t\tpicture(zz_s%d, 50, 50)\n\t\twait(%d)\n\t\thideImage(zz_s%d, 1)\n' $i $pace $i; done
      printf '\t\tadd(zz_round, 1)\n\t}\n'; } | case_event ;;
  jpeg-flags*) for f in "$S"/flag/*.png; do rm "$f"; ln $F/flag_seq.jpg "${f%.png}.jpg"; done ;;
  jpeg-faces*) for f in "$S"/face/*.png; do rm "$f"; ln $F/face_seq.jpg "${f%.png}.jpg"; done ;;
  ogg-world*) src=$F/${name#ogg-world-}.ogg; link "$src" "$S/bgm/world1.ogg" ;;
  midi-reset-war*) cp $F/reset_sysex.mid "$r/a_system/reset.mid"; args="--war" ;;
  midi-reset500k-script*) cp $F/reset_sysex500k.mid "$r/a_system/reset.mid"
    { printf '\twhile (zz_round < 5000) {\n\t\tplayBGM(battle1.mid)\n\t\twait(1)\n\t\tadd(zz_round, 1)\n\t}\n'; } | case_event ;;
  midi-reset-script*) cp $F/reset_sysex.mid "$r/a_system/reset.mid"
    { printf '\twhile (zz_round < 5000) {\n\t\tplayBGM(battle1.mid)\n\t\twait(1)\n\t\tadd(zz_round, 1)\n\t}\n'; } | case_event ;;
  ogg-valid-script*) link $F/noise8_192k.ogg "$S/bgm/zz_n8.ogg"
    { printf '\twhile (zz_round < 5000) {\n\t\tplayBGM(zz_n8.ogg)\n\t\tplayBGM(zz_n8.ogg)\n\t\tplayBGM(zz_n8.ogg)\n\t\twait(1)\n\t\tadd(zz_round, 1)\n\t}\n'; } | case_event ;;
  ogg-valid-world*) link $F/noise8_192k.ogg "$S/bgm/world1.ogg" ;;
  png-all*) for f in "$S"/flag/*.png; do link $F/flag_dyn.png "$f"; done
    for f in "$S"/face/*.png; do link $F/face_dyn.png "$f"; done
    link $F/map_dyn.png "$S/image/world.png" ;;
  jpeg-valid-map*) rm "$S/image/world.png"; cp $F/world_prog.jpg "$S/image/world.jpg"; args="--args=--watch --seed 3 --shot-at 400" ;;
  jpeg-rst-map*) rm "$S/image/world.png"; cp $F/world_rst.jpg "$S/image/world.jpg" ;;
  bmp-map*) rm "$S/image/world.png"; cp $F/world_rle.bmp "$S/image/world.bmp" ;;
  gif-map*) cp $F/gif.png "$S/image/world.png" ;;
  mp3-tags100M-war*) link $F/tags100M.mp3 "$S/bgm/world2.mp3"; args="--war" ;;
  mp3-tags-war*) link $F/tags2500M.mp3 "$S/bgm/world2.mp3"; args="--war" ;;
  mp3-valid-war*) cp $F/valid320.mp3 "$S/bgm/world2.mp3"; args="--war --disk" ;;
  midi-dense-war*) cp $F/reset_notes.mid "$S/bgm/battle2.mid"; cp $F/reset_notes.mid "$S/bgm/battle1.mid"; args="--war --disk" ;;
  wav-big-war*) for f in "$S"/sound/*.wav; do link $F/big16.wav "$f"; done; args="--war --disk" ;;
  wav-ext-war*) for f in "$S"/sound/*.wav; do link $F/ext6.wav "$f"; done; args="--war --disk" ;;
  wav-chunks-war*) for f in "$S"/sound/*.wav; do link $F/chunks.wav "$f"; done; args="--war --disk" ;;
  font-woff*) for i in 0 4 8; do link $F/zz_font$i.woff "$S/image/zz_font$i.woff"; done
    LC_ALL=C sed -i "0,/^context {/s//context {\n\tfont_file = zz_font0.woff, zz_font4.woff, zz_font8.woff/" "$M/context.dat" ;;
  font-valid*) cp /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf "$S/image/zz_ipagp.ttf"
    LC_ALL=C sed -i "0,/^context {/s//context {\n\tfont_file = zz_ipagp.ttf/" "$M/context.dat" ;;
  plain-disk-war*) args="--war --disk" ;;
  plain*) ;;
esac
echo "$args"
