// A run of the program writes an ERROR line or a Qt warning only when something went wrong: showing every standard
// layout of both samples, and the debug window over their parameters, writes none.
#include "zentrelW6/ZentrelMainWindow.h"

#include "commonUI/mainwindowdbg/MainWindowDbg.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"
#include "views/class/HView.h"
#include "zentrelW6/docks/ConfigTreeItem.h"
#include "zentrelW6/docks/HInstrumentToolbar.h"
#include "zentrelW6/docks/HInstrumentToolbarWidget.h"
#include "zentrelW6/docks/ViewsAndExtractionsTreeView.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/sheet/UTChildSheet.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"
#include "support/ErrorLog.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTreeView>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using zor::shelltest::childWhere;
using zor::shelltest::spin;

// Qt's warnings (and worse) while it lives, with their category. The X server of the test run has no window manager:
// its refusals of the focus the windows ask for (category qt.qpa.xcb) tell nothing about the program and are left out.
class QtWarnings
{
public:
    // The collector is set before the handler goes in, so the first message caught already has a
    // list to go to. There is one static pointer, so only one QtWarnings may live at a time.
    QtWarnings()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&QtWarnings::collect);
    }
    // Undone in reverse order: the old handler is back before the pointer is cleared.
    ~QtWarnings()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList lines;

private:
    // Static because Qt takes a plain function pointer, which is why the instance is reached
    // through s_current. Messages are not passed on to the previous handler, so while a collector
    // lives they show up only in its lines.
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        // Leaves warning, critical and fatal messages.
        if (type == QtDebugMsg || type == QtInfoMsg || !s_current)
            return;
        // A message context may carry no category; an empty one stands in for the null pointer,
        // and the line then starts with ": ".
        const QString category = QString::fromLatin1(context.category ? context.category : "");
        if (category == QLatin1String("qt.qpa.xcb"))
            return;
        s_current->lines << category + QStringLiteral(": ") + text;
    }
    static inline QtWarnings* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// The ERROR lines of a log, each once.
QStringList errorLines(const std::string& log)
{
    // Only lines that begin with the word count, so one that mentions ERROR further on is not
    // taken. The first occurrence of each is kept, in the log's order.
    QStringList errors;
    for (const QString& line : QString::fromStdString(log).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("ERROR")))
            errors << line;
    errors.removeDuplicates();
    return errors;
}

// Shortens a failure text to at most twelve different lines. The list comes by value, so the
// caller's stays whole and the count printed beside it covers every entry: 30 equal Qt warnings
// read as "30 Qt warnings" with one line below.
QString firstLines(QStringList lines)
{
    lines.removeDuplicates();
    return lines.mid(0, 12).join(QLatin1Char('\n'));
}

// What the views tree offers to show: every built-in layout (of a scan, of several scans) and every view of a scan
// (its extractions), with the label a user reads.
QList<QPair<QTreeWidgetItem*, QString>> offeredLayouts(ViewsAndExtractionsTreeView* tree)
{
    // The items still belong to the tree; the pairs only point at them and hold good as long as
    // the tree keeps its entries.
    QList<QPair<QTreeWidgetItem*, QString>> layouts;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const int type = (*it)->type();
        // A layout file counts as built in when its path lies in the program's Qt resources; one
        // stored on disk is passed over.
        const bool builtIn = type == ConfigTreeItem::LayoutFile &&
                             (*it)->text(ConfigTreeItem::PathColumn).startsWith(QLatin1String(":/layouts/"));
        // A range test: it relies on the extraction types lying together between these two
        // enumerators.
        const bool view = type >= ConfigTreeItem::FirstExtraction && type <= ConfigTreeItem::LastExtraction;
        if (builtIn || view)
            layouts.append({*it, ((*it)->parent() ? (*it)->parent()->text(0) + QStringLiteral(" / ") : QString()) +
                                     (*it)->text(0) + QLatin1Char(' ') + (*it)->text(ConfigTreeItem::PathColumn)});
    }
    return layouts;
}

