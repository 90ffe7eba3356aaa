"""velmora-cli's progress line: shown on a terminal during a pass that takes
more than a second, rewritten in place and taken away at the end; never in a
pipe, and never with -q. Each rename is made 3 ms late through strace, so the
pass over 600 files outlasts a second on any machine.

Usage: progress_on_terminal.py VELMORA_CLI
"""
import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile

cli = sys.argv[1]
FILES = 600
SLOW = ["strace", "-f", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2",
        "-e", "inject=rename,renameat,renameat2:delay_enter=3000"]
failures = []


def fresh_folder(scratch, name):
    folder = os.path.join(scratch, name)
    os.mkdir(folder)
    for i in range(FILES):
        open(os.path.join(folder, f"Page{i:04d}.HTML"), "w").close()
    return folder


def run(folder, extra, on_terminal):
    """Runs a slowed pass; returns (standard error's bytes, exit status)."""
    env = dict(os.environ, XDG_STATE_HOME=os.path.join(os.path.dirname(folder), "state"))
    # LeakSanitizer cannot work under ptrace: a sanitizer build would fail
    # at its exit for that alone.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    command = SLOW + [cli] + extra + [folder, "lower"]
    if not on_terminal:
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              stdin=subprocess.DEVNULL, env=env)
        return done.stderr, done.returncode
    leader, follower = pty.openpty()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=follower,
                             stdin=subprocess.DEVNULL, env=env)
    os.close(follower)
    said = b""
    while True:
        try:
            chunk = os.read(leader, 4096)
        except OSError:  # the terminal's other end is closed
            break
        if not chunk:
            break
        said += chunk
    os.close(leader)
    return said, child.wait()


def check(what, condition, said):
    if not condition:
        failures.append(f"{what}: {said!r}")


scratch = tempfile.mkdtemp()
try:
    said, status = run(fresh_folder(scratch, "Shown"), [], True)
    check("exit status on a terminal", status == 0, said)
    lines = re.findall(rb"\r([0-9,]+) of 600 files, ([0-9,]+) files/s: ([^\r]*)", said)
    check("a progress line on a terminal", lines, said)
    for done, _, folder in lines:
        check("the folder named", folder.rstrip(b" ").endswith(b"/Shown"), said)
        check("files done within the total", int(done.replace(b",", b"")) <= FILES, said)
    # Taken away at the end: spaces over it, the cursor back at its start.
    check("the line cleared at the end", re.search(rb"\r +\r$", said), said)
    names = os.listdir(os.path.join(scratch, "Shown"))
    check("every file renamed", sorted(names) == [f"page{i:04d}.html" for i in range(FILES)],
          names[:3])

    # A tree: the line names the folder being worked on, and counts the
    # files done of those seen so far.
    tree = os.path.join(scratch, "Tree")
    os.makedirs(os.path.join(tree, "Sub", "Deeper"))
    for folder in ("", "Sub", os.path.join("Sub", "Deeper")):
        for i in range(FILES // 3):
            open(os.path.join(tree, folder, f"Page{i:04d}.HTML"), "w").close()
    said, status = run(tree, ["-r"], True)
    check("exit status for a tree", status == 0, said)
    lines = re.findall(rb"\r([0-9,]+) of ([0-9,]+) files, [0-9,]+ files/s: ([^\r]*)", said)
    folders = {folder.rstrip(b" ") for _, _, folder in lines}
    check("the folder being worked on named", any(f.endswith(b"/Tree/Sub/Deeper/")
                                                  for f in folders), folders)
    check("files done of those seen so far",
          all(int(d.replace(b",", b"")) <= int(t.replace(b",", b"")) <= FILES
              for d, t, _ in lines) and lines, said)
    check("the line cleared at the end of a tree", re.search(rb"\r +\r$", said), said)

    for what, extra, on_terminal in (("in a pipe", [], False), ("with -q", ["-q"], True),
                                     ("with --quiet", ["--quiet"], True)):
        said, status = run(fresh_folder(scratch, what.replace(" ", "-")), extra, on_terminal)
        check(f"exit status {what}", status == 0, said)
        check(f"nothing on standard error {what}", said == b"", said)
finally:
    shutil.rmtree(scratch)

for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
if failures:
    sys.exit(1)
print("PASS: a progress line on a terminal only")
