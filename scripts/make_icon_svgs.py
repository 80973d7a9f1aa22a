#!/usr/bin/env python3
"""Writes the SVG sources of the shell's icons under resources/icons/svg; the build renders them to PNG.

Each icon is a rounded tile in the colour of its folder with a pictogram: a drawn shape for the commands that have
an obvious one (add, remove, arrows, play, stop, pause, record, ok, cancel...), else a short word in the tile. The
window icons are the program's mark (the same as images/vendor_logo.png). Standard library only:
python3 scripts/make_icon_svgs.py [resources-folder].
"""
import os
import sys

ICONS = {
    "tabs": "3dcubes calibration code cursor device encode geometry inspection measure measurement part preferences "
            "probe report scan scans view wedge wizard",
    "menus": "add arrowdown arrowup backward cancel duplicate exit forward help_manual invalid ok pause "
             "preference rec remove",
    "menus/cursors": "addangular addangularbox addcartesian addframeextractor addfreehand addgate addhyperbolic "
                     "addrectangularbox deletecursor link linkarrows unlink",
    "menus/file": "close new open openrecent openreference reportcsv reportpdf reportpng save saveas",
    "menus/layouts": "addhorizonsplitter addverticalsplitter deletearea",
    "menus/measurements": "addannotations annotations annotationscolumn deleteannotations",
    "menus/prefs": "toggleblackwhite toggleunits",
    "menus/scans": "A_scan B_scan D_scan end mergedtop top",
    "menus/views": "bottomruler circularruler depthval dotsgrid fixedaspectratio horizontalgrid leftruler palette "
                   "paletteposition partoverlay rightruler rotation ruler-100_100 ruler0_100 rulers showaxises "
                   "showdimensions showelements showexitpoints showscan showscanaxis showviewtag showwedge "
                   "showwireframe topruler triggeredby verticalgrid zoomin zoomout",
    "zoom": "zoom_down zoom_left zoom_right zoom_up",
}
COLOURS = {"tabs": "#2f6f9f", "menus": "#3d7f4a", "menus/cursors": "#8a5a14", "menus/file": "#4a5a8a",
           "menus/layouts": "#6a4a8a", "menus/measurements": "#8a3f5a", "menus/prefs": "#4a7a7a",
           "menus/scans": "#2a6a6a", "menus/views": "#5a6a2a", "zoom": "#555555"}
WHITE = "#ffffff"
DOTS = {"3dview": ["green", "red", "yellow"]}
DOT_COLOURS = {"green": "#00ff00", "red": "#ff0000", "yellow": "#fff000"}

