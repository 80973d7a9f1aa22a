/*
 * Checks the measurement cell, which keeps an ordered list of reading paths from one file's pool
 * and shows them in a table. The fixture opens a file with three readings, and load() binds a cell
 * to it through a view record and a context, as most tests need before a selector exists. Buttons,
 * row selections and drops then change the list, and the tests compare both the stored paths and
 * the names shown. Changes to readings or to the selector go through a Transaction that is
 * committed.
 */
#include "zentrelW6/frame/LayoutItemMeasurement.h"

#include "commonUI/ParamTreeView.h"
#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "config/inspection/MeasValue.h"
#include "config/inspection/MeasureItemSelection.h"
#include "layout/doc/StViewInfo.h"
#include "param/Transaction.h"

#include <QDataStream>
#include <QDropEvent>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using zor::param::Transaction;

// Drags end in a nested loop: the tests hand the drop to the handler.
class DropTarget : public LayoutItemMeasurement
{
public:
    using LayoutItemMeasurement::dropEvent;
};

// Turns a list into one string, so that a failed comparison prints both lists in readable form. An
// empty list and a list of one empty string both give an empty result.
std::string joined(const QStringList& list)
{
    return list.join(QLatin1Char('|')).toStdString();
}

// Builds the payload of a drag. QDataStream writes a 32-bit count first and then each string with
// its own length, the layout that the damaged payloads in the drop tests break.
QByteArray pathBytes(const QStringList& paths)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << paths;
    return bytes;
}

QDomDocument optionsWith(const QString& xml)
{
    QDomDocument document;
    document.setContent(xml);
    return document;
}

// An open "plate.duzozi" whose pool holds A, B and C, and a cell bound to it.
class LayoutItemMeasurementTest : public ::testing::Test
{
protected:
    // Fills the pool before any cell is loaded. The file name and the readings are set in one
    // Transaction and committed together.
    LayoutItemMeasurementTest()
        : open(QStringLiteral("measFile"), QStringLiteral("arvixplus"))
    {
        Transaction guard;
        // The path need not exist on disk, as only its last part, plate.duzozi, is looked for in
        // the cell's title.
        open.file->setValue(QFileInfo(QStringLiteral("/data/welds/plate.duzozi")));
        auto& pool = open.file->measurementsPool();
        // New children are added between beginModifyChildren and endModifyChildren, which bracket
        // the change as one step.
        pool.beginModifyChildren();
        for (const char* name : {"A", "B", "C"}) {
            // The pool is the parent of the reading. The list keeps the pointer as well, in the
            // order A, B, C, so values[1] is B and values[2] is C.
            auto* value = new MeasValue(&pool, QString::fromLatin1(name), QStringLiteral("Reading %1").arg(name));
            values << value;
        }
        pool.endModifyChildren();
        guard.validateAndCommitOrCancel();
    }

    // The full path under which the cell lists a reading: B becomes
    // /files/measFile/measurementsPool/B. Saved options hold only the last part.
    QString path(const char* name) const
    {
        return QStringLiteral("/files/measFile/measurementsPool/") + QString::fromLatin1(name);
    }

    // Loads a cell the way a stored layout does. The cell takes its file from the context and not
    // from the record: with contextFile "gone" it stays without a selector, although the record
    // still names measFile.
    std::unique_ptr<DropTarget> load(const QString& optionsXml = QString(),
                                     const QString& contextFile = QStringLiteral("measFile"))
    {
        auto item = std::make_unique<DropTarget>();
        StViewInfo record;
        record.className = QStringLiteral("LayoutItemMeasurement");
        record.configName = QStringLiteral("measFile");
        record.subType = 3;
        // An empty string leaves the record's options as a default document, the case of a record
        // that carries none.
        if (!optionsXml.isEmpty())
            record.options = optionsWith(optionsXml);
        StLayoutContext context;
        context.configName = contextFile;
        item->loadViewInfo(&record, context);
        return item;
    }

