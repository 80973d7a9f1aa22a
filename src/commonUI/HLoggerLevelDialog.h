#pragma once

#include <QStringList>

class QWidget;

// The developer's dialog that changes the logger's minimum level at run time.
class HLoggerLevelDialog
{
public:
    // Asks for the new level among levelNames() (editable: a text not in the list sets -1, which lets every line of
    // the text family through). An empty answer, cancelling or the current level change nothing.
    static void show(QWidget* parent);

    // "trace" to "fatal" at their level numbers, "no logs" at 6.
    static const QStringList& levelNames();
};
