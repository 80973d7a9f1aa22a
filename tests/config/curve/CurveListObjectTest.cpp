/*
 * Exercises the list that holds one curve per focal law, where real curves are set by the caller
 * and interpolated ones are derived from them. Tests set real curves, switch interpolation on, and
 * check the weights and amplitudes of the laws in between. Detaching turns a derived entry into a
 * real one, which changes the neighbours of the laws around it. The XML tests cover the same
 * split, since derived curves are left out on writing and filled in again on reading. The fixture
 * supplies nine laws, 0 to 8, which bounds what interpolation may fill.
 */
#include "config/CurveTestKit.h"

#include "config/curve/CurveListObject.h"
#include "config/curve/CurveProxy.h"
#include "config/curve/DacCurveFactory.h"
#include "param/ParamDoc.h"

#include <QDomDocument>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::CurveProxy;
using zor::param::ParamDoc;
using Point = Curve::Point;

namespace {

QByteArray textOf(const QDomElement& element)
{
    QString text;
    QTextStream stream(&text);
    // An indent of -1 makes Qt add no whitespace at all, so the result can be compared byte for
    // byte.
    element.save(stream, -1);
    return text.toUtf8();
}

class CurveListObjectTest : public CurveScanTest
{
protected:
    // The base constructor runs first, so data is already set up when object takes it.
    CurveListObjectTest()
        : CurveScanTest(QStringLiteral("config::SScan"))
        , object(data, QSharedPointer<CurveFactory>(new DacCurveFactory), nullptr)
    {
        setSamples(100);
        setLaws(9);
    }

    static QList<Point> twoPoints(double amplitude) { return {{10, 10, amplitude}, {50, 50, amplitude / 2}}; }

    // A law without an entry has a null proxy and counts as not interpolated.
    bool interpolated(unsigned law) const { return object.curve(law) && object.curve(law)->interpolated; }

    // The returned element is a handle into the fixture's document, so its tree is still there
    // while readXml walks it. The next call replaces that content.
    QDomElement parsed(const QString& xml)
    {
        document.setContent(xml);
        return document.documentElement();
    }

    QByteArray written()
    {
        ParamDoc doc;
        return textOf(object.writeXml(doc, QStringLiteral("dacCurveList")));
    }

    CurveListObject object;
    QDomDocument document;
};

TEST_F(CurveListObjectTest, interpolationFillsEveryLawBetweenAndAroundTheRealCurves)
{
    object.setCurve(0, twoPoints(80));
    object.setCurve(8, twoPoints(40));
    object.setInterpolation(true);
    ASSERT_EQ(object.count(), 9);
    for (unsigned law = 1; law <= 7; ++law) {
        ASSERT_TRUE(interpolated(law)) << law;
        EXPECT_DOUBLE_EQ(object.curve(law)->weight, law / 8.0) << law;
        // The weight is the distance from the lower real law over the gap between both: law 2 has
        // 2 / 8 = 0.25 and an amplitude of 80 - 10 = 70.
        EXPECT_DOUBLE_EQ(object.curveOf(law)->points.at(0).amplitude, 80 - 40 * law / 8.0) << law;
    }
    object.setInterpolation(false);
    // Switching off discards the derived entries and leaves the real ones with their points.
    EXPECT_EQ(object.focalLaws(), (QList<unsigned>{0, 8}));
    EXPECT_EQ(object.curveOf(8)->points.size(), 2);
}

TEST_F(CurveListObjectTest, oneRealCurveIsCopiedToEveryOtherLawAndEmptyOnesAreDropped)
{
    object.setCurve(4, twoPoints(60));
    object.setCurve(6, {});
    object.setInterpolation(true);
    ASSERT_EQ(object.count(), 9);
    // Law 6 was set with no points, so it may be present only as a derived curve. Kept as a real
    // one, it would act as an empty neighbour for the laws around it.
    EXPECT_FALSE(object.contains(6) && !interpolated(6));
    for (unsigned law : {0u, 3u, 5u, 8u})
        EXPECT_DOUBLE_EQ(object.curveOf(law)->points.at(0).amplitude, 60) << law;

    CurveListObject empty(data, QSharedPointer<CurveFactory>(new DacCurveFactory), nullptr);
    empty.setCurve(2, {});
    empty.setInterpolation(true);
    // Without a curve that has points there is no source to copy, so no law is filled.
    EXPECT_EQ(empty.count(), 0);
    EXPECT_TRUE(empty.isEmpty());
}

TEST_F(CurveListObjectTest, detachingKeepsTheInterpolatedPointsAndRemovingTheOnlyCurveEmptiesTheList)
{
    commit([&] { scan->dacInterpolate.setValue(zor::BaseType<bool>(true)); });
    object.setCurve(0, twoPoints(80));
    object.setCurve(8, twoPoints(40));
    object.setInterpolation(true);
    // A copy of the points, since detaching may replace the curve they came from.
    const QList<Point> before = object.curveOf(4)->points;
    const QSharedPointer<CurveProxy> detached = object.detachCurve(4);
    EXPECT_EQ(detached->interpolated, 0);
    ASSERT_EQ(object.curveOf(4)->points.size(), before.size());
    EXPECT_DOUBLE_EQ(object.curveOf(4)->points.at(0).amplitude, before.at(0).amplitude);
    // Law 2 now lies between laws 0 and 4, so its weight is 2 / 4 instead of the earlier 2 / 8.
    EXPECT_DOUBLE_EQ(object.curve(2)->weight, 0.5) << "re-linked to the detached law";

    object.removeCurve(2);
    EXPECT_TRUE(interpolated(2)) << "an interpolated entry is not removed";
    object.removeCurve(0);
    object.removeCurve(4);
    object.removeCurve(8);
    // Derived entries cannot outlive their sources: removing the last real curve clears them too.
    EXPECT_EQ(object.count(), 0);

    // Detaching a law that has no entry creates a real one. The count of 1 shows that this new
    // entry is not spread to the other laws.
    const QSharedPointer<CurveProxy> fresh = object.detachCurve(3);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->interpolated, 0);
    EXPECT_EQ(object.count(), 1);
}

