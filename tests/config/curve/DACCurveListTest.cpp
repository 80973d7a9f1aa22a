/*
 * Drives the DAC curve list of a sectorial scan through changes of the scan's parameters,
 * cancelled edits, XML and the encoding of splits into the gain table. Changes are mostly made in
 * one committed transaction and their effect is read in another, where update(), refresh() or an
 * accessor takes in what is pending. The fixture works on the scan's own list, so edits to the
 * curves and changes to the scan meet in the same object. Real curves belong to the laws that were
 * edited or loaded; with interpolation on, the other laws get curves derived from them. The last
 * suite replays stored inputs, one test for each.
 */
#include "config/CurveTestKit.h"

#include "config/curve/CurveListObject.h"
#include "config/curve/CurveProxy.h"
#include "config/curve/DacCurve.h"
#include "fuzz/CurveListInput.h"
#include "param/ParamDoc.h"
#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::ParamDoc;
using zor::param::Transaction;
using Point = Curve::Point;
using Status = zor::enums::CalibrationStatus;

namespace {

class DACCurveListTest : public CurveScanTest
{
protected:
    // Nine laws are numbered 0 to 8. The expected counts below, such as 9 entries or 9 * 3 sample
    // lists, follow from this.
    DACCurveListTest()
        : CurveScanTest(QStringLiteral("config::SScan"))
        , list(scan->dacCurveList)
    {
        setSamples(100);
        setLaws(9);
        // The window's change is taken in now, so that the samples the tests give stay as they are.
        Transaction guard;
        list.update();
    }

    // Gives the law a real curve with these points, in one committed transaction.
    void edit(unsigned law, const QList<Point>& points)
    {
        commit([&] {
            // The entry is created if the law has none. The points go in through addPoint one
            // after the other, so points within a capture zone merge here just as they do on
            // loading.
            const QSharedPointer<zor::CurveProxy> entry = list.curveForEdit(law);
            for (const Point& p : points)
                entry->curve->addPoint(p.path, p.sample, p.amplitude);
        });
    }

    void setStatus(Status::E status)
    {
        commit([&] { scan->dacCalStatus.setValue(CalibrationStatusValue(status)); });
    }

    QString summary()
    {
        Transaction guard;
        return list.value().toString();
    }

    QList<unsigned> laws()
    {
        Transaction guard;
        // Pending changes are taken in first; without this the laws of a list that is due to be
        // emptied or interpolated would still be the old ones.
        list.update();
        return list.object().focalLaws();
    }

    QDomElement listElement(ParamDoc::RoleE role)
    {
        // The whole scan is written in the given role and the list's element is picked out of it.
        // A null element therefore means that this role leaves the list out.
        Transaction guard;
        ParamDoc doc(scan, role);
        return doc.documentElement().firstChildElement(QStringLiteral("dacCurveList"));
    }

    // The switch alone leaves the list as it is until something else asks for a refresh.
    void interpolate(bool on)
    {
        setBool(scan->dacInterpolate, on);
        Transaction guard;
        list.refresh();
    }

    // A point at a path that a file gives back as it is, on the sample a file's path is read at.
    Point at(double fraction, double amplitude) const
    {
        // Three decimals keep a path below 1000 mm within the six significant digits that
        // QString::arg prints, so 12.3456 becomes 12.346 and comes back from the text unchanged.
        // The sample is then taken from the rounded path, as a reader of the file would take it.
        const double path = std::round(data->stopPath() * fraction * 1000) / 1000;
        return {path, data->sampleAtPath(path), amplitude};
    }

    // The samples of every law, real and interpolated: the main curve, then each sub-level, named.
    QList<std::pair<QString, QVector<double>>> samplesOfEveryLaw()
    {
        Transaction guard;
        list.update();
        QList<std::pair<QString, QVector<double>>> all;
        for (unsigned law : list.object().focalLaws()) {
            // The list hands out Curve pointers; the cast relies on its having made sizing curves.
            // The label goes along with the samples so that a difference can be reported by law
            // and level.
            auto* curve = static_cast<SizingCurve*>(list.object().curveOf(law).data());
            all.append({QStringLiteral("law %1").arg(law), curve->sampledCurve()});
            for (int level = 0; level < curve->subLevelCount(); ++level)
                all.append({QStringLiteral("law %1 level %2").arg(law).arg(level), curve->subCurveSamples(level)});
        }
        return all;
    }

