#!/usr/bin/env bash
# bench/compare_builds.sh OLD_CLI NEW_CLI [PICTURES] [RUNS]: the picture commands of two kelmo-cli builds on the
# same originals, interleaved run by run; medians in seconds.
set -euo pipefail
old=$(readlink -f "$1"); new=$(readlink -f "$2"); pictures=${3:-30}; runs=${4:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/xdg" QT_QPA_PLATFORM=offscreen
"$(dirname "$new")/../bench/bench_thumbnails" make "$pictures" "$work/photos" >/dev/null
source "$(dirname "$0")/picture_projects.sh"
project "$work/old.dps" "$work/album-old" "$work/photos"
project "$work/new.dps" "$work/album-new" "$work/photos"
seconds() { local s=$EPOCHREALTIME; "$@" >/dev/null 2>&1 || echo "FAILED: $*" >&2; echo "$EPOCHREALTIME - $s" | bc -l; }
for hidpi in 0 1; do
  "$old" set "$work/old.dps" Screens.hiDpi=$hidpi >/dev/null; "$new" set "$work/new.dps" Screens.hiDpi=$hidpi >/dev/null
  for cmd in create-thumbnails resize-images "create-all --full"; do
    o=(); n=()
    "$old" $cmd "$work/old.dps" >/dev/null 2>&1 || true; "$new" $cmd "$work/new.dps" >/dev/null 2>&1 || true
    for ((r = 0; r < runs; r++)); do
      if ((r % 2)); then o+=("$(seconds "$old" $cmd "$work/old.dps")"); n+=("$(seconds "$new" $cmd "$work/new.dps")"); else n+=("$(seconds "$new" $cmd "$work/new.dps")"); o+=("$(seconds "$old" $cmd "$work/old.dps")"); fi
    done
    mo=$(printf '%s\n' "${o[@]}" | median); mn=$(printf '%s\n' "${n[@]}" | median)
    printf 'hiDpi=%s %-18s old %6.2f s  new %6.2f s  new/old %.2f\n' "$hidpi" "$cmd" "$mo" "$mn" "$(echo "$mn / $mo" | bc -l)"
  done
done
