# Sourced by the tests that drive a real window. start_xvfb starts an X
# server of its own with no window manager on a free display, and sets
# xvfb (its pid, for the caller's clean-up), display and DISPLAY.
start_xvfb() {
    local fd
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    read -r -t 10 display <&"$fd" || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
    exec {fd}>&-
    export DISPLAY=:$display
}
