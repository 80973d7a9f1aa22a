// A view that rules the focal laws (the sectorial sample's C-scan reads their angles): the extraction cursor's line
// stands, on the picture, where the ruler reads the label's number, and the ruler counts in the label's unit. The
// ruler read "40FL 45 ... 70" over labels of "55.00°".
#include "zentrelW6/ZentrelMainWindow.h"

#include "param/Transaction.h"
#include "param/model/Units.h"
#include "session/Session.h"
#include "views/class/HView.h"
#include "views/class/HViewFrame.h"
#include "views/class/Ruler.h"
#include "views/draw/HSinglePositionDisplay.h"
#include "views/draw/HViewCursor.h"
#include "zentrelW6/shell/CursorLineKit.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace lawruler {

using namespace zor;
namespace raster = shelltest::raster;

// The cursor's label along the laws, or null.
HSinglePositionDisplay* lawLabelOf(HViewCursor* cursor)
{
    // The laws may lie along either axis, so both displays are tried, the horizontal one first.
    // The cast gives null for a missing display or one of another class, and such a display is
    // passed over.
    for (HLabelDisplay* display : {cursor->horizontalDisplay(), cursor->verticalDisplay()})
        if (auto* single = dynamic_cast<HSinglePositionDisplay*>(display))
            if (single->kind() == enums::Axis::FOCAL_LAW)
                return single;
    return nullptr;
}

bool rulesTheLaws(HView* view)
{
    return view->horizontalAxis().type() == enums::Axis::FOCAL_LAW ||
           view->verticalAxis().type() == enums::Axis::FOCAL_LAW;
}

// The number a label starts with, and what follows it.
double numberOf(const QString& text, QString& suffix)
{
    // Characters are chopped from the end until a digit is last, and what was chopped becomes the
    // suffix: "55.00°" gives 55.0 and "°". The rest must parse as a whole, so text before the
    // number, or no digit at all, gives NaN. Every tolerance comparison with NaN is false, so an
    // unreadable label fails the test.
    QString digits = text;
    while (!digits.isEmpty() && !digits.back().isDigit())
        digits.chop(1);
    suffix = text.mid(digits.size()).trimmed();
    bool ok = false;
    const double number = digits.toDouble(&ok);
    return ok ? number : std::nan("");
}

class SampleLawRulerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        shown.expectNone();
        // The windows close here, before the members are destroyed, so the temporary folder is
        // removed only after the file opened from it has been closed.
        shelltest::closeEveryWindowAndFile();
    }

    raster::UnexpectedMessages shown;
    shelltest::StrayPointerShield strayPointer;
    QTemporaryDir copy;
};

TEST_F(SampleLawRulerTest, theLawRulerReadsTheCursorsLabelUnderItsLineInItsUnit)
{
    shown.install();
    shelltest::closeEveryWindowAndFile();
    const QString path = copy.filePath(QStringLiteral("opened.duzozi"));
    ASSERT_TRUE(QFile::copy(shelltest::samplePath(), path));
    ZentrelMainWindow* window = shelltest::openSampleWindow(path);
    ASSERT_NE(window, nullptr);
    window->lower();
    // The checks below compare pixel positions, which mean nothing until the views have their
    // final size.
    ASSERT_TRUE(raster::viewsAtTheirSize(shelltest::viewsOf<HView>(window), 15000)) << "every view laid out";
    auto& session = static_cast<session::Session&>(shelltest::fileWithId(window->fileId())->session());
    // Views without laws are skipped, so this count keeps the test from passing when nothing was
    // compared.
    int checked = 0;
    for (const raster::Marked& one : raster::markedViews(window)) {
        if (!rulesTheLaws(one.view))
            continue;
        HSinglePositionDisplay* label = lawLabelOf(one.cursor);
        ASSERT_NE(label, nullptr) << one.view->metaObject()->className() << " has no label along the laws";
        SCOPED_TRACE(one.view->metaObject()->className());
        int laws = 0;
        {
            // The transaction covers only this read and ends before the drawing below.
            param::Transaction guard;
            laws = one.view->viewDataDims().beamCount;
        }
        ASSERT_GT(laws, 1);
        HViewFrame* frame = raster::frameOfView(window, one.view);
        ASSERT_NE(frame, nullptr);
        // Direction 0 takes a horizontal ruler, any other a vertical one. The top or left ruler is
        // preferred, and the opposite one stands in when it is hidden.
        const Ruler* ruler = label->direction() == 0
                                 ? (frame->topRuler()->isVisible() ? frame->topRuler() : frame->bottomRuler())
                                 : (frame->leftRuler()->isVisible() ? frame->leftRuler() : frame->rightRuler());
        // One law's share of the ruler, whichever way it counts. A ruler from 40 to 70 over 61
        // laws gives about 0.49, so a label of 55.00 accepts readings within about 0.25 of it.
        const double lawStep = std::abs(ruler->endValue() - ruler->startValue()) / laws;
        // The same condition is asserted below on the reading that comes back, so a mismatch is
        // reported with its numbers.
        const auto reads = [&](const raster::DrawnCursor& read) {
            QString suffix;
            return std::abs(read.ruler - numberOf(read.text, suffix)) <= lawStep / 2;
        };
        const raster::DrawnCursor read = raster::drawnAsCurrent(window, session, one, reads, label);
        QString suffix;
        const double number = numberOf(read.text, suffix);
        EXPECT_GT(read.glyphs, 0) << "label " << read.text.toStdString() << " drawn";
        EXPECT_EQ(read.black, read.glyphs) << "label " << read.text.toStdString() << " drawn whole";
        EXPECT_LE(std::abs(read.line - read.pixel), 1) << "line at the cursor's pixel";
        EXPECT_LE(std::abs(read.ruler - number), lawStep / 2)
            << "the line labelled " << read.text.toStdString() << " stands where the ruler reads " << read.ruler;
        // A label with a bare number counts in laws, so its ruler must carry the focal law symbol;
        // otherwise the label's suffix must equal the ruler's symbol.
        EXPECT_EQ(datatype::unitSymbol(ruler->unit(), false).toStdString(),
                  (suffix.isEmpty() ? datatype::unitSymbol(datatype::FocalLaws, false) : suffix).toStdString())
            << "label " << read.text.toStdString();
        ++checked;
    }
    EXPECT_GE(checked, 1) << "no view of the sample rules the laws";
}

} // namespace lawruler
