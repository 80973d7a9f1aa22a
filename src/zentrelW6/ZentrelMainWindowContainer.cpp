/*
 * Keeps the application's list of main windows and drives them as a group: creation, closing, the
 * exit command and the debug shortcut. Every access goes through one function-local static object.
 * A window enters m_windows in createMainWindow, and closeMainWindow takes it out after its close
 * is accepted, so the list order decides which window answers a second start.
 */
#include "zentrelW6/ZentrelMainWindowContainer.h"

#include "ptwutils/lib/SingleInstance.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "commonUI/mainwindowdbg/MainWindowDbg.h"

#include <QApplication>
#include <QKeyEvent>

ZentrelMainWindowContainer* ZentrelMainWindowContainer::instance()
{
    static ZentrelMainWindowContainer container;
    return &container;
}

// Built before main, destroyed after it returns.
[[maybe_unused]] static ZentrelMainWindowContainer* const builtBeforeMain = ZentrelMainWindowContainer::instance();

ZentrelMainWindow* ZentrelMainWindowContainer::createMainWindow(const QString& filePath)
{
    const QString name = QStringLiteral("MainWindow_%1").arg(m_windows.size());
    auto* window = new ZentrelMainWindow(nullptr, name, filePath);
    m_windows.append(window);
    QApplication::setActiveWindow(window);
    window->show();
    if (m_channel)
        connect(m_channel, &zor::SingleInstance::messageReceived, window, &ZentrelMainWindow::handleMessageReceived);
    return window;
}

bool ZentrelMainWindowContainer::holdsMessages() const
{
    return m_busy > 0 || QApplication::activeModalWidget() != nullptr;
}

bool ZentrelMainWindowContainer::isMessageOpener(const ZentrelMainWindow* window) const
{
    // The contains test comes first, so first() is not reached on an empty list. The const_cast
    // serves the lookup alone, as the list holds non-const pointers.
    return !m_windows.contains(const_cast<ZentrelMainWindow*>(window)) || m_windows.first() == window;
}

void ZentrelMainWindowContainer::closeMainWindow(ZentrelMainWindow* mainWindow, bool bDelete)
{
    // A refused close returns here and leaves the window both listed and alive.
    if (!mainWindow || !mainWindow->close())
        return;
    m_windows.removeAll(mainWindow);
    if (bDelete)
        mainWindow->deleteLater();
}

void ZentrelMainWindowContainer::closeMainWindow(ZentrelMainWindow* mainWindow)
{
    closeMainWindow(mainWindow, true);
}

void ZentrelMainWindowContainer::quit()
{
    // Walks a copy, since closing a window may change m_windows during the loop. The membership
    // test skips a window that left the list meanwhile, before its pointer is used.
    const QList<ZentrelMainWindow*> windows = m_windows;
    for (ZentrelMainWindow* window : windows)
        if (m_windows.contains(window))
            window->close();
}

bool ZentrelMainWindowContainer::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (!event || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers wanted = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (key->key() != Qt::Key_D || key->modifiers() != wanted)
        return false;
    if (!m_debugWindow)
        m_debugWindow = new MainWindowDbg();
    m_debugWindow->show();
    m_debugWindow->raise();
    m_debugWindow->activateWindow();
    return true;
}

void ZentrelMainWindowContainer::deleteDebugWindow()
{
    delete m_debugWindow.data();
    m_debugWindow = nullptr;
}
