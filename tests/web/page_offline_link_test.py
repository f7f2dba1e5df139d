"""A proof as a link and the page with no network, in headless Chromium or Firefox.

A level, a solution and the rule go through "Copy link" and back through the address it gives,
byte for byte, and give the same figures after "Analyse"; links written here by Python's own
zlib open as the page's own do, and those the page makes unpack here to the texts it was given.
In Chromium, the page opened once is reloaded with the server gone and the network cut, and
still analyses. A page rebuilt with one file changed reaches a visitor who had the old one.

Usage: page_offline_link_test.py PAGE_FOLDER BENCH_LEVEL BENCH_SOLUTION [chromium|firefox]
"""

import base64
import json
import pathlib
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browsers

PAGE, BENCH_LEVEL, BENCH_SOLUTION = sys.argv[1:4]
BROWSER = sys.argv[4] if len(sys.argv) > 4 else "chromium"

# The worked examples' level, with CR LF, and a solution whose third letter breaks the strict
# rule; the figures of the solution frame after the correction is answered Yes.
LEVEL = "#######\r\n#@$ . #\r\n#     #\r\n# $ . #\r\n#######\r\n"
WRONG_CASE = "RRDlldRR"
CORRECTED_FIGURES = ["1", "1", "0", "YES", "2", "YES", "8", "4", "2", "2", "2"]
SOLUTION_FIELDS = ["lblSolErrors", "lblCorrections", "lblUnusedMoves", "lblValidSolution",
                   "lblBoxesOnGoal", "lblSolved", "lblMoves", "lblPushes", "lblInLine",
                   "lblChanges", "lblSteps"]
# The name of the page's cache: its version and a digest of its files.
CACHE = re.compile(r"^pushtally-(?P<version>.+)-[0-9a-f]{16}$")
# Clipboard contents that no link is.
NOT_A_LINK = "not a link"


def read_exactly(path):
    with open(path, newline="") as text_file:
        return text_file.read()


