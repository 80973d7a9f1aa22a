#pragma once

#include <QByteArray>
#include <QString>

class QObject;

namespace zor::gui {

class MessagePresenter;

// The queue of messages for the user, free of widget code so that every library can post. Posted messages are
// shown one after the other in the GUI thread through the installed MessagePresenter; a message equal in text,
// details and icon to one that is waiting or on screen is dropped. Icons are QMessageBox's numbers.
class MessageQueue
{
public:
    enum Icon { Information = 1, Warning = 2, Critical = 3, Question = 4 };
    static constexpr int Ok = 0x400;
    static constexpr int Cancel = 0x400000;

    // Any thread; returns at once.
    static void post(int icon, const QString& text, const QString& title, const QString& details);

    // GUI thread: shows one message through the presenter and waits for it. Answers Cancel at once, showing
    // nothing, when a message with the same key is on screen from this function. Closing the box releases the
    // key, so an equal message may be posted again.
    static int show(MessagePresenter& presenter, int icon, const QString& text, const QString& title,
                    const QString& details);

    // SHA-1 of the text and the details in the local 8-bit encoding and the icon number in decimal ASCII.
    static QByteArray key(int icon, const QString& text, const QString& details);

    // GUI thread; not owned. Until one is installed, posted messages wait. Installing one shows those.
    static void setPresenter(MessagePresenter* presenter);
    static MessagePresenter* presenter();

    // The object in the GUI thread whose flushQueue() slot shows the queue.
    static QObject* proxy();
};

// The same as MessageQueue::post, for code below the widget layer.
void postMessage(int icon, const QString& text, const QString& title = QString(), const QString& details = QString());

} // namespace zor::gui
