// The annotation table's model: its columns as the annotation preferences choose them, and its cells.
#include "zentrelW6/docks/AnnotationModel.h"

#include "config/prefs/Prefs.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "session/AnnotationBox.h"
#include "session/MoveProperties.h"
#include "session/view/View2dData.h"
#include "session/view/View3dModel.h"
#include "zentrelW6/ZentrelTestKit.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace zor;

namespace {

const QStringList defaultHeaders{
    "Lock",         "Name",       "View",         "Type",         "\u0394 Scan",  "\u0394 Index",
    "\u0394 Depth", "Area",       "Center Scan",  "Center Index", "Center Depth", "Center True Depth",
    "Max",          "Max dB REF", "Min",          "Mean",         "Depth",        "True Depth",
    "Max D",        "Min D",      "Standard Dev", "Bonding",      "Scan 1",       "Scan 2",
    "\u0394 Scan",  "Index 1",    "Index 2",      "\u0394 Index", "Depth 1",      "Depth 2",
    "\u0394 Depth", "Area",       "Comment",      "Comment2",     "Comment3",     "Comment4"};

// Found through the parameter tree by name. The cast is not checked, so the tree must already hold
// a config::Prefs under "prefs".
config::Prefs& preferences()
{
    return *dynamic_cast<config::Prefs*>(param::System::instance()->findChild(QStringLiteral("prefs")));
}

// Switches every column preference on or off.
void setAllColumns(bool on)
{
    param::Transaction guard;
    // A std::function held by reference, because the lambda has to call itself. It visits the
    // children of every parameter, switched or not, so items at any depth are reached, and the one
    // transaction makes them a single change.
    std::function<void(param::Param*)> walk = [&](param::Param* p) {
        if (auto* item = dynamic_cast<config::Prefs::AnnotationPrefsItem*>(p))
            item->setValue(config::Prefs::AnnotationPrefsItem::TType(on));
        for (param::Param* child : p->children())
            walk(child);
    };
    walk(&preferences().annotationPrefs);
    guard.validateAndCommitOrCancel();
}

void setPref(config::Prefs::AnnotationPrefsItem& item, bool on)
{
    param::Transaction guard;
    item.setValue(config::Prefs::AnnotationPrefsItem::TType(on));
    guard.validateAndCommitOrCancel();
}

QStringList headersOf(const QAbstractItemModel& model)
{
    QStringList headers;
    for (int c = 0; c < model.columnCount(); ++c)
        headers << model.headerData(c, Qt::Horizontal).toString();
    return headers;
}

// An open file whose session holds the 2D view "v2d" titled "C-Scan 1", the 3D view "v3d" and annotations.
class AnnotationModelTest : public zentreltest::FileWithViewFixture
{
protected:
    AnnotationModelTest()
    {
        // The model member already exists at this point and watches the tree, so the view is added
        // under its eyes, as in a running program.
        param::Transaction guard;
        view2d = new session::View2dData(&session.views, QStringLiteral("v2d"));
        view2d->title.setValue(BaseType<QString>(QStringLiteral("C-Scan 1")));
        guard.validateAndCommitOrCancel();
    }
    ~AnnotationModelTest() override
    {
        param::Transaction guard;
        // The children are asked for again in each round, since every removal changes the list.
        // The model is a member and is still alive while its rows go.
        while (!session.annotations.children().isEmpty())
            session.annotations.removeChild();
        guard.validateAndCommitOrCancel();
    }
    void TearDown() override
    {
        // All columns on is the state that the default headers describe, and the next test counts
        // on it. The events are run here so that the queued notice does not reach into that test.
        setAllColumns(true);
        QCoreApplication::processEvents();
    }

    session::AnnotationBox* addBox(const QString& name, const QString& shortName, const QString& owner,
                                   int type = enums::CursorType::BOX)
    {
        // Creation, place in the list and short name go into one commit, so the model never meets
        // a box without its short name. The type comes as a plain int, which lets a test pass a
        // number of its own choosing.
        param::Transaction guard;
        session::CursorList& list = session.annotations;
        list.beginModifyChildren();
        auto* box =
            new session::AnnotationBox(&list, name, -1, enums::CursorType::E(type), cursor::MoveProperties(), owner);
        list.endModifyChildren();
        box->shortName.setValue(BaseType<QString>(shortName));
        EXPECT_TRUE(guard.validateAndCommitOrCancel()) << qPrintable(name);
        // The model hears of the new row from the event loop.
        QCoreApplication::processEvents();
        // The box belongs to the session's list. Tests must not delete it; the fixture's
        // destructor takes it out.
        return box;
    }

