"""The administrator's edits of the sites list through the real program's tree, dialogs and
questions, each checked in the file with wayfendctl: a page captured into a new group, a website
changed and deleted, a group renamed onto another (the merge question answered No, then Yes), a
rename to the same name, a group deleted (No, then Yes), the last website deleted; every edit
refused with the permission message when the program runs as a user who may not write the list;
and the tester's problem reports in debug mode, with and without a note, and none outside it.
Every test runs without a window manager and again under openbox."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from wayfend_e2e import (NOBODY, TREE_X, WAYFENDCTL, LoopbackSite, ProgramFolder, RunningProgram, WindowManager,
                         choose_context_entry, click_at, find_windows, open_menu, request_close, start_unprivileged,
                         visible_windows, wait_until, wait_until_drawn, wait_until_handled, window_name, write_clipboard,
                         write_sites_list, xdotool)

ADMIN_PASSWORD = "edits4"  # an older installation's plain password, accepted as it is
DEBUG_MODE = ("Setup", "DebugView", "5813")
# The tree's rows (window co-ordinates): "Sites by Group" first, every row this far below the last.
ROOT_ROW_Y = 79
ROW_PITCH = 23
# Menu titles, and entries of their menus (separators left out).
DEBUG_MENU = (290, 12)
DEBUG_LOG_PROBLEM = 2
# The address box; Go and Capture follow it in the keyboard's order.
ADDRESS_BOX = (600, 86)
# A point in the page: on a link that fills the top of a page (window co-ordinates).
PAGE_LINK = (500, 200)
# Entries of the tree's context menus, counted from the top with the arrow keys: a website's
# menu begins with Change and Delete Website; a group's menu ends with Rename and Delete Group.
CHANGE_WEBSITE, DELETE_WEBSITE = 1, 2
RENAME_GROUP, DELETE_GROUP = 5, 6

NO_PERMISSION = ("Unfortunately, you do not have permission to modify the Wayfend websites file. To change the "
                 "file, you will need to sign on to this computer as the user who owns the file (or as root)."
                 "\\n\\nAfter you sign on as that user, make your changes on this computer: the shared Wayfend "
                 "folder stays read-only for the other computers of the network, so that none of them can change "
                 "the program or its lists.")


def row_y(row):
    """The row of the tree counted from "Sites by Group" (0), everything expanded."""
    return ROOT_ROW_Y + row * ROW_PITCH


def listed_sites(path):
    """The file's websites as wayfendctl lists them: (group, title, url) in id order."""
    result = subprocess.run([WAYFENDCTL, "sites", "list", path], capture_output=True, text=True, check=True)
    return [tuple(line.split("\t")[1:]) for line in result.stdout.splitlines()]


def read_bytes(path):
    with open(path, "rb") as source:
        return source.read()


def link_page(title, target):
    return (f"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>{title}</title></head>"
            f"<body style=\"margin:0\"><a href=\"{target}\" style=\"display:block;height:400px;background:#ddf\">"
            "next</a></body></html>")


