"""The paper table as a researcher takes it into a word processor.

The HTML that the windows and the page put on the clipboard (torquel-cli
chain --format html writes the same) is inserted into a new LibreOffice
Writer document, as a paste inserts it, on an A4 and on a US Letter page
with Writer's default margins (2 cm); each is exported to PDF and read back:
one page of the paper's size, every word within the text area, and every
cell of the table on one line (no number broken inside). The Markdown that
torquel-cli writes is made a DOCX by pandoc and that DOCX a PDF by Writer:
the same cells whole.

Usage: paste_table_check.py TORQUEL_CLI WORK_FOLDER CHAIN_ARGUMENT...
(the outputs of the chain, and any of its options, as torquel-cli chain takes them)
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import time

PAGES = {"A4": (21000, 29700), "Letter": (21590, 27940)}  # 1/100 mm
MARGIN = 2000  # Writer's default, 1/100 mm
POINTS_PER_HUNDREDTH_MM = 72 / 2540
CONNECT_TRIES = 240  # half seconds


def stage(text):
    print(f"== {text}", flush=True)


def prop(name, value):
    import uno  # noqa: F401 (the bridge's types need it loaded)
    from com.sun.star.beans import PropertyValue

    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


class Writer:
    """A headless LibreOffice with its own profile, spoken to over a pipe."""

    def __init__(self, work):
        import uno

        self.pipe = f"torquelpaste{os.getpid()}"
        profile = pathlib.Path(work, "profile").resolve()
        self.process = subprocess.Popen(
            ["soffice", "--headless", "--invisible", "--norestore", "--nologo",
             f"-env:UserInstallation={profile.as_uri()}",
             f"--accept=pipe,name={self.pipe};urp;"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        for _ in range(CONNECT_TRIES):
            try:
                self.context = resolver.resolve(
                    f"uno:pipe,name={self.pipe};urp;StarOffice.ComponentContext")
                break
            except Exception:  # not listening yet
                if self.process.poll() is not None:
                    sys.exit("LibreOffice ended before it listened")
                time.sleep(0.5)
        else:
            sys.exit("LibreOffice did not listen within two minutes")
        self.desktop = self.context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", self.context)

    def pasted_pdf(self, html, paper, pdf):
        import uno

        doc = self.desktop.loadComponentFromURL(
            "private:factory/swriter", "_blank", 0, (prop("Hidden", True),))
        style = doc.StyleFamilies.getByName("PageStyles").getByName("Standard")
        style.Width, style.Height = PAGES[paper]
        style.LeftMargin = style.RightMargin = MARGIN
        cursor = doc.Text.createTextCursor()
        cursor.insertDocumentFromURL(
            uno.systemPathToFileUrl(str(html)), (prop("FilterName", "HTML (StarWriter)"),))
        self.export(doc, pdf)

    def docx_pdf(self, docx, pdf):
        import uno

        doc = self.desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(str(docx)), "_blank", 0, (prop("Hidden", True),))
        self.export(doc, pdf)

    @staticmethod
    def export(doc, pdf):
        import uno

        doc.storeToURL(uno.systemPathToFileUrl(str(pdf)),
                       (prop("FilterName", "writer_pdf_Export"),))
        doc.close(True)

    def close(self):
        try:
            self.desktop.terminate()
        except Exception:  # the bridge goes as it ends
            pass
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()


def markdown_cells(markdown):
    """The body cells of the pipe table, as the table shows them."""
    cells = []
    for line in markdown.splitlines():
        if line.startswith("| ") and not line.startswith("| Model"):
            for cell in line.strip("|").split("|")[1:]:  # a model's name may break
                cell = cell.strip().replace("\u00a0", " ")
                cell = cell.split("^")[0]  # a mark is raised after the cell
                if cell and cell != "\u2014":
                    cells.append(cell)
    return cells


WORD = re.compile(r'<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">'
                  r'([^<]*)</word>')


def pdf_words(pdf):
    """Each word of the PDF's first page: (xMin, xMax, text)."""
    html = subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", str(pdf), "-"],
                          check=True, capture_output=True, text=True).stdout
    return [(float(a), float(b), text) for a, b, text in WORD.findall(html)]


def page_info(pdf):
    info = subprocess.run(["pdfinfo", str(pdf)], check=True, capture_output=True,
                          text=True).stdout
    fields = dict(line.split(":", 1) for line in info.splitlines() if ":" in line)
    width, height = fields["Page size"].split("pts")[0].split(" x ")
    return int(fields["Pages"]), float(width), float(height)


def check_pdf(pdf, paper, cells, failures):
    pages, width, height = page_info(pdf)
    want = [v * POINTS_PER_HUNDREDTH_MM for v in PAGES[paper]]
    if pages != 1:
        failures.append(f"{pdf.name}: {pages} pages, not one")
    if abs(width - want[0]) > 1 or abs(height - want[1]) > 1:
        failures.append(f"{pdf.name}: page {width:.0f} x {height:.0f} pt, not {paper}")
    right = width - MARGIN * POINTS_PER_HUNDREDTH_MM + 0.5
    for x_min, x_max, text in pdf_words(pdf):
        if x_max > right:
            failures.append(f"{pdf.name}: '{text}' ends at {x_max:.1f} pt, past the text "
                            f"area's {right:.1f}")
    layout = subprocess.run(["pdftotext", "-layout", str(pdf), "-"], check=True,
                            capture_output=True, text=True).stdout
    for cell in cells:
        if not any(cell in line for line in layout.splitlines()):
            failures.append(f"{pdf.name}: the cell '{cell}' is not whole on one line")


def main():
    cli, work, chain = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3:]
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    stage("the table as HTML and as Markdown, from torquel-cli chain")
    html = work / "table.html"
    html.write_bytes(subprocess.run([cli, "chain", *chain, "--format", "html"],
                                    check=True, capture_output=True).stdout)
    markdown = subprocess.run([cli, "chain", *chain, "--format", "markdown"], check=True,
                              capture_output=True, text=True).stdout
    (work / "table.md").write_text(markdown, encoding="utf-8")
    cells = markdown_cells(markdown)
    if len(cells) < 3 * len(chain):
        sys.exit(f"the Markdown table holds {len(cells)} cells: {markdown}")
    failures = []
    stage("pandoc: the Markdown as a DOCX")
    docx = work / "table.docx"
    subprocess.run(["pandoc", str(work / "table.md"), "-o", str(docx)], check=True)
    writer = Writer(work)
    try:
        for paper in PAGES:
            stage(f"Writer: the HTML pasted on {paper}, as PDF")
            pdf = work / f"pasted-{paper}.pdf"
            writer.pasted_pdf(html, paper, pdf)
            check_pdf(pdf, paper, cells, failures)
        stage("Writer: pandoc's DOCX as PDF")
        pdf = work / "pandoc.pdf"
        writer.docx_pdf(docx, pdf)
        layout = subprocess.run(["pdftotext", "-layout", str(pdf), "-"], check=True,
                                capture_output=True, text=True).stdout
        for cell in cells:
            if not any(cell in line for line in layout.splitlines()):
                failures.append(f"{pdf.name}: the cell '{cell}' is not whole on one line")
    finally:
        writer.close()
    for failure in failures:
        print(failure)
    print(f"{len(failures)} faults in {len(cells)} cells, pasted on {len(PAGES)} papers and "
          "through pandoc")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
