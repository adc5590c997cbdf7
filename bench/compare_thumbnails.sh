#!/usr/bin/env bash
# Times Kelmo's "Create Thumbnails" + "Resize Images" (through kelmo-cli) against other tools making
# the same two sizes from the same originals, and against one full decode of every original:
#   vipsthumbnail, two passes (120 px and 800 px)
#   ImageMagick mogrify -thumbnail, two passes, with and without its JPEG size hint
#   djpeg, every original decoded once in full on one core
# and Kelmo's "Create All" (thumbnails, web images, EXIF, pages) in full and rerun with nothing
# changed. Two corpora: camera-like 4:2:0 quality 85, and 4:4:4 quality 90 ("fine" modes, editors).
# Prints the median of each over RUNS runs, the ratios, Kelmo's peak memory and page faults, the
# peak memory of "Create All" on 50-megapixel originals, and the time per picture and peak memory
# of "Create All" and its rerun on an album of ALBUM small pictures (640 x 480; 0 leaves it out).
#
#   bench/compare_thumbnails.sh [PICTURES=60] [RUNS=3] [ALBUM=10000]
#
# Needs the Release build (scripts/setup); installs the other tools with apt-get when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
pictures=${1:-60}
runs=${2:-3}
album_pictures=${3:-10000}

tools=(libvips-tools imagemagick libjpeg-turbo-progs time bc)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi
[ -x build/bench/bench_thumbnails ] && [ -x build/app/kelmo-cli ] || { echo "run scripts/setup first" >&2; exit 1; }
mogrify=/usr/bin/mogrify
cli=build/app/kelmo-cli

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/xdg"

source "$(dirname "$0")/picture_projects.sh"
# Seconds of one run of "$@", with its output kept out of the way. The shell's own clock: starting
# date(1) twice would add some 7 ms to every figure, a fifth of a short rerun.
seconds() {
  local start end
  start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1
  end=$EPOCHREALTIME
  echo "$end - $start" | bc -l
}
timed() {
  local name=$1; shift
  local values=()
  for ((r = 0; r < runs; r++)); do values+=("$(seconds "$@")"); done
  printf '%s\n' "${values[@]}" | median >"$work/$name.time"
  printf '%-34s %8.2f s\n' "$name" "$(cat "$work/$name.time")"
}
ratio() { echo "$(cat "$work/$1.time") / $(cat "$work/$2.time")" | bc -l; }
# Peak memory in KB and minor page faults of one run.
memory() { /usr/bin/time -f '%M %R' "$@" 2>&1 >/dev/null | tail -n 1; }