    // A reference to the list inside the scan, not a copy, so that changes to the scan's
    // parameters reach it.
    DACCurveList& list;
};

TEST_F(DACCurveListTest, aCalibrationFallingToNoneOrFailureEmptiesTheList)
{
    const struct
    {
        Status::E status;
        bool kept;
    } cases[] = {{Status::PARTIAL, true}, {Status::ACCEPTED, true}, {Status::FAILURE, false}, {Status::NONE, false}};
    for (const auto& c : cases) {
        // Back to PARTIAL before the edit, so that FAILURE and NONE are reached as a fall from a
        // state with a curve in the list. The PARTIAL case itself sets the status it already has.
        setStatus(Status::PARTIAL);
        edit(2, {{10, 10, 80}});
        setStatus(c.status);
        EXPECT_EQ(laws().isEmpty(), !c.kept) << int(c.status);
    }
}

TEST_F(DACCurveListTest, aChangedBeamCountEmptiesTheListOnlyWhileAccepted)
{
    // The notice is sent by hand while the scan keeps its 9 laws, so the outcome depends on the
    // status and on the law count the list has recorded. Emptying the list records 9, which is why
    // the same notice leaves the next curve alone.
    const auto beamsChanged = [&] { commit([&] { list.notifyDependencyAffected(&scan->beamQty); }); };
    edit(2, {{10, 10, 80}});
    beamsChanged();
    EXPECT_EQ(laws(), (QList<unsigned>{2})) << "not accepted";
    setStatus(Status::ACCEPTED);
    beamsChanged();
    EXPECT_TRUE(laws().isEmpty()) << "9 laws against none recorded";
    edit(2, {{10, 10, 80}});
    beamsChanged();
    EXPECT_EQ(laws(), (QList<unsigned>{2})) << "the same 9 laws as recorded at the clear";
}

TEST_F(DACCurveListTest, aWindowChangeBeforeAGainChangeStillRecomputesTheSamples)
{
    edit(0, {{50, 50, 80}, {90, 90, 40}});
    const int before = data->sampleAtPath(50);
    // Both changes go into one transaction, the window first, so the gain change must not displace
    // the pending recomputation. The point keeps its path of 50; with the range now starting at 25
    // mm, that path falls on an earlier sample than before.
    commit([&] {
        scan->startPath.setValue(zor::datatype::TravelLength(25));
        scan->gain.setValue(zor::datatype::Gain(20));
    });
    Transaction guard;
    const QSharedPointer<Curve> curve = list.sizingCurve(0);
    EXPECT_EQ(curve->points.at(0).sample, data->sampleAtPath(50));
    EXPECT_LT(curve->points.at(0).sample, before);
}

TEST_F(DACCurveListTest, aCancelledEditRestoresTheCommittedCurves)
{
    {
        const LogCapture log;
        Transaction guard;
        // The list has never been committed with a curve, so there is no earlier state to go back
        // to. The cancel must take this as an empty list and not as an error.
        list.curveForEdit(1)->curve->addPoint(10, 10, 80);
        Transaction::cancel();
        EXPECT_EQ(log.count("ERROR "), 0) << "nothing committed yet means no curves";
    }
    EXPECT_TRUE(laws().isEmpty());
    edit(3, {{10, 10, 80}, {30, 30, 40}});
    {
        // Two kinds of edit are undone together: a point removed from the committed curve of law
        // 3, and a new entry made for law 5. The block ends the cancelled transaction before
        // laws() reads the list in a new one.
        Transaction guard;
        list.curveForEdit(3)->curve->removePoint(0);
        list.curveForEdit(5)->curve->addPoint(10, 10, 20);
        Transaction::cancel();
    }
    EXPECT_EQ(laws(), (QList<unsigned>{3}));
    Transaction guard;
    ASSERT_EQ(list.sizingCurve(3)->points.size(), 2);
    EXPECT_DOUBLE_EQ(list.sizingCurve(3)->points.at(0).amplitude, 80);
}

TEST_F(DACCurveListTest, theSummaryNamesLawZerosPointsAndCountsTheOthers)
{
    EXPECT_EQ(summary(), QStringLiteral("No curve at FL0"));
    // A single curve on another law is not mentioned in the summary. The count appears once there
    // are two, as the next edit shows.
    edit(5, {{10, 10, 80}});
    EXPECT_EQ(summary(), QStringLiteral("No curve at FL0"));
    edit(7, {{10, 10, 80}});
    EXPECT_EQ(summary(), QStringLiteral("No curve at FL0 + 2 curves on other FLs"));
    commit([&] {
        const QSharedPointer<zor::CurveProxy> entry = list.curveForEdit(0);
        entry->curve->setPoints({{10, 10, 80}, {25.5, 40, 40}});
    });
    EXPECT_EQ(summary(), QStringLiteral("FL0: (10mm, 80), (25.5mm, 40) + 2 curves on other FLs"));
}

TEST_F(DACCurveListTest, theSummaryShowsAtMostSixteenPoints)
{
    commit([&] {
        QList<Point> points;
        for (int i = 0; i < 20; ++i)
            points.append(Point{double(i), i * 4, 50});
        list.curveForEdit(0)->curve->setPoints(points);
    });
    // Each point prints its path with the unit once, so counting the unit counts the points. Of
    // the paths 0 to 19 the first sixteen are shown, and the text ends at 15.
    EXPECT_EQ(summary().count(QStringLiteral("mm")), 16);
    EXPECT_TRUE(summary().endsWith(QStringLiteral("(15mm, 50)")));
}

TEST_F(DACCurveListTest, theElementHoldsTheRealCurvesWithVersionFiveAndItsClassOnlyInTheDebugRole)
{
    // With no real curve the normal role omits the element, while the replacement role still
    // writes it. Once law 0 has a curve, the roles in the loop write the version but no class
    // name.
    EXPECT_TRUE(listElement(ParamDoc::normal).isNull()) << "no real curve, no element";
    EXPECT_FALSE(listElement(ParamDoc::replacement).isNull());
    edit(0, {{10, 10, 80}});
    for (const ParamDoc::RoleE role : {ParamDoc::normal, ParamDoc::extended, ParamDoc::replacement}) {
        const QDomElement element = listElement(role);
        EXPECT_EQ(element.attribute(QStringLiteral("ver")), QStringLiteral("5")) << int(role);
        EXPECT_FALSE(element.hasAttribute(QStringLiteral("class"))) << int(role);
        EXPECT_EQ(element.elementsByTagName(QStringLiteral("curve")).size(), 1);
    }
    EXPECT_EQ(listElement(ParamDoc::debug).attribute(QStringLiteral("class")), QStringLiteral("config::DACCurveList"));
}

TEST_F(DACCurveListTest, loadingReplacesTheCurvesAndReappliesTheDacRules)
{
    edit(4, {{10, 10, 80}});
    QDomDocument doc;
    // The points carry samples but no paths. Samples 20 and 21 are close enough to merge, which
    // leaves two of the three points. The curve entered on law 4 beforehand must be gone after the
    // load.
    doc.setContent(QByteArray("<dacCurveList ver=\"5\"><curve focallaw=\"1\">"
                              "<point><sample>20</sample><value>50</value></point>"
                              "<point><sample>21</sample><value>40</value></point>"
                              "<point><sample>60</sample><value>20</value></point></curve></dacCurveList>"));
    commit([&] { list.fromElement(doc.documentElement()); });
    EXPECT_EQ(laws(), (QList<unsigned>{1}));
    Transaction guard;
    EXPECT_EQ(list.sizingCurve(1)->points.size(), 2) << "points within a capture zone merge";
}

TEST_F(DACCurveListTest, loadedCurvesSampleEveryLawAsTheSameCurvesEnteredPointByPointThenInterpolated)
{
    enableDac();
    // Two sub-levels on top of the main curve make three sample lists for a law, 27 for the nine.
    commit([&] { scan->dacNbrSubdac.setValue(zor::BaseType<unsigned>(2u)); });
    // Each with two points within the capture zone, which merge as the list takes them.
    const QList<Point> falling = {at(0.05, 100), at(0.25, 70), at(0.26, 66), at(0.5, 40), at(0.8, 15)};
    const QList<Point> steeper = {at(0.1, 90), at(0.3, 45), at(0.6, 12), at(0.61, 11)};
    // Guards the test's own data: the points at 0.25 and 0.26 of the range must be exactly one
    // sample apart on this scan, or the merging would not be exercised.
    ASSERT_EQ(falling.at(2).sample - falling.at(1).sample, 1) << data->stopPath();
    ASSERT_EQ(steeper.at(3).sample - steeper.at(2).sample, 1) << data->stopPath();
    const struct
    {
        const char* name;
        QList<std::pair<unsigned, QList<Point>>> curves;
    } cases[] = {{"the only curve, its copies on every other law", {{3, falling}}},
                 {"three curves, the laws between them interpolated", {{0, steeper}, {4, falling}, {8, steeper}}}};
    for (const auto& c : cases) {
        // Entered with the interpolation off, so that no law starts from another's copy; on, once they are in.
        interpolate(false);
        commit([&] { list.clear(); });
        QString file = QStringLiteral("<dacCurveList ver=\"5\">");
        for (const auto& [law, points] : c.curves) {
            edit(law, points);
            file += QStringLiteral("<curve focallaw=\"%1\">").arg(law);
            // The file gets the points as given, before any merging, so loading has to merge the
            // close pair by itself and arrive at the same curve as the point-by-point entry.
            for (const Point& p : points)
                file += QStringLiteral("<point><path>%1</path><value>%2</value></point>").arg(p.path).arg(p.amplitude);
            file += QStringLiteral("</curve>");
        }
        file += QStringLiteral("</dacCurveList>");
        interpolate(true);
        const QList<std::pair<QString, QVector<double>>> entered = samplesOfEveryLaw();
        ASSERT_EQ(entered.size(), 9 * 3) << c.name << ": nine laws, each with two sub-levels";
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(file));
        // Cleared in a transaction of its own, so that samples of the entered curves cannot pass
        // for loaded ones.
        commit([&] { list.clear(); });
        commit([&] { list.fromElement(doc.documentElement()); });
        const QList<std::pair<QString, QVector<double>>> loaded = samplesOfEveryLaw();
        ASSERT_EQ(loaded.size(), entered.size()) << c.name;
        for (int i = 0; i < entered.size(); ++i) {
            const QVector<double>& want = entered.at(i).second;
            const QVector<double>& got = loaded.at(i).second;
            ASSERT_EQ(got.size(), want.size()) << c.name << ", " << qPrintable(entered.at(i).first);
            // The comparison is exact, without a tolerance: both ways must run through the same
            // arithmetic. std::mismatch reads as many values from the second list as the first one
            // holds, so the sizes are asserted first.
            const auto differ = std::mismatch(want.begin(), want.end(), got.begin());
            EXPECT_TRUE(differ.first == want.end())
                << c.name << ", " << qPrintable(entered.at(i).first) << ": sample " << (differ.first - want.begin())
                << " reads " << (differ.first == want.end() ? 0.0 : *differ.second) << ", entered "
                << (differ.first == want.end() ? 0.0 : *differ.first);
        }
        // Not two empty lists alike: the law between curves has a curve of its own.
        const int mid = at(0.4, 0).sample;
        Transaction guard;
        // Law 2 is a copy of law 3's curve in the first case and lies halfway between laws 0 and 4
        // in the second. At 0.4 of the range both must give a value strictly between the lowest
        // and the highest amplitude of the falling curve.
        const double between = static_cast<SizingCurve*>(list.object().curveOf(2).data())->sampleValue(mid);
        EXPECT_GT(between, 15) << c.name;
        EXPECT_LT(between, 100) << c.name;
    }
}

