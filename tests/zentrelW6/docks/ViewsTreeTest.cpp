// The views tree of a main window's tool box on the sample recording: the entries the user sees, what dragging
// them carries, the preview and the user layouts' rename and delete.
#include "zentrelW6/docks/ViewsAndExtractionsTreeView.h"

#include "config/Config.h"
#include "config/file/FileList.h"
#include "config/inspection/EncodersConfig.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "layout/doc/HLayoutDoc.h"
#include "param/Transaction.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/docks/ConfigTreeItem.h"
#include "zentrelW6/docks/HInstrumentToolbar.h"
#include "zentrelW6/docks/HInstrumentToolbarWidget.h"
#include "zentrelW6/sheet/NewItemPayload.h"
#include "zentrelW6/sheet/UTChildSheet.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <memory>

using zor::shelltest::container;
using zor::shelltest::spin;

namespace {

// A refresh reaches the tree through the event loop, so this is called after a change and before
// entries are looked up.
void settleTree()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The folder is taken from the application's own property, so files written here are the ones the
// views tree finds. The same string also begins the paths compared with the path column.
QString userLayouts()
{
    return qApp->property("MyFilesPath").toString() + QStringLiteral("/db/layouts");
}

// Hidden entries are included unless shownOnly is set, so by default the list matches the child
// indexes.
QStringList labelsOf(QTreeWidgetItem* parent, bool shownOnly = false)
{
    QStringList labels;
    for (int i = 0; i < parent->childCount(); ++i)
        if (!shownOnly || !parent->child(i)->isHidden())
            labels << parent->child(i)->text(0);
    return labels;
}

// Looks at direct children only and returns the first one with that label. Two layouts may share a
// name, so tests that need a particular file search by path instead.
QTreeWidgetItem* childLabelled(QTreeWidgetItem* parent, const QString& label)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == label)
            return parent->child(i);
    return nullptr;
}

// The path tells layouts apart even when their labels are equal. Null means that no such file is
// listed, which one test expects.
QTreeWidgetItem* childWithPath(QTreeWidgetItem* parent, const QString& path)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(ConfigTreeItem::PathColumn) == path)
            return parent->child(i);
    return nullptr;
}

// Every test starts with an existing but empty folder for user layouts and the sample open. The
// names read from the configuration are what the entries' columns and drag data are compared with.
class ViewsTreeOnTheSample : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Made before the window opens, so that the folder is there when the layouts are first
        // listed and addUserLayout can save into it.
        QDir().mkpath(userLayouts());
        QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi"), dir.filePath(QStringLiteral("plate.duzozi")));
        window = container().createMainWindow();
        window->resize(1024, 768);
        window->show();
        ASSERT_TRUE(window->openFile(dir.filePath(QStringLiteral("plate.duzozi"))));
        settleTree();
        auto* dock = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
        ASSERT_NE(dock, nullptr);
        tree = dock->toolBox()->viewsTree();
        // The top-level entries are the children of this invisible item, so the helpers treat them
        // like those of any other parent.
        root = tree->invisibleRootItem();
        zor::param::Transaction guard;
        zor::config::Config& config = zor::config::openFile(window->fileId()).config();
        scanName = config.scans().children().first()->objectName();
        scanLabel = config.scans().children().first()->uiNameShort();
        probeName = config.probes().children().first()->objectName();
        // Kept as a plain number, because the drag data carries the setup as an int.
        encoderSetup = int(config.encoders().setup.get().value());
    }
    void TearDown() override
    {
        zor::shelltest::closeEveryWindowAndFile();
        // Follows the closing of the windows. Without it, a layout saved by one test would turn up
        // in the next, and the check that the scan's first heading is "Standard Layouts" would
        // fail.
        QDir(userLayouts()).removeRecursively();
    }

    // Searches on each call instead of keeping a pointer, because a refresh may replace the
    // entries. Null if the label is not found.
    QTreeWidgetItem* scanEntry() const { return childLabelled(root, scanLabel); }

    // A copy of a standard layout in the user folder, under that layout name.
    QString addUserLayout(const QString& fileName, const QString& layoutName)
    {
        // Starts from a standard layout that is listed for the sample's scan, so the copy fits it
        // too. The tree shows the name stored in the document, not the file name, hence the two
        // parameters.
        HLayoutDoc doc;
        doc.load(QStringLiteral(":/layouts/1pa/1PAV_1AH.xml"));
        doc.name = layoutName;
        const QString path = userLayouts() + QLatin1Char('/') + fileName;
        doc.save(path);
        return path;
    }

    QTemporaryDir dir;
    zor::shelltest::ShownMessages shown;
    ZentrelMainWindow* window = nullptr;
    ViewsAndExtractionsTreeView* tree = nullptr;
    QTreeWidgetItem* root = nullptr;
    QString scanName;
    QString scanLabel;
    QString probeName;
    int encoderSetup = -1;
};

} // namespace

