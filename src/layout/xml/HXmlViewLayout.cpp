/*
 * Translates between the layout XML and HLayoutDoc. Loading parses the text into this object's own
 * DOM, then readDocument() builds a separate document from it: configurations, windows with their
 * cell trees and views, then cursor links; the target is assigned only when all of that has
 * succeeded. Saving goes the other way: writeDocument() replaces the DOM by one built from the
 * layout, and the base class turns it into bytes. Views and cells are tied by the splitter node's
 * id, and cursors and links by the ids layoutIdOf() hands out. The number of cells in a sheet is
 * bounded while reading, as the file decides how large the tree grows.
 */
#include "layout/xml/HXmlViewLayout.h"

#include "layout/doc/LayoutTables.h"
#include "param/enums/EnumsView.h"
#include "param/enums/XmlCursorTypes.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/LayoutId.h"

#include <QFile>

#include <iterator>
#include <memory>

namespace {

// The class assumed for a view that names none.
const QString viewFrameClass = QStringLiteral("HViewFrame");
// The class whose subtype words come from writtenModel3dWord() when writing.
const QString model3dClass = QStringLiteral("LayoutItemModel3D");

zor::Exception formatError(const QString& text, zor::Exception::Severity severity = zor::Exception::StorageError)
{
    return zor::Exception(text, severity);
}

// The one word written for each value, fixed so that the text never depends on a hash's order.
QString writtenViewFrameWord(int subType)
{
    // The words are in the form normalizeTypeName() produces: lower case, without hyphens or
    // spaces. A value without an entry, such as 5, gives an empty string, which writeNode()
    // reports.
    static const QHash<int, QString> words{
        {0, QStringLiteral("slscan")},
        {1, QStringLiteral("ascan")},
        {2, QStringLiteral("bscan")},
        {3, QStringLiteral("bcorrected")},
        {4, QStringLiteral("thicknessbscan")},
        {6, QStringLiteral("thicknessbscanenc")},
        {7, QStringLiteral("cscan")},
        {8, QStringLiteral("dscan")},
        {14, QStringLiteral("topview")},
        {15, QStringLiteral("side")},
        {16, QStringLiteral("end")},
        {17, QStringLiteral("ncsscan")},
        {19, QStringLiteral("scrollingtop")},
        {22, QStringLiteral("scrdscan")},
        {30, QStringLiteral("monoelement")},
        {31, QStringLiteral("timeofflightdiffraction")},
        {36, QStringLiteral("mergedcscan")},
        {37, QStringLiteral("mergedtopview")},
        {43, QStringLiteral("acgcurveview")},
        {44, QStringLiteral("tcgcalibcurveview")},
        {45, QStringLiteral("wedgedelaycurveview")},
        {46, QStringLiteral("wedgeanglecurveview")},
    };
    return words.value(subType);
}

QString writtenModel3dWord(int subType)
{
    // The position in the array is the subtype: 0 is "wedge", 7 is "live". Inserting a word in the
    // middle would change the meaning of the values after it.
    static const char* const words[] = {"wedge", "element", "top", "beam", "part", "geometry", "overall", "live"};
    if (subType < 0 || subType >= int(std::size(words)))
        return QString();
    return QLatin1String(words[subType]);
}

// Counts the leaves, whether or not a view belongs to them, so an empty sheet counts as 1. A root
// with two children, one of them split in three, gives 1 + 3 = 4.
int countCells(const HLayoutDoc::SplitterNode& node)
{
    if (node.children.isEmpty())
        return 1;
    int cells = 0;
    for (const HLayoutDoc::SplitterChild& child : node.children)
        cells += countCells(child.node);
    return cells;
}

// Shared by the three limits: views met in a sheet, children of one level, and leaves of the
// finished tree.
zor::Exception tooManyViews()
{
    return formatError(QStringLiteral("The View Layout XML has too many views in one sheet (more than %1).")
                           .arg(HXmlViewLayout::maxCellsPerSheet));
}

} // namespace