TEST_F(DACCurveListTest, theSplitTableIsZeroWithoutSplitsAndHoldsEachLawsRecords)
{
    enableDac();
    setHeadroom(30);
    edit(2, {{0, 0, 100}, {99, 99, 1}});
    // The linear curve alone has no splits in the table; they appear when the split switch is
    // turned on as well.
    setBool(scan->dacLinear, true);
    {
        Transaction guard;
        const uchar* table = list.gainTable();
        EXPECT_EQ(std::count(table, table + CurveList::splitTableSize, uchar(0)), CurveList::splitTableSize);
    }
    setBool(scan->dacSplit, true);
    Transaction guard;
    const uchar* table = list.gainTable();
    const QList<int> splits = list.sizingCurve(2)->splits();
    ASSERT_EQ(splits, (QList<int>{81, 95}));
    uchar expected[CurveList::blockSize] = {};
    // The expected block comes from the same encoder, so this test checks the law's place in the
    // table and the arguments passed; the bytes themselves are checked in the records test. Law
    // 2's block starts at twice the block size.
    SizingCurveList::encodeSplitRecords(splits, data->subSampling(), data->tcgPointCorrection(), expected);
    EXPECT_EQ(std::memcmp(table + 2 * CurveList::blockSize, expected, CurveList::blockSize), 0);
    // The table may hold no more bytes other than zero than this one block does, which shows that
    // the blocks of the other laws stay empty.
    const int zeros = int(std::count(table, table + CurveList::splitTableSize, uchar(0)));
    EXPECT_EQ(zeros, CurveList::splitTableSize -
                         int(std::count_if(expected, expected + CurveList::blockSize, [](uchar b) { return b != 0; })));
}

