// The instrument tool box of a main window on the sample recording and on a new configuration: its pages, title,
// buttons and help, as the user finds them.
#include "zentrelW6/docks/HInstrumentToolbar.h"

#include "commonUI/ParamTreeView.h"
#include "config/Config.h"
#include "config/file/FileList.h"
#include "config/part/Part.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/docks/HInstrumentToolbarWidget.h"
#include "zentrelW6/docks/ProbeParamListView.h"
#include "zentrelW6/docks/ScanParamListView.h"
#include "zentrelW6/docks/WedgeParamListView.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QSet>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using zor::shelltest::container;
using zor::shelltest::spin;

namespace {

// Lets posted work such as layout, repaints and delayed updates run before a test looks at the
// widgets. Needed again after each change a test makes, because the views follow in later turns of
// the event loop.
void settleToolBox()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A private copy of the sample that lives as long as this object. The folder member is constructed
// before the constructor's body runs, although it is declared last, so path() is already usable
// for the copy.
struct Sample
{
    Sample() { QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi"), path()); }
    QString path() const { return dir.filePath(QStringLiteral("plate.duzozi")); }
    QTemporaryDir dir;
};

// Null when the window has no such dock or one of another type, so callers check the result before
// using it.
HInstrumentToolbar* toolBoxOf(ZentrelMainWindow* window)
{
    return qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
}

// The texts of the rows a tree shows, depth first, with their values.
QStringList rowsOf(const QAbstractItemModel* model, const QModelIndex& parent = QModelIndex())
{
    // Each row becomes "name = value", followed at once by the rows below it. A row without a
    // value ends in " = ", and the test of the settings pages counts on exactly that ending.
    QStringList rows;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // The value stands in column 1 of the same row and parent, while child rows hang from the
        // index in column 0, which is the one passed down.
        rows << index.data().toString() + QStringLiteral(" = ") + model->index(row, 1, parent).data().toString();
        rows << rowsOf(model, index);
    }
    return rows;
}

// Opens the copied sample in a window of fixed size and hands the tests the tool box and its dock.
// The window is shown because some tests look at visibility and at drawn pixels.
class OnTheSample : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = container().createMainWindow();
        window->resize(1024, 768);
        window->show();
        ASSERT_TRUE(window->openFile(sample.path()));
        // Comes before the dock is fetched, so that work posted while opening is done by then.
        settleToolBox();
        dock = toolBoxOf(window);
        ASSERT_NE(dock, nullptr);
        box = dock->toolBox();
    }
    void TearDown() override { zor::shelltest::closeEveryWindowAndFile(); }

    // Declared first and therefore destroyed last of the members. TearDown has closed the file by
    // then, so the folder is not removed under an open file.
    Sample sample;
    zor::shelltest::ShownMessages shown;
    ZentrelMainWindow* window = nullptr;
    HInstrumentToolbar* dock = nullptr;
    HInstrumentToolbarWidget* box = nullptr;
};

} // namespace

