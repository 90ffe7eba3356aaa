"""Trees of files written out as literal tables, made on disk and read back:
a path maps to None (a folder), ("link", TARGET) (a symbolic link) or the
file's contents."""
import os


def make(root, tree):
    for path, what in sorted(tree.items()):
        full = os.path.join(root, path)
        if what is None:
            os.makedirs(full, exist_ok=True)
        elif isinstance(what, tuple):
            os.symlink(what[1], full)
        else:
            with open(full, "w") as f:
                f.write(what)


def read(root):
    """The tree under root, in the form make() takes."""
    tree = {}
    for top, folders, files in os.walk(root):
        for name in folders + files:
            full = os.path.join(top, name)
            path = os.path.relpath(full, root)
            if os.path.islink(full):
                tree[path] = ("link", os.readlink(full))
            elif os.path.isdir(full):
                tree[path] = None
            else:
                with open(full) as f:
                    tree[path] = f.read()
        folders[:] = [f for f in folders if not os.path.islink(os.path.join(top, f))]
    return tree
