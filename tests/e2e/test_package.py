"""The Debian package, made from this build by cpack: Debian's own checks (lintian, the desktop
entries' and the AppStream metadata's validators; a check whose tool is missing is skipped,
saying so), what the package's programs need to start, and a whole life of the package in a
dpkg root of the test's own (install, an upgrade over itself with the administrator's changed
files, removal, a new install, purge), whose installed program is started on the test's
display. Installing takes root, as dpkg sets owners: elsewhere that test is skipped."""

import glob
import gzip
import hashlib
import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest

from wayfend_e2e import PROGRAM_DIR, RunningProcess, find_windows, request_close

CPACK_CONFIG = os.environ.get("WAYFEND_CPACK_CONFIG", os.path.join(PROGRAM_DIR, "..", "CPackConfig.cmake"))
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
ADMINISTRATOR_FILES = ("Wayfend.ini", "wayfend.wfd")


def tool(name, package):
    """The path of a checking tool, or the test is skipped, naming the Debian package."""
    path = shutil.which(name)
    if path is None:
        raise unittest.SkipTest(f"{name} is not installed (Debian package {package})")
    return path


def read(path):
    with open(path, "rb") as file:
        return file.read()


WORK = None  # the folder of the package made for this file's tests, and its files unpacked
DEB = None
TREE = None


def setUpModule():
    global WORK, DEB, TREE
    WORK = tempfile.mkdtemp(prefix="wayfend-package-")
    unittest.addModuleCleanup(shutil.rmtree, WORK, True)
    made = subprocess.run(["cpack", "--config", CPACK_CONFIG, "-B", WORK], capture_output=True, text=True)
    if made.returncode != 0:
        raise AssertionError(f"cpack failed:\n{made.stdout}{made.stderr}")
    (DEB,) = glob.glob(os.path.join(WORK, "wayfend_*.deb"))
    TREE = os.path.join(WORK, "tree")
    subprocess.run(["dpkg-deb", "--extract", DEB, TREE], check=True)


class PackageTestCase(unittest.TestCase):
    def path(self, *parts):
        return os.path.join(TREE, *parts)


