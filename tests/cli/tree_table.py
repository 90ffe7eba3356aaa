"""velmora-cli -r over whole trees: for each tree and mode, the tree the pass
must leave and the kept lines it must give, written out by hand; the dry run
against the pass, byte for byte; and the undo, which must give back the tree
as it was. On the scratch folder always, and on the tmpfs, ext4 and exFAT
mounts of the mount table where VELMORA_MOUNTS has them (run as root).
The unreadable folder needs root, to run the program as a throw-away user.

Usage: tree_table.py VELMORA_CLI SCRATCH
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written beside the sources
from literal_trees import make, read  # noqa: E402

cli, scratch_root = sys.argv[1], sys.argv[2]
failures = []
skips = []


def check(what, condition, detail=""):
    if not condition:
        failures.append(f"{what}: {detail}")


# A tree is {path: contents} for files, {path: None} for folders and
# {path: ("link", target)} for symbolic links; paths are relative to the
# folder the test makes, "site" the one renamed, "out" one beside it.
CASE_SENSITIVE = {
    "site": None,
    "site/Index.HTML": "index page",
    "site/about.html": "about page",
    "site/notes.txt": "notes 1",
    "site/Notes.TXT": "notes 2",
    "site/NOTES.TXT": "notes 3",
    "site/css": None,
    "site/css/Main.CSS": "css",
    "site/css/Loop": ("link", "."),
    "site/Img": None,
    "site/Img/Logo.PNG": "logo",
    "site/img": None,
    "site/img/photo.jpg": "photo",
    "site/img/2024": None,
    "site/img/2024/Jan.JPG": "january",
    "site/IMG": None,
    "site/IMG/Banner.GIF": "banner",
    "site/Docs": None,
    "site/Docs/Guide": None,
    "site/Docs/Guide/Intro.TXT": "intro",
    "site/Link": ("link", "../out"),
    "out": None,
    "out/Far": None,
    "out/Far/Keep.TXT": "outside",
}

# What each pass leaves: every path that changes, old -> new; the rest stays.
CASE_SENSITIVE_RENAMED = {
    ("lower", False): {
        "site/Index.HTML": "site/index.html",
        "site/css/Main.CSS": "site/css/main.css",
        "site/Img/Logo.PNG": "site/Img/logo.png",
        "site/img/2024/Jan.JPG": "site/img/2024/jan.jpg",
        "site/IMG/Banner.GIF": "site/IMG/banner.gif",
        "site/Docs/Guide/Intro.TXT": "site/Docs/Guide/intro.txt",
    },
    ("lower", True): {
        "site/Index.HTML": "site/index.html",
        "site/css/Main.CSS": "site/css/main.css",
        "site/Img/Logo.PNG": "site/Img/logo.png",
        "site/img/2024/Jan.JPG": "site/img/2024/jan.jpg",
        "site/IMG/Banner.GIF": "site/IMG/banner.gif",
        "site/Docs": "site/docs",
        "site/Docs/Guide": "site/docs/guide",
        "site/Docs/Guide/Intro.TXT": "site/docs/guide/intro.txt",
    },
    ("upper", False): {
        "site/Index.HTML": "site/INDEX.HTML",
        "site/about.html": "site/ABOUT.HTML",
        "site/css/Main.CSS": "site/css/MAIN.CSS",
        "site/Img/Logo.PNG": "site/Img/LOGO.PNG",
        "site/img/photo.jpg": "site/img/PHOTO.JPG",
        "site/img/2024/Jan.JPG": "site/img/2024/JAN.JPG",
        "site/IMG/Banner.GIF": "site/IMG/BANNER.GIF",
        "site/Docs/Guide/Intro.TXT": "site/Docs/Guide/INTRO.TXT",
    },
    ("upper", True): {
        "site/Index.HTML": "site/INDEX.HTML",
        "site/about.html": "site/ABOUT.HTML",
        "site/css": "site/CSS",
        "site/css/Main.CSS": "site/CSS/MAIN.CSS",
        "site/css/Loop": "site/CSS/Loop",
        "site/Img/Logo.PNG": "site/Img/LOGO.PNG",
        "site/img/photo.jpg": "site/img/PHOTO.JPG",
        "site/img/2024/Jan.JPG": "site/img/2024/JAN.JPG",
        "site/IMG/Banner.GIF": "site/IMG/BANNER.GIF",
        "site/Docs": "site/DOCS",
        "site/Docs/Guide": "site/DOCS/GUIDE",
        "site/Docs/Guide/Intro.TXT": "site/DOCS/GUIDE/INTRO.TXT",
    },
}

# Kept lines, in no set order (the listing's order differs by file system).
P = "velmora-cli: kept "
CASE_SENSITIVE_KEPT = {
    ("lower", False): {P + "Notes.TXT: notes.txt is held by another entry",
                       P + "NOTES.TXT: notes.txt is held by another entry"},
    ("lower", True): {P + "Notes.TXT: notes.txt is held by another entry",
                      P + "NOTES.TXT: notes.txt is held by another entry",
                      P + "Img/: img/ is held by another entry",
                      P + "IMG/: img/ is held by another entry"},
    ("upper", False): {P + "notes.txt: NOTES.TXT is held by another entry",
                       P + "Notes.TXT: NOTES.TXT is held by another entry"},
    ("upper", True): {P + "notes.txt: NOTES.TXT is held by another entry",
                      P + "Notes.TXT: NOTES.TXT is held by another entry",
                      P + "Img/: IMG/ is held by another entry",
                      P + "img/: IMG/ is held by another entry"},
}

# A folder that ignores case holds no twins, and exFAT no links.
CASE_IGNORING = {
    "site": None,
    "site/Index.HTML": "index page",
    "site/about.html": "about page",
    "site/Css": None,
    "site/Css/Main.CSS": "css",
    "site/Img": None,
    "site/Img/Logo.PNG": "logo",
    "site/Img/2024": None,
    "site/Img/2024/Jan.JPG": "january",
    "out": None,
    "out/Far.TXT": "outside",
}
CASE_IGNORING_RENAMED = {
    ("lower", False): {
        "site/Index.HTML": "site/index.html",
        "site/Css/Main.CSS": "site/Css/main.css",
        "site/Img/Logo.PNG": "site/Img/logo.png",
        "site/Img/2024/Jan.JPG": "site/Img/2024/jan.jpg",
    },
    ("lower", True): {
        "site/Index.HTML": "site/index.html",
        "site/Css": "site/css",
        "site/Css/Main.CSS": "site/css/main.css",
        "site/Img": "site/img",
        "site/Img/Logo.PNG": "site/img/logo.png",
        "site/Img/2024": "site/img/2024",
        "site/Img/2024/Jan.JPG": "site/img/2024/jan.jpg",
    },
    ("upper", False): {
        "site/Index.HTML": "site/INDEX.HTML",
        "site/about.html": "site/ABOUT.HTML",
        "site/Css/Main.CSS": "site/Css/MAIN.CSS",
        "site/Img/Logo.PNG": "site/Img/LOGO.PNG",
        "site/Img/2024/Jan.JPG": "site/Img/2024/JAN.JPG",
    },
    ("upper", True): {
        "site/Index.HTML": "site/INDEX.HTML",
        "site/about.html": "site/ABOUT.HTML",
        "site/Css": "site/CSS",
        "site/Css/Main.CSS": "site/CSS/MAIN.CSS",
        "site/Img": "site/IMG",
        "site/Img/Logo.PNG": "site/IMG/LOGO.PNG",
        "site/Img/2024": "site/IMG/2024",
        "site/Img/2024/Jan.JPG": "site/IMG/2024/JAN.JPG",
    },
}


def after(tree, renamed):
    return {renamed.get(path, path): what for path, what in tree.items()}


def run(args, state, as_nobody=False):
    env = dict(os.environ, XDG_STATE_HOME=state)
    command = [cli] + args
    if as_nobody:
        command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"] + command
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          stdin=subprocess.DEVNULL, env=env)
    return done.returncode, done.stdout, done.stderr


def rows_of(stdout):
    return {line.split(b" ", 1)[1].decode() for line in stdout.splitlines()}


def one_case(where, tree, renamed, kept, mode, folders):
    label = f"{where}, {mode}{', --folders' if folders else ''}"
    root = tempfile.mkdtemp(dir=where)
    state = tempfile.mkdtemp(dir=scratch_root)
    try:
        make(root, tree)
        site = os.path.join(root, "site")
        options = ["-r", "--folders"] if folders else ["-r"]
        dry = run(options + ["-n", site, mode], state)
        check(f"{label}: the dry run changes nothing", read(root) == tree)
        passed = run(options + [site, mode], state)
        check(f"{label}: the dry run says what the pass did, byte for byte", dry == passed,
              f"{dry!r} against {passed!r}")
        status, stdout, stderr = passed
        check(f"{label}: exit status", status == (1 if kept else 0), status)
        check(f"{label}: kept lines", set(stderr.decode().splitlines()) == kept, stderr)
        expected = after(tree, renamed)
        check(f"{label}: the tree after the pass", read(root) == expected,
              sorted(set(read(root).items()) ^ set(expected.items()), key=str))
        # Each rename has a row: the new name under its folder's path at the
        # time, which the folders above still had.
        changed = {os.path.join(os.path.dirname(old), os.path.basename(new))[len("site/"):]
                   for old, new in renamed.items()
                   if os.path.basename(old) != os.path.basename(new)}
        check(f"{label}: a row for each rename", changed <= rows_of(stdout),
              changed - rows_of(stdout))
        status, stdout, stderr = run(["--undo", site], state)
        check(f"{label}: the undo takes the whole pass back", read(root) == tree,
              sorted(set(read(root).items()) ^ set(tree.items()), key=str))
        check(f"{label}: the undo's exit status", status == 0, stderr)
    finally:
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(state, ignore_errors=True)


def table(where, sensitive):
    tree, renamed, kept = ((CASE_SENSITIVE, CASE_SENSITIVE_RENAMED, CASE_SENSITIVE_KEPT)
                           if sensitive else (CASE_IGNORING, CASE_IGNORING_RENAMED, None))
    for mode in ("lower", "upper"):
        for folders in (False, True):
            one_case(where, tree, renamed[(mode, folders)],
                     kept[(mode, folders)] if kept else set(), mode, folders)


def unreadable_below(where):
    """A folder below that this user may not read keeps its files, with the
    reason, and the rest is renamed."""
    if os.geteuid() != 0:
        skips.append(f"unreadable folder on {where}: needs root to run as a throw-away user")
        return
    root = tempfile.mkdtemp(dir=where)
    state = tempfile.mkdtemp(dir=scratch_root)
    try:
        tree = {"site": None, "site/Open": None, "site/Open/Page.HTML": "page", "site/Secret": None,
                "site/Secret/File.TXT": "secret"}
        make(root, tree)
        for top, folders, files in os.walk(root):
            for name in folders + files + [""]:
                os.chmod(os.path.join(top, name), 0o777 if name in folders + [""] else 0o666)
        os.chmod(os.path.join(root, "site/Secret"), 0o333)
        os.chmod(state, 0o777)
        status, stdout, stderr = run(["-r", "--folders", os.path.join(root, "site"), "lower"],
                                     state, as_nobody=True)
        os.chmod(os.path.join(root, "site/Secret"), 0o755)
        check(f"unreadable folder on {where}: exit status", status == 1, status)
        check(f"unreadable folder on {where}: the reason",
              stderr == b"velmora-cli: kept Secret/: Permission denied\n", stderr)
        check(f"unreadable folder on {where}: the rest renamed",
              read(root) == {"site": None, "site/open": None, "site/open/page.html": "page",
                             "site/Secret": None, "site/Secret/File.TXT": "secret"},
              read(root))
    finally:
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(state, ignore_errors=True)


def part_record_dropped(where):
    """A folder keeps the records of its newest passes only: once later passes
    over a folder below have dropped the record of its part, the undo of the
    tree says so for that folder and takes the rest back."""
    root = tempfile.mkdtemp(dir=where)
    state = tempfile.mkdtemp(dir=scratch_root)
    site = os.path.join(root, "site")
    try:
        make(root, {"site": None, "site/Top.TXT": "top", "site/Sub": None,
                    "site/Sub/Page.HTML": "page"})
        run(["-r", site, "lower"], state)
        for i in range(20):
            make(root, {f"site/Sub/N{i}.TXT": str(i)})
            run([os.path.join(site, "Sub"), "lower"], state)
        status, stdout, stderr = run(["--undo", site], state)
        check("dropped part record: the reason",
              stderr == b"velmora-cli: kept Sub/: its record is gone, dropped after later passes"
                        b" over this folder\n", stderr)
        check("dropped part record: exit status", status == 1, status)
        expected = {"site": None, "site/Top.TXT": "top", "site/Sub": None,
                    "site/Sub/page.html": "page"}
        expected.update({f"site/Sub/n{i}.txt": str(i) for i in range(20)})
        check("dropped part record: the rest taken back", read(root) == expected,
              sorted(set(read(root).items()) ^ set(expected.items()), key=str))
    finally:
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(state, ignore_errors=True)


def state_unusable(where):
    """Where no record can be kept, every folder of the tree meets it and the
    tree's own record too: said once, as a pass over one folder says it."""
    root = tempfile.mkdtemp(dir=where)
    try:
        make(root, {"site": None, "site/Top.TXT": "top", "site/Sub": None,
                    "site/Sub/Page.HTML": "page", "state": "a file, where a folder should be"})
        status, stdout, stderr = run(["-r", "--folders", os.path.join(root, "site"), "lower"],
                                     os.path.join(root, "state"))
        check("no record: said once", stderr == b"velmora-cli: cannot keep a record in the state"
              b" folder: Not a directory; this pass cannot be taken back\n", stderr)
        check("no record: exit status", status == 0, status)
        check("no record: the tree renamed", read(root) == {
            "site": None, "site/top.txt": "top", "site/sub": None, "site/sub/page.html": "page",
            "state": "a file, where a folder should be"}, read(root))
    finally:
        shutil.rmtree(root, ignore_errors=True)


