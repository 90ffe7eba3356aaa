#!/usr/bin/env bash
# The skin on a real X display with no window manager: one table of cases,
# each run against a freshly started program, driven by a real pointer and
# keyboard and checked on the screen's pixels and windows.
# Usage: skin_under_xvfb.sh VELMORA_BINARY BITMAP_DIR [SCREENSHOT_DIR]
set -euo pipefail
velmora=$1
bitmaps=$2
shots=${3:-$(mktemp -d)}

# tag                        scale  steps, run in order
table=(
    "start/typing-reaches-box    1  fill; expect-renamed"
    "chrome/focus-box            1  fill; point row 3; point box; shot; no-chrome; row-unlit"
    "chrome/focus-list           1  fill; key Tab; point background; shot; no-chrome"
    "chrome/hover-row            1  fill; key Tab; point row 4; shot; no-chrome; row-lit"
    "about/memo-keeps-first-line 1  about; shot; memo-shot; wheel 6; key End Down Down ctrl+End; shot; memo-unchanged"
    "hint/shows-when-resting     1  point background; point find; wait 1.2; expect-hint"
    "hint/none-after-quick-click 1  point background; point find; click; wait 1.2; expect-dialog; expect-no-hint; key Escape"
    "scale/double-size-button    2  point background; shot; matches-bitmap FindIn 29 22"
    "about/owned-by-main-window  1  about; expect-about-owned"
    "dialog/keyboard-comes-back  1  point background; point find; click; wait 1; expect-dialog; key Escape; expect-focus; point outside; shot; box-shot; type abc; shot; box-changed"
)

fail() { echo "FAIL: $tag: $*" >&2; exit 1; }

. "$(dirname "$0")/../start_xvfb.sh"
# Window coordinates are logical pixels; the screen's are device pixels.
. "$(dirname "$0")/../screen_checks.sh"
begin_screen_test

start() { # scale
    scale=$1
    rm -rf "$work/Site"
    mkdir -p "$work/Site"
    for i in $(seq -w 1 30); do printf x >"$work/Site/File_$i.TXT"; done
    park_pointer
    launch env QT_SCALE_FACTOR="$scale" "$velmora"
    find_window 10
    # With no window manager, only the program itself can take the keyboard.
    for _ in $(seq 50); do
        [ "$(xdotool getwindowfocus)" = "$window" ] && return
        sleep 0.1
    done
    fail "the window did not take the keyboard focus"
}

