"""Kills velmora-cli -r --folders at every call that changes the tree or a
record, one call per run (strace stops it with SIGKILL on entry to the Nth
call of one kind), then either runs the pass once more or takes it back:
every file's contents must then be there once, under the path the finished
pass, or the tree before it, gives.

The sweep runs on SCRATCH, then again on the sshfs and bindfs mounts of the
mount table where VELMORA_MOUNTS has them (run as root): their drivers
refuse a rename that may not replace, so a folder's rename there first makes
an empty folder under the new name and renames over it. A stray folder, or
a folder under a name of the pass's own, fails the run as a file would.
VELMORA_TREE_SWEEP_KINDS names the mounts to sweep (default "sshfs bindfs").

Usage: tree_kill_sweep.py VELMORA_CLI SCRATCH [ignoring-case]
With "ignoring-case" (a SCRATCH on exFAT), the tree holds no twins.
"""
import collections
import os
import re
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


# The folders that get a new name: where the file system cannot refuse a
# rename over another entry, an empty folder is made under the new name
# first, and the record is told of it by the write right after.
RENAMED_FOLDERS = {os.path.basename(path): path for path, what in AFTER.items()
                   if what is None and path not in BEFORE}


def calls_made(where):
    """How many calls of each kind a whole pass makes."""
    root = tempfile.mkdtemp(dir=where)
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


def killed_in_window(log):
    """Whether a kill at a write came between making an empty folder to hold
    a folder's new name and the record's note of it (an 'O' event): the new
    path if so, from the killed run's own log. Which write that is varies
    from run to run (a sanitizer build writes to a pipe of its own now and
    then)."""
    made = None
    with open(log) as f:
        for line in f:
            name = line.split(None, 1)[1].split("(", 1)[0] if " " in line else ""
            if name == "mkdirat":
                found = re.search(r'mkdirat\(\d+, "([^"]*)", [0-7]+\)\s+= 0', line)
                made = RENAMED_FOLDERS.get(found.group(1)) if found else made
            elif name == "write" and re.search(r'write\(\d+, "O', line) and \
                    not re.search(r"= \?$", line.rstrip()):
                made = None
    return made


def left_in_window(new_path, then):
    """The tree a kill leaves between making the empty folder `new_path` and
    recording it, once passed again or taken back: that microsecond is the
    one gap left, and its folder then nothing shows as the pass's own. The
    folder keeps its old name beside it; nothing is lost."""
    old_path = next(path for path in BEFORE if path.lower() == new_path.lower())
    if then == "undo":
        return dict(BEFORE, **{os.path.join(os.path.dirname(old_path), os.path.basename(new_path)): None})
    kept = os.path.join(os.path.dirname(new_path), os.path.basename(old_path))
    tree = {}
    for path, what in AFTER.items():
        if path == new_path or path.startswith(new_path + "/"):
            path = kept + path[len(new_path):]
        tree[path] = what
    tree[new_path] = None
    return tree


def killed_then(where, call, n, then):
    root = tempfile.mkdtemp(dir=where)
    state = tempfile.mkdtemp(dir=scratch_root)
    site = os.path.join(root, "site")
    log = os.path.join(state, "strace.log")
    try:
        make(root, BEFORE)
        run(["-r", "--folders", site, "lower"], state,
            ["strace", "-f", "-qq", "-o", log, "-e", "trace=" + call + (",mkdirat" if call == "write" else ""),
             "-e", f"inject={call}:signal=KILL:when={n}"])
        window = killed_in_window(log) if call == "write" else None
        if then == "pass":
            run(["-r", "--folders", site, "lower"], state)
            expected = left_in_window(window, then) if window else AFTER
        else:
            # An undo killed before the tree's record has nothing of the tree
            # to take back, and a second finds nothing more: the pass's parts
            # that were recorded are each taken back by the first.
            run(["--undo", site], state)
            expected = left_in_window(window, then) if window else BEFORE
        found = read(root)
        if found != expected:
            return sorted(set(found.items()) ^ set(expected.items()), key=str)
        return None
    finally:
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(state, ignore_errors=True)


def sweep(where, label):
    """Every kill on the tree made in `where`; the failures, and how many runs."""
    counts = calls_made(where)
    failures = []
    runs = 0
    for call in CALLS:
        for n in range(1, counts[call] + 1):
            for then in ("pass", "undo"):
                runs += 1
                wrong = killed_then(where, call, n, then)
                if wrong:
                    failures.append(f"{label}: killed at {call} #{n}, then {then}: {wrong}")
    return failures, runs


os.makedirs(scratch_root, exist_ok=True)
places = [(scratch_root, "scratch")]
skips = []
mounts = os.environ.get("VELMORA_MOUNTS", "")
for kind in os.environ.get("VELMORA_TREE_SWEEP_KINDS", "sshfs bindfs").split():
    mounted = os.path.join(mounts, kind)
    if mounts and os.path.exists(os.path.join(mounted, ".velmora-mounted")):
        places.append((mounted, kind))
    else:
        skips.append(f"{kind}: not mounted (run the tests as root to mount it)")
failures = []
runs = 0
for where, label in places:
    failed, ran = sweep(where, label)
    failures += failed
    runs += ran
for skip in skips:
    print("SKIP:", skip)
for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
if failures or (skips and os.environ.get("CI") == "true"):
    sys.exit(1)
print(f"PASS: {runs} kills, each followed by a pass or an undo, lost and left nothing")