TEST_F(ViewsTreeOnTheSample, listsTheFixedEntriesThe3dViewsAndTheScansLayouts)
{
    // Five fixed entries and at least one scan.
    ASSERT_GE(root->childCount(), 6);
    const QList<QPair<QString, int>> top = {{"Summary", ConfigTreeItem::Summary},
                                            {"Measurement", ConfigTreeItem::Measurement},
                                            {"3D Views", 0},
                                            {"Acquisition Layout", ConfigTreeItem::AcquisitionLayout},
                                            {"Layout (MultiScan)", 0}};
    for (int i = 0; i < top.size(); ++i) {
        EXPECT_EQ(root->child(i)->text(0), top[i].first);
        // Type 0 is the plain QTreeWidgetItem type. It marks the entries that only group others;
        // the rest have a type of their own that tells what they stand for.
        EXPECT_EQ(root->child(i)->type(), top[i].second) << qPrintable(top[i].first);
        EXPECT_EQ(root->child(i)->text(ConfigTreeItem::FileIdColumn), window->fileId());
    }
    EXPECT_FALSE(root->child(3)->isHidden());
    // The entry exists and keeps its place even while hidden, so the first scan is at index 5 with
    // one scan as well.
    EXPECT_TRUE(root->child(4)->isHidden()); // one scan
    EXPECT_EQ(root->child(5)->text(0), scanLabel);
    EXPECT_EQ(root->child(5)->text(ConfigTreeItem::OwnerColumn), scanName);

    QTreeWidgetItem* views3d = root->child(2);
    QList<int> types;
    for (int i = 0; i < views3d->childCount(); ++i)
        types << views3d->child(i)->type();
    // Four fixed views, then one entry each for the probe, its wedge and the scan. With more
    // probes or scans in the file this list would be longer.
    EXPECT_EQ(types, (QList<int>{ConfigTreeItem::Overall3d, ConfigTreeItem::Part3d, ConfigTreeItem::Plan3d,
                                 ConfigTreeItem::Geometry3d, ConfigTreeItem::Probe3d, ConfigTreeItem::Wedge3d,
                                 ConfigTreeItem::Scan3d}));
    EXPECT_EQ(labelsOf(views3d).mid(0, 4), (QStringList{"Overall", "Part", "Plan", "Geometry"}));
    EXPECT_EQ(views3d->child(4)->text(ConfigTreeItem::OwnerColumn), probeName);
    // The wedge entry carries the probe's name as its owner, the same as the probe entry before
    // it.
    EXPECT_EQ(views3d->child(5)->text(ConfigTreeItem::OwnerColumn), probeName);
    EXPECT_EQ(views3d->child(6)->text(ConfigTreeItem::OwnerColumn), scanName);

    QTreeWidgetItem* scan = scanEntry();
    ASSERT_NE(scan, nullptr);
    ASSERT_GE(scan->childCount(), 2);
    QTreeWidgetItem* standard = scan->child(0);
    EXPECT_EQ(standard->text(0), QStringLiteral("Standard Layouts")); // no user layout fits
    // Enabled and nothing else: the heading can be neither selected nor dragged.
    EXPECT_EQ(standard->flags(), Qt::ItemIsEnabled);
    const QFont font = standard->data(0, Qt::FontRole).value<QFont>();
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    QTreeWidgetItem* paA = childWithPath(scan, QStringLiteral(":/layouts/1pa/1PAV_1AH.xml"));
    ASSERT_NE(paA, nullptr);
    EXPECT_EQ(paA->text(0), QStringLiteral("PA-A"));
    EXPECT_EQ(paA->type(), ConfigTreeItem::LayoutFile);
    EXPECT_EQ(paA->text(ConfigTreeItem::OwnerColumn), scanName);
    const QList<QSize> sizes = paA->icon(0).availableSizes();
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_EQ(sizes.first(), QSize(16, 16));
    // This layout exists among the standard ones but is not offered for the sample's scan, so the
    // list is filtered and not simply the folder's content.
    EXPECT_EQ(childWithPath(scan, QStringLiteral(":/layouts/1pa/1PAV_1AH_1CV.xml")), nullptr);
    // Every listed layout is a standard one, in name order.
    QStringList names;
    // Starts at 1 to pass over the heading. With no user layouts, all the remaining children
    // belong to the standard ones.
    for (int i = 1; i < scan->childCount(); ++i) {
        EXPECT_TRUE(scan->child(i)->text(ConfigTreeItem::PathColumn).startsWith(QLatin1String(":/layouts/")));
        names << scan->child(i)->text(0);
    }
    QStringList sorted = names;
    // Sorts a copy with the plain string order, which is case-sensitive, and expects no change.
    std::stable_sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
}

