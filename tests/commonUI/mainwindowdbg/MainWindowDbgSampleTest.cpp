// The debug window's tree over the process's parameters with the build's sample recording open.
#include "commonUI/mainwindowdbg/MainWindowDbg.h"

#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "param/Param.h"
#include "param/System.h"
#include "param/Transaction.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// ZOR_SAMPLE_DIR is a string macro that the build has to define.
QString sampleData()
{
    return QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("plate.duzozi"));
}

// Every parameter below the system root.
int parameterCount()
{
    zor::param::Transaction guard;
    // A std::function, so that the lambda can call itself by name. The root is not counted: with
    // children a and b, and one child under a, the result is (1 + 1) + (1 + 0) = 3.
    std::function<int(const zor::param::Param*)> below = [&](const zor::param::Param* p) {
        int n = 0;
        for (const zor::param::Param* child : p->children())
            n += 1 + below(child);
        return n;
    };
    return below(zor::param::System::instance());
}

struct Rows
{
    int shown = 0;
    int closedBranches = 0;
};

// The rows a user can scroll through, and the branches among them that are not open.
Rows shownRows(QTreeView* tree)
{
    Rows rows;
    // indexBelow follows the rows as displayed and skips the children of closed branches. An empty
    // model gives an invalid first index and so zero rows.
    for (QModelIndex index = tree->model()->index(0, 0); index.isValid(); index = tree->indexBelow(index)) {
        ++rows.shown;
        if (tree->model()->hasChildren(index) && !tree->isExpanded(index))
            ++rows.closedBranches;
    }
    return rows;
}

// Pixels of the lower quarter of the tree's picture that are not its background: rows drawn there.
int inkInLowerQuarter(QTreeView* tree)
{
    const QImage picture = tree->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Alpha is forced to opaque on both sides, so that the comparison below depends on the colour
    // alone.
    const QRgb base = tree->viewport()->palette().color(QPalette::Base).rgb() | 0xFF000000u;
    int ink = 0;
    for (int y = picture.height() * 3 / 4; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ink += (picture.pixel(x, y) | 0xFF000000u) != base;
    return ink;
}

class MainWindowDbgSampleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(sampleData())) << sampleData().toStdString();
        // The recording is loaded before the window is built, so the tree starts out over its full
        // set of parameters.
        open.file->load(sampleData(), true);
        window = std::make_unique<MainWindowDbg>();
        tree = window->findChild<QTreeView*>(QStringLiteral("itemView"));
        ASSERT_NE(tree, nullptr);
        window->show();
    }

    // Declared before the window, so it is destroyed after it and the file outlives the tree that
    // shows it.
    const zor::config::test::OpenFile open{QStringLiteral("sample"), QString()};
    std::unique_ptr<MainWindowDbg> window;
    QTreeView* tree = nullptr;
};

} // namespace

TEST_F(MainWindowDbgSampleTest, expandAllOpensEveryBranchOfTheSampleAtOnceAndCollapseAllClosesThem)
{
    const int parameters = parameterCount();
    ASSERT_GT(parameters, 1000) << "the sample's tree";
    const int topRows = tree->model()->rowCount();

    // Starts counting before the expansion; resizing the column for each opened branch would show
    // up as many signals.
    QSignalSpy resized(tree->header(), &QHeaderView::sectionResized);
    window->expandTree();
    EXPECT_LE(resized.count(), 1) << "one resize of the first column after the whole expansion";
    const Rows expanded = shownRows(tree);
    EXPECT_EQ(expanded.shown, parameters) << "every parameter on its own row after one ExpandAll";
    EXPECT_EQ(expanded.closedBranches, 0);
    const int expandedWidth = tree->columnWidth(0);
    // The cast is needed because QTreeView overrides sizeHintForColumn as protected, while it is
    // public in QAbstractItemView.
    EXPECT_EQ(expandedWidth, static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(0))
        << "the first column fits the deep rows the expansion opened";

    // On the screen: the opened rows fill the tree down to its bottom, the top rows alone leave it empty there.
    window->resize(900, 700);
    // Lets the new size reach the viewport before its height is read and its picture taken.
    QCoreApplication::processEvents();
    // A precondition of both ink checks: the top rows have to end above the lower quarter,
    // otherwise their own pixels would count there even with all branches closed.
    ASSERT_LT(topRows * tree->sizeHintForRow(0), tree->viewport()->height() * 3 / 4) << "the top rows fit above";
    EXPECT_GT(inkInLowerQuarter(tree), 0) << "rows drawn at the bottom after ExpandAll";

    window->collapseTree();
    const Rows collapsed = shownRows(tree);
    EXPECT_EQ(collapsed.shown, topRows);
    EXPECT_LT(tree->columnWidth(0), expandedWidth) << "and shrinks back to the top rows";
    EXPECT_EQ(inkInLowerQuarter(tree), 0) << "nothing drawn below the top rows after CollapseAll";

    window->expandTree();
    EXPECT_EQ(shownRows(tree).shown, parameters) << "a second ExpandAll shows the same rows";
}
