/*
 * Turns curve points into XML and back, and works out the curve of a focal law from its
 * neighbours' curves. Writing goes from a point list through a ParamDoc to an element. Reading
 * goes from a parsed element to points, with the scan's curve data supplying the path of a sample
 * or the sample of a path. The point reader throws on bad input, and the curve reader turns that
 * into log lines and an empty result. Proxy entries are linked with setNeighbour before
 * interpolateCurve is called, since linking sets the weight used.
 */
#include "config/CurveTestKit.h"

#include "config/curve/CurveListObject.h"
#include "config/curve/CurveProxy.h"
#include "config/curve/DacCurve.h"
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

class CurveXmlTest : public CurveScanTest
{
protected:
    // A hundred samples have indexes 0 to 99; the clamping test counts on this when it expects a
    // value at 99 and -1 at 100.
    CurveXmlTest() { setSamples(100); }

    // The first element of the text, parsed with line numbers.
    QDomElement parsed(const QString& xml)
    {
        document.setContent(xml);
        return document.documentElement();
    }

    // A member, so that the tree outlives parsed(), whose returned element is a handle into it.
    // The next call replaces the content.
    QDomDocument document;
};

TEST_F(CurveXmlTest, pointsAreWrittenAsPathAndValueWithSixSignificantDigits)
{
    ParamDoc doc;
    // The samples 5 and 9 are not written, so a reader has to find them again from the path. Six
    // digits turn 123.456789 into 123.457 and 0.0000125 into 1.25e-05.
    const QDomElement curve = CurveListObject::writeCurveXml(doc, {{123.456789, 5, 0.0000125}, {25.4, 9, 80}});
    QString text;
    QTextStream stream(&text);
    // An indent of -1 adds no white space, which the exact comparison needs.
    curve.save(stream, -1);
    EXPECT_EQ(text, QStringLiteral("<curve><point><path>123.457</path><value>1.25e-05</value></point>"
                                   "<point><path>25.4</path><value>80</value></point></curve>"));
}

TEST_F(CurveXmlTest, theSampleWinsOverThePathAndAPathTakesTheReadingScansSample)
{
    // The names of the curve and point elements match in any of these cases, and an unknown child
    // is skipped. The path 7.5 is dropped in favour of the path computed from sample 12.
    const QList<Point> points = CurveListObject::readCurveXml(
        data, parsed("<Curve><POINT><path>7.5</path><sample>12</sample><value>40</value></POINT>"
                     "<point><path>50</path><value>30</value></point><other/></Curve>"));
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points.at(0).sample, 12);
    EXPECT_DOUBLE_EQ(points.at(0).path, data->pathAtSample(12));
    EXPECT_DOUBLE_EQ(points.at(0).amplitude, 40);
    EXPECT_EQ(points.at(1).sample, data->sampleAtPath(50));
}

TEST_F(CurveXmlTest, oneBadPointDropsTheWholeCurveWithTwoErrorLines)
{
    const LogCapture log;
    const QList<Point> points =
        CurveListObject::readCurveXml(data, parsed("<curve>\n"
                                                   "<point><path>1</path><value>10</value></point>\n"
                                                   "<point><path>2</path><value>20</value></point>\n"
                                                   "<point><path>3</path><value>abc</value></point>\n"
                                                   "</curve>"));
    EXPECT_TRUE(points.isEmpty());
    EXPECT_EQ(log.count("ERROR "), 2);
    EXPECT_EQ(log.count("Error parsing XML curve at line 4\n"), 1);
    EXPECT_EQ(log.count("Error converting the amplitude abc to a double\n"), 1);
}

TEST_F(CurveXmlTest, badPointsAreRefusedWithTheirReason)
{
    const struct
    {
        const char* point;
        const char* message;
    } cases[] = {
        {"<point><Value>1</Value><path>1</path></point>", "Could not find any amplitude to parse the point"},
        {"<point><value>1</value></point>", "Could not find any path or sample number to parse the point"},
        {"<point><sample>1.5</sample><value>1</value></point>", "Error converting the sample number 1.5 to an int"},
        {"<point><path>x</path><value>1</value></point>", "Error converting the path x to a double"},
        {"<point><path>nan</path><value>1</value></point>", "Error converting the path nan to a double"},
        {"<point><path>inf</path><value>1</value></point>", "Error converting the path inf to a double"},
        {"<point><path>1e400</path><value>1</value></point>", "Error converting the path 1e400 to a double"},
        {"<point><path>1</path><value>-inf</value></point>", "Error converting the amplitude -inf to a double"},
        {"<point><path>1</path><value>NaN</value></point>", "Error converting the amplitude NaN to a double"},
    };
    for (const auto& c : cases) {
        try {
            CurveListObject::readPointXml(data, parsed(QLatin1String(c.point)));
            ADD_FAILURE() << c.point;
        } catch (const zor::Exception& e) {
            EXPECT_EQ(e.message(), QLatin1String(c.message)) << c.point;
        }
    }
    EXPECT_THROW(CurveListObject::readPointXml(data, QDomNode()), zor::Exception);
}

