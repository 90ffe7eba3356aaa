# Sourced by every test and script that needs an X server of its own: one
# with no window manager, on a free display. start_xvfb sets xvfb (its pid,
# for the caller's clean-up), display and DISPLAY.
#
# -noreset: by default the server resets whenever its last client leaves,
# and a client that connects during the reset is dropped in its handshake.
# The tests end every case by stopping the program, often the only client.
start_xvfb() {
    local fd
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb=$!
    read -r -t 10 display <&"$fd" || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
    exec {fd}>&-
    export DISPLAY=:$display
}

# Waits up to $2 seconds for a visible window whose title matches $1, and
# prints its id. xdotool's own --sync wait gives up on an X error, which a
# window going away during its walk of the tree raises: the previous case's
# program may still be leaving.
wait_window() {
    local deadline=$((SECONDS + $2)) found
    while :; do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        [ -n "$found" ] && echo "$found" && return 0
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Run as a program, it starts one and prints "DISPLAY PID", for callers in
# other languages; the server outlives it and is theirs to stop.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    start_xvfb
    echo "$DISPLAY $xvfb"
fi
