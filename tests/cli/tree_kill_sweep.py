"""Kills velmora-cli -r --folders at every call that changes the tree or a
record, one call per run (strace stops it with SIGKILL on entry to the Nth
call of one kind), then either runs the pass once more or takes it back:
every file's contents must then be there once, under the path the finished
pass, or the tree before it, gives.

Usage: tree_kill_sweep.py VELMORA_CLI SCRATCH [ignoring-case]
With "ignoring-case" (a SCRATCH on exFAT), the tree holds no twins.
"""
import collections
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written beside the sources
from literal_trees import make, read  # noqa: E402

cli, scratch_root = sys.argv[1], sys.argv[2]
CALLS = ["renameat2", "renameat", "mkdirat", "unlinkat", "linkat", "openat", "write",
         "fsync", "fdatasync", "flock"]

BEFORE = {
    "site": None,
    "site/Index.HTML": "index",
    "site/notes.txt": "notes 1",
    "site/Notes.TXT": "notes 2",
    "site/Css": None,
    "site/Css/Main.CSS": "css",
    "site/Img": None,
    "site/img": None,
    "site/img/Photo.JPG": "photo",
    "site/Img/Logo.PNG": "logo",
    "site/Img/Year2024": None,
    "site/Img/Year2024/Jan.JPG": "january",
    "site/Img/Year2024/Feb.JPG": "february",
    "site/Docs": None,
    "site/Docs/Guide": None,
    "site/Docs/Guide/Intro.TXT": "intro",
}
AFTER = {
    "site": None,
    "site/index.html": "index",
    "site/notes.txt": "notes 1",
    "site/Notes.TXT": "notes 2",
    "site/css": None,
    "site/css/main.css": "css",
    "site/Img": None,
    "site/img": None,
    "site/img/photo.jpg": "photo",
    "site/Img/logo.png": "logo",
    "site/Img/year2024": None,
    "site/Img/year2024/jan.jpg": "january",
    "site/Img/year2024/feb.jpg": "february",
    "site/docs": None,
    "site/docs/guide": None,
    "site/docs/guide/intro.txt": "intro",
}


if sys.argv[3:] == ["ignoring-case"]:
    for twin in ("site/Notes.TXT", "site/img", "site/img/Photo.JPG"):
        BEFORE.pop(twin)
    AFTER = {
        "site": None,
        "site/index.html": "index",
        "site/notes.txt": "notes 1",
        "site/css": None,
        "site/css/main.css": "css",
        "site/img": None,
        "site/img/logo.png": "logo",
        "site/img/year2024": None,
        "site/img/year2024/jan.jpg": "january",
        "site/img/year2024/feb.jpg": "february",
        "site/docs": None,
        "site/docs/guide": None,
        "site/docs/guide/intro.txt": "intro",
    }


def run(args, state, prefix=()):
    env = dict(os.environ, XDG_STATE_HOME=state)
    if prefix:
        # LeakSanitizer cannot work under ptrace: a sanitizer build would
        # fail at its exit for that alone.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    return subprocess.run(list(prefix) + [cli] + args, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, env=env)


def calls_made():
    """How many calls of each kind a whole pass makes."""
    root = tempfile.mkdtemp(dir=scratch_root)
    make(root, BEFORE)
    log = os.path.join(root, "log")
    run(["-r", "--folders", os.path.join(root, "site"), "lower"], os.path.join(scratch_root, "count-state"),
        ["strace", "-f", "-qq", "-o", log, "-e", "trace=" + ",".join(CALLS)])
    counts = collections.Counter()
    with open(log) as f:
        for line in f:
            name = line.split(None, 1)[1].split("(", 1)[0] if " " in line else ""
            if name in CALLS:
                counts[name] += 1
    shutil.rmtree(root)
    shutil.rmtree(os.path.join(scratch_root, "count-state"), ignore_errors=True)
    return counts


def killed_then(call, n, then):
    root = tempfile.mkdtemp(dir=scratch_root)
    state = tempfile.mkdtemp(dir=scratch_root)
    site = os.path.join(root, "site")
    try:
        make(root, BEFORE)
        run(["-r", "--folders", site, "lower"], state,
            ["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call,
             "-e", f"inject={call}:signal=KILL:when={n}"])
        if then == "pass":
            run(["-r", "--folders", site, "lower"], state)
            expected = AFTER
        else:
            # An undo killed before the tree's record has nothing of the tree
            # to take back, and a second finds nothing more: the pass's parts
            # that were recorded are each taken back by the first.
            run(["--undo", site], state)
            expected = BEFORE
        found = read(root)
        if found != expected:
            return sorted(set(found.items()) ^ set(expected.items()), key=str)
        return None
    finally:
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(state, ignore_errors=True)


os.makedirs(scratch_root, exist_ok=True)
counts = calls_made()
failures = []
runs = 0
for call in CALLS:
    for n in range(1, counts[call] + 1):
        for then in ("pass", "undo"):
            runs += 1
            wrong = killed_then(call, n, then)
            if wrong:
                failures.append(f"killed at {call} #{n}, then {then}: {wrong}")
for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
if failures:
    sys.exit(1)
print(f"PASS: {runs} kills, each followed by a pass or an undo, lost and left nothing")