TEST(SplitRecordsTest, recordsCarryThePositionAndTheGainInOneLittleEndianWord)
{
    uchar block[CurveList::blockSize] = {};
    // The position is the split times the subsampling less the correction: 500 * 2 - 10 = 990, or
    // 0x3de, in the lower three bytes. Split 0 would give -10 and is held at 0. The top byte is
    // the gain, 15 and then 30, and a fifth byte of 1 follows. Records start 13 bytes apart.
    SizingCurveList::encodeSplitRecords({0, 500}, 2, 10, block);
    const uchar first[] = {0x00, 0x00, 0x00, 0x0f, 0x01};
    const uchar second[] = {0xde, 0x03, 0x00, 0x1e, 0x01};
    EXPECT_EQ(std::memcmp(block, first, 5), 0);
    EXPECT_EQ(std::memcmp(block + 13, second, 5), 0);
    EXPECT_EQ(std::count(block, block + CurveList::blockSize, uchar(0)), CurveList::blockSize - 6);

    uchar leading[CurveList::blockSize] = {};
    // When the first split lies after position 0, a record with position 0 and gain 0 is put in
    // front, so that the range before the split has an entry. The split itself follows at byte 13
    // with 300, or 0x12c, and gain 15.
    SizingCurveList::encodeSplitRecords({300}, 1, 0, leading);
    const uchar records[] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0x2c, 0x01, 0x00, 0x0f, 0x01};
    EXPECT_EQ(std::memcmp(leading, records, sizeof records), 0);

    // Thirteen bytes more than a block, the length of one record, so that a record written past
    // the end would show up in the count below.
    uchar many[CurveList::blockSize + 13] = {};
    QList<int> splits;
    for (int i = 1; i <= 40; ++i)
        splits << i;
    SizingCurveList::encodeSplitRecords(splits, 1, 5, many);
    EXPECT_EQ(many[4], 1) << "a split below the correction is at position 0";
    EXPECT_EQ(std::count(many + CurveList::blockSize, many + sizeof many, uchar(0)), 13) << "never past the block";
}