    // The model's row of an annotation: the model spans the whole tree.
    QModelIndex rowOf(const session::Cursor* cursor, int column = 0)
    {
        // The index is looked up anew by path on every call, so no test holds one while rows or
        // columns change. As this opens a transaction, the tests call it, and cell(), after
        // closing their own.
        param::Transaction guard;
        return model.indexFromPath(cursor->path(), nullptr, column);
    }
    QVariant cell(const session::Cursor* cursor, int column, int role = Qt::DisplayRole)
    {
        return model.data(rowOf(cursor, column), role);
    }

    session::View2dData* view2d = nullptr;
    AnnotationModel model{param::System::instance(), nullptr, QString()};
};

} // namespace

TEST_F(AnnotationModelTest, theDefaultPreferencesGiveLockNameViewTypeTheMeasuresAndFourComments)
{
    EXPECT_EQ(headersOf(model), defaultHeaders);
}

TEST_F(AnnotationModelTest, withEveryPreferenceOffOnlyLockAndNameRemain)
{
    setAllColumns(false);
    QCoreApplication::processEvents();
    // No preference governs these two columns, so they stay whatever the user switches off.
    EXPECT_EQ(headersOf(model), (QStringList{"Lock", "Name"}));
}

TEST_F(AnnotationModelTest, aMeasurementSwitchedOffLeavesAfterTheQueuedNoticeAndTheOthersKeepTheirOrder)
{
    // The spy stores the signal's arguments as variants and needs this type registered to do so.
    qRegisterMetaType<Qt::Orientation>("Qt::Orientation");
    QSignalSpy headers(&model, &QAbstractItemModel::headerDataChanged);
    setPref(preferences().annotationPrefs.cursorMeasPrefs.defectMeanPref, false);
    // The column set is not rebuilt inside the commit: all 36 columns are still there until the
    // event loop runs.
    EXPECT_EQ(model.columnCount(), 36) << "the notice is queued";
    QCoreApplication::processEvents();
    QStringList expected = defaultHeaders;
    // "Mean" occurs once in the list, so the first match is the right one. Removing it leaves the
    // order of the rest as it was.
    expected.removeAt(expected.indexOf("Mean"));
    EXPECT_EQ(headersOf(model), expected);
    ASSERT_GE(headers.count(), 1);
    const QList<QVariant> last = headers.last();
    EXPECT_EQ(last.at(0).toInt(), int(Qt::Horizontal));
    EXPECT_EQ(last.at(1).toInt(), 0);
    // The notice covers all that is left: 35 columns, numbered 0 to 34.
    EXPECT_EQ(last.at(2).toInt(), 34);
}

TEST_F(AnnotationModelTest, twoDeltaScanColumnsAreToldApartByTheirGroup)
{
    // First and last match give 4 and 24, the two columns with the same header. Only the group
    // under UserRole tells them apart.
    const int position = defaultHeaders.indexOf("\u0394 Scan");
    const int zone = defaultHeaders.lastIndexOf("\u0394 Scan");
    ASSERT_NE(position, zone);
    EXPECT_EQ(model.headerData(position, Qt::Horizontal, Qt::UserRole).toString(), "Cursor Position");
    EXPECT_EQ(model.headerData(zone, Qt::Horizontal, Qt::UserRole).toString(), "Defect Measurements");
    EXPECT_EQ(model.headerData(defaultHeaders.indexOf("Max"), Qt::Horizontal, Qt::UserRole).toString(),
              "Cursor Measurements");
    // Lock, name, view, type and the comments belong to no group and give an invalid value, not an
    // empty string.
    for (int column : {0, 1, 2, 3, 32, 35})
        EXPECT_FALSE(model.headerData(column, Qt::Horizontal, Qt::UserRole).isValid()) << column;
    // One past the last column, 35, which must be answered without a value.
    EXPECT_FALSE(model.headerData(36, Qt::Horizontal, Qt::UserRole).isValid());
}

