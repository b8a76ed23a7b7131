#!/usr/bin/env python3
"""Draws the program's own icons into resources/icons/<name>.svg.

Every icon is drawn on a 16-pixel grid (viewBox 0 0 16 16) in one small palette: filled
shapes on whole pixels and 1-pixel strokes on half pixels, so that they are crisp at 16
pixels and at scale 2. The standard commands' icons are named after their freedesktop
names: they stand in where the desktop theme has no icon of that name.

Run from anywhere: python3 tools/make_icons.py
Only the standard library is used; the SVG files are committed.
"""

import os
INK="#2b3440"; GRAY="#8a96a3"; PAPER="#ffffff"; BLUE="#2f74d0"; GREEN="#2e9e48"; RED="#d9363e"; AMBER="#f0a020"; LIGHT="#dbe5f1"
out=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "icons")
def w(name, body):
    s='<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">\n'+body.strip()+'\n</svg>\n'
    open(os.path.join(out,name+".svg"),"w").write(s)

PAGE = '<path fill="%s" stroke="%s" d="M2.5 1.5h7l3 3v10h-10z"/><path fill="none" stroke="%s" d="M9.5 1.5v3h3"/>' % (PAPER, INK, INK)

def dots(xs, ys, color):
    return '<path fill="%s" d="%s"/>' % (color, "".join("M%d %dh1v1h-1z" % (x,y) for y in ys for x in xs))

# --- screen, program, area kinds -------------------------------------------------
def screen_body(dotcolor, x=1, y=2, wdt=14, h=10, stand=True):
    b = '<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (x,y,wdt,h,INK)
    b += dots(range(x+2, x+wdt-1, 2), range(y+2, y+h-1, 2), dotcolor)
    if stand:
        b += '<rect x="7" y="%d" width="2" height="2" fill="%s"/><rect x="4" y="%d" width="8" height="1" fill="%s"/>' % (y+h, GRAY, y+h+2, GRAY)
    return b
