/*
 * Drives the cells of a sheet inside a live main window and checks what they show, how they close
 * and how they answer drags. A drag meets a cell in two stages: acceptsDrag judges the payload's
 * file id and the drag's source, and handleDrop then acts on a format, as a layout, a moved cell
 * or a new item. A layout drop only emits signalLoadLayout, and a moved cell is swapped afterwards
 * by the source through finishContentDrag, so a drop that returns true may leave the target as it
 * was. The NewItemPayload tests need no window: they write byte streams and read them back.
 * Results are judged by the widget tree, by the pixels in the test view's colour, by recorded
 * signals and by logged text.
 */
#include "zentrelW6/sheet/UTChildSheet.h"

#include "config/file/File.h"
#include "param/Transaction.h"
#include "support/ErrorLog.h"
#include "zentrelW6/sheet/SheetTestKit.h"

#include <QDrag>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using zor::sheettest::SheetWindowFixture;
using zor::sheettest::TestViewItem;
using zor::sheettest::testViewPixels;

class UTChildSheetTest : public SheetWindowFixture
{
protected:
    // Looked up anew on each call, in the sheet of the current tab. While the sheet has one cell
    // the root is that cell; after splitTo it is the branch above the cells, so tests on a split
    // sheet reach the leaves through cells().
    UTChildSheet* root() { return &sheet()->tree().root(); }
};

TEST_F(UTChildSheetTest, aNewCellShowsTheEmptyItemInAFrameAndIsNamedAfterTheFrame)
{
    UTChildSheet* cell = root();
    auto* frame = qobject_cast<LayoutFrame*>(cell->content());
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(qobject_cast<LayoutItemDefault*>(frame->child()), nullptr);
    EXPECT_FALSE(cell->opaqueResize());
    EXPECT_EQ(cell->objectName(), QStringLiteral("ChildSheet_LayoutContainer_LayoutItem"));
    // Sets the baseline for the pixel counts: an empty cell has no pixel of exactly the test
    // view's colour, so a count above zero elsewhere comes from a TestViewItem.
    EXPECT_EQ(testViewPixels(cell), 0);
}

TEST_F(UTChildSheetTest, aBareItemIsShownInTheContainerItNames)
{
    // The item has no parent and no container yet. It names LayoutFrame as its container class,
    // and setContent has to build that frame around it, which is why content() is the frame and
    // not the item.
    UTChildSheet* cell = root();
    TestViewItem* item = viewItem();
    cell->setContent(item);
    // Posted events run first, so that the size and the picture measured below are those of the
    // new content.
    processEvents();
    auto* frame = qobject_cast<LayoutFrame*>(cell->content());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->child(), item);
    EXPECT_EQ(frame->fileId(), fileId());
    // The view fills most of the cell, inside the frame's title bar and line.
    EXPECT_GT(testViewPixels(cell), cell->width() * cell->height() / 2);
}

TEST_F(UTChildSheetTest, closingAViewLeavesAnEmptyCellInItsPlace)
{
    // Closing works in two steps: the first close of a cell with a view puts the empty item in its
    // place, and only a close of an already empty cell removes the cell, as the next test shows.
    splitTo(sheet(), 2);
    UTChildSheet* first = cells().at(0);
    first->setContent(viewItem());
    first->closeContent();
    processEvents();
    ASSERT_EQ(sheet()->cellCount(), 2);
    // The same cell object stays in the tree; only its content is exchanged.
    EXPECT_EQ(cells().at(0), first);
    EXPECT_EQ(classOf(first), QStringLiteral("LayoutItemDefault"));
    EXPECT_EQ(testViewPixels(first), 0);
}

TEST_F(UTChildSheetTest, closingAnEmptyCellRemovesItAndItsNeighbourTakesTheSpace)
{
    splitTo(sheet(), 2);
    cells().at(1)->setContent(viewItem());
    processEvents();
    // Counted over the root, that is over both cells, so the same measure can be taken again once
    // one cell is left.
    const int before = testViewPixels(root());
    cells().at(0)->closeContent();
    processEvents();
    ASSERT_EQ(sheet()->cellCount(), 1);
    EXPECT_EQ(classOf(cells().at(0)), QStringLiteral("TestViewItem"));
    // The view grows from about half of the sheet to nearly all of it, close to twice the pixels.
    // Half as much again is asked for, which leaves room for title bars and lines: 100000 pixels
    // before need more than 150000 after.
    EXPECT_GT(testViewPixels(root()), before * 3 / 2);
}

