"""Input in an end-to-end test, as a user gives it: clicks and keys sent to a window, waits until
the program has taken them in, message boxes answered, menus and context menus opened and
chosen from, drags from another program's window (the desktop helper), and the clipboard."""

import os
import subprocess
import sys
import time

from e2e_display import (HELPER_PYTHON, INK, ScreenImage, find_windows, visible_windows, wait_for_steady_image,
                         window_geometry, xdotool)
from e2e_program import RunningProcess, wait_until


def press_key(window, key):
    """Gives the window the keyboard focus and presses the key in it."""
    xdotool("windowfocus", "--sync", window)
    xdotool("key", "--clearmodifiers", key)


def wait_until_keys_handled(window, timeout=10):
    """Waits until the program has handled what was pressed or clicked so far, where that leaves
    no sign of its own: Caps Lock, pressed twice, must show in the main window's status bar and
    go again. The program takes its input in turn, and goes idle between the two presses, so
    the work that input posted has been done too. False when the status bar did not follow."""
    x, y, width, height = window_geometry(window)
    # The key indicators sit at the right end of the status bar, in the frame's corner.
    rect = (x + width - 300, y + height - 40, 300, 40)

    def indicators():
        return ScreenImage(*rect).block(0, 0, rect[2], rect[3])

    unlit = indicators()
    deadline = time.monotonic() + timeout
    for lit in (True, False):
        xdotool("key", "Caps_Lock")
        while (indicators() != unlit) != lit:
            if time.monotonic() > deadline:
                return False
            time.sleep(0.05)
    return True


def dismiss_message_box(program, title="Wayfend"):
    """Answers the program's message box with its default button."""
    windows = find_windows(f"^{title}$", pid=program.process.pid)
    if not windows:
        raise AssertionError("no message box window appeared")
    press_key(windows[-1], "Return")


def answer_message_box(program, main_window, timeout=10):
    """Answers the program's message box with its default button and waits until it has gone.
    The box carries the main window's caption, so the main window is told apart by its id."""
    deadline = time.monotonic() + timeout
    boxes = []
    while not boxes and time.monotonic() < deadline:
        boxes = [window for window in find_windows("^Wayfend$", pid=program.process.pid, timeout=1)
                 if window != main_window]
    if not boxes:
        raise AssertionError("no message box window appeared")
    press_key(boxes[0], "Return")
    while time.monotonic() < deadline:
        if boxes[0] not in find_windows("^Wayfend$", pid=program.process.pid, timeout=1):
            return
        time.sleep(0.1)
    raise AssertionError("the message box stayed open")


def click_at(window, x, y, button=1):
    """A real click of the pointer at (x, y) inside the window."""
    xdotool("mousemove", "--window", window, str(x), str(y))
    xdotool("click", str(button))


# The toolkit's double-click time (GTK's default, in seconds): the tree takes a second press at
# the same place within it for the second click of a double click, and the toolbar drops a
# click that comes within one and a half of it after the one before.
DOUBLE_CLICK_TIME = 0.4


def drag(from_window, from_point, to_window, to_point, steps=12):
    """A real drag with the left button: pressed at a point of one window, moved in steps, and
    released at a point of another (points in window co-ordinates). Returns once the drag is
    over (the icon its source showed under the pointer has gone), or after 20 s at most."""
    fx, fy, _, _ = window_geometry(from_window)
    tx, ty, _, _ = window_geometry(to_window)
    start = (fx + from_point[0], fy + from_point[1])
    end = (tx + to_point[0], ty + to_point[1])
    before = visible_windows()
    xdotool("mousemove", "--sync", str(start[0]), str(start[1]))
    xdotool("mousedown", "1")
    # Past the toolkit's drag threshold first: the drag begins, and its icon, a window of its
    # own, follows the pointer.
    for offset in (4, 8, 16):
        xdotool("mousemove", str(start[0] + offset), str(start[1] + offset))
    icon = wait_until(lambda: visible_windows() - before, 10, "the drag's icon")
    # Then along the way at a hand's pace: the source tells the window under the pointer where
    # the drag is and awaits its answer before it tells it more. Neither that answer nor the
    # one to the last position shows outside the two programs, so the pause before the release
    # is a time.
    for step in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * step // steps
        y = start[1] + (end[1] - start[1]) * step // steps
        xdotool("mousemove", str(x), str(y))
        time.sleep(0.08)
    time.sleep(0.4)
    xdotool("mouseup", "1")
    # Dropped or refused (the icon then slides back first), the drag is over when its icon goes.
    # A drop target that does not answer keeps the source waiting for the toolkit's own time
    # limit, which a loaded machine can reach: then the drag is left to end by itself, and the
    # caller's checks of what it opened come after it all the same.
    deadline = time.monotonic() + 20
    while icon <= visible_windows() and time.monotonic() < deadline:
        time.sleep(0.1)


