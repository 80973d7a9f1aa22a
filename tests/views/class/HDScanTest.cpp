/*
 * Checks how HDScan derives its reader and extractor settings, axis types and draw callbacks from
 * the master cursor and its data dimensions. DScanUnderTest makes the protected parts reachable
 * and hands out the dimensions for direct change. Cursor positions are written inside a
 * Transaction, which ends before a helper opens its own.
 */
#include "views/class/HDScan.h"

#include "config/EncodersTestKit.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/reader/ReaderSettings.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "views/ViewsTestKit.h"
#include "views/class/DataViewKit.h"
#include "views/draw/Colouring16Bits.h"

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

class DScanUnderTest : public HDScan
{
public:
    using HDScan::fillExtractorSettings;
    using HDScan::fillReaderSettings;
    using HDScan::HDScan;
    const QList<DrawCallback>& callbacks() const { return drawCallbacks; }
    ViewDataDims& dims() { return mDataDims; }
};

class HDScanTest : public ::testing::Test
{
protected:
    QString scanName() const
    {
        Transaction guard;
        return firstScan(*open.file).objectName();
    }
    // Seeds the settings with a beam first, so a result equal to the seed shows that the view left
    // the beam alone.
    quint32 beamIndexFor(DScanUnderTest& view, quint32 before)
    {
        Transaction guard;
        datasource::ExtractorSettings settings;
        settings.beamIndex = before;
        view.fillExtractorSettings(guard, settings);
        return settings.beamIndex;
    }

    const config::test::OpenFile open{QStringLiteral("dScanFile"), QString()};
};

} // namespace

TEST_F(HDScanTest, theBeamFollowsTheGateOnlyInsideTheScanArea)
{
    DScanUnderTest view(QStringLiteral("dScanFile"), scanName(), QString());
    {
        Transaction guard;
        view.masterCursor()->point[0u]->calculateFromUTPos(10, 3);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    bool inside = false;
    {
        Transaction guard;
        inside = view.masterCursor()->point[0u]->isInScanArea.get().value();
    }
    ASSERT_TRUE(inside);
    EXPECT_EQ(beamIndexFor(view, 0), 3u);
    {
        Transaction guard;
        // Past the end of the encoded scan.
        config::test::setSetup(open.file->config().encoders(), enums::Encoder::Setup::SCAN_AXIS_ONLY);
        config::test::setGrid(open.file->config().encoders().scanAxis, 0, 1, 100, enums::Encoder::Coverage::SPAN);
        view.masterCursor()->point[0u]->setEncoderPosition(0, 250);
        guard.validateAndCommitOrCancel();
        inside = view.masterCursor()->point[0u]->isInScanArea.get().value();
    }
    ASSERT_FALSE(inside);
    // The seed 7 differs from the gate's beam 3, so a beam still taken from the gate would show.
    EXPECT_EQ(beamIndexFor(view, 7), 7u) << "outside the scan area the base's beam stays";
}

TEST_F(HDScanTest, withoutEncoderTheFrameAxisIsAFrameAxisInBothModes)
{
    DScanUnderTest view(QStringLiteral("dScanFile"), scanName(), QString());
    view.dims().encodingMode = 0;
    for (int mode : {0, 1}) {
        // The depth path mode switches the vertical axis between metal path and Z and must not
        // touch the horizontal one.
        view.setDepthPath(mode);
        EXPECT_EQ(view.horizontalAxis().type(), enums::Axis::FRAME) << mode;
        EXPECT_EQ(view.verticalAxis().type(), mode == 1 ? enums::Axis::Z : enums::Axis::METAL_PATH) << mode;
    }
    view.dims().encodingMode = 1;
    EXPECT_EQ(view.horizontalAxis().type(), enums::Axis::SCAN_ENCODER);
}

TEST_F(HDScanTest, onlySixteenBitDataIsColouredAndTheReaderTakesTheWindowOfTheGatesIndexLine)
{
    DScanUnderTest view(QStringLiteral("dScanFile"), scanName(), QString());
    view.rebuildDrawCallbacks();
    EXPECT_TRUE(view.callbacks().contains(&colorAndDrawStripeList16Bits));
    view.dims().dataResolution = 0;
    // The changed resolution reaches the callbacks through a rebuild, which has to drop the 16 bit
    // colouring added before.
    view.rebuildDrawCallbacks();
    EXPECT_FALSE(view.callbacks().contains(&colorAndDrawStripeList16Bits));
    // The window starts at firstFrame + index * frameStep = 4 + 2 * 10 = 24 and holds 3
    // consecutive frames; the step separates windows, not the frames within one.
    view.dims().firstFrame = 4;
    view.dims().frameStep = 10;
    view.dims().frameQty = 3;
    datasource::ReaderSettings settings;
    {
        Transaction guard;
        view.masterCursor()->point[0u]->setIndexFrame(2);
        // Runs in the transaction that set the index, with no commit between, so the settings
        // follow the pending cursor value.
        view.fillReaderSettings(guard, settings);
    }
    EXPECT_EQ(settings.frameIds, (QList<quint32>{24, 25, 26}));
}