# One corpus: every tool on the same originals, then the ratios against the targets.
corpus() {
  local name=$1 photos=$2
  local proj="$work/$name.dps" album="$work/album-$name"
  project "$proj" "$album" "$photos"
  echo
  echo "== $name: $(find "$photos" -name 'photo_*.jpg' | wc -l) originals, $(du -sh "$photos" | cut -f1)"
  kelmo() { "$cli" create-thumbnails "$proj" && "$cli" resize-images "$proj"; }
  create_all() { "$cli" create-all --full "$proj"; }
  rerun() { "$cli" create-all "$proj"; }
  vips() {
    rm -rf "$work/vips"; mkdir -p "$work/vips"
    vipsthumbnail -s 120 -o "$work/vips/th_%s.jpg[Q=65]" "$photos"/*.jpg &&
      vipsthumbnail -s 800 -o "$work/vips/%s.jpg[Q=65]" "$photos"/*.jpg
  }
  magick_hint() {
    rm -rf "$work/im"; mkdir -p "$work/im/th" "$work/im/web"
    "$mogrify" -path "$work/im/th" -define jpeg:size=240x240 -thumbnail 120x120 -quality 65 "$photos"/*.jpg &&
      "$mogrify" -path "$work/im/web" -define jpeg:size=1600x1600 -thumbnail 800x800 -quality 65 "$photos"/*.jpg
  }
  magick_plain() {
    rm -rf "$work/im"; mkdir -p "$work/im/th" "$work/im/web"
    "$mogrify" -path "$work/im/th" -thumbnail 120x120 -quality 65 "$photos"/*.jpg &&
      "$mogrify" -path "$work/im/web" -thumbnail 800x800 -quality 65 "$photos"/*.jpg
  }
  decode() {
    for f in "$photos"/*.jpg; do taskset -c 0 djpeg -outfile /dev/null "$f" || return 1; done
  }

  # Warm the file cache and check that the commands work.
  kelmo >/dev/null 2>&1 && create_all >/dev/null 2>&1 || { echo "kelmo-cli failed on $name" >&2; return 1; }
  timed "$name kelmo" kelmo
  timed "$name create-all" create_all
  timed "$name create-all rerun" rerun
  timed "$name vipsthumbnail" vips
  timed "$name mogrify with size hint" magick_hint
  timed "$name mogrify without size hint" magick_plain
  timed "$name djpeg" decode

  local thumbs_kb thumbs_faults web_kb web_faults all_kb all_faults count
  count=$(find "$photos" -name 'photo_*.jpg' | wc -l)
  read -r thumbs_kb thumbs_faults < <(memory "$cli" create-thumbnails "$proj")
  read -r web_kb web_faults < <(memory "$cli" resize-images "$proj")
  read -r all_kb all_faults < <(memory "$cli" create-all --full "$proj")
  printf 'Kelmo / vipsthumbnail             %6.2f   (target <= 0.5)\n' "$(ratio "$name kelmo" "$name vipsthumbnail")"
  printf 'Kelmo / djpeg full decode         %6.2f   (target <= 1.0)\n' "$(ratio "$name kelmo" "$name djpeg")"
  printf 'Create All / djpeg                %6.2f   (target <= 0.6)\n' "$(ratio "$name create-all" "$name djpeg")"
  printf 'Create All rerun / full run       %6.3f   (target <= 0.05)\n' "$(ratio "$name create-all rerun" "$name create-all")"
  printf 'vipsthumbnail / djpeg             %6.2f\n' "$(ratio "$name vipsthumbnail" "$name djpeg")"
  printf 'mogrify (hint) / djpeg            %6.2f\n' "$(ratio "$name mogrify with size hint" "$name djpeg")"
  printf 'mogrify (no hint) / djpeg         %6.2f\n' "$(ratio "$name mogrify without size hint" "$name djpeg")"
  printf 'Kelmo peak memory: thumbnails %d MB, web images %d MB, Create All %d MB\n' \
    "$((thumbs_kb / 1024))" "$((web_kb / 1024))" "$((all_kb / 1024))"
  printf 'Kelmo page faults per picture: thumbnails %d, web images %d, Create All %d\n' \
    "$((thumbs_faults / count))" "$((web_faults / count))" "$((all_faults / count))"
}

echo "making $pictures pictures of 4000 x 3000, 4:2:0 quality 85"
build/bench/bench_thumbnails make "$pictures" "$work/photos-420"
mkdir -p "$work/photos-444"
for f in "$work/photos-420"/*.jpg; do
  djpeg "$f" | cjpeg -quality 90 -sample 1x1 -optimize >"$work/photos-444/$(basename "$f")"
done
corpus 420-q85 "$work/photos-420"
corpus 444-q90 "$work/photos-444"

# Peak memory on 50-megapixel originals (8660 x 5774), both cores at work.
echo
build/bench/bench_thumbnails make 4 "$work/photos-50mp" 8660 5774
project "$work/50mp.dps" "$work/album-50mp" "$work/photos-50mp"
read -r big_kb _ < <(memory "$cli" create-all --full "$work/50mp.dps")
printf 'Create All peak memory, 50 MP originals: %d MB   (target < 300 MB)\n' "$((big_kb / 1024))"

# An album of many small pictures: "Create All" in full, then again with nothing changed.
if ((album_pictures > 0)); then
  echo
  echo "making $album_pictures pictures of 640 x 480, 4:2:0 quality 85"
  build/bench/bench_thumbnails make "$album_pictures" "$work/photos-small" 640 480
  project "$work/small.dps" "$work/album-small" "$work/photos-small"
  # Seconds and peak memory in KB of one run.
  run() { /usr/bin/time -f '%e %M' "$@" 2>&1 >/dev/null | tail -n 1; }
  read -r full_s full_kb < <(run "$cli" create-all --full "$work/small.dps")
  read -r rerun_s rerun_kb < <(run "$cli" create-all "$work/small.dps")
  printf 'Create All, %d small pictures: %8.2f s, %6.2f ms per picture, peak memory %d MB\n' \
    "$album_pictures" "$full_s" "$(echo "$full_s * 1000 / $album_pictures" | bc -l)" "$((full_kb / 1024))"
  printf 'Create All rerun:                %8.2f s, %6.2f ms per picture, peak memory %d MB\n' \
    "$rerun_s" "$(echo "$rerun_s * 1000 / $album_pictures" | bc -l)" "$((rerun_kb / 1024))"
  printf 'rerun / full run                  %6.3f   (target <= 0.05)\n' "$(echo "$rerun_s / $full_s" | bc -l)"
fi
