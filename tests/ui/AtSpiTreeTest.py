"""Reads the running program through the desktop's accessibility bus (AT-SPI),
as a screen reader does, and drives it the same way: types a program and a
tape through the boxes' names, presses Set > Table and Start by their
actions, and then checks the tape table against what the run must leave, and
the events a reader hears of the run: busy on at Start, busy off at its end,
and one notification that shows with how it ended.

Prints what it read; exits 1 on a mismatch.
"""
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The per-interface getters are deprecated in newer versions, not gone.
warnings.filterwarnings("ignore", category=DeprecationWarning)

STEPS_TIMEOUT = 30.0


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


HEARD = []


def pump_events():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def hear(event):
    try:
        name = event.source.get_name()
        role = event.source.get_role()
    except GLib.Error:
        name, role = None, None
    HEARD.append((event.type, event.detail1, role, name))


def wait_for(what, find, timeout=STEPS_TIMEOUT):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        pump_events()
        try:
            found = find()
        except gi.repository.GLib.Error:
            found = None
        if found:
            return found
        time.sleep(0.1)
    fail("no " + what)


def walk(node, depth=0):
    if node is None or depth > 20:
        return
    yield node
    # A table's cells are many and found through the table instead.
    if node.get_role() == Atspi.Role.TABLE:
        return
    for i in range(node.get_child_count()):
        yield from walk(node.get_child_at_index(i), depth + 1)


def find(root, role, name):
    for node in walk(root):
        if node.get_role() == role and node.get_name() == name:
            return node
    return None


def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "Quintape":
            return app
    return None


def press(node):
    action = node.get_action_iface()
    try:
        action.do_action(0)
    except gi.repository.GLib.Error:
        pass  # a modal window opened by it answers only once it closes


def cell(table, row, column):
    return table.get_table_iface().get_accessible_at(row, column)


def main():
    Atspi.set_timeout(2000, 10000)
    app = wait_for("Quintape on the bus", application)
    text_role = Atspi.Role.TEXT
    program = wait_for("program box", lambda: find(app, text_role, "Program"))
    for name in ("Start", "Stop"):
        if find(app, Atspi.Role.PUSH_BUTTON, name) is None:
            fail("no button " + name)
    table = find(app, Atspi.Role.TABLE, "Tape")
    if table is None:
        fail("no tape table")
    ti = table.get_table_iface()
    print("table", ti.get_n_rows(), "x", ti.get_n_columns(), "-", table.get_description())
    if (ti.get_n_rows(), ti.get_n_columns()) != (50, 12):
        fail("grid is not 50 x 12")

    program.get_editable_text_iface().set_text_contents("q0 1 X q0 R\nq0 B Y q1 L")

    # Set > Table through its menu item; the dialog is then a window of its own.
    table_item = find(app, Atspi.Role.MENU_ITEM, "Table")
    Atspi.set_timeout(300, 10000)
    press(table_item)
    Atspi.set_timeout(2000, 10000)
    state_box = wait_for("state box", lambda: find(app, text_role, "Initial State"))
    tape_box = find(app, text_role, "Initial Table")
    state_box.get_editable_text_iface().set_text_contents("q0")
    tape_box.get_editable_text_iface().set_text_contents("1\n1\n1")
    ok = [n for n in walk(app) if n.get_role() == Atspi.Role.PUSH_BUTTON and n.get_name() == "OK"]
    if not ok:
        fail("no OK button")
    press(ok[0])
    wait_for("the new tape", lambda: cell(table, 0, 0).get_name() == "1")

    listener = Atspi.EventListener.new(hear)
    for event_type in ("object:state-changed:busy", "object:state-changed:showing"):
        listener.register(event_type)
    press(find(app, Atspi.Role.PUSH_BUTTON, "Start"))
    expected = "State q1, head on cell 3 of 4"
    wait_for("the halt", lambda: table.get_description() == expected
             and not table.get_state_set().contains(Atspi.StateType.BUSY))

    spoken = "Halted in state q1, head on cell 3, 4 steps"
    notification = (Atspi.Role.NOTIFICATION, spoken)
    wait_for("the spoken end of the run",
             lambda: any(h[2:] == notification and h[1] == 1 for h in HEARD), timeout=5)
    heard = [h for h in HEARD if h[3] == "Tape" or h[2] == Atspi.Role.NOTIFICATION]
    print("heard:", heard)
    busy = [h[1] for h in heard if h[0] == "object:state-changed:busy"]
    if busy != [1, 0]:
        fail("busy told " + repr(busy))
    if heard[-1] != ("object:state-changed:showing", 1) + notification:
        fail("the end of the run was not told last, after busy off")
    for event_type in ("object:state-changed:busy", "object:state-changed:showing"):
        listener.deregister(event_type)

    row = [cell(table, 0, c).get_name() for c in range(6)]
    print("row 0:", row, "-", table.get_description())
    if row != ["X", "X", "X", "Y", "", ""]:
        fail("cells read " + repr(row))
    selected = [(r, c) for r in range(2) for c in range(12)
                if cell(table, r, c).get_state_set().contains(Atspi.StateType.SELECTED)]
    if selected != [(0, 2)]:
        fail("selected cells " + repr(selected))

    # File > Exit; the program box is modified, so the save question comes,
    # and the program ends whatever the answer (the caller sees it end).
    Atspi.set_timeout(300, 10000)
    press(find(app, Atspi.Role.MENU_ITEM, "Exit"))
    Atspi.set_timeout(2000, 10000)

    def answer_no():
        buttons = [n for n in walk(app) if n.get_role() == Atspi.Role.PUSH_BUTTON
                   and n.get_name().startswith(("No", "いいえ"))]
        return buttons[0] if buttons else None

    press(wait_for("the save question", answer_no))
    print("ok")


if __name__ == "__main__":
    main()