// Lets the file spell a type freely: "Merged C-Scan" and "mergedcscan" both become "mergedcscan".
// Other separators, such as an underscore, are kept.
QString normalizeTypeName(const QString& name)
{
    QString word = name;
    word.remove(QLatin1Char('-'));
    word.remove(QLatin1Char(' '));
    return word.toLower();
}

// What the recursion through one sheet shares. The views are counted apart from the cells because
// an unsized level reads its children into one node, so many views can be met without the tree
// growing.
struct HXmlViewLayout::SheetReading
{
    QList<StViewInfo*>& views;
    int viewCount = 0;
};

HXmlViewLayout::HXmlViewLayout() = default;

// Replaces a cursor id of the file by one from the session's counter. Views, cursors and links all
// pass through here, so two places naming the same file id still name the same cursor afterwards.
// If file id 7 gets 20 at its first mention, a second mention draws 21 but returns 20.
int HXmlViewLayout::layoutIdOf(int fileId)
{
    // Drawn in every case, as the counter's other users expect; only the first mention of a file id keeps it.
    const int fresh = zor::session::nextLayoutId();
    const auto found = cursorIdMap.constFind(fileId);
    if (found != cursorIdMap.constEnd())
        return *found;
    cursorIdMap.insert(fileId, fresh);
    return fresh;
}

// ---------------------------------------------------------------------------------------------------------------
// Entry points

void HXmlViewLayout::loadLayout(HLayoutDoc& target, const QString& path)
{
    try {
        QFile file(path);
        loadFromFile(file);
        // Built apart from the target, so that an exception in any part of the reading leaves the
        // caller's document alone.
        const HLayoutDoc read = readDocument();
        target = read;
        target.fileName = path;
    } catch (const zor::Exception& e) {
        // The error is wrapped anew with the path in front; it takes formatError()'s default
        // severity, whatever the inner one was.
        throw formatError(QStringLiteral("Error loading layout file \"%1\":\n\n%2").arg(path, e.message()));
    }
}

void HXmlViewLayout::loadLayoutFromBytes(HLayoutDoc& target, const QByteArray& bytes)
{
    try {
        loadFromBytes(bytes);
        const HLayoutDoc read = readDocument();
        target = read;
        target.fileName = QLatin1String("");
    } catch (const zor::Exception& e) {
        // arg() fills the lowest-numbered marker present, so the lone %2 receives the message.
        throw formatError(QStringLiteral("Error loading layout from byte array:\n\n%2").arg(e.message()));
    }
}

void HXmlViewLayout::saveLayout(const HLayoutDoc& doc, const QString& path)
{
    // Outside the try block, so that an error in the layout itself, such as an empty cell, reaches
    // the caller with its own text and severity; only file errors get the path added.
    writeDocument(doc);
    try {
        QFile file(path);
        saveToFile(file);
    } catch (const zor::Exception& e) {
        throw formatError(QStringLiteral("Error saving layout file \"%1\":\n\n%2").arg(path, e.message()));
    }
}

QByteArray HXmlViewLayout::layoutToBytes(const HLayoutDoc& doc)
{
    // Replaces whatever this object's DOM held before, also content that was loaded.
    writeDocument(doc);
    return toByteArray();
}

// ---------------------------------------------------------------------------------------------------------------
// Reading

HLayoutDoc HXmlViewLayout::readDocument()
{
    const QDomElement root = documentElement();
    // An empty document has a null root element with an empty tag name, so it is refused here too.
    if (root.tagName().toLower() != QLatin1String("viewlayout"))
        throw formatError(QStringLiteral("The View Layout XML must have the <ViewLayout> tag at top-level."));
    HLayoutDoc doc;
    doc.name = root.attribute(QStringLiteral("name"), QLatin1String(""));
    doc.description = root.attribute(QStringLiteral("desc"), QLatin1String(""));
    readWindows(root, doc);
    readCursorLinks(root, doc);
    // Comes last, when windows, configurations and links are all in place.
    validate(doc);
    return doc;
}

