// The annotation dock on the sample recording in the real main window: the table of the boxes marked on its C-scan,
// a click that brings a finding into view, the context menu's delete and export, comments and the two dialogs.
#include "zentrelW6/docks/AnnotationWidget.h"

#include "commonUI/ParamTreeView.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "config/prefs/Prefs.h"
#include "hreports/csv/CSVDoc.h"
#include "layout/core/LayoutItem.h"
#include "param/System.h"
#include "param/model/Model.h"
#include "param/Transaction.h"
#include "session/AnnotationBox.h"
#include "session/MoveProperties.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/class/HCScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/Ruler.h"
#include "views/class/hslscan/HSLScan.h"
#include "param/model/Units.h"
#include "views/draw/HViewCursor.h"
#include "zentrelW6/docks/AnnotationModel.h"
#include "zentrelW6/docks/AnnotationPreferenceDialog.h"
#include "zentrelW6/docks/AnnotationPropertyDialog.h"
#include "zentrelW6/docks/AnnotationTableView.h"
#include "zentrelW6/docks/ExtendedHeaderView.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using zor::shelltest::spin;

// Resolves the file by its id in the parameter tree and returns its session by reference. The cast
// is not checked, so the id has to be that of an open file, such as window->fileId(). The
// transaction here covers only the lookup: a caller that goes on to read or write the session's
// parameters opens its own, and may already hold one when it calls, as annotation() does.
zor::session::Session& annotatedSession(const QString& fileId)
{
    zor::param::Transaction guard;
    auto* file = dynamic_cast<zor::config::File*>((*(*zor::param::System::instance())[zor::param::filesName])[fileId]);
    return static_cast<zor::session::Session&>(file->session());
}

// The column preferences hang off the one System instance and not off a file, so a test that
// changes them changes them for whatever runs later in the same process and has to put them back.
zor::config::Prefs& columnPreferences()
{
    return *dynamic_cast<zor::config::Prefs*>(zor::param::System::instance()->findChild(QStringLiteral("prefs")));
}

// One text for each column, also where a column has none, so an index in the list is the column's
// number. For example, mid(4, 4) of the result is the texts of columns 4 to 7.
QStringList rowTexts(QAbstractItemModel* model, int row)
{
    QStringList texts;
    for (int c = 0; c < model->columnCount(); ++c)
        texts << model->index(row, c).data().toString();
    return texts;
}

// The text of the menu that pops up while `open` runs, its entries in order; `choose` names one to trigger. The menu
// is read as soon as it shows. On an X server shared with other suites a window of theirs taking the focus may close
// it before it could be read: it is opened again then, up to three times.
QStringList menuEntries(const std::function<void()>& open, const QString& choose = QString())
{
    QStringList entries;
    // Turns true on the first tick that finds a visible popup. It ends the retries below and makes
    // later ticks do nothing, so the entries are not gathered twice.
    bool read = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Null while no popup is up, or another kind of widget when the popup is not a menu: the
        // tick then gives up and the next one looks again.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (read || !menu || !menu->isVisible())
            return;
        // Set before the action is triggered: an action may run an event loop of its own, for
        // instance for a message, and the timer goes on ticking in it.
        read = true;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            entries << action->text();
            if (action->text() == choose)
                chosen = action;
        }
        // The menu goes first and the action is triggered after it, so whatever the action opens
        // does not appear behind a popup. Closing also lets a blocking `open` return.
        menu->close();
        if (chosen)
            chosen->trigger();
    });
    // Started before `open` is called, because the menu can only be read while `open` itself runs
    // events; nothing here turns the event loop between two attempts.
    poll.start(5);
    for (int attempt = 0; attempt < 3 && !read; ++attempt)
        open();
    // Empty when no attempt got to read a menu, which a comparison with the expected entries then
    // reports.
    return entries;
}

// Fixture of the tests below: the sample opened in a main window by the base class, with the
// annotation dock shown and the C-scan found. Tests mark boxes through the view, read them back
// from the table's model, and compare that with the session's AnnotationBox of the same name.
class SampleAnnotationTest : public zor::shelltest::OpenedSample
{
protected:
    void SetUp() override
    {
        // The base has to run first, as it provides `window`. A fatal failure in it only leaves
        // the base's own SetUp(), so the window is checked again before it is used.
        OpenedSample::SetUp();
        ASSERT_NE(window, nullptr);
        dock = window->annotationDock();
        dock->show();
        cScan = zor::shelltest::viewOf<HCScan>(window);
        ASSERT_NE(cScan, nullptr);
        table = dock->table();
    }

    // Marks `count` annotations on the C-scan and waits for their rows.
    QStringList addAnnotations(int count)
    {
        // The names come in the order of marking. They are the keys by which both the session's
        // annotations and the view's cursor manager know a box, not the short name the table
        // shows, such as AN1.
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << cScan->addSquareBox(-1, true);
        // Waits for the total number of rows, those present before included, and ignores a
        // timeout: a test that depends on the rows asserts rowCount() itself.
        spin([&] { return table->model()->rowCount() >= count; });
        return names;
    }

    // The session's annotation of that name, or null when there is none, which is how the delete
    // tests see that it is gone. hasChild() is asked before the list is indexed. The transaction
    // ends on return, so callers open their own around what they read from the box.
    zor::session::AnnotationBox* annotation(const QString& name)
    {
        zor::param::Transaction guard;
        zor::session::Session& session = annotatedSession(window->fileId());
        return session.annotations.hasChild(name)
                   ? dynamic_cast<zor::session::AnnotationBox*>(session.annotations[name])
                   : nullptr;
    }

    // These three pointers are borrowed from the window that SetUp() found. A test that closes it
    // and puts another in `window` must fetch dock, table and view anew from there.
    AnnotationWidget* dock = nullptr;
    AnnotationTableView* table = nullptr;
    HCScan* cScan = nullptr;
};

} // namespace

