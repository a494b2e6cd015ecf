#!/usr/bin/env bash
# Builds a copy of the default scenario whose pictures are costly to draw or
# to hold, and plays it under the headless driver beside the unchanged
# scenario, each drawing every frame: how long each took, how much memory it
# held at most and how it ended; or, with --term, sends SIGTERM at a random
# moment (loading included) and tells how long the game took to end after
# it (the unchanged game plays on). For checking that such a scenario plays
# within the engine's bounds;
# not part of CI.
#   scripts/picture_case.sh CASE [--driver PATH] [--base PATH] [--frames N]
#                                [--term] [--keep DIR]
# CASE:
#   units:N    every class and unit drawn at w = h = N, a battle
#              (--war crossroads --seed 3)
#   icons:N    every territory's icon at w = h = N, a watched game (--seed 3)
#   atlases    image.dat and image2.dat as 8192 × 2048 32-bit BMPs and an
#              event showing three 4096 × 4096 pictures and a background of
#              4096 × 4096, a watched game (--seed 3)
#   wideatlases:W  image.dat and image2.dat as W × 2048 PNGs and an event
#              showing three 1024 × 1024 pictures, a watched game (--seed 3)
#   cutin:N    every class and unit with a cut-in picture of N × N and every
#              skill with a cut-in of 25 after-images fading in over 100
#              frames (a skill's cut-in at its costliest), a battle
#              (--war crossroads --seed 3)
#   edge:N     a strategy map picture of 480 × 360, the fill beside it tiled
#              with a world_back of N × N, a watched game (--seed 3)
#   jpeg-map:S     the map picture as image/world.jpg, a grey 4096 × 4096
#                  progressive JPEG of S scans that are only end-of-band runs
#                  (build/bin/picture_fixture), a watched game (--seed 3)
#   jpeg-faces:S   the four masters' faces as such JPEGs, a watched game
#   jpeg-flags:S   every flag as such a JPEG, a watched game
#   jpeg-cutin:S   every class's and unit's picture as such a JPEG, cut in
#                  by every skill as cutin:N does, a battle
#   jpeg-shown:S   an event showing three such JPEGs in turn, each for
#                  wait(60), twelve times over, a watched game
#   jpeg-valid     the map picture as image/world.jpg, world.png as the JPEG
#                  library writes a progressive picture, a watched game with
#                  a screenshot at frame 400 (kept with --keep)
#   frame:N    every territory's icon at w = h = N, six pictures of 960 × 720
#              with half transparent texels shown over the map at once (six
#              screens of cover, the most a script may show) and a darkness
#              veil, a watched game (--seed 3)
#   frametint:N  the same with opaque pictures shown at half alpha
# --driver: the driver playing the case (default build/bin/driver); --base:
# the driver playing the unchanged scenario (default the same); --keep DIR
# keeps the roots and logs there.
set -uo pipefail
start="$PWD"
cd "$(dirname "$0")/.."
repo="$PWD"
from_start() { case "$1" in /*) echo "$1" ;; *) echo "$start/$1" ;; esac; }
driver="$repo/build/bin/driver"
base=""
frames=2000
term=0
keep=""
kind="${1:-}"
[ -n "$kind" ] && shift
while [ $# -gt 0 ]; do
  case "$1" in
    --driver) driver="$(from_start "$2")"; shift ;;
    --base) base="$(from_start "$2")"; shift ;;
    --frames) frames="$2"; shift ;;
    --term) term=1 ;;
    --keep) keep="$(from_start "$2")"; shift ;;
    *) kind="" ; break ;;
  esac
  shift
done
[ -z "$base" ] && base="$driver"
case "$kind" in
  units:[0-9]* | icons:[0-9]* | atlases | wideatlases:[0-9]* | cutin:[0-9]* | edge:[0-9]*) ;;
  frame:[0-9]* | frametint:[0-9]*) ;;
  jpeg-map:[0-9]* | jpeg-faces:[0-9]* | jpeg-flags:[0-9]* | jpeg-cutin:[0-9]* | jpeg-shown:[0-9]*) ;;
  jpeg-valid) ;;
  *)
    echo "usage: scripts/picture_case.sh units:N|icons:N|atlases|wideatlases:W|cutin:N|edge:N|frame:N|" \
      "frametint:N|jpeg-map:S|jpeg-faces:S|jpeg-flags:S|jpeg-cutin:S|jpeg-shown:S|jpeg-valid" \
      "[--driver PATH]" \
      "[--base PATH] [--frames N] [--term] [--keep DIR]" >&2
    exit 2
    ;;
esac
fixture="$repo/build/bin/picture_fixture"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
if [ -n "$keep" ]; then
  work="$keep"
  mkdir -p "$work"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
for root in case plain; do
  rm -rf "${work:?}/$root"
  mkdir -p "$work/$root"
  cp -r a_default a_system "$work/$root/"
done
scenario="$work/case/a_default"
scripts="$scenario/script/main"
side="${kind#*:}"

# Replaces the lines of KEY = ... in the definitions of FILES (cp932 files;
# the keys are ASCII) by KEY = VALUE right after each definition's opening.
set_key() {
  local key="$1" value="$2" kinds="$3"
  shift 3
  for file in "$@"; do
    LC_ALL=C sed -i -E "/^[[:space:]]*${key}[[:space:]]*=/d" "$file"
    LC_ALL=C sed -i -E "s/^((${kinds})[[:space:]][^{]*\\{)[[:space:]]*\$/\\1\\n\\t${key} = ${value}/" "$file"
  done
}

# A w × h picture written by Python: a PNG, or a 32-bit BMP, of a pattern
# (its alpha too, unless an alpha is given).
write_picture() {
  python3 - "$@" <<'EOF'
import struct, sys, zlib
path, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
row = bytearray((x * 7 + 40) & 0xFF for x in range(w * 4))
if len(sys.argv) > 4:
    row[3::4] = bytes([int(sys.argv[4])]) * w
row = bytes(row)
if path.endswith(".bmp"):
    with open(path, "wb") as f:
        size = 54 + w * h * 4
        f.write(b"BM" + struct.pack("<IHHI", size, 0, 0, 54))
        f.write(struct.pack("<IiiHHIIiiII", 40, w, h, 1, 32, 0, w * h * 4, 2835, 2835, 0, 0))
        for _ in range(h):
            f.write(row)
else:
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = zlib.compressobj(1)
    body = b"".join(raw.compress(b"\0" + row) for _ in range(h)) + raw.flush()
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", body) + chunk(b"IEND", b""))
EOF
}

# The event picture_case of the statements on standard input, started once
# by the world event of the watched game.
case_event() {
  {
    echo "event picture_case {"
    cat
    echo "}"
  } >"$scripts/zz_picture_case.dat"
  LC_ALL=C sed -i '0,/^world frontier_world {/s//world frontier_world {\n\tif (yet(picture_case)) {\n\t\tevent(picture_case)\n\t}/' \
    "$scripts/event_world.dat"
}

# A grey 4096 × 4096 progressive JPEG of $side end-of-band scans at PATH.
write_scans() {
  "$fixture" scans "$1" 4096 "$side"
}

args=()
case "$kind" in
  units:*)
    set_key w "$side" "unit|class" "$scripts/unit.dat" "$scripts/class.dat" "$scripts/class_monster.dat"
    set_key h "$side" "unit|class" "$scripts/unit.dat" "$scripts/class.dat" "$scripts/class_monster.dat"
    args=(--war crossroads --seed 3)
    ;;
  icons:*)
    set_key w "$side" "spot" "$scripts/spot.dat"
    set_key h "$side" "spot" "$scripts/spot.dat"
    args=(--watch --seed 3)
    ;;
  cutin:*)
    write_picture "$scenario/picture/zz_case.png" "$side" "$side"
    set_key picture zz_case "unit|class" "$scripts/unit.dat" "$scripts/class.dat" "$scripts/class_monster.dat"
    set_key cutin "phantom*25, wake_time*100, trans*1" "skill" "$scripts/skill.dat"
    args=(--war crossroads --seed 3)
    ;;
  edge:*)
    write_picture "$scenario/image/world.png" 480 360
    write_picture "$scenario/image/world_back.png" "$side" "$side"
    args=(--watch --seed 3)
    ;;
  frame:* | frametint:*)
    set_key w "$side" "spot" "$scripts/spot.dat"
    set_key h "$side" "spot" "$scripts/spot.dat"
    alpha=""
    if [ "${kind%%:*}" = frametint ]; then
      write_picture "$scenario/picture/zz_veil.png" 960 720 255
      alpha=", 0, 0, 128"
    else
      write_picture "$scenario/picture/zz_veil.png" 960 720
    fi
    {
      for i in 1 2 3 4 5 6; do printf '\tpicture(zz_veil@%d, 50, 50, %d, 0%s)\n' "$i" "$i" "$alpha"; done
      printf '\tdarkness(128)\n'
    } | case_event
    args=(--watch --seed 3)
    ;;
  jpeg-map:*)
    rm "$scenario/image/world.png"
    write_scans "$scenario/image/world.jpg"
    args=(--watch --seed 3)
    ;;
  jpeg-faces:*)
    for face in lisette varkas orlen bruga; do
      rm "$scenario/face/$face.png"
      write_scans "$scenario/face/$face.jpg"
    done
    args=(--watch --seed 3)
    ;;
  jpeg-flags:*)
    write_scans "$work/flag.jpg"
    for flag in "$scenario"/flag/*.png; do
      rm "$flag"
      cp "$work/flag.jpg" "${flag%.png}.jpg"
    done
    args=(--watch --seed 3)
    ;;
  jpeg-cutin:*)
    write_scans "$scenario/picture/zz_case.jpg"
    set_key picture zz_case "unit|class" "$scripts/unit.dat" "$scripts/class.dat" "$scripts/class_monster.dat"
    set_key cutin "phantom*25, wake_time*100, trans*1" "skill" "$scripts/skill.dat"
    args=(--war crossroads --seed 3)
    ;;
  jpeg-shown:*)
    for i in 1 2 3; do write_scans "$scenario/picture/zz_big$i.jpg"; done
    {
      printf '\twhile (zz_round < 12) {\n'
      for i in 1 2 3; do
        printf '\t\tpicture(zz_big%d, 50, 50)\n\t\twait(60)\n\t\thideImage(zz_big%d, 1)\n' "$i" "$i"
      done
      printf '\t\tadd(zz_round, 1)\n\t}\n'
    } | case_event
    args=(--watch --seed 3)
    ;;
  jpeg-valid)
    "$fixture" progressive "$scenario/image/world.png" "$scenario/image/world.jpg"
    rm "$scenario/image/world.png"
    args=(--watch --seed 3 --shot-at 400)
    ;;
  wideatlases:*)
    write_picture "$work/atlas.png" "$side" 2048
    cp "$work/atlas.png" "$scenario/image/image.dat"
    mv "$work/atlas.png" "$scenario/image/image2.dat"
    for i in 1 2 3; do write_picture "$scenario/picture/zz_big$i.png" 1024 1024; done
    printf '\tpicture(zz_big%d, 50, 50)\n' 1 2 3 | case_event
    args=(--watch --seed 3)
    ;;
  atlases)
    write_picture "$work/atlas.bmp" 8192 2048
    cp "$work/atlas.bmp" "$scenario/image/image.dat"
    mv "$work/atlas.bmp" "$scenario/image/image2.dat"
    for i in 1 2 3; do write_picture "$scenario/picture/zz_big$i.png" 4096 4096; done
    write_picture "$scenario/image/zz_back.png" 4096 4096
    {
      printf '\tpicture(zz_big1, 50, 50)\n\tpicture(zz_big2, 50, 50)\n\tpicture(zz_big3, 50, 50)\n'
      printf '\tbg(zz_back)\n'
    } | case_event
    args=(--watch --seed 3)
    ;;
esac

# Plays ROOT with DRIVER: "exit CODE, S s, peak M MB" into NAME.result.
play() {
  local name="$1" run="$2" root="$3"
  mkdir -p "$work/$name.out"
  /usr/bin/time -f "%e %M" -o "$work/$name.time" "$run" --root "$root" --out "$work/$name.out" \
    "${args[@]}" --frames "$frames" --draw-all >"$work/$name.log" 2>&1 &
  local pid=$!
  if [ "$term" = 1 ] && [ "$name" = case ]; then
    # A moment within the first 10 s: the loading, the map or the march.
    local wait_ms=$((RANDOM % 10000))
    sleep "$(printf '%d.%03d' $((wait_ms / 1000)) $((wait_ms % 1000)))"
    local child
    child="$(pgrep -P "$pid" | head -n 1 || true)"
    if [ -n "$child" ]; then
      local sent; sent="$(date +%s.%N)"
      kill -TERM "$child"
      wait "$pid"
      local ended; ended="$(date +%s.%N)"
      local how="exit 0"
      grep -q "exited with non-zero status" "$work/$name.time" &&
        how="exit $(grep -o 'status [0-9]*' "$work/$name.time" | cut -d' ' -f2)"
      grep -q "terminated by signal" "$work/$name.time" &&
        how="killed by signal $(grep -o 'signal [0-9]*' "$work/$name.time" | cut -d' ' -f2)"
      echo "SIGTERM at $((wait_ms / 1000)).$((wait_ms % 1000 / 100)) s, $how" \
        "$(echo "$ended - $sent" | bc | sed 's/^\./0./') s later, $(tail -n 1 "$work/$name.time" | cut -d' ' -f2 | awk '{print int($1/1024)}') MB" \
        >"$work/$name.result"
      return
    fi
  fi
  wait "$pid"
  local code=$?
  read -r seconds kilobytes < <(tail -n 1 "$work/$name.time")
  echo "exit $code, $seconds s, peak $((kilobytes / 1024)) MB" >"$work/$name.result"
}
play case "$driver" "$work/case" &
play plain "$base" "$work/plain" &
wait
echo "$kind: $(cat "$work/case.result") (unchanged: $(cat "$work/plain.result"))"
grep -v "^driver: saved" "$work/case.log" | tail -n 4
