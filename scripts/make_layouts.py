#!/usr/bin/env python3
"""Writes the standard view layouts under resources/layouts, one folder per combination of scans, and their .qrc.

Each layout is built from its file name alone: the parts joined by "_" are a count, a view code and H or V (the
orientation); "3DVIEW" adds the 3D view; a trailing "_2"/"_3", or a digit after the last part, picks another
arrangement of the same views; "2BOX" feeds two top views from two boxes of the sectorial view, "2Gate" two C-scans
from two gates. The folder gives the scans: phased-array scans first, then conventional, then TOFD, with scan ids
counted from 0 in that order. Standard library only: python3 scripts/make_layouts.py [resources-folder].
"""
import os
import re
import sys

LAYOUTS = {
    "1conv": "1AH 1AH_1BH 1AH_1BH_1CH_3DVIEW 1AH_1BH_1CH_3DVIEW_2 1AH_1BH_1CV 1AH_1BH_1MCV 1AH_1BH_3DVIEW_2 "
             "1AH_1BH_3DVIEW_3 1AH_1BLogH_1CH_3DVIEW 1AH_1BV 1AH_1BV_1CV_3DVIEW 1AH_1BV_1MCH 1AH_1BV_3DVIEW "
             "1AH_1MCH 1AH_2CH 1AH_3DVIEW 1AV_1MCV 1BH",
    "1conv_1tofd": "1CONVH_1AV_1TOFDH 1CONVV_1AH_1TOFDV",
    "1pa": "1PAV 1PAV_1AH 1PAV_1AH_1BH_1CH 1PAV_1AH_1BH_1CH_1TOPH 1PAV_1AH_1BH_1CV 1PAV_1AH_1BH_1ENDV "
           "1PAV_1AH_1BH_1MCH 1PAV_1AH_1BH_1MCH_1MTOPH 1PAV_1AH_1BH_1TOPH_1ENDH 1PAV_1AH_1BH_1TOPV "
           "1PAV_1AH_1BH_1TOPV_1ENDV 1PAV_1AH_1BH_2CH 1PAV_1AH_1BH_2CH2 1PAV_1AH_1BH_2MCH 1PAV_1AH_1BLOGH "
           "1PAV_1AH_1BLOGH_1CH 1PAV_1AH_1BLOGH_1CH2 1PAV_1AH_1BLOGH_1MCH 1PAV_1AH_1BLOGH_1MCH2 1PAV_1AH_1BLOGV "
           "1PAV_1AH_1BV 1PAV_1AH_1CH_1MCH 1PAV_1AH_1CV 1PAV_1AH_1ENDV 1PAV_1AH_1ENDV_1ENDV 1PAV_1AH_1MCV "
           "1PAV_1AH_1MTOPV 1PAV_1AH_1TOPH_1ENDH_3DVIEW 1PAV_1AH_1TOPV 1PAV_1AH_1TOPV_1ENDV 1PAV_1AH_1TOPV_1MTOPV "
           "1PAV_1AH_1TOPV_1TOPV 1PAV_1AH_2BLOGH 1PAV_1AH_2CV 1PAV_1AH_3DVIEW 1PAV_1AV 1PAV_1AV_1BH 1PAV_1AV_1BH_1CH "
           "1PAV_1AV_1BH_1ENDH 1PAV_1AV_1BH_1TOPH 1PAV_1AV_1BLOGH 1PAV_1AV_1BV 1PAV_1AV_1BV_1MCH "
           "1PAV_1AV_1BV_1TOPH_1ENDH 1PAV_1AV_1BV_3DVIEW 1PAV_1AV_1CH 1PAV_1AV_1CV_1MCH 1PAV_1AV_1CV_3DVIEW "
           "1PAV_1AV_1ENDH 1PAV_1AV_1ENDH_1ENDH 1PAV_1AV_1TOPH 1PAV_1AV_1TOPH_1ENDH 1PAV_1AV_1TOPH_1TOPH "
           "1PAV_1AV_1TOPH_1TOPH_2BOX 1PAV_1AV_1TOPV_3DVIEW 1PAV_1AV_2CH 1PAV_1AV_2CH_2Gate 1PAV_1ENDH 1PAV_1ENDV "
           "1PAV_1TOPH 1PAV_1TOPH_1ENDH 1PAV_1TOPH_1TOPH_2BOX 1PAV_1TOPV 1PAV_1TOPV_1ENDH 1PAV_1TOPV_1ENDV "
           "1PAV_3AHV 1PAV_3AHV_1CH 1PAV_3AHV_1TOPV 1PAV_3AHV_3DVIEW",
    "1pa_1conv": "1PAV_1AH_1BH_1CONVV 1PAV_1AH_1CH_1BH_1CONVV 1PAV_1AH_1CONVH 1PAV_1AH_1CONVV "
                 "1PAV_1AV_1CV_1BV_1CONVV 1PAV_1AV_2BV_1CONVV 1PAV_1ENDH_1BH_1CONVH 1PAV_1ENDH_1BV_1CONVV "
                 "1PAV_1TOPH_1BH_1CONVH 1PAV_1TOPH_1BV_1CONVV",
    "1pa_1conv_1tofd": "1PAV_1AH_1CONVV_1TOFDV 1PAV_1CONVV_1TOFDH",
    "1pa_1tofd": "1PAV_1AH_1AV_1TOFDH 1PAV_1BH_1AH_1TOFDV 1PAV_1ENDH_1AH_1TOFDV 1PAV_1TOPH_1AH_1TOFDV "
                 "1PAV_1TOPH_1ENDV_1AH_1TOFDV 1PAV_2AH_1BV_1TOFDV 1PAV_2AH_1TOFDV 1PAV_2AH_1TOPH_1BV_1TOFDV "
                 "1PAV_2AH_1TOPH_1ENDV_1TOFDV 1PAV_2AV_1TOFDH",
    "1pa_2conv": "1PAV_1AH_1BH_2CONVV 1PAV_1AH_2CONVV 1PAV_1AH_3BH_2CONVH",
    "1pa_2tofd": "1PAV_1AH_1BH_2AV_2TOFDH 1PAV_1AH_2AV_2TOFDH",
    "1tofd": "1AH_1TOFDV 1AH_1TOFDV_3DVIEW 1AV_1TOFDH 1AV_1TOFDH_3DVIEW 1TOFD",
    "2conv": "2AH_2BH_2MCH 2AH_2MCH 2CONVH 2CONVH_2BH 2CONVH_2BLOGH 2CONVH_2CH 2CONVH_3DVIEW 2CONVV 2CONVV_2BV "
             "2CONVV_3DVIEW",
    "2pa": "2PAV 2PAV_2AH 2PAV_2AH_1BLOGV 2PAV_2AH_1CH_1BLOGH 2PAV_2AH_1CV 2PAV_2AH_2BH 2PAV_2AH_2BLOGH "
           "2PAV_2AH_2CH 2PAV_2AH_2ENDH 2PAV_2AH_2TOPH 2PAV_2AH_4TOPH 2PAV_2AV_2CH 2PAV_2AV_2CH_2 2PAV_2AV_2MCH "
           "2PAV_2AV_2MCH_2 2PAV_2TOPH_2ENDH 2PAV_4TOPH",
    "2pa_1conv": "2PAV_1CONV 2PAV_2AH_1CONV 2PAV_2AH_2BH_1CONVV 2PAV_2AV_1BH_1CONVH 2PAV_2AV_1CONVH "
                 "2PAV_2AV_2ENDH_1CONVV 2PAV_2AV_2TOPH_1CONVV",
    "2pa_1conv_1tofd": "2PAV_1CONVV_1TOFDV",
    "2pa_1tofd": "2PAV_1AH_1TOFDV 2PAV_1AV_1TOFDH 2PAV_2AH_1AH_1TOFDV_2 2PAV_2AV_1AH_1TOFDV",
    "2pa_2conv": "2PAV_2AH_2CONVV 2PAV_2AV_2CONVV_2 2PAV_2AV_2CONVV_2BV 2PAV_2BH_2CONVV 2PAV_2BV_2CONVV_2 "
                 "2PAV_2BV_2CONVV_2BV 2PAV_2CONVV 2PAV_2CONVV_2BV",
    "2pa_2tofd": "2PAV_2AH_2AV_2TOFDH 2PAV_2AH_2AV_2TOFDH_2 2PAV_2AV_2TOFDH 2PAV_2BH_2AV_2TOFDH",
    "2tofd": "2AH_2TOFDV_3DVIEW 2AV_2TOFDH 2AV_2TOFDH_3DVIEW",
    "3pa": "3PAV 3PAV_1AH_3BH 3PAV_2AH_2BH_1TOPH_1ENDH 3PAV_2AH_2BV_1TOP_1END 3PAV_2AH_2BV_2TOP 3PAV_2AH_3BH_1TOPH "
           "3PAV_3AH 3PAV_3AH_1BH 3PAV_3AH_1BH_2BV 3PAV_3AH_2BH_1TOPH 3PAV_3AH_3BH 3PAV_3AH_3BLOGH 3PAV_3BH "
           "3PAV_3TOPH_3ENDH",
    "3pa_1conv": "3PAV_1CONV 3PAV_1CONV_2",
    "3pa_1conv_1tofd": "3PAV_1BV_1CONVH_1TOFDH 3PAV_1CONVH_1TOFDH",
    "3pa_1tofd": "3PAV_1TOFDV",
    "3pa_2conv": "3PAV_1BV_2CONVV 3PAV_2CONVV",
    "3pa_2tofd": "3PAV_1BV_2TOFDH 3PAV_2TOFDH",
    "4pa": "4PAV 4PAV_2 4PAV_4AH_4BH 4PAV_4AH_4BV 4PAV_4AH_4TOPV 4PAV_4AV 4PAV_4BV 4PAV_4BV_2",
    "4pa_1conv": "4PAV_1BV_1CONVV 4PAV_1CONVV",
    "4pa_1conv_1tofd": "4PAV_1BV_1CONVV_1TOFDV 4PAV_1CONVV_1TOFDV",
    "4pa_1tofd": "4PAV_1TOFDV 4PAV_2BH_1TOFDV",
    "4pa_2conv": "4PAV_1BV_2CONVV 4PAV_2CONVV",
    "4pa_2tofd": "4PAV_2BH_2TOFDV 4PAV_2TOFDV",
    "5pa": "5PAV 5PAV_1BV",
    "5pa_1conv": "5PAV_1BV_1CONVV 5PAV_1CONVV",
    "5pa_1tofd": "5PAV_1BV_1TOFDV 5PAV_1TOFDV",
    "6pa": "6PAV 6PAV_1BV",
}

