#!/usr/bin/env python3
"""Runs the Velmora benchmarks and prints a table of medians.

Every run gets a fresh fixture whose creation is not timed; the subjects of a
figure take turns (A B A B ...) so that drift on a shared machine hits all of
them alike. A figure is a Row below; adding one is adding a Row to rows().
"""
import argparse
import datetime
import os
import platform
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import traceback
from contextlib import contextmanager
from dataclasses import dataclass, field

PY_PEER = r"""
import os, sys
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_DIRECTORY)
names = [e.name for e in os.scandir(fd) if e.is_file(follow_symlinks=False)]
for name in names:
    new = name.lower()
    if new != name:
        os.rename(name, new, src_dir_fd=fd, dst_dir_fd=fd)
"""


def log(text):
    print(text, file=sys.stderr, flush=True)


def run_quiet(args, **kwargs):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, **kwargs)


# ---------------------------------------------------------------- places


@contextmanager
def mounted_fixture(work, prefix, mount_args):
    """Mounts a file system on a fresh folder below work and yields an empty
    fixture folder in it; unmounts afterwards."""
    mnt = tempfile.mkdtemp(prefix=prefix, dir=work)
    run_quiet(["mount", *mount_args, mnt])
    try:
        folder = os.path.join(mnt, "fixture")
        os.mkdir(folder)
        yield folder
    finally:
        run_quiet(["umount", mnt])
        os.rmdir(mnt)


class TmpfsPlace:
    """A new private tmpfs per fixture when root, else a folder in /dev/shm."""

    label = "tmpfs"

    def __init__(self, work):
        self.work = work
        self.root = os.geteuid() == 0
        if not self.root:
            self.label = "tmpfs (/dev/shm, not root)"

    def available(self):
        return True, ""

    @contextmanager
    def fresh(self):
        if self.root:
            with mounted_fixture(self.work, "tmpfs-",
                                 ["-t", "tmpfs", "-o", "size=8g,mode=0755", "velmora-bench"]) as folder:
                yield folder
        else:
            folder = tempfile.mkdtemp(prefix="velmora-bench-", dir="/dev/shm")
            try:
                yield folder
            finally:
                run_quiet(["rm", "-rf", folder])


class Ext4Place:
    """A freshly made ext4 file system in a loop-mounted image per fixture."""

    label = "ext4 (loop)"

    def __init__(self, work, inodes):
        self.work = work
        self.image = os.path.join(work, "ext4.img")
        self.inodes = inodes

    def available(self):
        if os.geteuid() != 0:
            return False, "skipped: the loop-mounted ext4 image needs root"
        if shutil.which("mkfs.ext4") is None:
            return False, "skipped: mkfs.ext4 missing"
        return True, ""

    @contextmanager
    def fresh(self):
        with open(self.image, "wb") as image:
            image.truncate(2 << 30)
        # Eager init, so no background zeroing runs while a subject is timed.
        run_quiet(["mkfs.ext4", "-q", "-F", "-N", str(self.inodes),
                   "-E", "lazy_itable_init=0,lazy_journal_init=0", self.image])
        try:
            with mounted_fixture(self.work, "ext4-", ["-o", "loop", self.image]) as folder:
                yield folder
        finally:
            os.remove(self.image)


class MountTablePlace:
    """A file system of the test set-up's mount table (tests/mounts/mount_table.sh,
    which runs sshd in a private network namespace on 127.0.0.1), mounted on
    first use and taken down by stop(); each fixture is a fresh folder in it."""

    def __init__(self, work, kind, label):
        self.kind = kind
        self.label = label
        self.dir = os.path.join(work, "mounts-" + kind)
        self.script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                   "mounts", "mount_table.sh")
        self.up = False

    def available(self):
        if os.geteuid() != 0:
            return False, f"skipped: mounting {self.kind} needs root"
        return True, ""

    def table(self, action):
        env = dict(os.environ, VELMORA_MOUNT_KINDS=self.kind)
        return subprocess.run(["bash", self.script, action, self.dir], env=env,
                              stdout=subprocess.DEVNULL).returncode

    def stop(self):
        if self.up:
            self.table("down")
            self.up = False

    @contextmanager
    def fresh(self):
        if not self.up:
            self.up = True  # so that stop() takes down whatever half came up
            if self.table("up") != 0:
                raise RuntimeError(f"{self.kind} could not be mounted")
        folder = tempfile.mkdtemp(prefix="fixture-", dir=os.path.join(self.dir, self.kind))
        try:
            yield folder
        finally:
            shutil.rmtree(folder)


