/*
 * Drops one byte string on a cell in each of its drag formats and checks the state the cell is
 * left in after each drop. The three drops share one cell, so each starts from what the one before
 * left; the window and the class registrations last for the process, while that cell is made anew
 * for each input. Afterwards the bytes are read as a new-item payload without a cell, to compare a
 * write and a second read, and then go to a measurement cell, both as a dropped path list and as a
 * stored one. The first check that fails ends the run with its message.
 */
#include "fuzz/DropPayloadInput.h"

#include "fuzz/ConfigTree.h"
#include "layout/core/LayoutContainer.h"
#include "layout/core/LayoutContainerFactory.h"
#include "layout/core/LayoutItemFactory.h"
#include "layout/doc/StViewInfo.h"
#include "layout/items/LayoutItemSummary.h"
#include "ptwutils/lib/Exception.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/frame/LayoutFrame.h"
#include "zentrelW6/frame/LayoutItemDefault.h"
#include "zentrelW6/frame/LayoutItemMeasurement.h"
#include "zentrelW6/sheet/NewItemPayload.h"
#include "zentrelW6/sheet/UTChildSheet.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QObject>
#include <QSet>

#include <memory>

namespace zor::fuzz {

namespace {

// The classes the application registers that exist so far; a payload naming any other is refused.
void registerClasses()
{
    // The static's initializer runs once per process, so later inputs skip it; each class is still
    // looked up first, because the program that runs the input may have registered it before.
    static const bool done = [] {
        if (!LayoutItemFactory::isRegistered(QStringLiteral("LayoutItemDefault"))) {
            try {
                LayoutItemFactory::Init();
            } catch (const zor::Exception&) {
                // Initialised already by whoever runs the input.
            }
            LayoutItemFactory::Register<LayoutItemDefault>(QStringLiteral("LayoutItemDefault"));
        }
        if (!LayoutItemFactory::isRegistered(QStringLiteral("LayoutItemMeasurement")))
            LayoutItemFactory::Register<LayoutItemMeasurement>(QStringLiteral("LayoutItemMeasurement"));
        if (!LayoutItemFactory::isRegistered(QStringLiteral("LayoutItemSummary")))
            LayoutItemFactory::Register<LayoutItemSummary>(QStringLiteral("LayoutItemSummary"));
        if (!LayoutContainerFactory::isRegistered(QStringLiteral("LayoutFrame"))) {
            try {
                LayoutContainerFactory::Init();
            } catch (const zor::Exception&) {
            }
            LayoutContainerFactory::Register<LayoutFrame>(QStringLiteral("LayoutFrame"));
        }
        return true;
    }();
    (void)done;
}

// Runs after each drop, whatever the drop answered. Callers cast the content to LayoutContainer
// with static_cast and use its child without a test, which is valid only once this check has
// passed.
const char* checkCell(UTChildSheet& cell)
{
    if (!cell.isLeaf())
        return "the cell is no longer a leaf";
    auto* container = qobject_cast<LayoutContainer*>(cell.content());
    if (!container)
        return "the cell holds no container";
    if (!container->child())
        return "the cell's container holds no item";
    return nullptr;
}

// The same bytes as a list of dragged parameters on a measurement cell: refused whole or read whole, and only the
// cell's own pool is taken.
const char* checkMeasurementDrop(const QByteArray& bytes)
{
    // The using declaration makes dropEvent public here, so an event can be handed to the cell
    // directly, without a window system delivering it.
    struct Target : LayoutItemMeasurement
    {
        using LayoutItemMeasurement::dropEvent;
    };
    // Three cells for the process: loading a record replaces a cell's list, so each input starts from an empty one.
    static Target& item = *new Target;
    static LayoutItemMeasurement& stored = *new LayoutItemMeasurement;
    static LayoutItemMeasurement& reloaded = *new LayoutItemMeasurement;
    StViewInfo record;
    // The path checks below expect the pool of this name, so it must stay the same as the fuzz in
    // their prefix.
    record.configName = QStringLiteral("fuzz");
    item.loadViewInfo(&record, StLayoutContext());
    QMimeData mime;
    mime.setData(QString::fromLatin1(LayoutItemMeasurement::pathMimeType), bytes);
    QDropEvent event(QPointF(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    item.dropEvent(&event);
    QStringList paths;
    // Reads the same bytes a second time apart from the cell, as the reference for whether the
    // drop had to be refused.
    const bool reads = LayoutItemMeasurement::readDroppedPaths(bytes, paths);
    if (!reads && !paths.isEmpty())
        return "a refused path list left paths behind";
    // The load above emptied the cell, so any entry found here came from the refused drop.
    if (!reads && !item.measurements().isEmpty())
        return "a refused path list changed the measurement cell";
    for (const QString& path : item.measurements()) {
        if (!path.startsWith(QStringLiteral("/files/fuzz/measurementsPool/")))
            return "a measurement cell took a path outside its file's pool";
    }
    // A set keeps equal paths once: a path listed twice gives a list of 2 and a set of 1.
    if (item.measurements().size() != QSet<QString>(item.measurements().begin(), item.measurements().end()).size())
        return "a measurement cell lists a path twice";

    // The same bytes as the stored list of a saved cell: names, each listed once, inside the file's pool.
    QDomDocument options;
    QDomElement root = options.createElement(QStringLiteral("options"));
    options.appendChild(root);
    QDomElement values = options.createElement(QStringLiteral("measurements"));
    values.setAttribute(QStringLiteral("values"), QString::fromUtf8(bytes));
    root.appendChild(values);
    record.options = options;
    stored.loadViewInfo(&record, StLayoutContext());
    for (const QString& path : stored.measurements()) {
        if (!path.startsWith(QStringLiteral("/files/fuzz/measurementsPool/")) || path.contains(QLatin1Char(';')))
            return "a stored measurement list named a path outside its file's pool";
    }
    if (stored.measurements().size() !=
        QSet<QString>(stored.measurements().begin(), stored.measurements().end()).size())
        return "a stored measurement list lists a path twice";
    // Saving into a fresh record keeps the input's own options out of the reload. The configName
    // is set by hand after the save, so both loads work with the same pool name.
    StViewInfo saved;
    stored.saveViewInfo(&saved);
    saved.configName = QStringLiteral("fuzz");
    reloaded.loadViewInfo(&saved, StLayoutContext());
    if (reloaded.measurements() != stored.measurements())
        return "a saved measurement list does not load back the same";
    return nullptr;
}

} // namespace

const char* dropPayloadInput(const uint8_t* data, size_t size)
{
    // Items read the preferences and look up files in the parameter tree.
    ensureConfigTree();
    registerClasses();
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    // One window for every input: building a main window costs far more than a drop.
    static ZentrelMainWindow* window = [] {
        auto* made = new ZentrelMainWindow(nullptr, QStringLiteral("fuzzWindow"));
        made->setFileId(QStringLiteral("fuzz"));
        return made;
    }();
    // Owned here so that each early return below also destroys the cell.
    std::unique_ptr<UTChildSheet> owned(new UTChildSheet(window, 1));
    UTChildSheet* cell = owned.get();
    QString loadedPath;
    int loads = 0;
    // The slot only notes the request. Counting requests as well as keeping the path tells a
    // request with an empty path from no request at all.
    QObject::connect(cell, &ChildSheet::signalLoadLayout, [&](ChildSheet*, QString path, StLayoutContext, int) {
        ++loads;
        loadedPath = path;
    });

    for (const char* format : {UTChildSheet::layoutMimeType, UTChildSheet::cellMimeType, NewItemPayload::mimeType}) {
        QMimeData mime;
        mime.setData(QString::fromLatin1(format), bytes);
        (void)cell->acceptsDrag(&mime, nullptr);
        // Taken anew for each format, because an earlier drop may have replaced the content.
        LayoutItem* before = cell->content();
        const int loadsBefore = loads;
        const bool taken = cell->handleDrop(&mime);
        if (const char* problem = checkCell(*cell))
            return problem;
        if (format == NewItemPayload::mimeType) {
            // A new item that fails to read its record leaves an empty cell: the old content was let go already.
            const auto* shown = static_cast<LayoutContainer*>(cell->content());
            // A refusal passes in two ways: the content pointer is the one from before the drop,
            // or the new container's child is a LayoutItemDefault.
            if (!taken && cell->content() != before &&
                shown->child()->className() != QLatin1String("LayoutItemDefault"))
                return "a refused new item left something other than the cell or an empty cell";
            if (taken) {
                NewItemPayload payload;
                if (!payload.fromBytes(bytes))
                    return "a payload that does not read was taken";
                const auto* container = static_cast<LayoutContainer*>(cell->content());
                if (container->child()->className() != payload.className)
                    return "the new item is not of the class the payload names";
            }
        } else if (format == UTChildSheet::layoutMimeType) {
            // A taken layout need not ask for a load; the test applies only when the counter
            // moved. A count going from 0 to 1 fails if the drop was refused, and passes if it was
            // taken with an empty path.
            if (loads != loadsBefore && (!taken || (!loadedPath.isEmpty() && !QFileInfo::exists(loadedPath))))
                return "a layout was asked to load that the drop refused or that does not exist";
        } else if (!taken || cell->content() != before) {
            // For the cell format the bytes do not matter: the drop has to be taken and the
            // content pointer has to stay the same.
            return "a cell drop was refused or changed the target";
        }
    }

    NewItemPayload read;
    if (read.fromBytes(bytes)) {
        NewItemPayload again;
        if (!again.fromBytes(read.toBytes()))
            return "a payload that reads does not read back";
        // Compares what was read, not the bytes, so the written form may differ from the input.
        // Ids and names are compared by value, cursors and annotations by their number.
        if (again.fileId != read.fileId || again.className != read.className || again.view.id != read.view.id ||
            again.view.cursors.size() != read.view.cursors.size() ||
            again.view.annotations.size() != read.view.annotations.size() ||
            again.context.configName != read.context.configName)
            return "a payload read back differs";
    }
    return checkMeasurementDrop(bytes);
}

} // namespace zor::fuzz
