/*
 * Puts a probe assembly through settings at the edge of their ranges and checks that what it draws
 * stays finite and below two million points. A case sets up a configuration, changes it in a
 * transaction that may be refused, builds a ProbeVTK on that file and paints it; drawnBy then runs
 * the actors' pipelines and sums up their points. The first test walks a table of changes over
 * beam divergence coefficients 0 to 4 and puts the preferences it touched back after each case;
 * the second builds one matrix probe.
 */
#include "config/ConfigEnvironment.h"
#include "i3d/SampleSetUp.h"

#include "config/part/Part.h"
#include "config/prefs/Prefs.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "i3d/probe/ProbeVTK.h"
#include "i3d/scan/ScanVTK.h"
#include "param/System.h"
#include "param/Transaction.h"

#include <vtkActor.h>
#include <vtkMapper.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace zor;
using namespace zor::i3d;
using namespace zor::i3d::test;

namespace {

const QString BadInputFile = QStringLiteral("file1");

struct Drawn
{
    vtkIdType points = 0;
    // Starts true and can only be lowered, so an assembly without points reads as 0 points and
    // finite.
    bool finite = true;
};

// Every point the assembly's actors would draw, their pipelines run.
Drawn drawnBy(const ProbeVTK& assembly)
{
    Drawn d;
    for (const auto& actor : assembly.actors()) {
        vtkMapper* mapper = actor->GetMapper();
        if (!mapper)
            continue;
        // Runs the filters in front of the mapper; without it GetInput could hand back empty or
        // outdated geometry and the count would be wrong.
        mapper->Update();
        auto* data = vtkPolyData::SafeDownCast(mapper->GetInput());
        if (!data || !data->GetPoints())
            continue;
        d.points += data->GetNumberOfPoints();
        for (vtkIdType k = 0; k < data->GetNumberOfPoints(); ++k) {
            const double* p = data->GetPoint(k);
            const bool ok = std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
            // One NaN or infinite coordinate in one actor decides the result; finite points after
            // it cannot raise it again.
            d.finite = d.finite && ok;
        }
    }
    return d;
}

// Set-ups as a file may hold them; whatever the configuration takes, the assembly draws finite points, a bounded
// number of them, at every spread.
TEST(AssemblyBadInput, setUpsAtTheEdgeOfTheirRangesDrawOnlyFinitePointsAndABoundedNumber)
{
    const struct
    {
        const char* name;
        std::function<void(config::Config&)> change;
    } cases[] = {
        {"100 rebounds", [](config::Config&) { prefs().nbBounceMax.setValue(BaseType<unsigned>(100)); }},
        {"50 half-skips", [](config::Config&) { prefs().halfSkip.setValue(BaseType<unsigned>(50)); }},
        {"a pipe as thick as its radius",
         [](config::Config& c) {
             c.part().partGeometry.setValue(config::PartGeometryValue(enums::Part::Geometry::OUTSIDE_PIPE));
             c.part().diameter.setValue(datatype::Length(50));
         }},
        {"a pipe thinner in radius than its wall",
         [](config::Config& c) {
             c.part().partGeometry.setValue(config::PartGeometryValue(enums::Part::Geometry::OUTSIDE_PIPE));
             // A diameter of 20 is a radius of 10, while the wall keeps the thickness the set-up
             // gave it.
             c.part().diameter.setValue(datatype::Length(20));
         }},
        {"elements of no size",
         [](config::Config& c) { c.probes()[0u]->elementSizeDim1->setValue(datatype::Length(0)); }},
        {"128 elements at no pitch",
         [](config::Config& c) {
             c.probes()[0u]->nbElementsDim1->setValue(BaseType<unsigned int>(128u));
             c.probes()[0u]->elementPitchDim1->setValue(datatype::Length(0));
         }},
    };
    for (const auto& c : cases) {
        // A new file for each case keeps the part and probe changes of one case out of the next.
        const config::test::OpenFile open(BadInputFile, QString());
        setUpSample(open.file->config());
        {
            // The scope ends this transaction before the assembly is built, so the assembly reads
            // settled values: the change, or the sample's own after a refusal.
            param::Transaction guard;
            c.change(open.file->config());
            // What the configuration refuses stays out; the rest must draw.
            guard.validateAndCommitOrCancel();
        }

        {
            ProbeVTK assembly(QStringLiteral("probe1"), BadInputFile, false);
            for (int coefficient = 0; coefficient <= 4; ++coefficient) {
                assembly.setBeamDivergenceCoefficient(coefficient);
                assembly.setViewMode(4);
                assembly.refresh();
                assembly.prePaint();
                const Drawn d = drawnBy(assembly);
                EXPECT_TRUE(d.finite) << c.name << " at " << coefficient;
                EXPECT_LT(d.points, 2000000) << c.name << " at " << coefficient;
            }
        }
        // The two preferences are not part of the open file, so opening it anew does not reset
        // them; without this the 100 rebounds of the first case would also load the later ones.
        param::Transaction guard;
        prefs().nbBounceMax.setValue(prefs().nbBounceMax.defaultValue());
        prefs().halfSkip.setValue(prefs().halfSkip.defaultValue());
        guard.validateAndCommitOrCancel();
    }
}

// A two-dimensional array of 128 by 128 elements: refused or drawn, never a hang or a flood.
TEST(AssemblyBadInput, aMatrixOf128By128ElementsDrawsBoundedAndFinite)
{
    const config::test::OpenFile open(BadInputFile, QString());
    config::Config& config = open.file->config();
    config::test::setUp(config, {QStringLiteral("config::Probe2d")}, {QStringLiteral("config::SScan")});
    QString probeName;
    {
        param::Transaction guard;
        config::Probe* probe = config.probes()[0u];
        probe->nbElementsDim1->setValue(BaseType<unsigned int>(128u));
        probe->nbElementsDim2->setValue(BaseType<unsigned int>(128u));
        guard.validateAndCommitOrCancel();
        // Read while the transaction is still alive; the assembly below finds its probe by this
        // name.
        probeName = probe->objectName();
    }
    ProbeVTK assembly(probeName, BadInputFile, false);
    assembly.setViewMode(4);
    assembly.prePaint();
    const Drawn d = drawnBy(assembly);
    EXPECT_TRUE(d.finite);
    EXPECT_LT(d.points, 2000000);
}

} // namespace
