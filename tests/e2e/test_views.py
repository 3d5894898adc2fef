"""The real program's page views under Xvfb, with pages served on loopback (127.0.0.1 listed,
127.0.0.2 not): the browser view's commands (Back and Forward after the engine's history, Stop
while a page loads, Copy from the page and from the address box, printing greyed or refused,
Print Preview), its address row for users and for the administrator, and the HTML view (the
start page and Home, a group's empty page, an unreachable start page, a popup attempt in debug
mode). Command states are read from the menus' pixels; the sites' request logs, the caption,
the clipboard and the program's standard error tell the rest."""

import contextlib
import os
import socket
import time
import unittest

from wayfend_e2e import (LoopbackSite, MainWindowFixture, ScreenImage, answer_message_box, click_at, close_menu,
                         dismiss_message_box, find_windows, hold_responses, hover_entry, open_menu, press_key,
                         read_clipboard, request_close, wait_for_steady_image, wait_until, wait_until_closed,
                         window_geometry, write_clipboard, xdotool)

# The sites tree (window co-ordinates): the group "Test" and its website.
TREE_X = 80
GROUP_ROW_Y = 102
WEBSITE_ROW_Y = 125
# Toolbar buttons, the address box, and the top-left corner of the page in the right pane.
HOME_BUTTON = (160, 46)
FORWARD_BUTTON = (233, 46)
ADDRESS_BOX = (600, 86)
PAGE_ORIGIN = (216, 106)
# A part of the address box that holds the start of its text (window co-ordinates), and the
# status bar's height.
ADDRESS_TEXT = (ADDRESS_BOX[0] - 300, ADDRESS_BOX[1] - 12, 300, 24)
STATUS_BAR_HEIGHT = 24
# Menu titles and their entries (separators left out).
FILE_MENU = (19, 12)
BROWSE_MENU = (186, 12)
EDIT_MENU = (60, 12)
FILE_PRINT, FILE_PRINT_PREVIEW, FILE_PRINT_SETUP, FILE_NETWORK_SETTINGS = 0, 1, 2, 3
EDIT_COPY, EDIT_PREFERENCES = 0, 1
BROWSE_BACK, BROWSE_FORWARD, BROWSE_STOP = 1, 2, 4
# The address row: the buttons' and the box's borders stand this many rows tall at least (no
# letter does), and lie between these rows of the window.
ADDRESS_ROW = (70, 106)
BORDER_MIN_HEIGHT = 15
BORDER_DARKEST, BACKGROUND_LIGHTEST = 140, 225
RIGHT_MARGIN, GAP = 3, 6
HOLD_SECONDS = 4
# The toolkit takes a press within twice its double-click time (400 ms) of another in the same
# window for part of one multi-click.
MULTI_CLICK_SECONDS = 1
MAX_CAPTURE_URL = 254
ADMIN_PASSWORD = "kiosk7"  # an older installation's plain password, accepted as it is


def page_point(x, y):
    """A point of the page, in window co-ordinates."""
    return PAGE_ORIGIN[0] + x, PAGE_ORIGIN[1] + y


def long_url(site, length):
    """An address of the site exactly length characters long."""
    prefix = site.url("/long/")
    return prefix + "a" * (length - len(prefix))


# Pages whose parts lie where the tests click: a link band at the top, a paragraph, a button.
# A press on the paragraph is reported to the page's site, so a test knows the page has it.
LINK_POINT = page_point(300, 60)
TEXT_POINT = page_point(40, 175)
BUTTON_POINT = page_point(300, 270)
TEXT_PRESSED = "/pressed/text"


def page(title, link="", text="", button=""):
    parts = [f"<!DOCTYPE html><html><head><title>{title}</title><style>body{{margin:0}}"
             ".part{position:absolute;left:0;width:600px;display:block;margin:0}</style></head><body>"]
    if link:
        parts.append(f'<a class="part" style="top:0;height:120px;background:#ddf" href="{link}">next</a>')
    if text:
        parts.append(f'<p class="part" style="top:165px;font-size:16px" '
                     f'onpointerdown="navigator.sendBeacon(\'{TEXT_PRESSED}\')">{text}</p>')
    if button:
        parts.append(f'<button class="part" style="top:240px;height:60px" onclick="{button}">button</button>')
    return "".join(parts) + "</body></html>"


