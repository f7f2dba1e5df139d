"""Headless Firefox driven through Marionette, its own remote protocol, with the part of
Selenium's WebDriver interface that the page's tests use. Debian has Firefox and Selenium but
not geckodriver, the program Selenium needs to reach Firefox; Marionette is what geckodriver
itself speaks to Firefox, and Firefox only needs a command-line switch to listen for it.

The protocol: a message is its length in decimal, a colon, then JSON. A command is
[0, id, name, parameters] and its answer [1, id, error, result].
"""

import json
import os
import socket
import subprocess
import time

from selenium.webdriver.common.by import By

ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf"

PREFERENCES = {
    # Listen on a free port and write it into the profile, so that runs side by side can't meet.
    "marionette.port": 0,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "network.connectivity-service.enabled": False,
}

SELECTORS = {
    By.ID: lambda name: ("css selector", '[id="%s"]' % name),
    By.CSS_SELECTOR: lambda selector: ("css selector", selector),
}


class MarionetteError(Exception):
    pass


class Element:
    def __init__(self, browser, reference):
        self._browser = browser
        self.id = reference

    def _command(self, command_name, **parameters):
        return self._browser.command(command_name, id=self.id, **parameters)

    def click(self):
        self._command("WebDriver:ElementClick")

    def clear(self):
        self._command("WebDriver:ElementClear")

    def send_keys(self, *keys):
        # As in Selenium, a modifier key stays down to the end of the keys.
        self._command("WebDriver:ElementSendKeys", text="".join(keys))

    def get_attribute(self, name):
        """The element's property of that name where it has one (a text field's value as typed),
        else its attribute: what Selenium's get_attribute gives."""
        value = self._command("WebDriver:GetElementProperty", name=name)["value"]
        if value is None:
            value = self._command("WebDriver:GetElementAttribute", name=name)["value"]
        return value

    def is_displayed(self):
        return self._command("WebDriver:IsElementDisplayed")["value"]

    @property
    def text(self):
        return self._command("WebDriver:GetElementText")["value"]


class SwitchTo:
    def __init__(self, browser):
        self._browser = browser

    @property
    def active_element(self):
        return self._browser.unwrap(self._browser.command("WebDriver:GetActiveElement")["value"])


class Firefox:
    def __init__(self, profile, width=900, height=700, headless=True):
        with open(os.path.join(profile, "user.js"), "w") as preferences:
            for name, value in PREFERENCES.items():
                preferences.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        self._process = subprocess.Popen(
            ["/usr/bin/firefox-esr"] + (["--headless"] if headless else [])
            + ["--marionette", "--remote-allow-system-access", "--no-remote",
               "--profile", profile, "--width", str(width), "--height", str(height), "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._socket = self._connect(os.path.join(profile, "MarionetteActivePort"))
        self._buffer = b""
        self._next_id = 0
        self._read_message()  # the greeting
        self.command("WebDriver:NewSession", capabilities={})
        self.switch_to = SwitchTo(self)

    def _connect(self, port_file, seconds=60):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self._process.poll() is not None:
                raise MarionetteError("Firefox ended at start, status %d" % self._process.returncode)
            try:
                with open(port_file) as port:
                    return socket.create_connection(("127.0.0.1", int(port.read())))
            except (OSError, ValueError):
                time.sleep(0.1)
        raise MarionetteError("Firefox did not listen within %d s" % seconds)

    def _read_message(self):
        while b":" not in self._buffer:
            self._receive()
        length, _, self._buffer = self._buffer.partition(b":")
        while len(self._buffer) < int(length):
            self._receive()
        message, self._buffer = self._buffer[:int(length)], self._buffer[int(length):]
        return json.loads(message)

    def _receive(self):
        chunk = self._socket.recv(1 << 16)
        if not chunk:
            raise MarionetteError("Firefox closed the connection")
        self._buffer += chunk

    def command(self, command_name, **parameters):
        self._next_id += 1
        message = json.dumps([0, self._next_id, command_name, parameters]).encode()
        self._socket.sendall(b"%d:%s" % (len(message), message))
        while True:
            kind, reply_id, error, result = self._read_message()
            if kind == 1 and reply_id == self._next_id:
                break
        if error:
            raise MarionetteError("%s: %s" % (error.get("error"), error.get("message")))
        return result

    def wrap(self, value):
        if isinstance(value, Element):
            return {ELEMENT_KEY: value.id}
        if isinstance(value, (list, tuple)):
            return [self.wrap(item) for item in value]
        return value

    def unwrap(self, value):
        if isinstance(value, dict):
            if ELEMENT_KEY in value:
                return Element(self, value[ELEMENT_KEY])
            return {key: self.unwrap(item) for key, item in value.items()}
        if isinstance(value, list):
            return [self.unwrap(item) for item in value]
        return value

    def get(self, address):
        self.command("WebDriver:Navigate", url=address)

    def execute_script(self, script, *arguments):
        return self.unwrap(self.command("WebDriver:ExecuteScript", script=script,
                                        args=self.wrap(arguments))["value"])

    def execute_async_script(self, script, *arguments):
        return self.unwrap(self.command("WebDriver:ExecuteAsyncScript", script=script,
                                        args=self.wrap(arguments))["value"])

    def set_script_timeout(self, seconds):
        self.command("WebDriver:SetTimeouts", script=int(seconds * 1000))

    def find_element(self, by, value):
        using, selector = SELECTORS[by](value)
        return self.unwrap(self.command("WebDriver:FindElement", using=using,
                                        value=selector)["value"])

    def find_elements(self, by, value):
        using, selector = SELECTORS[by](value)
        found = self.command("WebDriver:FindElements", using=using, value=selector)
        return self.unwrap(found["value"] if isinstance(found, dict) else found)

    def _in_chrome(self, script, *arguments):
        """Runs the script with the browser's own rights, where its clipboard can be reached."""
        self.command("Marionette:SetContext", value="chrome")
        try:
            return self.execute_script(script, *arguments)
        finally:
            self.command("Marionette:SetContext", value="content")

    def set_clipboard_text(self, text):
        self._in_chrome("""
            Cc['@mozilla.org/widget/clipboardhelper;1'].getService(Ci.nsIClipboardHelper)
                .copyString(arguments[0]);""", text)

    def clipboard_text(self):
        return self._in_chrome("""
            const transfer = Cc['@mozilla.org/widget/transferable;1']
                .createInstance(Ci.nsITransferable);
            transfer.init(null);
            transfer.addDataFlavor('text/plain');
            Services.clipboard.getData(transfer, Services.clipboard.kGlobalClipboard);
            const data = {};
            transfer.getTransferData('text/plain', data);
            return data.value.QueryInterface(Ci.nsISupportsString).data;""")

    def quit(self):
        try:
            self.command("Marionette:Quit", flags=["eForceQuit"])
        except (MarionetteError, OSError):
            pass
        self._socket.close()
        try:
            self._process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