class AdminEditsTestCase(unittest.TestCase):
    """The real program in a program folder of its own, driven as an administrator drives it:
    right clicks in the tree, the keyboard in dialogs and questions."""

    with_window_manager = False

    @classmethod
    def setUpClass(cls):
        cls.window_manager = WindowManager.for_test_class() if cls.with_window_manager else None
        cls.site = LoopbackSite("127.0.0.1")

    @classmethod
    def tearDownClass(cls):
        cls.site.close()
        if cls.window_manager:
            cls.window_manager.stop()

    def make_folder(self, rows, settings=()):
        self.folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend"), ("Setup", "Magic", ADMIN_PASSWORD),
                                              *settings])
        self.addCleanup(self.folder.remove)
        self.sites_file = os.path.join(self.folder.resources, "wayfend.wfd")
        write_sites_list(self.sites_file, rows)

    def start(self, program=None):
        self.program = program or RunningProgram(self.folder, env=dict(os.environ, HOME=self.folder.path))
        self.addCleanup(self.program.stop)
        windows = find_windows("^Wayfend$", pid=self.program.process.pid)
        self.assertTrue(windows, "the main window did not appear")
        self.window = windows[0]
        self.assertTrue(wait_until_drawn(self.window), "the tree and the start page were not drawn")

    def focus(self, window):
        """Makes sure the keyboard goes to the window. A window manager gives the focus to each
        dialog as it opens and back to the window below as it closes, as a user meets them: that
        is waited for, never forced. Without one the X input focus is set directly. Either way the
        program has taken in the change of focus before the keys come."""
        if not self.window_manager:
            xdotool("windowfocus", "--sync", window)
        else:
            deadline = time.monotonic() + 5
            while xdotool("getactivewindow", check=False).strip() != window:
                self.assertLess(time.monotonic(), deadline, f"{window_name(window)!r} did not get the focus")
                time.sleep(0.1)
        self.assert_handled()

    def keys(self, window, *keys):
        self.focus(window)
        xdotool("key", "--clearmodifiers", *keys)

    def type_text(self, window, text):
        self.focus(window)
        xdotool("type", "--delay", "20", text)

    def dialog(self, title, timeout=10):
        """The program's window of that title (other than the main window, which a message box
        shares its title with)."""
        deadline = time.monotonic() + timeout
        while True:
            windows = [window for window in find_windows(f"^{title}$", pid=self.program.process.pid, timeout=0.5)
                       if window != self.window]
            if windows:
                return windows[-1]
            self.assertLess(time.monotonic(), deadline, f"no window {title!r}")

    def assert_handled(self):
        """Waits until the program has handled every key press and click sent to it so far."""
        self.assertTrue(wait_until_handled(self.window), "the program did not answer")

    def assert_closed(self, window):
        deadline = time.monotonic() + 5
        while window in visible_windows():
            self.assertLess(time.monotonic(), deadline, f"{window_name(window)!r} is still open")
            time.sleep(0.2)

    def assert_gone(self, title):
        for window in find_windows(f"^{title}$", pid=self.program.process.pid, timeout=0.5):
            if window != self.window:
                self.assert_closed(window)

    def enter_administrator_mode(self):
        self.keys(self.window, "ctrl+shift+t")
        login = self.dialog("Wayfend Administrator")
        self.type_text(login, ADMIN_PASSWORD)
        xdotool("key", "Return")
        self.assert_gone("Wayfend Administrator")
        # Entering the mode rebuilds the tree and shows the start page again once the dialog has
        # gone: the program has done that once it answers, and the page is drawn again after it.
        self.assert_handled()
        self.assertTrue(wait_until_drawn(self.window), "the tree and the start page were not drawn again")

    def caption(self):
        return window_name(self.window)

    def assert_caption(self, expected, timeout=10):
        deadline = time.monotonic() + timeout
        while self.caption() != expected:
            self.assertLess(time.monotonic(), deadline, f"caption {self.caption()!r}, not {expected!r}")
            time.sleep(0.2)

    def tree_command(self, row, entry):
        """Right-clicks the tree's row and chooses the context menu's entry."""
        self.focus(self.window)
        self.assertTrue(choose_context_entry(self.program, self.window, (TREE_X, row_y(row)), entry),
                        f"no context menu on row {row}")

    def capture_into_new_group(self, group):
        """Capture on the page shown, into a new group made with "Add New Group ...", then OK."""
        self.focus(self.window)
        click_at(self.window, *ADDRESS_BOX)
        xdotool("key", "Tab", "Tab", "space")  # Go, then Capture
        website = self.dialog("Add Website to List")
        # The group list, then "Add New Group ...".
        self.keys(website, "Tab", "space")
        new_group = self.dialog("Add New Website Group")
        self.type_text(new_group, group)
        xdotool("key", "Return")
        self.assert_closed(new_group)
        # Enter in the title entry is the dialog's OK.
        self.keys(website, "Tab", "Return")
        return website

    def choose(self, menu, entry):
        found = open_menu(self.program, self.window, menu)
        self.assertIsNotNone(found, f"no menu opened at {menu}")
        xdotool("mousemove", str(found[entry].centre[0]), str(found[entry].centre[1]))
        # The entry under the pointer is the one a click chooses.
        self.assert_handled()
        xdotool("click", "1")

    def answer(self, question, reply):
        """Waits for the question (as the program writes it to standard error) and answers it
        with the button's mnemonic."""
        self.assertEqual(self.program.wait_for_message(timeout=10), question)
        box = self.dialog("Wayfend")
        self.keys(box, "alt+y" if reply else "alt+n")
        self.assert_closed(box)

    def dismiss(self, message):
        self.assertEqual(self.program.wait_for_message(timeout=10), message)
        box = self.dialog("Wayfend")
        self.keys(box, "Return")
        self.assert_closed(box)

    def assert_sites(self, expected, before=None, timeout=10):
        """The file lists the websites expected; when the list before is given, the save that
        changes it is waited for."""
        deadline = time.monotonic() + timeout
        found = listed_sites(self.sites_file)
        while before is not None and found == before and time.monotonic() < deadline:
            time.sleep(0.2)
            found = listed_sites(self.sites_file)
        self.assertEqual(found, expected)

    def close_program(self):
        request_close(self.window)
        self.assertEqual(self.program.wait(), 0)


