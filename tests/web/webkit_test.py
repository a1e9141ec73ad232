#!/usr/bin/python3
"""The web page in WebKit, the engine of Safari, where macOS users open it:
WebKitGTK's MiniBrowser driven through its WebDriver (Debian's
webkit2gtk-driver) on an X display, by keyboard and by dropped files as a
user would: the worked example and Save Output's bytes, two outputs dropped
on the page, the invariance table copied and downloaded; each against
torquel-cli. Downloads are taken where the page hands them to the browser
(the link it clicks), so that no download folder is needed.
Run: tests/web/webkit_test.py PAGE TORQUEL_CLI [SHOTS]   (DISPLAY set)"""
import glob
import os
import pathlib
import subprocess
import sys
import time
import unittest

from selenium import webdriver
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from table_journey import CONFIGURAL, METRIC, OUTPUTS, TABLE_DOWNLOADS, copied_table

PAGE, CLI = sys.argv[1], sys.argv[2]
SHOTS = sys.argv[3] if len(sys.argv) > 3 else None
WORKED_EXAMPLE = ["40", "50", "10", "20", "24", "8"]
WAIT_SECONDS = 20


def cli(*args):
    run = subprocess.run([os.path.abspath(CLI), *args], capture_output=True, check=False,
                         cwd=OUTPUTS)
    return run.stdout.decode(), run.returncode


class PageInWebKit(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        options = webdriver.WebKitGTKOptions()
        options.binary_location = glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser")[0]
        options.add_argument("--automation")
        cls.driver = webdriver.WebKitGTK(options=options)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def setUp(self):
        self.driver.get(pathlib.Path(PAGE).resolve().as_uri())
        self.wait(lambda: self.js("return document.body.dataset.ready") == "true")
        # What the page downloads: each link it clicks, its name and its text.
        self.js("""window.downloads = [];
                   HTMLAnchorElement.prototype.click = function () {
                     const name = this.download;
                     fetch(this.href).then((r) => r.text())
                       .then((text) => window.downloads.push([name, text]));
                   };""")

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait(self, condition):
        end = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < end:
            if condition():
                return
            time.sleep(0.05)
        self.fail("waited in vain")

    def downloaded(self, name):
        self.wait(lambda: any(n == name for n, _ in self.js("return window.downloads")))
        return next(text for n, text in self.js("return window.downloads") if n == name)

    def shot(self, name):
        if SHOTS:
            self.driver.save_screenshot(os.path.join(SHOTS, name))

    def drop_on_body(self, names):
        self.js("""const [names, texts] = arguments;
                   const dropped = new DataTransfer();
                   names.forEach((n, i) => dropped.items.add(new File([texts[i]], n)));
                   document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: dropped,
                                                bubbles: true, cancelable: true}));""",
                names, [(OUTPUTS / n).read_text() for n in names])

    def outcome(self):
        return self.js("return document.getElementById('outputs-outcome').textContent")

    def test_the_worked_example_by_keyboard_gives_the_report_and_saves_its_bytes(self):
        field = self.driver.switch_to.active_element
        for text in WORKED_EXAMPLE:
            field.send_keys(text, Keys.TAB)
            field = self.driver.switch_to.active_element
        self.driver.find_element(By.ID, "compute").click()
        self.wait(lambda: not self.js("return document.getElementById('results-view').hidden"))
        report, status = cli("--crlf", *WORKED_EXAMPLE)
        self.assertEqual(status, 0)
        self.assertEqual(self.js("return document.getElementById('results').value"),
                         report.replace("\r\n", "\n"))
        self.shot("webkit-results.png")
        self.driver.find_element(By.ID, "save-output").click()
        self.assertEqual(self.downloaded("results.txt"), report)

    def test_outputs_dropped_on_the_page_give_the_test_and_the_table_torquel_cli_gives(self):
        self.driver.find_element(By.ID, "compare-outputs").click()
        self.drop_on_body([METRIC, CONFIGURAL])
        self.wait(lambda: self.outcome() not in ("", ) and not self.outcome().startswith("Reading"))
        expected, status = cli("chain", METRIC, CONFIGURAL, "--format", "report")
        self.assertEqual(status, 0)
        self.assertEqual(self.outcome(), expected)
        self.assertTrue(self.js("return location.href").endswith(".html"), "no navigation")
        self.shot("webkit-compare.png")
        html, text = copied_table(self)
        self.assertIn(">7.14\u00a0(6)</td>", html)  # the step in its model's row
        self.assertIn(text.split("\n")[0], self.outcome())
        for button, name, form in TABLE_DOWNLOADS:
            with self.subTest(form):
                expected, status = cli("chain", METRIC, CONFIGURAL, "--format", form)
                self.assertEqual(status, 0)
                self.driver.find_element(By.ID, button).click()
                self.assertEqual(self.downloaded(name), expected.replace("\n", "\r\n"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
