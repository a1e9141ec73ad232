"""Torquel's two windows through AT-SPI, as a screen reader reads them.

Checks that each entry field is named and labelled by its row caption, each
button and menu item by its text, the notes box and the report by their
purpose, that no panel is announced as a window, and that the report can be
read; then types the worked example by setting the fields' text, presses
Compute by its action and reads the report back. A rejected entry's warning is
read as an alert, answered by its OK button, and the focus is back in the field.
Then compares two SEM outputs as a screen-reader user does: the worksheet
tells of Ctrl+O, the results window's Outputs menu offers Compare outputs...,
its dialog takes the two files' names and the report read back holds the
comparison as torquel-cli words it.
Usage: screen_reader_check.py EXPECTED-REPORT OUTPUTS-FOLDER MORE LESS
                              EXPECTED-COMPARISON
(the worked example's report; the comparison of the two outputs in the
folder, as torquel-cli chain --format report writes it)
"""
import sys

import pyatspi

from atspi_checks import check, summary, the_program, wait_for, walk

ROWS = [
    "Satorra-Bentler chi square for the MORE constrained model:",
    "Normal chi square for the MORE constrained model:",
    "Degrees of freedom for the MORE constrained model:",
    "Satorra-Bentler chi square for the LESS constrained model:",
    "Normal chi square for the LESS constrained model:",
    "Degrees of freedom for the LESS constrained model:",
]
WORKED = ["40", "50", "10", "20", "24", "8"]

def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def window(app, title_start):
    for frame in app:
        if frame is not None and frame.name.startswith(title_start) and showing(frame):
            return frame
    return None


def all_of(root, role, shown=True):
    return [a for a in walk(root) if a.getRoleName() == role and (showing(a) or not shown)]


def named(root, role, name):
    found = [a for a in all_of(root, role, shown=False) if a.name.strip() == name]
    return found[0] if found else None


def targets(accessible, relation):
    names = []
    for rel in accessible.getRelationSet():
        if rel.getRelationType() == relation:
            names += [rel.getTarget(i).name for i in range(rel.getNTargets())]
    return names


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def no_panel_is_a_window(frame, which):
    inner = [a for a in walk(frame) if a is not frame and a.getRoleName() == "frame"]
    check(not inner, f"{which}: no panel inside it is announced as a window")


def read_worksheet(sheet):
    fields = [a for a in all_of(sheet, "text") if a.name in ROWS]
    check([f.name for f in fields] == ROWS, "the six shown entry fields are named by their captions")
    for field in fields:
        check(targets(field, pyatspi.RELATION_LABELLED_BY) == [field.name],
              f"'{field.name}' is labelled by its caption")
    notes = named(sheet, "text", "User's Notes:")
    check(notes is not None and notes.getState().contains(pyatspi.STATE_MULTI_LINE),
          "the notes box is named User's Notes and takes several lines")
    check("Ctrl+O" in sheet.description,
          "the worksheet's description tells of Ctrl+O for SEM output files")
    description = named(sheet, "text", "Description")
    check(description is not None and text_of(description).startswith("This program implements"),
          "the description can be read")
    check(description is not None and not description.getState().contains(pyatspi.STATE_EDITABLE),
          "the description is not offered for editing")
    for caption in ["Compute", "Clear Data", "Exit"]:
        check(named(sheet, "push button", caption) is not None, f"a button named {caption}")
    check(all(a.name == a.name.strip() for a in all_of(sheet, "push button", shown=False)),
          "no button's name ends in a blank (the caption's own is not read)")
    check(not [a for a in walk(sheet) if a.name.startswith("Input ")],
          "the template's two unused rows are not in the accessibility tree")
    no_panel_is_a_window(sheet, "the worksheet")
    return fields


def read_results(results, expected):
    check(results.description.startswith("Newest report: Satorra-Bentler Scaled Difference = "
                                         "17.9310") and "0.000128" in results.description,
          "the results window's description begins with the new report's results")
    check("Return to Worksheet" in results.description,
          "the results window's description tells how it is used")
    report = named(results, "text", "Results")
    check(report is not None, "the report is named Results")
    check(report is not None and text_of(report).strip("\n") == expected.strip("\n"),
          "the report reads as the worked example's report")
    for caption in ["Save Output", "Clear Results", "Return to Worksheet", "Exit"]:
        check(named(results, "push button", caption) is not None, f"a button named {caption}")
    for caption in ["Printer options...", "Print All", "Print Selection", "Outputs",
                    "Compare outputs..."]:
        check(named(results, "menu item", caption) is not None, f"a menu item named {caption}")
    no_panel_is_a_window(results, "the results window")


def rejected_entry_is_read(app, sheet, fields):
    for field, value in zip(fields, WORKED[:2] + ["1.2"] + WORKED[3:]):
        field.queryEditableText().setTextContents(value)
    press(named(sheet, "push button", "Compute"))
    alert = wait_for(lambda: next((a for a in app if a is not None and a.getRoleName() == "alert"
                                   and showing(a)), None))
    if not check(alert is not None, "a rejected entry's warning is announced as an alert"):
        return
    said = " ".join(a.name for a in walk(alert) if a.getRoleName() == "label")
    check(alert.name == "Warning" and ROWS[2] in said,
          "the alert reads its caption and its text, which names the rejected field")
    press(named(alert, "push button", "OK"))
    check(wait_for(lambda: fields[2].getState().contains(pyatspi.STATE_FOCUSED)) is not None,
          "after OK the focus is back in the rejected field")


def outputs_are_compared(app, results, folder, files, expected):
    if not check("(more constrained)" in expected, "torquel-cli wrote the comparison to expect"):
        return
    press_item(named(results, "menu item", "Compare outputs..."))
    dialog = wait_for(lambda: next((a for a in app if a is not None and
                                    a.name == "Compare outputs" and showing(a)), None))
    if not check(dialog is not None, "Compare outputs... opens a dialog named Compare outputs"):
        return
    name = next((a for a in all_of(dialog, "text") if a.getState().contains(pyatspi.STATE_EDITABLE)
                 and not a.getState().contains(pyatspi.STATE_MULTI_LINE)), None)
    if not check(name is not None, "the dialog has a field for the files' names"):
        return
    name.queryEditableText().setTextContents(" ".join(f'"{folder}/{f}"' for f in files))
    press(named(dialog, "push button", "Open"))
    report = named(results, "text", "Results")
    # Word for word: the memo lays the report out to its width.
    words = " ".join(expected.split())
    check(wait_for(lambda: words in " ".join(text_of(report).split())) is not None,
          "the report read back holds the comparison as torquel-cli words it")


def press_item(item):
    action = item.queryAction()
    action.doAction(0)


def main():
    expected = sys.argv[1]
    app = wait_for(the_program)
    if not check(app is not None, "the program is on the accessibility bus"):
        return 1
    sheet = wait_for(lambda: window(app, "TORQUEL.EXE"))
    if not check(sheet is not None, "the worksheet is a window named by its title"):
        return 1
    fields = read_worksheet(sheet)
    if len(fields) == len(ROWS):
        rejected_entry_is_read(app, sheet, fields)
        fields[2].queryEditableText().setTextContents(WORKED[2])
        press(named(sheet, "push button", "Compute"))
        results = wait_for(lambda: window(app, "Results viewer:"))
        if check(results is not None, "Compute pressed by its action shows the results window"):
            read_results(results, expected)
            outputs_are_compared(app, results, sys.argv[2], sys.argv[3:5], sys.argv[5])
    return summary()


if __name__ == "__main__":
    sys.exit(main())