TEST_F(ViewsTreeOnTheSample, userLayoutsThatFitAreListedAndDamagedOnesAreSkipped)
{
    const QString good = addUserLayout(QStringLiteral("mine.xml"), QStringLiteral("My layout"));
    // Four ways to be unusable: no content, cut off inside a tag, not XML at all, and well-formed
    // XML with a different root. The third gives its length, two control bytes and seven letters
    // making 9.
    const QList<QPair<const char*, QByteArray>> damaged = {
        {"empty.xml", QByteArray()},
        {"truncated.xml", QByteArray("<ViewLayout version=\"1\" name=\"cut\"><window")},
        {"notxml.xml", QByteArray("\x01\x02garbage", 9)},
        {"otherroot.xml", QByteArray("<Something name=\"x\"/>")},
    };
    for (const auto& bad : damaged) {
        QFile file(userLayouts() + QLatin1Char('/') + QLatin1String(bad.first));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bad.second);
    }
    // Signals are public in Qt, so the test can raise the tree's own request to read the layout
    // folder again.
    Q_EMIT tree->refreshLayoutList();
    settleTree();
    QTreeWidgetItem* scan = scanEntry();
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(scan->child(0)->text(0), QStringLiteral("User Layouts"));
    // Expected order: user heading at 0, the good file at 1, standard heading at 2, first standard
    // layout at 3. The heading at index 2 proves that none of the four damaged files got an entry.
    EXPECT_EQ(scan->child(1)->text(ConfigTreeItem::PathColumn), good);
    EXPECT_EQ(scan->child(1)->text(0), QStringLiteral("My layout"));
    EXPECT_EQ(scan->child(2)->text(0), QStringLiteral("Standard Layouts"));
    EXPECT_TRUE(ViewsAndExtractionsTreeView::isUserLayoutItem(scan->child(1)));
    EXPECT_FALSE(ViewsAndExtractionsTreeView::isUserLayoutItem(scan->child(3)));
    // No entry at all is a permitted argument and counts as no user layout, which suits a tree
    // without a current item.
    EXPECT_FALSE(ViewsAndExtractionsTreeView::isUserLayoutItem(nullptr));
}

