// The dependency graph in Graphviz's real dotty on the X server of DISPLAY: dotty is a shell script that splits an
// unquoted file name, so only a graph file of a plain name reaches its window.
#include "commonUI/mainwindowdbg/GraphViewerProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using zor::util::GraphViewerProcess;

namespace {

using Connection = std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)>;

template <class T>
using Reply = std::unique_ptr<T, void (*)(void*)>;

QString windowName(xcb_connection_t* connection, xcb_window_t window)
{
    const Reply<xcb_get_property_reply_t> name(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr),
        std::free);
    if (!name)
        return QString();
    return QString::fromLatin1(static_cast<const char*>(xcb_get_property_value(name.get())),
                               xcb_get_property_value_length(name.get()));
}

// The window of that name under `parent`, at any depth: a reparenting window manager puts a client's window inside
// a frame of its own, so it is a grandchild of the root, not a child. 0 without one.
xcb_window_t windowNamed(xcb_connection_t* connection, xcb_window_t parent, const QString& name, int depth = 0)
{
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr), std::free);
    if (!tree || depth > 8)
        return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i)
        if (windowName(connection, children[i]) == name)
            return children[i];
    for (int i = 0; i < count; ++i)
        if (const xcb_window_t found = windowNamed(connection, children[i], name, depth + 1))
            return found;
    return 0;
}

// The client window of that name, wherever a window manager put it; 0 without one.
xcb_window_t topLevel(xcb_connection_t* connection, const QString& name)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return windowNamed(connection, screen->root, name);
}

// The window's pixels that are near black: the graph's outlines, arrows and labels on dotty's light canvas.
int darkPixels(xcb_connection_t* connection, xcb_window_t window)
{
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), std::free);
    if (!geometry)
        return -1;
    const Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0u),
            nullptr),
        std::free);
    if (!image || xcb_get_image_data_length(image.get()) < int(geometry->width) * geometry->height * 4)
        return -1;
    const auto* pixels = reinterpret_cast<const quint32*>(xcb_get_image_data(image.get()));
    int dark = 0;
    for (int i = 0; i < geometry->width * geometry->height; ++i) {
        const quint32 p = pixels[i];
        if (((p >> 16) & 0xff) < 80 && ((p >> 8) & 0xff) < 80 && (p & 0xff) < 80)
            ++dark;
    }
    return dark;
}

} // namespace

TEST(GraphViewerDottyTest, theRealDottyDrawsTheGraphItIsGiven)
{
    const QString dotty = QStandardPaths::findExecutable(QStringLiteral("dotty"));
    const QString lefty = QStandardPaths::findExecutable(QStringLiteral("lefty"));
    const QString which = QStandardPaths::findExecutable(QStringLiteral("which"));
    const QString dot = QStandardPaths::findExecutable(QStringLiteral("dot"));
    if (dotty.isEmpty() || lefty.isEmpty() || which.isEmpty() || dot.isEmpty())
        GTEST_SKIP() << "Graphviz's dotty is not installed";
    const Connection connection(xcb_connect(nullptr, nullptr), xcb_disconnect);
    ASSERT_FALSE(xcb_connection_has_error(connection.get())) << "no X server on DISPLAY";
    ASSERT_EQ(topLevel(connection.get(), QStringLiteral("DOTTY")), 0u) << "another dotty is open";

    // dotty alone on the search path, with what it runs (dot lays the graph out), in a folder whose name its script
    // does not split.
    QTemporaryDir bin(QStringLiteral("/tmp/dottypath-XXXXXX"));
    for (const QString& program : {dotty, lefty, which, dot})
        ASSERT_TRUE(QFile::link(program, bin.filePath(QFileInfo(program).fileName())));
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());

    const QStringList graph = {
        QStringLiteral("digraph dependencyGraph {\n rankdir=BT;"), QStringLiteral("ptr_1 [label=\"Leaf first\"];"),
        QStringLiteral("ptr_2 [label=\"Leaf second\"];"), QStringLiteral("ptr_2 -> ptr_1;"), QStringLiteral("}")};
    QPointer<GraphViewerProcess> viewer = new GraphViewerProcess(graph);
    qputenv("PATH", oldPath);
    ASSERT_FALSE(viewer.isNull()) << "the viewer started";
    EXPECT_EQ(GraphViewerProcess::count(), 1);

    xcb_window_t window = 0;
    int dark = -1;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000 && dark < 200) {
        QCoreApplication::processEvents();
        if (!window)
            window = topLevel(connection.get(), QStringLiteral("DOTTY"));
        if (window)
            dark = darkPixels(connection.get(), window);
        QThread::msleep(50);
    }
    EXPECT_NE(window, 0u) << "dotty opened its window";
    EXPECT_GE(dark, 200) << "the two nodes, their labels and the edge are drawn, not an empty canvas";

    if (viewer) {
        viewer->kill();
        clock.restart();
        while (viewer && clock.elapsed() < 10000) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QThread::msleep(20);
        }
    }
    EXPECT_TRUE(viewer.isNull()) << "the viewer object goes when dotty ends";
}