class DisplayPlace:
    """No fixture, only a display: the offscreen platform, or an Xvfb of our
    own (started with -displayfd on first use, no window manager)."""

    def __init__(self, work, platform_name):
        self.platform = platform_name
        self.label = "offscreen" if platform_name == "offscreen" else "Xvfb"
        self.runtime = os.path.join(work, "xdg-runtime")
        self.xvfb = None
        self.display = ""

    def available(self):
        if self.platform == "xcb" and shutil.which("Xvfb") is None:
            return False, "skipped: Xvfb not installed"
        return True, ""

    def env(self):
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        env = dict(os.environ, QT_QPA_PLATFORM=self.platform, XDG_RUNTIME_DIR=self.runtime)
        for name in ("DISPLAY", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        if self.platform == "xcb":
            env["DISPLAY"] = self.start_xvfb()
        return env

    def start_xvfb(self):
        if self.xvfb is None:
            helper = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                  "start_xvfb.sh")
            answer = subprocess.run(["bash", helper], capture_output=True, text=True)
            if answer.returncode != 0 or len(answer.stdout.split()) != 2:
                raise RuntimeError("Xvfb did not start")
            self.display, pid = answer.stdout.split()
            self.xvfb = int(pid)
        return self.display

    def stop(self):
        if self.xvfb is not None:
            os.kill(self.xvfb, signal.SIGTERM)
            self.xvfb = None

    @contextmanager
    def fresh(self):
        yield None


# ---------------------------------------------------------------- subjects