class DebianChecks(PackageTestCase):
    def test_lintian_finds_no_error_and_no_warning(self):
        lintian = tool("lintian", "lintian")
        run = subprocess.run([lintian, "--display-info", DEB], capture_output=True, text=True)
        findings = [line for line in run.stdout.splitlines() if line.startswith(("E:", "W:"))]
        self.assertEqual(findings, [], run.stdout)

    def test_every_desktop_entry_is_valid(self):
        validate = tool("desktop-file-validate", "desktop-file-utils")
        entries = glob.glob(self.path("usr", "share", "**", "*.desktop"), recursive=True)
        self.assertEqual(sorted(os.path.relpath(entry, TREE) for entry in entries),
                         ["usr/share/applications/wayfend.desktop", "usr/share/xsessions/wayfend.desktop"])
        for entry in entries:
            with self.subTest(entry=os.path.relpath(entry, TREE)):
                run = subprocess.run([validate, entry], capture_output=True, text=True)
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                self.assertNotRegex(run.stdout + run.stderr, r"(error|warning):")

    def test_appstream_metadata_is_valid(self):
        appstreamcli = tool("appstreamcli", "appstream")
        (metainfo,) = glob.glob(self.path("usr", "share", "metainfo", "*.metainfo.xml"))
        run = subprocess.run([appstreamcli, "validate", "--no-net", metainfo], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        # The metadata and the desktop entry it names, together as a software centre reads them.
        run = subprocess.run([appstreamcli, "validate-tree", "--no-net", TREE], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)


class Contents(PackageTestCase):
    def test_programs_are_stripped_and_the_digest_is_the_stripped_program_s(self):
        folder = self.path("opt", "wayfend")
        self.assertEqual(read(os.path.join(folder, "wayfend.sha256")).decode().strip(),
                         hashlib.sha256(read(os.path.join(folder, "wayfend"))).hexdigest())
        for program in ("wayfend", "wayfendctl"):
            with self.subTest(program=program):
                headers = subprocess.run(["readelf", "--section-headers", "--wide", os.path.join(folder, program)],
                                         capture_output=True, text=True, check=True).stdout
                sections = re.findall(r"\] (\.\S+)", headers)
                self.assertIn(".text", sections)
                self.assertEqual([name for name in sections if name == ".symtab" or name.startswith(".debug_")], [])

    def test_icon_in_the_hicolor_sizes(self):
        for size in ICON_SIZES:
            with self.subTest(size=size):
                header = read(self.path("usr", "share", "icons", "hicolor", f"{size}x{size}", "apps", "wayfend.png"))[:24]
                self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual(struct.unpack(">II", header[16:24]), (size, size))

    def test_manual_pages_name_every_command_and_option_the_programs_list(self):
        for program, help_option in (("wayfend", "--help-all"), ("wayfendctl", "--help")):
            with self.subTest(program=program):
                listed = subprocess.run([self.path("opt", "wayfend", program), help_option], capture_output=True,
                                        text=True, check=True).stdout
                page = gzip.decompress(read(self.path("usr", "share", "man", "man1", f"{program}.1.gz"))).decode()
                page = re.sub(r"\\f[BIRP]", "", page).replace("\\-", "-")
                # A command is the lower-case words that begin a line of the list.
                names = re.findall(r"^  ([a-z]+(?: [a-z]+)*)\b", listed, re.MULTILINE)
                names += re.findall(r"--[a-z][a-z-]*", listed)
                self.assertTrue(names)
                self.assertEqual([name for name in names if name not in page], [])

    def test_administrator_files_are_defaults_outside_the_program_folder(self):
        # A file of the package in the program folder would be replaced by every upgrade.
        for name in ADMINISTRATOR_FILES:
            with self.subTest(name=name):
                self.assertFalse(os.path.lexists(self.path("opt", "wayfend", "1033", name)))
                self.assertEqual(read(self.path("usr", "share", "wayfend", name)),
                                 read(os.path.join(PROGRAM_DIR, "1033", name)))
        self.assertFalse(os.path.exists(self.path("DEBIAN", "conffiles")))


class LifeOfThePackage(PackageTestCase):
    """dpkg with a root of its own: the maintainer scripts run without a chroot and work under
    DPKG_ROOT, as Debian's chrootless mode expects; the programs run from that root."""

    def setUp(self):
        if os.geteuid() != 0:
            self.skipTest("installing a package takes root (dpkg sets the files' owners)")
        tool("dpkg", "dpkg")
        self.root = tempfile.mkdtemp(prefix="wayfend-dpkg-root-")
        self.addCleanup(shutil.rmtree, self.root, True)
        admin = os.path.join(self.root, "var", "lib", "dpkg")
        os.makedirs(os.path.join(admin, "info"))
        os.makedirs(os.path.join(admin, "updates"))
        for name in ("status", "available"):
            open(os.path.join(admin, name), "w").close()
        # Another program's folder in /opt, which the package must leave alone.
        os.makedirs(self.at("opt", "other"))
        with open(self.at("opt", "other", "keep"), "w") as keep:
            keep.write("another program's file\n")
        self.resources = self.at("opt", "wayfend", "1033")
        self.kept = self.at("var", "lib", "wayfend")

    def at(self, *parts):
        return os.path.join(self.root, *parts)

    def dpkg(self, *args):
        """dpkg's output; it must have run without a warning. The dependencies are the host's
        packages, which this root does not hold."""
        # dpkg looks for ldconfig and start-stop-daemon on the PATH, which a root shell need not hold.
        env = dict(os.environ, PATH=os.environ.get("PATH", "") + ":/usr/sbin:/sbin")
        run = subprocess.run(["dpkg", f"--root={self.root}", "--force-script-chrootless", "--force-depends",
                              "--log=/dev/null", *args], capture_output=True, text=True, env=env)
        output = run.stdout + run.stderr
        self.assertEqual(run.returncode, 0, output)
        self.assertNotIn("warning", output, output)
        return output

    def wayfendctl(self, *args):
        return subprocess.run([self.at("opt", "wayfend", "wayfendctl"), *args], capture_output=True, text=True,
                              check=True).stdout

    def display_name(self):
        return self.wayfendctl("settings", "get", os.path.join(self.resources, "Wayfend.ini"), "Setup", "Name").strip()

    def assert_starts_as(self, caption):
        program = RunningProcess([self.at("opt", "wayfend", "wayfend")])
        try:
            windows = find_windows(f"^{caption}$", pid=program.process.pid)
            self.assertTrue(windows, f"the installed program's window did not appear; it wrote: {program.lines}")
            request_close(windows[0])
            self.assertEqual(program.wait(), 0)
        finally:
            program.stop()

    def test_install_upgrade_remove_install_purge(self):
        self.dpkg("--install", DEB)
        for name in ADMINISTRATOR_FILES:
            with self.subTest("a first install gets the defaults", name=name):
                path = os.path.join(self.resources, name)
                self.assertEqual(read(path), read(self.at("usr", "share", "wayfend", name)))
                self.assertEqual(os.stat(path).st_mode & 0o7777, 0o644)
        self.assertEqual(self.display_name(), "Wayfend")

        # The administrator's own files, then an upgrade over the same version.
        self.wayfendctl("settings", "set", os.path.join(self.resources, "Wayfend.ini"), "Setup", "Name", "Lab 3")
        plain = os.path.join(self.root, "lab-sites.tsv")
        with open(plain, "w") as sites:
            sites.write("Lab\tMaths\thttp://127.0.0.1:8080/maths\n")
        self.wayfendctl("sites", "import", plain, os.path.join(self.resources, "wayfend.wfd"))
        sites_list = read(os.path.join(self.resources, "wayfend.wfd"))
        self.dpkg("--install", DEB)
        self.assertEqual(self.display_name(), "Lab 3")
        self.assertEqual(read(os.path.join(self.resources, "wayfend.wfd")), sites_list)
        # The stripped program passes its start-up check and reads the kept settings.
        self.assert_starts_as("Lab 3")
        # wayfendctl on the PATH finds the program folder through its link.
        self.assertEqual(os.readlink(self.at("usr", "bin", "wayfendctl")), "/opt/wayfend/wayfendctl")

        # A removal keeps the administrator's files, outside the program folder, which goes.
        self.dpkg("--remove", "wayfend")
        self.assertFalse(os.path.lexists(self.at("opt", "wayfend")))
        self.assertEqual(sorted(os.listdir(self.kept)), sorted(ADMINISTRATOR_FILES))
        self.assertEqual(read(os.path.join(self.kept, "wayfend.wfd")), sites_list)

        # A new install puts them back.
        self.dpkg("--install", DEB)
        self.assertEqual(self.display_name(), "Lab 3")
        self.assertFalse(os.path.lexists(self.kept))

        # Purging leaves nothing of Wayfend, and /opt with the other program's folder.
        self.dpkg("--purge", "wayfend")
        for gone in (("opt", "wayfend"), ("var", "lib", "wayfend"), ("usr", "share", "wayfend"), ("usr", "bin")):
            with self.subTest("gone after purge", path="/".join(gone)):
                self.assertFalse(os.path.lexists(self.at(*gone)))
        self.assertEqual(os.listdir(self.at("opt")), ["other"])
        self.assertTrue(os.path.isfile(self.at("opt", "other", "keep")))


if __name__ == "__main__":
    unittest.main()
