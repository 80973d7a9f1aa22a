/*
 * Checks how depth views turn samples into colours, on a picture of two pixels by one. The fixture
 * sets up four scans, a colour table whose entry i is the colour i, and an H2dDrawer filled with a
 * marker colour, so a pixel read back tells which entry was chosen. A test selects a scan, sets
 * stripe length, slices and index map, and calls a colouring function. The stripe-list functions
 * paint into the drawer of the view state, while the per-slice ones fill state.colorLine, which
 * the tests size first.
 */
#include "views/draw/Colouring16Bits.h"

#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/ScanTestKit.h"
#include "datasource/slice/SliceList.h"
#include "param/Transaction.h"
#include "views/ViewsTestKit.h"
#include "views/draw/H2dDrawer.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/SliceDrawInfo.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using zor::datasource::Slice;
using zor::datasource::SliceList;
using zor::views::test::ErrorLog;

namespace {

// Marks the picture before a test draws: a refused call must leave exactly this value behind.
const QRgb depthTestUntouched = 0xFFABCDEFu;

// Reverses the colour table's encoding. Entry i is stored as 0xFF000000 | i, so dropping the alpha
// byte gives i back: 0xFF000005 becomes 5.
int depthTestEntry(QRgb pixel)
{
    return int(pixel & 0xFFFFFFu);
}

// A file with a linear, a sectorial, a conventional and a TOFD scan, and a view state whose colours name their
// table entries.
class DepthColouringTest : public ::testing::Test
{
protected:
    // The scan order given to setUp fixes the indexes for useScan: 0 linear, 1 sectorial, 2
    // conventional, 3 TOFD.
    DepthColouringTest()
        : open(QStringLiteral("depthColouringFile"), QStringLiteral("arvixplus"))
    {
        zor::config::Config& config = open.file->config();
        zor::config::test::setUp(config, {"config::Probe1d", "config::ProbeMono", "config::ProbeMono"},
                                 {"config::LScan", "config::SScan", "config::Conventional", "config::TOFD"});
        {
            zor::param::Transaction guard;
            for (unsigned i = 0; i < 4; ++i)
                scanNames.append(zor::config::test::scanAt(config, i)->objectName());
        }
        dims.fileKey = QStringLiteral("depthColouringFile");
        state.colorTable.resize(colorTableSize);
        for (int i = 0; i < colorTableSize; ++i)
            state.colorTable[i] = 0xFF000000u | QRgb(i);
        // The state holds plain pointers to ext and to the drawer. Both are fixture members, so a
        // test that changes ext.stripeLength later changes what the state sees.
        state.extendedProperties = &ext;
        drawer = std::make_unique<H2dDrawer>(&widget, 2, 1);
        state.drawer = drawer.get();
        state.imageWidth = 2;
        state.imageHeight = 1;
        drawer->lock();
        drawer->h2dImage()->fill(depthTestUntouched);
        drawer->unlock();
    }

    void useScan(int i) { dims.scanId = scanNames.at(i); }
    QRgb pixel(int x)
    {
        drawer->lock();
        const QRgb p = drawer->h2dImage()->pixel(x, 0);
        drawer->unlock();
        return p;
    }
    // A slice of two samples whose gates lie the given distances apart.
    static Slice gated(qint16 first, qint16 second, int distance)
    {
        // Both samples get the same gate distance, and source buckets 0 and 1. With a distance of
        // 0 the tests expect an ordinary sample at depthColorBase.
        Slice slice = Slice::owning(2);
        slice.setSample(0, first);
        slice.setSample(1, second);
        slice.data().dataGatePositions = {distance, distance};
        slice.data().referenceGatePositions = {0, 0};
        slice.data().sourceBuckets = {0, 1};
        return slice;
    }

