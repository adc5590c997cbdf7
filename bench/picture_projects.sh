# Shell pieces the picture benchmarks share; sourced, not run.

# project FILE ALBUM PHOTOS: 120 px thumbnails, 800 px web images, Lanczos3, quality 65, for every
# photo_N.jpg in PHOTOS.
project() {
  local file=$1 album=$2 photos=$3 count
  count=$(find "$photos" -name 'photo_*.jpg' | wc -l)
  rm -rf "$album"; mkdir -p "$album/thumbs" "$album/images"
  {
    printf '[Options]\r\naMap=%s/\r\ntMap=%s/thumbs/\r\niMap=%s/images/\r\n' "$album" "$album" "$album"
    printf 'nwidth=120\r\nratio=2\r\ncompr=65\r\nSetPhotoSize=1\r\nMaxPHotoSize=800\r\nUDCompressie=65\r\n'
    printf 'cbStretchFilter=5\r\ncbOnlyGreaterImg=1\r\nrgRatioImages=2\r\n[Thumbs]\r\nCount=%d\r\n' "$count"
    for ((i = 0; i < count; i++)); do printf 'Thumb%d=%s/photo_%d.jpg\r\n' "$i" "$photos" "$i"; done
    # Web image names as a saved project has them, or opening it would remake every web image.
    printf '[ImName]\r\n'
    for ((i = 0; i < count; i++)); do printf 'In%d=photo_%d.jpg\r\n' "$i" "$i"; done
  } | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$file"
}

median() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
