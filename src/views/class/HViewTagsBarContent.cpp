/*
 * Turns a scan or a cursor into the tags that describe it. For a cursor, the view type and cursor
 * kind select a rule, the rule finds its parameters by child name, and a GroupBuilder makes a tag
 * for each. If a lookup throws, the builder's destructor deletes the tags made so far; on success
 * the finished list leaves the builder at the very end. Combinations without a rule fall through
 * to that same end with an empty list.
 */
#include "views/class/HViewTagsBarContent.h"

#include "config/scan/Scan.h"
#include "param/ChildNotFoundException.h"
#include "param/enums/EnumsView.h"
#include "param/leaf/Leaf.h"
#include "param/leaf/LeafT.h"
#include "param/value/MeasuredTypes.h"
#include "session/Cursor.h"
#include "session/Gate.h"
#include "views/class/HViewTag.h"

#include <QCoreApplication>

#include <memory>

using namespace zor;

const QString HViewTagsBarContent::horizontal = QString(QChar(0x21D2));
const QString HViewTagsBarContent::depth = QString(QChar(0x21D3));
const QString HViewTagsBarContent::soundPath = QString(QChar(0x21D8));
const QString HViewTagsBarContent::peakDepth = QString(QChar(0x22BB));

namespace {

QString frameText(const char* text)
{
    // The texts belong to the translation context "HViewFrame"; one without a translation comes
    // back unchanged.
    return QCoreApplication::translate("HViewFrame", text);
}

// The child at the end of the path; ChildNotFoundException on a miss.
param::Param* childAt(param::Param& from, const QStringList& path)
{
    // An empty path gives the starting parameter itself.
    param::Param* at = &from;
    for (const QString& name : path)
        at = (*at)[name];
    return at;
}

param::Param* firstPoint(session::Cursor& cursor)
{
    param::Param* points = cursor["point"];
    // Raises the same exception as a failed lookup, so a caller can treat a cursor without points
    // like a missing leaf.
    if (points->children().isEmpty())
        throw param::ChildNotFoundException(QStringLiteral("%1 has no point").arg(cursor.objectName()));
    return points->children().first();
}

// The display leaf of a parameter; a parameter that is no leaf is shown as it is.
param::Param* shownParam(param::Param* param)
{
    if (auto* leaf = dynamic_cast<param::Leaf*>(param)) {
        if (param::Leaf* shown = leaf->uiLeaf())
            return shown;
    }
    return param;
}

// Builds the tags of one group, deleting them all when a lookup fails.
class GroupBuilder
{
public:
    // The highlight parameter is looked up once and shared by the tags of the group.
    GroupBuilder(QWidget* parent, session::Cursor& cursor)
        : mParent(parent)
        , mHighlight(cursor.findChild(QStringLiteral("isCurrent")))
    {}
    // Deletes only what take() has not handed out, which is how an exception in cursorGroup leaves
    // no tags behind.
    ~GroupBuilder() { qDeleteAll(mTags); }

    void add(const QString& label, param::Param* param, param::Param* shownWhen = nullptr)
    {
        // A null parameter still produces a tag, which reads "--", so the group keeps its order
        // and number of tags.
        mTags.append(new HViewTag(mParent, label, param ? shownParam(param) : nullptr, mHighlight));
        mTags.last()->setShownWhen(shownWhen);
    }
    QList<HViewTag*> take()
    {
        QList<HViewTag*> tags;
        // The swap empties the builder's list; otherwise the destructor would delete the tags just
        // returned.
        tags.swap(mTags);
        return tags;
    }

private:
    QWidget* mParent;
    param::Param* mHighlight;
    QList<HViewTag*> mTags;
};

} // namespace

QList<HViewTag*> HViewTagsBarContent::gainGroup(QWidget* parent, param::Param& scan)
{
    const QString dB = QCoreApplication::translate("Unit", "dB");
    // The parameter is passed as it is, without the step to its display leaf, and the tag has no
    // highlight.
    return {new HViewTag(parent, dB, scan[QStringLiteral("gainInfo")], nullptr)};
}

bool HViewTagsBarContent::hasCursorGroups(int viewType)
{
    // Keep in step with the branches of cursorGroup. A true result does not promise tags, as the
    // cursor kind may still have no rule.
    return viewType == 0 || viewType == 1 || viewType == 4 || viewType == 5 || viewType == 6;
}