w("screen", screen_body(AMBER))
w("screen-offline", screen_body(GRAY) + '<rect x="9" y="8" width="7" height="7" fill="%s"/><path fill="none" stroke="%s" stroke-width="1.5" d="M10.5 9.5l4 4m0-4l-4 4"/>' % (RED, PAPER))
w("program", '<rect x="1.5" y="2.5" width="13" height="11" fill="%s" stroke="%s"/><rect x="3" y="4" width="10" height="3" fill="%s"/><rect x="3" y="8" width="4" height="4" fill="%s"/><rect x="8" y="8" width="5" height="4" fill="%s"/>' % (PAPER, INK, BLUE, GREEN, AMBER))
w("area-text", '<rect x="1" y="3" width="14" height="10" fill="%s"/><path fill="%s" d="M5 5h8v1h-8zM5 7.5h6v1h-6zM5 10h7v1h-7z"/><path fill="%s" d="M4 5v6l-2-3z"/>' % (BLUE, PAPER, PAPER))
w("area-picture", '<rect x="1.5" y="2.5" width="13" height="11" fill="%s" stroke="%s"/><circle cx="11" cy="6" r="1.5" fill="%s"/><path fill="%s" d="M2 13l4-5 3 3 2-2 3 3v1z"/>' % (PAPER, INK, AMBER, GREEN))
w("area-animation", '<rect x="2" y="1" width="12" height="14" fill="%s"/>' % INK + dots([3,12], range(2,15,2), PAPER) + '<rect x="5" y="2" width="6" height="5" fill="%s"/><rect x="5" y="9" width="6" height="5" fill="%s"/><path fill="%s" d="M7 10v3l2.5-1.5z"/>' % (LIGHT, LIGHT, RED))
w("area-clock", '<circle cx="8" cy="8" r="6.5" fill="%s" stroke="%s"/><path fill="%s" d="M7.5 2.5h1v1.5h-1zM7.5 12h1v1.5h-1zM2.5 7.5h1.5v1h-1.5zM12 7.5h1.5v1h-1.5z"/><path fill="%s" d="M7.5 4.5h1v3h2.5v1h-3.5z"/>' % (PAPER, INK, GRAY, INK))
w("area-date", '<rect x="1.5" y="2.5" width="13" height="12" fill="%s" stroke="%s"/><rect x="2" y="3" width="12" height="3" fill="%s"/><path fill="%s" d="M4 1h1v3h-1zM11 1h1v3h-1z"/><path fill="%s" d="M4 8h2v2h-2zM7 8h2v2h-2zM10 8h2v2h-2zM4 11h2v2h-2zM7 11h2v2h-2z"/>' % (PAPER, INK, RED, INK, GRAY))
w("area-countdown", '<path fill="%s" d="M3 1h10v1h-10zM3 14h10v1h-10z%s"/><path fill="%s" d="M5 3h6v2h-6zM6 5h4v1h-4zM7 6h2v1h-2zM7 8h2v1h-2zM7 11h2v1h-2zM6 12h4v1h-4zM5 13h6v1h-6z"/>' % (INK, "".join("M%d %dh1v1h-1zM%d %dh1v1h-1z" % (x, y, 15 - x, y) for y, x in [(2, 4), (3, 4), (4, 4), (5, 5), (6, 6), (7, 6), (8, 6), (9, 6), (10, 5), (11, 4), (12, 4), (13, 4)]), AMBER))
w("area-temperature", '<rect x="6.5" y="1.5" width="3" height="10" rx="1.5" fill="%s" stroke="%s"/><circle cx="8" cy="12.5" r="2.5" fill="%s" stroke="%s"/><rect x="7" y="5" width="2" height="7" fill="%s"/><path fill="%s" d="M11 3h2v1h-2zM11 5h2v1h-2zM11 7h2v1h-2z"/>' % (PAPER, INK, RED, INK, RED, GRAY))
w("area-humidity", '<path fill="%s" stroke="%s" d="M8 1.5c-1.5 2.5-4.5 5.5-4.5 8.5a4.5 4.5 0 0 0 9 0c0-3-3-6-4.5-8.5z"/><path fill="none" stroke="%s" d="M5.5 10a2.5 2.5 0 0 0 2.5 2.5"/>' % (BLUE, INK, PAPER))
w("area-noise", '<path fill="%s" d="M1 7h1v2h-1zM3 5h1v6h-1zM5 2h1v12h-1zM7 6h1v4h-1zM9 1h1v14h-1zM11 4h1v8h-1zM13 6h1v4h-1zM15 7h1v2h-1z"/>' % INK)
w("area-dynamic", '<path fill="%s" stroke="%s" d="M2.5 1.5h6l3 3v4h-9z"/><path fill="%s" d="M4 6h5v1h-5zM4 4h3v1h-3z"/><circle cx="11.5" cy="11.5" r="4.5" fill="%s"/><path fill="none" stroke="%s" d="M9.5 12.5a2 2 0 0 0 3.8 0M13.5 10.5a2 2 0 0 0-3.8 0"/><path fill="%s" d="M13 9h2v2h-2zM8 12h2v2h-2z"/>' % (PAPER, INK, GRAY, GREEN, PAPER, PAPER))

# --- card commands ----------------------------------------------------------------
def small_screen(x, y, wd, h):
    return '<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (x,y,wd,h,INK) + dots(range(x+1, x+wd-1, 2), range(y+1, y+h-1, 2), AMBER)