# The desktop helper: a small GTK window of another program, for what a page cannot do by
# itself: a drag source offering a link or a file, a drop target that shows the drags work at
# all. It runs on the system's own Python (HELPER_PYTHON).
HELPER_TITLE = "Wayfend Test Helper"
HELPER_SOURCE_POINT = (60, 60)  # inside the drag source, in the helper's window co-ordinates
HELPER_SINK_POINT = (180, 60)   # inside its drop target


class DesktopHelper(RunningProcess):
    """The helper window at (x, y) of the screen, offering `uri` as the thing to drag. Its
    standard error says "ready" once it is on screen and "dropped: <text>" for every drop it
    receives."""

    def __init__(self, x, y, uri):
        super().__init__([HELPER_PYTHON, os.path.abspath(__file__), "desktop-helper", str(x), str(y), uri])
        if self.wait_for_line("ready", timeout=20) is None:
            self.stop()
            raise RuntimeError("the desktop helper did not start: " + "\n".join(self.lines))
        windows = find_windows(f"^{HELPER_TITLE}$", pid=self.process.pid, timeout=10)
        if not windows:
            self.stop()
            raise RuntimeError("the desktop helper's window did not appear")
        self.window = windows[0]


def _run_desktop_helper(x, y, uri):
    import sys

    import gi
    gi.require_version("Gtk", "3.0")
    gi.require_version("Gdk", "3.0")
    from gi.repository import Gdk, GLib, Gtk

    uri_info, text_info = 1, 2
    targets = [Gtk.TargetEntry.new("text/uri-list", 0, uri_info), Gtk.TargetEntry.new("_NETSCAPE_URL", 0, text_info),
               Gtk.TargetEntry.new("UTF8_STRING", 0, text_info), Gtk.TargetEntry.new("text/plain", 0, text_info)]
    actions = Gdk.DragAction.COPY | Gdk.DragAction.LINK | Gdk.DragAction.MOVE

    window = Gtk.Window(title=HELPER_TITLE)
    window.set_default_size(240, 120)
    window.move(x, y)
    box = Gtk.Box(orientation=Gtk.Orientation.HORIZONTAL)
    source = Gtk.EventBox()
    source.add(Gtk.Label(label="drag me"))
    source.set_size_request(120, 120)
    source.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, targets, actions)

    def on_drag_data_get(widget, context, data, info, time_):
        if info == uri_info:
            data.set_uris([uri])
        else:
            data.set_text(uri, -1)

    source.connect("drag-data-get", on_drag_data_get)
    sink = Gtk.EventBox()
    sink.add(Gtk.Label(label="drop here"))
    sink.set_size_request(120, 120)
    sink.drag_dest_set(Gtk.DestDefaults.ALL, targets, actions)

    def on_drag_data_received(widget, context, x_, y_, data, info, time_):
        text = " ".join(data.get_uris() or []) or (data.get_text() or "")
        print("dropped: " + text, file=sys.stderr, flush=True)

    sink.connect("drag-data-received", on_drag_data_received)
    box.pack_start(source, True, True, 0)
    box.pack_start(sink, True, True, 0)
    window.add(box)
    window.connect("destroy", Gtk.main_quit)

    def on_mapped(*args):
        GLib.timeout_add(300, announce_ready)

    def announce_ready():
        print("ready", file=sys.stderr, flush=True)
        return False  # once

    window.connect("map-event", on_mapped)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "desktop-helper":
        _run_desktop_helper(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])