TEST_F(ViewsTreeOnTheSample, aLayoutEntryCarriesTheWindowTheLayoutAndTheScan)
{
    QTreeWidgetItem* paA = childWithPath(scanEntry(), QStringLiteral(":/layouts/1pa/1PAV_1AH.xml"));
    ASSERT_NE(paA, nullptr);
    // mimeData makes a new object that belongs to the caller, so it is put into a unique_ptr at
    // once.
    std::unique_ptr<QMimeData> data(tree->mimeData({paA}));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), QStringList{QStringLiteral("application/x-layout-new")});
    QDataStream in(data->data(QStringLiteral("application/x-layout-new")));
    // Must be the version the data was written with. The fields are then read in the order they
    // were written: window id, path, context.
    in.setVersion(QDataStream::Qt_5_15);
    QString windowId, path;
    StLayoutContext context;
    in >> windowId >> path >> context;
    ASSERT_EQ(in.status(), QDataStream::Ok);
    // Nothing may be left over, so a field added on the writing side has to be added here too.
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(windowId, window->fileId());
    EXPECT_EQ(path, QStringLiteral(":/layouts/1pa/1PAV_1AH.xml"));
    EXPECT_EQ(context.encoderSetup, encoderSetup);
    // The line before compares with the configuration; this one fixes the sample's own value, so a
    // reading that went wrong in the same way on both sides would show.
    EXPECT_EQ(context.encoderSetup, 1);
    EXPECT_FALSE(context.liveConfig);
    EXPECT_EQ(context.configName, window->fileId());
    EXPECT_EQ(context.scanName, scanName);
    EXPECT_TRUE(context.probeName.isNull());

    // The acquisition layout has neither a file nor a scan. The path arrives as a null string, the
    // scan name as an empty one that is not null. QDataStream keeps the two apart, so the
    // difference is part of the format.
    std::unique_ptr<QMimeData> acquisition(tree->mimeData({root->child(3)}));
    QDataStream in2(acquisition->data(QStringLiteral("application/x-layout-new")));
    in2.setVersion(QDataStream::Qt_5_15);
    in2 >> windowId >> path >> context;
    ASSERT_EQ(in2.status(), QDataStream::Ok);
    EXPECT_TRUE(path.isNull());
    EXPECT_TRUE(context.scanName.isEmpty());
    EXPECT_FALSE(context.scanName.isNull());
}

TEST_F(ViewsTreeOnTheSample, the3dSummaryAndMeasurementEntriesCarryTheirItemPayloads)
{
    QTreeWidgetItem* views3d = root->child(2);
    struct Case
    {
        QTreeWidgetItem* item;
        QString className;
        int kind;
        QString scan;
        QString probe;
    };
    // The kinds do not follow the order of the entries: from top to bottom they are 6, 4, 2, 5, 1,
    // 0, 3, each of 0 to 6 once. Summary and Measurement have no kind and carry -1. Only the scan
    // entry names a scan, and only probe and wedge name a probe.
    const QList<Case> cases = {
        {views3d->child(0), "LayoutItemModel3D", 6, "", ""},
        {views3d->child(1), "LayoutItemModel3D", 4, "", ""},
        {views3d->child(2), "LayoutItemModel3D", 2, "", ""},
        {views3d->child(3), "LayoutItemModel3D", 5, "", ""},
        {views3d->child(4), "LayoutItemModel3D", 1, "", probeName},
        {views3d->child(5), "LayoutItemModel3D", 0, "", probeName},
        {views3d->child(6), "LayoutItemModel3D", 3, scanName, ""},
        {root->child(0), "LayoutItemSummary", -1, "", ""},
        {root->child(1), "LayoutItemMeasurement", -1, "", ""},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QMimeData> data(tree->mimeData({c.item}));
        ASSERT_NE(data, nullptr);
        // Spells the format out, while the reading below uses the constant, so a changed constant
        // is noticed here.
        EXPECT_EQ(data->formats(), QStringList{QStringLiteral("application/x-itemlayout-new")});
        NewItemPayload payload;
        QString reason;
        ASSERT_TRUE(payload.fromBytes(data->data(QLatin1String(NewItemPayload::mimeType)), &reason))
            << qPrintable(reason);
        EXPECT_EQ(payload.fileId, window->fileId());
        EXPECT_EQ(payload.className, c.className) << qPrintable(c.item->text(0));
        EXPECT_EQ(payload.view.subType, c.kind) << qPrintable(c.item->text(0));
        // The view part holds the same values for each entry. What the item belongs to is given by
        // the names in the context.
        EXPECT_EQ(payload.view.id, -1);
        EXPECT_EQ(payload.view.scanId, -1);
        EXPECT_EQ(payload.view.configId, 0);
        EXPECT_TRUE(payload.view.className.isNull());
        EXPECT_EQ(payload.context.scanName, c.scan) << qPrintable(c.item->text(0));
        EXPECT_FALSE(payload.context.scanName.isNull());
        EXPECT_EQ(payload.context.probeName, c.probe) << qPrintable(c.item->text(0));
        EXPECT_EQ(payload.context.configName, window->fileId());
        EXPECT_EQ(payload.context.encoderSetup, encoderSetup);
    }
    // The grouping entries, the scan itself and the layout heading give a data object without any
    // format, so no target can accept it. An empty list of items gives no object at all.
    for (QTreeWidgetItem* none : {views3d, scanEntry(), scanEntry()->child(0), root->child(4)}) {
        std::unique_ptr<QMimeData> data(tree->mimeData({none}));
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->formats().isEmpty()) << qPrintable(none->text(0));
    }
    EXPECT_EQ(tree->mimeData({}), nullptr);
}

