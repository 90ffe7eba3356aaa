#!/usr/bin/env bash
# Without a display the program says so in one line and exits with 1, both
# when none is set and when the one set cannot be opened (where Qt itself
# would abort). The line offers xvfb-run only where it is installed.
# Usage: no_display.sh VELMORA_BINARY
set -euo pipefail
velmora=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A display number with no server behind it.
free=200
while [ -e /tmp/.X11-unix/X$free ] || [ -e /tmp/.X$free-lock ]; do free=$((free + 1)); done
mkdir "$work/bin-with" "$work/bin-without"
printf '#!/bin/sh\n' >"$work/bin-with/xvfb-run"
chmod +x "$work/bin-with/xvfb-run"

# name | DISPLAY (- for unset) | PATH | what the line must say
cases=(
    "unset|-|$work/bin-without|velmora: no display (DISPLAY is not set); start it from a desktop session"
    "unset-xvfb-run|-|$work/bin-with|velmora: no display (DISPLAY is not set); start it from a desktop session, or without one: xvfb-run -a $velmora"
    "unopenable|:$free|$work/bin-without|velmora: cannot open display \":$free\"; start it from a desktop session"
    "unopenable-xvfb-run|:$free|$work/bin-with|velmora: cannot open display \":$free\"; start it from a desktop session, or without one: xvfb-run -a $velmora"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name display path want <<<"$case"
    environment=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$path")
    [ "$display" = - ] || environment+=(DISPLAY="$display")
    status=0
    "${environment[@]}" "$velmora" >"$work/out" 2>"$work/err" </dev/null || status=$?
    [ "$status" = 1 ] || fail "$name: exit status $status, want 1"
    [ ! -s "$work/out" ] || fail "$name: wrote to standard output: $(cat "$work/out")"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "$name: said more than one line: $(cat "$work/err")"
    [ "$(cat "$work/err")" = "$want" ] || fail "$name: said \"$(cat "$work/err")\", want \"$want\""
done
echo "PASS: ${#cases[@]} cases"
