"""Torquel's windows at a display scale, read through AT-SPI: the control
that has the focus lies on the screen when the worksheet opens, after each
Tab through it, when the results window opens after Compute, and after each
Tab through that window, with the keys typed as a user types them; then
that the results window asks for a title bar without buttons, and that a
close request (Alt+F4, the window manager's) brings the worksheet back. A control
lies wholly on the screen; the notes and the report, texts that scroll in
themselves and may be larger than what the window can show of them on a
small screen, show at least half of their width and height. AT-SPI gives places in the scale's units: the screen is
its size in pixels over the scale.
Usage: focus_in_view_check.py SCALE SCREEN-WIDTH SCREEN-HEIGHT [--frames-only]
(the program already runs at that scale, on a screen of that size; with
--frames-only, under a window manager that takes no keys synthesized through
AT-SPI, only that both windows lie on the screen with their frames)
"""
import sys
import time

import pyatspi

from atspi_checks import check, summary, the_program, wait_for, walk
from window_hints import frame_extents, window_hints

WORKED = ["40", "50", "10", "20", "24", "8"]
# Tabs through each window: more than it has controls, so that the focus
# comes round again.
TABS = 10

def active_frame(app):
    """The window shown: one at a time, as the program shows them."""
    for frame in app:
        if frame is not None and frame.getState().contains(pyatspi.STATE_SHOWING):
            return frame
    return None


def focused(app):
    frame = active_frame(app)
    if frame is None:
        return None
    for accessible in walk(frame):
        if accessible.getState().contains(pyatspi.STATE_FOCUSED):
            return accessible
    return None


def key(keysym_name):
    pyatspi.Registry.generateKeyboardEvent(KEYSYMS[keysym_name], None, pyatspi.KEY_SYM)
    time.sleep(0.08)


KEYSYMS = {"Tab": 0xFF09, "Return": 0xFF0D, "space": 0x20, "period": 0x2E, "F4": 0xFFC1}
# The left Alt key of the X server's default keymap.
ALT_KEYCODE = 64
# The Motif hints' decorations (MwmUtil.h).
MWM_DECORATIONS, MWM_TITLE, MWM_MENU, MWM_MINIMIZE, MWM_MAXIMIZE = 0x2, 0x8, 0x10, 0x20, 0x40
KEYSYMS.update({str(d): 0x30 + d for d in range(10)})


def type_text(text):
    for c in text:
        key("period" if c == "." else c)


def in_view(app, width, height, when):
    # In a list: an accessible without children counts as false. The
    # program is looked up afresh each time: what was read of it before its
    # window was shown is not read again.
    found = wait_for(lambda: (c := focused(the_program() or app)) is not None and [c])
    if not check(bool(found), f"{when}: a control has the focus"):
        return
    control = found[0]
    box = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    shown_w = min(box.x + box.width, width) - max(box.x, 0)
    shown_h = min(box.y + box.height, height) - max(box.y, 0)
    text = control.getState().contains(pyatspi.STATE_MULTI_LINE)
    whole = shown_w >= box.width and shown_h >= box.height
    half = 2 * shown_w >= box.width and 2 * shown_h >= box.height
    inside = box.width > 0 and box.height > 0 and (whole or (text and half))
    check(inside, f"{when}: '{control.name}' ({box.x}, {box.y}, {box.width} x {box.height}) "
                  f"lies within the {width} x {height} screen")


def frame_on_screen(frame, title_start, scale, width, height, when):
    """The window with the frame its window manager drew lies on the screen
    (in pixels; a place in the scale's units is rounded, by up to one)."""
    def place():
        box = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        drawn = frame_extents(title_start) or [0, 0, 0, 0]
        left, right, top, bottom = drawn
        x, y, w, h = (v * float(scale) for v in (box.x, box.y, box.width, box.height))
        slack = float(scale)
        inside = (x - left >= -slack and y - top >= -slack and
                  x + w + right <= width + slack and y + h + bottom <= height + slack)
        return inside, f"({x:.0f}, {y:.0f}, {w:.0f} x {h:.0f}) with its frame {drawn}"
    # The program fits the window again once the window manager has framed it.
    wait_for(lambda: place()[0] or None)
    inside, where = place()
    check(inside, f"{when}: the window {where} lies on the {width} x {height} screen")


