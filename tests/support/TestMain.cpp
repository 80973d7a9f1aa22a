// Shared main of the test executables: a Qt application object, per-user settings in a temporary
// folder (never the user's own), and a fixed hash seed so that byte output is repeatable.
// GUI tests run on the offscreen platform; display tests on the X server of DISPLAY, which they need.
#include "ptwutils/lib/QtFillPath.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QtGlobal>
#ifdef ZOR_TEST_GUI
#include <QApplication>
#endif
#ifdef ZOR_TEST_VTK
#include <QSurfaceFormat>
#include <QVTKOpenGLNativeWidget.h>
#endif
#ifdef ZOR_TEST_DISPLAY
#include <xcb/xcb.h>

#include <chrono>
#include <memory>
#include <thread>
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

#ifdef ZOR_TEST_DISPLAY
bool listsTests(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}

// A connection to the X server of DISPLAY, held while the tests run. A server started without -noreset resets when
// its last client leaves, and a connection made meanwhile fails: the test retries, and while it holds a connection
// the server does not reset under the platform's own. Without one the xcb platform would abort without a word the
// tests could report.
std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connectToDisplay(const QByteArray& display)
{
    for (int attempt = 0; !display.isEmpty() && attempt < 50; ++attempt) {
        std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(
            xcb_connect(display.constData(), nullptr), xcb_disconnect);
        if (!xcb_connection_has_error(connection.get()))
            return connection;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {nullptr, xcb_disconnect};
}
#endif

} // namespace

int main(int argc, char** argv)
{
    // Before anything of Qt: the drawing paths are chosen as the program chooses them.
    zor::QtFillPath::choose(argv);
    qSetGlobalQHashSeed(0);
    QTemporaryDir settingsDir;
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toLocal8Bit());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
#if defined(ZOR_TEST_DISPLAY)
    // Listing the tests needs no display (CTest lists them before it runs them).
    const QByteArray display = qgetenv("DISPLAY");
    const auto held = listsTests(argc, argv) ? connectToDisplay(QByteArray()) : connectToDisplay(display);
    if (listsTests(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (!held) {
        std::cerr << "These tests draw on a real X display and none answers at DISPLAY=\"" << display.constData()
                  << "\": start one (scripts/test.sh starts Xvfb) and export DISPLAY.\n";
        return 1;
    } else {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", settingsDir.path().toLocal8Bit());
#ifdef ZOR_TEST_VTK
    // VTK's widgets need their OpenGL context format before the application makes its first surface.
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
#endif
    QApplication app(argc, argv);
#elif defined(ZOR_TEST_GUI)
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    QCoreApplication::setOrganizationName("ptw");
    QCoreApplication::setApplicationName("Zentrel Standard tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
