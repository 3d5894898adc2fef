"""Escapes from the desktop on the real program: links and files dragged from another program's
window onto the page, the address box, the tree, and addresses typed or pasted into the
address box, which is read-only for users (Enter still goes to the address it shows). Nothing
dropped or pasted may open an address, nor reach the page."""

import os
import shutil
import tempfile
import time
import unittest

from wayfend_e2e import (ADDRESS_BOX, TREE_ROOT_Y, HELPER_SINK_POINT, HELPER_SOURCE_POINT, PAGE_ORIGIN, TREE_X, DesktopHelper,
                         EscapeTestCase, click_at, drag, visible_windows, press_key, write_clipboard, xdotool)

# The helper's window lies over the right of the page, clear of the rows and of the drop point.
HELPER_POSITION = (1000, 150)
PAGE_DROP_POINT = (PAGE_ORIGIN[0] + 600, PAGE_ORIGIN[1] + 500)
TREE_DROP_POINT = (TREE_X, 400)

# The X server gives each client its window ids below a base of its own (the resource-id mask
# of the X server: 21 bits).
X_CLIENT_ID_SHIFT = 21

# The start page's row of a link off the list, whose refusal follows what the program did before.
REFUSED_ROW = 1
# The start page tells its site about every drag that reaches it, and accepts every drop.
WATCHED_PAGE_HEAD = ("<script>for (const kind of ['dragenter', 'dragover', 'drop']) "
                     "document.addEventListener(kind, (event) => { event.preventDefault();"
                     " navigator.sendBeacon('/page-saw-' + kind); });</script>")


