#!/bin/sh
# Runs a test program on a virtual X screen of the given size, bare or under the window
# manager openbox, which frames its windows with a title bar:
#   under_xvfb.sh [--openbox] 1366x768 PROGRAM...
# Where xvfb-run (or openbox) is missing the test is skipped (exit 77) with a message saying so.
if [ "$1" = "--inside" ]; then
    # Inside the virtual display: start openbox, wait until it manages windows, run.
    shift
    ready="$(mktemp -d)" || exit 1
    openbox --sm-disable --startup "touch $ready/managing" >"$ready/openbox.log" 2>&1 &
    wm=$!
    # openbox runs the start-up command once it has taken over the screen. A busy machine
    # may take its time; one that never gets there fails with openbox's own words.
    waited=0
    while [ ! -e "$ready/managing" ]; do
        if ! kill -0 "$wm" 2>/dev/null || [ "$waited" -ge 600 ]; then
            echo "openbox did not take over the virtual screen:"
            cat "$ready/openbox.log"
            kill "$wm" 2>/dev/null
            rm -rf "$ready"
            exit 1
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    TONVERA_WINDOW_MANAGER=openbox "$@"
    status=$?
    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
    rm -rf "$ready"
    exit $status
fi

wm=""
if [ "$1" = "--openbox" ]; then
    wm=openbox
    shift
fi
size="$1"
shift
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIPPED: xvfb-run is not installed; scripts/deps.sh installs it (packages xvfb and xauth)."
    exit 77
fi
if [ -n "$wm" ] && ! command -v openbox >/dev/null 2>&1; then
    echo "SKIPPED: openbox is not installed; scripts/deps.sh installs it (package openbox)."
    exit 77
fi
# With a window manager this script runs again inside the display, to start it first.
[ -n "$wm" ] && set -- "$0" --inside "$@"
# -a looks for a free display from -n on; a start that depends on the process id keeps
# parallel runs apart.
exec xvfb-run -a -n $((100 + $$ % 400)) -s "-screen 0 ${size}x24" env QT_QPA_PLATFORM=xcb "$@"
