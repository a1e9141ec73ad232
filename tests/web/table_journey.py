"""What the page's tests in Chromium and in WebKit share: the outputs they
compare, and Copy table read as the clipboard is given it."""
import pathlib

OUTPUTS = pathlib.Path(__file__).resolve().parent.parent / "data" / "outputs"
METRIC, CONFIGURAL = "school-metric-MLM.txt", "school-configural-MLM.txt"
# The table's downloads: the button, the file it names, torquel-cli chain's format.
TABLE_DOWNLOADS = (("download-csv", "invariance-table.csv", "csv"),
                   ("download-markdown", "invariance-table.md", "markdown"),
                   ("download-latex", "invariance-table.tex", "latex"))


def copied_table(test):
    """Presses Copy table and returns the HTML and the text the clipboard is
    given, read after the page's own handler. `test` has driver, js and wait."""
    test.js("""window.copied = null;
               window.addEventListener('copy', (event) => {
                 window.copied = [event.clipboardData.getData('text/html'),
                                  event.clipboardData.getData('text/plain')];
               });""")
    test.driver.find_element("id", "copy-table").click()
    test.wait(lambda: test.js("return window.copied") is not None)
    return test.js("return window.copied")
