/*
 * Runs the open sample recording through the layout code: what kind of scan it is, which layouts
 * fit it, how its sheet is drawn small, saved, and found again in a list. A description filled
 * from the file drives a layout filter, and the names the filter still holds afterwards are
 * compared with the expected ones. Slots that open a modal dialog block until it closes, so a
 * timer started before the call answers from inside the dialog's own event loop. The fixture's
 * window supplies the file id, the tabs and the sheet.
 */
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "config/file/FileList.h"
#include "layout/filter/HLayoutFilter.h"
#include "layout/widget/HLayoutWidget.h"
#include "param/Transaction.h"
#include "param/enums/EnumsScan.h"
#include "zentrelW6/dialogs/SaveLayoutDialog.h"
#include "zentrelW6/docks/ConfigTreeItem.h"
#include "zentrelW6/docks/ViewsAndExtractionsTreeView.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <memory>

namespace {

using zor::shelltest::Answers;
using zor::shelltest::OpenedSample;

class SampleLayoutTest : public OpenedSample
{
protected:
    Sheet* currentSheet() const { return window->tabWidget()->sheet(window->tabWidget()->currentIndex()); }
    // Reads the description from the open file on each call, so a test can apply it to whichever
    // filter it builds.
    HLayoutFilter::FilterInfo described() const
    {
        HLayoutFilter::FilterInfo info;
        HLayoutFilter::fillFromFile(info, window->fileId());
        return info;
    }
};

// Lists bare file names, without their folder, so built-in resource layouts and layouts on disk
// compare alike. The result depends on the last apply() made on the filter.
QStringList offeredFiles(const HLayoutFilter& filter)
{
    QStringList names;
    for (const HLayoutDoc* doc : filter.layouts())
        names << QFileInfo(doc->fileName).fileName();
    return names;
}

TEST_F(SampleLayoutTest, theRecordingIsDescribedAsOneEncodedSectorialScanForAnalysis)
{
    const HLayoutFilter::FilterInfo info = described();
    EXPECT_EQ(info.type, 0);
    EXPECT_EQ(info.scanCount, 1);
    EXPECT_EQ(info.scanTypes[0], zor::enums::Scan::Type::SECTORIAL);
    EXPECT_EQ(info.encoderSetup, 1);
    EXPECT_TRUE(info.analysis);
    EXPECT_FALSE(info.zeroDegreeScan);
    EXPECT_TRUE(info.bScanViews);
    EXPECT_FALSE(info.dScanViews);

    // The description has one sectorial scan, so the one-scan layout must stay while the two whose
    // names carry a further view must drop out.
    HLayoutFilter filter(QStringLiteral(":/layouts"));
    filter.apply(info);
    const QStringList offered = offeredFiles(filter);
    EXPECT_TRUE(offered.contains(QStringLiteral("1PAV_1AH.xml")));
    EXPECT_FALSE(offered.contains(QStringLiteral("1PAV_1AH_1CV.xml")));
    EXPECT_FALSE(offered.contains(QStringLiteral("1PAV_1AH_1MTOPV.xml")));
}

TEST_F(SampleLayoutTest, theThumbnailOfTheSheetShowsItsCells)
{
    const HLayoutDoc doc = currentSheet()->toLayoutDoc();
    ASSERT_TRUE(doc.isSingleSheet());
    const int cells = doc.windows[0][0].views.size();
    // A sheet of one cell has no split line to find, so at least two are required before anything
    // is drawn.
    ASSERT_GE(cells, 2);
    QPixmap pixmap(150, 100);
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    zor::config::File* file = zor::config::findOpenFile(window->fileId());
    ASSERT_NE(file, nullptr);
    // Base is white and text black in the palette, so any pixel that isn't pure white can be taken
    // as ink below.
    HLayoutWidget::renderToPixmap(doc, &file->config(), &pixmap, palette, false);
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    // Every cell boundary crosses the box: count the ink runs along the middle row and column.
    int runs = 0;
    for (const bool row : {true, false}) {
        const int n = row ? image.width() : image.height();
        bool inInk = false;
        // The scan starts at 1 and stops before n - 1 to leave out the outer pixels, where a frame
        // would count as ink. Row 50 and column 75 are the middles of the 150 by 100 pixmap.
        for (int i = 1; i < n - 1; ++i) {
            const bool ink = image.pixel(row ? i : 75, row ? 50 : i) != qRgb(255, 255, 255);
            // Counts only the step from white into ink, so a line three pixels wide adds 1, not 3.
            runs += ink && !inInk ? 1 : 0;
            inInk = ink;
        }
    }
    EXPECT_GE(runs, 1) << "at least one split line inside the box for " << cells << " cells";
}

TEST_F(SampleLayoutTest, theSavedSheetReopensThroughTheUserLayoutList)
{
    QTemporaryDir myFiles;
    const QVariant oldMyFiles = qApp->property("MyFilesPath");
    // Points the user's folder at a temporary one, so the save lands there and the list below can
    // hold exactly one entry. The former value is put back at the end.
    qApp->setProperty("MyFilesPath", myFiles.path());
    const int cells = currentSheet()->toLayoutSheet().views.size();
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        // The cast is null until the save dialog is the active modal widget, so earlier ticks do
        // nothing.
        if (auto* dialog = qobject_cast<SaveLayoutDialog*>(QApplication::activeModalWidget())) {
            dialog->nameLineEdit()->setText(QStringLiteral("Sample sheet"));
            dialog->accept();
        }
    });
    answer.start(10);
    window->tabWidget()->slotSaveSheet();
    answer.stop();

    HLayoutFilter filter(myFiles.path() + QStringLiteral("/db/layouts"));
    ASSERT_EQ(filter.entries().size(), 1);
    const HLayoutFilter::Entry& saved = *filter.entries().first();
    EXPECT_EQ(QFileInfo(saved.doc.fileName).fileName(), QStringLiteral("Sample sheet.xml"));
    EXPECT_EQ(saved.doc.name, QStringLiteral("Sample sheet"));
    ASSERT_TRUE(saved.doc.isSingleSheet());
    EXPECT_EQ(saved.doc.windows[0][0].views.size(), cells);
    EXPECT_EQ(saved.info.scanCount, 1);
    EXPECT_EQ(saved.info.scanTypes[0], zor::enums::Scan::Type::SECTORIAL) << "its sectorial view asks for the scan";
    // Offered back to the recording unless one of its views is a kind the filter keeps from a sectorial scan.
    bool cScan = false;
    for (const StViewInfo* view : saved.doc.windows[0][0].views)
        cScan = cScan || (view->className == QLatin1String("HViewFrame") && view->subType == 7);
    // Narrows the same filter to the recording. With a frame view of subtype 7 in the saved sheet
    // the expected count is 0, otherwise 1.
    filter.apply(described());
    EXPECT_EQ(offeredFiles(filter).size(), cScan ? 0 : 1);
    qApp->setProperty("MyFilesPath", oldMyFiles);
}