class TreeEdits(AdminEditsTestCase):
    def test_capture_change_delete_rename_and_delete_group(self):
        site = self.site
        site.page("/a", link_page("Alpha page", "/science"))
        site.page("/science", "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Café Science</title>"
                              "</head><body>science</body></html>")
        site.page("/aa", "<title>Aardvark page</title>aardvark")
        alpha, beta, gamma = site.url("/a"), site.url("/b"), site.url("/c")
        self.make_folder([("Kids", "Alpha", alpha), ("Kids", "Beta", beta), ("News", "Gamma", gamma)])
        self.start()
        self.enter_administrator_mode()
        # Rows: Sites by Group, Kids, Alpha, Beta, News, Gamma.
        click_at(self.window, TREE_X, row_y(2))
        self.assert_caption("Wayfend: Alpha page")
        click_at(self.window, *PAGE_LINK)
        self.assert_caption("Wayfend: Café Science")

        with self.subTest("Capture: the page into a new group, its title kept with its accented letter"):
            before = listed_sites(self.sites_file)
            self.assert_closed(self.capture_into_new_group("Science"))
            captured = ("Science", "Café Science", site.url("/science"))
            self.assert_sites(before + [captured], before)
            # The tree was rebuilt and the captured website chosen: it opens again.
            self.assertIn("/science", site.requests)

        # Rows: Sites by Group, Kids, Alpha, Beta, News, Gamma, Science, Café Science.
        with self.subTest("Change Website: a new title and address"):
            before = listed_sites(self.sites_file)
            self.tree_command(2, CHANGE_WEBSITE)
            change = self.dialog("Change Website Information")
            # From the group list: Add New Group, the title, the address (each entry's text
            # selected as the focus reaches it). An emptied title leaves OK enabled, and OK
            # says what is missing and keeps the dialog.
            self.keys(change, "Tab", "Tab", "BackSpace", "Return")
            self.dismiss("Complete the data before choosing OK.")
            self.assert_handled()
            self.dialog("Change Website Information", timeout=2)
            self.assertEqual(listed_sites(self.sites_file), before)
            self.focus(change)
            xdotool("type", "--delay", "20", "Aardvark")
            xdotool("key", "Tab")
            xdotool("type", "--delay", "10", site.url("/aa"))
            xdotool("key", "Return")
            self.assert_gone("Change Website Information")
            self.assert_sites([("Kids", "Aardvark", site.url("/aa")), before[1], before[2], captured], before)
            # The changed website is chosen in the rebuilt tree and opens at its new address.
            self.assert_caption("Wayfend: Aardvark page")

        with self.subTest("Delete Website: Cancel keeps Beta, Delete removes it; the page shown stays"):
            before_bytes = read_bytes(self.sites_file)
            before = listed_sites(self.sites_file)
            self.tree_command(3, DELETE_WEBSITE)
            delete = self.dialog("Delete Website")
            self.keys(delete, "Escape")
            self.assert_closed(delete)
            self.assertEqual(read_bytes(self.sites_file), before_bytes)
            self.tree_command(3, DELETE_WEBSITE)
            delete = self.dialog("Delete Website")
            self.keys(delete, "Return")  # OK, labelled Delete, is the default
            self.assert_closed(delete)
            self.assert_sites([before[0], before[2], before[3]], before)
            # Beta was selected for the command without being opened, and the rebuilt tree opens
            # nothing: the right pane still shows what it showed.
            self.assertNotIn("/b", site.requests)
            self.assertEqual(self.caption(), "Wayfend: Aardvark page")

        # Rows: Sites by Group, Kids, Aardvark, News, Gamma, Science, Café Science.
        with self.subTest("Change Website: a pasted tab and line break become spaces"):
            before = listed_sites(self.sites_file)
            self.tree_command(4, CHANGE_WEBSITE)
            change = self.dialog("Change Website Information")
            write_clipboard("Tab\tand\nline", pastes=1)
            self.keys(change, "Tab", "Tab", "ctrl+v", "Return")
            self.assert_closed(change)
            self.assert_sites([before[0], ("News", "Tab and line", gamma), before[2]], before)

        # Rows: Sites by Group, Kids, Aardvark, News, Tab and line, Science, Café Science.
        with self.subTest("Rename Group in another letter case asks nothing"):
            before = listed_sites(self.sites_file)
            self.tree_command(1, RENAME_GROUP)
            rename = self.dialog("Rename a Website Group")
            self.keys(rename, "ctrl+a")
            xdotool("type", "--delay", "20", "KIDS")
            xdotool("key", "Return")
            self.assert_closed(rename)
            self.assertIsNone(self.program.wait_for_message(timeout=1))
            self.assert_sites([("KIDS", "Aardvark", site.url("/aa")), before[1], before[2]], before)

        with self.subTest("Rename Group to blanks only is not applied"):
            before_bytes = read_bytes(self.sites_file)
            self.tree_command(1, RENAME_GROUP)
            rename = self.dialog("Rename a Website Group")
            self.keys(rename, "ctrl+a", "space", "space", "space", "Return")
            # Enter presses OK only after the toolkit has shown the button pressed for a moment, on
            # a timer of its own, and an OK that does nothing leaves no sign: once the keys are
            # handled, the wait outlasts that moment.
            self.assert_handled()
            time.sleep(0.5)
            self.dialog("Rename a Website Group", timeout=2)
            self.keys(rename, "Escape")
            self.assert_closed(rename)
            self.assertIsNone(self.program.wait_for_message(timeout=1))
            self.assertEqual(read_bytes(self.sites_file), before_bytes)

        with self.subTest("Rename Group onto an existing group: No keeps the dialog, Yes merges"):
            before_bytes = read_bytes(self.sites_file)
            before = listed_sites(self.sites_file)
            self.tree_command(1, RENAME_GROUP)
            rename = self.dialog("Rename a Website Group")
            self.keys(rename, "ctrl+a")
            xdotool("type", "--delay", "20", "News")
            xdotool("key", "Return")
            question = ("The group name 'News' already exists. Do you want to move the websites in 'KIDS' to the "
                        "group 'News'?")
            self.answer(question, reply=False)
            self.assert_handled()
            self.dialog("Rename a Website Group", timeout=2)
            self.assertEqual(read_bytes(self.sites_file), before_bytes)
            self.keys(rename, "Return")
            self.answer(question, reply=True)
            self.assert_gone("Rename a Website Group")
            self.assert_sites([("News", "Aardvark", site.url("/aa")), before[1], before[2]], before)

        # Rows: Sites by Group, News, Aardvark, Tab and line, Science, Café Science.
        with self.subTest("Rename Group to its own name with a space after it changes nothing"):
            before_bytes = read_bytes(self.sites_file)
            self.tree_command(1, RENAME_GROUP)
            rename = self.dialog("Rename a Website Group")
            self.keys(rename, "End", "space", "Return")
            self.assert_gone("Rename a Website Group")
            self.assertIsNone(self.program.wait_for_message(timeout=1))
            self.assertEqual(read_bytes(self.sites_file), before_bytes)

        with self.subTest("Delete Group: No changes nothing, Yes deletes its websites"):
            before_bytes = read_bytes(self.sites_file)
            before = listed_sites(self.sites_file)
            question = "The group 'News' contains 2 websites.\\n\\nAre you sure you want to delete it?"
            self.tree_command(1, DELETE_GROUP)
            self.answer(question, reply=False)
            # The command has run to its end once the program answers.
            self.assert_handled()
            self.assertEqual(read_bytes(self.sites_file), before_bytes)
            self.tree_command(1, DELETE_GROUP)
            self.answer(question, reply=True)
            self.assert_sites([captured], before)

        # Rows: Sites by Group, Science, Café Science.
        with self.subTest("Deleting the last website leaves an empty list"):
            self.tree_command(2, DELETE_WEBSITE)
            self.keys(self.dialog("Delete Website"), "Return")
            self.assert_gone("Delete Website")
            self.assert_sites([], [captured])

        self.assertEqual(sorted(os.listdir(self.folder.resources)), ["Wayfend.ini", "html", "wayfend.wfd"])
        self.close_program()