TEST_F(UTChildSheetTest, closingTheOnlyEmptyCellRenewsIt)
{
    // A sheet keeps at least one cell, so closing the last one swaps its empty content for a new
    // one. The old pointer serves only as an address to compare with and is not followed after the
    // close.
    LayoutItem* old = root()->content();
    root()->closeContent();
    ASSERT_EQ(sheet()->cellCount(), 1);
    EXPECT_NE(root()->content(), old);
    EXPECT_EQ(classOf(root()), QStringLiteral("LayoutItemDefault"));
}

TEST_F(UTChildSheetTest, closingTheWindowsFileEmptiesExactlyTheCellsOfThatFile)
{
    // One cell each for the three cases: a view of the closing file, a view of another file and an
    // empty cell. The first must be emptied, the other two must be left as they are.
    splitTo(sheet(), 3);
    QList<UTChildSheet*> all = cells();
    all.at(0)->setContent(viewItem());
    auto* other = new TestViewItem;
    other->setIds(QStringLiteral("otherFile"), QStringLiteral("v2"));
    all.at(1)->setContent(other);
    Q_EMIT window.signalFileAboutToBeClosed(fileId());
    processEvents();
    // The cells are collected again, since the signal could have changed the tree.
    all = cells();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(classOf(all.at(0)), QStringLiteral("LayoutItemDefault"));
    EXPECT_EQ(itemOf(all.at(1)), other);
    EXPECT_EQ(classOf(all.at(2)), QStringLiteral("LayoutItemDefault"));
    // An empty id names no file: empty cells stay.
    Q_EMIT window.signalFileAboutToBeClosed(QString());
    // Closing an empty cell of a split sheet removes it, so an empty id that matched the empty
    // cells would show here as fewer than three.
    EXPECT_EQ(sheet()->cellCount(), 3);
}

// ---------------------------------------------------------------------------------------------------------------
// Drag enter

struct EnterCase
{
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    QStringList formats; // each entry "format=fileId"; "!" as file id writes no id at all
    int source;          // 0 none, 1 the cell itself, 2 its content, 3 another widget
    bool accepted;
};

// googletest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of the type. Without it a failure would show the raw bytes of the struct.
void PrintTo(const EnterCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture already brings the googletest base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class UTChildSheetEnterTest : public UTChildSheetTest, public ::testing::WithParamInterface<EnterCase>
{
};

TEST_P(UTChildSheetEnterTest, aDragIsTakenOnlyFromTheWindowsOwnFileAndByItsFirstFormat)
{
    // Each entry is cut at its first equals sign: "application/x-itemlayout=own" gives that format
    // and the id "own".
    const EnterCase& c = GetParam();
    QMimeData data;
    for (const QString& entry : c.formats) {
        const QString format = entry.section(QLatin1Char('='), 0, 0);
        QString id = entry.section(QLatin1Char('='), 1);
        // The real id is known only once the fixture has its file, so the table holds the word
        // "own" and it is replaced here.
        if (id == QLatin1String("own"))
            id = fileId();
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_15);
        // A second string follows the id, so the accepted cases also show that data after the id
        // does no harm. For "!" the bytes stay empty and there is no id to read.
        if (id != QLatin1String("!"))
            out << id << QStringLiteral("more");
        data.setData(format, bytes);
    }
    // Stands for a drag source outside the cell and its window.
    QWidget elsewhere;
    QObject* source = nullptr;
    if (c.source == 1)
        source = root();
    else if (c.source == 2)
        source = root()->content();
    else if (c.source == 3)
        source = &elsewhere;
    EXPECT_EQ(root()->acceptsDrag(&data, source), c.accepted);
}

