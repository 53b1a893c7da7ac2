#!/usr/bin/env bash
# Takes docs/demo-desktop.png: the demo live on an X11 desktop (Xvfb with openbox), its
# Colours bar dragged by its title to beside the form. A real screenshot of the X server,
# so it is not drawn by ./run screenshots. Needs the Debian packages xvfb, openbox, xdotool,
# x11-apps (xwd) and imagemagick, and a default build (./run build).
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $demo $wm $xvfb 2>/dev/null || true; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$tmp/display")"
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
xdotool mousemove 890 360
build/default/demo/kwdemo --fresh --ini-dir "$tmp/ini" >/dev/null &
demo=$!
sleep 1.5
# The Colours bar's title, dragged to the right of the form.
xdotool mousemove 680 408 mousedown 1
for x in 700 750 800 850 880; do xdotool mousemove $x $((408 - (x - 680) / 4)); sleep 0.05; done
xdotool mousemove 890 300
sleep 0.1
xdotool mouseup 1 mousemove 1000 700
sleep 0.5
xwd -root -silent >"$tmp/root.xwd"
convert "xwd:$tmp/root.xwd" -crop 820x520+168+98 +repage docs/demo-desktop.png
echo "docs/demo-desktop.png"
