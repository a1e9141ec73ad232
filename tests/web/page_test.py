#!/usr/bin/python3
"""The web page in headless Chromium, driven by keyboard as a user would:
the worked example, the entry messages with their focus, the key filter and
the six-character limit, the run-time errors, Save Output's bytes, the saved
inputs in local storage, printing, Compare outputs with its refusals and a
large file, and axe-core's check of each view in both colour schemes.
Run: tests/web/page_test.py PAGE TORQUEL_CLI [SHOTS [AXE_SCRIPT]]"""
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from table_journey import CONFIGURAL, METRIC, OUTPUTS, TABLE_DOWNLOADS, copied_table

PAGE, CLI = sys.argv[1], sys.argv[2]
SHOTS = sys.argv[3] if len(sys.argv) > 3 else None
AXE = sys.argv[4] if len(sys.argv) > 4 else None
WORKED_EXAMPLE = ["40", "50", "10", "20", "24", "8"]
SAVED_INPUTS_KEY = "torquel.savedInputs"
WAIT_SECONDS = 10
# A 30 MB output: a lavaan summary with its parameter lines repeated.
LARGE_OUTPUT_BYTES = 30 * 1024 * 1024


def metric_and_configural():
    """The school metric and configural outputs as files to drop: (name, bytes)."""
    return [(name, (OUTPUTS / name).read_bytes()) for name in (METRIC, CONFIGURAL)]