TEST_F(DACCurveListTest, subLevelsReachInterpolatedCurvesAtTheNextRefresh)
{
    enableDac();
    commit([&] {
        scan->dacInterpolate.setValue(zor::BaseType<bool>(true));
        scan->dacNbrSubdac.setValue(zor::BaseType<unsigned>(2u));
    });
    edit(0, {{10, 10, 80}, {50, 50, 40}});
    ASSERT_EQ(laws().size(), 9);
    // The curves already exist with two sub-levels when the number is raised to three. The
    // interpolated laws have to follow as well as the real one, and the new level, index 2, must
    // get its two points.
    commit([&] { scan->dacNbrSubdac.setValue(zor::BaseType<unsigned>(3u)); });
    Transaction guard;
    list.update();
    for (unsigned law = 0; law < 9; ++law) {
        auto* curve = static_cast<SizingCurve*>(list.object().curveOf(law).data());
        EXPECT_EQ(curve->subLevelCount(), 3) << law;
        EXPECT_EQ(curve->subCurvePoints(2).size(), 2) << law;
    }
}

TEST_F(DACCurveListTest, theLinearSwitchRebuildsEveryCurveOnceAtTheNextRefresh)
{
    enableDac();
    edit(0, {{0, 0, 80}, {10, 10, 40}, {20, 20, 20}});
    setBool(scan->dacLinear, true);
    Transaction guard;
    list.update();
    auto* curve = static_cast<SizingCurve*>(list.object().curveOf(0).data());
    // Sample 5 is halfway between 80 at sample 0 and 40 at sample 10, which makes 60 on a straight
    // line.
    EXPECT_NEAR(curve->sampleValue(5), 60, 1e-9);
    // Plants the value 1 at sample 5 as a marker. A rebuild would put 60 back there, so finding
    // the 1 after refresh() shows that nothing was recomputed.
    curve->setSampleValue(1, 5);
    list.refresh();
    EXPECT_EQ(curve->sampleValue(5), 1) << "no change, no rebuild";
}