class ProgramTestCase(MainWindowFixture, unittest.TestCase):
    """A program folder listing one website of the listed site, the program started in it."""

    @classmethod
    def setUpClass(cls):
        cls.listed = LoopbackSite("127.0.0.1")
        cls.unlisted = LoopbackSite("127.0.0.2")

    @classmethod
    def tearDownClass(cls):
        cls.listed.close()
        cls.unlisted.close()

    def start(self, settings=(), welcome_page=None, caption="Wayfend", start_page_shown=True, more_websites=()):
        self.listed.requests.clear()
        self.unlisted.requests.clear()
        self.make_program_folder([("Test", "Listed", self.listed.url("/start")), *more_websites], settings)
        if welcome_page is not None:
            with open(os.path.join(self.folder.resources, "html", "welcome.htm"), "w") as out:
                out.write(welcome_page)
        self.start_program(f"^{caption}$", drawn=start_page_shown, drawn_timeout=30)

    def assert_caption(self, expected):
        self.assertTrue(self.wait_for_caption(expected), f"caption {self.caption()!r}, not {expected!r}")

    def wait_for_request(self, site, prefix, count=1, timeout=15):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if sum(1 for path in site.requests if path.startswith(prefix)) >= count:
                return True
            time.sleep(0.2)
        return False

    def open_website(self, title="start"):
        click_at(self.window, TREE_X, WEBSITE_ROW_Y)
        self.assert_caption(f"Wayfend: {title}")

    def greyed(self, menu, *entries):
        """Whether each of the menu's entries is greyed now."""
        found = open_menu(self.program, self.window, menu)
        self.assertIsNotNone(found, f"no menu opened at {menu}")
        close_menu()
        return [found[entry].greyed for entry in entries]

    def choose(self, menu, entry):
        found = open_menu(self.program, self.window, menu)
        self.assertIsNotNone(found, f"no menu opened at {menu}")
        hover_entry(found[entry])
        xdotool("click", "1")

    def window_pixels(self, left, top, width, height):
        """The pixels of a part of the main window as drawn now (window co-ordinates)."""
        x, y, _, _ = window_geometry(self.window)
        image = ScreenImage(x + left, y + top, width, height)
        return image.block(0, 0, image.width, image.height)

    def address_text(self):
        return self.window_pixels(*ADDRESS_TEXT)

    def status_bar(self):
        _, _, width, height = window_geometry(self.window)
        return self.window_pixels(0, height - STATUS_BAR_HEIGHT, width // 2, STATUS_BAR_HEIGHT)

    def address_row_at_right_edge(self):
        """Whether the address row has been laid out for the window's width: its last border 3
        pixels from the window's right edge."""
        width, borders = self.address_row_borders()
        return bool(borders) and width - 1 - borders[-1] == RIGHT_MARGIN

    def address_row_borders(self):
        """Columns of the address row where a border stands tall, from left to right, in window
        co-ordinates: the panes' edges, then the left and right borders of the address box and
        of each button beside it."""
        x, y, width, _ = window_geometry(self.window)
        top, bottom = ADDRESS_ROW
        image = ScreenImage(x, y + top, width, bottom - top)
        columns = []
        for column in range(width):
            run = longest = 0
            for row in range(image.height):
                run = run + 1 if BORDER_DARKEST <= image.luminance(column, row) < BACKGROUND_LIGHTEST else 0
                longest = max(longest, run)
            if longest >= BORDER_MIN_HEIGHT:
                columns.append(column)
        return width, columns

    def close_program(self):
        request_close(self.window)
        self.assertEqual(self.program.wait(), 0)


class UserBrowserView(ProgramTestCase):
    """The browser view of a user, printing not allowed: one start for all its cases, which
    follow one another through the history."""

    def test_browser_view_commands(self):
        second_text = "Second page text"
        self.listed.page("/start", page("start", link="/second"))
        self.listed.page("/second", page("second", link="/slow", text=second_text, button="window.print()"))
        self.listed.page("/slow", page("slow", text="slow"))
        hold_responses(self.listed, HOLD_SECONDS, "/slow")
        self.start(settings=[("Setup", "AllowPrint", "0")])
        self.open_website()

        with self.subTest("no administrator's buttons: the address box reaches to 3 pixels from the edge"):
            width, borders = self.address_row_borders()
            box_left, box_right = borders[-2:]
            self.assertEqual(width - 1 - box_right, RIGHT_MARGIN, borders)
            self.assertLess(box_left, ADDRESS_BOX[0], "something with a border lies right of the address box")

        with self.subTest("Back and Forward follow the engine's history"):
            click_at(self.window, *LINK_POINT)
            self.assert_caption("Wayfend: second")
            self.assertEqual(self.greyed(BROWSE_MENU, BROWSE_BACK, BROWSE_FORWARD), [False, True])
            self.choose(BROWSE_MENU, BROWSE_BACK)
            self.assert_caption("Wayfend: start")
            self.assertEqual(self.greyed(BROWSE_MENU, BROWSE_FORWARD), [False])
            click_at(self.window, *FORWARD_BUTTON)
            self.assert_caption("Wayfend: second")
            self.assertEqual(self.greyed(BROWSE_MENU, BROWSE_BACK, BROWSE_FORWARD), [False, True])

        with self.subTest("Copy copies the page's selection"):
            click_at(self.window, *TEXT_POINT)
            self.assertTrue(self.wait_for_request(self.listed, TEXT_PRESSED), "the click did not reach the page")
            press_key(self.window, "ctrl+a")
            # Copy follows the engine's answer whether it can copy, which comes after the selection.
            wait_until(lambda: self.greyed(EDIT_MENU, EDIT_COPY) == [False], 10,
                       "Copy enabled by the page's selection")
            press_key(self.window, "ctrl+c")
            wait_until(lambda: second_text in (read_clipboard() or ""), 10, "the page's text on the clipboard")
            self.assertIn(second_text, read_clipboard() or "")

        with self.subTest("with the focus in the address box, Copy copies from the box alone"):
            write_clipboard("nothing copied")
            unfocused = self.address_text()
            click_at(self.window, *ADDRESS_BOX)
            wait_until(lambda: self.address_text() != unfocused, 10, "the address box drawn with the focus")
            press_key(self.window, "ctrl+c")
            # A copy from the page would reach the clipboard through the engine before the engine
            # tells of the pointer over the page's link, whose address then shows in the status bar.
            status = self.status_bar()
            xdotool("mousemove", "--window", self.window, *map(str, LINK_POINT))
            wait_until(lambda: self.status_bar() != status, 10, "the link's address in the status bar")
            self.assertEqual(read_clipboard(), "nothing copied")

        with self.subTest("Copy copies the address box's selection"):
            # What this waits out: the toolkit's multi-click time since the click into the box above,
            # which it would count as the first of these clicks; that goes by time alone.
            time.sleep(MULTI_CLICK_SECONDS)
            unselected = self.address_text()
            xdotool("mousemove", "--window", self.window, *map(str, ADDRESS_BOX))
            xdotool("click", "--repeat", "3", "--delay", "80", "1")
            wait_until(lambda: self.address_text() != unselected, 10, "the address box's text drawn selected")
            press_key(self.window, "ctrl+c")
            wait_until(lambda: read_clipboard() == self.listed.url("/second"), 10, "the address on the clipboard")
            self.assertEqual(read_clipboard(), self.listed.url("/second"))

        with self.subTest("the address box is read-only; Enter goes to its text"):
            requests = self.listed.requests.count("/second")
            xdotool("type", "--delay", "20", "/typed")
            xdotool("key", "Return")
            self.assertTrue(self.wait_for_request(self.listed, "/second", count=requests + 1))
            self.assertFalse(any("typed" in path for path in self.listed.requests))

        with self.subTest("Print and Print Preview are greyed while printing is not allowed"):
            self.assertEqual(self.greyed(FILE_MENU, FILE_PRINT, FILE_PRINT_PREVIEW, FILE_PRINT_SETUP),
                             [True, True, False])

        with self.subTest("a page's window.print() is refused with the reject sound"):
            self.assert_caption("Wayfend: second")
            click_at(self.window, *BUTTON_POINT)
            self.assertIsNotNone(self.program.wait_for_line("sound: 155", timeout=5))
            self.assertEqual(find_windows("^Print", pid=self.program.process.pid, timeout=2), [])

        with self.subTest("Stop is enabled only while a page loads"):
            self.assertEqual(self.greyed(BROWSE_MENU, BROWSE_STOP), [True])
            click_at(self.window, *LINK_POINT)
            # The site holds its answer for a while once asked: the page is loading meanwhile.
            self.assertTrue(self.wait_for_request(self.listed, "/slow"), "the slow page was not asked for")
            self.assertEqual(self.greyed(BROWSE_MENU, BROWSE_STOP), [False])
            self.assert_caption("Wayfend: slow")
            wait_until(lambda: self.greyed(BROWSE_MENU, BROWSE_STOP) == [True], 10,
                       "Stop greyed once the page has loaded")
            self.assertEqual(self.greyed(BROWSE_MENU, BROWSE_STOP), [True])

        self.assertEqual(self.unlisted.requests, [])
        self.close_program()


class AdministratorBrowserView(ProgramTestCase):
    """The browser view in administrator mode, printing allowed."""

    def assert_address_row_layout(self):
        width, borders = self.address_row_borders()
        borders = borders[-8:]
        self.assertEqual(len(borders), 8, borders)
        box_right, go_left, go_right, capture_left, capture_right, edit_left, edit_right = borders[1:]
        self.assertEqual(width - 1 - edit_right, RIGHT_MARGIN, borders)
        self.assertEqual([go_left - box_right - 1, capture_left - go_right - 1, edit_left - capture_right - 1],
                         [GAP, GAP, GAP], borders)
        return edit_left, edit_right, capture_left, go_left

    def enter_administrator_mode(self):
        press_key(self.window, "ctrl+shift+t")
        login = find_windows("^Wayfend Administrator$", pid=self.program.process.pid, timeout=10)
        self.assertTrue(login, "no password dialog")
        xdotool("windowfocus", "--sync", login[-1])
        xdotool("type", "--delay", "20", ADMIN_PASSWORD)
        xdotool("key", "Return")
        # The password is judged before the dialog closes; the mode is on once it has gone.
        wait_until_closed(self.program, "^Wayfend Administrator$")
        self.assertEqual(find_windows("^Wayfend Administrator$", pid=self.program.process.pid, timeout=1), [])

    def test_administrator_address_row_and_print_preview(self):
        self.listed.page("/start", page("start", text="Start page text")
                         .replace("</body>", '<div style="position:absolute;top:200px;left:40px;width:400px;'
                                             'height:300px;border:60px solid black"></div></body>'))
        self.listed.page("/typed", page("typed"))
        self.start(settings=[("Setup", "Magic", ADMIN_PASSWORD)])
        self.enter_administrator_mode()
        self.open_website()

        with self.subTest("a browser view made anew has no history"):
            self.assertEqual(self.greyed(BROWSE_MENU, BROWSE_BACK, BROWSE_FORWARD), [True, True])

        with self.subTest("Go, Capture and Edit Address sit 6 pixels apart and 3 from the right edge"):
            self.assert_address_row_layout()
            xdotool("windowsize", "--sync", self.window, "1000", "760")
            wait_until(self.address_row_at_right_edge, 10, "the address row laid out for the narrower window")
            edit_left, edit_right, capture_left, go_left = self.assert_address_row_layout()

        def go_to(url):
            # Edit Address gives the box the focus; Go goes to its text.
            unfocused = self.address_text()
            click_at(self.window, (edit_left + edit_right) // 2, ADDRESS_BOX[1])
            wait_until(lambda: self.address_text() != unfocused, 10, "the address box drawn with the focus")
            press_key(self.window, "ctrl+a")
            xdotool("type", "--delay", "10", url)
            click_at(self.window, go_left + 10, ADDRESS_BOX[1])

        with self.subTest("Edit Address gives the box the focus; Go goes to its text"):
            go_to(self.listed.url("/typed"))
            self.assert_caption("Wayfend: typed")
            self.assertIn("/typed", self.listed.requests)

        with self.subTest("administrator's entries are not greyed"):
            self.assertEqual(self.greyed(FILE_MENU, FILE_NETWORK_SETTINGS) + self.greyed(EDIT_MENU, EDIT_PREFERENCES),
                             [False, False])

        # Capture: a page whose address is at most 254 characters long opens the website
        # dialog; a longer one cannot be captured.
        too_long = "This URL is too long. Try stepping up one page."
        for length, dialog, message in ((MAX_CAPTURE_URL, "Add Website to List", None),
                                        (MAX_CAPTURE_URL + 1, None, too_long)):
            with self.subTest(f"Capture of a {length}-character address"):
                url = long_url(self.listed, length)
                self.listed.page(url[len(self.listed.url("")):], page(f"long {length}"))
                go_to(url)
                self.assert_caption(f"Wayfend: long {length}")
                click_at(self.window, capture_left + 10, ADDRESS_BOX[1])
                if dialog:
                    windows = find_windows(f"^{dialog}$", pid=self.program.process.pid, timeout=10)
                    self.assertTrue(windows, "the website dialog did not open")
                    press_key(windows[-1], "Escape")
                    wait_until_closed(self.program, f"^{dialog}$")
                    self.assertEqual(find_windows(f"^{dialog}$", pid=self.program.process.pid, timeout=2), [])
                else:
                    self.assertEqual(self.program.wait_for_message(timeout=10), message)
                    dismiss_message_box(self.program)
                    self.assertEqual(find_windows("^Add Website to List$", pid=self.program.process.pid,
                                                  timeout=1), [])

        with self.subTest("Print Preview shows the page in a window captioned Print Preview"):
            go_to(self.listed.url("/start"))  # the page with its black frame
            self.assert_caption("Wayfend: start")
            self.assertEqual(self.greyed(FILE_MENU, FILE_PRINT, FILE_PRINT_PREVIEW), [False, False])
            self.choose(FILE_MENU, FILE_PRINT_PREVIEW)
            preview = find_windows("^Print Preview$", pid=self.program.process.pid, timeout=20)
            self.assertTrue(preview, "no print preview window")

            def dark_pixels():
                x, y, width, height = window_geometry(preview[0])
                image = ScreenImage(x, y, width, height)
                return sum(1 for row in range(0, height, 4) for column in range(0, width, 4)
                           if image.luminance(column, row) < 40)

            wait_until(lambda: dark_pixels() > 200, 20, "the preview drawn with the page's black frame")
            dark = dark_pixels()
            self.assertGreater(dark, 200, "the preview does not show the page's black frame")
            request_close(preview[0])
            wait_until_closed(self.program, "^Print Preview$")
            self.assertEqual(find_windows("^Print Preview$", pid=self.program.process.pid, timeout=2), [])

        self.assertEqual(self.unlisted.requests, [])
        self.close_program()


class HtmlView(ProgramTestCase):
    def welcome_page(self, body=""):
        # The start page asks the listed site for a picture each time it is shown.
        mark = self.listed.url("/welcome-mark?")
        return (f'<!DOCTYPE html><html><head><title>Start Page</title></head><body><h1>Welcome</h1>{body}'
                f'<script>new Image().src = "{mark}" + Date.now();</script></body></html>')

    def test_start_page_group_page_and_home(self):
        self.listed.page("/start", page("start"))
        self.start(welcome_page=self.welcome_page())

        with self.subTest("the start page from html/ is shown, printing allowed"):
            self.assertTrue(self.wait_for_request(self.listed, "/welcome-mark"))
            self.assertEqual(self.caption(), "Wayfend")
            self.assertEqual(self.greyed(FILE_MENU, FILE_PRINT, FILE_PRINT_PREVIEW), [False, False])

        with self.subTest("a group shows an empty page, Print greyed"):
            click_at(self.window, TREE_X, GROUP_ROW_Y)

            def darkest_in_pane():
                x, y, width, height = window_geometry(self.window)
                pane = ScreenImage(x + PAGE_ORIGIN[0] + 10, y + PAGE_ORIGIN[1] - 30, width - PAGE_ORIGIN[0] - 20, 500)
                return min(pane.luminance(column, row) for row in range(0, pane.height, 3)
                           for column in range(0, pane.width, 3))

            wait_until(lambda: darkest_in_pane() > 240, 10, "the start page replaced by the group's empty page")
            darkest = darkest_in_pane()
            self.assertGreater(darkest, 240, "the group's page is not empty")
            self.assertEqual(self.greyed(FILE_MENU, FILE_PRINT, FILE_PRINT_PREVIEW), [True, True])

        with self.subTest("Home in the browser view returns to the start page"):
            self.open_website()
            click_at(self.window, *HOME_BUTTON)
            self.assert_caption("Wayfend: Start Page")
            self.assertTrue(self.wait_for_request(self.listed, "/welcome-mark", count=2))

        self.close_program()

    def test_a_dead_link_of_the_start_page_shows_the_unreachable_page_and_the_program_stays(self):
        # The start page and the server's error page are black; the unreachable-site page is
        # white: what the pane shows tells them apart.
        with socket.socket() as closed:
            closed.bind(("127.0.0.1", 0))
            closed_url = f"http://127.0.0.1:{closed.getsockname()[1]}/"
        black = "<body style='margin:0;background:#000'>"
        self.listed.page("/gone", f"<title>gone</title>{black}not here", status=404)
        self.listed.page("/links", f"<title>links</title>{black}"
                         f"<a href='/gone' style='position:absolute;left:0;top:0;width:300px;height:2000px'></a>"
                         f"<a href='{closed_url}' style='position:absolute;left:400px;top:0;width:2000px;height:2000px'>"
                         "</a>")
        self.start(settings=[("Setup", "Welcome", self.listed.url("/links"))],
                   more_websites=[("Test", "Gone", self.listed.url("/gone")), ("Test", "Closed", closed_url)])

        def pane_is_light():
            x, y, width, _ = window_geometry(self.window)
            # Below the unreachable-site page's text, between the start page's links.
            pane = ScreenImage(x + PAGE_ORIGIN[0] + 320, y + 400, 60, 200)
            return min(pane.luminance(column, row) for row in range(0, pane.height, 5)
                       for column in range(0, pane.width, 5)) > 200

        wait_until(lambda: not pane_is_light(), 10, "the start page")
        x, y, _, _ = window_geometry(self.window)
        page_text = (x + PAGE_ORIGIN[0] + 20, y + 90, 500, 160)
        for name, point in (("a listed page that answers 404", page_point(150, 300)),
                            ("a listed site whose port is closed", page_point(600, 300))):
            with self.subTest(name):
                click_at(self.window, *point)
                wait_until(pane_is_light, 10, "the unreachable-site page")
                self.assertIsNone(self.program.process.poll(), "the program ended")
                # Home shows the start page again (the engine may take it from its memory).
                # The page's name and sentence, as a user reads them before choosing Home. A Home
                # chosen while the engine still finishes that page can go unheard: it is chosen
                # again, as a user would.
                self.assertIsNotNone(wait_for_steady_image(page_text), "the unreachable-site page's text")
                for _ in range(3):
                    click_at(self.window, *HOME_BUTTON)
                    with contextlib.suppress(AssertionError):
                        wait_until(lambda: not pane_is_light(), 3, "the start page again")
                        break
                self.assertFalse(pane_is_light(), "Home did not show the start page again")
        self.assertEqual([line for line in self.program.lines if line.startswith("message: ")], [])
        self.close_program()

    def test_popup_attempt_in_the_start_page_shows_the_log_text_in_debug_mode(self):
        popup = self.unlisted.url("/popup")
        link = f"javascript:window.open(`{popup}`)"
        self.start(settings=[("Setup", "DebugView", "5813")], welcome_page=self.welcome_page(
            f'<a href="{link}" style="position:absolute;left:0;top:0;width:2000px;height:2000px">popup</a>'))
        self.assertTrue(self.wait_for_request(self.listed, "/welcome-mark"))
        click_at(self.window, *page_point(300, 300))
        welcome = "file://" + os.path.join(self.folder.resources, "html", "welcome.htm")
        expected = f"Popup blocked on page:\\n\t{welcome}\\nAttempted url:\\n\t{link.lower()}"
        self.assertEqual(self.program.wait_for_message(timeout=10), expected)
        answer_message_box(self.program, self.window)
        # The start page shown anew asks for its picture: a popup the engine had been let open
        # would have asked the site off the list before that.
        click_at(self.window, *HOME_BUTTON)
        self.assertTrue(self.wait_for_request(self.listed, "/welcome-mark", count=2),
                        "Home did not show the start page")
        self.assertEqual(self.unlisted.requests, [])
        self.close_program()
        logs = os.listdir(os.path.join(self.folder.path, "Temp"))
        self.assertEqual(len(logs), 1)
        with open(os.path.join(self.folder.path, "Temp", logs[0]), "rb") as log:
            self.assertIn(expected.replace("\\n", "\r\n").encode(), log.read())


if __name__ == "__main__":
    unittest.main()
