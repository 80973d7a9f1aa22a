#include "zentrelW6/ZentrelMainWindowContainer.h"

#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/SingleInstance.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "commonUI/mainwindowdbg/MainWindowDbg.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zor::shelltest::container;

namespace {

void deliverDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList names()
{
    QStringList list;
    for (ZentrelMainWindow* window : container().windows())
        list << window->objectName();
    return list;
}

} // namespace

TEST(ContainerTest, windowsAreNamedAfterHowManyAreListedAndCloseThemselves)
{
    QPointer<ZentrelMainWindow> first = container().createMainWindow();
    QPointer<ZentrelMainWindow> second = container().createMainWindow();
    EXPECT_EQ(names(), (QStringList{"MainWindow_0", "MainWindow_1"}));
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(container().isLastWindow());

    container().closeMainWindow(first);
    EXPECT_EQ(names(), QStringList{"MainWindow_1"});
    EXPECT_TRUE(container().isLastWindow());
    deliverDeletions();
    EXPECT_TRUE(first.isNull()) << "deleted later";

    QPointer<ZentrelMainWindow> third = container().createMainWindow();
    EXPECT_EQ(names(), (QStringList{"MainWindow_1", "MainWindow_1"}));
    // Closed by itself (a close event), a window leaves the list as well.
    third->close();
    deliverDeletions();
    EXPECT_TRUE(third.isNull());
    // Deleted without closing, it leaves the list from its destructor.
    delete second.data();
    EXPECT_TRUE(container().windows().isEmpty());
}

TEST(ContainerTest, exitAsksEveryWindowToClose)
{
    QPointer<ZentrelMainWindow> first = container().createMainWindow();
    QPointer<ZentrelMainWindow> second = container().createMainWindow();
    container().quit();
    EXPECT_TRUE(container().windows().isEmpty());
    deliverDeletions();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

TEST(ContainerTest, onlyControlShiftAltDOpensTheDebugWindowAndEveryKeyIsConsumed)
{
    ZentrelMainWindow* window = container().createMainWindow();
    struct Case
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    const Case cases[] = {
        {"Ctrl+Alt+D", Qt::Key_D, Qt::ControlModifier | Qt::AltModifier, false},
        {"Ctrl+Shift+Alt+Meta+D", Qt::Key_D,
         Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier, false},
        {"Ctrl+Shift+Alt+E", Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, false},
        {"plain D", Qt::Key_D, Qt::NoModifier, false},
        {"Ctrl+Shift+Alt+D", Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, true},
    };
    for (const Case& c : cases) {
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(container().eventFilter(window, &press), c.opens) << c.name;
        EXPECT_EQ(container().debugWindow() != nullptr, c.opens) << c.name;
        QKeyEvent again(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(window, &again);
        EXPECT_TRUE(again.isAccepted()) << c.name << " reached the window's parent";
    }
    MainWindowDbg* debug = container().debugWindow();
    ASSERT_NE(debug, nullptr);
    EXPECT_TRUE(debug->isVisible());
    QKeyEvent third(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    QApplication::sendEvent(window, &third);
    EXPECT_EQ(container().debugWindow(), debug) << "the same debug window is raised";
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_FALSE(container().eventFilter(window, &release));
    container().deleteDebugWindow();
    EXPECT_EQ(container().debugWindow(), nullptr);
    delete window;
}

TEST(ContainerTest, aMessageOpensThroughTheFirstWindowOnlyAndBringsEveryWindowForward)
{
    QTemporaryDir dir;
    const QString session = dir.filePath(QStringLiteral("work.utsession"));
    const QString capitals = dir.filePath(QStringLiteral("WORK.UTSESSION"));
    const QString data = dir.filePath(QStringLiteral("weld.duzozi"));
    for (const QString& path : {session, capitals, data}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    zor::shelltest::ShownMessages shown;
    zor::SingleInstance channel(QStringLiteral("zentrel_container_test"));
    container().setInstanceChannel(&channel);
    ZentrelMainWindow* first = container().createMainWindow();
    ZentrelMainWindow* second = container().createMainWindow();
    struct Case
    {
        QString message;
        QString opened;
    };
    const Case cases[] = {
        {session, QStringLiteral("loadSession ") + session},
        {capitals, QStringLiteral("openFile ") + capitals},
        {data, QStringLiteral("openFile ") + data},
        {dir.filePath(QStringLiteral("missing.zudav")), QString()},
        {QString(), QString()},
    };
    HLogger::setRunTimeLevel(HLogger::Trace);
    for (const Case& c : cases) {
        first->showMinimized();
        second->showMinimized();
        ::testing::internal::CaptureStdout();
        emit channel.messageReceived(c.message);
        const QString log = QString::fromStdString(::testing::internal::GetCapturedStdout());
        QStringList requests;
        for (const QString& line : log.split(QLatin1Char('\n')))
            if (line.contains(QLatin1String("ZentrelMainWindow::")))
                requests << line.section(QLatin1String("ZentrelMainWindow::"), 1);
        EXPECT_EQ(requests, c.opened.isEmpty() ? QStringList() : QStringList{c.opened}) << qPrintable(c.message);
        for (ZentrelMainWindow* window : {first, second}) {
            EXPECT_FALSE(window->windowState() & Qt::WindowMinimized) << qPrintable(window->objectName());
            EXPECT_TRUE(window->windowState() & Qt::WindowActive) << qPrintable(window->objectName());
        }
    }
    HLogger::setRunTimeLevel(HLogger::Info);
    // The three empty files are refused, each with its reason.
    ASSERT_TRUE(zor::shelltest::spin([&] { return shown.messages.size() >= 3; }));
    EXPECT_TRUE(shown.messages.at(0).text.startsWith(QStringLiteral("Error loading session: ")))
        << qPrintable(shown.messages.at(0).text);
    for (int i = 1; i < 3; ++i)
        EXPECT_TRUE(shown.messages.at(i).text.startsWith(QStringLiteral("Error loading file: ")))
            << qPrintable(shown.messages.at(i).text);
    container().setInstanceChannel(nullptr);
    delete second;
    delete first;
}
