/*
 * Compares the class name and type path that configuration parameters report at run time with
 * expected ones, and checks the order in which velocity wizard groups destroy their children. The
 * fixture opens a file with two probes, a sectorial scan and a linear scan, and the tests reach
 * their parameters through these. Each Shape row ties a live parameter to the static path of the
 * base it should extend, and expectShapes compares the rows one after the other. DeathLog listens
 * to Qt's destroyed signal and so must outlive what it watches.
 */
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/scan/CalibrationStatus.h"
#include "config/curve/CurveFactory.h"
#include "config/curve/DACCurveList.h"
#include "config/curve/DgsCurveFactory.h"
#include "config/scan/LScan.h"
#include "config/probe/Probe.h"
#include "config/scan/SScan.h"
#include "config/curve/SizingCurveList.h"
#include "config/curve/TcgCurveFactory.h"
#include "config/wedge/WedgePosition.h"
#include "config/wizard/tcg/common/Params.h"
#include "config/wizard/velocity/common/Params.h"
#include "config/wizard/velocity/linear/Params.h"
#include "config/wizard/velocity/sectorial/Params.h"
#include "config/wizard/wedgeAngle/common/Params.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafRTInput.h"
#include "param/Output.h"
#include "param/Transaction.h"
#include "param/value/Transform.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Param;
using zor::param::Transaction;
namespace datatype = zor::datatype;
namespace wizard = zor::config::wizard;

namespace {

template <class T>
using In = zor::param::LeafInput<T>;
template <class T>
using RTIn = zor::param::LeafRTInput<T>;
template <class T>
using LeafOut = zor::param::LeafOutput<T>;
template <class T>
using Out = zor::param::Output<T>;
// An enumeration is wrapped as a value type first, so that In<EnumOf<E>> is an input leaf over
// that enumeration.
template <class E>
using EnumOf = zor::param::EnumValueOf<E>;
using Bool = zor::BaseType<bool>;

// One expected row. The parameter is borrowed, so it has to stay alive until expectShapes has run.
struct Shape
{
    const Param* param;
    QString basePath;
    const char* name;
};

// Base is named by the caller and is not checked against the parameter's C++ type, which is seen
// here as a plain Param. A wrong base therefore compiles and shows up as a path mismatch at run
// time. The row keeps the address of param, so a temporary must not be passed.
template <class Base>
Shape shape(const Param& param, const char* name)
{
    return {&param, Base::staticTypePath(), name};
}

// The expected path is the base's path followed by the class name in square brackets. With a base
// path "B" and the name "config::WedgePosition::RotationX" it is
// "B[config::WedgePosition::RotationX]". A mismatch does not stop the loop, so one run reports
// every wrong row.
void expectShapes(std::initializer_list<Shape> shapes)
{
    for (const Shape& s : shapes) {
        // All rows fail on the same two source lines, so the trace adds the class name that tells
        // them apart.
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.param->typeName(), QLatin1String(s.name));
        EXPECT_EQ(s.param->typePath(), s.basePath + QLatin1Char('[') + QLatin1String(s.name) + QLatin1Char(']'));
    }
}

// Records the keys of the parameters in the order they are destroyed.
class DeathLog
{
public:
    // The connection has no context object and lasts as long as the watched parameter. The lambda
    // writes through this, so the log must still exist when the parameter dies.
    void watch(const Param& param)
    {
        // The key is copied while the parameter is whole, so the slot needs nothing from the
        // object being destroyed.
        const QString key = param.objectName();
        QObject::connect(&param, &QObject::destroyed, [this, key] { order << key; });
    }

    QStringList order;
};

// The two scan pointers are borrowed from the configuration of the open file and are valid only as
// long as open is.
class ClassShapeTest : public ::testing::Test
{
protected:
    ClassShapeTest()
        : open(QStringLiteral("shapeFile"), QStringLiteral("arvixplus"))
    {
        // The order of the scan classes matters: the unchecked casts below take scan 0 as the
        // SScan and scan 1 as the LScan. Reordering the list without the casts would give pointers
        // of the wrong type.
        setUp(open.file->config(), {"config::Probe1d", "config::Probe1d"}, {"config::SScan", "config::LScan"});
        sectorial = static_cast<SScan*>(scanAt(open.file->config(), 0));
        linear = static_cast<LScan*>(scanAt(open.file->config(), 1));
    }

    // Being a member, the file is opened before the constructor body fills it and is closed when
    // the fixture is destroyed, after the test body.
    const OpenFile open;
    SScan* sectorial = nullptr;
    LScan* linear = nullptr;
};

} // namespace

