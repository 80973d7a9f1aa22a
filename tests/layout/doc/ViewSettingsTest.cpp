/*
 * Checks how the settings of views move from one layout document to another. copyViewOptions
 * carries the options of one view over and adapts them to the target's orientation, mergeCursors
 * does the same job for cursors and annotations, and applyViewSettings first finds the source view
 * for each target view. The helpers write options as "key=value" strings and read them back in the
 * same form, so a test can state a whole options tree, with its order, in one line.
 */
#include "layout/doc/HLayoutDoc.h"

#include "param/enums/EnumsView.h"

#include <QDomDocument>
#include <QDomElement>

#include <gtest/gtest.h>

namespace {

using CursorType = zor::enums::CursorType;

// A single-sheet document of views (class, sub-type, scan id) on scans of these kinds.
HLayoutDoc sheetOf(const QList<std::tuple<QString, int, int>>& views, const QHash<int, int>& scanTypes)
{
    HLayoutDoc doc;
    HLayoutDoc::ConfigFile entry;
    entry.scanTypes = scanTypes;
    // The count follows from the number of kinds and not from the highest id: scans 3, 4 and 5
    // give 3.
    entry.scanCount = scanTypes.size();
    doc.configFiles.append(entry);
    HLayoutDoc::Sheet sheet;
    for (const auto& [className, subType, scanId] : views) {
        auto* view = new StViewInfo;
        view->className = className;
        view->subType = subType;
        view->scanId = scanId;
        sheet.views.append(view);
    }
    doc.windows.append(HLayoutDoc::Window{sheet});
    return doc;
}

// Options from "key=value" pairs, in order.
QDomDocument options(const QStringList& pairs, const QString& version = QStringLiteral("2"))
{
    QDomDocument doc(QStringLiteral("options"));
    QDomElement root = doc.createElement(QStringLiteral("options"));
    root.setAttribute(QStringLiteral("ver"), version);
    doc.appendChild(root);
    for (const QString& pair : pairs) {
        // "topRuler=true" becomes an element topRuler with the leafValue "true". The value is all
        // that follows the first equals sign.
        QDomElement e = doc.createElement(pair.section(QLatin1Char('='), 0, 0));
        e.setAttribute(QStringLiteral("leafValue"), pair.section(QLatin1Char('='), 1));
        root.appendChild(e);
    }
    return doc;
}

QStringList pairsOf(const QDomDocument& doc)
{
    QStringList pairs;
    // Walks the elements in document order, so a comparison with the result checks their order as
    // well as their values.
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        pairs << e.tagName() + QLatin1Char('=') + e.attribute(QStringLiteral("leafValue"));
    return pairs;
}

StViewInfo& viewAt(HLayoutDoc& doc, int i)
{
    // Looks only at the first sheet of the first window, and the index must be that of an existing
    // view.
    return *doc.windows[0][0].views[i];
}

StCursorInfo* cursor(int type, int id, const QString& setting = QString())
{
    // The caller puts the pointer into the cursor or annotation list of a view. Without a setting,
    // the options stay as a new cursor has them.
    auto* c = new StCursorInfo;
    c->type = type;
    c->id = id;
    if (!setting.isEmpty()) {
        c->options = QDomDocument(QStringLiteral("cursor"));
        QDomElement root = c->options.createElement(QStringLiteral("cursor"));
        root.setAttribute(QStringLiteral("setting"), setting);
        c->options.appendChild(root);
    }
    return c;
}

QString settingOf(const StCursorInfo* c)
{
    return c->options.documentElement().attribute(QStringLiteral("setting"));
}

TEST(ViewSettingsTest, theTargetKeepsItsAxisAndTheRulersFollowTheTurn)
{
    StViewInfo from;
    from.options = options({"orientation=Horizontal Right", "topRuler=true", "leftRuler=false", "palettePos=Right"});
    StViewInfo to;
    to.options = options({"orientation=Vertical Top", "rightRuler=false"});
    HLayoutDoc::copyViewOptions(from, to, false);
    // The target is vertical, so the source is turned: Right becomes Bottom, the top ruler moves
    // to the right and the left one to the top. The target's own rightRuler=false gives way to the
    // source's value, and palettePos, which does not depend on the axis, is copied as it is.
    EXPECT_EQ(pairsOf(to.options),
              (QStringList{"orientation=Vertical Bottom", "rightRuler=true", "topRuler=false", "palettePos=Right"}));
    EXPECT_EQ(to.options.documentElement().attribute(QStringLiteral("ver")), QStringLiteral("2"));

    // Vertical onto horizontal the other way round; the same axis moves no ruler.
    from.options = options({"orientation=Vertical Top", "topRuler=true", "rightRuler=true"});
    to.options = options({"orientation=Horizontal Right"});
    HLayoutDoc::copyViewOptions(from, to, false);
    // The reverse turn: Top becomes Left, the top ruler moves to the left and the right one to the
    // top.
    EXPECT_EQ(pairsOf(to.options), (QStringList{"orientation=Horizontal Left", "leftRuler=true", "topRuler=true"}));
    from.options = options({"orientation=Horizontal Left", "topRuler=true"});
    to.options = options({"orientation=Horizontal Right"});
    HLayoutDoc::copyViewOptions(from, to, false);
    // Both views are horizontal, so nothing is turned and the side comes from the source: Left
    // replaces the target's Right.
    EXPECT_EQ(pairsOf(to.options), (QStringList{"orientation=Horizontal Left", "topRuler=true"}));
}

TEST(ViewSettingsTest, withoutOrientationOnEitherSideTheCopyReadsHorizontalLeftWhereTheSourceHasOne)
{
    StViewInfo from;
    from.options = options({"orientation=Vertical Bottom", "topRuler=true"});
    StViewInfo to;
    to.options = options({"palettePos=Left"});
    HLayoutDoc::copyViewOptions(from, to, false);
    // This is not the usual turn, which would make Right out of Bottom and move the ruler. A
    // target without an orientation gets "Horizontal Left", and the top ruler stays at the top.
    // The target's own palettePos is gone, as the source has none.
    EXPECT_EQ(pairsOf(to.options), (QStringList{"orientation=Horizontal Left", "topRuler=true"}));

    from.options = options({"topRuler=true"});
    to.options = options({"orientation=Vertical Top"});
    HLayoutDoc::copyViewOptions(from, to, false);
    // The elements of the copy are those of the source, so the target's orientation is not kept
    // when the source has none.
    EXPECT_EQ(pairsOf(to.options), QStringList{"topRuler=true"}) << "no orientation element to carry";
}

TEST(ViewSettingsTest, depthModeStaysTheTargetsAndZoomTravelsOnlyWhenKept)
{
    StViewInfo from;
    from.options =
        options({"depthPathMode=Depth Mode", "zoom=1", "zoomFactor=2", "frameRange=5", "frameStart=3", "grid=true"});
    StViewInfo to;
    to.options = options({"depthPathMode=Amplitude Mode"});
    HLayoutDoc::copyViewOptions(from, to, false);
    // With false as the last argument, zoom, zoomFactor, frameRange and frameStart are left out,
    // while an ordinary option such as grid is still copied.
    EXPECT_EQ(pairsOf(to.options), (QStringList{"depthPathMode=Amplitude Mode", "grid=true"}));
    // The target is reset because the call before has rewritten its options.
    to.options = options({"depthPathMode=Amplitude Mode"});
    HLayoutDoc::copyViewOptions(from, to, true);
    EXPECT_EQ(pairsOf(to.options), (QStringList{"depthPathMode=Amplitude Mode", "zoom=1", "zoomFactor=2",
                                                "frameRange=5", "frameStart=3", "grid=true"}));
    // A target without a depth mode takes the source's.
    to.options = QDomDocument();
    HLayoutDoc::copyViewOptions(from, to, true);
    EXPECT_EQ(pairsOf(to.options).first(), QStringLiteral("depthPathMode=Depth Mode"));
}

TEST(ViewSettingsTest, cursorsMergeByTypeAndOnlyAddableKindsAreAdded)
{
    StViewInfo from;
    from.cursors = {cursor(CursorType::GATE, 1, "g1"), cursor(CursorType::GATE, 2, "g2"),
                    cursor(CursorType::ANGULAR, 3, "a")};
    from.annotations = {cursor(CursorType::CARTESIAN, 4, "n1"), cursor(CursorType::BOX, 5, "box")};
    StViewInfo to;
    to.cursors = {cursor(CursorType::GATE, 10, "old")};
    to.annotations = {cursor(CursorType::CARTESIAN, 11, "oldNote")};
    // Cursors of one type are paired in list order. The first gate goes onto the target's gate 10,
    // the second finds no partner and is added, and the angular cursor finds none either but is
    // not of a kind that is added.
    HLayoutDoc::mergeCursors(from, to);
    ASSERT_EQ(to.cursors.size(), 2) << "the angular cursor without counterpart is not added";
    // The merged cursor takes the settings of the source but keeps its own id, so whatever refers
    // to it by 10 still fits.
    EXPECT_EQ(to.cursors[0]->id, 10);
    EXPECT_EQ(settingOf(to.cursors[0]), QStringLiteral("g1"));
    EXPECT_EQ(to.cursors[1]->type, int(CursorType::GATE));
    EXPECT_EQ(settingOf(to.cursors[1]), QStringLiteral("g2"));
    EXPECT_NE(to.cursors[1]->id, 10);
    // The added cursor must not reuse the source's id 2 either, since that number belongs to a
    // cursor of the other view.
    EXPECT_NE(to.cursors[1]->id, 2) << "a new id";
    EXPECT_EQ(to.cursors[1]->options.doctype().name(), QStringLiteral("cursor"));
    ASSERT_EQ(to.annotations.size(), 1) << "a box annotation is not added";
    EXPECT_EQ(settingOf(to.annotations[0]), QStringLiteral("n1"));
}

TEST(ViewSettingsTest, viewsMatchByClassTypeAndScanKindInAscendingScanOrder)
{
    // The source shows two sectorial scans 0 and 1; the target's sectorial scans are 3 and 5, scan 4 conventional.
    HLayoutDoc source = sheetOf({{"HViewFrame", 0, 1}, {"HViewFrame", 0, 0}, {"HViewFrame", 1, 0}}, {{0, 0}, {1, 0}});
    // The view of scan 1 comes before the view of scan 0 in the list, so matching by list position
    // would give other results than matching by scan order.
    viewAt(source, 0).options = options({"palettePos=One"});
    viewAt(source, 1).options = options({"palettePos=Zero"});
    viewAt(source, 2).options = options({"palettePos=A"});
    viewAt(source, 2).cursors = {cursor(CursorType::GATE, 1, "g")};
    HLayoutDoc target =
        sheetOf({{"HViewFrame", 0, 5}, {"HViewFrame", 0, 3}, {"HViewFrame", 1, 3}, {"HViewFrame", 0, 4}},
                {{5, 0}, {4, 2}, {3, 0}});
    for (int i = 0; i < 4; ++i)
        viewAt(target, i).options = options({"palettePos=Own"});
    // The scan kinds are held in a QHash, which has no fixed order of iteration. Repeating the run
    // can show a match that depends on that order.
    for (int run = 0; run < 3; ++run) {
        // Each run needs a fresh copy whose options still read "Own".
        HLayoutDoc copy = target;
        copy.applyViewSettings(source, true, false);
        // Sorted by id, the sectorial scans are 0 and 1 in the source and 3 and 5 in the target,
        // so 0 goes with 3 and 1 with 5. This view shows scan 5 and therefore takes "One".
        EXPECT_EQ(pairsOf(viewAt(copy, 0).options), QStringList{"palettePos=One"}) << "scan 1 is the second, 5";
        EXPECT_EQ(pairsOf(viewAt(copy, 1).options), QStringList{"palettePos=Zero"}) << "scan 0 is the first, 3";
        EXPECT_EQ(pairsOf(viewAt(copy, 2).options), QStringList{"palettePos=A"});
        ASSERT_EQ(viewAt(copy, 2).cursors.size(), 1);
        // No scan of the source has the kind of scan 4, so this view has no counterpart and keeps
        // its options.
        EXPECT_EQ(pairsOf(viewAt(copy, 3).options), QStringList{"palettePos=Own"}) << "the conventional scan's view";
    }
    HLayoutDoc copy = target;
    copy.applyViewSettings(source, false, false);
    EXPECT_TRUE(viewAt(copy, 2).cursors.isEmpty()) << "cursors only on request";

    // Workspaces and documents of more than one sheet are left alone.
    HLayoutDoc workspace = source;
    // Only the type differs from the source that was applied above, so the type alone must stop
    // the copy.
    workspace.type = HLayoutDoc::WorkspaceLayout;
    copy = target;
    copy.applyViewSettings(workspace, true, false);
    EXPECT_EQ(pairsOf(viewAt(copy, 0).options), QStringList{"palettePos=Own"});
    // Source and target are the same object here, and the view's options must come out unchanged.
    copy.applyViewSettings(copy, true, false);
    EXPECT_EQ(pairsOf(viewAt(copy, 0).options), QStringList{"palettePos=Own"});
}

} // namespace
