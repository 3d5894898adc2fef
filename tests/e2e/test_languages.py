"""The program in its user's language: under a German and a French locale its menus, the mode
indicator, a dialog and a message box read in that language (the menus and dialogs through the
accessibility tree, the message as the box writes it to standard error); LANGUAGE=C gives the
English texts. wayfendctl's messages follow the locale too, while what scripts read does not.

The locales are built from the sources of the Debian package locales into a folder of the
test's own (LOCPATH), so the machine's locales stay as they are."""

import os
import subprocess
import unittest

from accessibility import AccessibilityBus, missing_tools, nodes
from wayfend_e2e import (WAYFENDCTL, LoopbackSite, ProgramFolder, RunningProgram, ScreenImage, built_locale,
                         find_windows, press_key, wait_until, wait_until_drawn, window_geometry, write_sites_list,
                         xdotool)

MISSING = missing_tools()
PASSWORD = "kiosk42"


class Language:
    def __init__(self, locale, language, menus, indicator, login_title, password_label, sites_list_missing):
        self.locale = locale
        self.language = language  # LANGUAGE, or None to leave it unset
        self.menus = menus
        self.indicator = indicator
        self.login_title = login_title
        self.password_label = password_label
        self.sites_list_missing = sites_list_missing


GERMAN = Language("de_DE.UTF-8", None, ["Datei", "Bearbeiten", "Websites", "Navigation", "Hilfe"],
                  "Der Administratormodus ist aus", "Wayfend-Administrator", "Passwort eingeben:",
                  "Die Websites-Liste fehlt.\\n")
FRENCH = Language("fr_FR.UTF-8", None, ["Fichier", "Édition", "Sites web", "Navigation", "Aide"],
                  "Le mode administrateur est désactivé", "Administrateur de Wayfend", "Entrez le mot de passe :",
                  "La liste des sites est absente.\\n")
# LANGUAGE=C under a German locale: the English texts, byte for byte.
ENGLISH = Language("de_DE.UTF-8", "C", ["File", "Edit", "Websites", "Browse", "Help"],
                   "Administrator mode is off", "Wayfend Administrator", "Enter password:",
                   "The sites list is missing.\\n")


def locale_environment(locale, language=None, base=None):
    """The environment for the locale, or None when the locale cannot be built here."""
    folder = built_locale(locale)
    if not folder:
        return None
    env = dict(os.environ if base is None else base, LOCPATH=folder, LC_ALL=locale)
    env.pop("LANGUAGE", None)
    if language:
        env["LANGUAGE"] = language
    return env


@unittest.skipIf(MISSING, MISSING)
class ProgramLanguage(unittest.TestCase):

    def start(self, language):
        env = locale_environment(language.locale, language.language)
        if env is None:
            self.skipTest(f"the locale {language.locale} could not be built (Debian package locales)")
        bus = AccessibilityBus()
        self.addCleanup(bus.close)
        site = LoopbackSite("127.0.0.1")
        self.addCleanup(site.close)
        site.page("/start", "<title>start</title><p>The listed page.</p>")
        folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend")])
        self.addCleanup(folder.remove)
        write_sites_list(os.path.join(folder.resources, "wayfend.wfd"), [("Test", "Listed", site.url("/start"))])
        subprocess.run([WAYFENDCTL, "password", folder.settings_file()], input=PASSWORD + "\n", text=True,
                       check=True, capture_output=True)
        program = RunningProgram(folder, env=bus.environment(dict(env, HOME=folder.path)))
        self.addCleanup(program.stop)
        windows = find_windows("^Wayfend$", pid=program.process.pid)
        self.assertTrue(windows, "the main window did not appear")
        self.assertTrue(wait_until_drawn(windows[0]), "the start page and the tree were not drawn")
        return program, windows[0], lambda: list(nodes(bus.tree(program.process.pid)))

    def check_language(self, language):
        program, window, tree = self.start(language)
        everything = tree()
        menus = [node["name"] for node in everything if node["role"] == "menu"]
        self.assertEqual(menus[:len(language.menus)], language.menus)
        indicators = [node["description"] for node in everything if node["role"] != "menu"
                      and node["description"].startswith(language.indicator)]
        self.assertTrue(indicators, f"no object says {language.indicator!r}")

        # The administrator password dialog: its title and the label of its entry.
        press_key(window, "ctrl+shift+t")
        login = find_windows(f"^{language.login_title}$", pid=program.process.pid, timeout=10)
        self.assertTrue(login, f"no password dialog titled {language.login_title!r}")
        labels = [node["name"] for node in tree() if node["role"] == "label" and node["showing"]]
        self.assertIn(language.password_label, labels)

    def check_message(self, language):
        env = locale_environment(language.locale, language.language)
        if env is None:
            self.skipTest(f"the locale {language.locale} could not be built (Debian package locales)")
        folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend")])
        self.addCleanup(folder.remove)
        os.remove(os.path.join(folder.resources, "wayfend.wfd"))
        program = RunningProgram(folder, env=dict(env, HOME=folder.path))
        self.addCleanup(program.stop)
        message = program.wait_for_message()
        self.assertIsNotNone(message, "no message box")
        self.assertTrue(message.startswith(language.sites_list_missing), message)

    def test_german_menus_and_dialog(self):
        self.check_language(GERMAN)

    def test_french_menus_and_dialog(self):
        self.check_language(FRENCH)

    def test_language_c_gives_the_english_menus_and_dialog(self):
        self.check_language(ENGLISH)

    def test_german_print_preview_shows_the_page(self):
        # The preview prints through the toolkit's file printer, whose name the toolkit translates.
        program, window, _ = self.start(GERMAN)
        press_key(window, "alt+d")
        press_key(window, "v")
        preview = find_windows("^Druckvorschau$", pid=program.process.pid, timeout=20)
        self.assertTrue(preview, "no print preview window")

        def dark_pixels():
            x, y, width, height = window_geometry(preview[0])
            image = ScreenImage(x, y, width, height)
            return sum(1 for row in range(0, height, 2) for column in range(0, width, 2)
                       if image.luminance(column, row) < 80)

        wait_until(lambda: dark_pixels() > 20, 20, "the preview drawn with the page's text")

    def test_a_message_box(self):
        for language in (GERMAN, FRENCH, ENGLISH):
            with self.subTest(locale=language.locale, LANGUAGE=language.language):
                self.check_message(language)


class WayfendctlLanguage(unittest.TestCase):

    def run_wayfendctl(self, *args, language=None):
        env = locale_environment("de_DE.UTF-8", language)
        if env is None:
            self.skipTest("the locale de_DE.UTF-8 could not be built (Debian package locales)")
        return subprocess.run([WAYFENDCTL, *args], capture_output=True, text=True, env=env)

    def test_messages_in_german_and_in_english_with_language_c(self):
        cases = [(None, "wayfendctl: unbekannter Befehl: frobnicate"), ("C", "wayfendctl: unknown command: frobnicate")]
        for language, expected in cases:
            with self.subTest(language=language):
                done = self.run_wayfendctl("frobnicate", language=language)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stderr.splitlines()[0], expected)

    def test_what_scripts_read_stays_english(self):
        german = self.run_wayfendctl("explain", "--porcelain", "http://127.0.0.1/")
        english = self.run_wayfendctl("explain", "--porcelain", "http://127.0.0.1/", language="C")
        self.assertEqual(german.stdout, english.stdout)
        self.assertTrue(german.stdout)


if __name__ == "__main__":
    unittest.main()
