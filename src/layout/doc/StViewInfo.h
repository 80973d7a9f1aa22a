#pragma once

#include "layout/doc/StCursorInfo.h"

#include <QDomDocument>
#include <QList>
#include <QString>

// The record of one cell's view in a layout document. Owns its cursor and annotation records; a deep copy is made
// with copy(), never by copying the handles.
struct StViewInfo
{
    StViewInfo();
    ~StViewInfo();
    StViewInfo(const StViewInfo&) = delete;
    StViewInfo& operator=(const StViewInfo&) = delete;

    // A new record with the same fields, new cursor and annotation records and new option documents.
    StViewInfo* copy() const;

    // The layout id of the view, always that of its cell.
    int id = 0;
    int scanId = -1;
    // The open file's name under "files"; empty until bound.
    QString configName;
    QString className;
    int subType = -1;
    bool noDataCursor = true;
    int dataCursor = -1;
    int referenceCursor = -1;
    QList<StCursorInfo*> cursors;
    QList<StCursorInfo*> annotations;
    // Root element "options" with one child element per option; a null document when the view has none.
    QDomDocument options;
    // Index of the view's entry in the document's configFiles; -1 when it names none.
    int configId = -1;
};