TEST_F(SampleLayoutTest, theTargetProductOfARecordingIsShownNotOffered)
{
    Answers ok({QMessageBox::Ok});
    bool asked = false;
    QTimer watch;
    // Should an input dialog open after all, it is noted and rejected, so the slot returns and the
    // test fails instead of hanging.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            asked = true;
            dialog->reject();
        }
    });
    watch.start(10);
    window->slotSelectTargetProduct();
    ASSERT_EQ(ok.texts.size(), 1);
    EXPECT_EQ(ok.texts.at(0), QStringLiteral("Select target product: Arvix+"));
    EXPECT_FALSE(asked);
}

} // namespace

// The views tree offers "Acquisition Layout" for every recording. The sample was recorded without one: dropped on a
// cell of the sheet it changes nothing (not even the views that the cell's view feeds) and says why.
TEST_F(SampleLayoutTest, theAcquisitionLayoutOfARecordingThatHoldsNoneIsRefusedInWordsWhenDropped)
{
    auto* tree = window->findChild<ViewsAndExtractionsTreeView*>();
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* entry = nullptr;
    // Column 1 of an entry holds the id of its file, which ties the entry to this recording.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->type() == ConfigTreeItem::AcquisitionLayout && (*it)->text(1) == window->fileId())
            entry = *it;
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isHidden()) << "offered for the recording";
    // mimeData() hands over a new object that the caller must delete.
    const std::unique_ptr<QMimeData> data(tree->mimeData({entry}));
    ASSERT_NE(data, nullptr);
    Sheet* sheet = currentSheet();
    const int cells = sheet->cellCount();
    QList<LayoutItem*> items;
    QList<ChildSheet*> leaves;
    // Records each cell's content pointer in leaf order, as the state to compare with after the
    // drop.
    for (LayoutTree<UTChildSheet>::LeafIterator it(&sheet->tree().root()); !it.atEnd(); it.advance()) {
        leaves << it.sheet();
        items << it.sheet()->content();
    }
    ASSERT_GE(leaves.size(), 3);
    // The cell of the sectorial view, which feeds the others.
    auto* first = dynamic_cast<UTChildSheet*>(leaves.first());
    ASSERT_NE(first, nullptr);
    // The drop counts as handled even though the layout is refused; the refusal shows only in the
    // message checked below.
    EXPECT_TRUE(first->handleDrop(data.get()));
    // Lets work that the drop may have queued run first, so a late change to the sheet would still
    // be seen.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(sheet->cellCount(), cells);
    QList<LayoutItem*> after;
    for (LayoutTree<UTChildSheet>::LeafIterator it(&sheet->tree().root()); !it.atEnd(); it.advance())
        after << it.sheet()->content();
    // Compares pointers, not looks: a view rebuilt with the same settings would fail here too.
    EXPECT_EQ(after, items) << "every cell keeps its view";
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages.at(0).icon, 2);
    EXPECT_EQ(shown.messages.at(0).title, QStringLiteral("Unable to load layout"));
    EXPECT_EQ(shown.messages.at(0).text,
              QStringLiteral("Unable to load layout: \"plate.duzozi\" holds no acquisition layout. It was recorded "
                             "without one: drop one of the file's view layouts instead."));
    shown.messages.clear();
}
