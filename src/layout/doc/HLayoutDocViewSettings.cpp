// Carrying view settings from one layout document onto another.
#include "layout/doc/HLayoutDoc.h"

#include "layout/doc/LayoutTables.h"
#include "param/enums/EnumsView.h"
#include "session/LayoutId.h"

#include <QDomElement>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

using Orientation = zor::enums::viewoptions::Orientation;
using DepthAmplitude = zor::enums::viewoptions::DepthAmplitude;

// The value of the first element of that tag whose "leafValue" names one of the enum's values.
template <class Enum>
std::optional<typename Enum::E> readEnumOption(const QDomDocument& options, const char* key)
{
    // Built once for each enum type. The position in the strings list is used as the enum value,
    // so the list must follow the value order.
    static const QHash<QString, int> byName = [] {
        QHash<QString, int> table;
        const QStringList& names = Enum::strings.list();
        for (int i = 0; i < names.size(); ++i)
            table.insert(names[i], i);
        return table;
    }();
    if (options.isNull())
        return std::nullopt;
    const QDomNodeList found = options.elementsByTagName(QLatin1String(key));
    if (found.isEmpty())
        return std::nullopt;
    const auto it = byName.constFind(found.at(0).toElement().attribute(QStringLiteral("leafValue")));
    if (it == byName.constEnd())
        return std::nullopt;
    return typename Enum::E(it.value());
}

bool isHorizontal(int orientation)
{
    return orientation == Orientation::HORIZONTAL_LEFT || orientation == Orientation::HORIZONTAL_RIGHT;
}

// The target keeps its axis and takes the source's side of it; rulers follow a change of axis.
void carryOrientation(const StViewInfo& from, const StViewInfo& to, QHash<QString, QString>& values,
                      QHash<QString, QString>& keys)
{
    const auto source = readEnumOption<Orientation>(from.options, viewOptionKey::orientation);
    const auto target = readEnumOption<Orientation>(to.options, viewOptionKey::orientation);
    const QStringList& names = Orientation::strings.list();
    // Without both orientations there is no axis to keep, so the forced value falls back to
    // HORIZONTAL_LEFT and the rulers keep their tags.
    if (!source || !target) {
        values.insert(QLatin1String(viewOptionKey::orientation), names[Orientation::HORIZONTAL_LEFT]);
        return;
    }
    // Source VERTICAL_BOTTOM is a second side, so a target of HORIZONTAL_LEFT becomes
    // HORIZONTAL_RIGHT: the axis is the target's, the side the source's.
    int result = *target;
    const bool secondSide = *source == Orientation::HORIZONTAL_RIGHT || *source == Orientation::VERTICAL_BOTTOM;
    if (secondSide && result == Orientation::HORIZONTAL_LEFT)
        result = Orientation::HORIZONTAL_RIGHT;
    else if (secondSide && result == Orientation::VERTICAL_TOP)
        result = Orientation::VERTICAL_BOTTOM;
    else if (!secondSide && result == Orientation::HORIZONTAL_RIGHT)
        result = Orientation::HORIZONTAL_LEFT;
    else if (!secondSide && result == Orientation::VERTICAL_BOTTOM)
        result = Orientation::VERTICAL_TOP;
    const auto map = [&keys](const char* a, const char* b) { keys.insert(QLatin1String(a), QLatin1String(b)); };
    // The rulers turn a quarter: top to right, right to bottom, bottom to left, left to top. Each
    // ruler gets its own new tag, so no two collide.
    if (isHorizontal(*source) && !isHorizontal(result)) {
        map(viewOptionKey::topRuler, viewOptionKey::rightRuler);
        map(viewOptionKey::bottomRuler, viewOptionKey::leftRuler);
        map(viewOptionKey::leftRuler, viewOptionKey::topRuler);
        map(viewOptionKey::rightRuler, viewOptionKey::bottomRuler);
    } else if (!isHorizontal(*source) && isHorizontal(result)) {
        // The reverse turn, so going to the other axis and back restores each ruler.
        map(viewOptionKey::topRuler, viewOptionKey::leftRuler);
        map(viewOptionKey::bottomRuler, viewOptionKey::rightRuler);
        map(viewOptionKey::leftRuler, viewOptionKey::bottomRuler);
        map(viewOptionKey::rightRuler, viewOptionKey::topRuler);
    }
    values.insert(QLatin1String(viewOptionKey::orientation), names[result]);
}

void carryDepthPathMode(const StViewInfo& from, const StViewInfo& to, QHash<QString, QString>& values)
{
    const auto source = readEnumOption<DepthAmplitude>(from.options, viewOptionKey::depthPathMode);
    const auto target = readEnumOption<DepthAmplitude>(to.options, viewOptionKey::depthPathMode);
    // When either mode cannot be read nothing is forced, and copyViewOptions copies whatever mode
    // element the source has.
    if (source && target)
        values.insert(QLatin1String(viewOptionKey::depthPathMode), DepthAmplitude::strings.list()[*target]);
}

