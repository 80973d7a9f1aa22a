#pragma once

#include <QObject>

namespace zor::gui::MessageBoxInternal {

// Lives in the GUI thread; posts reach it through queued invocations of flushQueue().
class Proxy : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

public Q_SLOTS:
    // Shows the waiting messages one after the other, or waits for the open modal dialog to finish first.
    void flushQueue();
};

} // namespace zor::gui::MessageBoxInternal