# A menu's frame, left out when its entries are read.
MENU_FRAME = 3
# Text of a greyed entry is drawn light: its darkest pixel stays above this; normal text's is
# near black.
GREYED_TEXT_DARKEST = 100


class MenuEntryImage:
    """One entry of an open menu as drawn: where it is on the screen and whether it is greyed."""

    def __init__(self, image, menu_x, menu_y, top, bottom):
        self.image, self.top, self.bottom = image, top, bottom
        columns = [x for x in range(MENU_FRAME, image.width - MENU_FRAME)
                   if any(image.luminance(x, y) < INK for y in range(top, bottom))]
        self.left, self.right = columns[0], columns[-1] + 1
        self.darkest = min(image.luminance(x, y) for x in range(self.left, self.right) for y in range(top, bottom))
        self.greyed = self.darkest > GREYED_TEXT_DARKEST
        self.centre = (menu_x + (self.left + self.right) // 2, menu_y + (top + bottom) // 2)

    def text_start(self, width=30, height=10, left=None):
        """The first pixels of the entry's text, for telling texts apart by their first word; left
        is where the text begins when something else is drawn before it (a check mark)."""
        if left is None:
            return self.image.block(self.left, self.top, width, height)
        x = self.ink_left(left)
        top = next(y for y in range(self.top, self.bottom)
                   if any(self.image.luminance(column, y) < INK for column in range(x, self.right)))
        return self.image.block(x, top, width, height)

    def ink_left(self, from_x):
        """The first column from from_x on that holds ink."""
        return next(x for x in range(from_x, self.image.width)
                    if any(self.image.luminance(x, y) < INK for y in range(self.top, self.bottom)))

    def mark(self, text_left):
        """The pixels before the entry's text: where a check mark is drawn."""
        return self.image.block(MENU_FRAME, self.top, text_left - MENU_FRAME, self.bottom - self.top)


def open_menu(program, window, title_point, timeout=5):
    """Clicks a title of the window's menu bar and returns the entries of the menu that opens
    (separators left out), or None when no menu opens."""
    popups_before = set(_menu_popups(program))
    click_at(window, *title_point)
    window_x, window_y, _, _ = window_geometry(window)
    title_x, title_y = window_x + title_point[0], window_y + title_point[1]
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        # The new popup that hangs below the title (other windows of the program may show up
        # meanwhile, the mode indicator among them).
        opened = [geometry for geometry in map(_geometry_unless_gone, set(_menu_popups(program)) - popups_before)
                  if geometry and geometry[0] <= title_x < geometry[0] + geometry[2] and geometry[1] > title_y]
        if opened:
            x, y, _, _ = opened[0]
            image = wait_for_steady_image(opened[0], margin=MENU_FRAME)
            if image is None:
                return None
            return [MenuEntryImage(image, x, y, top, bottom) for top, bottom in image.ink_rows(MENU_FRAME)]
        time.sleep(0.1)
    return None


def hover_entry(entry, timeout=5):
    """Moves the pointer onto an entry of an open menu and waits until the menu has taken it,
    so that a click chooses it: the entry is drawn highlighted. A greyed entry never is; for it
    the pointer having arrived is all there is, and the menu sees that move before any click
    that follows."""
    menu_x = entry.centre[0] - (entry.left + entry.right) // 2
    menu_y = entry.centre[1] - (entry.top + entry.bottom) // 2
    height = entry.bottom - entry.top

    def drawn():
        return ScreenImage(menu_x, menu_y + entry.top, entry.image.width, height).block(0, 0, entry.image.width,
                                                                                         height)

    before = drawn()
    xdotool("mousemove", "--sync", str(entry.centre[0]), str(entry.centre[1]))
    if not entry.greyed:
        wait_until(lambda: drawn() != before, timeout, "the menu entry under the pointer to be highlighted")


def _geometry_unless_gone(window):
    try:
        return window_geometry(window)
    except subprocess.CalledProcessError:
        return None  # a tooltip or another short-lived popup went meanwhile


def close_menu(timeout=5):
    """Closes the open menu with Escape and waits until it has gone from the screen: one of the
    program's popups (which carry the program's name) that were there before has gone."""
    def popups():
        return set(xdotool("search", "--onlyvisible", "--name", "^wayfend$", check=False).split())

    open_before = popups()
    xdotool("key", "Escape")
    if open_before:
        wait_until(lambda: not open_before <= popups(), timeout, "the menu closing on Escape")


def choose_context_entry(program, window, point, entry, timeout=10):
    """Right-clicks the point of the window and, once the context menu is on screen, chooses its
    entry (counted from 1, separators left out) with the arrow keys. False when no menu opened."""
    popups_before = set(_menu_popups(program))
    click_at(window, *point, button=3)
    deadline = time.monotonic() + timeout
    opened = set(_menu_popups(program)) - popups_before
    while not opened:
        if time.monotonic() > deadline:
            return False
        time.sleep(0.1)
        opened = set(_menu_popups(program)) - popups_before
    # The menu takes the keyboard as it is mapped; once it is drawn, that has long happened. It
    # is the largest of the new popups: the toolkit maps a small window of its own off the screen.
    geometries = [geometry for geometry in map(_geometry_unless_gone, opened) if geometry]
    menu = max(geometries, key=lambda geometry: geometry[2] * geometry[3], default=None)
    if menu is None or wait_for_steady_image(menu, margin=MENU_FRAME) is None:
        return False
    xdotool("key", *(["Down"] * entry), "Return")
    return True


def _menu_popups(program):
    # A menu's popup window carries the program's name and no title of its own.
    return xdotool("search", "--onlyvisible", "--pid", str(program.process.pid), "--name", "^wayfend$",
                   check=False).split()


def read_clipboard():
    """The text of the CLIPBOARD selection, as another program pastes it (xclip)."""
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True, timeout=10)
    return result.stdout if result.returncode == 0 else None