def link_fragment(payload):
    """A fragment as the page writes it, from Python's zlib: raw deflate, then base64url."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = packer.compress(json.dumps(payload).encode()) + packer.flush()
    return "#v1=" + base64.urlsafe_b64encode(packed).decode().rstrip("=")


def link_payload(address):
    """What a link's fragment unpacks to, read by Python's zlib."""
    version, _, data = address.partition("#")[2].partition("=")
    assert version == "v1", address
    packed = base64.urlsafe_b64decode(data + "=" * (-len(data) % 4))
    return json.loads(zlib.decompress(packed, -15))


class PageTestCase(browsers.PageDriving, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = browsers.start_server(PAGE)
        cls.profile = tempfile.mkdtemp(prefix="pushtally-link-%s-" % BROWSER)
        cls.browser = browsers.start(BROWSER, cls.profile)
        cls.address = browsers.page_address(cls.server)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.profile, ignore_errors=True)

    def open_page(self, address):
        # From another page, so that an address differing only in its fragment loads anew.
        self.browser.get("about:blank")
        super().open_page(address)

    def put_texts(self, level, solution):
        """The texts into the areas as an opened file puts them, whole and exactly."""
        self.run_js("window.pushtally.areas.get('txtGivenMap').replaceAll(arguments[0]);"
                    "window.pushtally.areas.get('txtSolution').replaceAll(arguments[1]);",
                    level, solution)

    def is_free_rule(self):
        # The label shows at start the strict rule, in its caption of the control table.
        return self.run_js("""
            const strict = window.pushtally.layout.controls.find(
                (control) => control.name === 'lblLuRdOption').caption;
            return document.getElementById('lblLuRdOption').textContent !== strict;""")

    def figures(self):
        """Every value label, and the board and useful level the run left."""
        return self.run_js("""
            const page = window.pushtally;
            const values = page.layout.controls.filter((control) => control.rightAligned
                                                        && control.kind === 'label');
            const shown = Object.fromEntries(values.map((control) => [
                control.name, document.getElementById(control.name).textContent]));
            shown.board = page.areas.get('txtSolutionControl').text();
            shown.useful = page.areas.get('txtUsedMap').text();
            return shown;""")

    def analyse(self, answer_yes=False):
        self.element("btnAnalyse").click()
        if answer_yes:
            self.wait_for("document.getElementById('btnModalYes') !== null")
            self.element("btnModalYes").click()
        self.wait_for("!window.pushtally.isRunning", 60)


class ProofLinkTest(PageTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if BROWSER == "chromium":
            # Headless Chromium keeps the clipboard for a page that may use it.
            cls.browser.execute_cdp_cmd("Browser.grantPermissions", {
                "origin": cls.address.rsplit("/", 1)[0],
                "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    def set_clipboard(self, text):
        if BROWSER == "firefox":
            self.browser.set_clipboard_text(text)
        else:
            self.browser.set_script_timeout(10)
            self.browser.execute_async_script(
                "navigator.clipboard.writeText(arguments[0]).then(arguments[1]);", text)

    def clipboard(self):
        if BROWSER == "firefox":
            return self.browser.clipboard_text()
        return self.browser.execute_async_script(
            "navigator.clipboard.readText().then(arguments[0], () => arguments[0](null));")

    def copy_link(self):
        """Presses "Copy link" and gives the address it put on the clipboard."""
        self.set_clipboard(NOT_A_LINK)
        self.element("cmdCopyLink").click()
        deadline = time.monotonic() + 30
        while (copied := self.clipboard()) == NOT_A_LINK:
            if time.monotonic() > deadline:
                self.fail("no link on the clipboard after 30 s")
            time.sleep(0.05)
        return copied

    def assert_round_trip(self, level, solution, is_free, answer_yes):
        """The texts and the rule through a link, and the figures of both pages after
        "Analyse"."""
        self.open_page(self.address)
        self.put_texts(level, solution)
        if is_free:
            self.element("lblLuRdOption").click()
        address = self.copy_link()
        self.assertTrue(address.startswith(self.address + "#v1="), address[:200])
        self.assertEqual(link_payload(address),
                         {"level": level, "solution": solution, "LuRdOption": 0 if is_free else 1})
        self.analyse(answer_yes)
        figures = self.figures()

        self.open_page(address)
        self.assertEqual(self.area_text("txtGivenMap"), level)
        self.assertEqual(self.area_text("txtSolution"), solution)
        self.assertEqual(self.is_free_rule(), is_free)
        # Nothing analysed until "Analyse" is pressed.
        self.assertEqual(self.text("lblMoves"), "")
        self.assertEqual(self.text("lblValidMap"), "")
        self.analyse(answer_yes)
        self.assertEqual(self.figures(), figures)
        return figures

    def test_worked_examples_round_trip(self):
        cases = [  # level, solution, free rule, the question answered Yes, the solution's figures
            (LEVEL, WRONG_CASE, False, True, CORRECTED_FIGURES),
            (LEVEL, WRONG_CASE, True, False, None),
            # Lone CRs, LFs and CR LFs mixed, in both texts.
            (LEVEL.replace("\r\n", "\r", 2), "RR\r\ndl\rld\nRR\r\n", False, False, None),
        ]
        for level, solution, is_free, answer_yes, expected in cases:
            with self.subTest(solution=solution, is_free=is_free):
                figures = self.assert_round_trip(level, solution, is_free, answer_yes)
                if expected:
                    self.assertEqual([figures[name] for name in SOLUTION_FIELDS], expected)

    def test_the_longest_input_round_trips(self):
        level, solution = read_exactly(BENCH_LEVEL), read_exactly(BENCH_SOLUTION)
        self.assertEqual(len(solution.strip()), 32766)
        figures = self.assert_round_trip(level, solution, False, False)
        self.assertEqual(figures["lblMoves"], "32766")
        self.assertEqual(figures["lblValidSolution"], "YES")

    def test_a_link_written_elsewhere_opens(self):
        # The format as documented, packed by Python's zlib rather than by the page.
        level = "#####\n#@$.#\r#####\r\n"
        self.open_page(self.address + link_fragment(
            {"level": level, "solution": "R", "LuRdOption": 0}))
        self.assertEqual(self.area_text("txtGivenMap"), level)
        self.assertEqual(self.area_text("txtSolution"), "R")
        self.assertTrue(self.is_free_rule())
        self.analyse()
        self.assertEqual(self.text("lblSolved"), "YES")

    def test_a_text_too_long_for_a_link_gets_a_message(self):
        # Letters in no order that deflate could shorten much: some 300 KB compressed.
        letters = random.Random(29).choices("abcdefghijklmnopqrstuvwxyz0123456789", k=400000)
        self.open_page(self.address)
        self.put_texts(LEVEL, "".join(letters))
        self.set_clipboard(NOT_A_LINK)
        self.element("cmdCopyLink").click()
        self.wait_for("document.getElementById('btnModalOK') !== null")
        message = self.run_js("return document.querySelector('.modal-message').textContent")
        self.assertRegex(message, r"^The level and the solution are too long for a link: "
                                  r"compressed, they take [\d,]+ KB, and a link holds at "
                                  r"most 64 KB\. Share the files instead\.$")
        self.element("btnModalOK").click()
        self.assertEqual(self.clipboard(), NOT_A_LINK)

    def test_a_refused_clipboard_shows_the_link_to_copy_by_hand(self):
        self.open_page(self.address)
        self.put_texts(LEVEL, WRONG_CASE)
        self.run_js("navigator.clipboard.writeText = () => Promise.reject("
                    "new DOMException('refused', 'NotAllowedError'));")
        self.element("cmdCopyLink").click()
        self.wait_for("document.getElementById('txtLink') !== null")
        self.assertEqual(self.browser.switch_to.active_element.get_attribute("id"), "txtLink")
        address = self.element("txtLink").get_attribute("value")
        self.assertEqual(self.run_js("const field = document.getElementById('txtLink');"
                                     "return [field.selectionStart, field.selectionEnd];"),
                         [0, len(address)])
        self.assertEqual(link_payload(address),
                         {"level": LEVEL, "solution": WRONG_CASE, "LuRdOption": 1})
        self.element("btnModalOK").click()
        self.assertEqual(self.browser.switch_to.active_element.get_attribute("id"), "cmdCopyLink")

    def test_a_link_opens_from_the_file_system(self):
        # No service worker there; the page loads as it stands and reads its address.
        address = (pathlib.Path(PAGE).resolve() / "pushtally.html").as_uri()
        self.open_page(address + link_fragment(
            {"level": LEVEL, "solution": WRONG_CASE, "LuRdOption": 1}))
        self.assertEqual(self.area_text("txtGivenMap"), LEVEL)
        self.analyse(answer_yes=True)
        self.assertEqual([self.text(name) for name in SOLUTION_FIELDS], CORRECTED_FIGURES)

    def test_a_link_opened_during_a_run_fills_the_areas_when_it_ends(self):
        self.open_page(self.address)
        self.put_texts(LEVEL, "du" * 200 + "RRdlldRR")
        slow_down = self.element("txtSlowDown")
        slow_down.clear()
        slow_down.send_keys("100")
        self.element("btnAnalyse").click()
        self.wait_for("!document.getElementById('cmdSlowDown').hidden")
        # Two links pasted into the address bar in turn: the address bar shows the last.
        level = "#####\n#@$.#\n#####\n"
        for solution in ["L", "R"]:
            self.run_js("location.hash = arguments[0]",
                        link_fragment({"level": level, "solution": solution, "LuRdOption": 0}))
        self.wait_for("document.getElementById('runStatus').textContent !== ''")
        self.assertEqual(self.text("runStatus"),
                         "The link opened fills the areas when the run ends.")
        self.assertEqual(self.area_text("txtGivenMap"), LEVEL)
        self.element("cmdSlowDown").click()
        self.wait_for("document.getElementById('runStatus').textContent.includes('link')", 60)
        self.assertEqual(self.text("runStatus"), "Solution valid, 408 moves, 4 pushes. "
                                                 "The link opened during the run fills the areas "
                                                 "now.")
        self.assertEqual(self.area_text("txtGivenMap"), level)
        self.assertEqual(self.area_text("txtSolution"), "R")
        self.assertTrue(self.is_free_rule())
        # Ready for "Analyse", as after a link opened at any other time.
        self.assertEqual(self.text("lblMoves"), "")
        self.analyse()
        self.assertEqual(self.text("lblSolved"), "YES")

    def copy_from(self, folder, is_clipboard_refused):
        """Presses "Copy link" in the page opened from the file in the folder, and gives the
        address it copied and the message it showed, if any."""
        self.open_page((pathlib.Path(folder).resolve() / "pushtally.html").as_uri())
        self.put_texts(LEVEL, WRONG_CASE)
        # The clipboard as the page meets it; a test reads back what it took.
        self.run_js("navigator.clipboard.writeText = (text) => {"
                    "    window.copied = text;"
                    "    return arguments[0] ? Promise.reject(new DOMException('refused', "
                    "                                                          'NotAllowedError'))"
                    "                        : Promise.resolve(); };", is_clipboard_refused)
        self.element("cmdCopyLink").click()
        self.wait_for("document.getElementById('btnModalOK') !== null"
                      " || document.getElementById('runStatus').textContent !== ''")
        is_message_shown = self.run_js("return document.getElementById('btnModalOK') !== null")
        message = self.run_js("return document.querySelector('.modal-message').textContent") \
            if is_message_shown else None
        if is_clipboard_refused:
            copied = self.element("txtLink").get_attribute("value")
        else:
            copied = self.run_js("return window.copied")
        if is_message_shown:
            self.element("btnModalOK").click()
        return copied, message

    def test_a_link_copied_from_the_file_system_says_it_opens_only_there(self):
        page = (pathlib.Path(PAGE).resolve() / "pushtally.html").as_uri()
        for is_clipboard_refused, message in [
                (False, "Link copied. It opens only on this computer, where the page's file is."),
                (True, "The browser keeps the clipboard from the page. Copy the link below "
                       "(Ctrl+C) and share it. It opens only on this computer, where the page's "
                       "file is.")]:
            with self.subTest(is_clipboard_refused=is_clipboard_refused):
                copied, shown = self.copy_from(PAGE, is_clipboard_refused)
                self.assertTrue(copied.startswith(page + "#v1="), copied)
                self.assertEqual(shown, message)
                self.assertEqual(link_payload(copied),
                                 {"level": LEVEL, "solution": WRONG_CASE, "LuRdOption": 1})
        # Served, the link is the page's own address, and nothing more is said.
        self.open_page(self.address)
        self.put_texts(LEVEL, WRONG_CASE)
        self.assertTrue(self.copy_link().startswith(self.address + "#v1="))
        self.assertEqual(self.text("runStatus"), "Link copied")
        self.assertFalse(self.run_js("return document.getElementById('btnModalOK') !== null"))

    def test_a_link_copied_from_the_file_system_leads_to_the_page_on_the_web_if_built_so(self):
        # The page as a build given its address on the web writes it, in a folder of the test's.
        folder = tempfile.mkdtemp(prefix="pushtally-published-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        shutil.copytree(PAGE, folder, dirs_exist_ok=True)
        published = "https://example.org/pushtally/pushtally.html"
        html = pathlib.Path(folder, "pushtally.html")
        html.write_text(html.read_text().replace(
            "</head>", '<link rel="canonical" href="%s">\n</head>' % published))
        copied, shown = self.copy_from(folder, False)
        self.assertTrue(copied.startswith(published + "#v1="), copied)
        self.assertIsNone(shown)
        self.assertEqual(self.text("runStatus"), "Link copied")
        self.assertEqual(link_payload(copied),
                         {"level": LEVEL, "solution": WRONG_CASE, "LuRdOption": 1})

    def test_a_malformed_link_gets_a_message_and_the_page_stays_usable(self):
        whole = link_fragment({"level": LEVEL, "solution": WRONG_CASE, "LuRdOption": 1})
        damaged = "This link to a level and a solution is damaged or cut short, and cannot be read."
        cases = [
            ("#v1=not*base64", damaged),
            ("#v1=AAAA", damaged),  # a stored block whose length and its complement disagree
            (whole[:len(whole) // 2], damaged),
            (link_fragment(["a list", "of texts"]), damaged),
            (link_fragment({"level": LEVEL, "LuRdOption": 1}), damaged),
            (link_fragment({"level": LEVEL, "solution": "R", "LuRdOption": 2}), damaged),
            ("#v2=" + whole[4:], "This link was made by another version of Pushtally (v2), "
                                 "whose links this page cannot read."),
            ("#top", "This address does not hold a link to a level and a solution."),
        ]
        for fragment, message in cases:
            with self.subTest(fragment=fragment):
                self.open_page(self.address + fragment)
                self.wait_for("document.getElementById('btnModalOK') !== null")
                self.assertEqual(
                    self.run_js("return document.querySelector('.modal-message').textContent"),
                    message + " The areas are left as they were.")
                self.assertEqual(self.run_js(
                    "return document.querySelector('.modal-title').textContent"), "Open link")
                self.element("btnModalOK").click()
                self.assertEqual(self.area_text("txtGivenMap"), "")
                self.assertFalse(self.is_free_rule())
        # The page goes on: typing reaches the level, and a link then opened fills it.
        self.element("txtGivenMap").send_keys("#")
        self.assertEqual(self.area_text("txtGivenMap"), "#")
        self.run_js("location.hash = arguments[0]", whole)
        self.wait_for("window.pushtally.areas.get('txtSolution').text() !== ''")
        self.assertEqual(self.area_text("txtGivenMap"), LEVEL)
        self.analyse(answer_yes=True)
        self.assertEqual([self.text(name) for name in SOLUTION_FIELDS], CORRECTED_FIGURES)


@unittest.skipIf(BROWSER != "chromium", "the network is cut through Chromium's DevTools protocol")
class OfflineTest(PageTestCase):
    def test_the_page_opens_and_analyses_with_no_network(self):
        self.open_page(self.address)
        self.wait_for("navigator.serviceWorker.controller !== null")
        self.browser.set_script_timeout(10)
        caches = self.browser.execute_async_script("caches.keys().then(arguments[0]);")
        about = self.element("Label28").get_attribute("title")  # "Pushtally 1.0.0, a ..."
        version = about.split()[1].rstrip(",")
        self.assertEqual(len(caches), 1, caches)
        self.assertRegex(caches[0], r"^pushtally-%s-[0-9a-f]{16}$" % version.replace(".", r"\."))
        # What Chromium asks of a page before it offers to install it: a manifest it reads, with
        # a name, a start, a display and icons large enough.
        self.assertEqual(self.browser.execute_cdp_cmd("Page.getAppManifest", {})["errors"], [])
        self.assertEqual(self.browser.execute_cdp_cmd("Page.getInstallabilityErrors", {}),
                         {"installabilityErrors": []})

        # No server, and no network either.
        self.server.shutdown()
        self.server.server_close()
        self.browser.execute_cdp_cmd("Network.enable", {})
        self.browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        self.browser.refresh()
        self.wait_for("document.body.dataset.ready === 'true'")
        self.assertFalse(self.browser.execute_async_script(
            "fetch('not_kept.txt').then(() => arguments[0](true), () => arguments[0](false));"))

        self.put_texts(LEVEL, WRONG_CASE)
        self.analyse(answer_yes=True)
        self.assertEqual([self.text(name) for name in SOLUTION_FIELDS], CORRECTED_FIGURES)


class NewBuildTest(PageTestCase):
    def test_a_new_build_reaches_a_visitor_who_had_the_old_one(self):
        # A copy of the page in a folder of the test's own, visited once; then one file of it
        # changes and its worker is written again as the build writes it, under the same version.
        folder = tempfile.mkdtemp(prefix="pushtally-update-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        shutil.copytree(PAGE, folder, dirs_exist_ok=True)
        server = browsers.start_server(folder)
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        address = browsers.page_address(server)
        self.open_page(address)
        self.wait_for("navigator.serviceWorker.controller !== null")
        self.browser.set_script_timeout(30)
        [old] = self.browser.execute_async_script("caches.keys().then(arguments[0]);")
        built = CACHE.search(old)

        self.assertIsNone(self.run_js("return window.rebuilt"))
        with open(pathlib.Path(folder, "proof_link.js"), "a") as script:
            script.write("window.rebuilt = true;\n")
        worker = pathlib.Path(folder, "service_worker.js").read_text()
        files = re.search(r"const pageFiles = '([^']*)'", worker).group(1)
        source = pathlib.Path(__file__).resolve().parents[2] / "web" / "page"
        subprocess.run([shutil.which("cmake"), "-DFOLDER=" + folder,
                        "-DVERSION=" + built.group("version"), "-DFILES=" + files,
                        "-DTEMPLATE=%s" % (source / "service_worker.js"),
                        "-P", str(source / "service_worker.cmake")], check=True)

        # The visitor comes back: the browser looks for a new worker as the page loads, and the
        # new one, once it has filled its cache and taken over, drops the old cache. The page
        # loaded after that runs the new file.
        self.open_page(address)
        deadline = time.monotonic() + 30
        while old in (names := self.browser.execute_async_script(
                "caches.keys().then(arguments[0]);")):
            if time.monotonic() > deadline:
                self.fail("the caches 30 s after the visit: %s" % names)
            time.sleep(0.1)
        [new] = names
        self.assertEqual(CACHE.search(new).group("version"), built.group("version"))
        self.open_page(address)
        self.assertTrue(self.run_js("return window.rebuilt"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
