#!/usr/bin/python3
"""Makes the pictures that the README and the guide show, from the real window under a virtual X
display and the real page in headless Chromium, on the project's own example files.

    scripts/make_pictures.py [PICTURE...]

builds what the named pictures (all when none is named) need, the window's picture program in
build/pictures and the page in build/pictures-web unless --native-build or --web-build names
another build, and writes them into docs/.

    scripts/make_pictures.py --check --out FOLDER [--kind window|page] [--native-build DIR]
                             [--web-build DIR] [PICTURE...]

is the test: it builds nothing, draws the pictures into FOLDER and fails, naming each picture in
docs/ that differs from today's and the command that remakes it, when more than a few pixels
differ by more than a shade.

Each picture is a row of PICTURES. A picture of another view is one more row, and, if the view
is neither the main window nor the page, one more drawing function in MAKERS.
"""

import argparse
import contextlib
import functools
import http.server
import os
import shutil
import socketserver
import subprocess
import sys
import tempfile
import threading
import time
from dataclasses import dataclass

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOCS = os.path.join(ROOT, "docs")
# The only fonts the pictures are drawn with, rendered alike on every machine.
FONTS = os.path.join(ROOT, "tests", "docs", "pictures-fonts.conf")
EXAMPLES = os.path.join(ROOT, "tests", "cli", "data")

# The virtual display the window is drawn on.
SCREEN = "1280x1024x24"
# Pixels may differ by this much (antialiasing may fall a shade apart) ...
SHADE = "2%"
# ... and this many pixels by more, before a picture counts as stale.
MAX_DIFFERING_PIXELS = 8


@dataclass(frozen=True)
class Picture:
    name: str  # the file in docs/
    kind: str  # what draws it: a key of MAKERS
    level: str  # the example files it analyses, in tests/cli/data
    solution: str
    viewport: tuple = (0, 0)  # the page's, in CSS pixels
    is_phone: bool = False  # the page as a phone lays it out and draws it


PICTURES = [
    Picture("window.png", "window", "level-e.xsb", "solved.lurd"),
    Picture("page.png", "page", "level-e.xsb", "solved.lurd", (1000, 1200)),
    Picture("page-phone.png", "page", "level-e.xsb", "solved.lurd", (390, 844), is_phone=True),
]


def drawing_environment(folder):
    """The environment the window and the browser draw in, with the given folder of their own
    for run-time files: nothing of the caller's desktop, scaling or fonts."""
    return {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": os.environ.get("HOME", "/tmp"),
        "XDG_RUNTIME_DIR": folder,
        "LANG": "C.UTF-8",
        "FONTCONFIG_FILE": FONTS,
        "QT_QPA_PLATFORM": "xcb",
        "QT_FONT_DPI": "96",
        "QT_SCALE_FACTOR": "1",
    }


def make_window_picture(picture, builds, path):
    program = os.path.join(builds.native, "tests", "docs", "pushtally_window_picture")
    if not os.access(program, os.X_OK):
        sys.exit("make_pictures: no window picture program at %s (build the target "
                 "pushtally_window_picture there, or name another build with --native-build)"
                 % program)
    with tempfile.TemporaryDirectory(prefix="pushtally-pictures-") as folder, \
            virtual_display() as display:
        subprocess.run(
            [program, os.path.join(EXAMPLES, picture.level),
             os.path.join(EXAMPLES, picture.solution), path],
            env=dict(drawing_environment(folder), DISPLAY=display), check=True, timeout=120)


@contextlib.contextmanager
def virtual_display():
    """An X server of its own, on a number the server picks itself, so that pictures made beside
    other tests' displays never take theirs; gives the display's name."""
    reading, writing = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(writing), "-screen", "0", SCREEN, "-dpi", "96",
         "-nolisten", "tcp"], pass_fds=(writing,), stderr=subprocess.DEVNULL)
    os.close(writing)
    try:
        with os.fdopen(reading) as told:
            number = told.readline().strip()
        if not number:
            sys.exit("make_pictures: Xvfb did not start")
        yield ":" + number
    finally:
        server.terminate()
        server.wait()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