void HXmlViewLayout::readWindows(const QDomElement& root, HLayoutDoc& doc)
{
    // The presence of this element decides the type of the layout, and readView() depends on that
    // type, so it has to be settled before any window is read.
    const QDomElement configs = root.firstChildElement(QStringLiteral("ConfigFiles"));
    if (configs.isNull()) {
        doc.type = HLayoutDoc::SingleScanLayout;
        // One blank entry, so that the configId 0 given to views without a 'configid' has an entry
        // to point to.
        doc.configFiles.append(HLayoutDoc::ConfigFile());
    } else {
        doc.type = HLayoutDoc::WorkspaceLayout;
        for (QDomNode n = configs.firstChild(); !n.isNull(); n = n.nextSibling()) {
            if (n.nodeName().toLower() != QLatin1String("config")) {
                HLogger::error(QStringLiteral("The <ConfigFiles> tag must only contain <config> tags."));
                continue;
            }
            const QDomElement config = n.toElement();
            if (!config.hasAttribute(QStringLiteral("id")) || !config.hasAttribute(QStringLiteral("file")))
                throw formatError(QStringLiteral("The <config> tag must contain an id and a file attribute."));
            bool ok = false;
            const int id = config.attribute(QStringLiteral("id")).toInt(&ok, 10);
            // The id is the position in the list, so it must equal the number of entries read so
            // far: 0, 1, 2 passes, while 0, 2 fails at the second entry, where the size is 1.
            if (!ok || id != doc.configFiles.size())
                throw formatError(QStringLiteral("The <config> tag 'id' must be in order."));
            HLayoutDoc::ConfigFile entry;
            entry.file = config.attribute(QStringLiteral("file"));
            doc.configFiles.append(entry);
        }
    }

    for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
        const QString tag = n.nodeName().toLower();
        if (tag == QLatin1String("window")) {
            doc.windows.append(HLayoutDoc::Window());
            // A reference into the list; it stays valid because the next window is appended only
            // after this one has been read. The same holds for the sheet below.
            HLayoutDoc::Window& window = doc.windows.last();
            for (QDomNode s = n.firstChild(); !s.isNull(); s = s.nextSibling()) {
                window.append(HLayoutDoc::Sheet());
                HLayoutDoc::Sheet& sheet = window.last();
                if (s.nodeName().toLower() != QLatin1String("sheet")) {
                    HLogger::warn(QStringLiteral("The <window> tag must only contain <sheet> tags."));
                    continue;
                }
                sheet.name = s.toElement().attribute(QStringLiteral("name"), QLatin1String(""));
                SheetReading reading{sheet.views};
                readLevel(s, doc, reading, sheet.root);
                // The checks made during the reading bound the views and the width of one level.
                // This one bounds the whole tree, including leaves that have no view.
                if (countCells(sheet.root) > maxCellsPerSheet)
                    throw tooManyViews();
            }
        } else if (tag != QLatin1String("configfiles") && tag != QLatin1String("cursorlinks")) {
            HLogger::warn(QStringLiteral(
                "The <ViewLayout> tag must only contain <window>, <configfiles> or <cursorlinks> tags."));
        }
    }
}

