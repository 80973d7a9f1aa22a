// The view-data, thickness and depth C-scan documents on slices made here, in the sample's file and scan.
#include "hreports/csv/DepthCScanCSVDoc.h"
#include "hreports/csv/ThicknessCSVDoc.h"
#include "hreports/csv/ViewDataCSVDoc.h"

#include "config/Config.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "hreports/csv/CSVTestKit.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace zor;
using csv::test::fileBytes;
using datasource::Slice;
using datasource::SliceList;

namespace {

// Makes a slice that owns its samples. scanEncoder is in thousandths of the printed scan position:
// 12500 comes out as 12.5 in the thickness grid.
Slice sliceOf(const QVector<qint16>& samples, qint32 scanEncoder = 0)
{
    Slice slice = Slice::owning(quint32(samples.size()), 0, scanEncoder);
    for (int i = 0; i < samples.size(); ++i)
        slice.setSample(quint32(i), samples.at(i));
    return slice;
}

struct ScanFacts
{
    QString name;
    quint32 buckets = 0;
    double start = 0;
    double range = 0;
    QVector<config::Scan::InterExitPoint> beams;
};

class ViewDocumentsTest : public csv::test::SampleFixture
{
protected:
    // The base set-up has to run first, because open.file is read right after it. The bucket count
    // is a divisor in the expected depths, so zero is ruled out here.
    void SetUp() override
    {
        SampleFixture::SetUp();
        param::Transaction guard;
        auto* scan = dynamic_cast<config::Scan*>(open.file->config().scans().children().at(0));
        ASSERT_NE(scan, nullptr);
        facts.name = scan->objectName();
        facts.buckets = scan->bucketsPerBeam.get().value();
        facts.start = scan->startPath.get().value();
        facts.range = scan->rangePath.get().value();
        facts.beams = scan->interExitPointList.get();
        ASSERT_GT(facts.buckets, 0u);
        ASSERT_GT(facts.beams.size(), 1);
    }

    // Exports the document and returns what follows its header. The check is an EXPECT because
    // gtest's ASSERT macros need a function returning void. A test that exports two documents
    // gives the second its own name.
    template <class Doc>
    QByteArray rowsOf(Doc& doc, const char* name = "out.csv")
    {
        doc.setFileId(fileId());
        doc.setScanName(facts.name);
        EXPECT_TRUE(doc.exportToFile(path(name)));
        return csv::test::rowsAfterHeader(fileBytes(path(name)));
    }

    // Sets the preferences' unit system for the scope of the test.
    void setUnitSystem(int value)
    {
        param::Transaction guard;
        auto* prefs = dynamic_cast<param::Prefs*>(param::System::instance()->findChild(QStringLiteral("prefs")));
        ASSERT_TRUE(prefs && prefs->unitSystem());
        prefs->unitSystem()->setValue(param::Prefs::UnitSystem::TType(enums::Prefs::UnitSystem::E(value)));
        guard.validateAndCommitOrCancel();
    }
    // The preferences hang on the System singleton and outlive the test, so metric has to be put
    // back for the tests that follow.
    void TearDown() override { setUnitSystem(0); }

    ScanFacts facts;
};

QByteArray g6(double value)
{
    return QString::number(value, 'g', 6).toUtf8();
}

} // namespace

TEST(ViewDataCSVDocTest, amplitudesArePercentsInSinglePrecisionAndEmptyAboveFullScale)
{
    // The percentage is sample * 200 / 32752, so 16376 gives 100 and 32752, the last value with a
    // text, gives 200. 207 tells the precisions apart: the exact quotient 1.26404494 would round
    // to 1.26404, while the nearest single is just above 1.264045 and prints as 1.26405.
    const struct
    {
        qint16 sample;
        const char* text;
    } cases[] = {{16376, "100"}, {8188, "50"}, {207, "1.26405"}, {32752, "200"},
                 {32753, ""},    {32767, ""},  {0, "0"},         {-16376, "-100"}};
    for (const auto& c : cases)
        EXPECT_EQ(config::ViewDataCSVDoc::amplitudeText(c.sample).toStdString(), c.text) << c.sample;
}

TEST_F(ViewDocumentsTest, oneDimensionalSlicesGetUnitDepthAxisAndOneRowEach)
{
    SliceList list;
    list.slices = {sliceOf({16376, 32753, 207}), sliceOf({0, 8188, 32752})};
    config::ViewDataCSVDoc doc(nullptr, list, true);
    QByteArray depths = "#Depth (mm):";
    // The axis covers the scan's buckets, not the slices' three samples. The last bucket stays one
    // step short of the end: 4 buckets over a range of 20 from 0 give 0, 5, 10 and 15.
    for (quint32 i = 0; i < facts.buckets; ++i)
        depths += ',' + g6(facts.start + double(i) / double(facts.buckets) * facts.range);
    EXPECT_EQ(rowsOf(doc), "#Data Type,ViewData\n"
                           "#The data section contains all data information about the scan (View Data)\n"
                           "#Unit System,Metric\n" +
                               depths +
                               "\n#Frame,Ampl.\n"
                               "0,100,,1.26405\n"
                               "1,0,50,200\n"
                               "\n");
}

