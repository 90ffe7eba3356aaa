"""Watches the window answer the pointer: moves the real pointer between the
background and FIND 'EM and reads the button's pixels straight from the X
server (XGetImage, a few milliseconds a look) until it shows lit, or idle
again. Prints how long each answer took.

Usage: hover_watch.py WINDOW_X WINDOW_Y once
       hover_watch.py WINDOW_X WINDOW_Y until FILE   (until FILE exists)
"""
import ctypes
import ctypes.util
import os
import subprocess
import sys
import time

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.c_void_p]
x11.XDestroyImage.restype = ctypes.c_int
ZPIXMAP = 2
ALL_PLANES = 0xFFFFFFFF

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
root = x11.XDefaultRootWindow(display)
left, top = int(sys.argv[1]), int(sys.argv[2])

# FIND 'EM's place in the window, and a spot on the background.
FIND = (29, 22, 85, 21)
FIND_POINT = (60, 32)
BACKGROUND_POINT = (200, 150)


def lit_pixels():
    x, y, w, h = FIND
    image = x11.XGetImage(display, root, left + x, top + y, w, h, ALL_PLANES, ZPIXMAP)
    if not image:
        return 0
    count = 0
    for py in range(0, h, 2):
        for px in range(0, w, 2):
            pixel = x11.XGetPixel(image, px, py)
            r, g, b = (pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255
            if abs(r - 198) < 30 and g > 225 and b < 30:
                count += 1
    x11.XDestroyImage(image)
    return count


def move(point):
    subprocess.run(["xdotool", "mousemove", "--sync", str(left + point[0]), str(top + point[1])],
                   check=True)


def answer(point, want_lit, limit):
    """Moves, then looks until the button shows the wanted state; the time
    from the move's end to the first look that shows it, in ms, or None."""
    move(point)
    start = time.monotonic()
    while time.monotonic() - start < limit:
        if (lit_pixels() > 5) == want_lit:
            return (time.monotonic() - start) * 1000
        time.sleep(0.005)
    return None


mode = sys.argv[3]
if mode == "once":
    answer(BACKGROUND_POINT, False, 30)
    took = answer(FIND_POINT, True, 30)
    if took is None:
        sys.exit("FIND 'EM did not light within 30 s")
    print(f"{took:.0f}")
elif mode == "until":
    stop = sys.argv[4]
    answers = []
    lit = False
    while not os.path.exists(stop):
        lit = not lit
        took = answer(FIND_POINT if lit else BACKGROUND_POINT, lit, 60)
        if took is None:
            sys.exit("the window did not answer within 60 s")
        answers.append(took)
        time.sleep(0.02)
    print(f"answers={len(answers)} longest_ms={max(answers):.0f} "
          f"median_ms={sorted(answers)[len(answers) // 2]:.0f}")