TEST_F(SampleAnnotationTest, anEmptyTableHidesItsHeaderAndSaysNoAnnotationsInItalicsInTheInactiveTextColour)
{
    ASSERT_TRUE(spin([&] { return table->isVisible(); }));
    EXPECT_EQ(table->model()->rowCount(), 0);
    // The picture is taken before the header is looked at, so the table has been painted at least
    // once by then.
    const QImage picture = table->grab().toImage();
    EXPECT_FALSE(table->horizontalHeader()->isVisible());
    // Pixels are judged by grey level against this colour, with a tolerance of less than 40 for
    // the blended edges of the glyphs: for an ink of grey 120, the greys 81 to 159 count as text.
    const QColor ink = table->palette().color(QPalette::Inactive, QPalette::Text);
    QFont italic = table->font();
    italic.setItalic(true);
    const QRect text = QFontMetrics(italic).boundingRect(QStringLiteral("No Annotations"));
    // Only the size of the bounding rectangle is used, since its origin is relative to the
    // baseline. The text is centred by the table's size in viewport coordinates and then mapped to
    // the table's, which are those of the picture. In a table 400 wide, a text 100 wide starts at
    // x = 150 of the viewport.
    const QRect expected(table->viewport()->mapTo(
                             table, QPoint((table->width() - text.width()) / 2, (table->height() - text.height()) / 2)),
                         text.size());
    // Ink within three pixels around the expected rectangle counts as inside. A few stray pixels
    // elsewhere are tolerated, but a text drawn off centre, or a header still painted, would push
    // the outside count over its limit.
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAbs(qGray(picture.pixel(x, y)) - qGray(ink.rgb())) < 40)
                (expected.adjusted(-3, -3, 3, 3).contains(x, y) ? inside : outside)++;
    EXPECT_GT(inside, 30) << "the text in the middle";
    EXPECT_LT(outside, 10);
    EXPECT_EQ(table->font().family(), "Liberation Mono");
    EXPECT_EQ(table->font().pointSize(), 8);
    EXPECT_FALSE(table->verticalHeader()->isVisible());
}

