"""The window as its users meet it, on the real program under Xvfb, once without a window manager
and once under openbox: toolbar tooltips that appear and prompts in the status bar, a refused
link named in the status bar, F1 and the help window over a modal dialog, the program's icon on
its windows, the mode indicator clear of the title bar and the address box (and one indicator
for two instances), print previews closed when printing is switched off, the close box of a
dialog that has none, and the command line. A failing test leaves a screenshot of the moment."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from wayfend_e2e import (LoopbackSite, WindowManager, ProgramFolder, RunningProcess, RunningProgram, ScreenImage,
                         ScreenshotOnFailure, click_at, find_windows, press_key, request_close, wait_for_menu,
                         wait_until_closed, wait_until_drawn, window_geometry, write_sites_list, xdotool)

# Window co-ordinates of the main window's controls on a 1280x1024 screen.
LIST_BUTTON = (22, 46)
PRINT_PREVIEW_BUTTON = (72, 46)
TREE_X, ROOT_ROW_Y, WEBSITE_ROW_Y = 80, 79, 125
STATUS_BAR_HEIGHT = 24
# Where the Preferences dialog has its "Allow printing" box and its OK button.
PREFERENCES_ALLOW_PRINT = (45, 128)
PREFERENCES_OK = (476, 286)
CHECK_BOX_REACH = 8  # from a check box's middle to its edges
PASSWORD = "kiosk7"
NOBODY = 65534
# openbox's close box, from the client area's top-right corner: left and up.
OPENBOX_CLOSE_BOX = (9, 10)
# A refusal stays named in the status bar for a few seconds, then "Ready" is back.
REFUSAL_SHOWN_AT_MOST = 12
# The toolbar and the status bar are brought up to date this often.
TOOLBAR_UPDATE_SECONDS = 0.3
# The mode indicator of the active program lies this near the frame's top-right corner.
INDICATOR_REACH = 200
# A link of a link_page, and one under the pointer.
LINK_COLOUR, HOVERED_LINK_COLOUR = (0xdd, 0xdd, 0xdd), (0x99, 0x99, 0xff)


def client_rect(window):
    """(x, y, width, height) of a window's own area on the screen, without a window manager's
    frame (xdotool's position of a framed window is not the client's)."""
    values = {}
    for line in subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True,
                               check=True).stdout.splitlines():
        name, _, value = line.strip().partition(":")
        values[name] = value.strip()
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]), int(values["Width"]),
            int(values["Height"]))


def window_property(window, name):
    return subprocess.run(["xprop", "-id", str(window), name], capture_output=True, text=True).stdout


def eventually(condition, timeout=10, step=0.2):
    """The value of condition() once it is true, polled until timeout; its last value (false)
    when it never became true. Unlike wayfend_e2e.wait_until, it leaves the verdict to the
    caller's assertion."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return condition()


def css_colour(rgb):
    return "#" + "".join(f"{channel:02x}" for channel in rgb)


def link_page(title, links):
    """A page of small links at its top-left, one a row, 40 pixels apart, each 200 x 30. The link
    under the pointer is drawn in another colour: the page shows when it has seen the pointer
    come and go."""
    rows = "".join(f'<a style="position:absolute;left:0;top:{40 * i}px;width:200px;height:30px;display:block" '
                   f'href="{href}">link {i}</a>' for i, href in enumerate(links))
    return (f"<!DOCTYPE html><title>{title}</title><style>a{{background:{css_colour(LINK_COLOUR)}}} "
            f"a:hover{{background:{css_colour(HOVERED_LINK_COLOUR)}}}</style><body style='margin:0'>{rows}</body>")