// Titles, page order and object names are fixed here together, because the other tests address
// pages by number and rely on this order.
TEST_F(OnTheSample, theDockIsNamedAfterTheFileAndShowsItsNinePagesInOrder)
{
    const QString id = window->fileId();
    EXPECT_EQ(dock->objectName(), QStringLiteral("HInstrumentToolbar_") + id);
    EXPECT_EQ(dock->fileId(), id);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("plate.duzozi"));
    EXPECT_EQ(dock->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    EXPECT_EQ(box->objectName(), QStringLiteral("pwMainWidget"));
    QStringList titles;
    for (int i = 0; i < box->count(); ++i) {
        titles << box->itemText(i);
        EXPECT_FALSE(box->itemIcon(i).isNull()) << qPrintable(box->itemText(i));
    }
    EXPECT_EQ(titles, (QStringList{"Views", "Inspection", "Part", "Probe", "Wedge", "Scan", "Geometry", "Encoder",
                                   "Measurements"}));
    // Looks through all descendants by object name. The Views page has no name in this list, while
    // Measurements has two, one for the reference row and one for the pool.
    for (const char* name : {"pwMainWidget_inspection_tab", "pwMainWidget_part_tab", "pwMainWidget_probe_tab",
                             "pwMainWidget_wedge_tab", "pwMainWidget_scan_tab", "pwMainWidget_geo_tab",
                             "pwMainWidget_encoder_tab", "pwMainWidget_measpool_ref", "pwMainWidget_measpool_tab"})
        EXPECT_NE(box->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;

    ParamTreeView* ref = box->measurementReferenceView();
    EXPECT_EQ(ref->height(), 30);
    EXPECT_EQ(ref->contentsMargins(), QMargins(0, 2, 0, 2));
    // Page 8 is the last of the nine, Measurements. Its layout puts the reference row on top and
    // the pool below it.
    QWidget* page = box->widget(8);
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->itemAt(0)->widget(), ref);
    EXPECT_EQ(layout->itemAt(1)->widget(), box->measurementPoolView());
    EXPECT_EQ(box->measurementPoolView()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(box->measurementPoolView()->selectionBehavior(), QAbstractItemView::SelectRows);
    // The reference row: the encoded axis of the inspection, with its value.
    const QStringList refRows = rowsOf(ref->model());
    // rowsOf also descends into children, so a size of 1 means a single row with nothing beneath
    // it.
    ASSERT_EQ(refRows.size(), 1) << qPrintable(refRows.join('\n'));
    // Only the start is compared, since the text goes on with " = " and the value taken from the
    // file.
    EXPECT_TRUE(refRows.first().startsWith(QLatin1String("Encoded Axis Reference"))) << qPrintable(refRows.first());
}

TEST_F(OnTheSample, thePagesShowTheFilesSettingsRowsWithValues)
{
    for (ParamTreeView* tree :
         QList<ParamTreeView*>{box->inspectionView(), box->partView(), box->geometryView(), box->encoderView(),
                               box->scanView()->tree(), box->probeView()->tree(), box->wedgeView()->tree()}) {
        const QStringList rows = rowsOf(tree->model());
        EXPECT_GE(rows.size(), 2) << qPrintable(tree->objectName());
        int withValue = 0;
        // Counts the rows whose text goes on after " = ". At least one per tree shows that the
        // values arrive and not just the names.
        for (const QString& row : rows)
            withValue += row.endsWith(QLatin1String(" = ")) ? 0 : 1;
        EXPECT_GE(withValue, 1) << qPrintable(tree->objectName() + "\n" + rows.join('\n'));
    }
    // The title labels are compared with the configuration's first scan and first probe, the ones
    // shown after opening.
    zor::param::Transaction guard;
    zor::config::Config& config = zor::config::openFile(window->fileId()).config();
    EXPECT_EQ(box->scanView()->titleLabel()->text(), config.scans().children().first()->uiNameShort());
    EXPECT_EQ(box->probeView()->titleLabel()->text(), config.probes().children().first()->uiNameShort());
}

TEST_F(OnTheSample, thePartPageDrawsTheThicknessAndRedrawsItWhenItChanges)
{
    // Page 2 is Part, after Views and Inspection. It has to be the current page, or the tree would
    // not be visible and its cells would have no drawn area to grab.
    box->setCurrentIndex(2);
    settleToolBox();
    ParamTreeView* tree = box->partView();
    ASSERT_TRUE(tree->isVisible());
    const QAbstractItemModel* model = tree->model();
    // Searches from the first top-level row down through all levels for the exact name and stops
    // at the first hit. A size of 1 therefore means found, not unique.
    const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, QStringLiteral("Thickness"), 1,
                                               Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << qPrintable(rowsOf(model).join('\n'));
    const QModelIndex value = found.first().siblingAtColumn(1);
    ASSERT_TRUE(value.isValid()) << qPrintable(rowsOf(model).join('\n'));
    // The rectangle is empty for a row that is not laid out, such as one under a collapsed parent,
    // so this is checked before grabbing.
    const QRect cell = tree->visualRect(value);
    ASSERT_FALSE(cell.isEmpty());
    const auto cellPixels = [&] {
        // Grabs only the one cell, so a change elsewhere in the tree cannot make the two pictures
        // differ.
        return tree->viewport()->grab(cell).toImage().convertToFormat(QImage::Format_RGB32);
    };
    // Text in the cell: more than one colour there.
    const auto colours = [](const QImage& image) {
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        return seen.size();
    };
    const QImage before = cellPixels();
    // More than two colours asks for more than a plain background crossed by a line of one other
    // colour.
    EXPECT_GT(colours(before), 2) << "the value is drawn";
    {
        zor::param::Transaction guard;
        zor::config::Config& config = zor::config::openFile(window->fileId()).config();
        const double thickness = config.part().thickness.get().value();
        // Adds to the value read from the file: 25 + 12.5 gives the 37.5 looked for below. The
        // change has to pass validation, or it is cancelled and the test stops there.
        config.part().thickness.setValue(zor::datatype::Length(thickness + 12.5));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    settleToolBox();
    // The index was taken before the change, so this relies on the model updating the row in place
    // rather than building its rows anew.
    EXPECT_TRUE(value.data().toString().contains(QLatin1String("37.5"))) << qPrintable(value.data().toString());
    const QImage after = cellPixels();
    EXPECT_GT(colours(after), 2);
    EXPECT_NE(after, before) << "the new thickness is drawn";
}

TEST_F(OnTheSample, aRecordingOffersNoAddAndNoDeleteOfItsOnlyScanAndProbe)
{
    for (ParamListView* view : QList<ParamListView*>{box->scanView(), box->probeView()}) {
        // isHidden tells whether the button itself was hidden. isVisible would also be false for a
        // button that merely sits on a page other than the current one, and so would prove nothing
        // here.
        EXPECT_TRUE(view->addButton()->isHidden()) << qPrintable(view->objectName());
        EXPECT_FALSE(view->addButton()->isEnabled()) << qPrintable(view->objectName());
        EXPECT_FALSE(view->deleteButton()->isEnabled()) << qPrintable(view->objectName());
    }
    EXPECT_TRUE(box->scanView()->loadButton()->isHidden());
    EXPECT_TRUE(box->scanView()->saveButton()->isHidden());
    // Probe and wedge keep both file buttons in view, with loading disabled for a recording. The
    // scan list shows neither of the two.
    for (ParamListView* view : QList<ParamListView*>{box->probeView(), box->wedgeView()}) {
        EXPECT_FALSE(view->loadButton()->isHidden()) << qPrintable(view->objectName());
        EXPECT_FALSE(view->loadButton()->isEnabled()) << qPrintable(view->objectName());
        EXPECT_FALSE(view->saveButton()->isHidden()) << qPrintable(view->objectName());
    }
    EXPECT_TRUE(box->wedgeView()->addButton()->isHidden());
}

TEST_F(OnTheSample, helpOfEveryPageButTheViewsTreeReachesTheDock)
{
    // Spies on the dock, not on the tool box, so a text has to pass the whole way from the page to
    // the dock to be counted.
    QSignalSpy help(dock, &HInstrumentToolbar::signalHelpWanted);
    const QList<QObject*> senders = {
        box->inspectionView(),     box->partView(),     box->probeView(),   box->wedgeView(),
        box->scanView(),           box->geometryView(), box->encoderView(), box->measurementReferenceView(),
        box->measurementPoolView()};
    int n = 0;
    for (QObject* sender : senders) {
        const QString text = QStringLiteral("<html>help %1").arg(n++);
        // Emits the signal by name, since the senders are of different classes and are held as
        // plain QObject pointers.
        QMetaObject::invokeMethod(sender, "signalHelpWanted", Q_ARG(QString, text));
        // The text is numbered before n goes up, so the first sender says "help 0" and the size
        // must then be 1. An exact match also catches a page that is connected twice.
        ASSERT_EQ(help.size(), n) << qPrintable(sender->objectName());
        EXPECT_EQ(help.last().first().toString(), text);
    }
}

TEST_F(OnTheSample, closingTheDockKeepsItAndClosesTheFileLater)
{
    const QString id = window->fileId();
    // Holds the reply ready before the dock is closed, because the question comes up during the
    // test and nobody is there to press a button.
    zor::shelltest::Answers answers({QMessageBox::Close});
    dock->close();
    EXPECT_TRUE(dock->isVisible());
    // Right after close() the file is still open and the dock still visible. The file goes in a
    // later turn of the event loop, hence the spin.
    EXPECT_NE(zor::shelltest::fileWithId(id), nullptr);
    EXPECT_TRUE(spin([&] { return zor::shelltest::fileWithId(id) == nullptr; }));
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Are you sure you want to close file \"plate.duzozi\"?")})
        << "nothing changed since the open";
}