TEST_F(ViewsTreeOnTheSample, aClickTogglesAnEntry)
{
    QTreeWidgetItem* views3d = root->child(2);
    const bool before = views3d->isExpanded();
    // Calls the slot directly. Two clicks must restore the first state, whichever it was, so the
    // test does not depend on how the tree starts out.
    tree->slotItemClicked(views3d, 0);
    EXPECT_NE(views3d->isExpanded(), before);
    tree->slotItemClicked(views3d, 0);
    EXPECT_EQ(views3d->isExpanded(), before);
}

TEST_F(ViewsTreeOnTheSample, deletingAUserLayoutAsksAndNoKeepsTheFile)
{
    const QString path = addUserLayout(QStringLiteral("gone.xml"), QStringLiteral("Gone"));
    Q_EMIT tree->refreshLayoutList();
    settleTree();
    QTreeWidgetItem* entry = childWithPath(scanEntry(), path);
    ASSERT_NE(entry, nullptr);
    tree->setCurrentItem(entry);
    // Created after the refresh, so it counts only what the deletions below cause.
    QSignalSpy changed(tree, &ViewsAndExtractionsTreeView::layoutFilesChanged);
    {
        // Each block holds the reply for one question, and the first is gone before the second is
        // prepared.
        zor::shelltest::Answers answers({QMessageBox::No});
        tree->deleteCurrentUserLayout();
        EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Do you really want to delete layout \"Gone\" ?")});
    }
    // After No the file is still there and no change is announced, so listeners do not reload for
    // nothing.
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(changed.size(), 0);
    {
        zor::shelltest::Answers answers({QMessageBox::Yes});
        tree->deleteCurrentUserLayout();
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(changed.size(), 1);
    // A standard layout is never deleted.
    tree->setCurrentItem(childWithPath(scanEntry(), QStringLiteral(":/layouts/1pa/1PAV_1AH.xml")));
    // The call returns without a change being announced, so the count stays at the 1 from the
    // deletion before.
    tree->deleteCurrentUserLayout();
    EXPECT_EQ(changed.size(), 1);
}