void HXmlViewLayout::readCursorLinks(const QDomElement& root, HLayoutDoc& doc)
{
    // The order matters: the code below picks the attributes by their index here.
    const QStringList keys{QStringLiteral("cursoridA"), QStringLiteral("pointA"), QStringLiteral("cursoridB"),
                           QStringLiteral("pointB"), QStringLiteral("axis")};
    for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.nodeName().toLower() != QLatin1String("cursorlinks"))
            continue;
        for (QDomElement e = n.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (e.tagName().toLower() != QLatin1String("link")) {
                HLogger::error(QStringLiteral("Unknown tag under <CursorLinks> was ignored: %1").arg(e.tagName()));
                continue;
            }
            for (const QString& key : keys) {
                if (!e.hasAttribute(key))
                    throw formatError(QStringLiteral(
                        "Missing cursor link attribute, the <link> tag must have ALL of the following attributes: "
                        "cursoridA, pointA, cursoridB, pointB, axis."));
            }
            bool okA = false;
            bool okPointA = false;
            bool okB = false;
            bool okPointB = false;
            // Held by a unique_ptr until it is complete, so that the exception and the skipped
            // axis below both free it; the document's list then receives the bare pointer.
            auto link = std::make_unique<HLayoutDoc::CursorLink>();
            link->cursorIdA = layoutIdOf(e.attribute(keys[0]).toInt(&okA, 10));
            link->pointA = e.attribute(keys[1]).toInt(&okPointA, 10);
            link->cursorIdB = layoutIdOf(e.attribute(keys[2]).toInt(&okB, 10));
            link->pointB = e.attribute(keys[3]).toInt(&okPointB, 10);
            // toInt() returns 0 for text that is not a number, so the flags, not the values, tell
            // a failure. A point of -1 is refused as well.
            if (!okA || !okPointA || !okB || !okPointB || link->pointA == -1 || link->pointB == -1)
                throw formatError(QStringLiteral("The following <link> tag attributes must be numerical: cursoridA, "
                                                 "pointA, cursoridB, pointB."));
            const QString axisName = e.attribute(keys[4]);
            // The name must match exactly, case included. An unknown axis costs just this link,
            // whereas a missing or non-numeric attribute ends the whole load.
            const int axis = zor::enums::Axis::strings.indexOf(axisName);
            if (axis < 0) {
                HLogger::error(QStringLiteral("The following <link> tag contains no \"axis\" attribute, or the axis "
                                              "attribute is invalid: \"%1\".")
                                   .arg(axisName));
                continue;
            }
            link->axis = axis;
            doc.cursorLinks.append(link.release());
        }
    }
}

// Reads one node of the sheet's tree into the given cell: a <view> ends the recursion in
// readView(), any other node is a level. A level is passed over twice, first to check and add up
// the sizes of its children, then to build the cells.
void HXmlViewLayout::readLevel(const QDomNode& node, HLayoutDoc& doc, SheetReading& sheet,
                               HLayoutDoc::SplitterNode& into)
{
    const QString heightKey = QStringLiteral("height");
    const QString widthKey = QStringLiteral("width");
    const QDomElement element = node.toElement();
    if (node.nodeName().toLower() == QLatin1String("view")) {
        // True when exactly one of the two is present: the size runs along the direction in which
        // the parent level is divided.
        const bool oneSize = element.hasAttribute(heightKey) != element.hasAttribute(widthKey);
        if (oneSize &&
            (element.hasAttribute(QStringLiteral("type")) || element.hasAttribute(QStringLiteral("class")))) {
            readView(element, doc, sheet, into);
            return;
        }
        throw formatError(QStringLiteral("The <view> tag must have one of the following attributes:\nclass\ntype\n"
                                         "Also, the <view> tag must have one and only one of the following "
                                         "tags:\nheight\nwidth"));
    }

    // Set by the first child with a size and then binding for the level: a child with a width
    // followed by one with a height is refused. Children without either, such as comments, leave
    // it as it is.
    enum Mode { Undecided, Width, Height } mode = Undecided;
    // Sizes come from the file: summed in 64 bits, so that no pair of them overflows.
    qint64 sum = 0;
    for (QDomNode n = node.firstChild(); !n.isNull(); n = n.nextSibling()) {
        const QDomElement child = n.toElement();
        const bool hasWidth = child.hasAttribute(widthKey);
        const bool hasHeight = child.hasAttribute(heightKey);
        const QString name = n.nodeName();
        auto sizeOf = [&](const QString& key, const char* notInteger) {
            bool ok = false;
            const int size = child.attribute(key).toInt(&ok, 10);
            if (!ok)
                throw formatError(name + QLatin1String(notInteger));
            return size;
        };
        const bool mixes = (hasWidth && hasHeight) || (mode == Width && hasHeight) || (mode == Height && hasWidth);
        if (mixes)
            throw formatError(
                name + QStringLiteral(
                           ": Cannot combine height and width parameters on one layout level in the View Layout XML."));
        if (hasWidth) {
            sum += sizeOf(widthKey, ": Width must be an integer in the View Layout XML.");
            mode = Width;
        } else if (hasHeight) {
            sum += sizeOf(heightKey, ": Height must be an integer in the View Layout XML.");
            mode = Height;
        }
    }

    // No child has a size, or the sizes add up to less than 1: the level does not divide the cell,
    // and its children are read into the same node. A node without children ends here as well,
    // leaving the cell a leaf.
    if (sum < 1) {
        for (QDomNode n = node.firstChild(); !n.isNull(); n = n.nextSibling())
            readLevel(n, doc, sheet, into);
        return;
    }

    // Children with widths stand side by side, children with heights one above the other.
    into.direction = mode == Height ? HLayoutDoc::VERTICAL_DIR : HLayoutDoc::HORIZONTAL_DIR;
    for (QDomNode n = node.firstChild(); !n.isNull(); n = n.nextSibling()) {
        HLayoutDoc::SplitterChild child;
        readLevel(n, doc, sheet, child.node);
        const QDomElement e = n.toElement();
        // The first pass has already refused sizes that are not integers, so the conversion needs
        // no check here. A child with neither attribute gets no cell.
        if (e.hasAttribute(widthKey))
            child.size = e.attribute(widthKey).toInt();
        else if (e.hasAttribute(heightKey))
            child.size = e.attribute(heightKey).toInt();
        else
            continue;
        into.children.append(std::move(child));
        // Checked at each child, so that an overlong level stops at the first one too many instead
        // of being built in full.
        if (into.children.size() > maxCellsPerSheet)
            throw tooManyViews();
    }
}