// The two "firstFormatDecides" cases carry the same formats in the same order with the ids
// exchanged. The result follows the first id both times, so an own id in the second format does
// not rescue the drag and a foreign one does not spoil it. The last two cases have a payload that
// is accepted from elsewhere, so only their source can be the cause of the refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, UTChildSheetEnterTest,
    ::testing::Values(EnterCase{"layoutOfOwnFile", {"application/x-layout-new=own"}, 3, true},
                      EnterCase{"cellOfOwnFile", {"application/x-itemlayout=own"}, 0, true},
                      EnterCase{"newItemOfOwnFile", {"application/x-itemlayout-new=own"}, 3, true},
                      EnterCase{"newItemOfAnotherFile", {"application/x-itemlayout-new=other"}, 3, false},
                      EnterCase{"firstFormatDecidesAgainst",
                                {"application/x-itemlayout-new=other", "application/x-itemlayout=own"},
                                3,
                                false},
                      EnterCase{"firstFormatDecidesFor",
                                {"application/x-itemlayout-new=own", "application/x-itemlayout=other"},
                                3,
                                true},
                      EnterCase{"noKnownFormat", {"text/plain=own"}, 3, false},
                      EnterCase{"payloadWithoutId", {"application/x-itemlayout=!"}, 3, false},
                      EnterCase{"fromTheCellItself", {"application/x-itemlayout=own"}, 1, false},
                      EnterCase{"fromItsOwnContent", {"application/x-itemlayout=own"}, 2, false}),
    [](const ::testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.name); });

TEST_F(UTChildSheetTest, aBranchTakesNoDrag)
{
    splitTo(sheet(), 2);
    // mime() hands over a new object that the caller owns. One payload serves all three checks, so
    // the differing answers come from the cell's place in the tree and not from the data.
    std::unique_ptr<QMimeData> data(mime("application/x-itemlayout", [this](QDataStream& out) { out << fileId(); }));
    EXPECT_FALSE(root()->acceptsDrag(data.get(), nullptr));
    EXPECT_TRUE(cells().at(0)->acceptsDrag(data.get(), nullptr));
    EXPECT_FALSE(root()->handleDrop(data.get()));
}

// ---------------------------------------------------------------------------------------------------------------
// Layout drop

class UTChildSheetLayoutDropTest : public UTChildSheetTest
{
protected:
    // The file holds an acquisition layout, as an instrument stores it with a recording.
    void SetUp() override
    {
        // The base set-up runs first. The layout is then set and committed inside a transaction,
        // because a drop with an empty path asks for the layout stored in the file and is refused
        // if there is none.
        UTChildSheetTest::SetUp();
        zor::param::Transaction guard;
        open.file->layout().setValue(zor::sheettest::layoutXml({1}));
        guard.validateAndCommitOrCancel();
    }
    QMimeData* layoutDrag(const QString& path)
    {
        // The id comes first because acceptance is judged by it, then the path, then the context.
        // The captures by reference are good since mime() calls the function before it returns.
        return mime("application/x-layout-new", [&](QDataStream& out) {
            StLayoutContext context;
            context.configName = fileId();
            context.scanName = QStringLiteral("scan");
            out << fileId() << path << context;
        });
    }
};

TEST_F(UTChildSheetLayoutDropTest, aPathThatDoesNotExistIsRefused)
{
    QSignalSpy loads(root(), &ChildSheet::signalLoadLayout);
    std::unique_ptr<QMimeData> data(layoutDrag(QStringLiteral("/nonexistent/layout.xml")));
    EXPECT_FALSE(root()->handleDrop(data.get()));
    EXPECT_EQ(loads.count(), 0);
}

TEST_F(UTChildSheetLayoutDropTest, anExistingOrEmptyPathAsksTheLoadWithTheContext)
{
    // The file is created and left empty: the drop asks only whether the path exists, and the
    // content is not looked at before the load is requested.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("layout.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QSignalSpy loads(root(), &ChildSheet::signalLoadLayout);
    for (const QString& dropped : {path, QString()}) {
        std::unique_ptr<QMimeData> data(layoutDrag(dropped));
        EXPECT_TRUE(root()->handleDrop(data.get()));
    }
    ASSERT_EQ(loads.count(), 2);
    // The signal carries the target cell, the path, the context from the payload and a number. The
    // empty path is passed on as it is.
    EXPECT_EQ(loads.at(0).at(0).value<ChildSheet*>(), root());
    EXPECT_EQ(loads.at(0).at(1).toString(), path);
    EXPECT_EQ(loads.at(1).at(1).toString(), QString());
    const auto context = loads.at(1).at(2).value<StLayoutContext>();
    EXPECT_EQ(context.configName, fileId());
    EXPECT_EQ(context.scanName, QStringLiteral("scan"));
    EXPECT_EQ(loads.at(1).at(3).toInt(), 0);
}

