/*
 * Saves a configuration with a given part geometry and weld class, loads it into a second file and
 * expects the second file to save to identical bytes. Each combination is a test case of its own
 * with two fresh files. The first file is edited and committed before it is written out, and the
 * second receives its content from the document alone.
 */
#include "config/ConfigEnvironment.h"

#include "config/Config.h"
#include "config/part/Part.h"
#include "config/PartTestKit.h"
#include "config/ProbeTestKit.h"
#include "config/WedgePositionTestKit.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"

#include <gtest/gtest.h>

using namespace zor::config;
using zor::config::test::CheckedFile;
using zor::datatype::Length;
using zor::param::ParamDoc;
using zor::param::Transaction;
using Geometry = zor::enums::Part::Geometry;
using Surface = zor::enums::Wedge::ContactSurface;
using WedgeKind = zor::enums::Wedge::Type;

namespace {

// Each name serves both as the type handed to replaceChild and as the type name expected after
// loading, so it must match the class's own type name exactly.
const char* const weldClasses[] = {"config::Weld",
                                   "config::WeldAsymetricalDoubleV",
                                   "config::WeldDoubleV",
                                   "config::WeldAsymetricalSingleV",
                                   "config::WeldSingleV",
                                   "config::WeldAsymetricalDoubleU",
                                   "config::WeldDoubleU",
                                   "config::WeldCustomUJ",
                                   "config::WeldAsymetricalSingleU",
                                   "config::WeldSingleU"};

// One case per geometry and weld class: all of them in one test outlast a sanitizer build's time limit.
class PartRoundTripTest : public ::testing::TestWithParam<std::tuple<Geometry::E, const char*>>
{
};

} // namespace

TEST_P(PartRoundTripTest, geometryWithWeldClassComesBackByteForByte)
{
    const Geometry::E geometry = std::get<0>(GetParam());
    const char* const className = std::get<1>(GetParam());
    const CheckedFile first(QStringLiteral("file1"));
    const CheckedFile second(QStringLiteral("file2"));
    Config& config = first.file->config();
    // A sectorial scan takes no inside pipe.
    if (geometry == Geometry::INSIDE_PIPE)
        zor::config::test::setUpForAnyGeometry(config);
    // Taken after the setup for the inside pipe, which may have worked on the same configuration.
    Part& part = config.part();
    QByteArray saved;
    {
        Transaction guard;
        // On an outside pipe the sectorial scan needs a circumferential concave wedge turned a quarter, fitted
        // to the pipe.
        if (geometry == Geometry::OUTSIDE_PIPE) {
            Probe* probe = zor::config::test::probeAt(config, 0);
            Wedge* wedge = zor::config::test::fitWedge(probe, WedgeKind::ANGULAR, Surface::CIRCUMFERENCE_CONCAVE);
            // Equal to the part diameter set below, so that wedge and pipe fit each other.
            wedge->diameter.setValue(Length(250));
            probe->wedgePos->rotationZ.setValue(zor::datatype::Angle(90));
        }
        // Probe, geometry, sizes and weld change in one transaction, so validation judges the
        // finished combination and not the steps between.
        part.partGeometry.setValue(PartGeometryValue(geometry));
        part.diameter.setValue(Length(250));
        part.thickness.setValue(Length(32.5));
        part.material.setValue("Inconel");
        part.component.setValue("valve body");
        part.streamDirection.setValue(PartStreamValue(zor::enums::Part::Stream::DOWN_STREAM));
        // Swaps the current weld for a new one of the given class. A weld pointer fetched earlier
        // should not be used after this; the check at the end asks for the weld again.
        part.weldHolder->replaceChild(part.weld(), QLatin1String(className));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        Transaction guard;
        // Written in a transaction of its own, after the edits have been committed.
        saved = ParamDoc(&first.file->config(), ParamDoc::normal).toByteArray();
    }
    ParamDoc doc;
    doc.fromByteArray(saved);
    QString reason;
    // Applied with no transaction of the test's own open; the next one starts after it, for
    // reading the result.
    ASSERT_TRUE(doc.applyWhole(&second.file->config(), &reason)) << reason.toStdString();
    Transaction guard;
    const QByteArray again = ParamDoc(&second.file->config(), ParamDoc::normal).toByteArray();
    EXPECT_EQ(again, saved);
    // Saving a second time must give the same bytes, so writing a document leaves the
    // configuration unchanged.
    EXPECT_EQ(ParamDoc(&second.file->config(), ParamDoc::normal).toByteArray(), again);
    // Equal bytes would not show a weld class that was lost before the first save, so the class is
    // checked by itself.
    EXPECT_EQ(second.file->config().part().weld()->typeName(), QLatin1String(className));
}

// Three geometries times ten weld classes give 30 cases. A class added to the array is picked up
// here without further change.
INSTANTIATE_TEST_SUITE_P(EveryGeometryAndWeld, PartRoundTripTest,
                         ::testing::Combine(::testing::Values(Geometry::PLATE, Geometry::OUTSIDE_PIPE,
                                                              Geometry::INSIDE_PIPE),
                                            ::testing::ValuesIn(weldClasses)),
                         [](const ::testing::TestParamInfo<PartRoundTripTest::ParamType>& info) {
                             // The geometry's number and the class name together keep each case
                             // name unique. GoogleTest accepts just letters, digits and
                             // underscores in such names, so "config::WeldDoubleV" becomes
                             // "config_WeldDoubleV".
                             QString name = QString::number(int(std::get<0>(info.param))) + QLatin1Char('_') +
                                            QLatin1String(std::get<1>(info.param));
                             name.replace(QLatin1String("::"), QLatin1String("_"));
                             return name.toStdString();
                         });