void HXmlViewLayout::readView(const QDomElement& element, HLayoutDoc& doc, SheetReading& sheet,
                              HLayoutDoc::SplitterNode& into)
{
    // Counted before anything is allocated; view number maxCellsPerSheet is still accepted, the
    // next one is not.
    if (++sheet.viewCount > maxCellsPerSheet)
        throw tooManyViews();
    const QString className = element.attribute(QStringLiteral("class"), viewFrameClass);
    // Stays -1 for a class without a name table, and writeNode() then writes no type. For a class
    // with a table, an unknown type is logged and becomes 0, so the view still loads; for
    // HViewFrame that is written back as "slscan".
    int subType = -1;
    const auto& tables = viewTypeNameTables();
    const auto table = tables.constFind(className);
    if (table != tables.constEnd()) {
        const QString type = element.attribute(QStringLiteral("type"), QLatin1String(""));
        subType = (*table)->value(normalizeTypeName(type), -1);
        if (subType == -1) {
            HLogger::error(QStringLiteral("Unknown ") + className +
                           QStringLiteral(" view type in the View Layout XML: \"") + type + QLatin1Char('"'));
            subType = 0;
        }
    }

    const QString configKey = QStringLiteral("configid");
    // The attribute is mandatory in a workspace and forbidden elsewhere, so a view's configuration
    // is never ambiguous.
    const bool workspace = doc.type == HLayoutDoc::WorkspaceLayout;
    if (workspace && !element.hasAttribute(configKey))
        throw formatError(QStringLiteral("All views must have a 'configid' attribute when loading a Workspace."));
    if (!workspace && element.hasAttribute(configKey))
        throw formatError(QStringLiteral("The 'configid' attribute must only be specified when loading a Workspace."));

    auto view = std::make_unique<StViewInfo>();
    // The link between view and cell: writeNode() finds a leaf's view by this id, so the node has
    // to keep it when it is moved into its parent.
    view->id = into.id;
    const QString scanKey = QStringLiteral("scanid");
    view->scanId = element.hasAttribute(scanKey) ? element.attribute(scanKey).toInt() : -1;
    view->configId = element.hasAttribute(configKey) ? element.attribute(configKey).toInt() : 0;
    // Left empty here, although writeNode() looks the configuration up by this name and not by
    // configId; the name has to be filled in before a workspace is written with real ids.
    view->configName = QLatin1String("");
    view->className = className;
    view->subType = subType;
    const QString dataKey = QStringLiteral("datacursor");
    // Absence is kept in a flag of its own, which the writer tests; for the reference cursor, -1
    // itself means absent.
    view->noDataCursor = !element.hasAttribute(dataKey);
    view->dataCursor = view->noDataCursor ? -1 : layoutIdOf(element.attribute(dataKey).toInt());
    const QString referenceKey = QStringLiteral("referencecursor");
    view->referenceCursor =
        element.hasAttribute(referenceKey) ? layoutIdOf(element.attribute(referenceKey).toInt()) : -1;
    readCursors(element, *view);
    // Handed over last, because readCursors() may throw and the unique_ptr then frees the view.
    sheet.views.append(view.release());
}