class EditsWhileTheListChanges(AdminEditsTestCase):
    def test_an_edit_while_another_program_changes_the_list_keeps_both(self):
        """The list changes on disk while the administrator's dialog is open: the program takes
        nothing in under the dialog, and the edit is made on the list as the file then holds it,
        which the tree shows."""
        site = self.site
        site.page("/aa", "<title>Aardvark page</title>aardvark")
        alpha, beta, delta = site.url("/a"), site.url("/b"), site.url("/d")
        self.make_folder([("Kids", "Alpha", alpha), ("Kids", "Beta", beta)])
        self.start()
        self.enter_administrator_mode()
        # Rows: Sites by Group, Kids, Alpha, Beta.
        self.tree_command(2, CHANGE_WEBSITE)
        change = self.dialog("Change Website Information")
        write_sites_list(self.sites_file, [("Kids", "Alpha", alpha), ("Kids", "Beta", beta), ("Kids", "Delta", delta)])
        # Without a dialog the change is taken in within a second.
        self.assertIsNone(self.program.wait_for_line("wayfend: the sites list", timeout=3))
        self.keys(change, "Tab", "Tab")
        xdotool("type", "--delay", "20", "Aardvark")
        xdotool("key", "Tab")
        xdotool("type", "--delay", "10", site.url("/aa"))
        xdotool("key", "Return")
        self.assert_gone("Change Website Information")
        self.assert_sites([("Kids", "Aardvark", site.url("/aa")), ("Kids", "Beta", beta), ("Kids", "Delta", delta)])
        # Rows: Sites by Group, Kids, Aardvark, Beta, Delta.
        self.assert_caption("Wayfend: Aardvark page")
        click_at(self.window, TREE_X, row_y(4))
        wait_until(lambda: "/d" in site.requests, 10, "Delta opened from the tree")


