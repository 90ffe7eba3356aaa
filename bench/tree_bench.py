"""Figure 14: velmora-cli -r over a tree of 300,000 files in 300 folders,
against a bare find-and-rename loop in C (velmora_bare_tree) over the same
tree, whole processes side by side in alternating rounds, on a tmpfs of its
own (as root; else /dev/shm). Peak memory is each process's own maximum
resident set, from wait4. Goals: velmora-cli within 40 MB, and within 1.2x
the bare loop's wall time.

GNU time (the time package) reads each peak. Usage: tree_bench.py BUILD_DIR [--runs N] [--files-per-folder N] [--folders]
BUILD_DIR holds tools/velmora-cli/velmora-cli, bench/velmora_bare_tree and
bench/velmora_mkfiles (a Release build with -DVELMORA_BENCHMARKS=ON).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

parser = argparse.ArgumentParser()
parser.add_argument("build")
parser.add_argument("--runs", type=int, default=3)
parser.add_argument("--files-per-folder", type=int, default=1000)
parser.add_argument("--folders", action="store_true", help="velmora-cli also renames folders")
args = parser.parse_args()

cli = os.path.join(args.build, "tools/velmora-cli/velmora-cli")
bare = os.path.join(args.build, "bench/velmora_bare_tree")
mkfiles = os.path.join(args.build, "bench/velmora_mkfiles")
TOP, BELOW = 20, 15  # 20 folders of 15 folders each: 300 folders of files


def make_tree(root, one_folder):
    if one_folder:
        os.makedirs(root)
        subprocess.run([mkfiles, root, str(TOP * BELOW * args.files_per_folder)], check=True)
        return
    for top in range(TOP):
        for below in range(BELOW):
            folder = os.path.join(root, f"Part{top:02d}", f"Sub{below:02d}")
            os.makedirs(folder)
            subprocess.run([mkfiles, folder, str(args.files_per_folder)], check=True)


def timed(command, env, scratch):
    # GNU time tells the subject's own peak: a child forked from this
    # interpreter would count the interpreter's pages until its exec.
    peak = os.path.join(scratch, "peak")
    start = time.perf_counter()
    done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak] + command,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{command[0]} failed: {done.stderr!r}")
    with open(peak) as f:
        return elapsed, int(f.read().split()[-1])  # KiB


def main():
    scratch = tempfile.mkdtemp(prefix="velmora-tree-bench-", dir="/dev/shm")
    mounted = False
    if os.geteuid() == 0:
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4G,nr_inodes=2M", "tmpfs", scratch],
                       check=True)
        mounted = True
    # The same files in one folder, for the engine's own cost per file
    # beside what the tree adds.
    samples = {"bare": [], "cli": [], "bare-one": [], "cli-one": []}
    try:
        for run in range(args.runs):
            for subject in samples:
                root = os.path.join(scratch, "tree")
                state = os.path.join(scratch, "state")
                make_tree(root, subject.endswith("-one"))
                env = dict(os.environ, XDG_STATE_HOME=state)
                if subject.startswith("bare"):
                    command = [bare, root]
                else:
                    command = [cli, "-r", "-q"] + (["--folders"] if args.folders else []) + [
                        root, "lower"]
                subprocess.run(["sync"])
                samples[subject].append(timed(command, env, scratch))
                print(f"run {run + 1} {subject}: {samples[subject][-1][0]:.3f} s, "
                      f"{samples[subject][-1][1] / 1024:.1f} MiB", file=sys.stderr)
                shutil.rmtree(root)
                shutil.rmtree(state, ignore_errors=True)
    finally:
        if mounted:
            subprocess.run(["umount", scratch])
        shutil.rmtree(scratch, ignore_errors=True)

    files = TOP * BELOW * args.files_per_folder
    time_of = {k: statistics.median(t for t, _ in v) for k, v in samples.items()}
    peak_of = {k: max(r for _, r in v) / 1024 for k, v in samples.items()}
    print(f"## Figure 14: {files:,} files, tmpfs, {args.runs} rounds"
          f"{', --folders' if args.folders else ''}\n")
    print("| subject | wall time (median) | peak memory (largest) |")
    print("| --- | --- | --- |")
    for key, label in (("bare", f"bare find-and-rename loop, {TOP * BELOW} folders"),
                       ("cli", f"velmora-cli -r, {TOP * BELOW} folders"),
                       ("bare-one", "bare loop, the same files in one folder"),
                       ("cli-one", "velmora-cli -r, the same files in one folder")):
        print(f"| {label} | {time_of[key]:.3f} s | {peak_of[key]:.1f} MiB |")
    print(f"\nTree: velmora-cli / bare loop {time_of['cli'] / time_of['bare']:.2f}x (goal 1.2x), "
          f"peak memory {peak_of['cli']:.1f} MiB (goal 40 MB = 38.1 MiB). "
          f"One folder: {time_of['cli-one'] / time_of['bare-one']:.2f}x, "
          f"{peak_of['cli-one']:.1f} MiB.")


main()
