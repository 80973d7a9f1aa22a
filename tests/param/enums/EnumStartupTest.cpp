// Runs in an executable whose code names no enumeration and no names list: the parameter library alone must have
// registered every enum type before main, so that variants of them can be read from a stream by type name.

#include "param/enums/EnumRegistry.h"

#include <QByteArray>
#include <QDataStream>
#include <QMetaType>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// Spelled as text because using one of the enum types here could register it from this executable
// and hide a registration missing from the library. Each string must equal the name Qt holds, with
// the namespace and the final E; the last two are nested in Param and Leaf and end in TypeE. An
// enumeration added to the library is not noticed here until its name is added and the count below
// raised.
const char* const registeredTypes[] = {
    "zor::enums::ClockFrequency::E",
    "zor::enums::Scan::SubSampling::E",
    "zor::enums::Scan::Averaging::E",
    "zor::enums::Scan::SignalReprocessing::E",
    "zor::enums::Scan::IftGateType::E",
    "zor::enums::TravelMode::E",
    "zor::enums::Part::Geometry::E",
    "zor::enums::Part::Stream::E",
    "zor::enums::Probe::Connector::E",
    "zor::enums::Probe::ElementLayout::E",
    "zor::enums::Probe::Class::E",
    "zor::enums::Probe::UserType::E",
    "zor::enums::Probe::Shape::E",
    "zor::enums::Probe::PulseType::E",
    "zor::enums::Probe::SlavePositionMode::E",
    "zor::enums::Wedge::Type::E",
    "zor::enums::Wedge::Configuration::E",
    "zor::enums::Wedge::ContactSurface::E",
    "zor::enums::Axis::E",
    "zor::enums::Encoder::AxisId::E",
    "zor::enums::Encoder::Setup::E",
    "zor::enums::Encoder::Trigger::E",
    "zor::enums::Encoder::Type::E",
    "zor::enums::Encoder::AxisName::E",
    "zor::enums::Scan::Type::E",
    "zor::enums::Scan::UserType::E",
    "zor::enums::Scan::TypeFilter::E",
    "zor::enums::CalibrationStatus::E",
    "zor::enums::Scan::CurveType::E",
    "zor::enums::ScanDACUnits::E",
    "zor::enums::ScanDGSUnits::E",
    "zor::enums::Scan::Focalisation::E",
    "zor::enums::Scan::SignalRectification::E",
    "zor::enums::ScanSmoothing::E",
    "zor::enums::WaveMode::E",
    "zor::enums::LWPeakPolarity::E",
    "zor::enums::DataResolution::E",
    "zor::enums::Prefs::Language::E",
    "zor::enums::Prefs::UIPalette::E",
    "zor::enums::Prefs::UnitSystem::E",
    "zor::enums::Prefs::DateFormat::E",
    "zor::enums::Prefs::NameGeneration::E",
    "zor::enums::Prefs::ReportType::E",
    "zor::enums::Prefs::CsvExportMode::E",
    "zor::enums::Prefs::BrowserFilter::E",
    "zor::enums::Prefs::BrowserOrder::E",
    "zor::enums::Prefs::BrowserActionType::E",
    "zor::enums::Prefs::AScanDisplayRange::E",
    "zor::enums::Cursors::Type::E",
    "zor::enums::CursorType::E",
    "zor::enums::GateAlarmState::E",
    "zor::enums::Color::E",
    "zor::enums::Weld::Type::E",
    "zor::enums::Weld::Direction::E",
    "zor::enums::Weld::BevelLocation::E",
    "zor::enums::wizard::ReferenceType::E",
    "zor::enums::wizard::TcgWizardType::E",
    "zor::enums::wizard::VelocityReflector::E",
    "zor::enums::viewoptions::DataColors::E",
    "zor::enums::viewoptions::DepthAmplitude::E",
    "zor::enums::viewoptions::DepthPath::E",
    "zor::enums::viewoptions::LayoutPosition::E",
    "zor::enums::viewoptions::Orientation::E",
    "zor::enums::viewoptions::ScrollingMode::E",
    "zor::enums::viewoptions::EncodedScrollingMode::E",
    "zor::enums::viewoptions::PaletteAdjust::E",
    "zor::enums::viewoptions::Rulers::E",
    "zor::enums::viewoptions::Grids::E",
    "zor::enums::Scan::DGSRefType::E",
    "zor::enums::Scan::PRFControl::E",
    "zor::enums::Side::E",
    "zor::enums::GateTriggerReferenceType::E",
    "zor::enums::Inspection::IOConfigPreset::E",
    "zor::enums::Inspection::AlarmDestination::E",
    "zor::enums::Inspection::EncodedAxisReference::E",
    "zor::enums::Inspection::AnnotationDefectDetectMode::E",
    "zor::enums::UserSignal::E",
    "zor::enums::View2dType::E",
    "zor::enums::PAUT::E",
    "zor::enums::Scan::RejectMode::E",
    "zor::enums::Scan::Smoothing::E",
    "zor::enums::Device::BatteryState::E",
    "zor::enums::Inspection::OperatorQualification::E",
    "zor::enums::Device::Type::E",
    "zor::enums::Encoder::Coverage::E",
    "zor::enums::Model3D::DisplayMode::E",
    "zor::enums::Model3D::ViewOrientation::E",
    "zor::enums::Model3D::BeamDivergenceCoefficient::E",
    "zor::enums::ViewType::E",
    "zor::enums::UserState::E",
    "zor::param::Param::TypeE",
    "zor::param::Leaf::TypeE",
};

} // namespace

