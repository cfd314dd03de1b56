#!/bin/sh
# Runs a test program on a virtual X screen of the given size: under_xvfb.sh 1366x768 PROGRAM...
# Where xvfb-run is missing the test is skipped (exit 77) with a message saying so.
size="$1"
shift
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIPPED: xvfb-run is not installed; scripts/deps.sh installs it (packages xvfb and xauth)."
    exit 77
fi
# -a looks for a free display from -n on; a start that depends on the process id keeps
# parallel runs apart.
exec xvfb-run -a -n $((100 + $$ % 400)) -s "-screen 0 ${size}x24" env QT_QPA_PLATFORM=xcb "$@"
