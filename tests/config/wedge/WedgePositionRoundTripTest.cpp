/*
 * Saves probes whose wedge positions follow one another and loads the document into a second file
 * to see whether the links and positions survive. followingPair() builds and saves the usual case,
 * and withMasters() rewrites the master names in the saved XML to produce links to a missing
 * probe, to the probe itself, or in a loop or chain. The first file is the source and the second
 * the target, so a comparison between them shows what loading did.
 */
#include "config/ConfigEnvironment.h"
#include "config/PartTestKit.h"
#include "config/ProbeTestKit.h"
#include "config/WedgePositionTestKit.h"

#include "param/ParamDoc.h"

#include <QDomDocument>
#include <QDomElement>

#include <gtest/gtest.h>

#include <cmath>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::ParamDoc;
using zor::param::Transaction;
using Angle = zor::datatype::Angle;
using Length = zor::datatype::Length;
using Geometry = zor::enums::Part::Geometry;
using Surface = zor::enums::Wedge::ContactSurface;
using WedgeKind = zor::enums::Wedge::Type;

namespace {

// Two array probes, the second following the first at a spacing of 47.3, on that part.
QByteArray followingPair(Config& config, GeometryE geometry)
{
    setUp(config, {"config::Probe1d", "config::Probe1d"}, {});
    Probe* one = probeAt(config, 0);
    Probe* two = probeAt(config, 1);
    {
        // The inner block ends the transaction before the configuration is saved, so the document
        // holds the committed state.
        Transaction guard;
        if (geometry != Geometry::PLATE)
            shapePart(config, geometry, 317, 12);
        // An array probe's wedge has no contact surface that passes on an inside pipe: its wedges stay as they are.
        if (geometry == Geometry::OUTSIDE_PIPE) {
            fitWedge(one, WedgeKind::FLAT, Surface::CIRCUMFERENCE_CONCAVE);
            fitWedge(two, WedgeKind::FLAT, Surface::CIRCUMFERENCE_CONCAVE);
        }
        // Only the leader is placed. The follower gets a master and a spacing, and its own offsets
        // result from them.
        place(*one->wedgePos, 13.5, -4.25, -90);
        two->wedgePos->masterProbeName.setValue(QStringLiteral("probe1"));
        two->wedgePos->probeCenterSpacing.setValue(Length(47.3));
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
    return savedXml(config);
}

// The document with the masters named for the probes in order (an empty text for none).
QByteArray withMasters(const QByteArray& saved, const QStringList& masters)
{
    QDomDocument document;
    document.setContent(saved);
    QDomElement probes = document.documentElement().firstChildElement(QStringLiteral("probes"));
    int i = 0;
    // The loop ends with the shorter of the two, so probes beyond the list keep the master they
    // were saved with.
    for (QDomElement probe = probes.firstChildElement(); !probe.isNull() && i < masters.size();
         probe = probe.nextSiblingElement(), ++i) {
        // DOM elements are handles to shared nodes, so setting the attribute on this temporary
        // changes the document itself.
        probe.firstChildElement(QStringLiteral("wedgePos"))
            .firstChildElement(QStringLiteral("masterProbeName"))
            .setAttribute(QStringLiteral("leafValue"), masters.at(i));
    }
    return document.toByteArray();
}

} // namespace

TEST(WedgePositionRoundTripTest, followingPairComesBackByteForByteOnPlatesAndPipes)
{
    for (const GeometryE geometry : {Geometry::PLATE, Geometry::OUTSIDE_PIPE, Geometry::INSIDE_PIPE}) {
        SCOPED_TRACE(int(geometry));
        const CheckedFile first(QStringLiteral("file1"));
        const CheckedFile second(QStringLiteral("file2"));
        const QByteArray saved = followingPair(first.file->config(), geometry);
        // Makes sure that a link was really saved; otherwise the comparison would pass on two
        // independent probes.
        ASSERT_TRUE(saved.contains("leafValue=\"probe1\""));
        ASSERT_TRUE(applyXml(saved, second.file->config()));
        const QByteArray again = savedXml(second.file->config());
        EXPECT_EQ(again, saved);
        // Saving again must give the same bytes, which shows that saving does not itself change
        // the configuration.
        EXPECT_EQ(savedXml(second.file->config()), again);
        WedgePosition& follower = *probeAt(second.file->config(), 1)->wedgePos;
        EXPECT_TRUE(follower.hasMaster());
        // The spacing is not among the stored values of a position, so 47.3 has to be found again
        // from where the two probes stand.
        EXPECT_NEAR(valueOf(follower.probeCenterSpacing), 47.3, 1e-9);
    }
}

TEST(WedgePositionRoundTripTest, masterThatIsMissingLoadsWithoutFollowing)
{
    const CheckedFile first(QStringLiteral("file1"));
    const CheckedFile second(QStringLiteral("file2"));
    const QByteArray saved = followingPair(first.file->config(), Geometry::PLATE);
    // No probe is called "ghost". The load still succeeds, and the follower becomes an independent
    // probe.
    ASSERT_TRUE(applyXml(withMasters(saved, {"", "ghost"}), second.file->config()));
    const WedgePosition& follower = *probeAt(second.file->config(), 1)->wedgePos;
    EXPECT_FALSE(follower.hasMaster());
    EXPECT_TRUE(follower.indexOffset.isShown());
    // The offsets were saved along with the link, so the probe stays where following had put it
    // instead of going back to zero.
    EXPECT_NEAR(valueOf(follower.indexOffset), valueOf(probeAt(first.file->config(), 1)->wedgePos->indexOffset), 1e-9);
}

TEST(WedgePositionRoundTripTest, probeFollowingItselfIsRefused)
{
    const CheckedFile first(QStringLiteral("file1"));
    const CheckedFile second(QStringLiteral("file2"));
    const QByteArray saved = followingPair(first.file->config(), Geometry::PLATE);
    const QByteArray before = savedXml(second.file->config());
    // "probe2" stands in the second place, so that probe names itself. The load is refused as a
    // whole, and the comparison with the earlier XML shows that nothing of it was applied.
    EXPECT_FALSE(applyXml(withMasters(saved, {"", "probe2"}), second.file->config()));
    EXPECT_EQ(savedXml(second.file->config()), before);
}

TEST(WedgePositionRoundTripTest, mutualAndChainedFollowingLoadAndSettle)
{
    // In order: two probes following each other, a chain whose masters come before their
    // followers, and a chain in which probe1 follows probe3 and probe3 follows probe2, so a master
    // may be loaded after its follower.
    for (const QStringList& masters : {QStringList{"probe2", "probe1", ""}, QStringList{"", "probe1", "probe2"},
                                       QStringList{"probe3", "", "probe2"}}) {
        SCOPED_TRACE(masters.join(QLatin1Char(',')).toStdString());
        const OpenFile first(QStringLiteral("file1"), QString());
        const OpenFile second(QStringLiteral("file2"), QString());
        Config& config = first.file->config();
        setUp(config, {"config::Probe1d", "config::Probe1d", "config::Probe1d"}, {});
        {
            Transaction guard;
            // The three start at different places, so the links have distances to work with.
            place(*probeAt(config, 0)->wedgePos, 5, 6, 90);
            place(*probeAt(config, 1)->wedgePos, 35, 6, 270);
            place(*probeAt(config, 2)->wedgePos, 5, 66, 0);
            guard.validateAndCommitOrCancel();
        }
        EXPECT_TRUE(applyXml(withMasters(savedXml(config), masters), second.file->config()));
        for (unsigned i = 0; i < 3; ++i) {
            const WedgePosition& p = *probeAt(second.file->config(), i)->wedgePos;
            // A loop has no single right answer, so only finite offsets are required: the updates
            // must come to an end without running off to infinity or NaN.
            EXPECT_TRUE(std::isfinite(valueOf(p.indexOffset)));
            EXPECT_TRUE(std::isfinite(valueOf(p.scanOffset)));
            EXPECT_EQ(p.hasMaster(), !masters.at(int(i)).isEmpty());
        }
    }
}
