#!/usr/bin/env bash
# The Windows program's skin under Wine on a real X display with no window
# manager: one table of cases, each run against a freshly started program at
# 96 or 192 pixels per inch, driven by a real pointer and keyboard and checked
# on the screen's pixels and windows.
# Expects WINEPREFIX and the rest of Wine's set-up from the caller; sets the
# prefix's pixels per inch for the cases that ask, and takes that back after.
# Usage: skin_under_xvfb.sh VELMORA_EXE BITMAP_DIR [SCREENSHOT_DIR]
set -euo pipefail
exe=$1
bitmaps=$2
shots=${3:-$(mktemp -d)}
wine=/usr/lib/wine/wine64
dpi=unknown
set_dpi() {
    [ "$1" != "$dpi" ] || return 0
    if [ "$1" = 96 ]; then
        # Absent already is as good.
        wine_reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f || true
    else
        wine_reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f
    fi
    dpi=$1
}
undo() { set_dpi 96; } # on exit

# tag                                dpi  steps, run in order
table=(
    "list/scroll-bar-in-skin-greys       96  fill; point background; shot; bar-in-greys"
    "list/scroll-bar-dragged             96  fill; point background; shot list; drag-thumb; shot; list-moved; bar-in-greys"
    "about/selection-in-skin-colours     96  about; select-text; shot; selection-in-skin"
    "hint/shows-when-resting             96  point background; point find; wait 1.2; expect-hint"
    "hint/none-after-quick-click         96  point background; point find; click; wait 1.2; expect-dialog; shot; expect-no-hint; key Escape"
    "scale/window-from-double-bitmaps    192 point background; shot; matches-double-bitmaps"
    "scale/scroll-bar-in-skin-greys      192 fill; point background; shot; bar-in-greys"
    "scale/selection-in-skin-colours     192 about; select-text; shot; selection-in-skin"
)

fail() { echo "FAIL: $tag: $*" >&2; exit 1; }

. "$(dirname "$0")/../start_xvfb.sh"
# Window coordinates are those of the layout; the screen's are scaled.
. "$(dirname "$0")/../screen_checks.sh"
begin_screen_test

start() {
    set_dpi "$1"
    scale=$(($1 / 96))
    rm -rf "$work/Site"
    mkdir -p "$work/Site"
    park_pointer
    launch $wine "$exe"
    find_window 30
}