// Scan ids in ascending order, so that equal kinds pair up the same way on every run.
QList<int> sortedIds(const QHash<int, int>& types)
{
    QList<int> ids = types.keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Gives each source record the first free target record of its type and replaces that record's
// options. With two source records of one type and one in the target, the first pairs up and the
// second is appended, unless its type is in notAdded.
void mergeRecords(const QList<StCursorInfo*>& from, QList<StCursorInfo*>& to, const char* documentName,
                  const QSet<int>& notAdded)
{
    // Holds positions in the target list; appended records are entered too, so a later source of
    // the same type cannot overwrite them.
    QSet<int> taken;
    for (const StCursorInfo* source : from) {
        int match = -1;
        for (int i = 0; i < to.size() && match < 0; ++i)
            if (!taken.contains(i) && to[i]->type == source->type)
                match = i;
        if (match < 0) {
            if (notAdded.contains(source->type))
                continue;
            auto* added = new StCursorInfo;
            added->type = source->type;
            // A fresh id keeps the new record apart from its source. A matched record keeps its
            // own id, so cursor links that name it still hold.
            added->id = zor::session::nextLayoutId();
            to.append(added);
            match = to.size() - 1;
        }
        taken.insert(match);
        // A source without options leaves the target's in place. The deep import gives the target
        // its own nodes, as plain QDomDocument copies share theirs.
        if (!source->options.isNull()) {
            QDomDocument options{QString::fromLatin1(documentName)};
            options.appendChild(options.importNode(source->options.documentElement(), true));
            to[match]->options = options;
        }
    }
}

} // namespace

void HLayoutDoc::applyViewSettings(const HLayoutDoc& other, bool withCursors, bool keepZoom)
{
    if (&other == this || type == WorkspaceLayout || other.type == WorkspaceLayout || !isSingleSheet() ||
        !other.isSingleSheet())
        return;
    QHash<int, int> scanMatch;
    QSet<int> takenScans;
    const QHash<int, int>& ownTypes = configFiles[0].scanTypes;
    const QHash<int, int>& otherTypes = other.configFiles[0].scanTypes;
    const QList<int> ownIds = sortedIds(ownTypes);
    // Pairs scans of equal type in id order, each own scan once: other types 0, 3 against own
    // types 3, 0 map scan 0 to 1 and 1 to 0. Unlike in remapScanIds, types 0 and 1 do not match
    // each other.
    for (int id : sortedIds(otherTypes)) {
        for (int candidate : ownIds) {
            if (!takenScans.contains(candidate) && ownTypes.value(candidate) == otherTypes.value(id)) {
                scanMatch.insert(id, candidate);
                takenScans.insert(candidate);
                break;
            }
        }
    }
    QList<StViewInfo*>& views = windows[0][0].views;
    QSet<int> takenViews;
    for (const StViewInfo* source : other.windows[0][0].views) {
        // A source scan without a pair is looked for on scan 0.
        const int scan = scanMatch.value(source->scanId, 0);
        for (int i = 0; i < views.size(); ++i) {
            StViewInfo* target = views[i];
            if (takenViews.contains(i) || target->className != source->className ||
                target->subType != source->subType || target->scanId != scan)
                continue;
            takenViews.insert(i);
            // copyViewOptions rebuilds the target's options from the source, so a null source
            // would wipe them.
            if (!source->options.isNull())
                copyViewOptions(*source, *target, keepZoom);
            if (withCursors)
                mergeCursors(*source, *target);
            break;
        }
    }
}

void HLayoutDoc::copyViewOptions(const StViewInfo& from, StViewInfo& to, bool keepZoom)
{
    // values holds texts forced for a written tag, an empty one meaning that the element is left
    // out; keys holds the new tag for a source tag. Both must be filled before to.options is
    // replaced, as the target's own settings are read from it.
    QHash<QString, QString> values;
    QHash<QString, QString> keys;
    carryOrientation(from, to, values, keys);
    carryDepthPathMode(from, to, values);
    if (!keepZoom) {
        for (const char* key :
             {viewOptionKey::frameRange, viewOptionKey::frameStart, viewOptionKey::zoomFactor, viewOptionKey::zoom})
            values.insert(QLatin1String(key), QString());
    }
    const QDomElement source = from.options.documentElement();
    QDomDocument options{QString(QLatin1String(viewOptionKey::options))};
    QDomElement root = options.createElement(QLatin1String(viewOptionKey::options));
    root.setAttribute(QStringLiteral("ver"), source.attribute(QStringLiteral("ver")));
    options.appendChild(root);
    // Walks the source's elements only, so a forced value is written just where the source has
    // that element, and options found only in the target do not survive.
    for (QDomElement child = source.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString key = keys.value(child.tagName(), child.tagName());
        const auto value = values.constFind(key);
        if (value != values.constEnd()) {
            if (value->isEmpty())
                continue;
            QDomElement element = options.createElement(key);
            element.setAttribute(QStringLiteral("leafValue"), *value);
            root.appendChild(element);
            continue;
        }
        // The deep copy keeps attributes and children; with a horizontal source and a vertical
        // target, leftRuler is written as topRuler.
        QDomElement copy = options.importNode(child, true).toElement();
        copy.setTagName(key);
        root.appendChild(copy);
    }
    to.options = options;
}

void HLayoutDoc::mergeCursors(const StViewInfo& from, StViewInfo& to)
{
    using Type = zor::enums::CursorType;
    // Records of these types are updated where the target has one but never added to it.
    mergeRecords(from.cursors, to.cursors, "cursor", {Type::MASTER, Type::ANGULAR, Type::BOX, Type::IFT_GATE});
    mergeRecords(from.annotations, to.annotations, "annotation", {Type::BOX});
}