def frames_on_screen(app, scale, screen_w, screen_h):
    """Both windows with their frames on the screen, the worksheet filled in
    and Compute pressed through their accessible interfaces (a window manager
    that takes no keys synthesized through AT-SPI: xfwm4)."""
    sheet = wait_for(lambda: active_frame(app))
    if not check(sheet is not None and sheet.name.startswith("TORQUEL"), "the worksheet is shown"):
        return summary()
    frame_on_screen(sheet, "TORQUEL", scale, screen_w, screen_h,
                    f"scale {scale}, the worksheet opened")
    fields = [a for a in walk(sheet) if a.getRoleName() == "text" and
              a.getState().contains(pyatspi.STATE_EDITABLE) and
              not a.getState().contains(pyatspi.STATE_MULTI_LINE)]
    if not check(len(fields) == len(WORKED), f"the worksheet has {len(WORKED)} entry fields"):
        return summary()
    for field, text in zip(fields, WORKED):
        field.queryEditableText().setTextContents(text)
    compute = next(a for a in walk(sheet) if a.getRoleName() == "push button" and a.name == "Compute")
    action = compute.queryAction()
    action.doAction([action.getName(i) for i in range(action.nActions)].index("Press"))
    results = wait_for(lambda: (f := active_frame(app)) is not None and
                       f.name.startswith("Results viewer") and f)
    if check(bool(results), f"scale {scale}: Compute shows the results window"):
        frame_on_screen(results, "Results viewer", scale, screen_w, screen_h,
                        f"scale {scale}, the results window opened")
    return summary()


def main():
    scale = sys.argv[1]
    width, height = int(int(sys.argv[2]) / float(scale)), int(int(sys.argv[3]) / float(scale))
    app = wait_for(the_program)
    if not check(app is not None, f"scale {scale}: the program is on the accessibility bus"):
        return 1
    if sys.argv[4:] == ["--frames-only"]:
        return frames_on_screen(app, scale, int(sys.argv[2]), int(sys.argv[3]))
    sheet = wait_for(lambda: active_frame(app))
    check(sheet is not None and sheet.name.startswith("TORQUEL"), "the worksheet is shown")
    in_view(app, width, height, f"scale {scale}, the worksheet opened")
    frame_on_screen(sheet, "TORQUEL", scale, int(sys.argv[2]), int(sys.argv[3]),
                    f"scale {scale}, the worksheet opened")
    for i in range(TABS):
        key("Tab")
        in_view(app, width, height, f"scale {scale}, the worksheet after Tab {i + 1}")
    # Back to the first field: the worksheet again from its start.
    first = wait_for(lambda: [a for a in walk(active_frame(app)) if a.getRoleName() == "text"
                              and a.name.startswith("Satorra-Bentler chi square for the MORE")])
    first[0].queryComponent().grabFocus()
    for text in WORKED:
        type_text(text)
        key("Tab")
    # From the notes box, Tab reaches Compute; Space presses it.
    key("Tab")
    key("space")
    results = wait_for(lambda: (f := active_frame(app)) is not None and
                       f.name.startswith("Results viewer") and f)
    if check(bool(results), f"scale {scale}: Compute shows the results window"):
        in_view(app, width, height, f"scale {scale}, the results window opened")
        frame_on_screen(results, "Results viewer", scale, int(sys.argv[2]), int(sys.argv[3]),
                        f"scale {scale}, the results window opened")
        for i in range(TABS):
            key("Tab")
            in_view(app, width, height, f"scale {scale}, the results window after Tab {i + 1}")
        hints = window_hints("Results viewer")
        check(bool(hints) and hints[0] & MWM_DECORATIONS and hints[2] & MWM_TITLE and
              not hints[2] & (MWM_MENU | MWM_MINIMIZE | MWM_MAXIMIZE),
              f"the results window asks for a title without buttons (Motif hints {hints})")
        # Alt+F4, the window manager's close: the worksheet comes back.
        pyatspi.Registry.generateKeyboardEvent(ALT_KEYCODE, None, pyatspi.KEY_PRESS)
        key("F4")
        pyatspi.Registry.generateKeyboardEvent(ALT_KEYCODE, None, pyatspi.KEY_RELEASE)
        back = wait_for(lambda: (f := active_frame(app)) is not None and
                        f.name.startswith("TORQUEL") and f)
        check(bool(back), f"scale {scale}: a close request on the results window brings the "
                          "worksheet back")
    return summary()


if __name__ == "__main__":
    sys.exit(main())
