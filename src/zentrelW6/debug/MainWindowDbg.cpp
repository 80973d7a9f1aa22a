/*
 * Builds a parentless, empty window with a fixed name and title.
 */
#include "zentrelW6/debug/MainWindowDbg.h"

MainWindowDbg::MainWindowDbg()
    : QMainWindow(nullptr)
{
    setObjectName(QStringLiteral("MainWindowDbg"));
    setWindowTitle(QStringLiteral("Debug"));
}

MainWindowDbg::~MainWindowDbg() = default;