// Drops the entry into the window's sheet `index`'s empty cell; false when the cell refused it.
bool dropInto(ZentrelMainWindow* window, ViewsAndExtractionsTreeView* tree, QTreeWidgetItem* item, int index)
{
    // With several leaves the last one found is used, so this is meant for a sheet that was just
    // added and not split yet. A sheet without a leaf gives false, like a refusal.
    UTChildSheet* cell = nullptr;
    for (UTChildSheet* leaf : window->tabWidget()->sheet(index)->findChildren<UTChildSheet*>())
        if (leaf->isLeaf())
            cell = leaf;
    if (!cell)
        return false;
    // mimeData() hands its object to the caller, and the two events only point at it, so it has to
    // outlive both sendEvent calls.
    std::unique_ptr<QMimeData> data(tree->mimeData({item}));
    const QPoint middle = cell->rect().center();
    // Qt hands a drop to the widget that accepted the drag before it, so the enter event must go
    // first. A drag event starts out ignored: it is accepted here only if a handler said so.
    QDragEnterEvent enter(middle, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cell, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(middle), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cell, &drop);
    // True tells that the drag was accepted and the drop sent; whether views came of it is for the
    // caller to wait for.
    return true;
}

// The parameter is the file name of a sample. Each test works on a copy in a temporary directory,
// so saving never touches the sample itself.
class SampleLogTest : public ::testing::TestWithParam<const char*>
{
protected:
    // Runs after a failed ASSERT too, so windows that a test left open early do not reach the next
    // one. Queued events go first: a message they bring up is still counted.
    void TearDown() override
    {
        QCoreApplication::processEvents();
        for (const zor::shelltest::Shown& message : shown.messages)
            ADD_FAILURE() << "unexpected message: " << qPrintable(message.text);
        zor::shelltest::closeEveryWindowAndFile();
    }
    QString samplePath() const
    {
        // The kit's path serves only for its folder; the file name comes from the parameter.
        return QFileInfo(zor::shelltest::samplePath()).absoluteDir().filePath(QString::fromLatin1(GetParam()));
    }

    zor::shelltest::ShownMessages shown;
};