TEST_F(CurveXmlTest, anExtremeSampleIsClampedAndItsPathStaysFinite)
{
    // A whole number too large for an int is clamped to 2147483647, whereas 1.5 is refused. The
    // path is then computed from the clamped sample. The curve built below ends far beyond the
    // scan, yet it has values up to the last sample, 99, and none after it.
    const Point p =
        CurveListObject::readPointXml(data, parsed("<point><sample>99999999999</sample><value>1</value></point>"));
    EXPECT_EQ(p.sample, std::numeric_limits<int>::max());
    EXPECT_TRUE(std::isfinite(p.path));
    DacCurve curve(0, data, nullptr);
    curve.insertPoint(Point{0, 0, 80});
    curve.insertPoint(p);
    curve.rebuild();
    EXPECT_GT(curve.sampleValue(99), 0);
    EXPECT_EQ(curve.sampleValue(100), -1);
}

TEST_F(CurveXmlTest, aNodeThatIsNoCurveReadsAsNothing)
{
    const LogCapture log;
    // The wrong element name and the null node log one line apiece, hence the count of two, which
    // the empty curve must leave unchanged.
    EXPECT_TRUE(CurveListObject::readCurveXml(data, parsed("<curves><point/></curves>")).isEmpty());
    EXPECT_TRUE(CurveListObject::readCurveXml(data, QDomNode()).isEmpty());
    EXPECT_EQ(log.count("Error parsing curve child node at line "), 2);
    EXPECT_TRUE(CurveListObject::readCurveXml(data, parsed("<curve/>")).isEmpty());
    EXPECT_EQ(log.count("ERROR "), 2) << "an empty curve is no error";
}

class CurveProxyTest : public CurveScanTest
{
protected:
    QSharedPointer<CurveProxy> proxyAt(int law, const QList<Point>& points = {})
    {
        // Held as the base type, because the proxy takes a Curve pointer; the shared pointer owns
        // the new object.
        auto curve = QSharedPointer<Curve>(new DacCurve(law, data, nullptr));
        curve->setPoints(points);
        return QSharedPointer<CurveProxy>::create(false, curve);
    }
};

TEST_F(CurveProxyTest, theWeightIsTheUpperNeighboursShareAndAMissingSideCopiesTheOther)
{
    const auto at10 = proxyAt(10, {{1, 1, 10}});
    const auto at20 = proxyAt(20, {{1, 1, 30}});
    const auto at15 = proxyAt(15);
    EXPECT_DOUBLE_EQ(at15->weight, 1.0);
    EXPECT_EQ(at15->interpolated, 0);
    at15->setNeighbour(at10, CurveProxy::Lower);
    // The weight is (15 - 10) / (20 - 10) = 0.5, so the amplitude becomes 0.5 * 10 + 0.5 * 30 =
    // 20.
    at15->setNeighbour(at20, CurveProxy::Upper);
    EXPECT_EQ(at15->interpolated, 1);
    EXPECT_DOUBLE_EQ(at15->weight, 0.5);
    at15->interpolateCurve();
    EXPECT_DOUBLE_EQ(at15->curve->points.at(0).amplitude, 20);

    const auto at5 = proxyAt(5);
    // A null neighbour counts as a missing side, just like one never set. With the upper side
    // alone the weight is 1, with the lower side alone it is 0, and the curve is a plain copy.
    at5->setNeighbour(nullptr, CurveProxy::Lower);
    at5->setNeighbour(at10, CurveProxy::Upper);
    EXPECT_DOUBLE_EQ(at5->weight, 1.0);
    at5->interpolateCurve();
    EXPECT_DOUBLE_EQ(at5->curve->points.at(0).amplitude, 10);

    const auto at30 = proxyAt(30);
    at30->setNeighbour(at20, CurveProxy::Lower);
    EXPECT_DOUBLE_EQ(at30->weight, 0.0);
    at30->interpolateCurve();
    EXPECT_DOUBLE_EQ(at30->curve->points.at(0).amplitude, 30);
}

TEST_F(CurveProxyTest, theSameNeighbourAgainKeepsTheWeightAndARealEntryIgnoresInterpolation)
{
    const auto at10 = proxyAt(10, {{1, 1, 10}});
    const auto at20 = proxyAt(20, {{1, 1, 30}});
    const auto at15 = proxyAt(15);
    at15->setNeighbour(at10, CurveProxy::Lower);
    at15->setNeighbour(at20, CurveProxy::Upper);
    // A weight worked out again for law 12 would be (12 - 10) / (20 - 10) = 0.2; that it stays 0.5
    // shows that setting the same neighbour again does not recompute it.
    at15->curve->setFocalLaw(12);
    at15->setNeighbour(at20, CurveProxy::Upper);
    EXPECT_DOUBLE_EQ(at15->weight, 0.5);

    // Making the entry real clears the flag and both neighbours but leaves the weight. The
    // interpolation calls after it then do nothing, even for a point index that does not exist.
    at15->makeReal();
    EXPECT_EQ(at15->interpolated, 0);
    EXPECT_FALSE(at15->neighbours.at(0));
    EXPECT_FALSE(at15->neighbours.at(1));
    EXPECT_DOUBLE_EQ(at15->weight, 0.5);
    at15->interpolateCurve();
    at15->interpolatePoint(0);
    EXPECT_TRUE(at15->curve->points.isEmpty());
}

} // namespace