TEST_F(ViewDocumentsTest, theImperialDepthAxisIsInInches)
{
    setUnitSystem(1);
    SliceList list;
    list.slices = {sliceOf({1})};
    config::ViewDataCSVDoc doc(nullptr, list, true);
    const QByteArray rows = rowsOf(doc);
    // The factor is 1 / 25.4, millimetres to inches. The comma after the number makes the match
    // cover the whole first value rather than a prefix of a longer one.
    EXPECT_NE(rows.indexOf("#Unit System,Imperial\n#Depth (in):," + g6(facts.start * 0.03937007874015748) + ','), -1)
        << rows.left(300).constData();
}

TEST_F(ViewDocumentsTest, twoDimensionalSlicesGetTheLargestFrameNumberOfTheFirstHalf)
{
    SliceList list;
    // The first column's steps run 0, 10, 20, 30, 40 and the second's 3, 7, 3, 3, 3. Half of five
    // slices is two, so the header shows 10 and 7; a maximum over the whole list would give 40 and
    // 7.
    for (int k = 0; k < 5; ++k) {
        Slice slice = sliceOf({qint16(100 * k), 0});
        slice.setIndexStep(10 * k, 0);
        slice.setIndexStep(k == 1 ? 7 : 3, 1);
        list.slices.append(slice);
    }
    config::ViewDataCSVDoc doc(nullptr, list, false);
    const QByteArray rows = rowsOf(doc);
    // Slices 0 and 1 only: the first column's 10 of slice 1, the second's 7.
    EXPECT_EQ(rows.mid(rows.indexOf("# Scan")).left(rows.mid(rows.indexOf("# Scan")).indexOf('\n')),
              "# Scan Frame // Index Frame ->,10,7");
    EXPECT_EQ(rows.indexOf("#Unit System"), -1);
    EXPECT_TRUE(rows.endsWith("4," + g6(double(400.0f * 200.0f / 32752.0f)) + ",0\n\n")) << rows.constData();
}

TEST_F(ViewDocumentsTest, anEmptySliceListWritesTheHeaderRowsOnly)
{
    config::ViewDataCSVDoc doc(nullptr, SliceList(), false);
    EXPECT_EQ(rowsOf(doc), "#Data Type,ViewData\n"
                           "#The data section contains all data information about the scan (View Data)\n"
                           "\n");
    config::ThicknessCSVDoc thickness(nullptr, SliceList(), 0, 1);
    EXPECT_EQ(rowsOf(thickness, "thickness.csv"),
              "#Data Type,Thickness\n#The data section contains all data information about the scan (Thickness)\n\n");
}

TEST_F(ViewDocumentsTest, thicknessIsAGridOfBeamPositionsAgainstScanPositionsWithDepthsInTheUnitSystem)
{
    setUnitSystem(1);
    const quint32 b = facts.buckets;
    Slice slice = sliceOf({100, 100, 32760, 100}, 12500);
    // A source bucket is beam * buckets + sample, so b + 10 means beam 1 at sample 10. Columns
    // keep the order of the slice, here beams 1, 3, 2 and none, and are not sorted by beam.
    slice.setSourceBucket(qint32(b + 10), 0);     // beam 1, sample 10
    slice.setSourceBucket(qint32(3 * b), 1);      // beam 3, sample 0
    slice.setSourceBucket(qint32(2 * b + 5), 2);  // above full scale
    // No such beam: both the position and the depth stay empty, which is why the header row ends
    // in a bare comma.
    slice.setSourceBucket(qint32(100000 * b), 3); // beyond the beams
    SliceList list;
    list.slices = {slice};
    config::ThicknessCSVDoc doc(nullptr, list, 0, 1);
    // Goes in a straight line from the beam's start depth to its stop depth by s / b, then to
    // inches: start 0, stop 50.8 and half the buckets give 25.4 mm, printed as 1.
    auto depth = [&](int beam, int s) {
        const auto& p = facts.beams.at(beam);
        return g6((p.startPoint.z() + (p.stopPoint.z() - p.startPoint.z()) * s / double(b)) * 0.03937007874015748);
    };
    EXPECT_EQ(rowsOf(doc), "#Data Type,Thickness\n"
                           "#The data section contains all data information about the scan (Thickness)\n"
                           "\\x (mm) \\\\ y (mm)\\," +
                               g6(facts.beams.at(1).startPoint.x()) + ',' + g6(facts.beams.at(3).startPoint.x()) + ',' +
                               g6(facts.beams.at(2).startPoint.x()) + ",\n" + "12.5," + depth(1, 10) + ',' +
                               depth(3, 0) + ",,\n\n");
}

TEST_F(ViewDocumentsTest, depthCScanScalesTheGateDistanceToTheRangeAndAddsTheStartWhenAsked)
{
    Slice slice = sliceOf({100, 32753, 100});
    datasource::SliceData& data = slice.data();
    // The distance is data gate minus reference gate, 30 - 10 = 20 buckets for the first sample.
    // The second sample has both positions but is above full scale, and the third has no data gate
    // position, so these two cells stay empty.
    data.referenceGatePositions = {10, 0, 5};
    data.dataGatePositions = {30, 0};
    SliceList list;
    list.slices = {slice};
    const double twenty = 20.0 / facts.buckets * facts.range;
    for (const bool addStart : {false, true}) {
        config::DepthCScanCSVDoc doc(nullptr, list, addStart);
        EXPECT_EQ(rowsOf(doc), "#Data Type,Depth\n#Unit System,mm\n"
                               "#The data section contains all data information about the scan (Depth)\n"
                               "0," +
                                   g6(addStart ? twenty + facts.start : twenty) + ",,\n\n")
            << addStart;
    }
}
