#!/usr/bin/env python3
"""The installer's PATH option under wine64, on the user's PATH as the
registry holds it (HKCU\\Environment, value Path), compared byte for byte;
and the entry it adds to Explorer's menu on a folder, gone again after the
uninstall.

Each case sets the value, installs silently into a folder of its own, reads
the value back, uninstalls silently, and reads it again. Run by
scripts/test-windows.sh after cpack, with its Wine prefix, server and display.

Usage: path_option_test.py INSTALLER WORK_DIR
"""
import os
import shutil
import subprocess
import sys

WINE = "/usr/lib/wine/wine64"
KEY = "HKEY_CURRENT_USER\\Environment"
MENU = "HKCU\\Software\\Classes\\Directory\\shell\\Velmora"
EXPAND_SZ, SZ, DWORD = "hex(2)", "hex(1)", "dword"

# About 4,000 characters in 80 entries: far past NSIS's 1,024, with an
# unexpanded variable, an empty entry, spaces, and names beyond ASCII and
# beyond the BMP, each of which must come back as it was.
LONG = ";".join(
    ["%USERPROFILE%\\x", "C:\\Users\\Zoë\\Ünïcödé\\日本語\\bin", "", "C:\\Program Files\\Tool 😀\\bin"]
    + ["C:\\Tools\\package-%02d\\a-folder-name-long-enough-for-the-test\\bin" % i
       for i in range(76)]
)
SHORT = "C:\\Windows\\system32;C:\\Windows;"

failures = []


def wine(*args, check=True):
    done = subprocess.run([WINE, *args], stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=120)
    if check and done.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(args), done.returncode,
                                                   done.stderr.decode(errors="replace")))
    return done.returncode


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def reg_data(kind, value):
    if kind == DWORD:
        return "dword:%08x" % value
    data = (value + "\0").encode("utf-16-le")
    return kind + ":" + ",".join("%02x" % b for b in data)


def set_path(work, kind, value):
    """Replaces the value through regedit, which takes bytes as they are."""
    wine("reg", "delete", KEY, "/v", "Path", "/f", check=False)
    if kind is None:
        return
    reg = os.path.join(work, "set.reg")
    text = 'Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n"Path"=%s\r\n' % (
        KEY, reg_data(kind, value))
    with open(reg, "w", encoding="utf-16") as out:
        out.write(text)
    wine("regedit", "/S", windows_path(reg))


def read_path(work):
    """(kind, value) of the value now, from regedit's export of the key."""
    reg = os.path.join(work, "read.reg")
    if os.path.exists(reg):
        os.remove(reg)
    wine("regedit", "/E", windows_path(reg), KEY)
    with open(reg, encoding="utf-16") as exported:
        lines = exported.read().replace("\\\r\n", "").replace("\\\n", "").splitlines()
    for line in lines:
        name, _, data = line.partition("=")
        if name.lower() != '"path"':
            continue
        if data.startswith("dword:"):
            return DWORD, int(data[6:], 16)
        kind, _, text = data.partition(":")
        if kind in (EXPAND_SZ, SZ):
            raw = bytes(int(b, 16) for b in text.split(",") if b.strip())
            return kind, raw.decode("utf-16-le").rstrip("\0")
        if data.startswith('"'):  # a REG_SZ as an escaped string
            return SZ, data[1:-1].replace('\\"', '"').replace("\\\\", "\\")
        raise RuntimeError("unexpected export of Path: " + line)
    return None, None


def folder_menu():
    """The command Explorer's menu on a folder runs for Velmora, or None."""
    done = subprocess.run([WINE, "reg", "query", MENU + "\\command", "/ve"],
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    if done.returncode != 0:
        return None
    for line in done.stdout.decode(errors="replace").splitlines():
        if "REG_SZ" in line:
            return line.split("REG_SZ", 1)[1].strip()
    return None


def check(what, seen, expected):
    if seen != expected:
        failures.append("%s:\n  seen     %r\n  expected %r" % (what, seen, expected))


def check_one_added(case, before, after, entry):
    """Every old entry as it was and in order, plus `entry`, once."""
    old, new = before.split(";"), after.split(";")
    extra = [i for i in range(len(new)) if new[:i] + new[i + 1:] == old]
    if len(new) != len(old) + 1 or not extra or new[extra[0]] != entry:
        failures.append("%s: not the old PATH plus one entry %r:\n  before %r\n  after  %r"
                        % (case, entry, before, after))


def run_case(installer, work, case, kind, value, option, expect_added):
    folder = os.path.join(work, case)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    set_path(work, kind, value)
    wine("reg", "delete",
         "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmora", "/f",
         check=False)
    target = windows_path(os.path.join(folder, "Velmora"))
    args = ["/S"] + (["/ADD_TO_PATH_CURRENT_USER"] if option else []) + ["/D=" + target]
    wine(windows_path(installer), *args)
    if not os.path.exists(os.path.join(folder, "Velmora", "bin", "velmora-cli.exe")):
        failures.append(case + ": the installer put no velmora-cli.exe in bin")
    check(case + ": the folder menu's command after the install", folder_menu(),
          '"%s\\Velmora.exe" "%%1"' % target)
    after_kind, after = read_path(work)
    check(case + ": type after the install", after_kind, kind)
    if expect_added:
        check_one_added(case, value, after, target + "\\bin")
    else:
        check(case + ": PATH after the install", after, value)
    # _?= makes the uninstaller run where it is, and wait.
    wine(os.path.join(folder, "Velmora", "Uninstall.exe"), "/S", "_?=" + target)
    check(case + ": PATH after the uninstall", read_path(work), (kind, value))
    check(case + ": the folder menu's command after the uninstall", folder_menu(), None)
    if os.path.exists(os.path.join(folder, "Velmora", "bin")):
        failures.append(case + ": the uninstaller left bin")


def main():
    installer, work = sys.argv[1:3]
    os.makedirs(work, exist_ok=True)
    saved = read_path(work)
    own_folder = windows_path(os.path.join(work, "already_there", "Velmora")) + "\\bin"
    # case, type, value, option chosen, entry added
    cases = [
        ("long_expand_sz", EXPAND_SZ, LONG, True, True),
        ("short_sz_with_trailing_semicolon", SZ, SHORT, True, True),
        ("long_without_the_option", EXPAND_SZ, LONG, False, False),
        ("already_there", EXPAND_SZ, "C:\\a;" + own_folder.upper() + "\\;C:\\b", True, False),
        ("not_text", DWORD, 5, True, False),
    ]
    try:
        for case in cases:
            run_case(installer, work, *case)
    finally:
        set_path(work, *saved)
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    if failures:
        return 1
    print("installer PATH option: %d cases passed" % len(cases))
    return 0


if __name__ == "__main__":
    sys.exit(main())
