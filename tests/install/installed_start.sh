#!/bin/sh
# installed_start.sh CMAKE BUILD_DIR PROBE VERSION
# Installs the build into a temporary prefix and starts it with a fresh home: the first
# start seeds the user's folders (the five data folders and the sample measurements) with
# the shipped data; a second start keeps what the user changed or removed.
set -u
cmake="$1" build="$2" probe="$3" version="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install"; }
shipped="$prefix/share/tonvera"
lib="$(dirname "$(find "$prefix" -name 'libpaths.so' | head -n 1)")"
[ -x "$prefix/bin/tonvera" ] && [ -d "$shipped/set" ] && [ -f "$lib/libpaths.so" ] || fail "incomplete install in $prefix"

export HOME="$work/home"
mkdir -p "$HOME"
export QT_QPA_PLATFORM=offscreen
data="$HOME/.local/share/Tonvera"
subs="set cal lin raw quad measurements"

# First start of the installed program: wait until every folder is seeded, then until the
# window stands for a moment, then end it.
"$prefix/bin/tonvera" >"$work/first.log" 2>&1 &
pid=$!
seeded() { for s in $subs; do [ -f "$data/.${s}_version" ] || return 1; done; }
tries=0
until seeded; do
    kill -0 "$pid" 2>/dev/null || { cat "$work/first.log"; fail "the installed program ended during its start"; }
    tries=$((tries + 1))
    [ "$tries" -le 600 ] || { kill "$pid"; fail "no seeded folders after 60 s"; }
    sleep 0.1
done
sleep 2
kill -0 "$pid" 2>/dev/null || { cat "$work/first.log"; fail "the installed program ended after seeding"; }
kill "$pid"
wait "$pid" 2>/dev/null

# Every shipped file of the folders, at any depth, is in the user's folder, with its marker.
count=0
for s in $subs; do
    [ "$(cat "$data/.${s}_version")" = "$version" ] || fail "marker of $s holds '$(cat "$data/.${s}_version")'"
    [ -n "$(find "$shipped/$s" -type f)" ] || fail "the install carries no $s files"
    while IFS= read -r f; do
        cmp -s "$shipped/$s/$f" "$data/$s/$f" || fail "$s/$f was not seeded"
        count=$((count + 1))
    done <<END_OF_LIST
$(cd "$shipped/$s" && find . -type f)
END_OF_LIST
done
[ -f "$data/measurements/sample-cxf/LK.cxf" ] && [ -f "$data/measurements/sample-cgats/LK.txt" ] \
    || fail "no sample measurement files"
echo "seeded $count files into $data"

# The user edits a sample quad file and removes the sample linearization.
quad="$(ls "$data/quad" | head -n 1)"
lin="$(ls "$data/lin" | head -n 1)"
[ -n "$quad" ] && [ -n "$lin" ] || fail "no sample quad or linearization file"
printf 'the user'"'"'s own curves' >"$data/quad/$quad"
rm "$data/lin/$lin"

# Second start, through the installed libraries: the Calibration field names a file of the
# user's, and nothing the user changed comes back.
LD_LIBRARY_PATH="$lib" "$probe" || fail "second start"
[ "$(cat "$data/quad/$quad")" = "the user's own curves" ] || fail "quad/$quad was overwritten"
[ ! -e "$data/lin/$lin" ] || fail "lin/$lin came back"
echo "installed start: passed"