TEST_F(AnnotationModelTest, anAnnotationsCellsShowItsLockNameViewTypeMeasuresAndComments)
{
    session::AnnotationBox* box = addBox("annotation1", "AN1", "v2d");
    {
        param::Transaction guard;
        box->locked.setValue(BaseType<bool>(true));
        box->setAnnotationText(QStringLiteral("crack, 2 mm"), 0);
        box->setAnnotationText(QStringLiteral("second"), 1);
        guard.validateAndCommitOrCancel();
    }
    EXPECT_EQ(cell(box, 0, Qt::CheckStateRole).toInt(), Qt::Checked);
    // Sums of Qt alignment flags: 130 is right (2) plus vertically centred (128). Below, 129 is
    // left and 132 is horizontally centred, each with the same 128.
    EXPECT_EQ(cell(box, 0, Qt::TextAlignmentRole).toInt(), 130);
    EXPECT_EQ(cell(box, 1).toString(), "AN1");
    EXPECT_EQ(cell(box, 1, AnnotationModel::AnnotationNameRole).toString(), "annotation1");
    EXPECT_EQ(cell(box, 1, Qt::TextAlignmentRole).toInt(), 129);
    EXPECT_EQ(cell(box, 2).toString(), "C-Scan 1");
    EXPECT_EQ(cell(box, 3).toString(), "Box");
    EXPECT_EQ(cell(box, 3, Qt::TextAlignmentRole).toInt(), 132);
    QString deltaScan;
    QString area;
    QString dropArea;
    {
        // The expected texts come from the box itself, so the test does not depend on units or
        // number formats. They are copied out first, and the transaction ends before cell() opens
        // its own.
        param::Transaction guard;
        deltaScan = box->deltaScanText();
        area = box->boxArea.contentsString();
        dropArea = box->dbDropAreaText();
    }
    EXPECT_EQ(cell(box, 4).toString(), deltaScan);
    EXPECT_EQ(cell(box, 4, Qt::ToolTipRole).toString(), "Length of the annotation in Scan axis");
    EXPECT_EQ(cell(box, 4, Qt::TextAlignmentRole).toInt(), 130);
    EXPECT_EQ(cell(box, 7).toString(), area);
    // Shows that the match above was made on a real text and not on two dashes.
    EXPECT_NE(area, "--");
    EXPECT_EQ(cell(box, 31).toString(), dropArea);
    // Comment n stands in column 32 + n, so text 0 is here and text 1 in column 33.
    EXPECT_EQ(cell(box, 32).toString(), "crack, 2 mm");
    EXPECT_EQ(cell(box, 33).toString(), "second");
    EXPECT_EQ(cell(box, 33, Qt::EditRole).toString(), "second");
    EXPECT_EQ(cell(box, 34).toString(), "");
    // Sums of Qt item flags: 33 is selectable (1) plus enabled (32). The lock cell adds checkable
    // (16) for 49, and a comment adds editable (2) for 35, so names and measures cannot be edited
    // in place.
    EXPECT_EQ(int(model.flags(rowOf(box, 0))), 49 | Qt::ItemIsDragEnabled);
    EXPECT_EQ(int(model.flags(rowOf(box, 1))), 33 | Qt::ItemIsDragEnabled);
    EXPECT_EQ(int(model.flags(rowOf(box, 4))), 33 | Qt::ItemIsDragEnabled);
    EXPECT_EQ(int(model.flags(rowOf(box, 32))), 35 | Qt::ItemIsDragEnabled);
}

