/*
 * Puts cursors into the session of an open file, lets HViewTagsBarContent turn them into groups of
 * tags, and compares the labels. addCursor() commits each cursor before returning it, and
 * labelsOf() then builds the group in a transaction of its own. View type and cursor kind are
 * passed separately from the cursor, so a test can pair a kind with a cursor that does not fit it.
 * The gain tag is compared by its picture as well as its label.
 */
#include "views/class/HViewTagsBarContent.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "param/leaf/LeafInput.h"
#include "session/Cursor.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "views/class/HViewTag.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace zor;

namespace {

// Session cursors of an open file, and the groups the tags bar makes of them.
class HViewTagsBarContentTest : public ::testing::Test
{
protected:
    session::Session& session() { return static_cast<session::Session&>(open.file->session()); }
    // Takes the first scan, so the open file must have at least one.
    config::Scan& scan() { return *static_cast<config::Scan*>(open.file->config().scans().children().first()); }

    // A GATE has to be built as session::Gate, since tests cast it back to reach triggeredBy.
    // Every cursor gets the short name "G1", the text the expected labels are made from.
    session::Cursor* addCursor(const QString& name, enums::CursorType::E type)
    {
        param::Transaction guard;
        session::Cursor* cursor = nullptr;
        if (type == enums::CursorType::GATE)
            cursor = new session::Gate(&session().cursors, name, -1, type, cursor::MoveProperties(), QString());
        else
            cursor = new session::Cursor(&session().cursors, name, -1, type, cursor::MoveProperties(), QString());
        cursor->shortName.setValue(BaseType<QString>(QStringLiteral("G1")));
        guard.validateAndCommitOrCancel();
        return cursor;
    }

    // The group stays in tags for checks after the call. Replacing it frees the old list but not
    // the tags in it; those are children of parent and go with it.
    QStringList labelsOf(int viewType, int kind, session::Cursor& cursor)
    {
        param::Transaction guard;
        tags.reset(new QList<HViewTag*>(HViewTagsBarContent::cursorGroup(&parent, viewType, kind, cursor, scan(),
                                                                         open.file->findChild("measurementsPool"))));
        QStringList labels;
        for (HViewTag* tag : *tags)
            labels.append(tag->label());
        return labels;
    }

    const config::test::OpenFile open{QStringLiteral("file1"), QString()};
    QWidget parent;
    std::unique_ptr<QList<HViewTag*>> tags;
};

// Expected glyphs by code point: double arrows to the right, down and down right, then the "xor"
// sign.
const QString rightMark = QString(QChar(0x21D2));
const QString downMark = QString(QChar(0x21D3));
const QString pathMark = QString(QChar(0x21D8));
const QString peakMark = QString(QChar(0x22BB));

} // namespace

TEST_F(HViewTagsBarContentTest, aGateOnAnAScanTagsItsPeakOrItsFlankByItsTrigger)
{
    session::Cursor* gate = addCursor(QStringLiteral("gate1"), enums::CursorType::GATE);
    // With its trigger untouched the gate is tagged by its peak: "^" after the name and the peak
    // mark on the depth. Trigger 1 below switches to the flank, with "/" and a plain depth mark.
    EXPECT_EQ(labelsOf(1, enums::CursorType::GATE, *gate),
              (QStringList{"G1^", rightMark, downMark + peakMark, pathMark}));
    {
        param::Transaction guard;
        static_cast<session::Gate*>(gate)->triggeredBy.setValue(
            session::Gate::TriggeredBy::TType(enums::GateTriggerReferenceType::E(1)));
    }
    EXPECT_EQ(labelsOf(1, enums::CursorType::GATE, *gate), (QStringList{"G1/", rightMark, downMark, pathMark}));
    // The flank's depth is its user depth, the peak's the text of its true depth.
    param::Transaction guard;
    EXPECT_EQ(tags->at(2)->label(), downMark);
}