def cli(*args, cwd=None):
    """torquel-cli's output, exit status and errors."""
    run = subprocess.run([os.path.abspath(CLI), *args], capture_output=True, check=False, cwd=cwd)
    return run.stdout.decode(), run.returncode, run.stderr.decode()


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.downloads = tempfile.mkdtemp(prefix="torquel-web-")
        options = webdriver.ChromeOptions()
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--window-size=820,760"):
            options.add_argument(argument)
        options.add_experimental_option("prefs", {
            "download.default_directory": cls.downloads,
            "download.prompt_for_download": False,
        })
        cls.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        cls.driver.execute_cdp_cmd("Page.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": cls.downloads})

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def setUp(self):
        started = time.monotonic()
        self.driver.get(pathlib.Path(PAGE).resolve().as_uri())
        self.wait(lambda: self.js("return document.body.dataset.ready") == "true")
        self.ready_seconds = time.monotonic() - started
        self.js("localStorage.clear()")
        # Printing is intercepted: the text handed to the browser's printing is kept.
        self.js("window.printed = []; window.print = () => "
                "window.printed.push(document.getElementById('print-area').textContent);")

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait(self, condition):
        """Waits for what the page does after an event (the focus moves once the
        message has closed), up to WAIT_SECONDS."""
        end = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < end:
            if condition():
                return
            time.sleep(0.05)
        self.fail("waited in vain")

    def focused_id(self):
        return self.js("return document.activeElement.id")

    def keys(self, *keys):
        webdriver.ActionChains(self.driver).send_keys(*keys).perform()

    def message(self):
        """The open message's caption and text, or None."""
        if not self.js("return document.getElementById('message').open"):
            return None
        return (self.driver.find_element(By.ID, "message-caption").text,
                self.js("return document.getElementById('message-text').textContent"))

    def shot(self, name):
        if SHOTS:
            self.driver.save_screenshot(os.path.join(SHOTS, name))

    def type_entries(self, entries):
        for text in entries:
            self.keys(text, Keys.TAB)

    def compute(self, entries):
        self.driver.find_element(By.ID, "clear-data").click()
        self.type_entries(entries)
        self.driver.find_element(By.ID, "compute").click()

    def answer_message(self):
        self.keys(Keys.ENTER)
        self.wait(lambda: self.message() is None)

    def results_shown(self):
        return not self.js("return document.getElementById('results-view').hidden")

    def outcome(self):
        return self.js("return document.getElementById('outputs-outcome').textContent")

    def read(self):
        return self.js("return document.getElementById('outputs-read').textContent")

    def drop(self, files, target="drop-zone", unreadable=()):
        """Drops files on Compare outputs' zone (or the element `target`, or the
        page's body): (name, bytes) pairs; a size given as a third item stands
        in for the file's own; a file named in `unreadable` cannot be read, as
        a folder or a file deleted since it was chosen. Returns whether the
        drop's default (the browser opening the file in the page's place) was
        prevented."""
        return self.js("""const [files, target, unreadable] = arguments;
                   const dropped = new DataTransfer();
                   for (const [name, bytes, size] of files) {
                     const file = new File([new Uint8Array(bytes)], name);
                     if (size !== null) Object.defineProperty(file, 'size', {value: size});
                     if (unreadable.includes(name)) {
                       Object.defineProperty(file, 'arrayBuffer', {value: () => Promise.reject(
                         new DOMException('A requested file or directory could not be found.',
                                          'NotFoundError'))});
                     }
                     dropped.items.add(file);
                   }
                   const at = target === 'body' ? document.body : document.getElementById(target);
                   const drop = new DragEvent('drop',
                     {dataTransfer: dropped, bubbles: true, cancelable: true});
                   at.dispatchEvent(drop);
                   return drop.defaultPrevented;""",
                [[name, list(data), size[0] if size else None] for name, data, *size in files],
                target, list(unreadable))

    def compare_dropped(self, files, unreadable=()):
        """Drops the files and waits for the comparison they give."""
        self.js("document.getElementById('outputs-outcome').textContent = 'stale'")
        self.drop(files, unreadable=unreadable)
        self.wait(lambda: self.outcome() not in ("stale", "") and
                  not self.outcome().startswith("Reading"))
        return self.outcome()

    def open_compare(self):
        self.driver.find_element(By.ID, "compare-outputs").click()

    def test_the_worked_example_by_keyboard_gives_the_report_and_saves_its_bytes(self):
        self.assertEqual(self.focused_id(), "entry1")
        self.shot("web-worksheet.png")
        self.type_entries(WORKED_EXAMPLE)
        self.assertEqual(self.focused_id(), "notes")
        self.keys(Keys.TAB)
        self.assertEqual(self.focused_id(), "compute")
        self.keys(Keys.SPACE)
        self.wait(lambda: not self.js("return document.getElementById('results-view').hidden"))
        # One view at a time, as one window at a time.
        self.assertFalse(self.driver.find_element(By.ID, "compute").is_displayed())
        self.assertTrue(self.driver.find_element(By.ID, "results").is_displayed())
        self.shot("web-results.png")
        report, status, _ = cli("--crlf", *WORKED_EXAMPLE)
        self.assertEqual(status, 0)
        shown = self.js("return document.getElementById('results').value")
        self.assertEqual(shown, report.replace("\r\n", "\n"))
        self.assertEqual(self.js(f"return localStorage.getItem('{SAVED_INPUTS_KEY}')"),
                         "40 50 10 20 24 8   ")
        self.driver.find_element(By.ID, "save-output").click()
        saved = pathlib.Path(self.downloads) / "results.txt"
        self.wait(saved.exists)
        self.assertEqual(saved.read_bytes(), report.encode())

    def test_a_rejected_entry_shows_the_cores_message_and_gives_its_field_the_focus(self):
        # Where the windows put the focus: the empty field; the first field
        # for the cross-checks (the core's focus row, as in the worksheet).
        for entries, field in ((["40", "50", "10", "20", "24", ""], "entry6"),
                               (["40", "30", "10", "20", "24", "8"], "entry1"),
                               (["20", "50", "10", "40", "24", "8"], "entry1"),
                               (["40", "50", "1.5", "20", "24", "8"], "entry3"),
                               (["0", "50", "10", "20", "24", "8"], "entry1"),
                               (["40", "50", "-5", "20", "24", "8"], "entry3"),
                               (["40", "50", "8", "20", "24", "8"], "entry3")):
            self.driver.find_element(By.ID, "clear-data").click()
            self.assertEqual(self.focused_id(), "entry1")
            self.type_entries(entries)
            self.driver.find_element(By.ID, "compute").click()
            _, status, errors = cli("--", *entries)
            self.assertEqual(status, 2)
            caption, text = self.message()
            self.assertEqual(caption, "Warning")
            self.assertEqual(text + "\n", errors)
            if field == "entry6":
                self.shot("web-message.png")
            self.keys(Keys.ENTER)
            self.wait(lambda: self.message() is None)
            self.wait(lambda: self.focused_id() == field)

    def test_the_key_filter_and_the_six_character_limit_keep_the_field_as_the_core_says(self):
        self.keys("4a")
        self.assertEqual(self.message(), ("Warning", "INPUT ERROR\n\nEnter numeric data only."))
        self.keys(Keys.ENTER)
        self.wait(lambda: self.message() is None)
        self.wait(lambda: self.focused_id() == "entry1")
        self.keys(",5123456")
        self.assertEqual(self.message(), ("Warning", "Maximum length of input is 6 characters."))
        self.keys(Keys.ENTER)
        self.wait(lambda: self.message() is None)
        self.assertEqual(self.js("return document.getElementById('entry1').value"), "4.5123")

    def test_the_notes_take_250_characters_as_a_user_counts_them(self):
        notes = self.driver.find_element(By.ID, "notes")
        notes.send_keys("n" * 249 + "\N{GRINNING FACE}" + "xyz")
        value = self.js("return document.getElementById('notes').value")
        self.assertEqual(value, "n" * 249 + "\N{GRINNING FACE}")

    def test_clear_data_removes_the_saved_inputs_and_empties_the_worksheet(self):
        self.type_entries(WORKED_EXAMPLE)
        self.driver.find_element(By.ID, "compute").click()
        self.assertIsNotNone(self.js(f"return localStorage.getItem('{SAVED_INPUTS_KEY}')"))
        self.driver.find_element(By.ID, "return").click()
        self.driver.find_element(By.ID, "clear-data").click()
        self.assertIsNone(self.js(f"return localStorage.getItem('{SAVED_INPUTS_KEY}')"))
        values = self.js("return [...document.querySelectorAll('#rows input')].map(f => f.value)")
        self.assertEqual(values, [""] * 6)
        self.assertEqual(self.focused_id(), "entry1")

    def test_print_all_and_print_selection_hand_the_report_or_its_selection_to_the_printer(self):
        self.type_entries(WORKED_EXAMPLE)
        self.driver.find_element(By.ID, "compute").click()
        self.driver.find_element(By.ID, "print-all").click()
        report = self.js("return document.getElementById('results').value")
        self.js("document.getElementById('results').setSelectionRange(1, 40)")
        self.driver.find_element(By.ID, "print-selection").click()
        self.assertEqual(self.js("return window.printed"), [report, report[1:40]])

    def test_two_output_files_chosen_or_dropped_give_the_test_torquel_cli_gives(self):
        expected, status, _ = cli("chain", METRIC, CONFIGURAL, "--format", "report", cwd=OUTPUTS)
        self.assertEqual(status, 0)
        self.driver.find_element(By.ID, "compare-outputs").click()
        self.assertEqual(self.focused_id(), "output-files")
        chooser = self.driver.find_element(By.ID, "output-files")
        chooser.send_keys(f"{OUTPUTS / METRIC}\n{OUTPUTS / CONFIGURAL}")
        outcome = lambda: self.js("return document.getElementById('outputs-outcome').textContent")
        self.wait(lambda: outcome() != "")
        self.assertEqual(outcome(), expected)
        read = self.js("return document.getElementById('outputs-read').textContent")
        self.assertIn(f"{METRIC}: lavaan 0.6.14, output 1 of 1 (line 1)", read)
        self.assertIn("  df: 54 (line 15)", read)
        self.shot("web-compare.png")
        # The same two files dropped on the page.
        self.js("document.getElementById('outputs-outcome').textContent = ''")
        self.js("""const [names, texts] = arguments;
                   const dropped = new DataTransfer();
                   names.forEach((name, i) => dropped.items.add(new File([texts[i]], name)));
                   const zone = document.getElementById('drop-zone');
                   zone.dispatchEvent(new DragEvent('drop', {dataTransfer: dropped, bubbles: true,
                                                            cancelable: true}));""",
                [METRIC, CONFIGURAL],
                [(OUTPUTS / METRIC).read_text(), (OUTPUTS / CONFIGURAL).read_text()])
        self.wait(lambda: outcome() != "")
        self.assertEqual(outcome(), expected)

    def test_a_refused_comparison_replaces_the_last_outcome_with_its_reason(self):
        mixed = [METRIC, CONFIGURAL, "hs-free-MLR.txt", "hs-equal-MLR.txt", "hs-MLM.out",
                 "ex5.16-WLSMV.out", "hs-free-MLMV.txt", "school-metric-MLM.txt",
                 "hs-free-MLR.txt", "cfa-knitted.md"]
        # What is dropped (files of the fixtures' folder, a copy under a
        # second name where one output stands for both models), and the
        # outputs torquel-cli is given for the same comparison.
        refused = (
            ("a WLSMV pair", [("ex5.16-WLSMV.out", "a.out"), ("ex5.16-WLSMV.out", "b.out")],
             ["a.out", "b.out"]),
            ("an MLMV output", [("hs-free-MLMV.txt",), ("hs-equal-MLR.txt",)],
             ["hs-free-MLMV.txt", "hs-equal-MLR.txt"]),
            ("groups that differ", [(CONFIGURAL,), ("hs-free-MLR.txt",)],
             [CONFIGURAL, "hs-free-MLR.txt"]),
            ("lavaan with Mplus", [(METRIC,), ("hs-MLM.out",)], [METRIC, "hs-MLM.out"]),
            ("the knitted document", [("cfa-knitted.md",)],
             ["cfa-knitted.md#1", "cfa-knitted.md#2"]),
            ("10 mixed files", [(name, f"{i}-{name}") for i, name in enumerate(mixed)],
             [f"{i}-{name}" + ("#1" if name == "cfa-knitted.md" else "")
              for i, name in enumerate(mixed)]),
        )
        self.open_compare()
        folder = pathlib.Path(tempfile.mkdtemp(prefix="torquel-refused-"))
        for what, files, arguments in refused:
            with self.subTest(what):
                self.compare_dropped([((OUTPUTS / METRIC).name, (OUTPUTS / METRIC).read_bytes()),
                                      (CONFIGURAL, (OUTPUTS / CONFIGURAL).read_bytes())])
                self.assertIn("they decide the test", self.outcome())
                dropped = []
                for source, *name in files:
                    shutil.copy(OUTPUTS / source, folder / (name[0] if name else source))
                    dropped.append((name[0] if name else source, (OUTPUTS / source).read_bytes()))
                shown = self.compare_dropped(dropped)
                expected, status, _ = cli("chain", *arguments, "--format", "report", cwd=folder)
                if what == "10 mixed files":  # the knitted file's second output too
                    expected, status, _ = cli("chain", *arguments, arguments[-1][:-1] + "2",
                                              "--format", "report", cwd=folder)
                self.assertEqual(status, 1)
                self.assertEqual(shown, expected)
                self.assertIn(": refused.", shown)
                if what != "10 mixed files":
                    self.assertNotIn("Pr(>Chisq)", shown)
                if what == "a WLSMV pair":
                    self.shot("web-compare-refused.png")

    def test_a_second_drop_keeps_the_first_comparison_and_save_takes_both_in_order(self):
        first, status, _ = cli("chain", METRIC, CONFIGURAL, "--format", "report", cwd=OUTPUTS)
        self.assertEqual(status, 0)
        hs = ["hs-free-MLR.txt", "hs-equal-MLR.txt"]
        second, status, _ = cli("chain", *hs, "--format", "report", cwd=OUTPUTS)
        self.assertEqual(status, 0)
        earlier = lambda: self.js("return document.getElementById('outputs-earlier').textContent")
        self.open_compare()
        self.assertFalse(self.driver.find_element(By.ID, "outputs-earlier").is_displayed())
        self.assertEqual(self.compare_dropped(metric_and_configural()), first)
        # Saying the data are one compares the same files again: no new comparison kept.
        self.driver.find_element(By.ID, "same-data").click()
        self.wait(lambda: self.outcome() == first)
        self.driver.find_element(By.ID, "same-data").click()
        self.assertEqual(earlier(), "")
        self.assertEqual(self.compare_dropped([(n, (OUTPUTS / n).read_bytes()) for n in hs]), second)
        self.assertTrue(self.driver.find_element(By.ID, "outputs-earlier").is_displayed())
        self.assertTrue(earlier().startswith(first), "the first comparison, whole")
        self.assertIn(f"{METRIC}: lavaan 0.6.14, output 1 of 1 (line 1)", earlier())
        self.assertNotIn(second, earlier())
        self.assertEqual(self.js("return document.getElementById('files-held').textContent"),
                         "Compared: " + ", ".join(hs) + " (earlier comparisons, kept below: 1)")
        self.assertTrue(self.leaving_is_questioned(), "neither comparison saved")
        saved = pathlib.Path(self.downloads) / "comparison.txt"
        saved.unlink(missing_ok=True)
        self.driver.find_element(By.ID, "compare-save").click()
        self.wait(saved.exists)
        self.wait(lambda: saved.read_bytes().endswith(b"\r\n"))
        text = saved.read_bytes().decode().replace("\r\n", "\n")
        rule = "\n" + "-" * 36 + "\n\n"
        self.assertEqual(text.count(rule), 1, "one rule between the two comparisons")
        before, after = text.split(rule)
        self.assertEqual(before, earlier())
        self.assertTrue(after.startswith(second), "the newest last")
        self.assertFalse(self.leaving_is_questioned(), "both were saved")
        self.js("document.getElementById('earlier').scrollIntoView()")
        self.shot("web-compare-earlier.png")

    def test_data_files_that_differ_in_name_are_compared_once_the_user_says_they_are_one(self):
        more = (OUTPUTS / "hs-MLM.out").read_bytes()
        less = (more.replace(b"HS.raw", b"HS-copy.raw").replace(b"81.908*", b"70.100*")
                .replace(b"Degrees of Freedom                    24",
                         b"Degrees of Freedom                    20"))
        self.open_compare()
        refused = self.compare_dropped([("more.out", more), ("less.out", less)])
        # The refusal names the choice as the page shows it.
        choice = self.driver.find_element(By.CSS_SELECTOR, "label[for=same-data]").text
        self.assertIn(f"ask for the comparison with '{choice}' chosen", refused)
        self.js("document.getElementById('outputs-outcome').textContent = 'stale'")
        self.driver.find_element(By.ID, "same-data").click()
        self.wait(lambda: self.outcome() not in ("stale", "") and
                  not self.outcome().startswith("Reading"))
        self.assertIn("compared as one data set, as asked", self.outcome())
        self.assertIn("Pr(>Chisq)", self.outcome())

    def test_files_dropped_anywhere_are_compared_and_the_page_stays(self):
        pair = metric_and_configural()
        address = self.driver.current_url
        for target in ("body", "entry1"):
            with self.subTest(target=target):
                self.js("document.getElementById('outputs-outcome').textContent = 'stale'")
                self.assertTrue(self.drop(pair, target), "the browser's own drop is prevented")
                self.wait(lambda: self.outcome() not in ("stale", "") and
                          not self.outcome().startswith("Reading"))
                self.assertIn("Pr(>Chisq)", self.outcome())
                self.assertFalse(self.js("return document.getElementById('compare-view').hidden"))
                self.assertEqual(self.driver.current_url, address)
                self.driver.find_element(By.ID, "compare-return").click()
        self.assertEqual(self.js("return document.title"), "Torquel: the Satorra-Bentler "
                         "scaled difference chi-square test")

    def leaving_is_questioned(self):
        return self.js("""const leaving = new Event('beforeunload', {cancelable: true});
                          window.dispatchEvent(leaving);
                          return leaving.defaultPrevented;""")

    def test_leaving_is_questioned_only_while_a_report_is_unsaved(self):
        self.assertFalse(self.leaving_is_questioned(), "nothing to lose yet")
        self.compute(WORKED_EXAMPLE)
        self.wait(self.results_shown)
        self.assertTrue(self.leaving_is_questioned(), "a report never saved")
        self.driver.find_element(By.ID, "save-output").click()
        self.assertFalse(self.leaving_is_questioned(), "the report was saved")
        self.driver.find_element(By.ID, "print-all").click()
        self.driver.find_element(By.ID, "return").click()
        self.compute(WORKED_EXAMPLE)
        self.wait(self.results_shown)
        self.assertTrue(self.leaving_is_questioned(), "a second report, unsaved")
        self.driver.find_element(By.ID, "print-all").click()
        self.assertFalse(self.leaving_is_questioned(), "the report was printed")
        self.driver.find_element(By.ID, "return").click()
        self.open_compare()
        self.compare_dropped(metric_and_configural())
        self.assertEqual(self.js("return document.title"), "Torquel: outputs compared")
        self.assertTrue(self.leaving_is_questioned(), "a comparison never saved")
        self.driver.find_element(By.ID, "compare-save").click()
        self.assertFalse(self.leaving_is_questioned(), "the comparison was saved")

    def test_the_invariance_table_is_copied_as_html_and_text_and_downloaded_as_the_cli_writes_it(self):
        self.open_compare()
        for button in ("copy-table", "download-csv", "download-markdown", "download-latex"):
            self.assertFalse(self.driver.find_element(By.ID, button).is_enabled(),
                             f"{button} before a comparison")
        self.compare_dropped(metric_and_configural())
        self.assertIn("Table 1\n", self.outcome())
        # What the clipboard is given: read after the page's own handler.
        html, text = copied_table(self)
        self.assertIn("<table cellpadding", html)
        self.assertIn(">2. school-\u200bmetric-\u200bMLM</td>", html)  # a name may break
        self.assertIn(">7.14\u00a0(6)</td>", html)
        self.assertIn("2. school-metric-MLM      118.22 (54)     7.14 (6)", text)
        self.assertIn(text.split("\n")[0], self.outcome(), "the copied text is the report's table")
        self.assertEqual(self.js("return document.getElementById('table-status').textContent"),
                         "The table was copied.")
        for button, name, form in TABLE_DOWNLOADS:
            with self.subTest(form):
                expected, status, _ = cli("chain", METRIC, CONFIGURAL, "--format", form,
                                          cwd=OUTPUTS)
                self.assertEqual(status, 0)
                self.driver.find_element(By.ID, button).click()
                saved = pathlib.Path(self.downloads) / name
                self.wait(saved.exists)
                self.wait(lambda: saved.read_bytes() == expected.replace("\n", "\r\n").encode())
        # A comparison that gives no table leaves nothing to copy.
        self.compare_dropped([metric_and_configural()[0]])
        self.assertFalse(self.driver.find_element(By.ID, "copy-table").is_enabled())

    def test_a_models_reference_is_chosen_by_keyboard_and_the_table_follows(self):
        # State: four models of a chain dropped. Action: the scalar model's
        # choice, by keyboard, set to the metric model. Expected: the same
        # files compared again as torquel-cli chain --against gives them (the
        # report and the downloads), the focus still on the choice; a new drop
        # forgets the choice.
        folder = OUTPUTS / "invariance"
        names = ["school-MLR-configural.txt", "school-MLR-metric.txt",
                 "school-MLR-partial.txt", "school-MLR-scalar.txt"]
        files = [(name, (folder / name).read_bytes()) for name in names]
        self.open_compare()
        self.compare_dropped(files)
        self.assertTrue(self.driver.find_element(By.ID, "references").is_displayed())
        choice = self.driver.find_element(By.ID, "reference-4")
        label = self.js("return document.querySelector('label[for=reference-4]').textContent")
        self.assertEqual(label, "4. school-MLR-scalar is tested against")
        self.assertEqual(choice.get_attribute("value"), "school-MLR-partial")
        self.js("document.getElementById('reference-4').focus()")
        self.js("document.getElementById('outputs-outcome').textContent = 'stale'")
        self.keys(Keys.UP)  # 3. partial to 2. metric, the choice closed
        self.wait(lambda: self.outcome() not in ("stale", "") and
                  not self.outcome().startswith("Reading"))
        self.assertEqual(self.focused_id(), "reference-4")
        self.assertEqual(choice.get_attribute("value"), "school-MLR-metric")
        self.driver.find_element(By.ID, "references").location_once_scrolled_into_view
        self.shot("web-references.png")
        against = [*names, "--against", "school-MLR-scalar=school-MLR-metric"]
        expected, status, _ = cli("chain", *against, "--format", "report", cwd=folder)
        self.assertEqual(status, 0)
        self.assertEqual(self.outcome(), expected)
        markdown, _, _ = cli("chain", *against, "--format", "markdown", cwd=folder)
        self.assertEqual(self.js("return table.table_markdown"), markdown)
        self.compare_dropped(files)
        self.assertEqual(self.driver.find_element(By.ID, "reference-4").get_attribute("value"),
                         "school-MLR-partial", "new files, no choice kept")
        # On a phone's 320 CSS pixels the choices fit.
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 320, "height": 700, "deviceScaleFactor": 2, "mobile": True})
        try:
            self.driver.find_element(By.ID, "references").location_once_scrolled_into_view
            self.assertLessEqual(self.js("return document.documentElement.scrollWidth"), 320)
            self.shot("web-references-phone.png")
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_the_comparisons_table_keeps_its_columns_on_a_phone(self):
        for width in (320, 390):
            with self.subTest(width=width):
                self.driver.set_window_size(width, 800)
                self.driver.get(pathlib.Path(PAGE).resolve().as_uri())
                self.wait(lambda: self.js("return document.body.dataset.ready") == "true")
                self.open_compare()
                shown = self.compare_dropped(metric_and_configural())
                # Each line of the table stands on one line of the box, which
                # scrolls sideways: its height holds as many lines as the text.
                box = self.js("""const box = document.getElementById('outputs-outcome');
                                 const style = getComputedStyle(box);
                                 return [box.scrollWidth, box.clientWidth, style.whiteSpace,
                                         box.scrollHeight, parseFloat(style.lineHeight) ||
                                         parseFloat(style.fontSize) * 1.2];""")
                scroll_width, client_width, white_space, height, line = box
                self.assertEqual(white_space, "pre")
                self.assertGreater(scroll_width, client_width, "the box scrolls sideways")
                self.assertLess(height, (shown.count("\n") + 3) * line * 1.5)
                self.assertIn("Chisq diff", [l for l in shown.splitlines() if "Df" in l][0])
                self.shot(f"web-compare-{width}.png")
        self.driver.set_window_size(1280, 1024)

    def test_the_same_data_box_keeps_the_focus_and_the_outcome_is_announced(self):
        self.open_compare()
        self.compare_dropped(metric_and_configural())
        self.driver.find_element(By.ID, "same-data").send_keys(Keys.SPACE)
        self.assertEqual(self.focused_id(), "same-data")
        self.assertEqual(self.js("return document.getElementById('outputs-outcome')"
                                 ".getAttribute('aria-live')"), "polite")

    def test_a_virtual_keyboards_text_meets_the_key_filter(self):
        # A phone's keyboard or an input method sends no key the filter can
        # judge, only the text inserted (what DevTools' Input.insertText sends).
        field = self.driver.find_element(By.ID, "entry1")
        field.click()
        self.driver.execute_cdp_cmd("Input.insertText", {"text": "22,5"})
        self.assertEqual(field.get_attribute("value"), "22.5")
        self.assertIsNone(self.message())
        self.driver.execute_cdp_cmd("Input.insertText", {"text": "a"})
        self.wait(lambda: self.message() is not None)
        refused = self.message()[1]
        self.answer_message()
        self.assertEqual(field.get_attribute("value"), "22.5")
        self.assertEqual(self.focused_id(), "entry1")
        self.assertEqual(refused, self.key_message("a"))  # the typed key's own message

    def key_message(self, key):
        field = self.driver.find_element(By.ID, "entry2")
        field.click()
        self.keys(key)
        self.wait(lambda: self.message() is not None)
        text = self.message()[1]
        self.answer_message()
        return text

    def test_a_drop_while_a_message_box_is_open_is_refused_and_the_box_keeps_the_focus(self):
        self.open_compare()
        self.js("document.getElementById('outputs-outcome').textContent = 'before'")
        self.js("showMessage('Warning', 'a message', null)")
        self.drop(metric_and_configural(), "body")
        time.sleep(0.5)  # what the drop would start has had its time
        self.assertEqual(self.outcome(), "before")
        self.assertEqual(self.focused_id(), "message-ok")

    def test_a_new_report_and_a_new_comparison_are_announced(self):
        self.compute(["40", "50", "10", "20", "24", "8"])
        self.wait(lambda: self.results_shown())
        announced = lambda: self.js("return document.getElementById('announcement').textContent")
        self.wait(lambda: announced() != "")
        # The windows' words for it, the report's lines as they stand.
        self.assertEqual(announced(), "Newest report: Satorra-Bentler Scaled Difference = "
                         "17.9310  df =  2; Chi Square probability = 0.000128")
        self.assertEqual(self.js("return document.getElementById('announcement')"
                                 ".getAttribute('aria-live')"), "polite")
        self.driver.find_element(By.ID, "return").click()
        self.open_compare()
        self.compare_dropped(metric_and_configural())
        self.wait(lambda: announced().startswith("Newest comparison: "))
        self.assertIn("Chisq diff", announced())

    def test_buttons_that_do_nothing_yet_look_greyed_and_save_nothing(self):
        self.open_compare()
        for scheme in ("light", "dark"):
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-color-scheme", "value": scheme}]})
            colours = self.js("""return ['copy-table', 'compare-save', 'compare-print'].map(
                id => getComputedStyle(document.getElementById(id)).color);""")
            self.assertNotEqual(colours[0], colours[2], scheme)  # disabled against enabled
            self.assertEqual(colours[0], colours[1], scheme)
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
        self.assertTrue(self.js("return document.getElementById('compare-save').disabled"))
        self.compare_dropped(metric_and_configural())
        self.assertFalse(self.js("return document.getElementById('compare-save').disabled"))

    def test_the_comparison_fits_a_phone_and_names_the_files_it_holds(self):
        # A phone's 320 CSS pixels (a headless window cannot be made so narrow).
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 320, "height": 700, "deviceScaleFactor": 2, "mobile": True})
        try:
            self.assertEqual(self.js("return window.innerWidth"), 320)
            self.open_compare()
            self.compare_dropped(metric_and_configural())
            self.assertLessEqual(self.js("return document.documentElement.scrollWidth"), 320)
            held = self.js("return document.getElementById('files-held').textContent")
            self.assertEqual(held, "Compared: " + ", ".join(n for n, _ in metric_and_configural()))
            self.shot("web-compare-phone.png")
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_the_page_stays_under_one_mebibyte(self):
        self.assertLess(pathlib.Path(PAGE).stat().st_size, 1024 * 1024)

    def test_a_file_that_holds_no_output_says_so_and_leaves_nothing_to_compare(self):
        self.open_compare()
        shown = self.compare_dropped([("notes.txt", b"lavaan is a package\n"),
                                      (METRIC, (OUTPUTS / METRIC).read_bytes())])
        self.assertIn("'notes.txt' holds no Mplus, lavaan or Stata output", self.read())
        self.assertIn("is the only model given, so there is nothing to compare it with", shown)

    def test_a_file_the_browser_cannot_read_says_which_and_why_and_the_rest_go_on(self):
        self.open_compare()
        shown = self.compare_dropped([("gone.out", b"x"),
                                      (METRIC, (OUTPUTS / METRIC).read_bytes())],
                                     unreadable={"gone.out"})
        self.assertIn("cannot read 'gone.out': the browser could not read it (NotFoundError",
                      self.read())
        self.assertIn("there is nothing to compare", shown)

    def test_a_file_past_the_readers_limit_is_refused_by_its_size_without_being_read(self):
        self.open_compare()
        shown = self.compare_dropped([("huge.out", b"", 600 * 1024 * 1024),
                                      (METRIC, (OUTPUTS / METRIC).read_bytes())])
        self.assertIn("cannot read 'huge.out': it is larger than 512 MiB; an output is text",
                      self.read())
        self.assertIn("is the only model given, so there is nothing to compare it with", shown)

    def test_an_output_with_nul_bytes_is_read_whole_as_torquel_cli_reads_it(self):
        folder = pathlib.Path(tempfile.mkdtemp(prefix="torquel-nul-"))
        text = (OUTPUTS / METRIC).read_bytes().replace(b"\n", b"\n\0\0 \n", 1)
        (folder / "nul.txt").write_bytes(text)
        shutil.copy(OUTPUTS / CONFIGURAL, folder)
        expected, status, _ = cli("chain", "nul.txt", CONFIGURAL, "--format", "report", cwd=folder)
        self.assertEqual(status, 0)
        self.open_compare()
        shown = self.compare_dropped([("nul.txt", text),
                                      (CONFIGURAL, (OUTPUTS / CONFIGURAL).read_bytes())])
        self.assertEqual(shown, expected)

    def test_a_30_mb_output_is_compared_and_the_page_keeps_working(self):
        folder = pathlib.Path(tempfile.mkdtemp(prefix="torquel-large-"))
        summary = (OUTPUTS / METRIC).read_bytes()
        filler = b"#>     x2                0.554    0.103    5.359    0.000\n"
        large = folder / "large.txt"
        large.write_bytes(summary + filler * (LARGE_OUTPUT_BYTES // len(filler)))
        shutil.copy(OUTPUTS / CONFIGURAL, folder)
        expected, status, _ = cli("chain", "large.txt", CONFIGURAL, "--format", "report",
                                  cwd=folder)
        self.assertEqual(status, 0)
        self.open_compare()
        self.driver.find_element(By.ID, "output-files").send_keys(
            f"{large}\n{folder / CONFIGURAL}")
        self.wait(lambda: self.outcome().startswith("Scaled chi-square difference test"))
        self.assertEqual(self.outcome(), expected)
        # The worksheet still filters keys and computes.
        self.driver.find_element(By.ID, "compare-return").click()
        self.driver.find_element(By.ID, "entry1").send_keys("a")
        self.assertEqual(self.message(), ("Warning", "INPUT ERROR\n\nEnter numeric data only."))
        self.answer_message()
        self.compute(WORKED_EXAMPLE)
        self.wait(self.results_shown)

    def test_a_run_time_error_shows_the_error_box_and_the_page_goes_on(self):
        # Each error is thrown by the core and caught there, as the windows'
        # guard catches it: the message, then the focus where it was. With no
        # console, the page's message carries the diagnostic torquel-cli writes.
        for entries, text, cli_errors in (
                (["10", "40", "4", "4", "32", "2"], "Floating point division by zero.",
                 "torquel-cli: Floating point division by zero.\n"),
                (["200000", "300000", "999999", "50000", "75000", "849999"],
                 "The computation was stopped: pause in GSER - a too large, itmax too small.",
                 "pause in GSER - a too large, itmax too small\n"
                 "torquel-cli: The computation was stopped.\n")):
            with self.subTest(text):
                self.compute(entries)
                self.assertEqual(self.message(), ("Torquel", text))
                self.assertEqual(cli("--", *entries)[1:], (1, cli_errors))
                self.answer_message()
                self.wait(lambda: self.focused_id() == "compute")
                self.assertFalse(self.results_shown())
        self.compute(WORKED_EXAMPLE)
        self.wait(self.results_shown)

    def test_printing_prints_the_report_as_it_stands_and_refuses_an_empty_selection(self):
        self.compute(WORKED_EXAMPLE)
        self.wait(self.results_shown)
        report = self.js("return document.getElementById('results').value")
        area = "return document.getElementById('print-area').textContent"
        # The browser's own print, before any Print All: the whole report.
        self.js("window.dispatchEvent(new Event('beforeprint'))")
        self.assertEqual(self.js(area), report)
        self.js("window.dispatchEvent(new Event('afterprint'))")
        self.assertEqual(self.js(area), "")
        # Ctrl+P and Ctrl+Shift+P in the results, as in the windows.
        webdriver.ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("p").key_up(
            Keys.CONTROL).perform()
        self.assertEqual(self.js("return window.printed"), [report])
        self.js("window.dispatchEvent(new Event('afterprint'))")
        # An empty selection: the windows' warning, and nothing printed.
        self.js("document.getElementById('results').setSelectionRange(5, 5)")
        self.driver.find_element(By.ID, "print-selection").click()
        self.assertEqual(self.message(), ("Warning", "You have not selected any text."))
        self.answer_message()
        webdriver.ActionChains(self.driver).key_down(Keys.CONTROL).key_down(Keys.SHIFT).send_keys(
            "p").key_up(Keys.SHIFT).key_up(Keys.CONTROL).perform()
        self.assertEqual(self.message(), ("Warning", "You have not selected any text."))
        self.answer_message()
        self.assertEqual(self.js("return window.printed"), [report])
        # After Clear Results the browser's print has nothing old to print.
        self.driver.find_element(By.ID, "clear-results").click()
        self.js("window.dispatchEvent(new Event('beforeprint'))")
        self.assertEqual(self.js(area), "")

    def test_each_view_passes_axe_core_without_a_serious_violation_in_both_schemes(self):
        if not AXE:
            self.skipTest("no axe-core script given")
        self.js(pathlib.Path(AXE).read_text(encoding="utf-8"))
        views = (
            ("worksheet", lambda: None),
            ("results", lambda: (self.compute(WORKED_EXAMPLE), self.wait(self.results_shown))),
            ("compare", lambda: (self.driver.find_element(By.ID, "return").click(),
                                 self.open_compare(),
                                 self.compare_dropped([(METRIC, (OUTPUTS / METRIC).read_bytes()),
                                                       ("hs-MLM.out",
                                                        (OUTPUTS / "hs-MLM.out").read_bytes())]))),
        )
        for view, open_view in views:
            open_view()
            for scheme in ("light", "dark"):
                self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                found = self.driver.execute_async_script(
                    "const done = arguments[arguments.length - 1];"
                    "axe.run(document).then((r) => done(r.violations), (e) => done(String(e)));")
                self.assertIsInstance(found, list, found)
                serious = [(v["id"], v["impact"], [n["target"] for n in v["nodes"]])
                           for v in found if v["impact"] in ("serious", "critical")]
                self.assertEqual(serious, [], f"the {view} in the {scheme} scheme: " +
                                 json.dumps(serious))
                self.shot(f"web-{view}-{scheme}.png")
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    def test_light_and_dark_schemes_keep_a_contrast_of_at_least_4_5_to_1(self):
        # WCAG 2 relative luminance and contrast ratio of each element's text on its background.
        ratios = """
            const luminance = (css) => {
              const [r, g, b] = css.match(/[0-9.]+/g).slice(0, 3).map(Number).map((v) => {
                v /= 255;
                return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
              });
              return 0.2126 * r + 0.7152 * g + 0.0722 * b;
            };
            const background = (e) => {
              for (; e; e = e.parentElement) {
                const c = getComputedStyle(e).backgroundColor;
                if (!c.startsWith('rgba(0, 0, 0, 0)')) return c;
              }
              return 'rgb(255, 255, 255)';
            };
            return [...document.querySelectorAll('label, input, textarea, button, h1, .description')]
              .map((e) => {
                const [a, b] = [luminance(getComputedStyle(e).color), luminance(background(e))];
                return [e.id || e.tagName, (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05)];
              });"""
        for scheme in ("light", "dark"):
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-color-scheme", "value": scheme}]})
            for element, ratio in self.js(ratios):
                self.assertGreaterEqual(ratio, 4.5, f"{element} in the {scheme} scheme")
            self.shot(f"web-worksheet-{scheme}.png")
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    def test_the_page_is_usable_within_two_seconds_of_opening(self):
        self.assertLess(self.ready_seconds, 2.0)
        print(f"\nfrom opening to a usable worksheet: {self.ready_seconds:.3f} s", file=sys.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
