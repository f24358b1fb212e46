#!/bin/sh
# Runs a command on the X server of xvfb-run under a small window manager, as a person's desktop
# has one: it maps, focuses and stacks the windows in its own time. Without one installed the
# command runs on the bare server.
if command -v openbox >/dev/null 2>&1; then
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    # The manager has taken the screen once it names itself on the root window.
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
        sleep 0.1
    done
fi
QT_QPA_PLATFORM=xcb "$@"
status=$?
[ -n "$wm" ] && kill "$wm"
exit $status
