"""The word rules (an address that contains "java" is refused as a popup, one that contains
"google" as a search engine, listed or not) and the administrator's preference
AllowJavaGoogleUrls that turns them off: what wayfendctl explain says of the addresses a school
lists, and what the real guard on the real engine does with loopback pages whose addresses hold
the words. No test looks up or contacts those hosts: explain only judges, and the engine is sent
to 127.0.0.1 and 127.0.0.2 alone, whose own request logs tell whether a page was asked for."""

import os
import shutil
import subprocess
import tempfile
import unittest
import urllib.parse

from wayfend_e2e import WAYFENDCTL, LoopbackSite, ProgramFolder, RunningProcess, click_at, find_windows, \
    write_sites_list

HARNESS = os.environ.get("WAYFEND_GUARD_HARNESS",
                         os.path.join(os.path.dirname(__file__), "../../build/tests/wayfend-guard-harness"))
ROW_HEIGHT = 50
PREFERENCE_LINE = 'preference\tAllowJavaGoogleUrls\t0\tAllow listed addresses that contain "java" or "google"\n'

JAVA_COM = "https://www.java.com/"
JAVA_ARTICLE = "https://en.wikipedia.org/wiki/Java_(programming_language)"
CLASSROOM = "https://classroom.google.com/"
DRIVE = "https://drive.google.com/drive/folders/1AbCdEf"
OFF_LIST = "https://example.org/"


def links_page(title, links):
    """A page of large links, one a row, so that row n is clicked at y = n * 50 + 20."""
    rows = "\n".join(f'<a style="top:{i * ROW_HEIGHT}px" href="{href}">link {i}</a>' for i, href in enumerate(links))
    return (f"<!DOCTYPE html><html><head><title>{title}</title><style>body{{margin:0}} a{{position:absolute;"
            f"left:0;width:600px;height:40px;display:block;background:#ddd}}</style></head><body>{rows}</body></html>")


class ExplainWordRules(unittest.TestCase):
    """wayfendctl explain with the word rules on (the default) and off, by its option and by the
    program folder's setting; a refusal by a word rule names the preference."""

    def setUp(self):
        self.folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend")])
        self.addCleanup(self.folder.remove)
        write_sites_list(os.path.join(self.folder.resources, "wayfend.wfd"), [
            ("School", "Java", JAVA_COM), ("School", "Wikipedia", "https://en.wikipedia.org/"),
            ("School", "Classroom", CLASSROOM), ("School", "Drive", "https://drive.google.com/")])

    def explain(self, *args, location="https://en.wikipedia.org/"):
        return subprocess.run([WAYFENDCTL, "explain", "--porcelain", "--program-folder", self.folder.path, "--location", location,
                               *args],
                              capture_output=True, text=True, timeout=10)

    def test_listed_addresses_with_the_words_are_refused_until_the_preference_turns_the_rules_off(self):
        cases = [
            # (URL, administrator, with the word rules on, with them off)
            (JAVA_COM, False, ("cancelled", "popup"), ("allowed", "allowed")),
            (JAVA_ARTICLE, False, ("cancelled", "popup"), ("allowed", "allowed")),
            (CLASSROOM, False, ("cancelled", "search-engine"), ("allowed", "allowed")),
            (DRIVE, False, ("cancelled", "search-engine"), ("allowed", "allowed")),
            (OFF_LIST, False, ("cancelled", "not-listed"), ("cancelled", "not-listed")),
            ("https://example.org/java/", False, ("cancelled", "popup"), ("cancelled", "not-listed")),
            (JAVA_COM, True, ("cancelled", "popup"), ("allowed", "allowed")),
            (DRIVE, True, ("allowed", "allowed"), ("allowed", "allowed")),
        ]
        turned_off = {
            "by the option": (["--allow-java-google"], None),
            "by the program folder's setting": ([], [("Setup", "Name", "Wayfend"), ("Setup", "AllowJavaGoogleUrls", "1")]),
        }
        for url, admin, on, off in cases:
            mode = ["--admin"] if admin else []
            with self.subTest(url=url, admin=admin, words="on"):
                result = self.explain(*mode, url)
                self.assertIn(f"decision\t{on[0]}\nrule\t{on[1]}\n", result.stdout)
                self.assertEqual(result.returncode, 1 if on[0] == "cancelled" else 0)
                by_word = on[1] in ("popup", "search-engine")
                self.assertEqual(PREFERENCE_LINE in result.stdout, by_word, result.stdout)
            for how, (options, settings) in turned_off.items():
                if settings:
                    self.folder.write_settings(settings)
                    self.addCleanup(self.folder.write_settings, [("Setup", "Name", "Wayfend")])
                with self.subTest(url=url, admin=admin, words="off " + how):
                    result = self.explain(*mode, *options, url)
                    self.assertIn(f"decision\t{off[0]}\nrule\t{off[1]}\n", result.stdout)
                    self.assertNotIn("preference\t", result.stdout)
                if settings:
                    self.folder.write_settings([("Setup", "Name", "Wayfend")])

    def test_a_script_link_on_a_page_off_the_list_stays_a_popup_with_the_rules_off(self):
        result = self.explain("--allow-java-google", "javascript:void(0)", location=OFF_LIST)
        self.assertIn("decision\tcancelled\nrule\tpopup\n", result.stdout)
        self.assertNotIn("preference\t", result.stdout)