class TitlesOfEveryLanguage(AdminEditsTestCase):
    def change_title(self, title):
        """Change Website on the only website: the title entry's text replaced by the title,
        pasted, then OK."""
        self.tree_command(2, CHANGE_WEBSITE)
        change = self.dialog("Change Website Information")
        write_clipboard(title, pastes=1)
        self.keys(change, "Tab", "Tab", "ctrl+v", "Return")
        return change

    def test_the_dialog_keeps_a_title_as_an_import_does(self):
        url = self.site.url("/a")
        self.make_folder([("Kids", "Alpha", url)])
        self.start()
        self.enter_administrator_mode()
        # Rows: Sites by Group, Kids, the website.
        for title in ("Über uns: Straße für Kinder", "École numérique", "Новости для детей", "Tab\tand C1\u0085end"):
            with self.subTest(title=title):
                before = listed_sites(self.sites_file)
                self.assert_closed(self.change_title(title))
                expected_title = title.replace("\t", " ").replace("\u0085", " ")
                self.assert_sites([("Kids", expected_title, url)], before)
                plain = os.path.join(self.folder.path, "plain.tsv")
                imported = os.path.join(self.folder.path, "imported.wfd")
                with open(plain, "w", encoding="utf-8") as out:
                    # A tab would split the line: another control character stands for it.
                    out.write(f"Kids\t{title.replace(chr(9), chr(2))}\t{url}\r\n")
                result = subprocess.run([WAYFENDCTL, "sites", "import", plain, imported], capture_output=True)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(read_bytes(imported), read_bytes(self.sites_file))

    def test_a_title_that_is_not_utf8_is_refused_until_it_is_typed_again(self):
        url = self.site.url("/a")
        self.make_folder([])
        # An older list whose title is Latin-1: "Café" with é as the single byte E9.
        plain = "Kids\tCaf\xe9\t{}\r\n".format(url).encode("latin-1")
        scrambled = subprocess.run([WAYFENDCTL, "scramble"], input=plain, check=True, capture_output=True).stdout
        with open(self.sites_file, "wb") as out:
            out.write(scrambled)
        self.start()
        self.enter_administrator_mode()
        before = read_bytes(self.sites_file)
        self.tree_command(2, CHANGE_WEBSITE)
        change = self.dialog("Change Website Information")
        self.keys(change, "Tab", "Tab", "Return")  # OK from the title entry, the title as the file has it
        self.dismiss("The title is not valid UTF-8 text (its unreadable characters are shown as \ufffd). Type the "
                     "title again before choosing OK.")
        self.dialog("Change Website Information", timeout=2)
        self.assertEqual(read_bytes(self.sites_file), before)
        write_clipboard("Café", pastes=1)
        # The title entry still has the focus.
        self.keys(change, "ctrl+a", "ctrl+v", "Return")
        self.assert_closed(change)
        deadline = time.monotonic() + 10
        while read_bytes(self.sites_file) == before and time.monotonic() < deadline:
            time.sleep(0.2)
        self.assert_sites([("Kids", "Café", url)])