w("send", small_screen(9, 2, 7, 12) + '<path fill="%s" d="M1 7h4v-3l4 4-4 4v-3h-4z"/>' % BLUE)
w("time-sync", '<circle cx="8" cy="8" r="6" fill="%s"/><path fill="none" stroke="%s" d="M13.63 4.75a6.5 6.5 0 1 0 .87 3.25"/><path fill="%s" d="M11 2h4v4z"/><path fill="%s" d="M7.5 4.5h1v3h2.5v1h-3.5z"/>' % (PAPER, BLUE, BLUE, INK))
w("brightness", '<circle cx="8" cy="8" r="3.5" fill="%s" stroke="%s"/><path fill="%s" d="M7 0h2v2h-2zM7 14h2v2h-2zM0 7h2v2h-2zM14 7h2v2h-2zM2 2h2v2h-2zM12 2h2v2h-2zM2 12h2v2h-2zM12 12h2v2h-2z"/>' % (AMBER, INK, AMBER))
POWER = 'M5 4.3a5 5 0 1 0 6 0'
w("power-on", '<path fill="none" stroke="%s" stroke-width="2" d="%s"/><path fill="%s" d="M7 1h2v7h-2z"/>' % (GREEN, POWER, GREEN))
w("power-off", '<circle cx="8" cy="8" r="7.5" fill="%s"/><path fill="none" stroke="%s" stroke-width="1.5" d="M5.7 5.2a3.8 3.8 0 1 0 4.6 0"/><path fill="%s" d="M7.25 3h1.5v5h-1.5z"/>' % (RED, PAPER, PAPER))
def clock_badge(cx=11.5, cy=11.5):
    return '<circle cx="%s" cy="%s" r="4" fill="%s" stroke="%s"/><path fill="%s" d="M11 9h1v2h2v1h-3z"/>' % (cx, cy, PAPER, INK, INK)
w("timed-power", '<path fill="none" stroke="%s" stroke-width="1.5" d="M3.6 3.3a4 4 0 1 0 4.8 0"/><path fill="%s" d="M5.25 1h1.5v5h-1.5z"/>' % (GREEN, GREEN) + clock_badge())
w("deadline", '<rect x="1.5" y="2.5" width="11" height="10" fill="%s" stroke="%s"/><rect x="2" y="3" width="10" height="2" fill="%s"/><path fill="%s" d="M4 1h1v3h-1zM9 1h1v3h-1z"/><path fill="%s" d="M4 7h2v2h-2zM7 7h2v2h-2z"/><circle cx="11.5" cy="11.5" r="4" fill="%s"/><path fill="%s" d="M9 11h5v1h-5z"/>' % (PAPER, INK, GRAY, INK, GRAY, RED, PAPER))
w("reset", '<path fill="none" stroke="%s" stroke-width="2" d="M3.5 5a5.5 5.5 0 1 1-.9 5"/><path fill="%s" d="M1 1v6h6z"/>' % (RED, RED))
w("reset-params", small_screen(1, 1, 11, 8) + '<circle cx="11.5" cy="11.5" r="4.5" fill="%s"/><path fill="none" stroke="%s" d="M10 10a2 2 0 1 1-.4 2"/><path fill="%s" d="M9 8.5v2.5h2.5z"/>' % (RED, PAPER, PAPER))
w("scan-mode", '<rect x="0.5" y="0.5" width="15" height="15" fill="%s" stroke="%s"/><path fill="none" stroke="%s" d="M2 3.5h11.5l-11 4h11l-11 4h9"/><path fill="%s" d="M11 9.5v4l3-2z"/>' % (INK, INK, AMBER, AMBER))
w("voice", '<path fill="%s" d="M1 6h3l4-4v12l-4-4h-3z"/><path fill="none" stroke="%s" d="M10 5.5a3 3 0 0 1 0 5M12 3.5a6 6 0 0 1 0 9"/>' % (INK, BLUE))
w("network", '<path fill="none" stroke="%s" d="M8 5v3.5M3.5 11v-2.5h9v2.5"/><rect x="5" y="1" width="6" height="4" fill="%s"/><rect x="1" y="11" width="5" height="4" fill="%s"/><rect x="10" y="11" width="5" height="4" fill="%s"/>' % (INK, BLUE, BLUE, BLUE))
w("mac", '<rect x="1" y="2" width="14" height="12" fill="%s"/><path fill="%s" d="M4 5h8v5h-2v2h-4v-2h-2z"/><path fill="%s" d="M5 6h1v1h-1zM7 6h1v1h-1zM9 6h1v1h-1zM11 6h1v1h-1z"/>' % (INK, PAPER, AMBER))
def chip(x,y,s):
    b = '<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (x,y,s,s,INK)
    pins = "".join("M%d %dh1v1h-1z" % (x+i, y-1) + "M%d %dh1v1h-1z" % (x+i, y+s) + "M%d %dh1v1h-1z" % (x-1, y+i) + "M%d %dh1v1h-1z" % (x+s, y+i) for i in range(1, s, 2))
    return b + '<path fill="%s" d="%s"/>' % (GRAY, pins)