TEST_F(HViewTagsBarContentTest, cursorKindsWithoutRulesGetAnEmptyGroup)
{
    session::Cursor* gate = addCursor(QStringLiteral("gate1"), enums::CursorType::GATE);
    session::Cursor* angular = addCursor(QStringLiteral("angular1"), enums::CursorType::ANGULAR);
    struct Case
    {
        int viewType;
        int kind;
        session::Cursor* cursor;
    };
    // View type 1 does give tags for this same gate, so the empty groups for types 7 and 4 come
    // from the view type. In the last row the kind alone must not make the angular cursor pass for
    // a gate.
    const Case cases[] = {
        {1, enums::CursorType::CARTESIAN, angular},
        {7, enums::CursorType::GATE, gate},
        {4, enums::CursorType::GATE, gate},
        // A gate kind whose session cursor is no gate.
        {1, enums::CursorType::GATE, angular},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(labelsOf(c.viewType, c.kind, *c.cursor).isEmpty()) << c.viewType << " " << c.kind;
}

TEST_F(HViewTagsBarContentTest, aSectorialViewTagsCartesianAndAngularCursorsByTheScanKind)
{
    session::Cursor* cartesian = addCursor(QStringLiteral("cart1"), enums::CursorType::CARTESIAN);
    session::Cursor* angular = addCursor(QStringLiteral("angular1"), enums::CursorType::ANGULAR);
    {
        param::Transaction guard;
        for (session::Cursor* cursor : {cartesian, angular})
            cursor->pointQty.setValue(BaseType<unsigned>(1));
    }
    // Both kinds give the same two tags for one cursor, and each label carries the name, unlike
    // the A-scan group where the name has a tag of its own.
    EXPECT_EQ(labelsOf(0, enums::CursorType::CARTESIAN, *cartesian), (QStringList{"G1" + rightMark, "G1" + downMark}));
    EXPECT_EQ(labelsOf(0, enums::CursorType::CARTESIAN_EXTRACTOR, *cartesian),
              (QStringList{"G1" + rightMark, "G1" + downMark}));
    // The angular labels depend on the scan in the file: type 0 gives "G1", type 1 gives "# G1",
    // both followed by the path tag, and other types give no tags.
    int scanType = 0;
    {
        param::Transaction guard;
        scanType = int(scan().type.get().value());
    }
    const QStringList angularLabels = labelsOf(0, enums::CursorType::ANGULAR, *angular);
    if (scanType == 0)
        EXPECT_EQ(angularLabels, (QStringList{"G1", "G1" + pathMark}));
    else if (scanType == 1)
        EXPECT_EQ(angularLabels, (QStringList{"# G1", "G1" + pathMark}));
    else
        EXPECT_TRUE(angularLabels.isEmpty());
}

TEST_F(HViewTagsBarContentTest, aThicknessExtractorWithoutItsPoolLeavesFailsWithoutAHalfGroup)
{
    session::Cursor* extractor = addCursor(QStringLiteral("extr1"), enums::CursorType::CARTESIAN_EXTRACTOR);
    {
        param::Transaction guard;
        extractor->pointQty.setValue(BaseType<unsigned>(1));
    }
    // Counted before the call, so that tags made before the exception and left on parent would
    // show as a higher number.
    const int before = parent.findChildren<HViewTag*>().size();
    EXPECT_THROW(labelsOf(4, enums::CursorType::CARTESIAN_EXTRACTOR, *extractor), param::ChildNotFoundException);
    EXPECT_EQ(parent.findChildren<HViewTag*>().size(), before);
}

TEST_F(HViewTagsBarContentTest, theGainTagShowsTheScansGainTextLabelledDb)
{
    QList<HViewTag*> group;
    QString gain;
    {
        // Group and gain text are taken in one transaction, so both describe the same gain.
        param::Transaction guard;
        group = HViewTagsBarContent::gainGroup(&parent, scan());
        gain = scan().gainInfo.get().value();
    }
    ASSERT_EQ(group.size(), 1);
    HViewTag* tag = group.first();
    EXPECT_EQ(tag->label(), "dB");
    // What the user sees is what a tag over a text of the same gain, without its blanks, shows.
    param::LeafInput<BaseType<QString>> text(nullptr, QStringLiteral("gain"), BaseType<QString>(gain.remove(' ')));
    // Declared after the text it points to, so it is destroyed first.
    HViewTag reference(&parent, QStringLiteral("dB"), &text, nullptr);
    // Both tags get the same size, because images of different sizes never compare equal.
    tag->resize(reference.sizeHint());
    reference.resize(reference.sizeHint());
    const QImage shown = tag->grab().toImage();
    EXPECT_EQ(shown, reference.grab().toImage());
    EXPECT_NE(shown, HViewTag(&parent, QStringLiteral("dB"), nullptr, nullptr).grab().toImage());
}