# View code: (view type, display word).
CODES = {
    "PA": ("sscan", "PA"), "A": ("ascan", "A"), "B": ("bscan", "B"), "BLOG": ("thicknessbscan", "BLog"),
    "C": ("cscan", "C"), "MC": ("mergedcscan", "MC"), "TOP": ("topview", "Top"), "MTOP": ("mergedtopview", "MTop"),
    "END": ("endview", "End"), "CONV": ("conventional", "Conv"), "TOFD": ("tofdview", "TOFD"),
}
PART = re.compile(r"^(\d+)(PA|MTOP|TOP|MC|BLOG|END|CONV|TOFD|A|B|C)(HV|H|V)?(\d)?$")
ORIENTATION = {"H": "Horizontal Left", "V": "Vertical Top"}
OPTIONS_3D = [("displayMode", "Live View"), ("viewOrientation", "Custom"), ("part", "true"), ("dimension", "false"),
              ("wireOnly", "true"), ("axis", "false"), ("scanAxis", "true"), ("nbSkips", "1"), ("legend", "true"),
              ("pcs", "false")]


def parse(name):
    """The groups of views of a layout name, and its flags: (groups, with3d, variant, boxes, gates)."""
    parts = name.split("_")
    groups, with3d, variant, boxes, gates = [], False, 1, False, False
    for index, part in enumerate(parts):
        if part == "3DVIEW":
            with3d = True
        elif part in ("2", "3") and index == len(parts) - 1:
            variant = int(part)
        elif part == "2BOX":
            boxes = True
        elif part == "2Gate":
            gates = True
        else:
            m = PART.match(part.upper())
            if not m:
                raise ValueError("%s: cannot read part %s" % (name, part))
            count, code, orientation, digit = int(m.group(1)), m.group(2), m.group(3) or "", m.group(4)
            if digit:
                variant = int(digit)
            groups.append((count, code, orientation))
    return groups, with3d, variant, boxes, gates