// The template argument of each row is the base that the parameter should extend, which need not
// be a plain leaf: curve() is expected to build on ScanPA::ACCurveParam. Two parameters may share
// one class, as startPath() and rangePath() do with Path, so the class name alone does not
// identify a parameter.
TEST_F(ClassShapeTest, wizardParametersExtendTheRoleTheirGroupGivesThem)
{
    Transaction guard;
    using WedgeAngle = wizard::wedgeAngle::common::Params;
    const WedgeAngle& angle = *sectorial->wedgeAngleWizard;
    using Tcg = wizard::tcg::common::Params;
    const Tcg& tcg = sectorial->tcg;
    using Velocity = wizard::velocity::common::Params;
    const Velocity& velocity = sectorial->velocityWizard;
    expectShapes({
        shape<In<Bool>>(angle.isCurve(), "config::wizard::wedgeAngle::common::Params::CurvedWedge"),
        shape<ScanPA::ACCurveParam>(angle.curve(), "config::wizard::wedgeAngle::common::Params::WedgeAngleCurve"),
        shape<Out<datatype::Angle>>(angle.angleCorrection(),
                                    "config::wizard::wedgeAngle::common::Params::WedgeAngleCorrection"),
        shape<Out<zor::math::RegressionCoefficients>>(
            angle.coefficients(), "config::wizard::wedgeAngle::common::Params::WedgeAngleCoefficients"),
        shape<Out<datatype::Lapse>>(angle.delayCorrection(),
                                    "config::wizard::wedgeAngle::common::Params::WedgeAngleDelayCorrection"),
        shape<Out<datatype::Length>>(angle.backHeightCorrection(),
                                     "config::wizard::wedgeAngle::common::Params::WedgeBackHeightCorrection"),
        shape<In<datatype::Gain>>(angle.gainWizard(), "config::wizard::wedgeAngle::common::Params::Gain"),
        shape<In<datatype::TravelLength>>(angle.startPath(), "config::wizard::wedgeAngle::common::Params::Path"),
        shape<In<datatype::TravelLength>>(angle.rangePath(), "config::wizard::wedgeAngle::common::Params::Path"),
        shape<In<EnumOf<zor::enums::wizard::TcgWizardType>>>(tcg.wizardType,
                                                             "config::wizard::tcg::common::Params::WizardType"),
        shape<In<Bool>>(tcg.interpolate, "config::wizard::tcg::common::Params::Interpolate"),
        shape<In<datatype::Amplitude>>(tcg.refTolerance, "config::wizard::tcg::common::Params::RefTolerance"),
        shape<In<EnumOf<zor::enums::wizard::ReferenceType>>>(tcg.reflectorType,
                                                             "config::wizard::tcg::common::Params::CalibrationType"),
        shape<In<datatype::GainPerTravelLength>>(tcg.constantGainSlope,
                                                 "config::wizard::tcg::common::Params::ConstantGainSlope"),
        shape<In<datatype::Length>>(tcg.reflectorInterval, "config::wizard::tcg::common::Params::ReflectorInterval"),
        shape<In<datatype::Position>>(tcg.reflectorFirstDepth,
                                      "config::wizard::tcg::common::Params::ReflectorFirstDepth"),
        shape<In<datatype::Position>>(tcg.reflectorDepthTolerance,
                                      "config::wizard::tcg::common::Params::ReflectorZoneThickness"),
        shape<RTIn<datatype::Amplitude>>(tcg.reflectorAcceptanceThreshold,
                                         "config::wizard::tcg::common::Params::ReflectorAcceptanceThreshold"),
        shape<In<Bool>>(tcg.active, "config::wizard::tcg::common::Params::Active"),
        shape<In<Bool>>(tcg.hidden, "config::wizard::tcg::common::Params::Hidden"),
        shape<In<datatype::Gain>>(tcg.calGain, "config::wizard::tcg::common::Params::CalGain"),
        shape<In<datatype::TravelLength>>(velocity.firstGateStart,
                                          "config::wizard::velocity::common::Params::GateOneStart"),
        shape<In<datatype::TravelLength>>(velocity.firstGateRange,
                                          "config::wizard::velocity::common::Params::GateOneRange"),
        shape<In<datatype::TravelLength>>(velocity.secondGateStart,
                                          "config::wizard::velocity::common::Params::GateTwoStart"),
        shape<In<datatype::TravelLength>>(velocity.secondGateRange,
                                          "config::wizard::velocity::common::Params::GateTwoRange"),
        shape<In<datatype::Amplitude>>(velocity.firstGateAmplitude,
                                       "config::wizard::velocity::common::Params::GatesAmplitude"),
        // A run-time input whose path names the stored input's level.
        shape<In<EnumOf<zor::enums::wizard::VelocityReflector>>>(
            velocity.reflectorFocalisation, "config::wizard::velocity::common::Params::CurrentReflector"),
        shape<LeafOut<datatype::Length>>(velocity.blockThickness,
                                         "config::wizard::velocity::common::Params::CalibrationBlockThickness"),
        shape<In<datatype::Length>>(velocity.firstReflector, "config::wizard::velocity::common::Params::Reflector"),
    });
    // The two enumerations of the TCG wizard have three values, the velocity wizard's reflector two.
    EXPECT_TRUE(tcg.wizardType.typePath().contains(QLatin1String("(enums::wizard::TcgWizardType::E)3,")));
    EXPECT_TRUE(tcg.reflectorType.typePath().contains(QLatin1String("(enums::wizard::ReferenceType::E)3,")));
    EXPECT_TRUE(
        velocity.reflectorFocalisation.typePath().contains(QLatin1String("(enums::wizard::VelocityReflector::E)2,")));
    // The row above expects the path of In for this parameter, so the path alone would suggest a
    // stored input. The leaf type and the cast show that the object is a run-time input all the
    // same. reflectorAcceptanceThreshold differs: its path is expected to name RTIn itself.
    EXPECT_EQ(velocity.reflectorFocalisation.leafType(), zor::param::Leaf::RunTimeInput);
    EXPECT_NE(dynamic_cast<const RTIn<EnumOf<zor::enums::wizard::VelocityReflector>>*>(&velocity.reflectorFocalisation),
              nullptr);
}