@contextlib.contextmanager
def served(folder):
    """The folder on a free port of 127.0.0.1; gives the page's address."""
    handler = functools.partial(QuietHandler, directory=folder)
    server = socketserver.TCPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        yield "http://127.0.0.1:%d/pushtally.html" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


@contextlib.contextmanager
def chromium():
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    profile = tempfile.mkdtemp(prefix="pushtally-pictures-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--hide-scrollbars", "--force-device-scale-factor=1",
                     "--force-color-profile=srgb", "--font-render-hinting=none",
                     "--user-data-dir=" + profile, "--window-size=1280,1024"]:
        options.add_argument(argument)
    service = Service("/usr/bin/chromedriver", env=drawing_environment(profile))
    browser = webdriver.Chrome(service=service, options=options)
    try:
        yield browser
    finally:
        browser.quit()
        shutil.rmtree(profile, ignore_errors=True)


def wait_for(browser, condition, seconds=60):
    deadline = time.monotonic() + seconds
    while not browser.execute_script("return " + condition):
        if time.monotonic() > deadline:
            sys.exit("make_pictures: the page never came to: " + condition)
        time.sleep(0.05)


def read_example(name):
    with open(os.path.join(EXAMPLES, name), encoding="utf-8") as file:
        return file.read()


def make_page_picture(picture, builds, path):
    folder = os.path.join(builds.web, "web")
    if not os.path.exists(os.path.join(folder, "pushtally_module.js")):
        sys.exit("make_pictures: no page in %s (build the target pushtally_page there, or name "
                 "another build with --web-build)" % folder)
    width, height = picture.viewport
    with served(folder) as address, chromium() as browser:
        browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1,
            "mobile": picture.is_phone})
        if picture.is_phone:
            browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True})
        # Where the verdict is out of sight, as on a phone, the page scrolls it to the top after
        # a run: at once, not in a smooth scroll that the picture would catch half-way.
        browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
        browser.get(address)
        wait_for(browser, "document.body.dataset.ready === 'true'")
        # The texts arrive as a paste does; the click is the page's own, so that no pointer
        # rests over a control and no caret blinks in the picture.
        browser.execute_script("""
            for (const [name, text] of [['txtGivenMap', arguments[0]],
                                        ['txtSolution', arguments[1]]]) {
                const area = document.getElementById(name);
                area.focus();
                area.select();
                const clipboard = new DataTransfer();
                clipboard.setData('text/plain', text);
                area.dispatchEvent(new ClipboardEvent('paste', {clipboardData: clipboard,
                                                                bubbles: true, cancelable: true}));
            }
            document.getElementById('btnAnalyse').click();
        """, read_example(picture.level), read_example(picture.solution))
        wait_for(browser, "!window.pushtally.isRunning"
                          " && document.getElementById('lblValidSolution').textContent !== ''")
        browser.execute_async_script("""
            const done = arguments[arguments.length - 1];
            document.activeElement.blur();
            document.fonts.ready.then(() => requestAnimationFrame(() =>
                requestAnimationFrame(() => done())));
        """)
        with open(path, "wb") as file:
            file.write(browser.get_screenshot_as_png())


MAKERS = {"window": make_window_picture, "page": make_page_picture}


def differing_pixels(expected, made, difference):
    """How many pixels of the two pictures differ by more than a shade, or None when their sizes
    differ; the differences are drawn into `difference`."""
    run = subprocess.run(["compare", "-metric", "AE", "-fuzz", SHADE, expected, made, difference],
                         capture_output=True, text=True)
    if run.returncode > 1:
        if "differ" in run.stderr:
            return None
        sys.exit("make_pictures: compare failed: " + run.stderr.strip())
    return int(float(run.stderr.split()[0]))