// Goes through the children twice: first every <cursor> is checked for its attributes and the
// options are taken, then the cursors and annotations are created. An incomplete <cursor> thus
// ends the load before any cursor of the view exists.
void HXmlViewLayout::readCursors(const QDomElement& element, StViewInfo& view)
{
    const QString typeKey = QStringLiteral("type");
    const QString idKey = QStringLiteral("id");
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        const QString tag = n.nodeName().toLower();
        const QDomElement child = n.toElement();
        if (tag == QLatin1String("cursor")) {
            if (!child.hasAttribute(typeKey) || !child.hasAttribute(idKey))
                throw formatError(
                    QStringLiteral("<cursor> tags must have a type and an id attribute in the View Layout XML."));
        } else if (tag == QLatin1String("options")) {
            // A deep copy in a document of its own, so that the options do not depend on this
            // object's DOM, which the next load or save replaces. With several <options> tags the
            // last one counts.
            QDomDocument options(QStringLiteral("options"));
            options.appendChild(options.importNode(child, true));
            view.options = options;
        }
    }
    // A view's annotations load also where it has no other cursor.
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        const QString tag = n.nodeName().toLower();
        const bool annotation = tag == QLatin1String("annotation");
        if (!annotation && tag != QLatin1String("cursor"))
            continue;
        const QDomElement child = n.toElement();
        const short type = zor::enums::readXmlCursorType(child.attribute(typeKey));
        // A type that is not recognised is skipped without a message, and before its id is looked
        // at.
        if (type < 0)
            continue;
        // A missing id gives -1 and a non-numeric one 0, so the test below refuses both. Only an
        // annotation can get here without an id, as the first pass demands one of every cursor.
        const int id = child.hasAttribute(idKey) ? child.attribute(idKey).toInt() : -1;
        if (id < 1)
            throw formatError(QStringLiteral("Cursor ID must be greater than 0 in View Layout XML."));
        auto info = std::make_unique<StCursorInfo>();
        info->type = type;
        // Mapped like the ids in the links, which therefore still find this cursor.
        info->id = layoutIdOf(id);
        if (child.hasChildNodes()) {
            QDomDocument content(annotation ? QStringLiteral("annotation") : QStringLiteral("cursor"));
            // Takes over the first child node only, with everything below it; writeNode() puts it
            // back under the tag.
            content.appendChild(content.importNode(child.firstChild(), true));
            info->options = content;
        }
        (annotation ? view.annotations : view.cursors).append(info.release());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Writing