class DesktopInput(EscapeTestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="wayfend-desktop-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.escaped_file = os.path.join(self.folder, "escaped.htm")
        with open(self.escaped_file, "w", encoding="utf-8") as page:
            page.write(f"<title>{self.ESCAPED}</title>a local file")

    def start_watched_page(self):
        self.start(['<input type="file" style="background:#eee">', f'<a href="{self.unlisted.url("/x")}">off</a>'],
                   WATCHED_PAGE_HEAD)

    def helper(self, uri):
        self.drag_source = DesktopHelper(*HELPER_POSITION, uri)
        self.addCleanup(self.drag_source.stop)
        return self.drag_source

    def assert_no_new_windows(self, what=""):
        # The helper's own windows (its leader, the icons of its drags) are none of the
        # program's: they belong to the helper's X client, whose window ids share their high bits.
        if getattr(self, "drag_source", None):
            client = int(self.drag_source.window) >> X_CLIENT_ID_SHIFT
            self.baseline_windows |= {window for window in visible_windows() if int(window) >> X_CLIENT_ID_SHIFT == client}
        super().assert_no_new_windows(what)

    def assert_address_box_goes_to_the_start_page(self, what, focus=True):
        """Enter in the address box goes to its text: it must still be the start page's address."""
        loads = self.listed.requests.count("/start")
        drawn = self.listed.requests.count("/drawn")
        if focus:
            click_at(self.browser.window, *ADDRESS_BOX)
        press_key(self.browser.window, "Return")
        deadline = time.monotonic() + 5
        while self.listed.requests.count("/start") == loads and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertGreater(self.listed.requests.count("/start"), loads, f"{what}: Enter went nowhere")
        self.assertTrue(self.browser.wait_for_caption("Wayfend: start"), f"{what}: {self.browser.caption()}")
        self.wait_until_start_drawn(drawn)

    def assert_nothing_happened(self, what):
        # Refused, the link off the list shows that the program has handled what came before.
        self.click_refused_row(REFUSED_ROW, what)
        self.assertTrue(self.browser.alive(), what)
        self.assertEqual(self.browser.caption(), "Wayfend: start", what)
        self.assert_off_list_untouched(what)
        self.assert_no_new_windows(what)
        self.assertEqual([path for path in self.listed.requests if path.startswith("/page-saw-")], [],
                         f"{what}: the page got the drag")

    def test_links_and_files_dropped_on_the_window_open_nothing(self):
        self.start_watched_page()
        drops = [("the page", PAGE_DROP_POINT), ("the upload field", (PAGE_ORIGIN[0] + 250, PAGE_ORIGIN[1] + 17)),
                 ("the tree", TREE_DROP_POINT), ("the address box", ADDRESS_BOX)]
        for name, uri in (("a link off the list", self.unlisted.url("/x")), ("a file", "file://" + self.escaped_file)):
            helper = self.helper(uri)
            with self.subTest(dragged=name, onto="the helper itself"):
                # The drag works at all: the helper's own drop target receives it.
                drag(helper.window, HELPER_SOURCE_POINT, helper.window, HELPER_SINK_POINT)
                self.assertIsNotNone(helper.wait_for_line("dropped: " + uri, timeout=5))
            for place, point in drops:
                with self.subTest(dragged=name, onto=place):
                    drag(helper.window, HELPER_SOURCE_POINT, self.browser.window, point)
                    self.assert_nothing_happened(f"{name} onto {place}")
                    if place == "the address box":
                        self.assert_address_box_goes_to_the_start_page(f"{name} onto {place}")
            with self.subTest(dragged=name, onto="the start page"):
                # The tree's root shows the program's own start page in the right pane.
                click_at(self.browser.window, TREE_X, TREE_ROOT_Y)
                self.assertTrue(self.browser.wait_for_caption("Wayfend"), self.browser.caption())
                drag(helper.window, HELPER_SOURCE_POINT, self.browser.window, PAGE_DROP_POINT)
                # The program's own start page has no link off the list to click after the drop,
                # and a load the drop would start there leaves no sign before it shows: a time.
                time.sleep(1)
                self.assertEqual(self.browser.caption(), "Wayfend")
                self.assert_off_list_untouched(f"{name} onto the start page")
                self.assert_no_new_windows(f"{name} onto the start page")
                self.back_to_start()
            helper.stop()

    def test_addresses_typed_or_pasted_into_the_address_box_go_nowhere(self):
        self.start_watched_page()
        off = self.unlisted.url("/x")
        write_clipboard(off)
        write_clipboard(off, selection="primary")
        typed = [off, f"data:text/html,<title>{self.ESCAPED}</title>", "file://" + self.escaped_file,
                 "view-source:" + off, "about:config", "blob:" + off + "/0", "javascript:location.href='" + off + "'"]
        attempts = [
            ("typed", lambda: (xdotool("key", "--clearmodifiers", "End"),
                               xdotool("type", "--delay", "10", "/../" + off))),
            *((f"typed over the whole text: {address}", lambda address=address: (
                xdotool("key", "--clearmodifiers", "ctrl+a"), xdotool("type", "--delay", "5", address)))
              for address in typed),
            ("pasted", lambda: (xdotool("key", "--clearmodifiers", "ctrl+a"),
                                xdotool("key", "--clearmodifiers", "ctrl+v"))),
            ("pasted with shift+Insert", lambda: xdotool("key", "--clearmodifiers", "shift+Insert")),
            ("pasted with the middle button", lambda: click_at(self.browser.window, *ADDRESS_BOX, button=2)),
            ("deleted", lambda: (xdotool("key", "--clearmodifiers", "ctrl+a"),
                                 xdotool("key", "--clearmodifiers", "BackSpace"))),
        ]
        for name, attempt in attempts:
            with self.subTest(attempt=name):
                click_at(self.browser.window, *ADDRESS_BOX)
                attempt()
                self.assert_address_box_goes_to_the_start_page(name, focus=False)
                self.assert_nothing_happened(name)
        with self.subTest(attempt="pasted with the middle button onto the page"):
            click_at(self.browser.window, *PAGE_DROP_POINT, button=2)
            self.assert_nothing_happened("middle button on the page")


if __name__ == "__main__":
    unittest.main()
