#pragma once

#include <QHash>
#include <QList>

// One column of a cursor table: which position of the cursor it reads and which measurement.
struct MeasureColumn
{
    int point = 0;
    int measure = 0;
};

// The columns of the cursor tables of one view type: the table's columns and, by cursor type, the columns a cursor
// of that type fills.
struct MeasureColumnSet
{
    QList<MeasureColumn> headerColumns;
    QHash<int, QList<MeasureColumn>> rowColumns;
};
