#!/usr/bin/env bash
# bench/compare_new_album.sh OLD_CLI NEW_CLI [PHOTOS] [RUNS]: "new" of two kelmo-cli builds over the same
# originals, each run with an empty data folder so that each build starts from its own new-project values;
# interleaved run by run. Prints the median seconds and the album's bytes (thumbnails, web images, all).
# Without PHOTOS: 24 camera-sized pictures made by bench_thumbnails.
set -euo pipefail
old=$(readlink -f "$1"); new=$(readlink -f "$2"); runs=${4:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
if [ -n "${3:-}" ]; then
  photos=$(readlink -f "$3")
else
  photos="$work/photos"
  "$(dirname "$new")/../bench/bench_thumbnails" make 24 "$photos" >/dev/null
fi
source "$(dirname "$0")/picture_projects.sh"
# One "new" into a fresh data folder and album; its seconds on stdout.
make_album() {
  local cli=$1 name=$2
  rm -rf "$work/$name"; mkdir -p "$work/$name"
  local s=$EPOCHREALTIME
  XDG_DATA_HOME="$work/$name/data" HOME="$work/$name" "$cli" new --photos "$photos" --album "$work/$name/album" \
    --project P >/dev/null 2>&1 || echo "FAILED: $cli new" >&2
  echo "$EPOCHREALTIME - $s" | bc -l
}
o=(); n=()
for ((r = 0; r < runs; r++)); do
  if ((r % 2)); then o+=("$(make_album "$old" old)"); n+=("$(make_album "$new" new)"); else n+=("$(make_album "$new" new)"); o+=("$(make_album "$old" old)"); fi
done
bytes() { du -sb "$1" | cut -f1; }
for side in old new; do
  times=("${o[@]}"); [ "$side" = new ] && times=("${n[@]}")
  a="$work/$side/album"
  printf '%s  %6.2f s  thumbs %9d B  images %10d B  album %10d B\n' "$side" "$(printf '%s\n' "${times[@]}" | median)" \
    "$(bytes "$a/thumbs")" "$(bytes "$a/images")" "$(bytes "$a")"
done
