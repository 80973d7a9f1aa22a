#pragma once

#include <QString>
#include <QStringList>

// One view cell of the reported sheet.
struct ReportViewEntry
{
    int viewType = 0;
    // Object name of the view in the file's session view list.
    QString viewName;
    // Session cursors shown in the view, in the view's order.
    QStringList cursorNames;
    // The cell's number; above 0 it heads the view's caption.
    int viewNumber = 0;
};