step() {
    local verb=$1
    shift
    case $verb in
    fill) # type the folder without a click, light RENAME and list 30 files
        xdotool type --delay 5 "$work/Site"
        at 200 10
        at 60 58
        sleep 0.2
        xdotool click 1
        sleep 0.5
        ;;
    expect-renamed)
        got=$(ls "$work/Site" | grep -c '^file_[0-9]*\.txt$' || true)
        [ "$got" = 30 ] || fail "$got of 30 files renamed: the typing missed the box"
        ;;
    point)
        case $1 in
        box) at 200 32 ;;
        background) at 60 120 ;;
        find) at 60 32 ;;
        outside) xdotool mousemove 5 5 ;;
        row) at 200 $((48 + 2 + ($2 - 1) * 13 + 6)) ;;
        esac
        sleep 0.2
        ;;
    click) xdotool click 1 ;;
    type) xdotool type --delay 5 "$1" && sleep 0.3 ;;
    key) xdotool key "$@" && sleep 0.2 ;;
    wheel) for _ in $(seq "$1"); do xdotool click 5; done ;;
    wait) sleep "$1" ;;
    shot)
        sleep 0.2
        import -window root "$(shot_file)"
        ;;
    no-chrome)
        # Nothing bluish in the window, and nothing light in the list or on
        # the box's edge (the caret inside the box may be light).
        blue=$(count "$(crop 0 0 320 200)" 'b - max(r,g) > 0.1')
        [ "$blue" = 0 ] || fail "$blue bluish pixels"
        light=$(count "$(crop 126 48 189 145)" 'min(r,min(g,b)) > 0.55')
        [ "$light" = 0 ] || fail "$light light pixels in the list"
        light=$(convert "$(shot_file)" -crop "$(crop 126 23 189 18)" +repage -fill black \
            -draw "rectangle $((2 * scale)),$((2 * scale)) $((186 * scale)),$((15 * scale))" \
            -fx 'min(r,min(g,b)) > 0.55 ? 1 : 0' -format '%[fx:int(mean*w*h+0.5)]' info:)
        [ "$light" = 0 ] || fail "$light light pixels on the box's edge"
        ;;
    row-lit | row-unlit)
        # The selected row is drawn on the skin's dark grey, which shows in
        # the blank strip between the two columns' texts, and out to the
        # scroll bar beside the names.
        grey='abs(r - 65/255) < 0.01 && abs(b - 65/255) < 0.01'
        band=$(count "$(crop 146 50 8 141)" "$grey")
        if [ "$verb" = row-lit ]; then
            [ "$band" -gt 50 ] || fail "no lit row ($band dark grey pixels)"
            band=$(count "$(crop 280 50 8 141)" "$grey")
            [ "$band" -gt 50 ] || fail "the lit row stops short of the list's edge"
        else
            [ "$band" = 0 ] || fail "a row is lit without the focus ($band pixels)"
        fi
        ;;
    about)
        at 70 160
        sleep 0.2
        xdotool click 1
        wait_window '^About Velmora$' 5 >/dev/null ||
            fail "no About window"
        at 240 100
        ;;
    memo-shot) cp "$(shot_file)" "$work/memo.png" ;;
    box-shot) cp "$(shot_file)" "$work/box.png" ;;
    box-changed) # typing with the pointer off the window reached the box
        changed=$(compare -metric AE -crop "$(crop 126 23 189 18)" "$work/box.png" \
            "$(shot_file)" null: 2>&1 || true)
        [ "${changed%% *}" -gt 20 ] || fail "the typing did not reach the box"
        ;;
    expect-focus)
        for _ in $(seq 20); do
            [ "$(xdotool getwindowfocus)" = "$window" ] && return
            sleep 0.1
        done
        fail "the keyboard focus is on $(xdotool getwindowfocus), not the window"
        ;;
    expect-about-owned) # one taskbar entry: the About window is the main window's
        about=$(xdotool search --onlyvisible --name '^About Velmora$' | head -n 1)
        xprop -id "$about" WM_TRANSIENT_FOR | grep -q "window id # $(printf '0x%x' "$window")" ||
            fail "the About window is not owned: $(xprop -id "$about" WM_TRANSIENT_FOR)"
        ;;
    memo-unchanged)
        changed=$(compare -metric AE -crop "$(crop 164 40 150 145)" "$work/memo.png" \
            "$(shot_file)" null: 2>&1 || true)
        [ "${changed%% *}" = 0 ] || fail "the memo scrolled ($changed pixels changed)"
        ;;
    expect-hint) expect_hint ;;
    expect-no-hint) expect_no_hint ;;
    expect-dialog) expect_window 'Select folder' ;;
    matches-bitmap)
        # At twice the size, an image shows its double-size bitmap pixel
        # for pixel.
        bitmap="$bitmaps/$1@2x.bmp"
        size=$(identify -format '%wx%h' "$bitmap")
        convert "$(shot_file)" -crop "$size+$((X + $2 * scale))+$((Y + $3 * scale))" +repage \
            "$work/button.png"
        changed=$(compare -metric AE "$bitmap" "$work/button.png" null: 2>&1 || true)
        [ "${changed%% *}" = 0 ] || fail "$1 differs from its bitmap in $changed pixels"
        ;;
    *) fail "unknown step $verb" ;;
    esac
}

run_cases
echo "PASS: the skin under Xvfb; screenshots in $shots"