class RefusedSaves(AdminEditsTestCase):
    def test_every_edit_of_a_list_the_user_may_not_write_is_refused(self):
        if os.geteuid() != 0:
            self.skipTest("needs root to give the program folder and the list another owner")
        site = self.site
        for path, title in (("/a", "Alpha page"), ("/b", "Beta page"), ("/c", "Gamma page")):
            site.page(path, f"<title>{title}</title>{title}")
        self.make_folder([("Kids", "Alpha", site.url("/a")), ("Kids", "Beta", site.url("/b")),
                          ("News", "Gamma", site.url("/c"))])
        # The list belongs to root, as an installed program's does; the settings file is the
        # user's, so that entering administrator mode can store the password's hash.
        os.chmod(self.sites_file, 0o644)
        os.chown(self.folder.settings_file(), NOBODY, NOBODY)
        home = tempfile.mkdtemp(prefix="wayfend-home-")
        os.chown(home, NOBODY, NOBODY)
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        self.start(start_unprivileged(self.folder, home))
        self.enter_administrator_mode()
        before = read_bytes(self.sites_file)

        def change_title(dialog):
            self.keys(dialog, "Tab", "Tab")
            xdotool("type", "--delay", "20", "Changed")
            xdotool("key", "Return")

        def rename(dialog):
            self.keys(dialog, "ctrl+a")
            xdotool("type", "--delay", "20", "Pupils")
            xdotool("key", "Return")

        def tree_edit(row, entry, title, fill):
            def edit():
                self.tree_command(row, entry)
                fill(self.dialog(title))
            return edit

        def delete_group():
            self.tree_command(4, DELETE_GROUP)
            self.answer("The group 'News' contains 1 websites.\\n\\nAre you sure you want to delete it?", reply=True)

        def capture():
            click_at(self.window, TREE_X, row_y(5))
            self.assert_caption("Wayfend: Gamma page")
            self.capture_into_new_group("Captured")

        # Rows: Sites by Group, Kids, Alpha, Beta, News, Gamma, as the file has them.
        cases = [
            ("Capture", capture),
            ("Change Website", tree_edit(2, CHANGE_WEBSITE, "Change Website Information", change_title)),
            ("Delete Website", tree_edit(3, DELETE_WEBSITE, "Delete Website", lambda dialog: self.keys(dialog,
                                                                                                      "Return"))),
            ("Rename Group", tree_edit(1, RENAME_GROUP, "Rename a Website Group", rename)),
            ("Delete Group", delete_group),
        ]
        for name, edit in cases:
            with self.subTest(name):
                edit()
                self.dismiss(NO_PERMISSION)
                self.assertEqual(read_bytes(self.sites_file), before)
                self.assertEqual(sorted(os.listdir(self.folder.resources)), ["Wayfend.ini", "html", "wayfend.wfd"])

        # A refused edit is undone in memory too: the tree, the list and the file agree, and a
        # save that succeeds later writes its own edit alone, never one the administrator was
        # told had failed.
        with self.subTest("a refused delete leaves the website there"):
            click_at(self.window, TREE_X, row_y(3))
            self.assert_caption("Wayfend: Beta page")

        with self.subTest("the next save, once allowed, writes only its own edit"):
            original = listed_sites(self.sites_file)
            os.chown(self.sites_file, NOBODY, NOBODY)
            click_at(self.window, TREE_X, row_y(5))
            self.assert_caption("Wayfend: Gamma page")
            self.assert_closed(self.capture_into_new_group("Later"))
            self.assert_sites(original + [("Later", "Gamma page", site.url("/c"))], original)

        self.close_program()


