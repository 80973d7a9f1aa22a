/*
 * Keeps a scan's filter selections matched to the filter stages of the selected device and carries
 * unmatched stages of a file through to the next save. The overrides tell the FeaturesSelections
 * base which stages are on offer and which setting name each selection stands for. Elements that
 * find no child on reading are copied into a separate document, which toElement appends again and
 * which commit and rollback keep in line with the transaction. After a dependency change, "_width"
 * selections are shown or hidden according to the selection they belong to.
 */
#include "config/inspection/FiltersSelections.h"

#include "config/Config.h"
#include "config/inspection/FilterSettingSelection.h"
#include "config/inspection/Inspection.h"
#include "config/scan/Scan.h"
#include "param/ChildNotFoundException.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"

#include <QDomElement>

#include <QHash>
#include <QSet>

#include <utility>

namespace zor::config {

namespace {
const QStringList& paPaths()
{
    static const QStringList paths{QStringLiteral("pa/features")};
    return paths;
}

const QStringList& utPaths()
{
    static const QStringList paths{QStringLiteral("ut/features")};
    return paths;
}
} // namespace

FiltersSelections::FiltersSelections(Scan* scan, const QString& name)
    : FeaturesSelections(scan, name)
    , m_scan(scan)
    , m_phasedArray(scan->isPA())
{
    param::Transaction guard;
    // Comes before sync(), so that the factory knows the type name should items be created there.
    FilterSettingSelection::registerClass();
    if (Config* config = Config::configOf(scan))
        config->inspection().device.subscribe(syncWatcher, m_phasedArray ? paPaths() : utPaths());
    sync();
}

FiltersSelections::~FiltersSelections()
{
    param::Transaction guard;
    if (Config* config = Config::configOf(m_scan))
        config->inspection().device.unsubscribe(syncWatcher);
}

QString FiltersSelections::elementTypeName() const
{
    return FilterSettingSelection::staticTypeName();
}

QString FiltersSelections::defaultItemTypeName() const
{
    return FilterSettingSelection::staticTypeName();
}

// Offers the FilterStage features of one circuit, picked by the flag read from the scan at
// construction. When the device or a part of it is not found, the list is empty, not partial.
QList<device::UT::Feature*> FiltersSelections::features()
{
    QList<device::UT::Feature*> offered;
    try {
        device::UT* ut = Inspection::selectedDevice(static_cast<param::Param*>(m_scan));
        device::UT::SubCircuit* circuit = m_phasedArray ? ut->pa : ut->ut;
        for (device::UT::Feature* feature : std::as_const(*circuit->features).children())
            if (dynamic_cast<device::UT::FilterStage*>(feature))
                offered.append(feature);
    } catch (const param::ChildNotFoundException&) {
        offered.clear();
    }
    return offered;
}

// Gives the resolved setting name, never the word "auto" for an automatic choice that has found
// its match. An item of another class makes the cast throw.
QString FiltersSelections::selectionValue(param::ParamList::ItemSelection* item)
{
    param::Transaction guard;
    auto& selection = dynamic_cast<FilterSettingSelection&>(*item);
    return selection.autoSelected->get().value();
}

// The base class goes first, so the widths are judged by selections that have already followed the
// change.
void FiltersSelections::notifyDependencyAffected(const param::Param* dependency)
{
    FeaturesSelections::notifyDependencyAffected(dependency);
    updateWidthSelections(QStringLiteral("_width"));
}

void FiltersSelections::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    // Must run before the loop below, where hasChild() tells which elements found a selection.
    FeaturesSelections::fromElement(element);
    QDomDocument kept;
    QDomElement root = kept.createElement(QStringLiteral("kept"));
    kept.appendChild(root);
    // A set, not a search of the copies: a damaged file may hold many stages.
    QSet<QString> keptNames;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        // Of several unmatched elements with the same tag, the first is kept.
        if (!hasChild(name) && !keptNames.contains(name)) {
            keptNames.insert(name);
            root.appendChild(kept.importNode(child, true));
        }
    }
    // With nothing to keep, the bare root is dropped, so the text equals that of an untouched
    // m_kept and no change is reported.
    if (!root.hasChildNodes())
        kept = QDomDocument();
    // Compared as text, since QDom's own comparison only tells whether two handles share the same
    // node.
    if (kept.toString() == m_kept.toString())
        return;
    m_kept = kept;
    // Only the transaction needs to know, to keep or undo it.
    markAffected(true);
}

QDomElement FiltersSelections::toElement(param::ParamDoc& document) const
{
    param::Transaction guard;
    QDomElement element = FeaturesSelections::toElement(document);
    if (element.isNull())
        return element;
    // A stage that has a selection again is written with its live value, and its kept copy is left
    // out, so no tag appears twice.
    QSet<QString> written;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        written.insert(child.tagName());
    const QDomElement root = m_kept.documentElement();
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // The kept node belongs to another document; importing makes a copy and leaves m_kept
        // whole for the next save.
        if (!written.contains(child.tagName()))
            element.appendChild(document.importNode(child, true));
    }
    return element;
}

void FiltersSelections::commit()
{
    FeaturesSelections::commit();
    // This copies a handle, not the nodes. It works because fromElement builds a new document and
    // never edits the one held here.
    m_committedKept = m_kept;
}

void FiltersSelections::rollback()
{
    FeaturesSelections::rollback();
    m_kept = m_committedKept;
}

// Pairs selections by name: with the suffix "_width", "low_width" follows "low". A selection named
// just "_width", or one without a partner, is left alone.
void FiltersSelections::updateWidthSelections(const QString& suffix)
{
    param::Transaction guard;
    QHash<QString, param::ParamList::ItemSelection*> byName;
    const QList<param::ParamList::ItemSelection*> items = std::as_const(*this).children();
    for (param::ParamList::ItemSelection* item : items)
        byName.insert(item->objectName(), item);
    for (param::ParamList::ItemSelection* width : items) {
        const QString name = width->objectName();
        if (!name.endsWith(suffix) || name.size() == suffix.size())
            continue;
        param::ParamList::ItemSelection* stem = byName.value(name.left(name.size() - suffix.size()));
        if (!stem)
            continue;
        const bool atDefault = stem->get().value() == stem->defaultValue().value();
        // The width is reset before it is hidden, so no old value stays in force unseen. Both
        // branches act only when visibility has to change, so a repeated call marks nothing as
        // affected.
        if (atDefault && width->isShown()) {
            width->setValue(width->defaultValue());
            width->setShown(false);
            width->markAffected(false);
        } else if (!atDefault && !width->isShown()) {
            width->setShown(true);
            width->markAffected(false);
        }
    }
}

} // namespace zor::config
