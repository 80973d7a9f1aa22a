#pragma once

#include <QString>
#include <QStringList>

// One column of the annotation table.
struct AnnotationColumn
{
    QString group;
    QString header;
    QStringList cells;
};