@dataclass
class Subject:
    name: str
    # "inproc": velmora_bench (or binary) times the subject itself.
    # "command": the whole command is timed from outside, process start
    # included. "peak": velmora_bench starts binary with the folder and arg
    # and reports its time and peak RSS, process start included. "frame": a start-up program (binary) that prints the
    # CLOCK_MONOTONIC time of its first frame and exits; timed from just
    # before the driver starts it.
    kind: str
    arg: object
    needs: str = ""  # a program that must be on PATH
    binary: str = ""  # another velmora_bench build, or another program of bench/

    def available(self):
        if self.needs and shutil.which(self.needs) is None:
            return False, f"skipped: {self.needs} not installed"
        if self.binary and not os.access(self.binary, os.X_OK):
            return False, f"skipped: {self.binary} not built (needs VELMORA_GUI=ON)"
        return True, ""

    def measure(self, bench, folder, env=None):
        if self.kind == "frame":
            # time.monotonic_ns and the program's clock_gettime share CLOCK_MONOTONIC.
            start = time.monotonic_ns()
            out = subprocess.run([self.binary] + list(self.arg), check=True, capture_output=True, text=True,
                                 env=env, timeout=60).stdout
            values = dict(pair.split("=") for pair in out.split())
            return int(values["frame_ns"]) - start, int(values["rss_kib"]), None
        if self.kind == "peak":
            out = subprocess.run([bench, "peak", self.binary, folder] + list(self.arg), check=True,
                                 capture_output=True, text=True).stdout
            values = dict(pair.split("=") for pair in out.split())
            return int(values["ns"]), int(values["rss_kib"]), None
        if self.kind == "inproc":
            out = subprocess.run([self.binary or bench, "run", self.arg, folder], check=True,
                                 capture_output=True, text=True, env=env, timeout=600).stdout
            values = dict(pair.split("=") for pair in out.split())
            return int(values["ns"]), int(values["rss_kib"]), int(values["result"])
        args = [a.replace("{dir}", folder) for a in self.arg]
        start = time.perf_counter_ns()
        proc = subprocess.Popen(args, cwd=folder, stdout=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
        ns = time.perf_counter_ns() - start
        proc.returncode = os.waitstatus_to_exitcode(status)
        if proc.returncode != 0:
            raise RuntimeError(f"{self.name} exited {proc.returncode}")
        return ns, usage.ru_maxrss, None

    def command(self, bench, folder):
        """The subject as one whole command, and the folder it runs in."""
        if self.kind == "peak":
            return [self.binary, folder] + list(self.arg), None
        if self.kind == "inproc":
            return [self.binary or bench, "run", self.arg, folder], None
        if self.kind == "command":
            return [a.replace("{dir}", folder) for a in self.arg], folder
        raise RuntimeError(f"{self.name} is no command")


# The calls the network model slows down: every call that names a file or
# works on an open one's entry (the listing, a look, a close), not reads and
# writes of data, which stay local here (standard output, libraries).
SLOW_CALLS = "%file,getdents64,fstat,fstatfs,close"


def callgrind_total(command, cwd, must_succeed):
    """User-space instructions of a command and every process it starts."""
    answer = subprocess.run(["valgrind", "--tool=callgrind", "--trace-children=yes",
                             "--callgrind-out-file=/dev/null"] + command, cwd=cwd,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if must_succeed and answer.returncode != 0:
        raise RuntimeError(f"{command[0]} exited {answer.returncode} under callgrind")
    counts = re.findall(r"Collected : (\d+)", answer.stderr)
    if not counts:
        raise RuntimeError(f"callgrind counted nothing for {command[0]}")
    return sum(int(c) for c in counts)


def slowed_total(command, cwd, must_succeed):
    """Wall time of a command whose file-system calls each wait 1 ms first."""
    start = time.perf_counter_ns()
    answer = subprocess.run(["strace", "-f", "-qq", "--seccomp-bpf", "-o", "/dev/null",
                             "-e", f"trace={SLOW_CALLS}",
                             "-e", f"inject={SLOW_CALLS}:delay_enter=1000"] + command,
                            cwd=cwd, stdout=subprocess.DEVNULL)
    ns = time.perf_counter_ns() - start
    if must_succeed and answer.returncode != 0:
        raise RuntimeError(f"{command[0]} exited {answer.returncode} under strace")
    return ns


TOOLS = {"instructions": callgrind_total, "network": slowed_total}


def subjects(candidates=(), programs=None):
    programs = programs or {}
    window_bench = programs.get("window_bench") or "/nonexistent/velmora_window_bench"
    table = {
        "engine-pass": Subject("engine pass", "inproc", "engine-pass"),
        "bare-pass": Subject("bare loop (in velmora_bench)", "inproc", "bare-pass"),
        "engine-count": Subject("engine folderCount", "inproc", "engine-count"),
        "bare-count": Subject("bare readdir loop", "inproc", "bare-count"),
        "rename": Subject("peer: rename (Perl), via find -print0", "command",
                          ["sh", "-c", "find . -maxdepth 1 -type f -print0 | "
                                       "rename -0 'y/A-Z/a-z/'"], needs="rename"),
        "mmv": Subject("peer: mmv '*' '#l1'", "command", ["mmv", "*", "#l1"], needs="mmv"),
        "python": Subject("peer: python3 scandir+rename", "command",
                          ["/usr/bin/python3", "-c", PY_PEER, "{dir}"], needs="python3"),
    }
    table.update({
        "window-rename": Subject("window: Rename click to list shown", "inproc",
                                 "window-rename", binary=window_bench),
        "window-engine-pass": Subject("engine pass (same process, window shown)", "inproc",
                                      "engine-pass", binary=window_bench),
        "cli": Subject("velmora-cli FOLDER lower", "peak", ["lower"],
                       binary=programs.get("cli") or "/nonexistent/velmora-cli"),
        "bare-loop": Subject("bare loop as a command (velmora_bare_loop)", "peak", [],
                             binary=programs.get("bare_loop") or "/nonexistent"),
        "engine-pass-alone": Subject("engine pass (velmora_bench, no Qt loaded)", "inproc",
                                     "engine-pass"),
        "velmora-frame": Subject("velmora start-up (launcher of app/Velmora.cpp's main)",
                                 "frame", [],
                                 binary=programs.get("first_frame") or "/nonexistent"),
        "bare-frame": Subject("bare frameless 320x200 QWidget", "frame", [],
                              binary=programs.get("bare_window") or "/nonexistent"),
        "bare-text-frame": Subject("reference: the bare window with one QLabel", "frame",
                                   ["text"],
                                   binary=programs.get("bare_window") or "/nonexistent"),
    })
    if programs.get("window_before"):
        before = programs["window_before"]
        table["before-window-rename"] = Subject(
            "before: window: Rename click to list shown", "inproc", "window-rename",
            binary=before)
        table["before-window-engine-pass"] = Subject(
            "before: engine pass (same process, window shown)", "inproc", "engine-pass",
            binary=before)
    for number, binary in enumerate(candidates, 1):
        table[f"candidate-{number}"] = Subject(
            f"candidate {number} engine pass ({os.path.basename(binary)})", "inproc",
            "engine-pass", binary=binary)
    return table


# ---------------------------------------------------------------- rows


@dataclass
class Case:
    label: str
    subject: str
    place: str
    count: int
    # "mixed", "lower" (velmora_bench make), "photos", "photos-lower" (velmora_mkfiles),
    # or None for no folder
    fixture: object
    expect_result: object = None  # what an inproc subject must return
    display: str = ""  # a display place whose environment the subject runs in
    # id of an earlier row whose samples of this label (before " @ ") are taken;
    # the row's own id takes them from a case of the same row
    reuse: str = ""
    baseline: str = ""  # the case its ratio divides by, when not the row's


@dataclass
class Row:
    id: str
    title: str
    cases: list = field(default_factory=list)
    # "time", "rss" (a fit over sizes), "time+rss" (both, with ratios), or a
    # per-file figure net of the same command on an empty folder:
    # "instructions" (callgrind, user space) or "network" (wall time with every
    # file-system call 1 ms late)
    metric: str = "time"
    baseline: str = ""  # label of the case the ratios divide by
    goals: dict = field(default_factory=dict)  # case label: highest ratio
    rss_goals: dict = field(default_factory=dict)  # the same for peak RSS, with "time+rss"
    rss_limits: dict = field(default_factory=dict)  # case label: highest peak RSS in MiB
    warmup: bool = False  # one untimed round first (start-up: page cache, font cache)
    runs: int = 0  # rounds, when not the driver's --runs (steady figures need one)


AGAINST_CLI = "window-rename @ against velmora-cli"


def against_cli(row_id):
    """The window's samples again, divided by velmora-cli's of the same rounds."""
    return Case(AGAINST_CLI, "window-rename", "tmpfs", 0, None, reuse=row_id, baseline="cli")


def rows(sizes, candidates=0, window_before=False):
    n = sizes["pass"]
    extra = [f"candidate-{number}" for number in range(1, candidates + 1)]
    out = []
    for key, place in (("tmpfs", "tmpfs"), ("ext4", "ext4")):
        out.append(Row(
            id="1" + ("a" if key == "tmpfs" else "b"),
            title=f"Renaming pass, {n:,} mixed-case files, {place}",
            cases=[Case(s, s, place, n, "mixed") for s in
                   ["engine-pass", "bare-pass"] + (extra if key == "tmpfs" else [])
                   + ["rename", "mmv", "python"]],
            baseline="bare-pass", goals={"engine-pass": 1.10}))
    c = sizes["count"]
    out.append(Row(
        id="2", title=f"Count, {c:,} files, tmpfs",
        cases=[Case("engine-count", "engine-count", "tmpfs", c, "mixed", c),
               Case("bare-count", "bare-count", "tmpfs", c, "mixed", c)],
        baseline="bare-count", goals={"engine-count": 1.10}))
    out.append(Row(
        id="3", title=f"Rename in the window, {n:,} mixed-case files, tmpfs, offscreen",
        cases=[Case("window-rename", "window-rename", "tmpfs", n, "mixed", n),
               Case("window-engine-pass", "window-engine-pass", "tmpfs", n, "mixed", n),
               Case("engine-pass-alone", "engine-pass-alone", "tmpfs", n, "mixed")],
        metric="time+rss", baseline="window-engine-pass", goals={"window-rename": 1.25}))
    before = ["before-window-rename", "before-window-engine-pass"] if window_before else []
    out.append(Row(
        id="7", title=f"Rename in the window on a real display (Xvfb, xcb), {n:,} "
                      "mixed-case files, tmpfs",
        cases=[Case(s, s, "tmpfs", n, "mixed", n, display="xvfb") for s in
               ["window-rename", "window-engine-pass"] + before]
        + [Case("engine-pass-alone", "engine-pass-alone", "tmpfs", n, "mixed"),
           Case("bare-pass", "bare-pass", "tmpfs", n, "mixed"),
           Case("cli", "cli", "tmpfs", n, "mixed"),
           against_cli("7")],
        metric="time+rss", baseline="window-engine-pass",
        goals={"window-rename": 1.25, AGAINST_CLI: 1.15}))
    m = sizes["memory"][-1]
    out.append(Row(
        id="8", title=f"Rename of {m:,} mixed-case files through the window (Xvfb, xcb), tmpfs",
        cases=[Case("window-rename", "window-rename", "tmpfs", m, "mixed", m, display="xvfb")]
        + [Case(s, s, "tmpfs", m, "mixed", m, display="xvfb") for s in before[:1]]
        + [Case("bare-pass", "bare-pass", "tmpfs", m, "mixed", m),
           Case("cli", "cli", "tmpfs", m, "mixed"),
           against_cli("8")],
        metric="time+rss", baseline="bare-pass", goals={"window-rename": 1.3, AGAINST_CLI: 1.15},
        rss_limits={"window-rename": 100}))
    cases = []
    for subject in ["window-rename"] + before[:1] + ["cli"]:
        display = "" if subject == "cli" else "xvfb"
        cases.append(Case(f"{subject} @ {n:,}", subject, "tmpfs", n, "mixed", display=display))
        cases.append(Case(f"{subject} @ {m:,}", subject, "tmpfs", m, "mixed", display=display,
                          reuse="8"))
    out.append(Row(id="9", title="Peak RSS after a Rename: the window (Xvfb) and velmora-cli, "
                                 "mixed-case files, tmpfs", cases=cases, metric="rss"))
    for suffix, place in (("a", "offscreen"), ("b", "xvfb")):
        out.append(Row(
            id="4" + suffix,
            title="Start-up to first frame, " + ("offscreen" if place == "offscreen"
                                                  else "Xvfb, no window manager"),
            cases=[Case("velmora-frame", "velmora-frame", place, 0, None),
                   Case("bare-frame", "bare-frame", place, 0, None),
                   Case("bare-text-frame", "bare-text-frame", place, 0, None)],
            metric="time+rss", baseline="bare-frame", goals={"velmora-frame": 1.2},
            rss_goals={"velmora-frame": 1.2}, warmup=True))
    out.append(Row(
        id="5", title=f"Already in case, {n:,} lower-case files, tmpfs",
        cases=[Case("engine-pass", "engine-pass", "tmpfs", n, "lower"),
               Case("bare-pass", "bare-pass", "tmpfs", n, "lower", 0)]
        + [Case(s, s, "tmpfs", n, "lower") for s in extra],
        baseline="bare-pass", goals={"engine-pass": 2.0}))
    cases = []
    for m in sizes["memory"]:
        cases.append(Case(f"engine-pass @ {m:,}", "engine-pass", "tmpfs", m, "mixed", m))
    # The floor at the largest size only: it keeps the run short.
    m = sizes["memory"][-1]
    cases.append(Case(f"bare-pass @ {m:,}", "bare-pass", "tmpfs", m, "mixed", m))
    out.append(Row(id="6", title="Peak RSS of a pass, mixed-case files, tmpfs", cases=cases,
                   metric="rss"))
    out += issue_rows(sizes)
    return out


def issue_rows(sizes):
    """velmora-cli as a whole command against the bare loop as one, on files
    made by velmora_mkfiles (Photo-ABC_0000042.JPG ...), in every listing
    order: tmpfs lists newest first, ext4 in hash order."""
    out = []
    n = sizes["pass"]
    for suffix, place in (("a", "tmpfs"), ("b", "ext4")):
        out.append(Row(
            id="10" + suffix,
            title=f"velmora-cli against the bare loop, whole commands, {n:,} Photo files, "
                  f"{place}",
            cases=[Case(s, s, place, n, "photos") for s in ("cli", "bare-loop")],
            baseline="bare-loop", goals={"cli": 1.15}))
    i = sizes["instructions"]
    peers = ["rename", "mmv", "python"]
    for suffix, place, fixture, extra in (("a", "tmpfs", "photos", peers),
                                          ("b", "ext4", "photos", []),
                                          ("c", "tmpfs", "photos-lower", [])):
        what = "already lower case" if fixture == "photos-lower" else "mixed case"
        out.append(Row(
            id="11" + suffix,
            title=f"Instructions per file (callgrind, user space, net of the same command on an "
                  f"empty folder), "
                  f"{i:,} Photo files {what}, {place}",
            cases=[Case("cli", "cli", place, i, fixture),
                   Case("bare-loop", "bare-loop", place, i, fixture),
                   Case("engine-pass", "engine-pass", place, i, fixture, baseline="bare-pass"),
                   Case("bare-pass", "bare-pass", place, i, fixture, baseline="bare-pass")]
            + [Case(s, s, place, i, fixture) for s in extra],
            metric="instructions", baseline="bare-loop",
            goals={"cli": 2.0} if fixture == "photos-lower" else
            {"cli": 2.0, "engine-pass": 1.5} if place == "tmpfs" else {"cli": 2.0},
            runs=1))
    m = sizes["memory"][-1]
    for suffix, place in (("a", "tmpfs"), ("b", "ext4-million")):
        out.append(Row(
            id="12" + suffix,
            title=f"Peak memory of a Rename of {m:,} Photo files, "
                  f"{'tmpfs' if place == 'tmpfs' else 'ext4'}",
            cases=[Case("cli", "cli", place, m, "photos"),
                   Case("window-rename", "window-rename", place, m, "photos", m,
                        display="xvfb")],
            metric="time+rss", rss_limits={"cli": 40, "window-rename": 100}, runs=1))
    k = sizes["network"]
    for suffix, place in (("a", "sshfs"), ("b", "exfat")):
        out.append(Row(
            id="13" + suffix,
            title=f"Network model, ms per file (net of an empty folder): every file-system "
                  f"call 1 ms late (strace inject), "
                  f"{k:,} Photo files, {'sshfs' if place == 'sshfs' else 'exFAT (FUSE)'}",
            cases=[Case(s, s, place, k, "photos") for s in ["cli", "bare-loop"] + peers],
            metric="network", baseline="bare-loop"))
    return out


# ---------------------------------------------------------------- running


def make_fixture(programs, folder, count, fixture):
    if fixture.startswith("photos"):
        run_quiet([programs["mkfiles"], folder, str(count)]
                  + (["lower"] if fixture == "photos-lower" else []))
    else:
        run_quiet([programs["bench"], "make", folder, str(count), fixture])
    run_quiet(["sync", "-f", folder])


def fixed_cost(row, subject, programs, place):
    """A per-file row's figure for the subject on an empty folder of the same
    place: start-up and the pass's fixed work, taken off every sample."""
    with place.fresh() as folder:
        command, cwd = subject.command(programs["bench"], folder)
        return TOOLS[row.metric](command, cwd or folder, False)


def run_row(row, programs, places, subject_table, runs, earlier=None):
    bench = programs["bench"]
    runs = row.runs or runs
    runnable = []
    notes = {}
    reused = {}
    for case in row.cases:
        if case.reuse == row.id:
            continue
        if case.reuse:
            # The same subject, size and place, already run by another row.
            source = case.label.split(" @ ")[0]
            got = (earlier or {}).get(case.reuse, {}).get(source)
            if got:
                reused[case.label] = got
            else:
                notes[case.label] = f"not run: figure {case.reuse} was not run"
            continue
        ok, why = places[case.place].available()
        if ok and case.display:
            ok, why = places[case.display].available()
        if ok:
            ok, why = subject_table[case.subject].available()
        if ok:
            runnable.append(case)
        else:
            notes[case.label] = why
    samples = {case.label: [] for case in runnable}
    fixed = {}
    failures = (RuntimeError, subprocess.CalledProcessError, subprocess.TimeoutExpired)
    for round_no in range(-1 if row.warmup else 0, runs):
        for case in runnable:
            subject = subject_table[case.subject]
            place = places[case.place]
            if row.metric in TOOLS and case.subject not in fixed:
                try:
                    fixed[case.subject] = fixed_cost(row, subject, programs, place)
                except failures as error:
                    notes[case.label] = f"failed on an empty folder: {error}"
                    continue
            try:
                with place.fresh() as folder:
                    if case.fixture is not None:
                        make_fixture(programs, folder, case.count, case.fixture)
                    if row.metric in TOOLS:
                        # A per-file figure, net of the empty folder's.
                        command, cwd = subject.command(bench, folder)
                        total = TOOLS[row.metric](command, cwd or folder, True)
                        ns, rss, result = (total - fixed[case.subject]) / case.count, 0, None
                    else:
                        shown = places[case.display] if case.display else place
                        env = shown.env() if hasattr(shown, "env") else None
                        ns, rss, result = subject.measure(bench, folder, env)
                    if result is not None and case.expect_result is not None \
                            and result != case.expect_result:
                        notes[case.label] = f"wrong result {result}, expected {case.expect_result}"
                    if case.fixture is not None and not case.subject.endswith("-count"):
                        check = subprocess.run([bench, "check", folder], check=True,
                                               capture_output=True, text=True).stdout.split()
                        values = dict(pair.split("=") for pair in check)
                        if int(values["files"]) != case.count or int(values["upper"]) != 0:
                            notes[case.label] = f"left the folder wrong: {' '.join(check)}"
            except failures as error:
                said = (getattr(error, "stderr", "") or "").strip().splitlines()
                notes[case.label] = f"failed: {error}" + (f" ({said[-1]})" if said else "")
                continue
            if round_no < 0:
                log(f"  [{row.id}] warm-up {case.label}: {ns / 1e6:.1f} ms, {rss} KiB")
                continue
            # The round goes with the sample: after a failed run the lists
            # of two cases no longer line up by position.
            samples[case.label].append((ns, rss, round_no))
            log(f"  [{row.id}] round {round_no + 1}/{runs} {case.label}: "
                f"{FORMATS.get(row.metric, fmt_ms)(ns)}, {rss} KiB")
    samples.update(reused)
    for case in row.cases:
        if case.reuse == row.id and samples.get(case.label.split(" @ ")[0]):
            samples[case.label] = samples[case.label.split(" @ ")[0]]
    return samples, notes


def fmt_ms(ns):
    ms = ns / 1e6
    return f"{ms:.0f}" if ms >= 100 else f"{ms:.1f}" if ms >= 10 else f"{ms:.2f}"


def fmt_instructions(count):
    return f"{count:,.0f}"


def fmt_ms_per_file(ns):
    return f"{ns / 1e6:.2f}"


FORMATS = {"instructions": fmt_instructions, "network": fmt_ms_per_file}


def table_for(row, samples, notes, table):
    lines = []
    if row.metric == "rss":
        return rss_table(row, samples, notes, table)
    lines += ratio_lines(row, samples, notes, table, 0, FORMATS.get(row.metric, fmt_ms),
                         row.goals, row.title)
    if row.metric == "time+rss":
        lines += ratio_lines(row, samples, notes, table, 1, fmt_mib, row.rss_goals,
                             "peak RSS (VmHWM)", suffix=", peak RSS")
    return lines


def ratio_lines(row, samples, notes, table, which, fmt, goal, title, suffix=""):
    """One line per case: median, min–max and ratios of value `which` of
    the samples (0: ns, 1: peak RSS in KiB)."""
    lines = []
    first = True
    for case in row.cases:
        base = samples.get(case.baseline or row.baseline) or []
        base_median = statistics.median(s[which] for s in base) if base else None
        cell_title = title if first else ""
        first = False
        name = subject_name(case, table) + suffix
        got = samples.get(case.label) or []
        if not got:
            lines.append(f"| {row.id} | {cell_title} | {name} | — | {notes.get(case.label, '')} | | |")
            continue
        values = [s[which] for s in got]
        median = statistics.median(values)
        cell_ratio = ""
        cell_rounds = ""
        if base_median:
            ratio = median / base_median
            cell_ratio = f"{ratio:.2f}x"
            if case.baseline and case.baseline != case.label:
                cell_ratio += f" of {subject_name(row_case(row, case.baseline), table)}"
            if case.label != (case.baseline or row.baseline):
                base_round = {b[2]: b for b in base}
                paired = [a[which] / base_round[a[2]][which] for a in got if a[2] in base_round]
                if paired:
                    cell_rounds = f"{min(paired):.2f}–{max(paired):.2f}"
            if case.label in goal:
                met = "met" if ratio <= goal[case.label] else "MISSED"
                cell_ratio += f" (goal ≤ {goal[case.label]:.2f}x: {met})"
        if which == 1 and case.label in row.rss_limits:
            limit = row.rss_limits[case.label]
            met = "met" if median / 1024 <= limit else "MISSED"
            cell_ratio += f" (goal ≤ {limit} MiB: {met})"
        note = f" ({notes[case.label]})" if case.label in notes else ""
        lines.append(f"| {row.id} | {cell_title} | {name}{note} | {fmt(median)} | "
                     f"{fmt(min(values))}–{fmt(max(values))} | {cell_ratio.strip()} | {cell_rounds} |")
    return lines


def fmt_mib(kib):
    return f"{kib / 1024:.1f} MiB"


def subject_name(case, table):
    return table[case.subject].name


def row_case(row, label):
    return next(case for case in row.cases if case.label == label)


def rss_table(row, samples, notes, table):
    lines = []
    by_subject = {}
    for case in row.cases:
        got = samples.get(case.label) or []
        if got:
            by_subject.setdefault(case.subject, []).append(
                (case.count, statistics.median(s[1] for s in got), min(s[1] for s in got),
                 max(s[1] for s in got)))
    first = True
    for subject, points in by_subject.items():
        points.sort()
        # Least-squares slope: bytes of peak RSS per extra file.
        xs = [p[0] for p in points]
        ys = [p[1] * 1024 for p in points]
        mx, my = statistics.fmean(xs), statistics.fmean(ys)
        sxx = sum((x - mx) ** 2 for x in xs)
        slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx if sxx else 0
        intercept = my - slope * mx
        ss_res = sum((y - (intercept + slope * x)) ** 2 for x, y in zip(xs, ys))
        ss_tot = sum((y - my) ** 2 for y in ys)
        r2 = 1 - ss_res / ss_tot if ss_tot else 1
        for count, med, low, high in points:
            title = row.title if first else ""
            first = False
            lines.append(f"| {row.id} | {title} | {table[subject].name} @ {count:,} | "
                         f"{med / 1024:.1f} MiB | {low / 1024:.1f}–{high / 1024:.1f} MiB | "
                         f"{med * 1024 / count:.0f} B/file overall | |")
        lines.append(f"| {row.id} | | {table[subject].name}: linear fit | "
                     f"{slope:.0f} B/file | fixed {intercept / 2**20:.1f} MiB | R² = {r2:.4f} | |")
    for label, why in notes.items():
        lines.append(f"| {row.id} | | {label} | — | {why} | | |")
    return lines


def machine_lines():
    cpu = "unknown"
    with open("/proc/cpuinfo") as info:
        for line in info:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    return [
        f"Date: {datetime.datetime.now().strftime('%Y-%m-%d %H:%M %Z').strip()}",
        f"Machine: {os.cpu_count()} cores (nproc {len(os.sched_getaffinity(0))}), "
        f"CPU {cpu}, kernel {platform.release()}, "
        f"load average at start {os.getloadavg()[0]:.2f}",
    ]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bench", required=True, help="path of velmora_bench")
    parser.add_argument("--work", required=True, help="scratch folder for mounts and images")
    parser.add_argument("--quick", action="store_true", help="a tenth of the files")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--only", default="", help="comma-separated row ids, e.g. 1a,5")
    parser.add_argument("--out", default="", help="also write the table to this file")
    parser.add_argument("--window-bench", default="", help="path of velmora_window_bench (figure 3)")
    parser.add_argument("--first-frame", default="",
                        help="path of velmora_first_frame, the program's start-up (figure 4)")
    parser.add_argument("--bare-window", default="",
                        help="path of velmora_bare_window, the floor of figure 4")
    parser.add_argument("--cli", default="", help="path of velmora-cli (figures 8 to 13)")
    parser.add_argument("--bare-loop", default="",
                        help="path of velmora_bare_loop (default: beside --bench)")
    parser.add_argument("--mkfiles", default="",
                        help="path of velmora_mkfiles (default: beside --bench)")
    parser.add_argument("--window-before", default="",
                        help="a velmora_window_bench built from older window code: joins "
                             "figures 7 to 9 in the same rounds")
    parser.add_argument("--candidate", action="append", default=[],
                        help="a velmora_bench built against a changed engine: adds its pass "
                             "to figures 1a and 5, in the same rounds (repeatable)")
    parser.add_argument("--load", type=int, default=0,
                        help="keep this many busy loops running throughout, to measure a "
                             "loaded machine (one per core keeps every core busy)")
    args = parser.parse_args()

    scale = 10 if args.quick else 1
    sizes = {"pass": 100_000 // scale, "count": 1_000_000 // scale,
             "memory": [250_000 // scale, 500_000 // scale, 1_000_000 // scale],
             "instructions": 20_000 // scale, "network": 500 // scale}
    os.makedirs(args.work, exist_ok=True)
    # The records of the passes timed go to a state folder of the bench's
    # own, on the same disk as the scratch folder, never into the user's.
    os.environ["XDG_STATE_HOME"] = os.path.join(os.path.abspath(args.work), "state")
    places = {"tmpfs": TmpfsPlace(args.work),
              "ext4": Ext4Place(args.work, inodes=sizes["pass"] * 2 + 1024),
              "ext4-million": Ext4Place(args.work, inodes=sizes["memory"][-1] + 1024),
              "sshfs": MountTablePlace(args.work, "sshfs", "sshfs"),
              "exfat": MountTablePlace(args.work, "exfat", "exFAT (FUSE)"),
              "offscreen": DisplayPlace(args.work, "offscreen"),
              "xvfb": DisplayPlace(args.work, "xcb")}
    beside = os.path.dirname(os.path.abspath(args.bench))
    programs = {"bench": args.bench, "window_bench": args.window_bench,
                "first_frame": args.first_frame, "bare_window": args.bare_window,
                "cli": args.cli, "window_before": args.window_before,
                "bare_loop": args.bare_loop or os.path.join(beside, "velmora_bare_loop"),
                "mkfiles": args.mkfiles or os.path.join(beside, "velmora_mkfiles")}
    # Commands run in the fixture's folder (the peers), so no path is relative.
    programs = {key: os.path.abspath(path) if path else "" for key, path in programs.items()}
    subject_table = subjects(args.candidate, programs)
    wanted = {w for w in args.only.split(",") if w}

    header = machine_lines() + [
        f"Runs per figure: {args.runs}{' (quick: a tenth of the files)' if args.quick else ''}",
        f"Load: {args.load} busy loop(s) of another program throughout" if args.load else
        "Load: none added",
        "",
        "| # | figure | subject | median | min–max | ratio to baseline (medians) | ratio per round |",
        "|---|---|---|---|---|---|---|",
    ]
    lines = []
    earlier = {}
    started = time.monotonic()
    load = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(args.load)]
    try:
        for row in rows(sizes, len(args.candidate), bool(args.window_before)):
            if wanted and row.id not in wanted and row.id.rstrip("abc") not in wanted:
                continue
            log(f"[{row.id}] {row.title}")
            try:
                samples, notes = run_row(row, programs, places, subject_table, args.runs,
                                         earlier)
                earlier[row.id] = samples
                lines += table_for(row, samples, notes, subject_table)
            except Exception as error:  # one broken figure must not lose the others
                log(traceback.format_exc())
                lines.append(f"| {row.id} | {row.title} | — | failed: {error!r} | | | |")
            if args.out:
                # The figures so far, should the run be stopped.
                with open(args.out, "w") as out:
                    out.write("\n".join(header + lines + ["", "(unfinished)"]) + "\n")
    finally:
        for busy in load:
            busy.kill()
            busy.wait()
        for place in places.values():
            if hasattr(place, "stop"):
                place.stop()
    footer = ["", f"Total time of the run: {(time.monotonic() - started) / 60:.1f} min"]
    text = "\n".join(header + lines + footer)
    print(text)
    if args.out:
        with open(args.out, "w") as out:
            out.write(text + "\n")


if __name__ == "__main__":
    main()