def scans_of(folder):
    counts = {"pa": 0, "conv": 0, "tofd": 0}
    for word in folder.split("_"):
        m = re.match(r"^(\d+)(pa|conv|tofd)$", word)
        counts[m.group(2)] = int(m.group(1))
    ids = {}
    next_id = 0
    for kind in ("pa", "conv", "tofd"):
        ids[kind] = list(range(next_id, next_id + counts[kind]))
        next_id += counts[kind]
    return ids


def family_of_groups(groups, scans):
    """The scan family ("pa", "conv", "tofd") each group of views shows."""
    families = []
    seen = {"pa": set(), "conv": set(), "tofd": set()}
    primary = "pa" if scans["pa"] else ("conv" if scans["conv"] else "tofd")
    current = primary
    for index, (count, code, _) in enumerate(groups):
        if code == "PA":
            family = "pa"
        elif code == "CONV":
            family = "conv"
        elif code == "TOFD":
            family = "tofd"
        else:
            family = current
            # A kind met again before a later family's own view belongs to that later family.
            if code in seen[family]:
                later = [f for f in ("conv", "tofd") if scans[f] and f != family and not seen[f] & {code}]
                later = [f for f in later if len(scans[f]) == count] or later
                if later:
                    family = later[0]
            # The conventional view is an A-scan already: a further A-scan beside it shows the TOFD scan.
            if code == "A" and family == "conv" and "CONV" in seen["conv"] and scans["tofd"]:
                family = "tofd"
            if family != "pa" and not scans[family]:
                family = primary
        if code in ("CONV", "TOFD"):
            current = family
        seen[family].add(code)
        families.append(family)
    return families