// The offset runs from the cursor to the preview. Near the right edge x turns from 40 to -190 and
// near the bottom y turns from 20 to -120, each independently, which the four corners of the
// screen show.
TEST(ViewsTreePreviewTest, thePreviewGoesAboveAndLeftNearTheScreensBottomRight)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case
    {
        QPoint at;
        QPoint offset;
    };
    const QList<Case> cases = {
        {screen.topLeft() + QPoint(10, 10), {40, 20}},
        {screen.bottomRight() - QPoint(5, 5), {-190, -120}},
        {QPoint(screen.left() + 10, screen.bottom() - 5), {40, -120}},
        {QPoint(screen.right() - 5, screen.top() + 10), {-190, 20}},
    };
    for (const Case& c : cases) {
        // Passed by reference and overwritten, so each case starts with a fresh 40, 20.
        QPoint offset(40, 20);
        ViewsAndExtractionsTreeView::adjustPreviewOffset(c.at.x(), c.at.y(), offset);
        EXPECT_EQ(offset, c.offset) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(ViewsTreeOnTheSample, repeatedRefreshesDuplicateNoEntry)
{
    QTreeWidgetItem* views3d = root->child(2);
    const int entries3d = views3d->childCount();
    const int topEntries = root->childCount();
    const int scanChildren = scanEntry()->childCount();
    for (int i = 0; i < 3; ++i) {
        // Calls the slots as if the lists had changed although they have not. The entries must be
        // matched or replaced, never added a second time, on all three levels counted below.
        tree->configTreeItem()->slotProbeListChanged();
        tree->configTreeItem()->slotScanListChanged();
    }
    settleTree();
    EXPECT_EQ(views3d->childCount(), entries3d);
    EXPECT_EQ(root->childCount(), topEntries);
    EXPECT_EQ(tree->configTreeItem()->scanItems().size(), 1);
    EXPECT_EQ(scanEntry()->childCount(), scanChildren);
}

TEST_F(ViewsTreeOnTheSample, theUserSeesTheEntriesAndOpeningThe3dViewsShowsMore)
{
    tree->resize(300, 400);
    // Brings the tree to a known state, since opening the 3D views with a click only works if they
    // are closed before.
    tree->collapseAll();
    settleTree();
    const QImage closed = tree->grab().toImage();
    EXPECT_GT(zor::shelltest::inkPixels(closed), 200);
    tree->slotItemClicked(root->child(2), 0);
    settleTree();
    const QImage open = tree->grab().toImage();
    EXPECT_GT(zor::shelltest::differingPixels(closed, open), 200);
    // The seven 3D entries push the rows below them down by seven rows.
    const QRect acquisition = tree->visualItemRect(root->child(3));
    // QRect's bottom is the last line inside the rectangle, hence the + 1. With rows 20 high and
    // the 3D Views row at 40, its bottom is 59, and the next entry starts at 59 + 1 + 7 * 20 =
    // 200. This needs rows of equal height.
    EXPECT_EQ(acquisition.top(), tree->visualItemRect(root->child(2)).bottom() + 1 + 7 * acquisition.height());
}

// Joins the two ends of a drag: data produced by the tree is handed to a cell as a drop, without
// any mouse events.
TEST_F(ViewsTreeOnTheSample, aDroppedLayoutEntryIsLoadedIntoAnEmptyCellForItsScan)
{
    QTreeWidgetItem* paA = childWithPath(scanEntry(), QStringLiteral(":/layouts/1pa/1PAV_1AH.xml"));
    ASSERT_NE(paA, nullptr);
    std::unique_ptr<QMimeData> data(tree->mimeData({paA}));
    auto* cell = new UTChildSheet(nullptr, 1);
    // The cell has no parent that would delete it, so the unique_ptr does.
    std::unique_ptr<UTChildSheet> owner(cell);
    QSignalSpy loads(cell, &ChildSheet::signalLoadLayout);
    EXPECT_TRUE(cell->handleDrop(data.get()));
    ASSERT_EQ(loads.size(), 1);
    // Argument 1 of the signal is the layout's path and argument 2 the context, which must come
    // through the drag data unchanged.
    EXPECT_EQ(loads.first().at(1).toString(), QStringLiteral(":/layouts/1pa/1PAV_1AH.xml"));
    const auto context = loads.first().at(2).value<StLayoutContext>();
    EXPECT_EQ(context.scanName, scanName);
    EXPECT_EQ(context.configName, window->fileId());
}