// A file that stores no acquisition layout: the drop is taken, refused with its reason before the cell changes.
TEST_F(UTChildSheetLayoutDropTest, theStoredLayoutOfAFileThatHoldsNoneIsRefusedBeforeTheCellChanges)
{
    {
        // Takes back the layout stored by SetUp. The block ends the transaction before the drop is
        // made.
        zor::param::Transaction guard;
        open.file->layout().setValue(QByteArray());
        guard.validateAndCommitOrCancel();
    }
    TestViewItem* item = viewItem();
    root()->setContent(item);
    QSignalSpy loads(root(), &ChildSheet::signalLoadLayout);
    // Has to exist before the drop, so that the message reaches it and not another presenter.
    zor::sheettest::BoxCatcher boxes;
    std::unique_ptr<QMimeData> data(layoutDrag(QString()));
    // True means that the drop was dealt with, not that a layout was loaded; the user learns the
    // reason from the message.
    EXPECT_TRUE(root()->handleDrop(data.get()));
    processEvents();
    EXPECT_EQ(loads.count(), 0);
    EXPECT_EQ(itemOf(root()), item);
    // shown() runs the event loop and returns the collected list without emptying it, so the calls
    // below see the same single message.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).icon, int(QMessageBox::Warning));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Unable to load layout"));
    EXPECT_TRUE(boxes.shown().at(0).text.contains(QStringLiteral("holds no acquisition layout")))
        << qPrintable(boxes.shown().at(0).text);
}

TEST_F(UTChildSheetLayoutDropTest, aRefusedCloseTakesTheDropAndChangesNothing)
{
    TestViewItem* item = viewItem();
    // confirmClose() of the test view now returns false. The layout drop still counts as taken,
    // unlike a new-item drop, which returns false when the close is refused.
    item->allowClose = false;
    root()->setContent(item);
    QSignalSpy loads(root(), &ChildSheet::signalLoadLayout);
    std::unique_ptr<QMimeData> data(layoutDrag(QString()));
    EXPECT_TRUE(root()->handleDrop(data.get()));
    EXPECT_EQ(loads.count(), 0);
    EXPECT_EQ(itemOf(root()), item);
}

TEST_F(UTChildSheetLayoutDropTest, aDropOfSeveralFormatsIsTakenAsALayoutFirstThenAsACell)
{
    NewItemPayload item;
    item.fileId = fileId();
    item.className = QStringLiteral("TestViewItem");
    LayoutItem* before = root()->content();
    QSignalSpy loads(root(), &ChildSheet::signalLoadLayout);

    // With all three formats present the layout wins: one load is requested, and the content is
    // still the same because the new item was not created.
    std::unique_ptr<QMimeData> all(layoutDrag(QString()));
    all->setData(QStringLiteral("application/x-itemlayout"), QByteArray());
    all->setData(QStringLiteral("application/x-itemlayout-new"), item.toBytes());
    EXPECT_TRUE(root()->handleDrop(all.get()));
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(root()->content(), before);

    // Without the layout format the cell drop wins over the new item. It returns true and changes
    // nothing, as the swap is left to the source; had the new item won, the content would be
    // another one. The empty cell payload also shows that handleDrop does not need to read an id
    // from it.
    QMimeData cellAndItem;
    cellAndItem.setData(QStringLiteral("application/x-itemlayout"), QByteArray());
    cellAndItem.setData(QStringLiteral("application/x-itemlayout-new"), item.toBytes());
    EXPECT_TRUE(root()->handleDrop(&cellAndItem));
    EXPECT_EQ(root()->content(), before);
    EXPECT_EQ(loads.count(), 1);
}

TEST_F(UTChildSheetLayoutDropTest, aBrokenLayoutDragIsRefused)
{
    QSignalSpy loads(root(), &ChildSheet::signalLoadLayout);
    zor::test::ErrorLog log;
    // A single number stands where the context should be, so the id and the path can be read but
    // the context cannot. A partly read payload must not lead to a load request.
    std::unique_ptr<QMimeData> data(
        mime("application/x-layout-new", [this](QDataStream& out) { out << fileId() << QString() << qint32(1); }));
    EXPECT_FALSE(root()->handleDrop(data.get()));
    EXPECT_EQ(loads.count(), 0);
}