class WordRulesOnTheEngine(unittest.TestCase):
    """The guard on the real engine in a real window: listed loopback pages whose addresses hold
    the words are never asked for while the rules are on, and load once the preference is on; a
    page off the list stays refused either way."""

    @classmethod
    def setUpClass(cls):
        cls.listed = LoopbackSite("127.0.0.1")
        cls.unlisted = LoopbackSite("127.0.0.2")
        cls.targets = [cls.listed.url("/java/intro.htm"), cls.listed.url("/wiki/Java_(programming_language)"),
                       cls.listed.url("/classroom/google/"), cls.listed.url("/drive?id=google-doc"),
                       cls.unlisted.url("/plain"), cls.unlisted.url("/java/")]
        # Every page is the same page of links, so that the next link can be clicked wherever
        # the last one led.
        for path in ("/start", "/java/intro.htm", "/wiki/Java_(programming_language)", "/classroom/google/", "/drive"):
            cls.listed.page(path, links_page(path, cls.targets))

    @classmethod
    def tearDownClass(cls):
        cls.listed.close()
        cls.unlisted.close()

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="wayfend-words-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        self.sites = os.path.join(self.dir, "sites.wfd")
        # Listed by its IP key, as a school lists java.com.
        write_sites_list(self.sites, [("Test", "Listed", self.listed.url("/start"))])
        self.listed.forget()
        self.unlisted.forget()

    def start(self, allow_java_google):
        settings = os.path.join(self.dir, "Wayfend.ini")
        plain = f"Setup\tAllowJavaGoogleUrls\t{allow_java_google}\r\n".encode()
        with open(settings, "wb") as out:
            out.write(subprocess.run([WAYFENDCTL, "scramble"], input=plain, check=True, capture_output=True).stdout)
        harness = RunningProcess([HARNESS, "--sites", self.sites, "--settings", settings, self.listed.url("/start")],
                                 dict(os.environ, HOME=self.dir))
        self.addCleanup(harness.stop)
        self.assertIsNotNone(harness.wait_for_line("document: " + self.listed.url("/start")))
        window = find_windows("^Guard Harness$", pid=harness.process.pid)[0]
        return harness, window

    def run_rows(self, allow_java_google, expected):
        harness, window = self.start(allow_java_google)
        for row, (url, outcome) in enumerate(zip(self.targets, expected)):
            with self.subTest(url=url, allow_java_google=allow_java_google):
                click_at(window, 300, row * ROW_HEIGHT + 20)
                if outcome == "loaded":
                    self.assertIsNotNone(harness.wait_for_line("document: " + url), f"{url} did not load")
                else:
                    self.assertIsNotNone(harness.wait_for_line(f"judged: {outcome} cancelled {url}"),
                                         f"{url} was not refused by the {outcome} rule")
        for url, outcome in zip(self.targets, expected):
            site = self.listed if url.startswith(self.listed.url("")) else self.unlisted
            parts = urllib.parse.urlsplit(url)
            path = parts.path + ("?" + parts.query if parts.query else "")
            with self.subTest(asked=url, allow_java_google=allow_java_google):
                self.assertEqual(path in site.requests, outcome == "loaded", site.requests)

    def test_the_word_rules_refuse_listed_pages(self):
        self.run_rows(0, ["popup", "popup", "search-engine", "search-engine", "not-listed", "popup"])

    def test_with_the_preference_on_the_list_alone_judges(self):
        self.run_rows(1, ["loaded", "loaded", "loaded", "loaded", "not-listed", "not-listed"])


if __name__ == "__main__":
    unittest.main()
