"""A screen reader's view of the running window, through AT-SPI: prints the
accessible tree, finds every command by name and role, and operates the
window with actions and text alone. The shell script around it checks the
files on disk.

Usage: accessible_client.py FOLDER
Exits with 1 and a FAIL line on the first thing that is not as expected.
"""
import sys
import time

import pyatspi
from gi.repository import GLib

# name -> role, as a screen reader announces them
COMMANDS = {
    "Find files to rename": "push button",
    "Rename files in selected folder": "push button",
    "Upper case": "radio button",
    "Lower case": "radio button",
    "About Velmora": "push button",
    "Close Velmora": "push button",
    "Minimize Velmora": "push button",
    "Folder": "text",
    "Renamed files": "table",
}


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def eventually(check, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = check()
        if result:
            return result
        time.sleep(0.1)
    return check()


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def describe(node, depth=0):
    shown = sorted(states(node) & {"checked", "focused", "showing"})
    line = "  " * depth + f'{node.getRoleName()} "{node.name}"'
    if actions(node):
        line += " actions=" + ",".join(actions(node))
    if shown:
        line += " [" + " ".join(shown) + "]"
    print(line)
    # A table's rows are printed apart, not cell by cell.
    if node.getRoleName() != "table":
        for child in node:
            if child is not None:
                describe(child, depth + 1)


def listen(seconds):
    """Lets events arrive for a while: the listeners hear them from the loop."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.05)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "Velmora":
            return app
    return None


def press(node):
    node.queryAction().doAction(actions(node).index("Press"))


def main():
    folder = sys.argv[1]
    app = eventually(application)
    if app is None:
        fail("no application named Velmora on the accessibility bus")
    window = eventually(lambda: next((w for w in app if w.name == "Velmora"), None))
    if window is None:
        fail("no window named Velmora")
    describe(app)

    found = {}
    for child in window:
        if child.name in found:
            fail(f'"{child.name}" is shown twice')
        found[child.name] = child
    for name, role in COMMANDS.items():
        if name not in found:
            fail(f'no control named "{name}"')
        if found[name].getRoleName() != role:
            fail(f'"{name}" is a {found[name].getRoleName()}, not a {role}')
        if role in ("push button", "radio button") and "Press" not in actions(found[name]):
            fail(f'"{name}" has no press action')
    # The keys reach a screen reader as the press action's key binding.
    for name, key in (("Find files to rename", "Alt+F"), ("Upper case", "Alt+U")):
        action = found[name].queryAction()
        binding = action.getKeyBinding(actions(found[name]).index("Press"))
        print(f"{name}: key binding {binding!r}")
        if key.lower() not in binding.lower().replace("<", "").replace(">", "+"):
            fail(f'"{name}" tells no {key}: {binding!r}')
    if "checked" not in states(found["Lower case"]) or "checked" in states(found["Upper case"]):
        fail("lower case is not the one checked at start")

    press(found["Upper case"])
    if not eventually(lambda: "checked" in states(found["Upper case"])):
        fail("pressing UP did not check it")
    if "checked" in states(found["Lower case"]):
        fail("LO still checked after UP")

    press(found["About Velmora"])
    about = eventually(lambda: next((w for w in app if w.name == "About Velmora"
                                     and "showing" in states(w)), None))
    if about is None:
        fail("About did not open the About window")
    describe(about)
    ok = next((c for c in about if c.name == "OK" and c.getRoleName() == "push button"), None)
    if ok is None:
        fail("the About window has no OK button")
    press(ok)
    if not eventually(lambda: "showing" not in states(about)):
        fail("OK did not close the About window")

    # From here on the keyboard stays in the box: the list must tell no
    # focus, neither for its new rows nor for rows under the pointer.
    focused = []

    def heard(event):
        if event.detail1 == 1 and event.source is not None:
            focused.append(event.source.getRoleName())

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused")
    found["Folder"].queryEditableText().setTextContents(folder)
    if found["Folder"].queryText().getText(0, -1) != folder:
        fail("the folder box does not hold the typed folder")
    press(found["Rename files in selected folder"])

    table = found["Renamed files"].queryTable()
    if not eventually(lambda: table.nRows > 0):
        fail("no rows after RENAME")
    rows = []
    for row in range(table.nRows):
        cells = [table.getAccessibleAt(row, column).name for column in range(table.nColumns)]
        rows.append(" ".join(cells))
    print("rows: " + "; ".join(rows))
    if "showing" not in states(found["Renamed files"]):
        fail("the list is not shown")
    listen(1.5)
    pyatspi.Registry.deregisterEventListener(heard, "object:state-changed:focused")
    told = [role for role in focused if role in ("table", "table cell")]
    if told:
        fail(f"the list told a focus it does not have: {told}")

    # Close ends the program; the script checks how.
    press(found["Close Velmora"])
    print("PASS: accessible tree operated")


main()