// ---------------------------------------------------------------------------------------------------------------
// New-item drop

class UTChildSheetNewItemTest : public UTChildSheetTest
{
protected:
    void fill(NewItemPayload& p, const QString& className = QStringLiteral("TestViewItem"))
    {
        // Two class names with different roles: className selects the item class to create,
        // view.className is just part of the record. TestViewItem turns view.id 7 into the view id
        // "view7" and takes its file from context.configName.
        p.fileId = fileId();
        p.className = className;
        p.view.id = 7;
        p.view.scanId = 1;
        p.view.className = QStringLiteral("HViewFrame");
        p.context.configName = fileId();
    }
    QByteArray payload(const QString& className = QStringLiteral("TestViewItem"))
    {
        NewItemPayload p;
        fill(p, className);
        return p.toBytes();
    }
    bool drop(const QByteArray& bytes)
    {
        // Calls handleDrop with no acceptsDrag before it, so a refusal in these tests comes from
        // the drop itself.
        QMimeData data;
        data.setData(QStringLiteral("application/x-itemlayout-new"), bytes);
        return root()->handleDrop(&data);
    }
};

TEST_F(UTChildSheetNewItemTest, aNewItemIsCreatedInItsFrameFromTheRecordAndTheContext)
{
    EXPECT_TRUE(drop(payload()));
    processEvents();
    auto* frame = qobject_cast<LayoutFrame*>(root()->content());
    ASSERT_NE(frame, nullptr);
    auto* item = qobject_cast<TestViewItem*>(frame->child());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->fileId(), fileId());
    EXPECT_EQ(item->viewId(), QStringLiteral("view7"));
    // The test view starts with scanId -2, so 1 can only have come from the record.
    EXPECT_EQ(item->scanId, 1);
    EXPECT_GT(testViewPixels(root()), root()->width() * root()->height() / 2);
}

TEST_F(UTChildSheetNewItemTest, anEmptyOrUnknownClassOrARefusedCloseLeavesTheCell)
{
    zor::test::ErrorLog log;
    LayoutItem* before = root()->content();
    // No class and a class that is not registered are both refused before the cell is touched,
    // which the unchanged content pointer proves.
    EXPECT_FALSE(drop(payload(QString())));
    EXPECT_FALSE(drop(payload(QStringLiteral("LayoutItemMeasurement"))));
    EXPECT_EQ(root()->content(), before);
    TestViewItem* shown = viewItem();
    // Now the class is good but the view on show refuses to close, so the drop is refused and that
    // view stays.
    shown->allowClose = false;
    root()->setContent(shown);
    EXPECT_FALSE(drop(payload()));
    EXPECT_EQ(itemOf(root()), shown);
    EXPECT_NE(log.take().find("no item class \"LayoutItemMeasurement\""), std::string::npos);
}

TEST_F(UTChildSheetNewItemTest, anItemThatCannotReadItsRecordLeavesAnEmptyCellAndIsRefused)
{
    root()->setContent(viewItem());
    NewItemPayload p;
    fill(p);
    // Makes TestViewItem throw while it loads its record. By then the old view has been closed, so
    // the cell ends up empty and does not get the old view back.
    p.context.configName = QStringLiteral("closedFile");
    zor::test::ErrorLog log;
    EXPECT_FALSE(drop(p.toBytes()));
    EXPECT_EQ(classOf(root()), QStringLiteral("LayoutItemDefault"));
    // The exception is caught inside handleDrop and logged with its text; the caller sees only
    // false.
    EXPECT_NE(log.take().find("UTChildSheet::handleDrop: no file closedFile"), std::string::npos);
}