class WindowTests(ScreenshotOnFailure):
    window_manager = False

    @classmethod
    def setUpClass(cls):
        cls.listed = LoopbackSite("127.0.0.1")
        cls.unlisted = LoopbackSite("127.0.0.2")
        cls.third = LoopbackSite("127.0.0.3")

    @classmethod
    def tearDownClass(cls):
        for site in (cls.listed, cls.unlisted, cls.third):
            site.close()

    def setUp(self):
        for site in (self.listed, self.unlisted, self.third):
            site.forget()
        if self.window_manager:
            manager = WindowManager.for_test_class()
            self.addCleanup(manager.stop)

    def start(self, settings=(), help_pages=None, unprivileged=False):
        """The program in a folder of its own with the listed site's /start on its list; returns
        (program, main window). Unprivileged: run as nobody from the folder left owned by root,
        as an installed program runs."""
        folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend"), *settings])
        self.addCleanup(folder.remove)
        write_sites_list(os.path.join(folder.resources, "wayfend.wfd"), [("Test", "Listed", self.listed.url("/start"))])
        if help_pages:
            os.makedirs(os.path.join(folder.resources, "help"))
            for name, html in help_pages.items():
                with open(os.path.join(folder.resources, "help", name), "w") as page:
                    page.write(html)
        if unprivileged:
            program = self.unprivileged_program(folder)
        else:
            program = RunningProgram(folder, env=dict(os.environ, HOME=folder.path))
        self.addCleanup(program.stop)
        windows = find_windows("^Wayfend", pid=program.process.pid)
        self.assertTrue(windows, "the main window did not appear")
        self.assertTrue(wait_until_drawn(windows[0], timeout=30), "the start page and the tree were not drawn")
        return program, windows[0]

    def unprivileged_program(self, folder):
        """The program run as nobody, with a home of its own and the display's cookie."""
        os.chmod(folder.path, 0o755)
        home = tempfile.mkdtemp(prefix="wayfend-nobody-")
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        env = dict(os.environ, HOME=home)
        if "XAUTHORITY" in os.environ:
            cookie = os.path.join(home, "Xauthority")
            shutil.copy(os.environ["XAUTHORITY"], cookie)
            env["XAUTHORITY"] = cookie
        subprocess.run(["chown", "-R", f"{NOBODY}:{NOBODY}", home], check=True)
        return RunningProcess(["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", "--",
                               folder.program()], env=env)

    def focus(self, program, window):
        """Gives the window the input focus, and waits until the program has taken it: the active
        application shows its mode indicator over the frame's top-right corner (what the tests
        check of the indicator is left to them)."""
        xdotool("windowactivate", "--sync", window, check=False) if self.window_manager else None
        xdotool("windowfocus", "--sync", window)
        eventually(lambda: self.indicator_by_the_corner(program, window))

    def indicator_by_the_corner(self, program, window):
        indicators = find_windows("^WFDSignal$", pid=program.process.pid, timeout=0.01)
        if not indicators:
            return False
        try:
            left, top, _, _ = client_rect(indicators[0])
        except subprocess.CalledProcessError:
            return False  # hidden meanwhile
        frame_x, frame_y, frame_width, _ = client_rect(window)
        return left > frame_x + frame_width - INDICATOR_REACH and abs(top - frame_y) < INDICATOR_REACH

    def status_bar(self, window):
        x, y, width, height = client_rect(window)
        return ScreenImage(x, y + height - STATUS_BAR_HEIGHT, width // 2, STATUS_BAR_HEIGHT)

    def settled_status_bar(self, window):
        """The status bar's prompt part once it has settled: the same twice, a toolbar update apart."""
        drawn = []

        def settled():
            drawn.append(self.status_bar(window).block(0, 0, 300, STATUS_BAR_HEIGHT))
            return len(drawn) > 1 and drawn[-1] == drawn[-2]

        self.assertTrue(eventually(settled, step=TOOLBAR_UPDATE_SECONDS), "the status bar kept changing")
        return drawn[-1]

    def link_colour(self, window, link_point):
        """The colour of a link of a link_page, beside its text (the point in window co-ordinates)."""
        x, y, _, _ = client_rect(window)
        return ScreenImage(x + link_point[0] + 80, y + link_point[1], 1, 1).pixel(0, 0)

    def move_off_link(self, window, link_point, away):
        """Moves the pointer from the link under it to `away`, once the page has drawn the link as
        hovered, and waits until the page has drawn it as left. The engine tells the program of
        the pointer's move before it shows the page's new look, so the status bar has heard of
        it by then."""
        self.assertTrue(eventually(lambda: self.link_colour(window, link_point) == HOVERED_LINK_COLOUR),
                        "the link under the pointer is not drawn hovered")
        xdotool("mousemove", "--window", window, *map(str, away))
        self.assertTrue(eventually(lambda: self.link_colour(window, link_point) == LINK_COLOUR),
                        "the link is drawn hovered after the pointer left it")

    def ticked(self, dialog, point):
        """Whether the check box at the point of the dialog is drawn ticked: a ticked box is
        filled with the theme's blue."""
        x, y, _, _ = client_rect(dialog)
        image = ScreenImage(x + point[0] - CHECK_BOX_REACH, y + point[1] - CHECK_BOX_REACH, 2 * CHECK_BOX_REACH,
                            2 * CHECK_BOX_REACH)
        return any(blue - red > 100 for red, _, blue in image.block(0, 0, image.width, image.height))

    def status_ink_right(self, window):
        """How far right the status bar's text reaches: "Ready" is short, a refusal long."""
        image = self.status_bar(window)
        inked = [x for x in range(image.width) if any(image.luminance(x, y) < 150 for y in range(image.height))]
        return max(inked) if inked else 0

    def dialog(self, program, title):
        windows = find_windows(f"^{title}$", pid=program.process.pid, timeout=10)
        self.assertTrue(windows, f"no window {title!r}")
        return windows[-1]

    def program_popups(self, program):
        return set(xdotool("search", "--onlyvisible", "--pid", str(program.process.pid), "--name", "^wayfend$",
                           check=False).split())

    # --- Tooltips and prompts ---

    def test_toolbar_button_shows_its_tooltip_and_its_prompt(self):
        program, window = self.start()
        self.focus(program, window)
        xdotool("mousemove", "--window", window, "600", "500")
        idle = self.settled_status_bar(window)
        before = self.program_popups(program)
        xdotool("mousemove", "--window", window, str(LIST_BUTTON[0]), str(LIST_BUTTON[1]))
        # The pointer has come onto the button once the status bar changes (to its prompt).
        eventually(lambda: self.status_bar(window).block(0, 0, 300, STATUS_BAR_HEIGHT) != idle, timeout=5)
        xdotool("mousemove", "--window", window, str(LIST_BUTTON[0] + 1), str(LIST_BUTTON[1] + 1))
        # The toolkit's hover delay passes; the toolbar's regular updates must not restart it.
        tooltip = eventually(lambda: self.program_popups(program) - before, timeout=5)
        self.assertTrue(tooltip, "no tooltip appeared over the list button")
        x, y, _, _ = client_rect(window)
        tip_x, tip_y, _, _ = window_geometry(next(iter(tooltip)))
        self.assertTrue(abs(tip_x - x) < 200 and 0 < tip_y - y < 150, "the tooltip is not by the button")
        # What this waits out: a few of the toolbar's regular updates, which must leave the tooltip
        # be; an update that changes nothing leaves no sign to wait for.
        time.sleep(1)
        self.assertTrue(self.program_popups(program) - before, "the tooltip went while the pointer stayed")
        self.assertNotEqual(self.status_bar(window).block(0, 0, 300, STATUS_BAR_HEIGHT), idle,
                            "no prompt in the status bar over the button")
        xdotool("mousemove", "--window", window, "600", "500")
        self.assertTrue(eventually(lambda: self.status_bar(window).block(0, 0, 300, STATUS_BAR_HEIGHT) == idle,
                                   timeout=3), "the prompt stayed after the pointer left")

    # --- A refusal on screen ---

    def test_refused_link_is_named_in_the_status_bar_for_a_while(self):
        self.listed.page("/start", link_page("start", [self.unlisted.url("/x"), self.third.url("/x"), "#here"]))
        program, window = self.start()
        self.assert_refusals_named(program, window)

    def assert_refusals_named(self, program, window):
        click_at(window, TREE_X, WEBSITE_ROW_Y)
        self.assertTrue(eventually(lambda: xdotool("getwindowname", window).strip() == "Wayfend: start"))
        page_x, page_y = 216 + 100, 107 + 15  # the first link, in window co-ordinates
        away = (800, 600)
        click_at(window, *away)
        self.settled_status_bar(window)
        ready = self.status_ink_right(window)

        refusals = []
        for row, site in enumerate((self.unlisted, self.third)):
            with self.subTest(site=site.address):
                click_at(window, page_x, page_y + 40 * row)
                # The reject sound is announced as before.
                self.assertIsNotNone(program.wait_for_line("sound: 155", timeout=5), "no reject sound")
                # The pointer leaves the link: the link's address goes, the refusal stays.
                self.move_off_link(window, (page_x, page_y + 40 * row), away)
                self.assertGreater(self.status_ink_right(window), ready + 100, "no refusal in the status bar")
                refusals.append(self.status_bar(window).block(0, 0, 400, STATUS_BAR_HEIGHT))
                self.assertTrue(eventually(lambda: self.status_ink_right(window) <= ready + 5,
                                           timeout=REFUSAL_SHOWN_AT_MOST), "the refusal never went")
                self.assertEqual(site.requests, [])
        if len(refusals) == 2:
            with self.subTest("each refusal names its own website"):
                self.assertNotEqual(refusals[0], refusals[1])
        with self.subTest("a link that goes nowhere shows no refusal"):
            click_at(window, page_x, page_y + 80)
            # A refusal would show as the click is judged, which comes before the pointer's move.
            self.move_off_link(window, (page_x, page_y + 80), away)
            self.assertLessEqual(self.status_ink_right(window), ready + 5)

    # --- Help ---

    def help_pages(self):
        mark = self.listed.url
        return {
            "contents.htm": f'<title>Contents</title><img src="{mark("/contents-mark")}">',
            # The whole page is a link back to the contents: a click anywhere in it follows it.
            "194.htm": f'<title>New password</title><img src="{mark("/194-mark")}">'
                       '<a href="contents.htm" style="position:fixed;inset:0;display:block">contents</a>',
        }

    def test_f1_opens_help_and_the_help_window_works_over_a_modal_dialog(self):
        program, window = self.start(help_pages=self.help_pages())
        with self.subTest("F1 in the main window: the contents"):
            press_key(window, "F1")
            help_window = self.dialog(program, "Help")
            self.assertTrue(eventually(lambda: "/contents-mark" in self.listed.requests))
            press_key(help_window, "Escape")
            wait_until_closed(program, "^Help$")
            self.assertEqual(find_windows("^Help$", pid=program.process.pid, timeout=2), [])

        self.listed.forget()
        press_key(window, "ctrl+shift+t")
        create = self.dialog(program, "Create a New Password")
        press_key(create, "F1")
        help_window = self.dialog(program, "Help")
        with self.subTest("F1 in a dialog: its topic, above the dialog"):
            self.assertTrue(eventually(lambda: "/194-mark" in self.listed.requests), self.listed.requests)
            self.assertIn(f"window id # {int(create):#x}", window_property(help_window, "WM_TRANSIENT_FOR"))
        with self.subTest("the help window takes clicks and keys while the dialog is modal"):
            x, y, width, height = client_rect(help_window)
            xdotool("mousemove", str(x + width // 2), str(y + height // 2))
            xdotool("click", "1")
            self.assertTrue(eventually(lambda: "/contents-mark" in self.listed.requests), "the click did not arrive")
            press_key(help_window, "Escape")
            wait_until_closed(program, "^Help$")
            self.assertEqual(find_windows("^Help$", pid=program.process.pid, timeout=2), [])
            self.assertTrue(find_windows("^Create a New Password$", pid=program.process.pid, timeout=1))
        with self.subTest("the dialog asks for no close box"):
            # The Motif hints' functions: "all" (1) with "close" (32) means all but closing.
            hints = window_property(create, "_MOTIF_WM_HINTS").split("=")[-1].split(",")
            self.assertTrue(int(hints[0], 16) & 1, hints)
            self.assertEqual(int(hints[1], 16) & 0x21, 0x21, hints)
        if not self.window_manager:
            return  # no close box to click without a window manager
        with self.subTest("openbox's close box acts as Cancel"):
            # openbox draws the close box at the title bar's right end, above the client area.
            x, y, width, _ = client_rect(create)
            xdotool("mousemove", str(x + width - OPENBOX_CLOSE_BOX[0]), str(y - OPENBOX_CLOSE_BOX[1]))
            xdotool("click", "1")
            left = find_windows("^Create a New Password$", pid=program.process.pid, timeout=3)
            self.assertEqual(left, [], f"the dialog {create} stayed; the program said {program.lines[-5:]}")
            self.assertIsNone(program.process.poll())

    # --- Icons ---

    def test_windows_carry_the_program_icon(self):
        program, window = self.start()
        self.focus(program, window)
        indicator = find_windows("^WFDSignal$", pid=program.process.pid, timeout=5)
        self.assertTrue(indicator, "no mode indicator")
        for name, target in (("main window", window), ("mode indicator", indicator[0])):
            with self.subTest(name):
                icon = window_property(target, "_NET_WM_ICON")
                for size in (16, 32, 48):
                    self.assertIn(f"Icon ({size} x {size})", icon)

    # --- The mode indicator ---

    def address_box_top(self, window, column):
        """The screen row of the address box's top border, below the toolbar: the row above the
        first white row of the box (the page below it is another colour)."""
        x, y, _, _ = client_rect(window)
        image = ScreenImage(column, y, 1, 200)
        for row in range(30, image.height):
            if image.pixel(0, row) == (255, 255, 255):
                return y + row - 1
        self.fail("no address box found")

    def test_mode_indicator_keeps_clear_of_the_title_bar_and_the_address_box(self):
        self.listed.page("/start", "<title>start</title>start")
        program, window = self.start()
        click_at(window, TREE_X, WEBSITE_ROW_Y)
        self.assertTrue(eventually(lambda: xdotool("getwindowname", window).strip() == "Wayfend: start"))
        self.focus(program, window)
        indicators = find_windows("^WFDSignal$", pid=program.process.pid, timeout=5)
        self.assertTrue(indicators, "no mode indicator")
        left, top, width, height = client_rect(indicators[0])
        frame_x, frame_y, frame_width, _ = client_rect(window)
        with self.subTest("over the frame's top-right corner, inside its client area"):
            self.assertGreaterEqual(top, frame_y, "the indicator lies on the title bar")
            self.assertTrue(frame_x + frame_width - 200 < left and left + width <= frame_x + frame_width)
        with self.subTest("clear of the address box"):
            self.assertLessEqual(top + height, self.address_box_top(window, left - 6))

        with self.subTest("a second instance makes no indicator of its own"):
            # The second instance decides on an indicator of its own as it starts: start() has
            # waited until its window shows the start page and the tree.
            _, second = self.start()
            self.assertTrue(second)
            everyone = xdotool("search", "--name", "^WFDSignal$", check=False).split()
            self.assertEqual(len(everyone), 1, everyone)
            own = xdotool("search", "--all", "--pid", str(program.process.pid), "--name", "^WFDSignal$", check=False).split()
            self.assertEqual(own, everyone)

    # --- Printing switched off ---

    def test_print_preview_closes_when_printing_is_switched_off(self):
        program, window = self.start(settings=[("Setup", "Magic", PASSWORD), ("Setup", "AllowPrint", "1")])
        click_at(window, *PRINT_PREVIEW_BUTTON)
        preview = self.dialog(program, "Print Preview")
        # Out of the way of the menu bar.
        xdotool("windowmove", "--sync", preview, "700", "300")
        press_key(window, "ctrl+shift+t")
        login = self.dialog(program, "Wayfend Administrator")
        xdotool("windowfocus", "--sync", login)
        xdotool("type", "--delay", "20", PASSWORD)
        xdotool("key", "Return")
        # The password is judged before the dialog closes: the mode is on once it has gone.
        self.assertTrue(eventually(lambda: not find_windows("^Wayfend Administrator$", pid=program.process.pid,
                                                            timeout=0.1)))
        # Edit, Preferences... (its last entry) from the keyboard.
        self.assertTrue(wait_for_menu(program, lambda: press_key(window, "alt+e")), "the Edit menu did not open")
        xdotool("key", "Up", "Return")
        preferences = self.dialog(program, "Preferences")
        # The box is drawn ticked, printing being allowed; the click unticks it.
        self.assertTrue(eventually(lambda: self.ticked(preferences, PREFERENCES_ALLOW_PRINT)),
                        "the Allow printing box is not drawn ticked")
        click_at(preferences, *PREFERENCES_ALLOW_PRINT)
        self.assertTrue(eventually(lambda: not self.ticked(preferences, PREFERENCES_ALLOW_PRINT)),
                        "the click did not untick the Allow printing box")
        # Only what follows OK counts.
        with program._lock:
            program._next_line = len(program.lines)
        click_at(preferences, *PREFERENCES_OK)
        self.assertTrue(eventually(lambda: not find_windows("^Preferences$", pid=program.process.pid, timeout=0.1),
                                   timeout=5), "the Preferences dialog did not close")
        self.assertIsNotNone(program.wait_for_line("sound: 155", timeout=10), "no reject sound for the preview")
        wait_until_closed(program, "^Print Preview$")
        self.assertEqual(find_windows("^Print Preview$", pid=program.process.pid, timeout=3), [])
        self.assertIsNone(program.process.poll())


class WithoutWindowManager(WindowTests, unittest.TestCase):
    window_manager = False

    # --- The command line (no window manager involved) ---

    def run_program(self, *args):
        folder = ProgramFolder()
        self.addCleanup(folder.remove)
        return subprocess.run([folder.program(), *args], capture_output=True, text=True, timeout=30,
                              env=dict(os.environ, HOME=folder.path))

    def test_command_line(self):
        cases = (
            ("--help", 0, "Usage:", "stdout"),
            ("--version", 0, "Wayfend ", "stdout"),
            ("--no-such-option", 2, "Unknown option --no-such-option", "stderr"),
            ("-z", 2, "Unknown option -z", "stderr"),
        )
        for argument, status, text, stream in cases:
            with self.subTest(argument=argument):
                result = self.run_program(argument)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(text, getattr(result, stream))
        with self.subTest("a file argument is ignored with a message, and the program runs"):
            folder = ProgramFolder()
            self.addCleanup(folder.remove)
            program = RunningProgram(folder, args=["page.html"], env=dict(os.environ, HOME=folder.path))
            self.addCleanup(program.stop)
            self.assertIsNotNone(program.wait_for_line('wayfend: "page.html" ignored', timeout=10))
            windows = find_windows("^Wayfend$", pid=program.process.pid)
            self.assertTrue(windows, "the main window did not appear")
            request_close(windows[0])
            self.assertEqual(program.wait(), 0)


    @unittest.skipUnless(os.geteuid() == 0, "becoming nobody needs root")
    def test_as_an_unprivileged_user_on_a_root_owned_program_folder(self):
        self.listed.page("/start", link_page("start", [self.unlisted.url("/x"), self.third.url("/x"), "#here"]))
        program, window = self.start(help_pages=self.help_pages(), unprivileged=True)
        with self.subTest("F1 shows the help from the root-owned folder"):
            press_key(window, "F1")
            help_window = self.dialog(program, "Help")
            self.assertTrue(eventually(lambda: "/contents-mark" in self.listed.requests))
            press_key(help_window, "Escape")
            wait_until_closed(program, "^Help$")
            self.assertEqual(find_windows("^Help$", pid=program.process.pid, timeout=2), [])
        with self.subTest("the main window carries the icon"):
            self.assertIn("Icon (48 x 48)", window_property(window, "_NET_WM_ICON"))
        self.assert_refusals_named(program, window)


class UnderOpenbox(WindowTests, unittest.TestCase):
    window_manager = True


if __name__ == "__main__":
    unittest.main()