TEST_F(AnnotationModelTest, aRowThatIsNoBoxShowsItsCheckNameAndTypeOnly)
{
    session::AnnotationBox* other = addBox("annotation2", "AN2", "v2d", enums::CursorType::CARTESIAN);
    EXPECT_EQ(cell(other, 0, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(cell(other, 1).toString(), "AN2");
    EXPECT_EQ(cell(other, 3).toString(), "Cartesian");
    // The object is of the same class as a box; its type alone empties these cells. The name check
    // above proves that the row was found, so the missing values are not those of a missing row.
    for (int column = 4; column < 36; ++column)
        EXPECT_FALSE(cell(other, column).isValid()) << column;
    EXPECT_FALSE(cell(other, 2).isValid());
}

TEST_F(AnnotationModelTest, checkingLockWritesTheLeafUnlessItIsLockedAgainstChanges)
{
    session::AnnotationBox* box = addBox("annotation1", "AN1", "v2d");
    EXPECT_TRUE(model.setData(rowOf(box, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(cell(box, 0, Qt::CheckStateRole).toInt(), Qt::Checked);
    {
        param::Transaction guard;
        // Two different things: the value of this leaf is what the column shows, its lock state
        // decides whether that value may be written.
        box->locked.setLockState(param::Param::LOCKED);
    }
    // True means that the model dealt with the request, not that the value changed. Callers have
    // to read the cell to learn the result.
    EXPECT_TRUE(model.setData(rowOf(box, 0), Qt::Unchecked, Qt::CheckStateRole)) << "handled, though unchanged";
    EXPECT_EQ(cell(box, 0, Qt::CheckStateRole).toInt(), Qt::Checked);
    // The lock column takes a check state only; the same value under another role is refused.
    EXPECT_FALSE(model.setData(rowOf(box, 0), Qt::Unchecked, Qt::DisplayRole));
}

TEST_F(AnnotationModelTest, editingTheSecondCommentChangesTheSecondTextOnly)
{
    session::AnnotationBox* box = addBox("annotation1", "AN1", "v2d");
    {
        param::Transaction guard;
        box->setAnnotationText(QStringLiteral("first"), 0);
        guard.validateAndCommitOrCancel();
    }
    // Column 33 is the second comment, 33 - 32 = 1. The edit must leave text 0 alone and must not
    // spill into texts 2 and 3.
    EXPECT_TRUE(model.setData(rowOf(box, 33), QStringLiteral("porosity"), Qt::EditRole));
    param::Transaction guard;
    EXPECT_EQ(box->annotationText(0), "first");
    EXPECT_EQ(box->annotationText(1), "porosity");
    EXPECT_EQ(box->annotationText(2), "");
    EXPECT_EQ(box->annotationText(3), "");
}

// Annotations as data and session files may hold them.
TEST_F(AnnotationModelTest, oddAnnotationsGiveEmptyOrPlainCells)
{
    // One row of the table below: what goes into the annotation, then the view and comment texts
    // that its cells must show.
    struct Case
    {
        const char* what;
        QString owner;
        int type;
        QString comment;
        QString view;
        QString shownComment;
    };
    const QString longComment(10000, QLatin1Char('x'));
    // To get an annotation whose view is missing, the view has to exist while the annotation is
    // made and be removed afterwards.
    session::View2dData* doomed = nullptr;
    {
        param::Transaction guard;
        doomed = new session::View2dData(&session.views, QStringLiteral("doomed"));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // A line break turns into one blank, and "\\r\\n" counts as one break, not two. Commas stay,
    // even two in a row. The long comment is cut to 256 characters plus an ellipsis, 257 in all.
    const QList<Case> cases{
        {"a missing owner view", "doomed", enums::CursorType::BOX, "a", "", "a"},
        {"a 3D owner view", "v3d", enums::CursorType::BOX, "a", "3D View", "a"},
        {"no owner view", "", enums::CursorType::BOX, "a", "", "a"},
        {"a comment with line breaks", "v2d", enums::CursorType::BOX, "one\ntwo\r\nthree", "C-Scan 1", "one two three"},
        {"a comment with commas", "v2d", enums::CursorType::BOX, "a,b,,c", "C-Scan 1", "a,b,,c"},
        {"a comment of 10,000 characters", "v2d", enums::CursorType::BOX, longComment, "C-Scan 1",
         longComment.left(256) + QChar(0x2026)},
    };
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        session::AnnotationBox* box =
            addBox(QStringLiteral("odd%1").arg(n), QStringLiteral("AN%1").arg(n), c.owner, c.type);
        {
            param::Transaction guard;
            box->setAnnotationText(c.comment, 0);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        // Just the first case names this view, so it is removed once and the pointer is not used
        // again.
        if (c.owner == "doomed") {
            param::Transaction guard;
            session.views.removeChild(doomed);
            guard.validateAndCommitOrCancel();
        }
        EXPECT_EQ(cell(box, 1).toString(), QStringLiteral("AN%1").arg(n)) << c.what;
        EXPECT_EQ(cell(box, 2).toString(), c.view) << c.what;
        EXPECT_EQ(cell(box, 32).toString(), c.shownComment) << c.what;
        // The display text is shortened and flattened. If the editor got that instead, opening and
        // closing it would overwrite the stored comment with the cut one.
        EXPECT_EQ(cell(box, 32, Qt::EditRole).toString(), c.comment) << c.what << ": the editor gets it whole";
        // No expected values here: the measures only have to be read without harm for each of
        // these odd annotations.
        for (int column = 4; column < 32; ++column)
            model.data(rowOf(box, column));
    }
    // The number 99 passes through addBox's cast unchanged, as a type read from data might.
    session::AnnotationBox* unknown = addBox("odd99", "AN99", "v2d", 99);
    EXPECT_EQ(cell(unknown, 1).toString(), "AN99");
    // The name still shows, but measures and comments give no value at all. A box's unset comment
    // differs from this: it is a valid, empty string.
    EXPECT_FALSE(cell(unknown, 4).isValid());
    EXPECT_FALSE(cell(unknown, 32).isValid());
}