w("firmware", chip(2, 2, 9) + '<rect x="4" y="4" width="5" height="5" fill="%s"/><path fill="%s" d="M11 9h3v3h2l-3.5 4-3.5-4h2z"/>' % (GRAY, BLUE))
w("usb", '<path fill="%s" d="M7 2h2v10h-2zM4 9h3v1h-3zM4 6h1v3h-1zM9 7h3v1h-3zM11 5h1v2h-1z"/><path fill="%s" d="M8 0l3 3h-6z"/><circle cx="4.5" cy="5" r="1.5" fill="%s"/><rect x="10" y="2" width="3" height="3" fill="%s"/><rect x="6" y="12" width="4" height="3" rx="1" fill="%s"/>' % (INK, INK, INK, INK, INK))
w("search", '<circle cx="6.5" cy="6.5" r="5" fill="%s" stroke="%s" stroke-width="1.5"/>' % (INK, INK) + dots([4,6,8], [4,6,8], AMBER) + '<path fill="none" stroke="%s" stroke-width="2.5" d="M10.5 10.5l4 4"/>' % INK)
w("server-search", '<rect x="1" y="1" width="10" height="4" fill="%s"/><rect x="1" y="6" width="10" height="4" fill="%s"/><path fill="%s" d="M2 2.5h1v1h-1zM2 7.5h1v1h-1z"/><circle cx="11" cy="11" r="3" fill="%s" stroke="%s" stroke-width="1.5"/><path fill="none" stroke="%s" stroke-width="2" d="M13.2 13.2l2 2"/>' % (INK, INK, GREEN, PAPER, BLUE, BLUE))
w("comm-params", '<path fill="%s" d="M1 4h14l-2 8h-10z"/><path fill="%s" d="M4 6h1v1h-1zM6 6h1v1h-1zM8 6h1v1h-1zM10 6h1v1h-1zM5 9h1v1h-1zM7 9h1v1h-1zM9 9h1v1h-1z"/>' % (INK, AMBER))
w("local-ip", '<rect x="1.5" y="1.5" width="13" height="9" fill="%s" stroke="%s"/><rect x="7" y="11" width="2" height="2" fill="%s"/><rect x="4" y="13" width="8" height="2" fill="%s"/><path fill="none" stroke="%s" d="M4 8.5h8M8 3v5.5M5.5 6.5v2M10.5 6.5v2M4.5 3.5h7"/>' % (LIGHT, INK, GRAY, GRAY, BLUE))
w("screen-params", screen_body(AMBER, 0, 1, 13, 9, stand=False) + '<circle cx="12" cy="12" r="3" fill="%s"/><path fill="%s" d="M11 8h2v2h-2zM11 14h2v2h-2zM8 11h2v2h-2zM14 11h2v2h-2z"/><circle cx="12" cy="12" r="1" fill="%s"/>' % (BLUE, BLUE, PAPER))
w("screen-test", '<rect x="1" y="2" width="14" height="10" fill="%s"/><path fill="%s" d="M2 3h3v4h-3zM5 7h3v4h-3zM8 3h3v4h-3zM11 7h3v4h-3z"/><path fill="%s" d="M5 3h3v4h-3zM11 3h3v4h-3z"/><path fill="%s" d="M2 7h3v4h-3zM8 7h3v4h-3z"/><rect x="7" y="12" width="2" height="2" fill="%s"/><rect x="4" y="14" width="8" height="1" fill="%s"/>' % (INK, RED, GREEN, BLUE, GRAY, GRAY))
w("font-library", PAGE + dots([4,6,8], [6,8,10,12], GRAY) + dots([4,8], [6,10], INK) + dots([6], [8,12], INK))
w("send-log", '<path fill="%s" stroke="%s" d="M2.5 1.5h8l3 3v10h-11z"/><path fill="%s" d="M4 5h5v1h-5zM4 7h7v1h-7zM4 9h7v1h-7zM4 11h5v1h-5z"/>' % (PAPER, INK, GRAY))
w("tip", '<path fill="%s" stroke="%s" d="M8 1.5a4.5 4.5 0 0 0-2.5 8.2v1.8h5v-1.8a4.5 4.5 0 0 0-2.5-8.2z"/><path fill="%s" d="M6 12h4v1h-4zM6.5 14h3v1h-3z"/>' % (AMBER, INK, INK))
w("lock", '<path fill="none" stroke="%s" stroke-width="1.5" d="M5 7.5v-3a3 3 0 0 1 6 0v3"/><rect x="3" y="7" width="10" height="8" fill="%s"/><rect x="7" y="9" width="2" height="3" fill="%s"/>' % (INK, AMBER, INK))
w("preview", '<path fill="%s" d="M4 2l10 6-10 6z"/>' % GREEN)
w("stop", '<rect x="3" y="3" width="10" height="10" fill="%s"/>' % RED)
# Stops the running card command: a red octagon with a white bar.
w("process-stop", '<path fill="%s" d="M5 1h6l4 4v6l-4 4h-6l-4-4v-6z"/><rect x="4" y="7" width="8" height="2" fill="%s"/>' % (RED, PAPER))
w("align-up", '<rect x="1" y="1" width="14" height="1" fill="%s"/><rect x="3" y="3" width="4" height="10" fill="%s"/><rect x="9" y="3" width="4" height="6" fill="%s"/>' % (INK, BLUE, BLUE))
w("align-down", '<rect x="1" y="14" width="14" height="1" fill="%s"/><rect x="3" y="3" width="4" height="10" fill="%s"/><rect x="9" y="7" width="4" height="6" fill="%s"/>' % (INK, BLUE, BLUE))
w("align-left", '<rect x="1" y="1" width="1" height="14" fill="%s"/><rect x="3" y="3" width="10" height="4" fill="%s"/><rect x="3" y="9" width="6" height="4" fill="%s"/>' % (INK, BLUE, BLUE))
w("align-right", '<rect x="14" y="1" width="1" height="14" fill="%s"/><rect x="3" y="3" width="10" height="4" fill="%s"/><rect x="7" y="9" width="6" height="4" fill="%s"/>' % (INK, BLUE, BLUE))