TEST_F(UTChildSheetNewItemTest, everyCutOfAPayloadIsRefusedWithTheCellUnchanged)
{
    NewItemPayload whole;
    fill(whole);
    // A cursor with XML options is added so that some cuts fall inside a record and inside its
    // text, not only between plain fields.
    auto* cursor = new StCursorInfo;
    cursor->id = 3;
    cursor->type = 1;
    cursor->options.setContent(QByteArrayLiteral("<cursor><x leafValue=\"1\"/></cursor>"));
    whole.view.cursors.append(cursor);
    const QByteArray bytes = whole.toBytes();
    zor::test::ErrorLog log;
    LayoutItem* before = root()->content();
    // Runs from the empty payload to the one that lacks just its last byte.
    for (int cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(drop(bytes.left(cut))) << cut;
    // The content is the very same object after all the cuts, so a payload must be read to its end
    // before the cell is closed.
    EXPECT_EQ(root()->content(), before);
    EXPECT_TRUE(drop(bytes));
}

// A damaged stream and a part of the reason it must be refused with. Checking the reason makes
// sure that the reader stops at the intended field and not at an earlier one.
struct BrokenPayload
{
    const char* name;
    std::function<void(QDataStream&)> write;
    const char* reason;
};

void PrintTo(const BrokenPayload& c, std::ostream* os)
{
    *os << c.name;
}

// The fields up to the cursor count.
void writeHead(QDataStream& out)
{
    // QDataStream writes no type marks for these values, so the order and the widths must match
    // what fromBytes reads. An int in place of the bool would shift everything after it, and the
    // cases below would fail for the wrong reason.
    out << QStringLiteral("f") << QStringLiteral("TestViewItem") << qint32(1) << qint32(0) << qint32(0)
        << QStringLiteral("HViewFrame") << qint32(0) << true << qint32(-1) << qint32(-1);
}

// Only the reader is tested here, so no window or open file is set up.
class NewItemPayloadBrokenTest : public ::testing::TestWithParam<BrokenPayload>
{
};

TEST_P(NewItemPayloadBrokenTest, isRefusedWithItsReason)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_15);
    GetParam().write(out);
    NewItemPayload read;
    QString reason;
    EXPECT_FALSE(read.fromBytes(bytes, &reason));
    EXPECT_TRUE(reason.contains(QLatin1String(GetParam().reason))) << reason.toStdString();
}

// Most cases start with a valid head and go wrong at one later field. "oddStringLength" fails at
// the very first: a QString is stored with its length in bytes, two for each UTF-16 unit, so a
// length of 3 cannot be right.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewItemPayloadBrokenTest,
    ::testing::Values(BrokenPayload{"negativeCount",
                                    [](QDataStream& out) {
                                        writeHead(out);
                                        out << qint32(-1);
                                    },
                                    "cannot hold -1 records in its field \"cursors\""},
                      BrokenPayload{"countBeyondTheBytes",
                                    [](QDataStream& out) {
                                        writeHead(out);
                                        // The byte array is written with a 4-byte length, so 104
                                        // bytes follow a count of two billion. The expected reason
                                        // shows that the count itself is refused, not a record
                                        // that ran out of data.
                                        out << qint32(2000000000) << QByteArray(100, 'x');
                                    },
                                    "cannot hold 2000000000 records"},
                      BrokenPayload{"annotationCountBeyondTheBytes",
                                    [](QDataStream& out) {
                                        writeHead(out);
                                        // No cursors, then three annotations announced but only
                                        // one written: two numbers and a null string, 4 bytes
                                        // each, make 12 bytes where three such records need 36.
                                        out << qint32(0) << qint32(3) << qint32(1) << qint32(1) << QString();
                                    },
                                    "field \"annotations\""},
                      BrokenPayload{"optionsThatDoNotParse",
                                    [](QDataStream& out) {
                                        writeHead(out);
                                        // Both counts are zero and valid, which takes the reader
                                        // as far as the options, where the element "a" is not
                                        // closed.
                                        out << qint32(0) << qint32(0) << QStringLiteral("<options><a></options>");
                                    },
                                    "the XML of the field \"options\""},
                      BrokenPayload{"cursorXmlNestedTooDeep",
                                    [](QDataStream& out) {
                                        writeHead(out);
                                        // Every one of the 300 elements is closed again, so the
                                        // XML is well formed and its depth is what gets it
                                        // refused.
                                        out << qint32(1) << qint32(1) << qint32(1)
                                            << (QStringLiteral("<a>").repeated(300) +
                                                QStringLiteral("</a>").repeated(300));
                                    },
                                    "is refused"},
                      BrokenPayload{"oddStringLength", [](QDataStream& out) { out << quint32(3) << QByteArray("abc"); },
                                    "\"file id\""},
                      BrokenPayload{"noContext",
                                    [](QDataStream& out) {
                                        writeHead(out);
                                        // The null string stands for absent options, which are
                                        // allowed; the stream then ends where the context should
                                        // begin.
                                        out << qint32(0) << qint32(0) << QString();
                                    },
                                    "\"layout context\""}),
    [](const ::testing::TestParamInfo<BrokenPayload>& info) { return std::string(info.param.name); });

