"""What a screen reader finds in the real program, read through AT-SPI on the test's display:
every control on screen has a name (the address box, the sites tree, the toolbar's buttons, the
dialogs' entries and boxes), a label names the control it stands before, a dialog is read in the
order it is laid out, its controls answer to their mnemonics, and the mode indicator says which
mode is on, by its name and a description that follows the mode."""

import os
import subprocess
import unittest

from accessibility import AccessibilityBus, missing_tools, nodes, unnamed_controls
from wayfend_e2e import (WAYFENDCTL, LoopbackSite, ProgramFolder, RunningProgram, click_at, find_windows, press_key,
                         request_close, wait_until, wait_until_closed, wait_until_drawn, write_sites_list, xdotool)

TREE_X = 80
WEBSITE_ROW_Y = 125
PASSWORD = "kiosk42"

MISSING = missing_tools()


@unittest.skipIf(MISSING, MISSING)
class ScreenReader(unittest.TestCase):

    def setUp(self):
        self.bus = AccessibilityBus()
        self.addCleanup(self.bus.close)
        self.site = LoopbackSite("127.0.0.1")
        self.addCleanup(self.site.close)
        self.site.page("/start", "<title>start</title><p>The listed page.</p>")
        self.folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend")])
        self.addCleanup(self.folder.remove)
        write_sites_list(os.path.join(self.folder.resources, "wayfend.wfd"), [("Test", "Listed", self.site.url("/start"))])
        subprocess.run([WAYFENDCTL, "password", self.folder.settings_file()], input=PASSWORD + "\n", text=True,
                       check=True, capture_output=True)
        self.program = RunningProgram(self.folder, env=self.bus.environment(dict(os.environ, HOME=self.folder.path)))
        self.addCleanup(self.program.stop)
        windows = find_windows("^Wayfend$", pid=self.program.process.pid)
        self.assertTrue(windows, "the main window did not appear")
        self.window = windows[0]
        self.assertTrue(wait_until_drawn(self.window), "the start page and the tree were not drawn")

    def tree(self):
        return self.bus.tree(self.program.process.pid)

    def indicator(self):
        found = [node for node in nodes(self.tree()) if node["name"] == "Administrator mode indicator"]
        self.assertTrue(found, "no object named the administrator mode indicator")
        return found[0]

    def test_every_control_of_the_main_window_has_a_name(self):
        click_at(self.window, TREE_X, WEBSITE_ROW_Y)
        wait_until(lambda: xdotool("getwindowname", self.window).strip() == "Wayfend: start", 15, "the website")
        tree = self.tree()
        self.assertEqual(unnamed_controls(tree), [])
        everything = list(nodes(tree))
        address = [node for node in everything if node["role"] == "text" and node["name"] == "Address"]
        self.assertTrue(address, "the address box is not named")
        self.assertIn("Address:", address[0]["labelled_by"])
        self.assertTrue([node for node in everything if node["role"] == "tree table" and node["name"] == "Websites"])

    def enter_administrator_mode(self):
        press_key(self.window, "ctrl+shift+t")
        login = find_windows("^Wayfend Administrator$", pid=self.program.process.pid, timeout=10)
        self.assertTrue(login, "no password dialog")
        password = [node for node in nodes(self.tree()) if node["role"] == "password text"]
        self.assertEqual([node["name"] for node in password], ["Enter password"])
        xdotool("windowfocus", "--sync", login[-1])
        xdotool("type", "--delay", "20", PASSWORD)
        xdotool("key", "Return")
        wait_until_closed(self.program, "^Wayfend Administrator$")

    def test_the_indicator_says_which_mode_is_on(self):
        self.assertIn("Administrator mode is off", self.indicator()["description"])
        self.enter_administrator_mode()
        wait_until(lambda: "Administrator mode is on" in self.indicator()["description"], 10,
                   "the indicator's description to say that administrator mode is on")
        request_close(self.window)
        self.assertEqual(self.program.wait(), 0)

    def preferences(self):
        dialogs = [node for node in self.tree()["children"] if node["name"] == "Preferences"]
        self.assertTrue(dialogs, "the Preferences dialog is not in the tree")
        return dialogs[0]

    def test_preferences_are_named_read_in_order_and_answer_to_their_mnemonics(self):
        self.enter_administrator_mode()
        self.assertTrue(wait_until(lambda: "Administrator mode is on" in self.indicator()["description"], 10,
                                   "administrator mode"))
        press_key(self.window, "alt+e")
        xdotool("key", "Up", "Return")
        find_windows("^Preferences$", pid=self.program.process.pid, timeout=10)
        dialog = wait_until(lambda: self.preferences(), 10, "the Preferences dialog")
        self.assertEqual(unnamed_controls(dialog), [])
        boxes = [node["name"] for node in nodes(dialog) if node["role"] == "check box"]
        self.assertEqual(boxes, ["Play a sound when a link is rejected", "Allow printing",
                                 "Allow local files to be displayed", 'Allow email links ("mailto:")',
                                 'Allow listed addresses that contain "java" or "google"'])
        texts = [(node["role"], node["name"]) for node in nodes(dialog) if node["role"] in ("text", "spin button")]
        self.assertEqual(texts[0], ("text", "Sites list file"))
        self.assertIn(("spin button", "Start afresh after this many minutes without input (0: never)"), texts)
        # Alt and the first letter of "Play": the box is ticked by default, the key unticks it.
        sound = lambda: [node for node in nodes(self.preferences()) if node["name"].startswith("Play")][0]
        self.assertTrue(sound()["checked"])
        xdotool("key", "alt+p")
        wait_until(lambda: not sound()["checked"], 10, "Alt+P to untick Play a sound")
        xdotool("key", "Escape")
        wait_until_closed(self.program, "^Preferences$")


if __name__ == "__main__":
    unittest.main()
