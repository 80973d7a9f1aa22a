// The annotations keep the order they were made in wherever the program lists them again: the annotation table's
// rows, the annotation CSV and the report's annotation rows, after a session is saved and loaded into a fresh start,
// after the data file is saved and opened again, on a duplicated sheet and over several sheets. A session file lists
// the annotations view by view, in the layout's order, which is not the order they were made in.
#include "zentrelW6/ZentrelMainWindow.h"

#include "param/Transaction.h"
#include "session/Box.h"
#include "session/Session.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/draw/HViewCursor.h"
#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/docks/AnnotationTableView.h"
#include "zentrelW6/docks/AnnotationWidget.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/sheet/SheetReport.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QAction>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace annotationorder {

using namespace zor;
using shelltest::spin;

// The layout with the most views that offer a box: a sectorial, a B-scan, a top and an end view.
const char* const layout = ":/layouts/1pa/1PAV_1AH_1BH_1TOPH_1ENDH.xml";

// What the user reads of the annotations, in the order the program lists them.
struct Listed
{
    QStringList rows;   // the annotation table's rows, their cells joined
    QStringList csv;    // the annotation CSV's rows
    QStringList report; // the report's annotation rows (pdftotext)
};

// The lines one under the other, as a failure shows them.
std::string text(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

// A row without its name and its view's number, which a copy on another view does not share.
QString withoutNames(const QString& row)
{
    static const QRegularExpression names(QStringLiteral("^AN[0-9]+ \\| [0-9]+: "));
    return QString(row).remove(names);
}

// The short names that start each of the lines, in order: "AN3", "AN1" ...
QStringList leadingNames(const QStringList& lines)
{
    static const QRegularExpression name(QStringLiteral("^(AN[0-9]+)\\b"));
    QStringList names;
    for (const QString& line : lines)
        if (const QRegularExpressionMatch m = name.match(line); m.hasMatch())
            names << m.captured(1);
    return names;
}

// The short names of the annotations of a session file, in the order the file lists them.
QStringList namesInSessionFile(const QString& path)
{
    QFile file(path);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return {};
    QStringList names;
    const QDomNodeList annotations = document.elementsByTagName(QStringLiteral("annotation"));
    for (int i = 0; i < annotations.size(); ++i)
        names << annotations.at(i)
                     .toElement()
                     .firstChildElement()
                     .firstChildElement(QStringLiteral("storedName"))
                     .attribute(QStringLiteral("shortName"));
    return names;
}

class SampleAnnotationOrderTest : public shelltest::raster::BoxRulersWindow<SampleAnnotationOrderTest>
{
protected:
    SampleAnnotationOrderTest()
        : BoxRulersWindow(QStringLiteral("order"))
    {}
    void TearDown() override
    {
        config::CSVDoc::setFileDialog(nullptr);
        SheetReport::setFileDialog(nullptr);
        BoxRulersWindow::TearDown();
    }

    // A user's annotation on the view, placed and measured: its short name, empty when it is not.
    QString annotate(HView* view)
    {
        settle(view);
        const QString name = view->addSquareBox(-1, true);
        if (name.isEmpty())
            return QString();
        view->cursorManager().refreshCursorsFromData();
        if (HViewCursor* shown = cursorOf(view, name))
            shown->updateGeometry();
        QString shortName;
        spin(
            [&] {
                param::Transaction guard;
                session::Box* b = boxNamed(name);
                if (!b || !b->wasPositioned.get().value() || !b->boxMaxValue.hasResult())
                    return false;
                shortName = b->shortName.get().value();
                return true;
            },
            10000);
        return shortName;
    }

    // The annotations of the sheet in front measured and every view at rest.
    bool allMeasured() const
    {
        for (HView* view : shelltest::viewsOf<HView>(window))
            if (view->isRendering())
                return false;
        QStringList shown;
        if (Sheet* sheet = window->tabWidget()->sheet(window->tabWidget()->currentIndex()))
            sheet->appendAnnotationNames(shown);
        param::Transaction guard;
        for (const QString& name : shown) {
            auto* b = dynamic_cast<session::Box*>(session().annotations.findChild(name));
            if (!b || !b->boxMaxValue.hasResult())
                return false;
        }
        return true;
    }

    // The annotation table's rows as the dock shows them, the cells of each joined.
    QStringList tableRows() const
    {
        QStringList rows;
        QAbstractItemModel* model = window->annotationDock()->table()->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            // From the Name column: the Lock column shows a check box, no text.
            for (int c = 1; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            rows << cells.join(QStringLiteral(" | "));
        }
        return rows;
    }

    // The rows of the annotation CSV the dock exports, written to that file.
    QStringList csvRows(const QString& name) const
    {
        const QString path = copy.filePath(name + QStringLiteral(".csv"));
        window->annotationDock()->exportAnnotCSV(path);
        const QStringList lines = QString::fromUtf8(shelltest::bytesOf(path)).split(QLatin1Char('\n'));
        const int title = lines.indexOf(QStringLiteral("#Annotation Table :"));
        QStringList rows;
        for (int i = title + 2; title >= 0 && i < lines.size() && !lines.at(i).isEmpty(); ++i)
            rows << lines.at(i);
        return rows;
    }

    // The report of the first sheet: its annotation rows, as pdftotext reads them.
    QStringList reportRows(const QString& name) const
    {
        QStringList rows;
        for (const QString& line : shelltest::raster::reportText(window, copy.filePath(name)).split(QLatin1Char('\n')))
            if (!leadingNames({line}).isEmpty())
                rows << line;
        return rows;
    }

    // The table of the sheet in front once it lists `count` rows, all measured, with the CSV and the report.
    Listed listed(int count, const QString& name, bool withReport = true)
    {
        Listed l;
        EXPECT_TRUE(spin([&] { return tableRows().size() == count && allMeasured(); }, 20000))
            << qPrintable(tableRows().join(QLatin1Char('\n')));
        l.rows = tableRows();
        l.csv = csvRows(name);
        if (withReport)
            l.report = reportRows(name);
        return l;
    }

    // The sheet at that index in front, its table announced.
    void showSheet(int index)
    {
        window->tabWidget()->setCurrentIndex(index);
        Sheet* sheet = window->tabWidget()->sheet(index);
        ASSERT_TRUE(sheet);
        const QStringList names = [&] {
            QStringList n;
            sheet->appendAnnotationNames(n);
            return n;
        }();
        ASSERT_TRUE(spin([&] { return tableRows().size() == names.size(); }, 10000));
    }

    // Saves the session, closes every window and file and loads it into a fresh window.
    void saveAndLoadSession(const QString& path)
    {
        window->saveSessionTo(path);
        ASSERT_TRUE(QFileInfo::exists(path));
        shelltest::closeEveryWindowAndFile();
        window = shelltest::showSampleWindow();
        ASSERT_NE(window, nullptr);
        window->loadSession(path);
        ASSERT_FALSE(window->fileId().isEmpty());
        window->annotationDock()->show();
    }

    // Three annotations on three views, made in an order unlike the layout's: the last view's first, then the
    // first's, then the second's. Their short names in the order made.
    QStringList annotateOutOfLayoutOrder()
    {
        const QString source = recording(QLatin1String(layout));
        EXPECT_FALSE(source.isEmpty());
        open(source);
        window->resize(1280, 1000);
        window->annotationDock()->show();
        showMiddleFrameOfEveryLine();
        const QList<HView*> views = boxViews();
        EXPECT_GE(views.size(), 3) << "three views that offer a box";
        QStringList made;
        for (int i : {2, 0, 1})
            if (i < views.size())
                made << annotate(views.at(i));
        EXPECT_EQ(text(made), text({QStringLiteral("AN1"), QStringLiteral("AN2"), QStringLiteral("AN3")}));
        return made;
    }
};

// What the user read before, read again the same way: the same rows in the same order.
void expectSameListing(const Listed& before, const Listed& after)
{
    EXPECT_EQ(text(after.rows), text(before.rows));
    EXPECT_EQ(text(after.csv), text(before.csv));
    EXPECT_EQ(text(after.report), text(before.report));
}

TEST_F(SampleAnnotationOrderTest, theTableTheCsvAndTheReportListTheAnnotationsInTheOrderMadeAfterEachWayBack)
{
    const QStringList made = annotateOutOfLayoutOrder();
    ASSERT_EQ(made.size(), 3);
    const Listed before = listed(3, QStringLiteral("before"));
    ASSERT_EQ(text(leadingNames(before.rows)), text(made)) << "the table lists them in the order made";
    ASSERT_EQ(text(leadingNames(before.csv)), text(made)) << "the CSV lists them in the order made";
    // The report's table goes on below for the columns that do not fit, each part with the names again.
    QStringList parts;
    for (int i = 0; i < std::max(1, int(before.report.size() / made.size())); ++i)
        parts << made;
    ASSERT_EQ(text(leadingNames(before.report)), text(parts)) << "the report lists them in the order made";

    QTemporaryDir folder;
    // The session file keeps them view by view: the order made must come back from elsewhere.
    const QString probe = folder.filePath(QStringLiteral("probe.utsession"));
    window->saveSessionTo(probe);
    const QStringList stored = namesInSessionFile(probe);
    ASSERT_EQ(stored.size(), 3);
    ASSERT_NE(text(stored), text(made)) << "the file lists the views' annotations in the layout's order";

    // The data file saved and opened again, then a session of it saved and loaded into a fresh start.
    const QString saved = QFileInfo(folder.filePath(QStringLiteral("ordered.duzozi"))).absoluteFilePath();
    ASSERT_TRUE(window->saveFileTo(QFileInfo(saved), window->fileId()));
    shelltest::closeEveryWindowAndFile();
    window = shelltest::openSampleWindow(saved);
    ASSERT_NE(window, nullptr);
    window->annotationDock()->show();
    {
        SCOPED_TRACE("the data file saved and opened again");
        expectSameListing(before, listed(3, QStringLiteral("reopened")));
    }
    ASSERT_NO_FATAL_FAILURE(saveAndLoadSession(folder.filePath(QStringLiteral("ordered.utsession"))));
    {
        SCOPED_TRACE("the session saved and loaded into a fresh start");
        expectSameListing(before, listed(3, QStringLiteral("loaded")));
    }
}

// Layout > Duplicate this sheet copies the annotations in the order of the originals, numbered in that order; a
// fourth annotation made afterwards on the first sheet comes after all of them. A session of the two sheets loaded
// into a fresh start lists each sheet's rows and the whole file's CSV as before.
TEST_F(SampleAnnotationOrderTest, aDuplicatedSheetAndSeveralSheetsKeepTheOrderMadeThroughASession)
{
    const QStringList made = annotateOutOfLayoutOrder();
    ASSERT_EQ(made.size(), 3);
    const QList<HView*> firstSheetViews = boxViews();
    const Listed original = listed(3, QStringLiteral("original"), false);

    QAction* duplicate = gui::Actions::action(QStringLiteral("layout_copyTabSheet"), window->tabWidget());
    ASSERT_TRUE(duplicate && duplicate->isEnabled()) << "Layout > Duplicate this sheet";
    duplicate->trigger();
    ASSERT_TRUE(spin([&] { return window->tabWidget()->count() == 2; }, 10000)) << "the duplicated sheet";
    const Listed copies = listed(3, QStringLiteral("copies"), false);
    EXPECT_EQ(text(leadingNames(copies.rows)),
              text(QStringList{QStringLiteral("AN4"), QStringLiteral("AN5"), QStringLiteral("AN6")}))
        << "the copies numbered in the order of their originals";
    // Each copy reads what its original reads, but for its name.
    ASSERT_EQ(copies.rows.size(), original.rows.size());
    for (int r = 0; r < copies.rows.size(); ++r)
        EXPECT_EQ(withoutNames(copies.rows.at(r)).toStdString(), withoutNames(original.rows.at(r)).toStdString())
            << "row " << r;

    ASSERT_NO_FATAL_FAILURE(showSheet(0));
    ASSERT_EQ(annotate(firstSheetViews.at(1)).toStdString(), "AN7");
    const Listed first = listed(4, QStringLiteral("first"));
    EXPECT_EQ(text(leadingNames(first.rows)), text(QStringList(made) << QStringLiteral("AN7")));
    EXPECT_EQ(
        text(leadingNames(first.csv)),
        text(QStringList{QStringLiteral("AN1"), QStringLiteral("AN2"), QStringLiteral("AN3"), QStringLiteral("AN4"),
                         QStringLiteral("AN5"), QStringLiteral("AN6"), QStringLiteral("AN7")}))
        << "the CSV lists every annotation of the file in the order made";
    ASSERT_NO_FATAL_FAILURE(showSheet(1));
    const QStringList secondRows = tableRows();

    QTemporaryDir folder;
    ASSERT_NO_FATAL_FAILURE(saveAndLoadSession(folder.filePath(QStringLiteral("sheets.utsession"))));
    ASSERT_EQ(window->tabWidget()->count(), 2);
    {
        SCOPED_TRACE("the first sheet after the session is loaded");
        ASSERT_NO_FATAL_FAILURE(showSheet(0));
        // The copies on the sheet behind measure once it is shown: of them the CSV's order is compared.
        const Listed loaded = listed(4, QStringLiteral("firstLoaded"));
        EXPECT_EQ(text(loaded.rows), text(first.rows));
        EXPECT_EQ(text(leadingNames(loaded.csv)), text(leadingNames(first.csv)));
        EXPECT_EQ(text(loaded.report), text(first.report));
    }
    {
        SCOPED_TRACE("the second sheet after the session is loaded");
        ASSERT_NO_FATAL_FAILURE(showSheet(1));
        EXPECT_TRUE(spin([&] { return allMeasured() && tableRows() == secondRows; }, 20000));
        EXPECT_EQ(text(tableRows()), text(secondRows));
    }
}

// A session file written before the order was kept lists the annotations view by view and nothing more: it loads
// with them in the order of their numbers, which is the order they were made in.
TEST_F(SampleAnnotationOrderTest, anOlderSessionFileLoadsTheAnnotationsInTheOrderOfTheirNumbers)
{
    const QStringList made = annotateOutOfLayoutOrder();
    ASSERT_EQ(made.size(), 3);
    const Listed before = listed(3, QStringLiteral("before"), false);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("older.utsession"));
    window->saveSessionTo(path);
    // What an older program wrote: the same file without the kept order.
    QFile file(path);
    QDomDocument document;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && document.setContent(&file));
    file.close();
    const QDomNodeList kept = document.elementsByTagName(QStringLiteral("storedOrder"));
    for (int i = kept.size() - 1; i >= 0; --i)
        kept.at(i).parentNode().removeChild(kept.at(i));
    ASSERT_TRUE(document.elementsByTagName(QStringLiteral("storedOrder")).isEmpty());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(document.toByteArray(4));
    file.close();
    ASSERT_NE(text(namesInSessionFile(path)), text(made));

    shelltest::closeEveryWindowAndFile();
    window = shelltest::showSampleWindow();
    ASSERT_NE(window, nullptr);
    window->loadSession(path);
    ASSERT_FALSE(window->fileId().isEmpty());
    window->annotationDock()->show();
    const Listed after = listed(3, QStringLiteral("older"), false);
    EXPECT_EQ(text(after.rows), text(before.rows));
    EXPECT_EQ(text(after.csv), text(before.csv));
}

} // namespace annotationorder