    // Stands for the user's choice in the selector. It needs a cell loaded for an open file, since
    // selector() is null otherwise.
    static void select(LayoutItemMeasurement& item, QString value)
    {
        Transaction guard;
        item.selector()->setValue(value);
        guard.validateAndCommitOrCancel();
    }

    // Passes the bytes to the handler as a copy drop of the cell's path type. The caller may leave
    // accepted out when the answer does not matter.
    static void drop(DropTarget& item, const QByteArray& bytes, bool* accepted = nullptr)
    {
        QMimeData mime;
        mime.setData(QString::fromLatin1(LayoutItemMeasurement::pathMimeType), bytes);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Cleared first, so that an accepted event can only be the handler's answer.
        event.setAccepted(false);
        item.dropEvent(&event);
        if (accepted)
            *accepted = event.isAccepted();
    }

    // Selects the row of the table showing that path.
    static void selectRow(LayoutItemMeasurement& item, int row)
    {
        // select() changes the selection but not the current index, so a current index read later
        // tells what the cell itself did.
        QAbstractItemModel* model = item.poolView()->model();
        item.poolView()->selectionModel()->select(model->index(row, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // The long names the table shows, top to bottom.
    static std::string shownNames(LayoutItemMeasurement& item)
    {
        QStringList names;
        QAbstractItemModel* model = item.poolView()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data().toString();
        return joined(names);
    }

    // Keeps the file open for the whole test; the readings that values points to are children of
    // its pool.
    const zor::config::test::OpenFile open;
    QList<MeasValue*> values;
};

TEST_F(LayoutItemMeasurementTest, aNewCellIsFramedTitledMeasurementsAndHasItsViewsAndButtons)
{
    LayoutItemMeasurement item;
    EXPECT_EQ(item.className(), QStringLiteral("LayoutItemMeasurement"));
    EXPECT_EQ(item.containerClassName(), QStringLiteral("LayoutFrame"));
    EXPECT_EQ(item.title(), QStringLiteral("Measurements"));
    EXPECT_EQ(item.minimumHeight(), 100);
    EXPECT_TRUE(item.acceptDrops());
    EXPECT_EQ(item.poolView()->objectName(), QStringLiteral("measpool_tab"));
    EXPECT_EQ(item.selectionView()->objectName(), QStringLiteral("meassel_tab"));
    EXPECT_EQ(item.selectionView()->height(), 32);
    EXPECT_EQ(item.poolView()->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(item.poolView()->dragDropMode(), QAbstractItemView::NoDragDrop);
    for (QPushButton* button : {item.addButton(), item.removeButton(), item.upButton(), item.downButton()}) {
        // The buttons have no text, so an icon that failed to load would leave them blank.
        EXPECT_FALSE(button->icon().pixmap(16, 16).isNull());
        EXPECT_TRUE(button->text().isEmpty());
    }
    auto* group = item.addButton()->parentWidget();
    ASSERT_TRUE(qobject_cast<QGroupBox*>(group));
    EXPECT_EQ(static_cast<QGroupBox*>(group)->title(), QStringLiteral("Add Measurement"));
    EXPECT_EQ(item.selectionView()->parentWidget(), group);
    // The selector belongs to a file, and none is bound before loadViewInfo, so callers have to
    // expect null here.
    EXPECT_EQ(item.selector(), nullptr);
}

TEST_F(LayoutItemMeasurementTest, loadingBindsTheFileTitleAndSelectorOfItsPool)
{
    auto item = load();
    EXPECT_EQ(item->fileId(), QStringLiteral("measFile"));
    EXPECT_EQ(item->title(), QStringLiteral("Measurements | plate.duzozi"));
    ASSERT_NE(item->selector(), nullptr);
    EXPECT_EQ(item->selector()->objectName(), QStringLiteral("measureItemSelection"));
    EXPECT_EQ(item->selector()->targetList(), &open.file->measurementsPool());
    EXPECT_TRUE(QString(item->selector()->get()).isEmpty());
    EXPECT_EQ(item->subType(), 3);
}

// The stored list survives even though its file is not open: the names are joined with the
// context's id, and A becomes /files/gone/measurementsPool/A. Adding and clicking have no selector
// to work with and leave the list as it is.
TEST_F(LayoutItemMeasurementTest, aCellOfAFileThatIsNotOpenHasNoSelectorAndItsAddDoesNothing)
{
    auto item = load(QStringLiteral("<options><measurements values=\"A\"/></options>"), QStringLiteral("gone"));
    EXPECT_EQ(item->selector(), nullptr);
    EXPECT_EQ(item->title(), QStringLiteral("Measurements"));
    item->addSelected();
    item->selectionChanged(QModelIndex());
    EXPECT_EQ(joined(item->measurements()), joined(QStringList{QStringLiteral("/files/gone/measurementsPool/A")}));
}

// Loads each record and saves it into a new one. "A;;B;" splits into A, an empty name, B and
// another empty name, and comes back as "A;B". A name the pool does not know, such as Zgone, is
// kept and not dropped.
TEST_F(LayoutItemMeasurementTest, theStoredListLoadsSkippingEmptyNamesAndSavesJoinedBySemicolons)
{
    struct Case
    {
        const char* options;
        QStringList names;
    };
    const Case cases[] = {
        {"<options><measurements values=\"A;B\"/></options>", {"A", "B"}},
        {"<options><measurements values=\"A;;B;\"/></options>", {"A", "B"}},
        {"<options><measurements values=\"B;Zgone\"/></options>", {"B", "Zgone"}},
        {"<options><measurements/></options>", {}},
        {"<options><other values=\"A\"/></options>", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        auto item = load(QString::fromLatin1(c.options));
        QStringList expected;
        for (const QString& name : c.names)
            expected << path(name.toLatin1().constData());
        EXPECT_EQ(joined(item->measurements()), joined(expected));
        StViewInfo saved;
        item->saveViewInfo(&saved);
        EXPECT_EQ(saved.scanId, 0);
        EXPECT_EQ(saved.configName, QStringLiteral("measFile"));
        EXPECT_EQ(saved.className, QStringLiteral("LayoutItemMeasurement"));
        EXPECT_EQ(saved.subType, 3);
        EXPECT_TRUE(saved.noDataCursor);
        const QDomElement element = saved.options.documentElement().firstChildElement(QStringLiteral("measurements"));
        EXPECT_EQ(saved.options.documentElement().tagName(), QStringLiteral("options"));
        // The attribute is written for an empty list too, so a saved record has it in each of
        // these cases.
        ASSERT_TRUE(element.hasAttribute(QStringLiteral("values")));
        EXPECT_EQ(element.attribute(QStringLiteral("values")), c.names.join(QLatin1Char(';')));
    }
}

// The list B;A runs against the pool's order, so a table sorted by the pool would fail here.
TEST_F(LayoutItemMeasurementTest, theTableShowsTheListedReadingsWithTheirValuesInListOrder)
{
    {
        Transaction guard;
        values[1]->setValue(zor::datatype::Length(12.5));
        guard.validateAndCommitOrCancel();
    }
    auto item = load(QStringLiteral("<options><measurements values=\"B;A\"/></options>"));
    EXPECT_EQ(shownNames(*item), "Reading B|Reading A");
    // Column 0 holds the long name and column 1 the value. Only the number is searched for, which
    // leaves the rest of the format open.
    const QString shown = item->poolView()->model()->index(0, 1).data().toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("12.5"))) << shown.toStdString();
}

TEST_F(LayoutItemMeasurementTest, aListedReadingIsDrawnInTheTableAndFollowsItsValue)
{
    const auto setB = [this](double value) {
        Transaction guard;
        values[1]->setValue(zor::datatype::Length(value));
        guard.validateAndCommitOrCancel();
    };
    setB(12.5);
    auto item = load(QStringLiteral("<options><measurements values=\"B\"/></options>"));
    item->resize(420, 220);
    item->show();
    QCoreApplication::processEvents();
    QAbstractItemModel* model = item->poolView()->model();
    const QRect cell = item->poolView()->visualRect(model->index(0, 1));
    // visualRect is empty for a cell that is not laid out, and comparing pictures would then say
    // nothing about the value.
    ASSERT_FALSE(cell.isEmpty());
    const auto grabCell = [&] {
        QCoreApplication::processEvents();
        // The viewport is grabbed, and not the view, because visualRect gives viewport
        // coordinates.
        return item->poolView()->viewport()->grab(cell).toImage();
    };
    const QImage before = grabCell();
    // The bottom right pixel is taken as the background. Each pixel that differs counts as ink,
    // and more than 20 of them rule out a few stray ones.
    const QRgb background = before.pixel(before.width() - 1, before.height() - 1);
    int inked = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            inked += before.pixel(x, y) != background ? 1 : 0;
    EXPECT_GT(inked, 20) << "the value's text is drawn";
    setB(99.75);
    QCoreApplication::processEvents();
    EXPECT_TRUE(model->index(0, 1).data().toString().contains(QStringLiteral("99.75")));
    EXPECT_NE(grabCell(), before) << "the drawn value follows the reading";
}

// The first click comes with nothing selected and adds nothing. B is then added twice, but its
// path is already in the list the second time. A goes behind B, since new readings are appended
// and not sorted.
TEST_F(LayoutItemMeasurementTest, addingAppendsTheSelectedReadingOnceAndNothingWithAnEmptySelector)
{
    auto item = load();
    item->addButton()->click();
    EXPECT_TRUE(item->measurements().isEmpty());
    select(*item, QStringLiteral("B"));
    item->addButton()->click();
    item->addButton()->click();
    EXPECT_EQ(joined(item->measurements()), joined(QStringList{path("B")}));
    select(*item, QStringLiteral("A"));
    item->addButton()->click();
    EXPECT_EQ(joined(item->measurements()), joined((QStringList{path("B"), path("A")})));
    EXPECT_EQ(shownNames(*item), "Reading B|Reading A");
}

TEST_F(LayoutItemMeasurementTest, clickingARowSelectsItsReadingInTheSelector)
{
    auto item = load(QStringLiteral("<options><measurements values=\"A;C\"/></options>"));
    // Row 1 of the list A;C is C, which is values[2] in the pool: the row is looked up in the
    // cell's own list and is not a pool index.
    item->selectionChanged(item->poolView()->model()->index(1, 0));
    EXPECT_EQ(item->selector()->item(), values[2]);
}

TEST_F(LayoutItemMeasurementTest, removeTakesTheSelectedRowsOut)
{
    auto item = load(QStringLiteral("<options><measurements values=\"A;B;C\"/></options>"));
    selectRow(*item, 1);
    item->removeButton()->click();
    EXPECT_EQ(joined(item->measurements()), joined((QStringList{path("A"), path("C")})));
    EXPECT_EQ(shownNames(*item), "Reading A|Reading C");
}

// Follows one list through six presses. Each successful move also makes the moved reading the
// current row.
TEST_F(LayoutItemMeasurementTest, upAndDownMoveTheSelectedReadingOnePlaceAndStopAtTheEnds)
{
    auto item = load(QStringLiteral("<options><measurements values=\"A;B;C\"/></options>"));
    selectRow(*item, 2);
    item->upButton()->click();
    EXPECT_EQ(joined(item->measurements()), joined((QStringList{path("A"), path("C"), path("B")})));
    EXPECT_EQ(item->poolView()->currentIndex().row(), 1);
    // No row is selected again before this press: the selection has moved along with C, so C goes
    // up once more, from row 1 to row 0.
    item->upButton()->click();
    EXPECT_EQ(joined(item->measurements()), joined((QStringList{path("C"), path("A"), path("B")})));
    EXPECT_EQ(item->poolView()->currentIndex().row(), 0);

    selectRow(*item, 0);
    item->upButton()->click();
    EXPECT_EQ(joined(item->measurements()), joined((QStringList{path("C"), path("A"), path("B")})));
    // A press that cannot move anything keeps the order but leaves no current row.
    EXPECT_FALSE(item->poolView()->currentIndex().isValid());

    selectRow(*item, 0);
    item->downButton()->click();
    EXPECT_EQ(joined(item->measurements()), joined((QStringList{path("A"), path("C"), path("B")})));
    EXPECT_EQ(item->poolView()->currentIndex().row(), 1);
    selectRow(*item, 2);
    // B is in the last row, so pressing down has no place to move it to.
    item->downButton()->click();
    EXPECT_EQ(joined(item->measurements()), joined((QStringList{path("A"), path("C"), path("B")})));
    EXPECT_FALSE(item->poolView()->currentIndex().isValid());
    EXPECT_EQ(shownNames(*item), "Reading A|Reading C|Reading B");
}

// The cell starts with A, so dropping B and A appends B alone. The drop is accepted even when no
// path is taken over, because a payload that can be read is enough for that.
TEST_F(LayoutItemMeasurementTest, dropsAppendThisFilesPoolPathsOnceAndIgnoreOthers)
{
    struct Case
    {
        const char* name;
        QStringList dropped;
        QStringList expected;
    };
    const QString other = QStringLiteral("/files/otherFile/measurementsPool/C");
    // The file id here ends in measFile, so a check that merely searched for that text would take
    // the path for one of this file's.
    const QString similar = QStringLiteral("/files/xmeasFile/measurementsPool/C");
    const QString outside = QStringLiteral("/files/measFile/config/C");
    const Case cases[] = {
        {"new ones in their order", {path("B"), path("A")}, {path("A"), path("B")}},
        {"another file's", {other, similar}, {path("A")}},
        {"outside the pool", {outside}, {path("A")}},
        {"an empty list", {}, {path("A")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = load(QStringLiteral("<options><measurements values=\"A\"/></options>"));
        bool accepted = false;
        drop(*item, pathBytes(c.dropped), &accepted);
        EXPECT_TRUE(accepted);
        EXPECT_EQ(joined(item->measurements()), joined(c.expected));
    }
}

TEST_F(LayoutItemMeasurementTest, aDropWhoseCountTheBytesCannotHoldIsRefusedWithoutAllocatingIt)
{
    QByteArray huge;
    {
        QDataStream out(&huge, QIODevice::WriteOnly);
        // The count claims 0x7fffffff strings while a single one follows, so the list must not be
        // sized from the count.
        out << quint32(0x7fffffff) << path("B");
    }
    const QByteArray whole = pathBytes({path("B"), path("C")});
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // Dropping the last three bytes ends the data inside the second path, after the first has been
    // read whole. Two bytes are only half of the 32-bit count.
    const Case cases[] = {
        {"a huge count", huge},
        {"truncated in a string", whole.left(whole.size() - 3)},
        {"truncated in the count", whole.left(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList paths;
        EXPECT_FALSE(LayoutItemMeasurement::readDroppedPaths(c.bytes, paths));
        // A failed read hands out nothing, not even the paths that were complete before the break.
        EXPECT_TRUE(paths.isEmpty());
        auto item = load(QStringLiteral("<options><measurements values=\"A\"/></options>"));
        // Starts as true, so the false expected below must have been written by drop().
        bool accepted = true;
        drop(*item, c.bytes, &accepted);
        EXPECT_FALSE(accepted);
        EXPECT_EQ(joined(item->measurements()), joined(QStringList{path("A")}));
    }
    // The same bytes uncut are read in full and in order, so the refusals above come from the
    // damage.
    QStringList paths;
    EXPECT_TRUE(LayoutItemMeasurement::readDroppedPaths(whole, paths));
    EXPECT_EQ(paths, (QStringList{path("B"), path("C")}));
}

// The event is sent straight to the table, so no window has to be shown or active.
TEST_F(LayoutItemMeasurementTest, focusingTheTableFocusesTheCell)
{
    auto item = load();
    QSignalSpy focused(item.get(), &LayoutItem::signalFocusIn);
    QFocusEvent event(QEvent::FocusIn);
    QCoreApplication::sendEvent(item->poolView(), &event);
    ASSERT_EQ(focused.count(), 1);
    // The signal carries the cell and not the table that got the focus.
    EXPECT_EQ(focused.at(0).at(0).value<LayoutItem*>(), item.get());
}

} // namespace