TEST_F(SampleAnnotationTest, theRowsShowTheBoxesMarkedOnTheCScanWithTheirMeasures)
{
    const QStringList names = addAnnotations(2);
    ASSERT_EQ(table->model()->rowCount(), 2);
    QAbstractItemModel* model = table->model();
    // All columns are on by default. The count includes the Lock column at 0, and the fixed column
    // numbers used in these tests depend on it.
    ASSERT_EQ(model->columnCount(), 36);
    // The view measures its boxes from its rendering thread.
    EXPECT_TRUE(spin(
        [&] {
            // Opened anew for each poll and released before events are processed again, so the
            // test does not sit in a transaction while it waits for the measures. A text of "--"
            // means there is no measure yet.
            zor::param::Transaction guard;
            zor::session::AnnotationBox* box = annotation(names.at(1));
            return box && box->deltaScanText() != "--";
        },
        10000))
        << "a C-scan box has a scan length";
    QString title;
    QStringList expected[2];
    {
        zor::param::Transaction guard;
        title = cScan->model()->title.get().value();
        for (int row = 0; row < 2; ++row) {
            zor::session::AnnotationBox* box = annotation(names.at(row));
            ASSERT_NE(box, nullptr);
            // The first eight columns in order: Lock, whose cell has a check box and no text, then
            // Name, View, Type, the scan, index and depth lengths, and the area. The texts come
            // from the session's box, so the table is compared with its source and not with fixed
            // numbers.
            expected[row] << "" << box->shortName.get().value() << title << "Box" << box->deltaScanText()
                          << box->deltaIndexText() << box->deltaDepthText() << box->boxArea.contentsString();
        }
    }
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(rowTexts(model, row).mid(0, 8), expected[row]) << row;
    // Column 1 is the short name: two boxes on the same view must not share it.
    EXPECT_NE(expected[0].at(1), expected[1].at(1));
    EXPECT_EQ(model->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    // The header: the titles below, the groups above.
    ASSERT_TRUE(spin([&] { return table->horizontalHeader()->isVisible(); }));
    auto* header = table->extendedHeader();
    // The qualified call asks for the plain one-row header's height, whatever the class of the
    // header overrides. The group row adds 25 pixels to it.
    EXPECT_EQ(header->height(), header->QHeaderView::sizeHint().height() + 25);
    const QImage picture = table->grab().toImage();
    // Ink of the Name cell of each row, on the picture the user sees.
    for (int row = 0; row < 2; ++row) {
        // visualRect() counts from the viewport's corner while the picture is of the whole table,
        // so the rectangle is shifted by the viewport's position, past the header.
        const QRect cell = table->visualRect(model->index(row, 1)).translated(table->viewport()->pos());
        EXPECT_GT(zor::shelltest::inkPixels(picture.copy(cell)), 10) << row;
    }
}

TEST_F(SampleAnnotationTest, theGroupRowSpansTheColumnsOfEachGroupAndSplitsWhenTheyAreMovedApart)
{
    addAnnotations(1);
    ASSERT_TRUE(spin([&] { return table->horizontalHeader()->isVisible(); }));
    auto* header = table->extendedHeader();
    // The groups take the upper half of the header and the titles the lower one; sampling at half
    // / 2 is therefore the middle of the group row.
    const int half = header->height() / 2;
    table->resizeColumnsToContents();
    QApplication::processEvents();
    // A group cell has no border between its columns in the upper half; columns of two groups do.
    auto upperBorderBetween = [&](int left) {
        // Takes a logical column and looks at the edge to its right, whichever column is shown
        // there. With a column starting at 100 and 80 wide, x is 180: the background is read at
        // 174 and compared with the pixels 178 to 181. One that differs is a border. The margin of
        // six pixels keeps the reference clear of the border itself.
        const QImage picture = header->grab().toImage();
        const int x = header->sectionViewportPosition(left) + header->sectionSize(left);
        const QRgb background = picture.pixel(x - 6, half / 2);
        int differing = 0;
        for (int dx = -2; dx <= 1; ++dx)
            differing += picture.pixel(x + dx, half / 2) != background ? 1 : 0;
        return differing > 0;
    };
    // The pairs are one inside a group and one at its end, for two groups, so neither a border
    // drawn everywhere nor one drawn nowhere would pass.
    EXPECT_FALSE(upperBorderBetween(4)) << "Delta Scan and Delta Index share \"Cursor Position\"";
    EXPECT_TRUE(upperBorderBetween(11)) << "\"Cursor Position\" ends at Center True Depth";
    EXPECT_FALSE(upperBorderBetween(0)) << "Lock and Name share the blank cell";
    EXPECT_TRUE(upperBorderBetween(3)) << "the blank cell ends at Type";
    // Moving Max between Delta Scan and Delta Index cuts "Cursor Position" in two.
    header->moveSection(header->visualIndex(12), header->visualIndex(5));
    QApplication::processEvents();
    // The argument is still 4, as logical numbers do not change when a section moves. Column 12,
    // Max, now stands right of Delta Scan, so the edge looked at lies between two groups.
    EXPECT_TRUE(upperBorderBetween(4));
}

TEST_F(SampleAnnotationTest, aClickBringsTheAnnotationIntoViewAsTheCurrentCursorOfItsView)
{
    const QStringList names = addAnnotations(2);
    ASSERT_EQ(table->model()->rowCount(), 2);
    HViewCursorManager& cursors = cScan->cursorManager();
    // The last one added is current; a click on the first row brings the first one back.
    ASSERT_EQ(cursors.currentCursorName(), names.at(1));
    // The table gets the focus first, so that finding it on the C-scan's cell afterwards proves
    // that the click moved it.
    table->setFocus();
    // Column 1 is clicked because column 0 holds the Lock check box.
    const QRect row = table->visualRect(table->model()->index(0, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(cursors.currentCursorName(), names.at(0));
    // The window's own focus, which it keeps while a window of a suite beside is the active one on the server.
    EXPECT_TRUE(spin([&] {
        QWidget* focused = window->focusWidget();
        // The focus is expected on the layout cell around the view. The cell is matched through
        // the id of the view it holds, which is the object name of the view's model.
        auto* item = qobject_cast<LayoutItem*>(focused);
        return item && item->viewId() == cScan->model()->objectName();
    })) << "the C-scan's cell has the focus";

    // A current cursor selects its row, the last element of the path exactly.
    dock->slotCursorChanged(window->fileId(), names.at(1));
    ASSERT_EQ(table->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(table->selectionModel()->selectedRows().first().row(), 1);
    // The name without its last character is a prefix of a real one. It must match no row, and the
    // row selected before must be let go.
    dock->slotCursorChanged(window->fileId(), names.at(1).left(names.at(1).size() - 1));
    EXPECT_TRUE(table->selectionModel()->selectedRows().isEmpty());
}

TEST_F(SampleAnnotationTest, aRowOfAViewNotInTheSheetInFrontChangesNeitherFocusNorCurrentCursor)
{
    // Two boxes, so that the row used below belongs to the one that is not current: a wrong change
    // of cursor would show.
    const QStringList names = addAnnotations(2);
    HViewCursorManager& cursors = cScan->cursorManager();
    ASSERT_EQ(cursors.currentCursorName(), names.at(1));
    // A second, empty sheet in front.
    window->tabWidget()->slotAddTab();
    QApplication::processEvents();
    // The sheet in front is empty and lists no annotations of its own, so the row is given to the
    // dock by hand. An id is the parameter's path from "files" on, without a leading slash.
    dock->setAnnotationIds({QStringLiteral("files/%1/session/annotations/%2").arg(window->fileId(), names.at(0))});
    QWidget* focused = window->focusWidget();
    // Called directly and not through a click, since a mouse press could move the focus by itself
    // and hide what is tested.
    dock->selectCursor(table->model()->index(0, 1));
    EXPECT_EQ(cursors.currentCursorName(), names.at(1));
    EXPECT_EQ(window->focusWidget(), focused);
}

TEST_F(SampleAnnotationTest, theContextMenuDeletesTheBoxUnderTheMouseAndOffersTheCommands)
{
    const QStringList names = addAnnotations(2);
    ASSERT_EQ(table->model()->rowCount(), 2);
    // The cell is measured while both rows are there. The same point, in viewport and in global
    // coordinates, goes into the event below.
    const QRect cell = table->visualRect(table->model()->index(0, 1));
    table->selectRow(0);
    const QStringList overCell = menuEntries(
        [&] {
            // The event is sent to the viewport and not to the table, as Qt does for a real right
            // click in a scroll area; its position is then in the viewport's coordinates, like
            // visualRect().
            QContextMenuEvent event(QContextMenuEvent::Mouse, cell.center(),
                                    table->viewport()->mapToGlobal(cell.center()));
            QApplication::sendEvent(table->viewport(), &event);
        },
        QStringLiteral("Delete annotation"));
    EXPECT_EQ(overCell, (QStringList{"Delete annotation", "Annotations Columns...", "Defect Zone...",
                                     "&Export Annotation table to CSV..."}));
    // The deletion is followed through each place that knows the box: the table's row, the
    // session's annotation and the view's cursor. The second box must survive in the session.
    EXPECT_TRUE(spin([&] { return table->model()->rowCount() == 1; }));
    EXPECT_EQ(annotation(names.at(0)), nullptr) << "the session annotation went with the view box";
    EXPECT_EQ(cScan->cursorManager().indexOfCursor(names.at(0)), -1);
    EXPECT_NE(annotation(names.at(1)), nullptr);

    // Five pixels above the viewport's lower edge, under the one row left. With no cell there the
    // menu has nothing to delete and offers only the commands on the table as a whole.
    const QPoint below(5, table->viewport()->height() - 5);
    const QStringList belowRows = menuEntries([&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, below, table->viewport()->mapToGlobal(below));
        QApplication::sendEvent(table->viewport(), &event);
    });
    EXPECT_EQ(belowRows,
              (QStringList{"Annotations Columns...", "Defect Zone...", "&Export Annotation table to CSV..."}));
}

TEST_F(SampleAnnotationTest, theExportWritesTheTableAndTheFileMenuEntryWorksBeforeAnyContextMenu)
{
    const QStringList names = addAnnotations(1);
    QString name;
    QString deltaScan;
    {
        zor::param::Transaction guard;
        zor::session::AnnotationBox* box = annotation(names.at(0));
        ASSERT_NE(box, nullptr);
        // The comma in the comment is deliberate: it would split the cell in two if the export
        // wrote the text bare.
        box->setAnnotationText(QStringLiteral("crack, 2 mm"), 0);
        name = box->shortName.get().value();
        deltaScan = box->deltaScanText();
        guard.validateAndCommitOrCancel();
    }
    const QString path = sample.dir.filePath(QStringLiteral("annotations.csv"));
    dock->exportAnnotCSV(path);
    const QByteArray rows = zor::shelltest::bytesOf(path);
    // From here on `table` is a position in the file's bytes and hides the fixture's member of
    // that name. The search string spans two lines, so it also fixes that the column titles follow
    // the section's title directly.
    const int table = rows.indexOf("#Annotation Table :\nName,View,Type,");
    ASSERT_NE(table, -1) << rows.constData();
    // Skips two line ends from there: the inner search finds the end of the section's title, the
    // outer one the end of the column titles, and the byte after that starts the first data row.
    const QByteArray row = rows.mid(rows.indexOf('\n', rows.indexOf('\n', table) + 1) + 1);
    EXPECT_TRUE(row.startsWith((name + "," + cScan->model()->title.get().value() + ",Box," + deltaScan + ",").toUtf8()))
        << row.constData();
    // The comment stands between backslashes, which keeps its comma from reading as a separator.
    // The three commas after it are the three remaining cells, all empty.
    EXPECT_NE(row.indexOf(",\\crack, 2 mm\\,,,\n"), -1) << row.constData();

    // The menu's action opens the save dialog with the table's suffix.
    QString proposed;
    // Replaces the file dialog, so that no real one blocks the test. The lambda captures nothing
    // and hands the proposed path out through a property of the application; it returns no path,
    // so the export has nowhere to write.
    zor::config::CSVDoc::setFileDialog([](bool, QWidget*, const QString&, const QString& start, const QString&) {
        qApp->setProperty("annotationCsvStart", start);
        return QString();
    });
    window->actions().action(QStringLiteral("export_annotation_csv"))->trigger();
    // The hook is static and would otherwise answer the file dialogs of later tests too.
    zor::config::CSVDoc::setFileDialog(nullptr);
    proposed = qApp->property("annotationCsvStart").toString();
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("AnnotationTable.csv"))) << qPrintable(proposed);
}

TEST_F(SampleAnnotationTest, aCommentTypedInItsCellIsKeptAsThatAnnotationsText)
{
    const QStringList names = addAnnotations(1);
    QAbstractItemModel* model = table->model();
    // Column 33 is the second comment. Comment texts are counted from 0 in the box, so what is
    // typed here must arrive as annotationText(1).
    const QModelIndex comment2 = model->index(0, 33);
    table->setCurrentIndex(model->index(0, 1));
    table->edit(comment2);
    // The cell's editor is the widget that takes the focus from the table. Typing before it has
    // done so would send the keys to the table instead.
    ASSERT_TRUE(spin([&] { return window->focusWidget() && window->focusWidget() != table; }));
    QTest::keyClicks(window->focusWidget(), QStringLiteral("porosity"));
    QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    // The delegate commits from the event loop.
    EXPECT_TRUE(spin([&] { return model->index(0, 33).data().toString() == "porosity"; }));
    {
        zor::param::Transaction guard;
        zor::session::AnnotationBox* box = annotation(names.at(0));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->annotationText(1), "porosity");
        // The first comment must stay empty: a column mapped to the wrong text would show here.
        EXPECT_EQ(box->annotationText(0), "");
    }
    EXPECT_EQ(model->index(0, 33).data().toString(), "porosity");
}

