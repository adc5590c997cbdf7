#!/usr/bin/env bash
# Times Kelmo's "Create Thumbnails" + "Resize Images" (through kelmo-cli) against other tools making
# the same two sizes from the same originals, and against one full decode of every original:
#   vipsthumbnail, two passes (120 px and 800 px)
#   ImageMagick mogrify -thumbnail, two passes, with and without its JPEG size hint
#   djpeg, every original decoded once in full on one core
# Prints the median of each over RUNS runs, the ratios, and Kelmo's peak memory and page faults.
#
#   bench/compare_thumbnails.sh [PICTURES=60] [RUNS=3]
#
# Needs the Release build (scripts/setup); installs the other tools with apt-get when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
pictures=${1:-60}
runs=${2:-3}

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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/xdg"
photos="$work/photos"
echo "making $pictures pictures of 4000 x 3000 in $photos"
build/bench/bench_thumbnails make "$pictures" "$photos"
du -sh "$photos" | cut -f1 | sed 's/^/originals: /'

# The project the album commands run on: 120 px thumbnails, 800 px web images, Lanczos3, quality 65.
project="$work/bench.dps"
album="$work/album"
mkdir -p "$album/thumbs" "$album/images"
{
  printf '[Options]\r\naMap=%s/\r\ntMap=%s/thumbs/\r\niMap=%s/images/\r\n' "$album" "$album" "$album"
  printf 'nwidth=120\r\nratio=2\r\ncompr=65\r\nSetPhotoSize=1\r\nMaxPHotoSize=800\r\nUDCompressie=65\r\n'
  printf 'cbStretchFilter=5\r\ncbOnlyGreaterImg=1\r\nrgRatioImages=2\r\n[Thumbs]\r\nCount=%d\r\n' "$pictures"
  for ((i = 0; i < pictures; i++)); do printf 'Thumb%d=%s/photo_%d.jpg\r\n' "$i" "$photos" "$i"; done
} | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$project"

median() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
# Seconds of one run of "$@", with its output kept out of the way.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
timed() {
  local name=$1; shift
  local values=()
  for ((r = 0; r < runs; r++)); do values+=("$(seconds "$@")"); done
  printf '%s\n' "${values[@]}" | median >"$work/$name.time"
  printf '%-34s %8.2f s\n' "$name" "$(cat "$work/$name.time")"
}

kelmo() {
  build/app/kelmo-cli create-thumbnails "$project" && build/app/kelmo-cli resize-images "$project"
}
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

kelmo # warm the file cache and check that the commands work
echo
timed kelmo kelmo
timed vipsthumbnail vips
timed "mogrify with size hint" magick_hint
timed "mogrify without size hint" magick_plain
timed "djpeg full decode, one core" decode

# Peak memory in KB and minor page faults of one run.
memory() { /usr/bin/time -f '%M %R' "$@" 2>&1 >/dev/null | tail -n 1; }
read -r thumbs_kb thumbs_faults < <(memory build/app/kelmo-cli create-thumbnails "$project")
read -r web_kb web_faults < <(memory build/app/kelmo-cli resize-images "$project")

k=$(cat "$work/kelmo.time")
echo
printf 'Kelmo / vipsthumbnail             %6.2f   (target <= 0.5)\n' "$(echo "$k / $(cat "$work/vipsthumbnail.time")" | bc -l)"
printf 'Kelmo / djpeg full decode         %6.2f   (target <= 1.0)\n' "$(echo "$k / $(cat "$work/djpeg full decode, one core.time")" | bc -l)"
printf 'vipsthumbnail / djpeg             %6.2f\n' "$(echo "$(cat "$work/vipsthumbnail.time") / $(cat "$work/djpeg full decode, one core.time")" | bc -l)"
printf 'mogrify (hint) / djpeg            %6.2f\n' "$(echo "$(cat "$work/mogrify with size hint.time") / $(cat "$work/djpeg full decode, one core.time")" | bc -l)"
printf 'mogrify (no hint) / djpeg         %6.2f\n' "$(echo "$(cat "$work/mogrify without size hint.time") / $(cat "$work/djpeg full decode, one core.time")" | bc -l)"
printf 'Kelmo peak memory: thumbnails %d MB, web images %d MB   (target < 300 MB)\n' "$((thumbs_kb / 1024))" "$((web_kb / 1024))"
printf 'Kelmo page faults per picture: thumbnails %d, web images %d\n' "$((thumbs_faults / pictures))" "$((web_faults / pictures))"