class Builder:
    def __init__(self, name, folder):
        self.name, self.folder = name, folder
        self.next_view, self.next_cursor = 1, 1
        self.views = []

    def cursor(self):
        c = self.next_cursor
        self.next_cursor += 1
        return c

    def build_views(self):
        groups, with3d, variant, boxes, gates = parse(self.name)
        scans = scans_of(self.folder)
        families = family_of_groups(groups, scans)
        angular = {}
        order = []
        for (count, code, orientation), family in zip(groups, families):
            ids = scans[family] or [0]
            group = []
            for j in range(count):
                scan = ids[j % len(ids)]
                o = orientation[j % len(orientation)] if orientation else ""
                # A sectorial view can only lie horizontally (left or right); its letter orients nothing.
                if code == "PA":
                    o = "H"
                view = {"id": self.next_view, "type": CODES[code][0], "code": code, "scan": scan,
                        "orientation": ORIENTATION.get(o, "Horizontal Left"), "cursors": [], "options": [],
                        "datacursor": None}
                self.next_view += 1
                if code == "PA":
                    a = self.cursor()
                    view["cursors"].append(("angular", a))
                    view["options"].append(("palettePos", "Right"))
                    angular[scan] = a
                    if boxes:
                        view["boxes"] = [self.cursor(), self.cursor()]
                        view["cursors"] += [("squarebox", b) for b in view["boxes"]]
                elif code in ("A", "CONV"):
                    if code == "CONV" or family == "conv":
                        view["cursors"].append(("master", self.cursor()))
                    view["cursors"] += [("gate", self.cursor()), ("gate", self.cursor())]
                    view["options"] += [("verticalGrid", "false"), ("horizontalGrid", "false"), ("dots", "true")]
                elif code == "TOFD":
                    view["cursors"] += [("hyperbolic", self.cursor()), ("hyperbolic", self.cursor())]
                elif code in ("C", "MC"):
                    gate = "G2" if gates and j == 1 else "G1"
                    view["options"] += [("refGate", "Absolute"), ("dataGate", gate)]
                group.append(view)
            order.append(group)
        # Views of a phased-array scan follow its sectorial view's cursor; with boxes, the top views follow them.
        box_users = [v for g in order for v in g if v["code"] == "TOP"] if boxes else []
        sector = next((v for g in order for v in g if v["code"] == "PA"), None)
        for group in order:
            for view in group:
                if view["code"] in ("A", "B", "BLOG") and view["scan"] in angular:
                    view["datacursor"] = angular[view["scan"]]
        if boxes and sector:
            for view, box in zip(box_users, sector["boxes"]):
                view["datacursor"] = box
        # Top, end and merged top views reduce what lies inside a box: where the name gives them none, one box on
        # the scan's sectorial view (placed over the scan area) serves every such view of that scan.
        sectors = {}
        for group in order:
            for view in group:
                if view["code"] == "PA":
                    sectors.setdefault(view["scan"], view)
        shared = {}
        for group in order:
            for view in group:
                if view["code"] in ("TOP", "END", "MTOP") and not view["datacursor"] and view["scan"] in sectors:
                    if view["scan"] not in shared:
                        shared[view["scan"]] = self.cursor()
                        sectors[view["scan"]]["cursors"].append(("squarebox", shared[view["scan"]]))
                    view["datacursor"] = shared[view["scan"]]
        self.groups = order
        self.with3d, self.variant = with3d, variant
        if with3d:
            self.view3d = {"id": self.next_view, "type": "live", "code": "3D"}
            self.next_view += 1

    def display_name(self):
        groups, with3d, variant, boxes, gates = parse(self.name)
        words = [("%d" % c if c > 1 else "") + CODES[code][1] for c, code, _ in groups]
        if with3d:
            words.append("3D")
        if boxes:
            words.append("2Box")
        if gates:
            words.append("2Gate")
        name = "-".join(words)
        return name + (" (%d)" % variant if variant > 1 else "")