TEST_F(SampleAnnotationTest, uncheckingAColumnInAnnotationsColumnsRemovesItFromTheTableWhileTheDialogStaysOpen)
{
    addAnnotations(1);
    ASSERT_EQ(table->model()->columnCount(), 36);
    // The results start at values the expectations below reject, so the test fails instead of
    // passing unnoticed if the dialog is not found.
    int columnsWhileOpen = -1;
    QString title;
    QSize size;
    bool groupHasCheck = true;
    int leafCheck = -1;
    bool definitionHasCheck = true;
    QString definition;
    // Armed before showPrefs(), which does not return while the modal dialog is open; the timer
    // fires inside the dialog's own event loop. Nothing is asserted in there: the values are
    // carried out and compared afterwards.
    QTimer::singleShot(100, [&] {
        auto* dialog = qobject_cast<AnnotationPreferenceDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle() + "|" + dialog->objectName();
        size = dialog->size();
        QAbstractItemModel* model = dialog->treeView()->model();
        QStringList groups;
        for (int r = 0; r < model->rowCount(); ++r)
            groups << model->index(r, 0).data().toString();
        title += "|" + groups.join(",");
        // In the tree, column 0 is the label, column 1 the check box and column 2 the definition.
        // Group rows have no check state, hence the question whether the role's value is valid at
        // all.
        groupHasCheck = model->index(0, 1).data(Qt::CheckStateRole).isValid();
        const QModelIndex general = model->index(0, 0);
        if (model->rowCount(general) > 0) {
            leafCheck = model->index(0, 1, general).data(Qt::CheckStateRole).toInt();
            definitionHasCheck = model->index(0, 2, general).data(Qt::CheckStateRole).isValid();
            definition = model->index(0, 2, general).data().toString();
        }
        // The third group, Cursor Measurements. The entry is searched by its label and not by a
        // row number, so the order within the group does not matter.
        const QModelIndex measures = model->index(2, 0);
        for (int r = 0; r < model->rowCount(measures); ++r)
            if (model->index(r, 0, measures).data().toString() == "Mean")
                model->setData(model->index(r, 1, measures), Qt::Unchecked, Qt::CheckStateRole);
        // The count is taken while the dialog is still open, which is the point of the test: the
        // column has to go at once and not when the dialog closes.
        spin([&] { return table->model()->columnCount() == 35; }, 2000);
        columnsWhileOpen = table->model()->columnCount();
        // Without this click the dialog would stay open and showPrefs() below would not return.
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == "Close")
                button->click();
    });
    dock->showPrefs();
    EXPECT_EQ(title, "Annotations Columns|annotpreferenceDialog|General,Cursor Position,Cursor Measurements,Defect "
                     "Measurements");
    EXPECT_EQ(size, QSize(500, 500));
    EXPECT_FALSE(groupHasCheck);
    EXPECT_EQ(leafCheck, Qt::Checked) << "the View column is on";
    EXPECT_FALSE(definitionHasCheck);
    EXPECT_EQ(definition, "Name of the view where the annotation was marked");
    EXPECT_EQ(columnsWhileOpen, 35);
    EXPECT_EQ(rowTexts(table->model(), 0).size(), 35);
    {
        zor::param::Transaction guard;
        // Switches the Mean column on again through the preference itself. Besides tidying up for
        // later tests, this checks that the table follows a change that does not come from the
        // dialog.
        columnPreferences().annotationPrefs.cursorMeasPrefs.defectMeanPref.setValue(zor::BaseType<bool>(true));
        guard.validateAndCommitOrCancel();
    }
    EXPECT_TRUE(spin([&] { return table->model()->columnCount() == 36; }));
}