TEST_F(CurveListObjectTest, samplesFollowTheWindowFromThePaths)
{
    object.setCurve(0, {{50, 50, 80}, {90, 90, 40}});
    setSamples(200);
    object.recomputeSamples();
    EXPECT_EQ(object.curveOf(0)->points.at(0).sample, data->sampleAtPath(50));
    // Guards the comparison above, which could also hold if the sample had stayed at its initial
    // 50.
    EXPECT_GT(object.curveOf(0)->points.at(0).sample, 90);
}

TEST_F(CurveListObjectTest, onlyRealCurvesAreWrittenInAscendingLawAndReadBack)
{
    // Set in descending order on purpose, so ascending output cannot come from insertion order.
    object.setCurve(8, twoPoints(40));
    object.setCurve(0, twoPoints(80));
    object.setInterpolation(true);
    const QByteArray xml = written();
    // Points are stored as path and value without the sample, which depends on the scan's window
    // and has to be derived again after reading.
    EXPECT_EQ(xml, QByteArray("<dacCurveList>"
                              "<curve focallaw=\"0\"><point><path>10</path><value>80</value></point>"
                              "<point><path>50</path><value>40</value></point></curve>"
                              "<curve focallaw=\"8\"><point><path>10</path><value>40</value></point>"
                              "<point><path>50</path><value>20</value></point></curve>"
                              "</dacCurveList>"));
    object.readXml(parsed(QString::fromUtf8(xml)));
    EXPECT_EQ(object.count(), 9) << "the interpolation mode is kept";
    EXPECT_EQ(written(), xml);

    object.setCurve(0, {});
    object.setCurve(8, {});
    object.rebuildProxies();
    EXPECT_EQ(written(), QByteArray("<dacCurveList/>"));
}

TEST_F(CurveListObjectTest, readingSkipsWhatItCannotReadAndKeepsTheCurvesAfterIt)
{
    const LogCapture log;
    object.readXml(parsed("<dacCurveList>\n"
                          "<curve focallaw=\"3\"><point><path>1</path><value>10</value></point></curve>\n"
                          "<!-- a comment -->\n"
                          "<SETTINGS/><Settings/>\n"
                          "<curve focallaw=\"3\"><point><path>2</path><value>20</value></point></curve>\n"
                          "<unknown/>\n"
                          "<curve><point><path>2</path><value>20</value></point></curve>\n"
                          "<curve focallaw=\"x\"><point><path>2</path><value>20</value></point></curve>\n"
                          "<curve focallaw=\"-1\"><point><path>2</path><value>20</value></point></curve>\n"
                          "<curve focallaw=\"4000000000\"><point><path>2</path><value>20</value></point></curve>\n"
                          "<curve focallaw=\"1024\"><point><path>2</path><value>20</value></point></curve>\n"
                          "<curve focallaw=\"5\"><point><path>2</path><value>bad</value></point></curve>\n"
                          "<curve focallaw=\"6\"/>\n"
                          "<curve focallaw=\"1023\"><point><path>3</path><value>30</value></point></curve>\n"
                          "<curve focallaw=\"7\"><point><path>4</path><value>40</value></point></curve>\n"
                          "</dacCurveList>"));
    // Law 6 has no points and law 5 has an unreadable value, so neither is kept. Law 1023 is the
    // highest accepted and 1024 the first refused.
    EXPECT_EQ(object.focalLaws(), (QList<unsigned>{3, 7, 1023}));
    EXPECT_DOUBLE_EQ(object.curveOf(3)->points.at(0).amplitude, 20) << "the second curve of a law wins";
    EXPECT_EQ(log.count("Error parsing Curve XML tag at line 6\n"), 1);
    EXPECT_EQ(log.count("Error parsing Curve XML tag at line 7\n"), 1);
    EXPECT_EQ(log.count("not a number from 0 to 1023"), 4);
    EXPECT_EQ(log.count("Error parsing XML curve at line 12\n"), 1);

    object.setInterpolation(true);
    // Laws 3 and 7 are already among the scan's nine, so 9 - 2 = 7 laws are added to the three
    // read, making 10. Law 100 stays absent although it lies between 7 and 1023.
    EXPECT_EQ(object.count(), 3 + 9 - 2) << "interpolation fills only the scan's laws";
    EXPECT_FALSE(object.contains(100));
}

TEST_F(CurveListObjectTest, aNullElementChangesNothing)
{
    object.setCurve(2, twoPoints(50));
    const LogCapture log;
    object.readXml(QDomElement());
    EXPECT_EQ(object.focalLaws(), (QList<unsigned>{2}));
    // Qt reports line -1 for a null node, hence the number in the message.
    EXPECT_EQ(log.count("Error parsing CurveList XML element at line -1\n"), 1);
}

TEST_F(CurveListObjectTest, aMovedPointReachesEveryInterpolatedLaw)
{
    object.setCurve(0, twoPoints(80));
    object.setInterpolation(true);
    object.curveOf(0)->setPointAt(0, Point{10, 10, 90});
    // The edit above is made on law 0's own curve; this call carries the point at that index to
    // the derived laws. With a single real curve they take its value unchanged.
    object.interpolatePoint(0, 0);
    for (unsigned law = 1; law < 9; ++law)
        EXPECT_DOUBLE_EQ(object.curveOf(law)->points.at(0).amplitude, 90) << law;
}

} // namespace