TEST_F(DACCurveListTest, aGainChangeMultipliesEveryAmplitudeOfEveryLawAndMarksTheList)
{
    edit(0, {{10, 10, 20}});
    edit(2, {{10, 10, 30}, {20, 40, 15}});
    quint64 stamp = 0;
    {
        Transaction guard;
        stamp = list.lastModified(false, false);
    }
    // 6 dB is a factor of 10^(6/20) = 1.9952623, which takes 20 to about 39.9. The samples and the
    // modification stamp have to change along with the points.
    commit([&] { list.scaleAllByDb(6); });
    Transaction guard;
    EXPECT_NEAR(list.sizingCurve(0)->points.at(0).amplitude, 20 * 1.9952623, 1e-6);
    EXPECT_NEAR(list.sizingCurve(2)->points.at(0).amplitude, 30 * 1.9952623, 1e-6);
    EXPECT_NEAR(list.sizingCurve(2)->points.at(1).amplitude, 15 * 1.9952623, 1e-6);
    EXPECT_NEAR(static_cast<SizingCurve*>(list.sizingCurve(2).data())->sampleValue(40), 15 * 1.9952623, 1e-6)
        << "the samples follow the points";
    EXPECT_GT(list.lastModified(false, false), stamp);
    EXPECT_EQ(list.maxSubLevelCount(), 3);
    EXPECT_EQ(list.subLevelTolerance(1), &scan->dacTolerance[1u]->tol);
}

TEST_F(DACCurveListTest, theFirstPointOfTheOnlyCurveInterpolatesEveryOtherLaw)
{
    commit([&] { scan->dacInterpolate.setValue(zor::BaseType<bool>(true)); });
    edit(4, {{10, 10, 80}});
    EXPECT_EQ(laws().size(), 9);
    // This was the curve's last point. An empty real curve is dropped, and as it was the source of
    // the other eight laws, they go too and the list ends up empty.
    commit([&] { list.curveForEdit(4)->curve->removePoint(0); });
    EXPECT_TRUE(laws().isEmpty()) << "the emptied curve goes, and its copies with it";
}

TEST_F(DACCurveListTest, theActiveTableIsTheTcgsThenTheSplitDacsElseNone)
{
    Transaction guard;
    EXPECT_EQ(scan->activeCurveTable(), nullptr);
    // The steps build on one another within one transaction. The DAC table needs the split switch
    // as well as the active DAC; the TCG, once active, takes precedence although the split DAC is
    // still on. The cancel at the end discards the changes.
    scan->dacOrTcgSelection.setValue(Scan::CurveTypeValue(zor::enums::Scan::CurveType::DAC));
    scan->signalRectification.setValue(Scan::SignalRectificationValue(zor::enums::Scan::SignalRectification::FULL));
    scan->dacActive.setValue(zor::BaseType<bool>(true));
    EXPECT_EQ(scan->activeCurveTable(), nullptr) << "DAC without splits";
    scan->dacSplit.setValue(zor::BaseType<bool>(true));
    EXPECT_EQ(scan->activeCurveTable(), list.gainTableData());
    scan->tcg.active.setValue(zor::BaseType<bool>(true));
    EXPECT_EQ(scan->activeCurveTable(), scan->tcgCurveList.gainTableData());
    Transaction::cancel();
}

TEST(CurveListInputTest, inputsAreKeptForTheCurveLists)
{
    // A lower bound, because an empty directory would leave the suite below without cases to run.
    EXPECT_GE(zor::test::fuzzInputFiles(zor::test::fuzzInputsDir(), QStringLiteral("curve_list")).size(), 5u);
}

// One case per input: all of them in one test come near a sanitizer build's time limit.
class CurveListKeptInputTest : public ::testing::TestWithParam<std::string>
{
};

TEST_P(CurveListKeptInputTest, loadsIntoSoundCurves)
{
    const LogCapture quiet;
    // The test makes no check of its own: whether the curves are sound is decided by the function
    // handed over here.
    zor::test::replayFuzzInput(zor::test::fuzzInputsDir(), GetParam(), zor::fuzz::curveListInput);
}

// The inputs are listed before the first test runs, as GoogleTest needs the cases to register
// them. Names must be unique and made of letters, digits or underscores, so they are formed from
// both the file and its index.
INSTANTIATE_TEST_SUITE_P(Kept, CurveListKeptInputTest,
                         ::testing::ValuesIn(zor::test::fuzzInputFiles(zor::test::fuzzInputsDir(),
                                                                       QStringLiteral("curve_list"))),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return zor::test::fuzzInputCaseName(info.param, info.index);
                         });

} // namespace