TEST_F(SampleAnnotationTest, theDefectZoneDockShowsTheAmplitudeSettingsOfTheChosenDetectionMode)
{
    auto* dialog = qobject_cast<AnnotationPropertyDialog*>(window->defectZoneDock()->widget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Defect Zone");
    EXPECT_EQ(dialog->bondingView()->objectName(), "Bonding properties");
    EXPECT_EQ(dialog->bondingView()->height(), 30);
    EXPECT_EQ(dialog->thicknessView()->height(), 60);
    EXPECT_GE(dialog->amplitudeView()->minimumHeight(), 90);
    // The settings each view lists, by their parameters' names.
    auto rowsOf = [](ParamTreeView* view) {
        QStringList rows;
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            // The parameter behind a row is read from the model's role. A row without one yields
            // an empty name, which shows up as a difference in the lists compared.
            auto* p = view->model()->index(r, 0).data(zor::param::Model::ParamRole).value<zor::param::Param*>();
            zor::param::Transaction guard;
            // A setting with a display unit is shown through its "_ui" companion.
            QString name = p ? p->objectName() : QString();
            if (name.endsWith(QLatin1String("_ui")))
                name.chop(3);
            // After the suffix is cut, "annotationMinDepth_ui" is listed as "annotationMinDepth",
            // so the lists do not depend on which settings have a display unit.
            rows << name;
        }
        return rows;
    };
    auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("amplDetectionMode"));
    ASSERT_NE(combo, nullptr);
    zor::config::File* file = zor::shelltest::fileWithId(window->fileId());
    ASSERT_NE(file, nullptr);
    auto& mode = file->config().inspection().annotationDefectAmplDef;
    // Read before the mode is first changed, so it is what the dialog built by itself. It serves
    // as the reference for the return to mode 0, and its content is checked at the end.
    const QStringList dbRows = rowsOf(dialog->amplitudeView());
    EXPECT_EQ(rowsOf(dialog->thicknessView()), (QStringList{"annotationMinDepth", "annotationMaxDepth"}));
    EXPECT_EQ(rowsOf(dialog->bondingView()), QStringList{"bondingRatioReference"});
    // The combo's index is the mode's value: choosing entry 1 must write 1 into the file's
    // configuration and refill the amplitude view.
    combo->setCurrentIndex(1);
    {
        zor::param::Transaction guard;
        EXPECT_EQ(int(mode.get().value()), 1);
    }
    EXPECT_EQ(combo->currentText(), "%FSH");
    const QStringList fshRows{"annotationAmplAbsolute", "annotationMinAmpl", "annotationMaxAmpl"};
    EXPECT_EQ(rowsOf(dialog->amplitudeView()), fshRows);
    combo->setCurrentIndex(0);
    {
        zor::param::Transaction guard;
        EXPECT_EQ(int(mode.get().value()), 0);
    }
    EXPECT_EQ(rowsOf(dialog->amplitudeView()), dbRows);
    EXPECT_EQ(dbRows, (QStringList{"annotationDbInverted", "annotationdbAtt"})) << "mode 0 at build fills the dB pair";
    // A new dialog for a file in mode 1 opens on "%FSH".
    combo->setCurrentIndex(1);
    // Built while the file is in mode 1. A dialog that always started on its first entry would be
    // caught here.
    AnnotationPropertyDialog again(window, window->fileId());
    EXPECT_EQ(again.findChild<QComboBox*>(QStringLiteral("amplDetectionMode"))->currentText(), "%FSH");
    EXPECT_EQ(rowsOf(again.amplitudeView()), fshRows);
    combo->setCurrentIndex(0);

    // Hidden first, so that the menu action is seen to bring the dock back.
    window->defectZoneDock()->hide();
    window->actions().action(QStringLiteral("edit_annotproperties"))->trigger();
    EXPECT_TRUE(spin([&] { return window->defectZoneDock()->isVisible(); }));
}