# --- fallbacks of the standard commands, named after their freedesktop names ------------
w("document-new", PAGE + '<path fill="%s" d="M11 9h2v2h2v2h-2v2h-2v-2h-2v-2h2z"/>' % GREEN)
w("document-open", '<path fill="%s" d="M1 3h5l1 1h6v3h-12z"/><path fill="%s" stroke="%s" d="M1.5 13.5l2-6h11l-2 6z"/>' % (INK, AMBER, INK))
FLOPPY = '<path fill="%s" d="M1 1h11l3 3v11h-14z"/><rect x="4" y="1" width="7" height="4" fill="%s"/><rect x="8" y="2" width="2" height="2" fill="%s"/><rect x="3" y="8" width="10" height="6" fill="%s"/>' % (BLUE, LIGHT, BLUE, PAPER)
w("document-save", FLOPPY)
w("document-save-as", '<path fill="%s" d="M1 1h9l2 2v4h-11z"/><rect x="3" y="1" width="6" height="3" fill="%s"/>' % (BLUE, LIGHT) + '<path fill="%s" d="M1 7h11v1h-7l-2 2v-2h-2zM1 10h2v1h-2z"/>' % BLUE + '<path fill="%s" d="M13 6l2 2-6 6h-2v-2z"/><path fill="%s" d="M7 12v2h2z"/>' % (AMBER, INK))
w("edit-cut", '<path fill="%s" d="%s"/>' % (GRAY, "".join("M%d %dh2v1h-2z" % (4 + k, 1 + k) + "M%d %dh2v1h-2z" % (10 - k, 1 + k) for k in range(8))) + '<rect x="1.5" y="9.5" width="5" height="5" rx="1.5" fill="none" stroke="%s"/><rect x="9.5" y="9.5" width="5" height="5" rx="1.5" fill="none" stroke="%s"/>' % (RED, RED))
w("edit-copy", '<rect x="1.5" y="1.5" width="8" height="10" fill="%s" stroke="%s"/><rect x="6.5" y="4.5" width="8" height="10" fill="%s" stroke="%s"/><path fill="%s" d="M8 7h5v1h-5zM8 9h5v1h-5zM8 11h3v1h-3z"/>' % (LIGHT, INK, PAPER, INK, GRAY))
w("edit-paste", '<rect x="1.5" y="2.5" width="10" height="12" fill="%s" stroke="%s"/><rect x="4" y="1" width="5" height="3" fill="%s"/><rect x="7.5" y="6.5" width="7" height="9" fill="%s" stroke="%s"/><path fill="%s" d="M9 9h4v1h-4zM9 11h4v1h-4z"/>' % (AMBER, INK, INK, PAPER, INK, GRAY))
w("edit-delete", '<path fill="%s" d="M2 3h12v2h-12zM6 1h4v2h-4z"/><path fill="%s" stroke="%s" d="M3.5 5.5h9l-1 9h-7z"/><path fill="%s" d="M6 7h1v6h-1zM9 7h1v6h-1z"/>' % (INK, PAPER, INK, GRAY))
w("application-exit", '<path fill="none" stroke="%s" d="M9.5 5v-3.5h-8v13h8v-3.5"/><path fill="%s" d="M6 7h5v-3l4 4-4 4v-3h-5z"/>' % (INK, RED))
w("help-contents", '<path fill="%s" d="M1 3h6v11h-6zM9 3h6v11h-6z"/><path fill="%s" d="M7 3h2v11h-2z"/><path fill="%s" d="M2 5h4v1h-4zM2 7h4v1h-4zM10 5h4v1h-4zM10 7h4v1h-4zM2 9h3v1h-3zM10 9h3v1h-3z"/>' % (BLUE, INK, PAPER))
w("help-about", '<circle cx="8" cy="8" r="7" fill="%s"/><path fill="%s" d="M7 3h2v2h-2zM7 7h2v6h-2z"/>' % (BLUE, PAPER))
w("go-up", '<path fill="%s" d="M8 2l6 6h-4v6h-4v-6h-4z"/>' % BLUE)
w("go-down", '<path fill="%s" d="M8 14l6-6h-4v-6h-4v6h-4z"/>' % BLUE)
w("list-add", '<path fill="%s" d="M6 2h4v4h4v4h-4v4h-4v-4h-4v-4h4z"/>' % GREEN)
w("list-remove", '<path fill="%s" d="M2 6h12v4h-12z"/>' % RED)
w("accessories-text-editor", PAGE.replace("M2.5 1.5h7l3 3v10h-10z", "M2.5 1.5h7l3 3v10h-10z") + '<path fill="%s" d="M4 6h5v1h-5zM4 8h5v1h-5zM4 10h3v1h-3z"/><path fill="%s" d="M14 7l2 2-6 6h-2v-2z"/>' % (GRAY, AMBER))
w("x-office-spreadsheet", '<rect x="1.5" y="2.5" width="13" height="11" fill="%s" stroke="%s"/><rect x="2" y="3" width="12" height="2" fill="%s"/><path fill="%s" d="M2 8h12v1h-12zM2 11h12v1h-12zM5 5h1v8h-1zM10 5h1v8h-1z"/>' % (PAPER, INK, GREEN, GRAY))