def sizes(n):
    base = [100 // n] * n
    base[-1] += 100 - sum(base)
    return base


def write_view(out, view, size_attr, size, indent):
    pad = " " * indent
    if view["code"] == "3D":
        out.append('%s<view id="%d" class="LayoutItemModel3D" type="live" %s="%d">' % (pad, view["id"], size_attr, size))
        out.append(pad + "    <options>")
        for key, value in OPTIONS_3D:
            out.append('%s        <%s leafValue="%s"/>' % (pad, key, value))
        out.append(pad + "    </options>")
        out.append(pad + "</view>")
        return
    extra = ' datacursor="%d"' % view["datacursor"] if view["datacursor"] else ""
    out.append('%s<view id="%d" type="%s" %s="%d" scanid="%d"%s>' %
               (pad, view["id"], view["type"], size_attr, size, view["scan"], extra))
    out.append(pad + "    <options>")
    out.append(pad + '        <topRuler leafValue="true"/>')
    out.append(pad + '        <leftRuler leafValue="true"/>')
    out.append('%s        <orientation leafValue="%s"/>' % (pad, view["orientation"]))
    for key, value in view["options"]:
        out.append('%s        <%s leafValue="%s"/>' % (pad, key, value))
    out.append(pad + "    </options>")
    for kind, cid in view["cursors"]:
        out.append('%s    <cursor type="%s" id="%d"/>' % (pad, kind, cid))
    out.append(pad + "</view>")


def write_node(out, node, size_attr, size, indent):
    """A node is a view or ("row"|"col", [(child, size)]); a row lays its children side by side (widths), a column
    stacks them (heights)."""
    if isinstance(node, dict):
        write_view(out, node, size_attr, size, indent)
        return
    kind, children = node
    pad = " " * indent
    out.append('%s<%s %s="%d">' % (pad, kind, size_attr, size))
    child_attr = "width" if kind == "row" else "height"
    for child, child_size in children:
        write_node(out, child, child_attr, child_size, indent + 4)
    out.append("%s</%s>" % (pad, kind))


def stack(kind, views):
    if len(views) == 1:
        return views[0]
    return (kind, list(zip(views, sizes(len(views)))))


def arrange(builder):
    """The splitter tree of the sheet: a list of (node, size) under the sheet, all of one kind."""
    groups = builder.groups
    first = groups[0]
    rest = [v for g in groups[1:] for v in g]
    extra = [builder.view3d] if builder.with3d else []
    variant = builder.variant
    if not rest and not extra:
        if len(first) >= 4 and variant == 1:
            half = (len(first) + 1) // 2
            return "col", [(stack("row", first[:half]), 50), (stack("row", first[half:]), 50)]
        return "col", [(stack("row", first), 100)]
    if variant == 2:
        # The first views in a row along the top, the others in a row beneath.
        top = stack("row", first)
        bottom = stack("row", rest + extra)
        return "col", [(top, 50), (bottom, 50)]
    left_views = first + (extra if variant == 3 else [])
    right_views = rest + ([] if variant == 3 else extra)
    if not right_views:
        return "row", [(stack("col", left_views), 100)]
    left = stack("col", left_views)
    if len(right_views) > 3:
        half = (len(right_views) + 1) // 2
        right_a, right_b = stack("col", right_views[:half]), stack("col", right_views[half:])
        return "row", [(left, 34), (right_a, 33), (right_b, 33)]
    return "row", [(left, 50), (stack("col", right_views), 50)]


def layout_xml(folder, name):
    builder = Builder(name, folder)
    builder.build_views()
    kind, children = arrange(builder)
    out = ['<ViewLayout version="1" name="%s" desc="">' % builder.display_name(), "    <window>", "        <sheet>"]
    attr = "width" if kind == "col" else "height"
    # The sheet holds one level: columns side by side, or a column of rows.
    if kind == "row":
        for child, size in children:
            node = child if not isinstance(child, dict) and child[0] == "col" else ("col", [(child, 100)])
            write_node(out, node, "width", size, 12)
    else:
        for child, size in children:
            node = child if not isinstance(child, dict) and child[0] == "row" else ("row", [(child, 100)])
            write_node(out, node, "height", size, 12)
    out += ["        </sheet>", "    </window>", "</ViewLayout>", ""]
    return "\n".join(out)


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                              "resources")
    folder_root = os.path.join(top, "layouts")
    files = []
    for folder in sorted(LAYOUTS):
        os.makedirs(os.path.join(folder_root, folder), exist_ok=True)
        for name in LAYOUTS[folder].split():
            path = os.path.join(folder_root, folder, name + ".xml")
            with open(path, "w", encoding="utf-8") as f:
                f.write(layout_xml(folder, name))
            files.append("%s/%s.xml" % (folder, name))
    with open(os.path.join(folder_root, "layouts.qrc"), "w", encoding="utf-8") as f:
        f.write('<RCC>\n    <qresource prefix="/layouts">\n')
        for path in files:
            f.write("        <file>%s</file>\n" % path)
        f.write("    </qresource>\n</RCC>\n")
    print("%d layouts in %d folders" % (len(files), len(LAYOUTS)))


if __name__ == "__main__":
    main()