TEST_F(SampleAnnotationTest, aRowWithoutABoxInItsViewLeavesTheCurrentCursorAlone)
{
    const QStringList names = addAnnotations(1);
    HViewCursorManager& cursors = cScan->cursorManager();
    // A cursor other than the last one is current: the box, the last added, would come back as current anyway.
    ASSERT_GT(cursors.count(), 1);
    cursors.setCurrentCursor(0);
    const QString current = cursors.currentCursorName();
    ASSERT_NE(current, names.at(0));
    QString path;
    {
        zor::param::Transaction guard;
        zor::session::CursorList& list = annotatedSession(window->fileId()).annotations;
        list.beginModifyChildren();
        // An annotation made in the session alone: it names the C-scan as its view, but no box was
        // added to the view. The constructor gets the list as its parent, which is why it runs
        // between beginModifyChildren() and endModifyChildren() and nothing is deleted here.
        auto* orphan = new zor::session::AnnotationBox(&list, QStringLiteral("orphan"), -1, zor::enums::CursorType::BOX,
                                                       zor::cursor::MoveProperties(), cScan->model()->objectName());
        list.endModifyChildren();
        // Drops the first character of the path, as the dock's ids start without a slash.
        path = orphan->path().mid(1);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_EQ(cursors.indexOfCursor(QStringLiteral("orphan")), -1) << "no view box of that name";
    dock->setAnnotationIds({path});
    ASSERT_TRUE(spin([&] { return table->model()->rowCount() == 1; }));
    // The view is found but the name is not among its cursors. The current cursor must then stay
    // the first one, and not jump to the last added.
    dock->selectCursor(table->model()->index(0, 1));
    EXPECT_EQ(cursors.currentCursorName(), current);
}

// A box whose far corner is moved: the table on the screen shows its new measures as soon as the view has measured
// it, without a click in the table.
TEST_F(SampleAnnotationTest, aMovedBoxsRowShowsItsNewMeasuresOnTheScreenAsSoonAsTheyArePublished)
{
    const QString name = addAnnotations(1).first();
    QAbstractItemModel* model = table->model();
    ASSERT_EQ(model->rowCount(), 1);
    // The box's measures as the session has them now, in the order of the table's columns 4 to 7;
    // an empty list if the box is gone.
    const auto measured = [&] {
        zor::param::Transaction guard;
        zor::session::AnnotationBox* box = annotation(name);
        return box ? QStringList{box->deltaScanText(), box->deltaIndexText(), box->deltaDepthText(),
                                 box->boxArea.contentsString()}
                   : QStringList();
    };
    // What the server shows of the table against what the table would paint now.
    QWidget* cells = table->viewport();
    // Both pictures are brought to one pixel format, so that only their content can differ. grab()
    // paints from the model as it is now, without touching the screen: an inequality means the
    // screen still shows something older. A screen picture that could not be taken counts as not
    // up to date.
    const auto upToDate = [&] {
        const QImage shown = zor::shelltest::onScreen(cells).convertToFormat(QImage::Format_RGB32);
        const QImage fresh = cells->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return !shown.isNull() && shown == fresh;
    };
    // The start has to be settled: the box measured, the model reading those measures and the
    // screen showing them. Otherwise a late first repaint could pass for the one the move must
    // cause.
    ASSERT_TRUE(
        spin([&] { return measured().value(0) != "--" && rowTexts(model, 0).mid(4, 4) == measured() && upToDate(); },
             10000));
    const QStringList before = measured();
    const QImage shownBefore = zor::shelltest::onScreen(cells);
    {
        zor::param::Transaction guard;
        zor::session::AnnotationBox* box = annotation(name);
        ASSERT_NE(box, nullptr);
        // Only point 3 moves, so the box changes its extent and not just its place, and the
        // lengths must read differently.
        box->moveProperties().offsetHorizontal(box->point[3u], -20.0);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // This looks at the session and not at the table, which separates a view that did not measure
    // from a table that did not repaint.
    ASSERT_TRUE(spin([&] { return measured() != before; }, 10000)) << "the box is measured again";
    // Both conditions are needed. The screen could agree with a model that still holds the old
    // texts, so it must also differ from the picture taken before the move.
    EXPECT_TRUE(spin([&] { return upToDate() && zor::shelltest::onScreen(cells) != shownBefore; }, 5000))
        << "the table on the screen reads the box's new " << qPrintable(measured().join(", "));
}

// "Delete annotation" on a locked annotation keeps it and says it is locked, as the view's own delete does; unlocked,
// the same entry deletes it.
TEST_F(SampleAnnotationTest, theTablesDeleteOnALockedAnnotationKeepsItAndSaysItIsLocked)
{
    const QStringList names = addAnnotations(2);
    ASSERT_EQ(table->model()->rowCount(), 2);
    // Writes the lock in a transaction of its own, committed before the menu is opened. The
    // assertions in it leave only the lambda, not the test.
    const auto setLocked = [&](bool locked) {
        zor::param::Transaction guard;
        zor::session::AnnotationBox* box = annotation(names.at(0));
        ASSERT_NE(box, nullptr);
        box->locked.setValue(zor::BaseType<bool>(locked));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    };
    // Used twice, locked and unlocked, so that the lock is the only difference between the two
    // runs. The cell is measured on each call.
    const auto deleteFirstRow = [&] {
        const QRect cell = table->visualRect(table->model()->index(0, 1));
        table->selectRow(0);
        menuEntries(
            [&] {
                QContextMenuEvent event(QContextMenuEvent::Mouse, cell.center(),
                                        table->viewport()->mapToGlobal(cell.center()));
                QApplication::sendEvent(table->viewport(), &event);
            },
            QStringLiteral("Delete annotation"));
    };
    setLocked(true);
    // Cleared so that the one message counted below can only come from this deletion.
    shown.messages.clear();
    deleteFirstRow();
    EXPECT_TRUE(spin([&] { return !shown.messages.isEmpty(); }));
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages.at(0).icon, int(QMessageBox::Information));
    EXPECT_EQ(shown.messages.at(0).title, QStringLiteral("Deleting annotation"));
    EXPECT_EQ(shown.messages.at(0).text,
              QStringLiteral("This annotation is locked: clear \"Lock\" in its menu to delete it."));
    // Cleared again, so that the check at the end sees only what the second deletion says.
    shown.messages.clear();
    EXPECT_EQ(table->model()->rowCount(), 2);
    EXPECT_NE(annotation(names.at(0)), nullptr);
    EXPECT_NE(cScan->cursorManager().indexOfCursor(names.at(0)), -1);

    setLocked(false);
    deleteFirstRow();
    EXPECT_TRUE(spin([&] { return table->model()->rowCount() == 1; }));
    EXPECT_EQ(annotation(names.at(0)), nullptr);
    // Gives a message still waiting in the event queue the chance to appear before the list is
    // found empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.messages.isEmpty());
}

namespace {

// A finding as the user reads it in its row, and where its box stands.
struct Finding
{
    QString view;
    QString comment;
    // Eight numbers once filled: for point 0 and then point 3 the scan encoder, the focal law and
    // the coordinates 0 and 2. Two opposite corners are enough to fix the box.
    QList<double> corners;
};

} // namespace

// AN1 marked on the C-scan and AN2 on the S-scan, each with its comment: after File > Save and a reopening, and after
// a session is saved and loaded, each name comes back on its own view's row with its own comment and its box where
// it was drawn, though the reopened sheet builds the S-scan first.
TEST_F(SampleAnnotationTest, eachAnnotationKeepsItsNameWithItsViewCommentAndBoxThroughASaveAndASession)
{
    auto* fan = zor::shelltest::viewOf<zor::view::HSLScan>(window);
    ASSERT_NE(fan, nullptr);
    // The order decides the names: the box on the C-scan is made first and becomes AN1, the one on
    // the S-scan AN2.
    for (HView* view : {static_cast<HView*>(cScan), static_cast<HView*>(fan)}) {
        const QString name = view->addSquareBox(-1, true);
        ASSERT_FALSE(name.isEmpty());
        view->cursorManager().cursorAt(view->cursorManager().indexOfCursor(name))->updateGeometry();
    }
    ASSERT_TRUE(spin([&] { return table->model()->rowCount() == 2; }));
    QAbstractItemModel* model = table->model();
    int commentColumn = -1;
    // Stops at the first column whose title contains "Comment". The number is used again after
    // each reloading.
    for (int c = 0; c < model->columnCount() && commentColumn < 0; ++c)
        if (model->headerData(c, Qt::Horizontal).toString().contains(QStringLiteral("Comment")))
            commentColumn = c;
    ASSERT_GE(commentColumn, 0);
    const QHash<QString, QString> comments{{QStringLiteral("AN1"), QStringLiteral("crack on the C-scan")},
                                           {QStringLiteral("AN2"), QStringLiteral("porosity on the S-scan")}};
    // The comment is chosen by the name in the row's column 1, so it reaches the right annotation
    // whatever order the rows are in.
    for (int row = 0; row < 2; ++row)
        ASSERT_TRUE(model->setData(model->index(row, commentColumn),
                                   comments.value(model->index(row, 1).data().toString()), Qt::EditRole));

    // The rows as they read, and the corners of the box of each name.
    const auto findings = [&] {
        // Keyed by the short name and sorted by it, so two listings compare alike even if the rows
        // come in another order. View and comment are read from the table, the corners from the
        // session; the short name joins the two.
        QMap<QString, Finding> found;
        // Fetched through `window` on each call, because the test replaces the window twice and
        // the fixture's table belongs to the first one.
        QAbstractItemModel* rows = window->annotationDock()->table()->model();
        for (int row = 0; row < rows->rowCount(); ++row) {
            Finding& f = found[rows->index(row, 1).data().toString()];
            f.view = rows->index(row, 2).data().toString();
            f.comment = rows->index(row, commentColumn).data().toString();
        }
        zor::param::Transaction guard;
        for (zor::param::Param* child : annotatedSession(window->fileId()).annotations.children()) {
            // Children that are not boxes, or that the table does not list, are passed over: the
            // table's rows decide which findings there are.
            auto* box = dynamic_cast<zor::session::AnnotationBox*>(child);
            if (!box || !found.contains(box->shortName.get().value()))
                continue;
            QList<double>& corners = found[box->shortName.get().value()].corners;
            for (unsigned p : {0u, 3u})
                corners << box->point[p]->scanEncoder() << double(box->point[p]->focalLaw())
                        << box->point[p]->scanCoordinate(0) << box->point[p]->scanCoordinate(2);
        }
        return found;
    };
    QString cTitle;
    QString sTitle;
    {
        zor::param::Transaction guard;
        cTitle = cScan->model()->title.get().value();
        sTitle = fan->model()->title.get().value();
    }
    // With equal titles the check of each finding's view could not tell the two apart.
    ASSERT_NE(cTitle, sTitle);
    const QMap<QString, Finding> before = findings();
    ASSERT_EQ(before.keys(), (QStringList{QStringLiteral("AN1"), QStringLiteral("AN2")}));
    ASSERT_EQ(before.value("AN1").view, cTitle);
    ASSERT_EQ(before.value("AN2").view, sTitle);
    ASSERT_EQ(before.value("AN1").comment, comments.value("AN1"));
    ASSERT_EQ(before.value("AN2").comment, comments.value("AN2"));
    ASSERT_EQ(before.value("AN1").corners.size(), 8);
    ASSERT_EQ(before.value("AN2").corners.size(), 8);

    // Called once after each way back. An assertion failing in here leaves only the lambda, so the
    // second way is still tried; the trace tells which of them failed.
    const auto expectSameFindings = [&](const char* when) {
        SCOPED_TRACE(when);
        window->annotationDock()->show();
        QAbstractItemModel* rows = window->annotationDock()->table()->model();
        ASSERT_TRUE(spin([&] { return rows->rowCount() == 2; }, 10000));
        const QMap<QString, Finding> after = findings();
        ASSERT_EQ(after.keys(), before.keys());
        for (const QString& name : before.keys()) {
            SCOPED_TRACE(qPrintable(name));
            EXPECT_EQ(after.value(name).view.toStdString(), before.value(name).view.toStdString());
            EXPECT_EQ(after.value(name).comment.toStdString(), before.value(name).comment.toStdString());
            ASSERT_EQ(after.value(name).corners.size(), 8);
            for (int i = 0; i < 8; ++i)
                EXPECT_NEAR(after.value(name).corners.at(i), before.value(name).corners.at(i), 1e-6) << i;
        }
    };
    // Removes its directory when it goes out of scope, so it has to live until the end of the
    // test: the copy and the session file are both in it.
    QTemporaryDir folder;
    const QString copy = QFileInfo(folder.filePath(QStringLiteral("findings.duzozi"))).absoluteFilePath();
    ASSERT_TRUE(window->saveFileTo(QFileInfo(copy), window->fileId()));
    // After this the pointers taken from the first window, such as cScan, fan and model, are not
    // used again. Only values read before are compared.
    zor::shelltest::closeEveryWindowAndFile();
    window = zor::shelltest::openSampleWindow(copy);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    expectSameFindings("after the file is opened again");

    const QString session = folder.filePath(QStringLiteral("findings.utsession"));
    // The session is saved from the reopened copy, so the findings reach the last check through
    // both ways, one after the other.
    window->saveSessionTo(session);
    ASSERT_TRUE(QFileInfo::exists(session));
    zor::shelltest::closeEveryWindowAndFile();
    window = zor::shelltest::showSampleWindow();
    ASSERT_NE(window, nullptr);
    window->loadSession(session);
    ASSERT_FALSE(window->fileId().isEmpty());
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    expectSameFindings("after the session is loaded");
}

// Toggle Units turns every length the user reads: the annotation table's columns, its area among them, and the
// labels of every ruler of a length, the first one carrying the unit. A ruler is drawn as one labelled in inches
// from the same values is.
TEST_F(SampleAnnotationTest, toggleUnitsTurnsTheAreaAndEveryRulersLabelsIntoInches)
{
    const QStringList names = addAnnotations(1);
    ASSERT_EQ(table->model()->rowCount(), 1);
    ASSERT_TRUE(spin(
        [&] {
            zor::param::Transaction guard;
            zor::session::AnnotationBox* box = annotation(names.at(0));
            return box && box->deltaScanText() != "--";
        },
        10000));
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    // The rulers of lengths, in millimetres first.
    QList<Ruler*> rulers;
    // Collected while the rulers are still in millimetres: the same ones are followed through the
    // switch. Hidden rulers and those of other units, which need not change, are left out.
    for (Ruler* ruler : window->findChildren<Ruler*>())
        if (ruler->isVisible() && ruler->unit() == zor::datatype::Millimetre)
            rulers << ruler;
    ASSERT_GE(rulers.size(), 3) << "the sectorial view's depth and surface, the C-scan's scan axis";
    // Kept as a number from before the switch, in square millimetres, as the value the inch text
    // is checked against.
    double area = 0;
    {
        zor::param::Transaction guard;
        area = annotation(names.at(0))->boxArea.get().value();
    }
    ASSERT_GT(area, 0);
    const int areaColumn = 7;
    ASSERT_TRUE(table->model()->index(0, areaColumn).data().toString().endsWith(QStringLiteral(" mm²")))
        << qPrintable(table->model()->index(0, areaColumn).data().toString());

    // Switches the units back when the test ends, also when an assertion returns early. The slot
    // is a toggle, so it has to run exactly once for the one call below; otherwise later tests
    // would start in inches.
    struct BackToMillimetres
    {
        ZentrelMainWindow* window;
        ~BackToMillimetres() { window->slotToggleUnits(); }
    } back{window};
    window->slotToggleUnits();
    ASSERT_TRUE(spin([&] {
        // The table's texts are expected to follow from the event loop, so the length column is
        // polled until it reads in inches; the area is read only after that.
        QCoreApplication::processEvents();
        return table->model()->index(0, 4).data().toString().endsWith(QStringLiteral(" in"));
    })) << qPrintable(table->model()->index(0, 4).data().toString());
    const QString areaText = table->model()->index(0, areaColumn).data().toString();
    ASSERT_TRUE(areaText.endsWith(QStringLiteral(" in²"))) << qPrintable(areaText);
    // Cuts the four characters of the unit, the space among them. A text of "0.155 in²" leaves
    // "0.155", which has 5 - 1 - 1 = 3 decimals.
    const QString number = areaText.left(areaText.size() - 4);
    const int decimals = number.size() - number.indexOf(QLatin1Char('.')) - 1;
    // A square inch is 25.4 × 25.4 = 645.16 mm². The tolerance is half a unit of the last decimal
    // shown: 100 mm² is 0.1550003 in², and a text of 0.155 may be off by 0.0005.
    EXPECT_NEAR(number.toDouble(), area / 645.16, 0.5 * std::pow(10.0, -decimals) + 1e-9) << qPrintable(areaText);

    ASSERT_TRUE(spin([&] {
        for (Ruler* ruler : rulers)
            if (ruler->unit() != zor::datatype::Inch)
                return false;
        return true;
    }));
    QCoreApplication::processEvents();
    for (Ruler* ruler : rulers) {
        // Taken before the unit is touched below, so it is what the toggle alone left on the
        // ruler.
        const QImage shown = ruler->grab().toImage();
        // The same ruler labelled in inches, drawn again.
        const int unit = ruler->unit();
        // Going through millimetres makes the next call a real change even on a ruler that is
        // already in inches, so its labels are set anew.
        ruler->setUnit(zor::datatype::Millimetre);
        ruler->setUnit(zor::datatype::Inch);
        const QImage inInches = ruler->grab().toImage();
        // Puts back the unit the ruler had, so the comparison leaves no trace on it.
        ruler->setUnit(unit);
        EXPECT_EQ(unit, zor::datatype::Inch) << qPrintable(ruler->objectName());
        EXPECT_TRUE(shown == inInches) << qPrintable(ruler->objectName()) << " from " << ruler->startValue() << " to "
                                       << ruler->endValue();
        // Catches a ruler that took the new unit but kept its old values: a span of 254 mm must
        // have become 10. The absolute value allows for rulers that run backwards.
        EXPECT_LT(std::abs(ruler->endValue() - ruler->startValue()), 20.0) << "a span in inches";
    }
}