TEST(NewItemPayloadTest, aPayloadReadsBackFieldByField)
{
    // Neighbouring fields mostly get different values, so that two fields written or read in the
    // wrong order would show.
    NewItemPayload written;
    written.fileId = QStringLiteral("file");
    written.className = QStringLiteral("LayoutItemSummary");
    written.view.id = 4;
    written.view.scanId = 2;
    written.view.configId = 1;
    written.view.className = QStringLiteral("HViewFrame");
    written.view.subType = 9;
    written.view.noDataCursor = false;
    written.view.dataCursor = 11;
    written.view.referenceCursor = 12;
    // The first record goes to the cursors without options, the second to the annotations with
    // options. This covers both lists and both states of the XML.
    for (int i = 0; i < 2; ++i) {
        auto* record = new StCursorInfo;
        record->id = 20 + i;
        record->type = i;
        if (i == 1)
            record->options.setContent(QByteArrayLiteral("<cursor><gain leafValue=\"3\"/></cursor>"));
        (i == 0 ? written.view.cursors : written.view.annotations).append(record);
    }
    written.view.options.setContent(QByteArrayLiteral("<options><topRuler leafValue=\"true\"/></options>"));
    written.context.encoderSetup = 3;
    written.context.liveConfig = true;
    written.context.configName = QStringLiteral("file");
    written.context.scanName = QStringLiteral("scan 1");
    written.context.probeName = QStringLiteral("extra");

    NewItemPayload read;
    ASSERT_TRUE(read.fromBytes(written.toBytes()));
    EXPECT_EQ(read.fileId, written.fileId);
    EXPECT_EQ(read.className, written.className);
    EXPECT_EQ(read.view.id, 4);
    EXPECT_EQ(read.view.scanId, 2);
    EXPECT_EQ(read.view.configId, 1);
    EXPECT_EQ(read.view.className, QStringLiteral("HViewFrame"));
    EXPECT_EQ(read.view.subType, 9);
    EXPECT_FALSE(read.view.noDataCursor);
    EXPECT_EQ(read.view.dataCursor, 11);
    EXPECT_EQ(read.view.referenceCursor, 12);
    ASSERT_EQ(read.view.cursors.size(), 1);
    ASSERT_EQ(read.view.annotations.size(), 1);
    EXPECT_EQ(read.view.cursors.at(0)->id, 20);
    // Options that were never set come back as a null document, not as an empty element.
    EXPECT_TRUE(read.view.cursors.at(0)->options.isNull());
    EXPECT_EQ(read.view.annotations.at(0)->type, 1);
    EXPECT_EQ(read.view.annotations.at(0)->options.documentElement().firstChildElement().attribute("leafValue"),
              QStringLiteral("3"));
    EXPECT_EQ(read.view.options.documentElement().tagName(), QStringLiteral("options"));
    EXPECT_EQ(read.context.encoderSetup, 3);
    EXPECT_TRUE(read.context.liveConfig);
    EXPECT_EQ(read.context.scanName, QStringLiteral("scan 1"));
    EXPECT_EQ(read.context.probeName, QStringLiteral("extra"));
}

TEST(NewItemPayloadTest, thePayloadIsAStreamOfVersionQt515)
{
    // Reads the bytes with a plain QDataStream instead of fromBytes, so a change made to writer
    // and reader alike would still be noticed here.
    NewItemPayload written;
    written.fileId = QStringLiteral("f");
    const QByteArray bytes = written.toBytes();
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_15);
    QString fileId;
    QString className;
    // Starts at a value the payload does not hold, so the 0 checked below comes from the read.
    qint32 id = -5;
    in >> fileId >> className >> id;
    EXPECT_EQ(fileId, QStringLiteral("f"));
    EXPECT_TRUE(className.isNull());
    EXPECT_EQ(id, 0);
    // Null texts are written as such: ffffffff.
    EXPECT_EQ(bytes.mid(6, 4), QByteArray::fromHex("ffffffff"));
}

// ---------------------------------------------------------------------------------------------------------------
// Cell drags