TEST_P(SampleLogTest, everyStandardLayoutShownInTheWindowWritesNoErrorAndNoQtWarning)
{
    QTemporaryDir copy;
    const QString path = copy.filePath(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(QFile::copy(samplePath(), path));
    // Log and warnings start before the window opens, so loading the file is covered as well as
    // the layouts.
    zor::test::ErrorLog log(HLogger::Info);
    QtWarnings warnings;
    ZentrelMainWindow* window = zor::shelltest::openSampleWindow(path);
    ASSERT_NE(window, nullptr);
    auto* dock = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
    ASSERT_NE(dock, nullptr);
    ViewsAndExtractionsTreeView* tree = dock->toolBox()->viewsTree();
    const QList<QPair<QTreeWidgetItem*, QString>> layouts = offeredLayouts(tree);
    // Keeps the loop below from passing over an empty or nearly empty tree.
    ASSERT_GE(layouts.size(), 5);
    std::printf("%d entries of the views tree shown\n", int(layouts.size()));
    MainTabWidget* tabs = window->tabWidget();
    QStringList refused;
    int views = 0;
    for (const auto& [item, layout] : layouts) {
        SCOPED_TRACE(layout.toStdString());
        // The file's own sheet stays at index 0 and each entry gets a fresh one at index 1, which
        // is removed again before the next entry.
        tabs->slotAddTab();
        ASSERT_TRUE(spin([&] { return tabs->count() == 2; }));
        tabs->setCurrentIndex(1);
        if (!dropInto(window, tree, item, 1))
            refused << layout;
        // Shown until each of its views has drawn a picture of the data.
        QList<HView*> shownViews;
        spin(
            [&] {
                shownViews = zor::shelltest::viewsOf<HView>(tabs->sheet(1));
                return !shownViews.isEmpty();
            },
            5000);
        views += shownViews.size();
        for (HView* view : shownViews) {
            // Events run while waiting and may delete the view; the guarded pointer then turns
            // null and the wait ends instead of touching a dead object.
            QPointer<HView> guard(view);
            spin(
                [&] {
                    return !guard ||
                           (view->widget() && zor::shelltest::inkPixels(view->widget()->grab().toImage()) > 0);
                },
                5000);
        }
        tabs->slotRemoveTab(1);
        // The next round expects exactly two tabs after adding one, so the removal must be through
        // first.
        ASSERT_TRUE(spin([&] { return tabs->count() == 1; }));
    }
    // Closed before the log is taken, so that lines written while closing count too.
    zor::shelltest::closeEveryWindowAndFile();
    EXPECT_TRUE(refused.isEmpty()) << qPrintable(refused.join(QLatin1Char('\n')));
    // A total over all entries: seven entries need at least seven views, however they are spread.
    EXPECT_GE(views, layouts.size());
    const QStringList errors = errorLines(log.take());
    EXPECT_TRUE(errors.isEmpty()) << errors.size() << " ERROR lines:\n" << qPrintable(firstLines(errors));
    EXPECT_TRUE(warnings.lines.isEmpty()) << warnings.lines.size() << " Qt warnings:\n"
                                          << qPrintable(firstLines(warnings.lines));
}

TEST_P(SampleLogTest, aDataFileAndASessionOfTwoSheetsOfViewsReopenWithoutAnError)
{
    QTemporaryDir copy;
    const QString path = copy.filePath(QString::fromLatin1(GetParam()));
    const QString session = copy.filePath(QStringLiteral("two.utsession"));
    ASSERT_TRUE(QFile::copy(samplePath(), path));
    QtWarnings warnings;
    // The ERROR lines of each step, the step named.
    const auto noErrorWhile = [](const char* step, const std::function<void()>& run) {
        // A log of its own for each step, so an ERROR line is reported under the step that wrote
        // it. The Qt warnings are gathered over all steps and judged at the end.
        zor::test::ErrorLog log(HLogger::Info);
        run();
        const QStringList errors = errorLines(log.take());
        EXPECT_TRUE(errors.isEmpty()) << step << ": " << errors.size() << " ERROR lines:\n"
                                      << qPrintable(firstLines(errors));
    };
    // The same condition is used after making, reopening and loading, so all three must give the
    // same shape: exactly two sheets, one view or more on the first, two or more on the second.
    const auto twoSheetsOfViews = [](ZentrelMainWindow* shown) {
        MainTabWidget* sheets = shown ? shown->tabWidget() : nullptr;
        return sheets && sheets->count() == 2 && !zor::shelltest::viewsOf<HView>(sheets->sheet(0)).isEmpty() &&
               zor::shelltest::viewsOf<HView>(sheets->sheet(1)).size() >= 2;
    };

    // The sample's own sheet, and a second one holding the first built-in layout of several views without a 3D cell:
    // both sheets hold views with cursors linked to each other. The data file stores them, and so does a session.
    noErrorWhile("making the sheets", [&] {
        ZentrelMainWindow* window = zor::shelltest::openSampleWindow(path);
        ASSERT_NE(window, nullptr);
        auto* dock = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
        ASSERT_NE(dock, nullptr);
        ViewsAndExtractionsTreeView* tree = dock->toolBox()->viewsTree();
        QTreeWidgetItem* builtIn = nullptr;
        // The first match in tree order wins; a hyphen in the label picks out the layouts of
        // several views.
        for (const auto& [item, layout] : offeredLayouts(tree))
            if (!builtIn && item->type() == ConfigTreeItem::LayoutFile && item->text(0).contains(QLatin1Char('-')) &&
                !item->text(0).contains(QLatin1String("3D")))
                builtIn = item;
        ASSERT_NE(builtIn, nullptr);
        MainTabWidget* tabs = window->tabWidget();
        ASSERT_FALSE(zor::shelltest::viewsOf<HView>(tabs->sheet(0)).isEmpty());
        tabs->slotAddTab();
        tabs->setCurrentIndex(1);
        ASSERT_TRUE(dropInto(window, tree, builtIn, 1));
        ASSERT_TRUE(spin([&] { return twoSheetsOfViews(window); }));
        // The data file is saved with both sheets before the session is written; the two later
        // steps read these files back from disk.
        ASSERT_TRUE(window->saveFile(window->fileId()));
        window->saveSessionTo(session);
        zor::shelltest::closeEveryWindowAndFile();
    });
    // An ASSERT inside the lambda leaves only the lambda. Without this check the test would go on
    // to open files that may not have been written.
    ASSERT_FALSE(HasFailure());

    noErrorWhile("opening the data file", [&] {
        ZentrelMainWindow* window = zor::shelltest::openSampleWindow(path);
        EXPECT_TRUE(spin([&] { return twoSheetsOfViews(window); }));
        zor::shelltest::closeEveryWindowAndFile();
    });
    noErrorWhile("loading the session", [&] {
        ZentrelMainWindow* loader = zor::shelltest::showSampleWindow();
        ASSERT_NE(loader, nullptr);
        loader->loadSession(session);
        EXPECT_TRUE(spin([&] { return twoSheetsOfViews(loader); }));
        zor::shelltest::closeEveryWindowAndFile();
    });
    EXPECT_TRUE(warnings.lines.isEmpty()) << warnings.lines.size() << " Qt warnings:\n"
                                          << qPrintable(firstLines(warnings.lines));
}

TEST_P(SampleLogTest, theDebugWindowOverTheOpenSampleWritesNoErrorAndNoQtWarning)
{
    QTemporaryDir copy;
    const QString path = copy.filePath(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(QFile::copy(samplePath(), path));
    ZentrelMainWindow* window = zor::shelltest::openSampleWindow(path);
    ASSERT_NE(window, nullptr);
    // Started after the sample is open, so only what the debug window causes is judged here.
    zor::test::ErrorLog log(HLogger::Info);
    QtWarnings warnings;
    // Ctrl+Shift+Alt+D in the main window.
    QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    MainWindowDbg* debug = nullptr;
    // The shortcut gives no pointer back, so the window is looked for among the visible top-level
    // widgets until it appears.
    ASSERT_TRUE(spin([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<MainWindowDbg*>(top); candidate && candidate->isVisible())
                debug = candidate;
        return debug != nullptr;
    }));
    auto* browser = debug->findChild<QTreeView*>(QStringLiteral("itemView"));
    ASSERT_NE(browser, nullptr);
    // Every row open, and each of its columns' texts and tips read as the browser shows them.
    debug->expandTree();
    int rows = 0;
    debug->walkRows([&](const QModelIndex& index) {
        ++rows;
        // In a Qt model the columns of a row are asked of its parent index.
        for (int column = 0; column < browser->model()->columnCount(index.parent()); ++column) {
            const QModelIndex cell = index.sibling(index.row(), column);
            // The values are dropped: reading them is the point, as a faulty read would leave a
            // line in the log or a Qt warning.
            browser->model()->data(cell, Qt::DisplayRole);
            browser->model()->data(cell, Qt::ToolTipRole);
            browser->model()->data(cell, Qt::StatusTipRole);
            browser->model()->data(cell, Qt::WhatsThisRole);
        }
    });
    // Shows that the walk really went through the parameters; an empty tree would write no errors
    // either.
    EXPECT_GT(rows, 1000) << "the sample's parameters";
    debug->resize(900, 700);
    EXPECT_GT(zor::shelltest::inkPixels(browser->viewport()->grab().toImage()), 0);
    // Deleted before the log is taken, so its teardown is covered. The debug and browser pointers
    // must not be used after this.
    zor::shelltest::container().deleteDebugWindow();
    const QStringList errors = errorLines(log.take());
    EXPECT_TRUE(errors.isEmpty()) << errors.size() << " ERROR lines:\n" << qPrintable(firstLines(errors));
    EXPECT_TRUE(warnings.lines.isEmpty()) << warnings.lines.size() << " Qt warnings:\n"
                                          << qPrintable(firstLines(warnings.lines));
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleLogTest, ::testing::Values("plate.duzozi", "tofdplate.duzozi"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names allow no dot, so the file names cannot serve. Index 0
                             // becomes "plate" and any other "tofd"; a third sample needs a name
                             // of its own here, since GoogleTest refuses duplicates.
                             return info.index == 0 ? std::string("plate") : std::string("tofd");
                         });

} // namespace