// The counterpart to the recording: a new configuration offers adding scans and probes and loading
// a probe. Delete stays disabled as long as there is a single entry, and this follows the count.
TEST(ToolBoxTest, aNewFileIsTitledNewFileAndItsButtonsFollowTheScanAndProbeCounts)
{
    zor::shelltest::ShownMessages shown;
    ZentrelMainWindow* window = container().createMainWindow();
    window->createNewFile(QStringLiteral("arvixplus"));
    HInstrumentToolbar* dock = toolBoxOf(window);
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("New File"));
    HInstrumentToolbarWidget* box = dock->toolBox();
    settleToolBox();
    ScanParamListView* scans = box->scanView();
    EXPECT_FALSE(scans->deleteButton()->isEnabled());
    EXPECT_FALSE(scans->addButton()->isHidden());
    EXPECT_TRUE(scans->addButton()->isEnabled());
    EXPECT_FALSE(box->probeView()->addButton()->isHidden());
    EXPECT_FALSE(box->probeView()->deleteButton()->isEnabled());
    EXPECT_TRUE(box->probeView()->loadButton()->isEnabled());
    ASSERT_EQ(scans->itemNames().size(), 1);
    {
        // There is no commit call: the added scan is expected to remain when guard leaves the
        // block.
        zor::param::Transaction guard;
        zor::config::ScanList& list = zor::config::openFile(window->fileId()).config().scans();
        list.addNewItem();
    }
    // Nothing has processed events since the scan was added, so the button must still show the old
    // state. Putting a wait before this line would defeat the check.
    EXPECT_FALSE(scans->deleteButton()->isEnabled()); // a later turn of the event loop
    EXPECT_TRUE(spin([&] { return scans->deleteButton()->isEnabled(); }));
    EXPECT_TRUE(spin([&] { return scans->itemNames().size() == 2; }));
    zor::shelltest::closeEveryWindowAndFile();
}

// An id that belongs to no open file still gives a full tool box of nine pages, only with empty
// lists and no current entry.
TEST(ToolBoxTest, anUnknownFileIsTitledNoneAndBindsNothing)
{
    // Declared before the dock so that the dock is destroyed first and takes itself off its
    // parent. The other way round, the window would try to delete a child that lives on the stack.
    QMainWindow host;
    HInstrumentToolbar dock(QStringLiteral("config_File999"), &host, QStringLiteral("HInstrumentToolbar"));
    EXPECT_EQ(dock.windowTitle(), QStringLiteral("None"));
    EXPECT_EQ(dock.toolBox()->count(), 9);
    EXPECT_TRUE(dock.toolBox()->scanView()->itemNames().isEmpty());
    // Stepping through an empty list must not move the index: it is still -1 afterwards.
    dock.toolBox()->scanView()->slotRightButtonClicked();
    dock.toolBox()->slotRefreshScanButtons();
    EXPECT_EQ(dock.toolBox()->scanView()->currentIndex(), -1);
    // Closing without a window's close command does nothing at all.
    dock.close();
    settleToolBox();
}