def remaking_command(names, builds, arguments):
    command = ["scripts/make_pictures.py"]
    if arguments.native_build and any(p.kind != "page" for p in PICTURES if p.name in names):
        command += ["--native-build", os.path.relpath(builds.native, ROOT)]
    if arguments.web_build and any(p.kind == "page" for p in PICTURES if p.name in names):
        command += ["--web-build", os.path.relpath(builds.web, ROOT)]
    return " ".join(command + names)


def check(pictures, builds, arguments):
    if not shutil.which("compare"):
        sys.exit("make_pictures: the check needs ImageMagick's compare (scripts/deps.sh test "
                 "installs it)")
    os.makedirs(arguments.out, exist_ok=True)
    stale = []
    for picture in pictures:
        made = os.path.join(arguments.out, picture.name)
        MAKERS[picture.kind](picture, builds, made)
        expected = os.path.join(DOCS, picture.name)
        difference = os.path.join(arguments.out, "difference-" + picture.name)
        if not os.path.exists(expected):
            stale.append((picture.name, "is missing"))
            continue
        count = differing_pixels(expected, made, difference)
        if count is None:
            stale.append((picture.name, "has another size than today's"))
        elif count > MAX_DIFFERING_PIXELS:
            stale.append((picture.name, "differs from today's in %d pixels (drawn in %s)"
                          % (count, difference)))
        else:
            print("docs/%s is today's (%d pixels differ)" % (picture.name, count))
    if not stale:
        return 0
    for name, why in stale:
        print("STALE: docs/%s %s; today's is %s" % (name, why, os.path.join(arguments.out, name)),
              file=sys.stderr)
    print("Remake the stale pictures with: %s"
          % remaking_command([name for name, _ in stale], builds, arguments), file=sys.stderr)
    return 1


def build(directory, target, web):
    """Configures the build when it is new and brings the target up to date."""
    if not os.path.exists(os.path.join(directory, "CMakeCache.txt")):
        configure = ["cmake", "-S", ROOT, "-B", directory, "-G", "Ninja",
                     "-DCMAKE_BUILD_TYPE=Release"]
        env = dict(os.environ)
        if web:
            configure = ["emcmake"] + configure
            # em++ runs JavaScript steps of its own that need the parser Debian installs with it.
            env["NODE_PATH"] = "/usr/share/nodejs"
        subprocess.run(configure, env=env, check=True)
    subprocess.run(["cmake", "--build", directory, "--target", target], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("pictures", nargs="*", metavar="PICTURE",
                        help="names in docs/, such as window.png; all when none is named")
    parser.add_argument("--kind", choices=sorted(MAKERS), help="only the pictures of this kind")
    parser.add_argument("--native-build", help="the native build with the window's picture "
                                               "program (default build/pictures)")
    parser.add_argument("--web-build", help="the em++ build with the page (default "
                                            "build/pictures-web)")
    parser.add_argument("--check", action="store_true",
                        help="compare with docs/ instead of writing there; builds nothing")
    parser.add_argument("--out", help="the folder the check draws its pictures in")
    arguments = parser.parse_args()

    known = {picture.name for picture in PICTURES}
    unknown = [name for name in arguments.pictures if name not in known]
    if unknown:
        parser.error("no such picture: %s (known: %s)" % (" ".join(unknown), " ".join(known)))
    pictures = [picture for picture in PICTURES
                if (not arguments.pictures or picture.name in arguments.pictures)
                and (not arguments.kind or picture.kind == arguments.kind)]
    builds = argparse.Namespace(
        native=os.path.abspath(arguments.native_build or os.path.join(ROOT, "build/pictures")),
        web=os.path.abspath(arguments.web_build or os.path.join(ROOT, "build/pictures-web")))

    if arguments.check:
        if not arguments.out:
            parser.error("--check needs --out")
        return check(pictures, builds, arguments)

    kinds = {picture.kind for picture in pictures}
    if "window" in kinds:
        build(builds.native, "pushtally_window_picture", web=False)
    if "page" in kinds:
        build(builds.web, "pushtally_page", web=True)
    for picture in pictures:
        path = os.path.join(DOCS, picture.name)
        MAKERS[picture.kind](picture, builds, path)
        print("made docs/" + picture.name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