class ProblemReports(AdminEditsTestCase):
    def log_text(self):
        folder = os.path.join(self.folder.path, "Temp")
        names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
        text = b""
        for name in names:
            text += read_bytes(os.path.join(folder, name))
        return text

    def report(self, note=None):
        """Log Problem from the Debug menu, the note's lines typed with Enter between them, then
        OK."""
        self.choose(DEBUG_MENU, DEBUG_LOG_PROBLEM)
        dialog = self.dialog("Log an Error")
        self.focus(dialog)
        for number, line in enumerate(note or []):
            if number:
                xdotool("key", "Return")  # a new line, not the dialog's end
            xdotool("type", "--delay", "20", line)
        # From the note, Tab reaches OK.
        xdotool("key", "Tab", "space")
        self.assert_gone("Log an Error")

    def wait_for_log(self, expected, timeout=10):
        deadline = time.monotonic() + timeout
        while expected not in self.log_text() and time.monotonic() < deadline:
            time.sleep(0.2)
        self.assertIn(expected, self.log_text())

    def test_reports_in_debug_mode(self):
        self.site.page("/a", "<title>Alpha page</title>alpha")
        url = self.site.url("/a")
        self.make_folder([("Test", "Alpha", url)], settings=[DEBUG_MODE])
        self.start()
        # Rows: Sites by Group, Test, Alpha, All Websites.
        click_at(self.window, TREE_X, row_y(2))
        self.assert_caption("Wayfend: Alpha page")

        with self.subTest("with a note: the address and the note's lines follow"):
            self.report(["first line", "second line"])
            self.wait_for_log(f"\r\n*** User reported error, with note:\r\n{url}\r\nfirst line\r\nsecond line"
                              .encode())

        with self.subTest("without a note"):
            self.report()
            self.wait_for_log(f"\r\n*** User reported error, without note.\r\n{url}\r\n".encode())

        with self.subTest("Cancel writes nothing"):
            before = self.log_text()
            self.choose(DEBUG_MENU, DEBUG_LOG_PROBLEM)
            dialog = self.dialog("Log an Error")
            self.type_text(dialog, "not sent")
            # Enter is a new line in the note; Escape is Cancel.
            xdotool("key", "Escape")
            self.assert_gone("Log an Error")
            # The command has run to its end once the program answers.
            self.assert_handled()
            self.assertEqual(self.log_text(), before)

        with self.subTest("on the blank page the address is about:blank"):
            click_at(self.window, TREE_X, row_y(3))  # "All Websites" blanks the page
            self.assert_caption("Wayfend")
            self.assert_handled()
            # The command is the browser view's: it is reached once the view is the active one again.
            click_at(self.window, *PAGE_LINK)
            self.report()
            self.wait_for_log(b"\r\n*** User reported error, without note.\r\nabout:blank\r\n")

        self.close_program()
        self.assertEqual(self.log_text().count(b"*** User reported error"), 3)

    def test_no_reports_outside_debug_mode(self):
        self.site.page("/a", "<title>Alpha page</title>alpha")
        self.make_folder([("Test", "Alpha", self.site.url("/a"))])
        self.start()
        click_at(self.window, TREE_X, row_y(2))
        self.assert_caption("Wayfend: Alpha page")
        # There is no Debug menu to send the command from, and no dialog comes.
        self.assertIsNone(open_menu(self.program, self.window, DEBUG_MENU, timeout=2))
        xdotool("key", "Escape")
        self.assertEqual(find_windows("^Log an Error$", pid=self.program.process.pid, timeout=1), [])
        self.close_program()
        self.assertEqual(self.log_text(), b"")


class TreeEditsUnderWindowManager(TreeEdits):
    with_window_manager = True


class RefusedSavesUnderWindowManager(RefusedSaves):
    with_window_manager = True


class ProblemReportsUnderWindowManager(ProblemReports):
    with_window_manager = True


if __name__ == "__main__":
    unittest.main()
