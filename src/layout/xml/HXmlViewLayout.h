#pragma once

#include "layout/doc/HLayoutDoc.h"
#include "layout/xml/HXmlDoc.h"

#include <QByteArray>
#include <QDomElement>
#include <QHash>
#include <QString>

// Reader, writer and validation of view-layout XML. One object per operation: a read renumbers the file's cursor ids
// to fresh layout ids, one per distinct file id, and never forgets them. Failures are zor::Exception of level 4
// (the writer's unknown configuration entry: 5); a failed read leaves the caller's document untouched.
class HXmlViewLayout : public HXmlDoc
{
public:
    // A read refuses a sheet of more views or cells than this, far above what a sheet shows (24); the splitter tree
    // nests one level per cell once made binary.
    static constexpr int maxCellsPerSheet = 256;

    HXmlViewLayout();

    // The target becomes the file's layout with fileName the path.
    void loadLayout(HLayoutDoc& target, const QString& path);
    // The target becomes the bytes' layout with an empty fileName.
    void loadLayoutFromBytes(HLayoutDoc& target, const QByteArray& bytes);
    // Writes the layout through a temporary file (indentation 4); a failure leaves the old file whole.
    void saveLayout(const HLayoutDoc& doc, const QString& path);
    // The layout's XML with an indentation of 1.
    QByteArray layoutToBytes(const HLayoutDoc& doc);

    // The parsed content as a new, validated document.
    HLayoutDoc readDocument();
    // Replaces the content by the document's XML; the document is neither validated nor changed.
    void writeDocument(const HLayoutDoc& doc);
    // Checks a complete document and brings it to normal form: the layout type, the entries' scan ids and types,
    // binary splitter trees and views ordered after the holders of their data cursors.
    static void validate(HLayoutDoc& doc);

    // File cursor id to the layout id given to it in this read.
    QHash<int, int> cursorIdMap;

private:
    struct SheetReading;

    int layoutIdOf(int fileId);
    void readWindows(const QDomElement& root, HLayoutDoc& doc);
    void readCursorLinks(const QDomElement& root, HLayoutDoc& doc);
    void readLevel(const QDomNode& node, HLayoutDoc& doc, SheetReading& sheet, HLayoutDoc::SplitterNode& into);
    void readView(const QDomElement& element, HLayoutDoc& doc, SheetReading& sheet, HLayoutDoc::SplitterNode& into);
    void readCursors(const QDomElement& element, StViewInfo& view);
    void writeNode(QDomElement& parent, const HLayoutDoc& doc, const HLayoutDoc::Sheet& sheet,
                   const HLayoutDoc::SplitterNode& node, int parentDirection, int size);
};

// Removes every "-" and blank and lower-cases the rest: "S-Scan" and "s scan" read "sscan".
QString normalizeTypeName(const QString& name);