// Static initialisers have run by the time a test body starts, and no type is named here that
// could be registered late. A linker may leave out an object file of a static library that nobody
// refers to, and its initialisers with it; the lookups would then fail.
TEST(EnumStartupTest, everyEnumTypeIsRegisteredBeforeMain)
{
    EXPECT_EQ(sizeof(registeredTypes) / sizeof(registeredTypes[0]), 92u);
    for (const char* name : registeredTypes) {
        // Looks the name up without registering it and gives UnknownType if there is none, so the
        // check cannot make itself succeed.
        const int id = QMetaType::type(name);
        ASSERT_NE(id, int(QMetaType::UnknownType)) << name;
        EXPECT_TRUE(zor::EnumRegistry::contains(id)) << name;
        // Ends the test on a null list, which the next line would dereference.
        ASSERT_NE(zor::EnumRegistry::strings(id), nullptr) << name;
        EXPECT_FALSE(zor::EnumRegistry::strings(id)->isEmpty()) << name;
    }
}

TEST(EnumStartupTest, variantsOfEveryEnumTypeReadBackFromTheirStreamForm)
{
    for (const char* name : registeredTypes) {
        // The stream form of a variant of a user type: the user-type marker, the null flag, the type's name, then
        // the value through the type's own load operator.
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // For zor::enums::Axis::E the bytes are 4 for the marker, 1 for the flag, 4 for the
            // string length, 20 for the 19 characters and their closing zero, and 4 for the value:
            // 33 in all. The 2 is past the last value of a two-valued enumeration such as
            // UnitSystem, yet it reads back unchanged because loading checks no range.
            out << quint32(QMetaType::User) << qint8(0) << name << qint32(2);
        }
        QDataStream in(bytes);
        QVariant value;
        in >> value;
        // An unknown type name makes QVariant set an error status and stay without a value, so the
        // test has to end before constData() is read.
        ASSERT_EQ(in.status(), QDataStream::Ok) << name;
        EXPECT_EQ(value.userType(), QMetaType::type(name)) << name;
        // Reads the storage as a qint32 because the enum type may not be named here; that works as
        // long as each of them is stored as a 32-bit integer.
        EXPECT_EQ(*static_cast<const qint32*>(value.constData()), 2) << name;
    }
}