# Drawn pictograms on a 32 x 32 tile, white strokes.
S = 'fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"'
F = 'fill="#ffffff" stroke="none"'
SHAPES = {
    "add": '<path %s d="M16 8v16M8 16h16"/>' % S,
    "remove": '<path %s d="M8 16h16"/>' % S,
    "arrowup": '<path %s d="M16 24V8M9 15l7-7 7 7"/>' % S,
    "arrowdown": '<path %s d="M16 8v16M9 17l7 7 7-7"/>' % S,
    "forward": '<path %s d="M8 16h16M17 9l7 7-7 7"/>' % S,
    "backward": '<path %s d="M24 16H8M15 9l-7 7 7 7"/>' % S,
    "zoom_up": '<path %s d="M16 24V8M9 15l7-7 7 7"/>' % S,
    "zoom_down": '<path %s d="M16 8v16M9 17l7 7 7-7"/>' % S,
    "zoom_right": '<path %s d="M8 16h16M17 9l7 7-7 7"/>' % S,
    "zoom_left": '<path %s d="M24 16H8M15 9l-7 7 7 7"/>' % S,
    "pause": '<path %s d="M10 8h4v16h-4zM18 8h4v16h-4z"/>' % F,
    "rec": '<circle %s cx="16" cy="16" r="7"/>' % F,
    "ok": '<path %s d="M8 17l5 5 11-12"/>' % S,
    "cancel": '<path %s d="M9 9l14 14M23 9L9 23"/>' % S,
    "invalid": '<circle %s cx="16" cy="16" r="8"/><path %s d="M10 22L22 10"/>' % (S, S),
    "exit": '<path %s d="M13 8H8v16h5M15 16h10M21 12l4 4-4 4"/>' % S,
    "duplicate": '<path %s d="M8 12h12v12H8zM12 8h12v12"/>' % S,
    "zoomin": '<circle %s cx="14" cy="14" r="7"/><path %s d="M19 19l6 6M11 14h6M14 11v6"/>' % (S, S),
    "zoomout": '<circle %s cx="14" cy="14" r="7"/><path %s d="M19 19l6 6M11 14h6"/>' % (S, S),
    "horizontalgrid": '<path %s d="M7 10h18M7 16h18M7 22h18"/>' % S,
    "verticalgrid": '<path %s d="M10 7v18M16 7v18M22 7v18"/>' % S,
    "close": '<path %s d="M9 9l14 14M23 9L9 23"/>' % S,
    "new": '<path %s d="M10 6h9l5 5v15H10zM19 6v5h5"/>' % S,
    "save": '<path %s d="M8 8h13l3 3v13H8zM12 8v6h8V8M12 24v-6h8v6"/>' % S,
}
WORDS = {
    "3dcubes": "3D", "calibration": "Cal", "code": "{}", "cursor": "+", "device": "Dev", "encode": "Enc",
    "geometry": "Geo", "inspection": "Ins", "measure": "M", "measurement": "Ms", "part": "Prt", "preferences": "Pre",
    "probe": "Prb", "report": "Rep", "scan": "S", "scans": "Ss", "view": "V", "wedge": "W", "wizard": "Wz",
    "help_manual": "?", "preference": "P", "addangular": "+Ang", "addangularbox": "+AB", "addcartesian": "+XY",
    "addframeextractor": "+FE", "addfreehand": "+FH", "addgate": "+G", "addhyperbolic": "+Hy",
    "addrectangularbox": "+RB", "deletecursor": "-C", "link": "Lk", "linkarrows": "Lk>", "unlink": "ULk",
    "open": "Op", "openrecent": "Rc", "openreference": "Ref", "reportcsv": "csv", "reportpdf": "pdf",
    "reportpng": "png", "saveas": "S..", "addhorizonsplitter": "+H", "addverticalsplitter": "+V",
    "deletearea": "-Ar", "addannotations": "+An", "annotations": "An", "annotationscolumn": "AnC",
    "deleteannotations": "-An", "toggleblackwhite": "B/W", "toggleunits": "mm", "A_scan": "A", "B_scan": "B",
    "D_scan": "D", "end": "End", "mergedtop": "MT", "top": "Top", "bottomruler": "Rb", "circularruler": "Rc",
    "depthval": "Dp", "dotsgrid": "::", "fixedaspectratio": "1:1", "leftruler": "Rl", "palette": "Pal",
    "paletteposition": "PP", "partoverlay": "PO", "rightruler": "Rr", "rotation": "Rot", "ruler-100_100": "±",
    "ruler0_100": "0+", "rulers": "Rs", "showaxises": "Ax", "showdimensions": "Dim", "showelements": "El",
    "showexitpoints": "EP", "showscan": "Sc", "showscanaxis": "SA", "showviewtag": "Tag", "showwedge": "Wg",
    "showwireframe": "WF", "topruler": "Rt", "triggeredby": "Trg",
}


def tile(colour, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">\n'
            '<rect x="1" y="1" width="30" height="30" rx="6" ry="6" fill="%s"/>\n%s\n</svg>\n' % (colour, body))


def word(text):
    size = {1: 20, 2: 15, 3: 11}.get(len(text), 9)
    return ('<text x="16" y="%d" font-family="DejaVu Sans" font-weight="bold" font-size="%d" fill="#ffffff" '
            'text-anchor="middle">%s</text>' % (16 + size * 0.36, size, text.replace("&", "&amp;")))


def mark(size):
    # The program's mark: a white Z in a blue disc inside a teal ring (as images/vendor_logo.png).
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 96 96">\n'
            '<circle cx="48" cy="48" r="44" fill="none" stroke="#1496a0" stroke-width="4"/>\n'
            '<circle cx="48" cy="48" r="40" fill="#1e5ab4"/>\n'
            '<path fill="#ffffff" d="M29 27H67V35L37 61H67V69H29V61L59 35H29Z"/>\n'
            '</svg>\n' % (size, size))


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                              "resources")
    out = os.path.join(top, "icons", "svg")
    written = []
    for folder, names in ICONS.items():
        for name in names.split():
            body = SHAPES.get(name) or word(WORDS[name])
            path = os.path.join(out, "icons", folder, name + ".svg")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(tile(COLOURS[folder], body))
            written.append(path)
    for folder, colours in DOTS.items():
        for colour in colours:
            path = os.path.join(out, "icons", folder, "circle_%s.svg" % colour)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">\n'
                        '<circle cx="8" cy="8" r="6" fill="%s" stroke="#202020" stroke-width="1"/>\n</svg>\n'
                        % DOT_COLOURS[colour])
            written.append(path)
    path = os.path.join(out, "application_icons", "zentrellogo-square.svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(mark(96))
    written.append(path)
    print("%d icon sources" % len(written))


if __name__ == "__main__":
    main()
