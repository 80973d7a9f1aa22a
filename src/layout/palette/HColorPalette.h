#pragma once

#include <QColor>
#include <QGradientStops>
#include <QString>

// A named colour ramp over the bipolar scale of full screen height: stop position 0 is -100 %, 1 is +100 %, kept in
// file order; plus the colours of samples without data, without interface trigger and removed by filtering.
struct HColorPalette
{
    QString name;
    QGradientStops stops;
    QColor noDataColor = QColor(Qt::red);
    QColor noIftColor = QColor(Qt::yellow);
    QColor filteredColor = QColor(Qt::black);
    // Built-in palettes are not edited.
    bool readOnly = false;
    // Folder, native separator and file name of the file it came from.
    QString fileName;
};
