#include "zentrelW6/ZentrelMainWindow.h"

ZentrelMainWindow::ZentrelMainWindow(QWidget* parent, const QString& name)
    : QMainWindow(parent)
{
    setObjectName(name);
}

ZentrelMainWindow::~ZentrelMainWindow() = default;

ZentrelMainWindow* ZentrelMainWindow::findMainWindow(QWidget* widget)
{
    QObject* node = widget ? widget->parent() : nullptr;
    while (node) {
        if (auto* window = qobject_cast<ZentrelMainWindow*>(node))
            return window;
        node = node->parent();
    }
    return nullptr;
}