TEST_F(UTChildSheetTest, aDroppedCellIsTakenAndTheSourceSwapsWithTheTarget)
{
    // A cell drag has two halves: handleDrop on the target only agrees, and finishContentDrag on
    // the source does the swap once it knows the drop action and the widget that was hit.
    splitTo(sheet(), 2);
    QList<UTChildSheet*> all = cells();
    TestViewItem* item = viewItem();
    all.at(0)->setContent(item);
    processEvents();
    std::unique_ptr<QMimeData> data(window.createDraggableImage(QPixmap()));
    EXPECT_TRUE(all.at(1)->acceptsDrag(data.get(), all.at(0)));
    EXPECT_TRUE(all.at(1)->handleDrop(data.get()));
    EXPECT_EQ(itemOf(all.at(0)), item); // the target itself changes nothing

    // A drop onto itself or one that was not a copy swaps nothing.
    all.at(0)->finishContentDrag(Qt::CopyAction, all.at(0)->content());
    all.at(0)->finishContentDrag(Qt::IgnoreAction, all.at(1));
    EXPECT_EQ(itemOf(all.at(0)), item);

    // The drop lands on a widget inside the other cell.
    all.at(0)->finishContentDrag(Qt::CopyAction, itemOf(all.at(1)));
    // The hit widget was the item inside the frame, so the source has to find the cell around it.
    // The same item object moves over, and the target's empty item takes its place.
    processEvents();
    EXPECT_EQ(itemOf(all.at(1)), item);
    EXPECT_EQ(classOf(all.at(0)), QStringLiteral("LayoutItemDefault"));
    EXPECT_EQ(testViewPixels(all.at(0)), 0);
    EXPECT_GT(testViewPixels(all.at(1)), 0);
}

TEST_F(UTChildSheetTest, aMoveShorterThanTheDragDistanceStartsNoDrag)
{
    TestViewItem* item = viewItem();
    root()->setContent(item);
    const QPoint start(20, 20);
    QMouseEvent press(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(root(), &press);
    // One pixel short of the limit: with a drag distance of 10 the move ends at x = 29.
    const QPoint near = start + QPoint(QApplication::startDragDistance() - 1, 0);
    // A move has no button of its own; the held left button is given in the set of pressed
    // buttons.
    QMouseEvent move(QEvent::MouseMove, near, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(root(), &move);
    EXPECT_EQ(itemOf(root()), item);
    EXPECT_EQ(root()->findChildren<QDrag*>().size(), 0);
}

TEST_F(UTChildSheetTest, aMoveOfTheDragDistanceStartsADragOfTheCellThatAnUnacceptedDropLeaves)
{
    TestViewItem* item = viewItem();
    root()->setContent(item);
    const QPoint start(20, 20);
    QMouseEvent press(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(root(), &press);
    // Exactly the drag distance, x = 30 for a distance of 10, so the limit itself already starts a
    // drag.
    const QPoint far = start + QPoint(QApplication::startDragDistance(), 0);
    QMouseEvent move(QEvent::MouseMove, far, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // The offscreen platform ends a drag at once, unaccepted.
    QApplication::sendEvent(root(), &move);
    // The drag object is a child of the cell it started from, which is how its mime data can be
    // found after the drag has ended.
    const QList<QDrag*> drags = root()->findChildren<QDrag*>();
    ASSERT_EQ(drags.size(), 1);
    QByteArray bytes = drags.at(0)->mimeData()->data(QStringLiteral("application/x-itemlayout"));
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_15);
    QString id;
    in >> id;
    EXPECT_EQ(id, fileId());
    // The drag ended without a copy, so no swap took place and the view is still in its cell.
    EXPECT_EQ(itemOf(root()), item);
}

TEST_F(UTChildSheetTest, theWindowsDragDataCarriesItsFileId)
{
    std::unique_ptr<QMimeData> data(window.createDraggableImage(QPixmap(4, 4)));
    QByteArray bytes = data->data(QStringLiteral("application/x-itemlayout"));
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_15);
    QString id;
    in >> id;
    EXPECT_EQ(id, fileId());
    // The id is found from any widget inside the window, here a cell; a widget outside a main
    // window gives a null string.
    EXPECT_EQ(ZentrelMainWindow::fileIdOf(root()), fileId());
    QWidget outside;
    EXPECT_TRUE(ZentrelMainWindow::fileIdOf(&outside).isNull());
}

} // namespace