def write_clipboard(text, selection="clipboard", pastes=None):
    """Puts text into the CLIPBOARD selection (or the one named: "primary"), as another program
    copies it (xclip, which keeps serving it until someone else takes the selection, or, with
    pastes given, until it has been pasted that many times: a test then leaves no owner behind
    for the tests after it)."""
    # xclip stays behind to serve the selection: it must not hold the test's output open, or
    # whoever waits for the test's output (CTest) waits for xclip too.
    loops = ["-loops", str(pastes)] if pastes else []
    subprocess.run(["xclip", "-i", "-selection", selection, *loops], input=text, text=True, check=True, timeout=10,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def wait_for_menu(program, opening, timeout=5):
    """Does what opens a menu (a callable: a click, a key) and waits until a new menu of the
    program is on screen, so that the keys pressed next reach it; False when none opened."""
    popups_before = set(_menu_popups(program))
    opening()
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if set(_menu_popups(program)) - popups_before:
            return True
        time.sleep(0.05)
    return False


def open_context_menu(program, window, x, y, timeout=5):
    """Right-clicks at (x, y) of the window and waits until the context menu is on screen."""
    return wait_for_menu(program, lambda: click_at(window, x, y, button=3), timeout)


def wait_for_window(program, title, timeout=10):
    """The newest of the program's windows captioned exactly so, or None when none came."""
    windows = find_windows(f"^{title}$", pid=program.process.pid, timeout=timeout)
    return windows[-1] if windows else None


def type_text(window, text):
    """Types the text into the window, as a user at its keyboard would."""
    xdotool("windowfocus", "--sync", window)
    xdotool("type", "--delay", "20", text)