def one_file_system(where):
    """-x leaves a mounted file system below alone; without it the pass goes
    in, as find does."""
    mounts = os.environ.get("VELMORA_MOUNTS", "")
    if os.geteuid() != 0 or not os.path.exists(os.path.join(mounts, "tmpfs", ".velmora-mounted")):
        skips.append("-x: needs root and the tmpfs mount")
        return
    root = tempfile.mkdtemp(dir=where)
    state = tempfile.mkdtemp(dir=scratch_root)
    below = os.path.join(root, "site", "Mounted")
    try:
        make(root, {"site": None, "site/Top.TXT": "top", "site/Mounted": None})
        subprocess.run(["mount", "--bind", tempfile.mkdtemp(dir=os.path.join(mounts, "tmpfs")),
                        below], check=True)
        make(root, {"site/Mounted/Below.TXT": "below"})
        run(["-r", "-x", os.path.join(root, "site"), "lower"], state)
        check("-x stays on the folder's file system", read(root) == {
            "site": None, "site/top.txt": "top", "site/Mounted": None, "site/Mounted/Below.TXT": "below"},
            read(root))
        run(["-r", os.path.join(root, "site"), "lower"], state)
        check("without -x the pass crosses into a mount below",
              read(root)["site/Mounted/below.txt"] == "below", read(root))
    finally:
        subprocess.run(["umount", below])
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(state, ignore_errors=True)


os.makedirs(scratch_root, exist_ok=True)
table(scratch_root, True)
unreadable_below(scratch_root)
part_record_dropped(scratch_root)
state_unusable(scratch_root)
one_file_system(scratch_root)
mounts = os.environ.get("VELMORA_MOUNTS", "")
for kind, sensitive in (("tmpfs", True), ("ext4", True), ("exfat", False)):
    mounted = os.path.join(mounts, kind)
    if not mounts or not os.path.exists(os.path.join(mounted, ".velmora-mounted")):
        skips.append(f"{kind}: not mounted (run the tests as root to mount it)")
        continue
    table(mounted, sensitive)
    if sensitive:
        unreadable_below(mounted)

for skip in skips:
    print("SKIP:", skip)
for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
if failures or (skips and os.environ.get("CI") == "true"):
    sys.exit(1)
print("PASS: the tree table")
