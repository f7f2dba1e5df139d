"""The page served on localhost and the browsers that open it, headless or in windows of their
own, for its tests and its benchmarks."""

import contextlib
import functools
import http.server
import shutil
import socketserver
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

import marionette

NAMES = ["chromium", "firefox"]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


def start_server(folder):
    """Serves the folder on a free port of 127.0.0.1 until the server's shutdown()."""
    handler = functools.partial(QuietHandler, directory=folder)
    server = socketserver.TCPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def page_address(server):
    return "http://127.0.0.1:%d/pushtally.html" % server.server_address[1]


def start_chromium(profile, headless=True):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in (["--headless"] if headless else []) + [
            "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--user-data-dir=" + profile, "--window-size=900,700", "--window-position=0,0"]:
        options.add_argument(argument)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def start(name, profile, headless=True):
    """The named browser with a new profile in the given folder; one that is not headless opens
    its window on the display that DISPLAY names."""
    if name == "firefox":
        return marionette.Firefox(profile, headless=headless)
    return start_chromium(profile, headless)


@contextlib.contextmanager
def started(name, purpose, headless=True):
    """The named browser with a new profile in a folder of its own, named after the purpose;
    the browser quits and the folder goes when the block ends."""
    profile = tempfile.mkdtemp(prefix="pushtally-%s-%s-" % (purpose, name))
    try:
        browser = start(name, profile, headless)
        try:
            yield browser
        finally:
            browser.quit()
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def verdict_after_click(browser):
    """Clicks "Analyse" and gives the milliseconds until the verdict shows."""
    return browser.execute_async_script("""
        const done = arguments[arguments.length - 1];
        const verdict = document.getElementById('lblValidSolution');
        const start = performance.now();
        new MutationObserver((changes, observer) => {
            if (verdict.textContent !== '') {
                observer.disconnect();
                done(performance.now() - start);
            }
        }).observe(verdict, {childList: true, characterData: true, subtree: true});
        document.getElementById('btnAnalyse').click();
    """)


class PageDriving:
    """What a page test does to the page in `self.browser`, whichever the browser."""

    def open_page(self, address):
        self.browser.get(address)
        self.wait_for("document.body.dataset.ready === 'true'")

    def run_js(self, script, *arguments):
        return self.browser.execute_script(script, *arguments)

    def wait_for(self, condition, seconds=30):
        deadline = time.monotonic() + seconds
        while not self.run_js("return " + condition):
            if time.monotonic() > deadline:
                self.fail("still not true after %d s: %s" % (seconds, condition))
            time.sleep(0.02)

    def element(self, name):
        return self.browser.find_element(By.ID, name)

    def text(self, name):
        return self.run_js("return document.getElementById(arguments[0]).textContent", name)

    def area_text(self, name):
        return self.run_js("return window.pushtally.areas.get(arguments[0]).text()", name)
