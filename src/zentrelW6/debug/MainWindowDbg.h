#pragma once

#include <QMainWindow>

// The developer's debug window, opened by Ctrl+Shift+Alt+D from any main window. An empty top-level window for
// now: its parameter browser, drop area, graph viewer and random test generator come later.
class MainWindowDbg : public QMainWindow
{
    Q_OBJECT

public:
    MainWindowDbg();
    ~MainWindowDbg() override;
};
