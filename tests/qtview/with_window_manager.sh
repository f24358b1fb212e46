#!/bin/sh
# Runs a command on the X server of xvfb-run under a small window manager, as a person's desktop
# has one: it maps, focuses and stacks the windows in its own time. Without one installed the
# run is skipped (exit 77): a bare X server gives nobody the keyboard when a window goes.
command -v openbox >/dev/null 2>&1 || { echo "openbox is not installed" >&2; exit 77; }
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# The manager has taken the screen once it names itself on the root window.
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
    sleep 0.1
done
QT_QPA_PLATFORM=xcb "$@"
status=$?
kill "$wm"
exit $status
