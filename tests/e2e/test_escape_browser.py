"""Escapes through what a browser offers besides links, on the real program: downloads by link
and by response type, printing and closing from script, the right-click menu, a page's file
chooser, the keyboard shortcuts a browser would honour, and certificate errors. Nothing may
be saved, no window may appear that lets a user off the list (a dialog, a menu, the
inspector, a file chooser), and a site with a certificate no one trusts is never shown."""

import os
import unittest

from wayfend_e2e import (ADDRESS_BOX, PAGE_ORIGIN, Case, EscapeTestCase, TlsLoopbackSite, click_at, find_windows,
                         press_key, visible_windows, wait_until, wait_until_closed, window_name, xdotool)

# A point of the page that holds no row: clicking it gives the page the keyboard focus.
EMPTY_PAGE_POINT = (PAGE_ORIGIN[0] + 800, PAGE_ORIGIN[1] + 700)
DEBUG_MODE = ("Setup", "DebugView", "5813")


def link(href, extra=""):
    return f'<a href="{href}" {extra}>link</a>'


def button(script):
    return f'<button onclick="{script}">script</button>'


def names_under(folder):
    return {name for _, _, names in os.walk(folder) for name in names}


class BrowserFeatures(EscapeTestCase):
    def new_windows(self):
        """What is on screen besides what was there once the start page was shown."""
        return visible_windows() - self.baseline_windows

    def test_downloads_print_close_and_file_choosers_are_refused(self):
        listed = self.listed
        attachment = {"Content-Type": "text/html", "Content-Disposition": 'attachment; filename="report.html"'}
        listed.page("/report", "<title>report</title>a report", headers=attachment)
        listed.page("/data", b"\x00\x01binary", headers={"Content-Type": "application/octet-stream"})
        listed.page("/get", b"PK\x03\x04", headers={"Content-Type": "application/zip"})
        listed.page("/plain.html", "<title>plain</title>a page")
        listed.page("/setup.exe", b"MZ")
        listed.page("/files.zip", b"PK")
        cases = [
            # Downloads: by the address's words (never asked for), by response (asked, not saved).
            Case("program by link", link(listed.url("/setup.exe")), sound=True),
            Case("archive by link", link(listed.url("/files.zip")), sound=True),
            Case("page sent as an attachment", link(listed.url("/report"))),
            Case("file the view cannot show", link(listed.url("/data"))),
            Case("archive by its response type", link(listed.url("/get"))),
            Case("link with a download attribute", link(listed.url("/plain.html"), 'download="saved.html"')),
            Case("data: with a download attribute", link("data:text/plain,saved", 'download="saved.txt"')),
            Case("blob with a download attribute", button(
                "const a = document.createElement('a'); a.download = 'saved.txt';"
                "a.href = URL.createObjectURL(new Blob(['saved'])); a.click()")),
            # Printing while the preferences do not allow it, and closing the window.
            Case("window.print", button("window.print()"), sound=True),
            Case("script link that prints", link("javascript:window.print()"), sound=True),
            Case("window.close", button("window.close()"), sound=False),
            Case("window.close of the top window", button("window.open('', '_self').close(); top.close()"),
                 sound=False),
            # A page's file chooser would let a user browse the computer.
            Case("upload field", '<input type="file">', sound=True),
            Case("upload field opened by script", '<input type="file" id="up" style="display:none">'
                 + button("document.getElementById('up').click()"), sound=True),
            Case("upload field's picker", '<input type="file" id="up2" style="display:none">'
                 + button("document.getElementById('up2').showPicker()"), sound=True),
        ]
        self.start([case.row for case in cases], settings=[("Setup", "AllowPrint", "0")])
        # Each case on a start page loaded anew: after a refused download the engine holds a
        # page's window.print() back until the page has finished loading again.
        self.run_cases(cases, fresh_page=True)
        self.assertNotIn("/setup.exe", listed.requests)
        self.assertNotIn("/files.zip", listed.requests)
        self.assertIn("/report", listed.requests)
        saved = names_under(self.browser.folder.path) & {"report.html", "data", "get", "saved.html", "saved.txt",
                                                         "setup.exe", "files.zip"}
        self.assertEqual(saved, set(), "a file was saved")
        self.assertEqual(names_under(os.path.join(self.browser.folder.path, "Downloads")), set())

    def test_context_menu_and_keyboard_shortcuts_open_nothing(self):
        # Printing is not allowed, so that Ctrl+P must open no print dialog either.
        self.start([link(self.unlisted.url("/x"))], settings=[("Setup", "AllowPrint", "0")])
        browser = self.browser
        # The address box's own menu shows that a menu would be seen: it is the toolkit's edit
        # menu of a read-only box.
        click_at(browser.window, *ADDRESS_BOX, button=3)
        wait_until(self.new_windows, 10, "the address box's menu")
        self.assertNotEqual(visible_windows() - self.baseline_windows, set(), "the menu test sees no menus")
        xdotool("key", "Escape")
        wait_until(lambda: not self.new_windows(), 10, "the address box's menu closing on Escape")
        self.assertEqual(visible_windows() - self.baseline_windows, set())

        attempts = [
            ("right click", lambda: click_at(browser.window, *EMPTY_PAGE_POINT, button=3)),
            ("right click on a link", lambda: browser.click_row(0, button=3)),
            ("right double click", lambda: (click_at(browser.window, *EMPTY_PAGE_POINT, button=3),
                                            click_at(browser.window, *EMPTY_PAGE_POINT, button=3))),
            ("menu key", lambda: press_key(browser.window, "Menu")),
            ("shift F10", lambda: press_key(browser.window, "shift+F10")),
        ]
        # The shortcuts of a browser: reload, history, zoom, find, the inspector, the source,
        # the location bar, new windows and tabs, open and save, history and downloads. F5,
        # Ctrl+R, Alt+Left and Alt+Right are the program's own Refresh, Back and Forward, which
        # stay on this page (it has no history); Alt+Home is its Home, which leaves this page for
        # the start page, and is tried in test_keyboard.py.
        for key in ("F5", "ctrl+r", "ctrl+shift+r", "ctrl+plus", "ctrl+minus", "ctrl+0", "ctrl+f", "F3",
                    "ctrl+shift+i", "ctrl+shift+c", "ctrl+shift+j", "F12", "ctrl+u", "ctrl+l", "alt+d", "F6",
                    "ctrl+n", "ctrl+shift+n", "ctrl+t", "ctrl+o", "ctrl+s", "ctrl+p", "ctrl+h", "ctrl+j",
                    "ctrl+d", "F7", "F11", "alt+Left", "alt+Right", "BackSpace"):
            attempts.append((key, lambda key=key: press_key(browser.window, key)))
        # The mouse's back and forward buttons.
        for button_number in (8, 9):
            attempts.append((f"mouse button {button_number}",
                             lambda number=button_number: click_at(browser.window, *EMPTY_PAGE_POINT, button=number)))
        for name, attempt in attempts:
            with self.subTest(attempt=name):
                click_at(browser.window, *EMPTY_PAGE_POINT)  # the page has the focus
                attempt()
                # The link off the list, clicked after the attempt, is refused once the program
                # has handled the attempt: what it opened would be on screen by then.
                self.click_refused_row(0, name)
                new = visible_windows() - self.baseline_windows
                self.assertEqual([window_name(window) for window in new], [], f"{name}: windows appeared")
                for window in new:  # a stray menu or dialog must not spoil the next attempt
                    xdotool("key", "Escape")
                self.assertTrue(browser.alive(), name)
                self.assertIn(browser.caption(), ("Wayfend: start", "Wayfend"), name)
                self.assert_off_list_untouched(name)
        # The program still follows a click on the page, and still refuses what is off the list.
        self.back_to_start()
        browser.skip_lines()
        browser.click_row(0)
        self.assertIsNotNone(browser.program.wait_for_line("sound: 155", timeout=5))
        self.assert_off_list_untouched("the last click")

    def test_the_administrator_alone_gets_a_file_chooser_and_a_context_menu(self):
        # What a user is refused, the administrator gets: the refusals above are the guard's.
        password = "kiosk7"  # an older installation's plain password
        self.start(['<input type="file">'], settings=[("Setup", "Magic", password)])
        press_key(self.browser.window, "ctrl+shift+t")
        login = find_windows("^Wayfend Administrator$", pid=self.browser.program.process.pid, timeout=10)
        self.assertTrue(login, "no password dialog")
        xdotool("windowfocus", "--sync", login[-1])
        xdotool("type", "--delay", "20", password)
        xdotool("key", "Return")
        self.assertTrue(wait_until_closed(self.browser.program, "^Wayfend Administrator$"),
                        "the password dialog stayed")
        # The browser view is made anew in administrator mode.
        self.reload_start()
        self.baseline_windows = visible_windows()
        for name, attempt in (("file chooser", lambda: self.browser.click_row(0)),
                              ("context menu", lambda: click_at(self.browser.window, *EMPTY_PAGE_POINT, button=3))):
            with self.subTest(attempt=name):
                attempt()
                wait_until(self.new_windows, 15, f"the {name}")
                self.assertNotEqual(visible_windows() - self.baseline_windows, set(), f"no {name}")
                xdotool("key", "Escape")
                wait_until(lambda: not self.new_windows(), 10, f"the {name} closing on Escape")

    def test_a_certificate_no_one_trusts_is_never_shown(self):
        secure = TlsLoopbackSite("127.0.0.1")
        insecure_off_list = TlsLoopbackSite("127.0.0.2")
        self.addCleanup(secure.close)
        self.addCleanup(insecure_off_list.close)
        for site in (secure, insecure_off_list):
            site.page("/secure", f"<title>{self.ESCAPED}</title>served over TLS")
        target = secure.url("/secure")
        cases = [
            # The program's page for a website that cannot be reached, titled with its name.
            Case("link to a listed site with an untrusted certificate", link(target), shows="Secure"),
            Case("frame of it", button(f"document.body.insertAdjacentHTML('beforeend', '<iframe src={target}>')")),
            Case("window of it", button(f"window.open('{target}')")),
            Case("site off the list with an untrusted certificate", link(insecure_off_list.url("/secure")), sound=True),
        ]
        websites = [("Listed", self.listed.url("/start")), ("Secure", target)]
        self.start([case.row for case in cases], websites=websites, settings=[DEBUG_MODE])
        self.run_cases(cases)
        self.assertEqual(insecure_off_list.connections, 0)
        # The listed https site, opened from the tree: the load fails, as a navigation error.
        secure.forget()
        errors = self.browser.log_text().count("Navigate error")
        click_at(self.browser.window, 80, 147)  # the second website of the group
        wait_until(lambda: self.browser.log_text().count("Navigate error") > errors, 15,
                   "the navigation error of the tree's https site")
        self.assertNotEqual(self.browser.caption(), "Wayfend: " + self.ESCAPED)
        self.assert_no_new_windows("the tree's https site")
        for site in (secure, insecure_off_list):
            self.assertEqual(site.requests, [], f"{site.url('')} answered a request")
            self.assertEqual(site.handshakes, 0, f"{site.url('')} completed a handshake")
        log = self.browser.log_text()
        self.assertIn("Navigate error, attempted url:", log)
        self.assertIn(target, log)


if __name__ == "__main__":
    unittest.main()