void HXmlViewLayout::writeDocument(const HLayoutDoc& doc)
{
    // Starts from an empty document whose document type is ViewLayout, so nothing of an earlier
    // load or save remains.
    QDomDocument::operator=(QDomDocument(QStringLiteral("ViewLayout")));
    QDomElement root = createElement(QStringLiteral("ViewLayout"));
    root.setAttribute(QStringLiteral("version"), QStringLiteral("1"));
    root.setAttribute(QStringLiteral("name"), doc.name);
    root.setAttribute(QStringLiteral("desc"), doc.description);
    if (doc.type == HLayoutDoc::WorkspaceLayout) {
        QDomElement configs = createElement(QStringLiteral("ConfigFiles"));
        for (int i = 0; i < doc.configFiles.size(); ++i) {
            QDomElement config = createElement(QStringLiteral("config"));
            // The position is the id, which gives the unbroken order from 0 that readWindows()
            // insists on.
            config.setAttribute(QStringLiteral("id"), QString::number(i));
            config.setAttribute(QStringLiteral("file"), doc.configFiles.at(i).file);
            configs.appendChild(config);
        }
        root.appendChild(configs);
    }
    for (const HLayoutDoc::Window& window : doc.windows) {
        QDomElement windowElement = createElement(QStringLiteral("window"));
        for (const HLayoutDoc::Sheet& sheet : window) {
            QDomElement sheetElement = createElement(QStringLiteral("sheet"));
            sheetElement.setAttribute(QStringLiteral("name"), sheet.name);
            // The root has no parent, so one of the opposite direction is assumed. A horizontal
            // root gets a vertical parent and is written as <row height="100"> with children that
            // carry widths; in any other case the outer tag carries a width of 100.
            const int parentDirection = sheet.root.direction == HLayoutDoc::HORIZONTAL_DIR ? HLayoutDoc::VERTICAL_DIR
                                                                                           : HLayoutDoc::HORIZONTAL_DIR;
            writeNode(sheetElement, doc, sheet, sheet.root, parentDirection, 100);
            windowElement.appendChild(sheetElement);
        }
        root.appendChild(windowElement);
    }
    // Written even when there are no links. The ids are the layout's own, the same ones that the
    // cursor tags carry.
    QDomElement links = createElement(QStringLiteral("cursorlinks"));
    for (const HLayoutDoc::CursorLink* link : doc.cursorLinks) {
        QDomElement e = createElement(QStringLiteral("link"));
        e.setAttribute(QStringLiteral("cursoridA"), QString::number(link->cursorIdA));
        e.setAttribute(QStringLiteral("pointA"), QString::number(link->pointA));
        e.setAttribute(QStringLiteral("cursoridB"), QString::number(link->cursorIdB));
        e.setAttribute(QStringLiteral("pointB"), QString::number(link->pointB));
        // A value outside the enumeration is written as a marked text rather than used as an index
        // into the names, where it would be out of range.
        const bool known = link->axis >= 0 && link->axis < zor::enums::Axis::_E_COUNT;
        e.setAttribute(QStringLiteral("axis"), known ? zor::enums::Axis::strings.at(link->axis)
                                                     : QStringLiteral("zor::enums::Axis::E::%1(BAD)").arg(link->axis));
        links.appendChild(e);
    }
    root.appendChild(links);
    appendChild(root);
}