// Each group is built under a scratch parent and deleted by hand, so the destruction order can be
// seen without touching the scans of the open file. The log must end with the extractor in both
// cases.
TEST_F(ClassShapeTest, velocityGroupsOfTheScanKindsDestroyTheirChildrenInReverse)
{
    Transaction guard;
    auto scratch = std::make_unique<Param>(nullptr, QStringLiteral("scratch"));
    // Locals die in reverse order, so the log goes before scratch. Both groups have to be deleted
    // by hand before the scope ends, or a watched child dying with scratch would write to a log
    // that no longer exists.
    DeathLog log;
    auto* fan = new wizard::velocity::sectorial::Params(scratch.get(), QStringLiteral("fan"));
    auto* line = new wizard::velocity::linear::Params(scratch.get(), QStringLiteral("line"));
    // Only the direct children are watched. Parameters deeper in the group do not appear in the
    // log.
    for (const Param* child : fan->children())
        log.watch(*child);
    delete fan;
    EXPECT_EQ(log.order, (QStringList{"stopAngleWizard", "startAngleWizard", "extractor"}));
    // The log is used again for the second group, so the keys of the first must go before the
    // lists are compared.
    log.order.clear();
    for (const Param* child : line->children())
        log.watch(*child);
    delete line;
    EXPECT_EQ(log.order, (QStringList{"angleWizard", "extractor"}));
    // A deleted group must also have left its parent's list, or scratch would still hold a
    // dangling child.
    EXPECT_TRUE(scratch->children().isEmpty());
    // The scans hold theirs apart, under the one key.
    EXPECT_EQ(sectorial->velocityWizardParams->objectName(), QStringLiteral("velocityWizardParams"));
    // The key is the same in both scans, so the parent is what shows that each scan owns a group
    // of its own.
    EXPECT_EQ(sectorial->velocityWizardParams->parentParam(), sectorial);
    EXPECT_EQ(linear->velocityWizardParams->parentParam(), linear);
}

TEST_F(ClassShapeTest, wedgePositionAndCurveClassesExtendTheirBases)
{
    Transaction guard;
    // Index 1 is the second of the two probes the fixture builds.
    const WedgePosition& position = *probeAt(open.file->config(), 1)->wedgePos;
    using SlaveMode = EnumOf<zor::enums::Probe::SlavePositionMode>;
    // The table mixes leaves with larger parameters: the two matrices are expected to extend
    // Transform, and the DAC curve list to extend SizingCurveList.
    expectShapes({
        shape<LeafOut<datatype::Position>>(position.translateZ, "config::WedgePosition::TranslateZ"),
        shape<LeafOut<datatype::Angle>>(position.rotationX, "config::WedgePosition::RotationX"),
        shape<LeafOut<datatype::Angle>>(position.rotationY, "config::WedgePosition::RotationY"),
        shape<Probe::ItemSelection>(position.masterProbeName, "config::WedgePosition::MasterProbeName"),
        shape<In<SlaveMode>>(position.slavePositionMode, "config::WedgePosition::SlavePositionMode"),
        shape<zor::param::Transform>(position.translate, "config::WedgePosition::MatrixTranslate"),
        shape<zor::param::Transform>(position.rotate, "config::WedgePosition::MatrixRot"),
        shape<SizingCurveList>(sectorial->dacCurveList, "config::DACCurveList"),
    });
    // These relations are settled at compile time, so a broken one stops the build instead of
    // failing the test. The trait also holds for a private base, so it proves derivation but not
    // that a conversion is accessible.
    static_assert(std::is_base_of_v<CurveFactory, TcgCurveFactory>);
    static_assert(std::is_base_of_v<CurveFactory, DgsCurveFactory>);
}
