#pragma once

#include "zentrelW6/actions/Actions.h"

#include <QMainWindow>

// The top-level window of one open file: its sheets, docks and named actions. Widgets inside it find it, and its
// actions, through findMainWindow.
class ZentrelMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit ZentrelMainWindow(QWidget* parent = nullptr, const QString& name = QString());
    ~ZentrelMainWindow() override;

    zor::gui::Actions& actions() { return m_actions; }

    // The window holding the widget, searched from its parent up; null outside every main window.
    static ZentrelMainWindow* findMainWindow(QWidget* widget);

private:
    zor::gui::Actions m_actions;
};