// Writes one cell and everything below it. The parent's direction decides between height and width
// for the size, and between row and column for the tag; the node's own direction is passed on to
// its children.
void HXmlViewLayout::writeNode(QDomElement& parent, const HLayoutDoc& doc, const HLayoutDoc::Sheet& sheet,
                               const HLayoutDoc::SplitterNode& node, int parentDirection, int size)
{
    if (!node.children.isEmpty()) {
        // In a vertical parent the cells lie one above the other, so a divided cell is a row with
        // a height; otherwise it is a column with a width.
        const bool row = parentDirection == HLayoutDoc::VERTICAL_DIR;
        QDomElement level = createElement(row ? QStringLiteral("row") : QStringLiteral("column"));
        level.setAttribute(row ? QStringLiteral("height") : QStringLiteral("width"), QString::number(size));
        for (const HLayoutDoc::SplitterChild& child : node.children)
            writeNode(level, doc, sheet, child.node, node.direction, child.size);
        parent.appendChild(level);
        return;
    }

    const StViewInfo* view = nullptr;
    // Searched from the end, so of several views with the same id the last one is written.
    for (auto it = sheet.views.crbegin(); it != sheet.views.crend() && !view; ++it) {
        if ((*it)->id == node.id)
            view = *it;
    }
    // The format has no tag for an empty cell, so a leaf without a view cannot be saved.
    if (!view)
        throw formatError(QStringLiteral("One of the layout splitters is empty."));

    QDomElement e = createElement(QStringLiteral("view"));
    e.setAttribute(QStringLiteral("class"), view->className);
    if (view->subType != -1) {
        QString word;
        if (!viewTypeNameTables().contains(view->className)) {
            HLogger::fatal(view->className +
                           QStringLiteral(" does not support subType (there is no QHash<QString, short> for it in "
                                          "xmlViewTypes), subType should be -1"));
        } else {
            // The writer has its own fixed words because the reading tables can hold several
            // spellings for one value.
            word = view->className == model3dClass ? writtenModel3dWord(view->subType)
                                                   : writtenViewFrameWord(view->subType);
            if (word.isEmpty())
                HLogger::fatal(view->className + QStringLiteral(" subType ") + QString::number(view->subType) +
                               QStringLiteral(" is unknown (there is no QHash<QString, short> entry for it in "
                                              "xmlViewTypes in enums)"));
        }
        e.setAttribute(QStringLiteral("type"), word);
    }
    if (doc.type != HLayoutDoc::SingleScanLayout)
        e.setAttribute(QStringLiteral("scanid"), QString::number(view->scanId));
    if (doc.type == HLayoutDoc::WorkspaceLayout) {
        // Written as -1 when the view names no configuration. A name that is given but not in the
        // list is an error of the caller, hence the severity Misuse.
        int configId = -1;
        if (!view->configName.isEmpty()) {
            // Runs from the end and stops at the first hit, so a repeated name yields its last
            // position: with the names a, b, a, the name "a" gives 2.
            for (int i = doc.configFiles.size() - 1; i >= 0 && configId < 0; --i) {
                if (doc.configFiles.at(i).name == view->configName)
                    configId = i;
            }
            if (configId < 0)
                throw formatError(QStringLiteral("Cannot find the configid used by the view in the list of configs."),
                                  zor::Exception::Misuse);
        }
        e.setAttribute(QStringLiteral("configid"), QString::number(configId));
    }
    // Exactly one of the two attributes is written, as readLevel() requires of a view; a parent of
    // unknown direction leaves no valid choice.
    if (parentDirection == HLayoutDoc::VERTICAL_DIR)
        e.setAttribute(QStringLiteral("height"), QString::number(size));
    else if (parentDirection == HLayoutDoc::HORIZONTAL_DIR)
        e.setAttribute(QStringLiteral("width"), QString::number(size));
    else
        throw formatError(
            QStringLiteral("Error generating the views layout file.  Incorrect direction = UNKNOWN_DIR."));
    if (!view->noDataCursor)
        e.setAttribute(QStringLiteral("datacursor"), QString::number(view->dataCursor));
    if (view->referenceCursor != -1)
        e.setAttribute(QStringLiteral("referencecursor"), QString::number(view->referenceCursor));
    // Both tests are needed, as a document that exists may still have no root element.
    // importNode() copies the element into this DOM, and the view keeps its own.
    if (!view->options.isNull() && !view->options.documentElement().isNull())
        e.appendChild(importNode(view->options.documentElement(), true));
    // Cursors and annotations have the same form and differ in the tag, by which readCursors()
    // sorts them into their two lists again.
    auto writeCursors = [&](const QList<StCursorInfo*>& cursors, const QString& tag) {
        for (const StCursorInfo* info : cursors) {
            QDomElement c = createElement(tag);
            c.setAttribute(QStringLiteral("id"), QString::number(info->id));
            c.setAttribute(QStringLiteral("type"), zor::enums::xmlCursorTypeKeyword(info->type));
            if (!info->options.isNull() && !info->options.documentElement().isNull())
                c.appendChild(importNode(info->options.documentElement(), true));
            e.appendChild(c);
        }
    };
    writeCursors(view->cursors, QStringLiteral("cursor"));
    writeCursors(view->annotations, QStringLiteral("annotation"));
    parent.appendChild(e);
}
