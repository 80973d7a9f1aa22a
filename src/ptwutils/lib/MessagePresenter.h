#pragma once

#include <QString>

class QObject;

namespace zor::gui {

// The widget side of the message queue: the GUI layer installs one (MessageQueue::setPresenter) so that
// libraries below it can post messages without linking any widget code. Called in the GUI thread only.
class MessagePresenter
{
public:
    virtual ~MessagePresenter();

    // The modal dialog that is open now, or null. The queue waits for its finished(int) signal.
    virtual QObject* activeModalDialog() const = 0;

    // Shows one box with an Ok button and waits until it is closed. Answers the standard button that closed it,
    // or Cancel (0x400000) when the box could not be run.
    virtual int present(int icon, const QString& text, const QString& title, const QString& details) = 0;
};

} // namespace zor::gui