    const zor::config::test::OpenFile open;
    QStringList scanNames;
    QWidget widget;
    ViewDataDims dims;
    ViewState state;
    ExtendedProperties ext;
    std::unique_ptr<H2dDrawer> drawer;
    SliceList list;
};

// The identity index map makes pixel x show sample x. Sample 0 carries the filtered code and
// sample 1 an ordinary value, both with coinciding gates.
TEST_F(DepthColouringTest, theStripeListCScanDepthDrawsAFilteredSampleInTheNoiftColour)
{
    useScan(0);
    ext.stripeLength = 2;
    list.slices = {gated(filteredSample, 100, 0)};
    state.indexMap = {0, 1};
    colorAndDrawStripeListDepthCScan16Bits(&dims, &state, &list, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(depthTestEntry(pixel(0)), noiftColorIndex);
    EXPECT_EQ(depthTestEntry(pixel(1)), depthColorBase);
}

// The merged C-scan gives the cells of a frame the recording lost the no-data code; their gates read nothing.
TEST_F(DepthColouringTest, theStripeListCScanDepthDrawsANoDataSampleInTheNodataColourWhateverItsGatesRead)
{
    useScan(0);
    ext.stripeLength = 2;
    // Both samples have gates 40 apart, so a colour taken from the gates alone would give the
    // no-data sample a depth as well.
    list.slices = {gated(nodataSample, 100, 40)};
    state.indexMap = {0, 1};
    colorAndDrawStripeListDepthCScan16Bits(&dims, &state, &list, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(depthTestEntry(pixel(0)), nodataColorIndex);
    EXPECT_NE(depthTestEntry(pixel(1)), nodataColorIndex) << "the sample beside it is drawn at its depth";
    EXPECT_GE(depthTestEntry(pixel(1)), depthColorBase);
}

TEST_F(DepthColouringTest, thePerSliceCScanDepthDrawsAFilteredSampleFilteredAndTakesTofd)
{
    // Scans 0 and 3 are the linear and the TOFD one: the per-slice function accepts the TOFD scan
    // that the stripe-list function refuses.
    for (int scan : {0, 3}) {
        useScan(scan);
        resizeColorLine(&state, 2, 0);
        Slice slice = gated(filteredSample, 100, 0);
        SliceDrawInfo info(slice);
        colorData16BitsForDepthCScan(&dims, &state, slice.samples(), 2, nullptr, nullptr, &info);
        ASSERT_EQ(state.colorLine.size(), 2) << scan;
        // The same filtered code gives noiftColorIndex in the stripe-list function but
        // filteredColorIndex here.
        EXPECT_EQ(depthTestEntry(state.colorLine[0]), filteredColorIndex) << scan;
        EXPECT_EQ(depthTestEntry(state.colorLine[1]), depthColorBase) << scan;
    }
}

TEST_F(DepthColouringTest, theStripeListCScanDepthRefusesTofdAndAnEmptyStripe)
{
    useScan(3);
    ext.stripeLength = 2;
    list.slices = {gated(100, 100, 0)};
    state.indexMap = {0, 1};
    {
        ErrorLog log;
        colorAndDrawStripeListDepthCScan16Bits(&dims, &state, &list, 0, nullptr, nullptr, nullptr);
        EXPECT_NE(log.take().find("Not a Linear scan in colorAndDrawStripeListDepthCScan16Bits()"), std::string::npos);
    }
    EXPECT_EQ(pixel(0), depthTestUntouched);
    // Back on the linear scan, so the zero stripe length is the one reason left to refuse.
    useScan(0);
    ext.stripeLength = 0;
    ErrorLog log;
    colorAndDrawStripeListDepthCScan16Bits(&dims, &state, &list, 0, nullptr, nullptr, nullptr);
    EXPECT_NE(log.take().find("no samples to draw"), std::string::npos);
    EXPECT_EQ(pixel(0), depthTestUntouched);
}

TEST_F(DepthColouringTest, aRefusedScanIsLoggedOnceForTheViewNotForEveryStripe)
{
    useScan(1);
    ext.stripeLength = 2;
    list.slices = {gated(100, 100, 0)};
    state.indexMap = {0, 1};
    const std::string line = "Not a Linear scan in colorAndDrawStripeListDepthCScan16Bits()";
    ErrorLog log;
    // All five calls share one state, whose depthRefusalLogged mark lets the first refusal through
    // to the log and holds back the other four.
    for (int stripe = 0; stripe < 5; ++stripe)
        colorAndDrawStripeListDepthCScan16Bits(&dims, &state, &list, 0, nullptr, nullptr, nullptr);
    // The view clears the mark when its depth mode changes: said again.
    state.depthRefusalLogged = false;
    colorAndDrawStripeListDepthCScan16Bits(&dims, &state, &list, 0, nullptr, nullptr, nullptr);
    const std::string text = log.take();
    int count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    EXPECT_EQ(count, 2) << text;
    EXPECT_EQ(pixel(0), depthTestUntouched);
    EXPECT_TRUE(depthCScanStripesDrawable(1) && depthCScanStripesDrawable(2));
    EXPECT_FALSE(depthCScanStripesDrawable(0) || depthCScanStripesDrawable(3));
}

TEST_F(DepthColouringTest, theTopAndEndDepthsRefuseAScanThatIsNotPhasedArray)
{
    useScan(2);
    ext.stripeLength = 2;
    list.slices = {gated(100, 100, 0)};
    state.indexMap = {0, 1};
    resizeColorLine(&state, 2, 0);
    state.samplesPerLine = 2;
    Slice slice = gated(100, 100, 0);
    SliceDrawInfo info(slice);
    ErrorLog log;
    colorAndDrawStripeListDepthTop16Bits(&dims, &state, &list, 0, nullptr, nullptr, nullptr);
    colorAndDrawStripeListDepthEnd16Bits(&dims, &state, &list, 0, nullptr, nullptr, nullptr);
    colorData16BitsForDepthTop(&dims, &state, slice.samples(), 2, nullptr, nullptr, &info);
    colorData16BitsForDepthEnd(&dims, &state, slice.samples(), 2, nullptr, nullptr, &info);
    const std::string text = log.take();
    // The four functions report under their own names, so a refusal by one must not silence the
    // next.
    for (const char* name : {"colorAndDrawStripeListDepthTop16Bits()", "colorAndDrawStripeListDepthEnd16Bits()",
                             "colorData16BitsForDepthTop()", "colorData16BitsForDepthEnd()"})
        EXPECT_NE(text.find(std::string("Not a PA scan in ") + name), std::string::npos) << name;
    EXPECT_EQ(pixel(0), depthTestUntouched);
    EXPECT_TRUE(state.colorLine.isEmpty());
}

TEST_F(DepthColouringTest, theTopDepthColoursByTheBeamsPathAndGivesNodataPastTheExitPoints)
{
    useScan(0);
    unsigned samples = 0;
    int beams = 0;
    {
        zor::param::Transaction guard;
        zor::config::Scan* scan = zor::config::test::scanAt(open.file->config(), 0);
        samples = scan->bucketsPerBeam.get().value();
        beams = scan->interExitPointList.get().size();
    }
    ASSERT_GT(beams, 0);
    ASSERT_GT(samples, 0u);
    ext.stripeLength = 2;
    // With the origin this far off, the depth of a valid bucket is so large that the expected
    // entry 8189 does not hinge on the scan's exact geometry.
    state.depthOrigin = -1e9;
    state.depthScale = 1.0;
    Slice slice = gated(100, 100, 0);
    // The second source bucket is the first one past the last beam. With 4 beams of 100 buckets it
    // would be 400: buckets 0 to 399 belong to beams 0 to 3, and a beam 4 would have no exit
    // point.
    slice.data().sourceBuckets = {0, qint32(samples) * beams};
    list.slices = {slice};
    state.indexMap = {0, 1};
    colorAndDrawStripeListDepthTop16Bits(&dims, &state, &list, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(depthTestEntry(pixel(0)), 8189);
    EXPECT_EQ(depthTestEntry(pixel(1)), nodataColorIndex);
    // The merged top view's cell of a frame the recording lost: no data, though its source bucket has a depth.
    list.slices.first().setSample(0, nodataSample);
    colorAndDrawStripeListDepthTop16Bits(&dims, &state, &list, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(depthTestEntry(pixel(0)), nodataColorIndex);
}

} // namespace
