#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "ptwutils/lib/SingleInstance.h"
#include "commonUI/mainwindowdbg/MainWindowDbg.h"

class ZentrelMainWindow;

// The one object that creates, names, lists and closes the main windows (one per open file), hands the texts of
// a second start to them, quits them all on the exit command and opens the developer's debug window. It does not
// own the windows: they delete themselves once their close is accepted.
class ZentrelMainWindowContainer : public QObject
{
    Q_OBJECT

public:
    static ZentrelMainWindowContainer* instance();

    // A new window named "MainWindow_<number of listed windows>" that opens the file, listed, active and shown.
    ZentrelMainWindow* createMainWindow(const QString& filePath = QString());

    // The windows in creation order.
    const QList<ZentrelMainWindow*>& windows() const { return m_windows; }
    // True when exactly one window is listed.
    bool isLastWindow() const { return m_windows.size() == 1; }
    // The window that acts on a single-instance message: the first listed one (a window not listed yet, while it
    // is built, acts for itself).
    bool isMessageOpener(const ZentrelMainWindow* window) const;

    // The channel whose messages every new window receives; not owned, may be null.
    void setInstanceChannel(zor::SingleInstance* channel) { m_channel = channel; }
    zor::SingleInstance* instanceChannel() const { return m_channel; }

    // Consumes Ctrl+Shift+Alt+D, exactly, by opening (or raising) the debug window; ignores every other event.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Marks an open, a close or a session load under way for its lifetime: the questions and dialogs they show run
    // event loops of their own, which must not act on a second start's message meanwhile.
    class Busy
    {
    public:
        Busy() { ++instance()->m_busy; }
        ~Busy() { --instance()->m_busy; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };
    // Whether a second start's message must wait: an operation above is under way or a modal dialog is up.
    bool holdsMessages() const;

    MainWindowDbg* debugWindow() const { return m_debugWindow; }
    void deleteDebugWindow();

public Q_SLOTS:
    void closeMainWindow(ZentrelMainWindow* mainWindow, bool bDelete);
    void closeMainWindow(ZentrelMainWindow* mainWindow);
    void quit();

private:
    ZentrelMainWindowContainer() = default;

    QList<ZentrelMainWindow*> m_windows;
    QPointer<MainWindowDbg> m_debugWindow;
    QPointer<zor::SingleInstance> m_channel;
    int m_busy = 0;
};