step() {
    local verb=$1
    shift
    case $verb in
    fill) # type a folder of 40 files into the box and list them by RENAME
        for i in $(seq -w 1 40); do printf x >"$work/Site/File_$i.TXT"; done
        # A click in the box first, as a user would: with no window manager,
        # the keyboard may not have reached the new window yet.
        at 220 31
        xdotool click 1
        sleep 0.2
        xdotool type --delay 5 "Z:${work//\//\\}\\Site"
        at 200 10
        at 60 58
        sleep 0.2
        xdotool click 1
        for _ in $(seq 50); do
            [ -e "$work/Site/file_40.txt" ] && break
            sleep 0.1
        done
        [ -e "$work/Site/file_40.txt" ] || fail "the files were not renamed"
        ;;
    point)
        case $1 in
        background) at 8 150 ;;
        find) at 60 32 ;;
        esac
        sleep 0.2
        ;;
    click) xdotool click 1 ;;
    key) xdotool key "$@" && sleep 0.3 ;;
    wait) sleep "$1" ;;
    shot) # once the screen has stood still for a moment: Wine may lag behind
        file=$(shot_file "${1:+-$1}")
        import -window root "$file"
        for _ in $(seq 20); do
            sleep 0.3
            import -window root "$work/again.png"
            changed=$(compare -metric AE "$file" "$work/again.png" null: 2>&1 || true)
            mv "$work/again.png" "$file"
            [ "${changed%% *}" != 0 ] || break
        done
        ;;
    bar-in-greys)
        # The bar beside the rows, inside the list's edge: the skin's dark
        # grey track and mid grey arrows and thumb, set off in black.
        area=$(crop 297 50 16 141)
        others=$(count "$area" "!($(is 0 0 0) || $(is 65 65 65) || $(is 128 128 128))")
        [ "$others" = 0 ] || fail "$others pixels of the scroll bar are not the skin's greys"
        [ "$(count "$area" "$(is 128 128 128)")" -gt $((40 * scale * scale)) ] ||
            fail "no thumb or arrows on the scroll bar"
        [ "$(count "$area" "$(is 65 65 65)")" -gt $((500 * scale * scale)) ] ||
            fail "no track on the scroll bar"
        ;;
    drag-thumb) # from the top of the track to below the list's end
        at 305 70
        xdotool mousedown 1
        sleep 0.1
        at 305 120
        sleep 0.1
        at 305 199
        sleep 0.1
        xdotool mouseup 1
        ;;
    list-moved)
        changed=$(compare -metric AE -crop "$(crop 128 50 160 141)" "$(shot_file -list)" \
            "$(shot_file)" null: 2>&1 || true)
        [ "${changed%% *}" -gt 100 ] || fail "the rows did not move ($changed pixels changed)"
        ;;
    about)
        at 71 161
        sleep 0.2
        xdotool click 1
        wait_window '^About Velmora$' 10 >/dev/null ||
            fail "no About window"
        # Wine may map the window well before a loaded machine draws its
        # text; a click before then finds no text to select.
        for _ in $(seq 50); do
            import -window root "$(shot_file)"
            [ "$(count "$(crop 164 40 150 145)" 'r > 0.4')" -gt 0 ] && break
            sleep 0.2
        done
        ;;
    select-text) # a click before the first letter, then Shift held over three lines' ends
        # A loaded Wine may take the keys before the click has given the
        # text the focus; then it tries again, until the dark grey shows.
        for _ in 1 2 3; do
            at 165 46
            xdotool click 1
            sleep 0.2
            xdotool keydown shift key Down Down End keyup shift
            for _ in $(seq 20); do
                import -window root "$(shot_file)"
                [ "$(count "$(crop 164 40 150 145)" "$(is 65 65 65)")" -gt $((1000 * scale * scale)) ] &&
                    return
                sleep 0.2
            done
        done
        ;;
    selection-in-skin)
        # The selected text lit on the skin's dark grey in
        # yellow-green, with nothing of the system's highlight.
        area=$(crop 164 40 150 145)
        blue=$(count "$area" 'b - max(r,g) > 0.1')
        [ "$blue" = 0 ] || fail "$blue bluish pixels in the About text"
        [ "$(count "$area" "$(is 65 65 65)")" -gt $((1000 * scale * scale)) ] ||
            fail "no dark grey band behind the selected text"
        # Smoothed letters: yellow-green blended into the grey.
        [ "$(count "$area" 'g > 0.6 && r > 0.4 && b < 0.3')" -gt $((100 * scale * scale)) ] ||
            fail "the selected text is not yellow-green"
        ;;
    expect-hint) expect_hint ;;
    expect-no-hint) expect_no_hint ;;
    expect-dialog) expect_window 'Select folder' ;;
    matches-double-bitmaps)
        # The window as the double-size bitmaps make it: the background
        # with the images shown at start laid on it, in their order. The
        # folder box and the mail label, drawn by the system, are left out.
        layers=()
        for image in CloseIn:302:2 MinimizeIn:284:2 RenameIn:29:49 AboutIn:49:135 \
            FindIn:29:22 UPin:29:76 LOin:72:76 LOac:72:76; do
            IFS=: read -r name left top <<<"$image"
            layers+=("$bitmaps/$name@2x.bmp" -geometry "+$((left * 2))+$((top * 2))" -composite)
        done
        masks=(-fill black -draw "rectangle 252,46 629,81" -draw "rectangle 250,6 561,31")
        convert "$bitmaps/MainImage@2x.bmp" "${layers[@]}" "${masks[@]}" "$work/expected.png"
        convert "$(shot_file)" -crop "640x400+$X+$Y" +repage "${masks[@]}" "$work/shown.png"
        changed=$(compare -metric AE "$work/expected.png" "$work/shown.png" null: 2>&1 || true)
        [ "${changed%% *}" = 0 ] || fail "the window differs from its bitmaps in $changed pixels"
        ;;
    *) fail "unknown step $verb" ;;
    esac
}

run_cases
echo "PASS: the Windows program's skin under Xvfb; screenshots in $shots"