QList<HViewTag*> HViewTagsBarContent::cursorGroup(QWidget* parent, int viewType, int cursorKind,
                                                  session::Cursor& cursor, param::Param& scan,
                                                  param::Param* measurementsPool)
{
    GroupBuilder group(parent, cursor);
    // The short name starts most labels: a cursor "A" gets "A" followed by the horizontal mark,
    // then "A" followed by the depth mark.
    const QString n = cursor.shortName.value().toString();
    if (viewType == 0) {
        if (cursorKind == enums::CursorType::CARTESIAN || cursorKind == enums::CursorType::CARTESIAN_EXTRACTOR) {
            param::Param* point = firstPoint(cursor);
            group.add(n + horizontal, childAt(*point, {QStringLiteral("UserPos"), QStringLiteral("xUser")}));
            group.add(n + depth, childAt(*point, {QStringLiteral("UserPos"), QStringLiteral("zUser")}));
        } else if (cursorKind == enums::CursorType::ANGULAR) {
            auto* scanOfView = dynamic_cast<config::Scan*>(&scan);
            // A parameter that is no config::Scan gives -1, which matches no rule below.
            const int scanType = scanOfView ? int(scanOfView->type.get().value()) : -1;
            // Tested before the point is fetched, so other scan types yield an empty group even
            // for a cursor without points.
            if (scanType == 0 || scanType == 1) {
                param::Param* point = firstPoint(cursor);
                if (scanType == 0)
                    group.add(QStringLiteral("%1").arg(n), (*point)[QStringLiteral("angle")]);
                else
                    group.add(frameText("# %1").arg(n), (*point)[QStringLiteral("focalLaw")]);
                group.add(n + soundPath, (*point)[QStringLiteral("metalPath")]);
            }
        }
    } else if (viewType == 1) {
        auto* gate = dynamic_cast<session::Gate*>(&cursor);
        // A gate cursor whose session cursor is no gate gets an empty group.
        if (cursorKind == enums::CursorType::GATE && gate) {
            // The trigger decides the child to read, the sign after the name and the source of the
            // depth: a flank shows the coordinate "zUser", a peak the ready-made
            // "trueDepthString".
            const bool flank = int(gate->triggeredBy.get().value()) == 1;
            param::Param* at = flank ? cursor[QStringLiteral("flank")] : cursor[QStringLiteral("peak")];
            // Without an echo the gate has no reading, as the report says.
            param::Param* found = &gate->peakFound;
            // Each tag of the gate gets the same flag, so they change to "--" together. Only this
            // first one carries the gate's name.
            group.add(n + (flank ? QStringLiteral("/") : QStringLiteral("^")), (*at)[QStringLiteral("amplitude")],
                      found);
            group.add(horizontal, childAt(*at, {QStringLiteral("UserPos"), QStringLiteral("xUser")}), found);
            if (flank)
                group.add(depth, childAt(*at, {QStringLiteral("UserPos"), QStringLiteral("zUser")}), found);
            else
                group.add(depth + peakDepth, (*at)[QStringLiteral("trueDepthString")], found);
            group.add(soundPath, (*at)[QStringLiteral("metalPath")], found);
        }
    } else if (viewType == 4 || viewType == 5 || viewType == 6) {
        if (cursorKind == enums::CursorType::CARTESIAN_EXTRACTOR) {
            // Only this rule needs the pool, so the other rules accept a null one.
            if (!measurementsPool)
                throw param::ChildNotFoundException(QStringLiteral("No measurements pool"));
            group.add(frameText("# FL"), (*firstPoint(cursor))[QStringLiteral("focalLaw")]);
            // The first text is a translatable label, the second the fixed end of the pool leaf's
            // name. For a cursor "A", the label "A Min" with the depth mark shows the leaf "AMin".
            const std::pair<const char*, const char*> measures[] = {
                {" Min", "Min"}, {" Max", "Max"}, {" Avg", "Avg"}, {" Cur", "Cur"}};
            // A pool leaf of another class shows "--": the tag gets no parameter.
            const auto length = [](param::Param* leaf) -> param::Param* {
                // Only the class is forgiven here; a name the pool does not have still raises the
                // exception.
                return dynamic_cast<param::LeafT<datatype::Length>*>(leaf) ? leaf : nullptr;
            };
            const auto percent = [](param::Param* leaf) -> param::Param* {
                return dynamic_cast<param::LeafT<datatype::Percent>*>(leaf) ? leaf : nullptr;
            };
            for (const auto& [label, suffix] : measures)
                group.add(n + frameText(label) + depth, length((*measurementsPool)[n + QLatin1String(suffix)]));
            group.add(n + frameText(" ML"), percent((*measurementsPool)[n + QStringLiteral("ML")]));
        }
    }
    return group.take();
}
