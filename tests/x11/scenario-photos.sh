#!/usr/bin/env bash
# The claim window's photo page on a real display: the thumbnails of every
# panel on screen painted from their own photos, the current one and the
# others, and the zoom window showing the current photo.
. "$(dirname "$0")/lib.sh"
x11_begin
app_start
wait_main
app_exit

# A claim with three photos of three colours, as JPEG files written by
# ImageMagick and stored byte for byte.
pics="$X11_WORK/pics"
mkdir -p "$pics"
# Colours that neither the tool bars' pictures nor the window frames use.
colours="magenta orange cyan"
for c in $colours; do
  convert -size 640x480 "xc:$c" -quality 90 "$pics/$c.jpg" || fail "cannot make $c.jpg"
done
app_sql <<SQL
INSERT INTO Claim (ClaimId, FileNumber, LastName, FirstName, Adjuster, Accessed)
VALUES (1, '26-0201', 'Marsh', 'Eleanor', 'Pat Adjuster', 1);
INSERT INTO Photo (ClaimId, PhotoId, PhotoOrder, Photo, PhotoTakenBy, PhotoDescription)
VALUES (1, 1, 1, readfile('$pics/magenta.jpg'), 'Adjuster', 'North slope'),
       (1, 2, 2, readfile('$pics/orange.jpg'), 'Adjuster', 'Kitchen ceiling'),
       (1, 3, 3, readfile('$pics/cyan.jpg'), 'Insured', 'Garage door');
SQL

app_start
wait_main
# Edit opens the organizer's current claim, in the frame's top left corner.
keys "$APP_MAIN" alt+e
settle_events

# Share (0..1) of a window's pixels near a colour.
colour_share() {
  local img=$1 colour=$2 win=${3:-$APP_MAIN}
  read -r x y w h <<<"$(geometry "$win")"
  convert "$img" -crop "${w}x${h}+${x}+${y}" +repage -alpha off -fuzz 10% -transparent "$colour" \
    -alpha extract -negate -format '%[fx:mean]' info:
}

# The Photo page: the tab row runs along the claim window's top; a click
# on each tab in turn until the photos show (no other page shows them).
before=$(shot before-photo-page)
for c in $colours; do
  s=$(colour_share "$before" "$c")
  awk -v s="$s" 'BEGIN { exit !(s < 0.001) }' || fail "$c is on screen before the photo page shows (share $s)"
done
found=
for x in $(seq 30 45 900); do
  xdotool mousemove --window "$APP_MAIN" "$x" 56 click 1 mousemove 0 0
  settle_events
  s=$(colour_share "$(shot tab)" magenta)
  if awk -v s="$s" 'BEGIN { exit !(s > 0.004) }'; then
    found=1
    break
  fi
done
[ -n "$found" ] || fail "no page of the claim window showed the photos"
img=$(shot photo-page)
expect_painted photo-page-painted "$APP_MAIN"
# Every panel's thumbnail, the current row's and the two painted from
# their own rows, shows its photo.
for c in $colours; do
  s=$(colour_share "$img" "$c")
  awk -v s="$s" 'BEGIN { exit !(s > 0.004) }' || fail "the $c photo's thumbnail is not painted (share $s)"
  note "$c thumbnail: share $s"
done

# Alt+Z zooms the current photo (the first) in a window of its own.
keys "$APP_MAIN" alt+z
zoom=$(wait_window '^Zoom$')
expect_window "$zoom"
expect_no_stray_windows
# Mostly photo: the generic "painted" check (text on a light ground) does
# not fit; the photo's colour over most of the window does.
share=$(colour_share "$(shot zoom)" magenta "$zoom")
awk -v s="$share" 'BEGIN { exit !(s > 0.3) }' || fail "the zoom window does not show the first photo (share $share)"
# The picture has the keys (Escape reloads it): "&Close" closes the window.
keys "$zoom" alt+c
wait_gone "$zoom"
X11_EXPECTED=()
app_exit close
