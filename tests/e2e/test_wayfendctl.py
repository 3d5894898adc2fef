"""wayfendctl for an administrator who has only a terminal: its version, the settings keys it
lists, explain in plain words (which rule refused, why, and what would admit the URL), and the
start page's view judged with its own home page admitted, as the program does."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from wayfend_e2e import WAYFENDCTL, ProgramFolder, write_sites_list

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src")


def wayfendctl(*args):
    return subprocess.run([WAYFENDCTL, *args], capture_output=True, text=True, timeout=10)


class VersionAndKeys(unittest.TestCase):

    def test_version_is_printed_with_success(self):
        result = wayfendctl("--version")
        self.assertEqual(result.returncode, 0)
        self.assertRegex(result.stdout, r"^wayfendctl \d+\.\d+\.\d+\n$")

    def test_every_key_the_program_reads_or_writes_is_listed_with_its_meaning(self):
        used = set()
        pattern = re.compile(r'(?:Get|Put)(?:Setting)?(?:Int|String)\("(\w+)", "(\w+)"')
        for folder, _, names in os.walk(SOURCE):
            for name in names:
                if name.endswith(".cpp"):
                    with open(os.path.join(folder, name), encoding="utf-8") as source:
                        for match in pattern.finditer(source.read()):
                            used.add((match.group(1), match.group(2)))
        self.assertIn(("Setup", "AllowPrint"), used)
        result = wayfendctl("settings", "keys")
        self.assertEqual(result.returncode, 0)
        listed = {}
        for line in result.stdout.splitlines():
            section, key, kind, default, meaning = line.split("\t")
            self.assertTrue(kind and default and meaning, line)
            listed[(section, key)] = (kind, default)
        self.assertEqual(used - set(listed), set())
        self.assertEqual(listed[("Setup", "AllowPrint")], ("flag (0 or 1)", "1"))
        self.assertEqual(listed[("Setup", "SitesFile")], ("text", "wayfend.wfd"))
        self.assertIn(("RequiredFiles", "File01, File02, ..."), listed)


class ExplainInPlainWords(unittest.TestCase):

    def setUp(self):
        folder = tempfile.mkdtemp(prefix="wayfend-ctl-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        self.sites = os.path.join(folder, "sites.wfd")
        write_sites_list(self.sites, [("School", "Listed", "http://127.0.0.1/"),
                                      ("School", "Java", "http://127.0.0.3/java/")])

    def test_each_rule_says_why_and_what_would_admit_the_address(self):
        cases = [
            # (URL, options, exit status, lines the answer holds)
            ("http://127.0.0.1/page", [], 0, ["Allowed: http://127.0.0.1/page", "passed every rule"]),
            ("http://shop.example.org:8080/a", [], 1,
             ["Refused: http://shop.example.org:8080/a", "host key example.org:8080",
              "add a website whose address has the host key example.org:8080 (for example "
              "http://example.org:8080/)"]),
            ("http://127.0.0.3/java/", [], 1,
             ['contains "java", which is refused as a popup', "Setup AllowJavaGoogleUrls = 1",
              'Allow listed addresses that contain "java" or "google"']),
            ("http://127.0.0.3/java/", ["--allow-java-google"], 0, ["Allowed: http://127.0.0.3/java/"]),
            ("http://127.0.0.1/?q=google", [], 1, ['contains "google", which is refused as a search engine']),
            ("mailto:teacher@127.0.0.1", [], 1, ["e-mail links are switched off", "Setup AllowMailTo = 1"]),
            # Allowed e-mail links are judged by the list, where an address without a host has no key.
            ("mailto:teacher@127.0.0.1", ["--allow-mailto"], 1, ["has no host key"]),
            ("http://127.0.0.1/setup.exe", [], 1, ["downloads are never allowed"]),
            ("javascript:go('http://127.0.0.9/A.htm')", [], 1,
             ["judged in its place", "host key 127.0.0.9"]),
            ("about:blank", [], 0, ["blank page is always allowed"]),
            ("http://example.org/", ["--admin"], 0, ["administrator mode admits every address"]),
        ]
        for url, options, status, lines in cases:
            with self.subTest(url=url, options=options):
                result = wayfendctl("explain", "--sites", self.sites, "--location", "http://127.0.0.1/", *options, url)
                self.assertEqual(result.returncode, status, result.stdout + result.stderr)
                for line in lines:
                    self.assertIn(line, result.stdout)
                self.assertNotIn("\t", result.stdout)

    def test_porcelain_keeps_the_lines_for_scripts(self):
        result = wayfendctl("explain", "--porcelain", "--sites", self.sites, "http://example.org/")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, "admission\trefused\thttp://example.org/\ndecision\tcancelled\n"
                                        "rule\tnot-listed\nsound\t1\nback\tno\n")


class ExplainTheStartPagesView(unittest.TestCase):
    """The start page's view admits its home page's host key beside the list's, as the program does."""

    def setUp(self):
        self.folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend"),
                                              ("Setup", "Welcome", "http://127.0.0.7:8080/start.htm")])
        self.addCleanup(self.folder.remove)
        write_sites_list(os.path.join(self.folder.resources, "wayfend.wfd"), [("School", "Listed", "http://127.0.0.1/")])

    def decide(self, *args):
        result = wayfendctl("explain", "--porcelain", "--program-folder", self.folder.path, "--html-view", *args)
        rule = re.search(r"^rule\t(.*)$", result.stdout, re.M)
        return result.returncode, rule.group(1) if rule else result.stderr

    def test_the_home_pages_own_key_is_admitted(self):
        local_home = "file://" + os.path.join(self.folder.resources, "html", "welcome.htm")
        local_page = "file://" + os.path.join(self.folder.resources, "html", "empty.htm")
        cases = [
            # (options, URL, exit status, rule)
            ([], "http://127.0.0.7:8080/start.htm", 0, "home-page"),
            ([], "http://127.0.0.7:8080/other.htm", 0, "allowed"),
            ([], "http://127.0.0.8:8080/", 1, "not-listed"),
            (["--home", "welcome.htm"], local_home, 0, "home-page"),
            (["--home", "welcome.htm"], local_page, 0, "allowed"),
            (["--home", "welcome.htm"], "http://127.0.0.7:8080/other.htm", 1, "not-listed"),
        ]
        for options, url, status, rule in cases:
            with self.subTest(options=options, url=url):
                self.assertEqual(self.decide(*options, url), (status, rule))


if __name__ == "__main__":
    unittest.main()
