/*
 * Checks the state that start-up registration must leave behind: enumerations known to Qt's
 * meta-type system and to EnumRegistry, and a preferences object of the application's own class in
 * the parameter system. The tests register nothing themselves; they look things up by name, so a
 * missing registration appears as an unknown type or a null pointer. The lookups are asserted
 * before their results are dereferenced.
 */
#include "config/prefs/Prefs.h"
#include "flc/Error.h"
#include "param/enums/EnumRegistry.h"
#include "param/enums/EnumVariant.h"
#include "param/Param.h"
#include "param/System.h"
#include "param/Transaction.h"

#include <QMetaType>

#include <gtest/gtest.h>

using zor::flc::Error;

TEST(StartupRegistrationsTest, focalLawResultsAreNamedByTheirOwnTexts)
{
    // The type is found at run time by its name as text, so the string must match the registered
    // spelling, namespaces included. An unregistered name yields UnknownType.
    const int typeId = QMetaType::type("zor::flc::Error::E");
    ASSERT_NE(typeId, QMetaType::UnknownType);
    // Stops the test before the pointer returned by strings() is dereferenced.
    ASSERT_TRUE(zor::EnumRegistry::contains(typeId));
    const QStringList& names = *zor::EnumRegistry::strings(typeId);
    // 29 names stand for the codes 0 to 28. The same number appears in the registry table of the
    // next test, so a new error code changes both.
    ASSERT_EQ(names.size(), 29);
    // The position in the list is taken as the code, so names must be registered in the order of
    // the enumeration's values. A code inserted in the middle without its name at the same
    // position would shift every later text.
    for (qint32 code = 0; code < names.size(); ++code)
        EXPECT_EQ(names.at(code), Error::text(code));
    // The loop compares two sources that could be wrong in the same way; the first and last texts
    // are therefore also written out.
    EXPECT_EQ(names.first(), QStringLiteral("OK"));
    EXPECT_EQ(names.last(), QStringLiteral("Beam reflected back into part."));

    // QVariant::fromValue keeps the enumeration's own type id along with the value, which lets
    // EnumVariant find the name. A plain integer would carry no such type.
    const zor::EnumVariant variant(QVariant::fromValue(Error::TooManyFocalLaws));
    EXPECT_TRUE(variant.isValid());
    EXPECT_EQ(variant.name(), QStringLiteral("Too many focal laws."));
}

TEST(StartupRegistrationsTest, enumRegistryNamesEveryEnumerationTypeOfTheApplication)
{
    // Each row gives a type's registered name and the number of names it must have. A new
    // enumerator changes the number in its row; a new enumeration needs a row and a higher total
    // below. Similar names are separate types with their own counts: ScanSmoothing has 5 names,
    // Scan::Smoothing 4.
    const struct
    {
        const char* type;
        int names;
    } registered[] = {
        {"zor::enums::Axis::E", 10},
        {"zor::enums::CalibrationStatus::E", 4},
        {"zor::enums::ClockFrequency::E", 6},
        {"zor::enums::Color::E", 14},
        {"zor::enums::Cursors::Type::E", 3},
        {"zor::enums::CursorType::E", 17},
        {"zor::enums::DataResolution::E", 2},
        {"zor::enums::Encoder::AxisId::E", 2},
        {"zor::enums::Encoder::AxisName::E", 15},
        {"zor::enums::Encoder::Setup::E", 3},
        {"zor::enums::Encoder::Trigger::E", 2},
        {"zor::enums::Encoder::Type::E", 3},
        {"zor::enums::GateAlarmState::E", 5},
        {"zor::enums::GateTriggerReferenceType::E", 2},
        {"zor::enums::LWPeakPolarity::E", 2},
        {"zor::enums::Part::Geometry::E", 3},
        {"zor::enums::Part::Stream::E", 2},
        {"zor::enums::Prefs::AScanDisplayRange::E", 3},
        {"zor::enums::Prefs::BrowserActionType::E", 3},
        {"zor::enums::Prefs::BrowserFilter::E", 12},
        {"zor::enums::Prefs::BrowserOrder::E", 4},
        {"zor::enums::Prefs::CsvExportMode::E", 2},
        {"zor::enums::Prefs::DateFormat::E", 3},
        {"zor::enums::Prefs::Language::E", 10},
        {"zor::enums::Prefs::NameGeneration::E", 3},
        {"zor::enums::Prefs::ReportType::E", 2},
        {"zor::enums::Prefs::UIPalette::E", 2},
        {"zor::enums::Prefs::UnitSystem::E", 2},
        {"zor::enums::Probe::Class::E", 5},
        {"zor::enums::Probe::Connector::E", 5},
        {"zor::enums::Probe::ElementLayout::E", 8},
        {"zor::enums::Probe::PulseType::E", 2},
        {"zor::enums::Probe::Shape::E", 3},
        {"zor::enums::Probe::SlavePositionMode::E", 2},
        {"zor::enums::Probe::UserType::E", 5},
        {"zor::enums::Scan::Averaging::E", 6},
        {"zor::enums::Scan::CurveType::E", 4},
        {"zor::enums::Scan::DGSRefType::E", 4},
        {"zor::enums::Scan::Focalisation::E", 6},
        {"zor::enums::Scan::IftGateType::E", 3},
        {"zor::enums::Scan::PRFControl::E", 2},
        {"zor::enums::Scan::SignalRectification::E", 4},
        {"zor::enums::Scan::SignalReprocessing::E", 2},
        {"zor::enums::Scan::SubSampling::E", 9},
        {"zor::enums::Scan::Type::E", 4},
        {"zor::enums::Scan::TypeFilter::E", 12},
        {"zor::enums::Scan::UserType::E", 7},
        {"zor::enums::ScanDACUnits::E", 2},
        {"zor::enums::ScanDGSUnits::E", 3},
        {"zor::enums::ScanSmoothing::E", 5},
        {"zor::enums::Side::E", 2},
        {"zor::enums::TravelMode::E", 4},
        {"zor::enums::viewoptions::DataColors::E", 3},
        {"zor::enums::viewoptions::DepthAmplitude::E", 2},
        {"zor::enums::viewoptions::DepthPath::E", 2},
        {"zor::enums::viewoptions::EncodedScrollingMode::E", 2},
        {"zor::enums::viewoptions::Grids::E", 5},
        {"zor::enums::viewoptions::LayoutPosition::E", 5},
        {"zor::enums::viewoptions::Orientation::E", 4},
        {"zor::enums::viewoptions::PaletteAdjust::E", 2},
        {"zor::enums::viewoptions::Rulers::E", 12},
        {"zor::enums::viewoptions::ScrollingMode::E", 2},
        {"zor::enums::WaveMode::E", 2},
        {"zor::enums::Wedge::Configuration::E", 2},
        {"zor::enums::Wedge::ContactSurface::E", 5},
        {"zor::enums::Wedge::Type::E", 3},
        {"zor::enums::Weld::BevelLocation::E", 4},
        {"zor::enums::Weld::Direction::E", 3},
        {"zor::enums::Weld::Type::E", 7},
        {"zor::enums::wizard::ReferenceType::E", 3},
        {"zor::enums::wizard::TcgWizardType::E", 3},
        {"zor::enums::wizard::VelocityReflector::E", 2},
        {"zor::enums::Device::BatteryState::E", 8},
        {"zor::enums::Device::Type::E", 3},
        {"zor::enums::Encoder::Coverage::E", 2},
        {"zor::enums::Inspection::AlarmDestination::E", 4},
        {"zor::enums::Inspection::AnnotationColumnIncrement::E", 3},
        {"zor::enums::Inspection::AnnotationDefectDetectMode::E", 2},
        {"zor::enums::Inspection::AnnotationMeasureType::E", 5},
        {"zor::enums::Inspection::AnnotationTableSize::E", 4},
        {"zor::enums::Inspection::EncodedAxisReference::E", 2},
        {"zor::enums::Inspection::IOConfigPreset::E", 2},
        {"zor::enums::Inspection::OperatorQualification::E", 13},
        {"zor::enums::Model3D::BeamDivergenceCoefficient::E", 5},
        {"zor::enums::Model3D::DisplayMode::E", 8},
        {"zor::enums::Model3D::ViewOrientation::E", 4},
        {"zor::enums::PAUT::E", 3},
        {"zor::enums::Scan::RejectMode::E", 3},
        {"zor::enums::Scan::Smoothing::E", 4},
        {"zor::enums::UserSignal::E", 7},
        {"zor::enums::UserState::E", 5},
        {"zor::enums::View2dType::E", 46},
        {"zor::enums::ViewType::E", 3},
        {"zor::flc::Error::E", 29},
        {"zor::param::Leaf::TypeE", 6},
        {"zor::param::Param::TypeE", 9},
        {"zor::param::ParamDoc::RoleE", 5},
    };
    // The division gives the number of rows. Without this check, a row deleted by accident would
    // go unnoticed, as the loop would just run one round fewer.
    ASSERT_EQ(sizeof(registered) / sizeof(registered[0]), 97u);
    for (const auto& r : registered) {
        // Adds the type's name to any failure in this round; the checks below would otherwise
        // report only ids and counts.
        SCOPED_TRACE(r.type);
        const int typeId = QMetaType::type(r.type);
        // A failed assertion leaves the test at once, so the rows after the first unregistered
        // type are not looked at. A wrong count below is only an expectation, and the loop goes
        // on.
        ASSERT_NE(typeId, QMetaType::UnknownType);
        ASSERT_TRUE(zor::EnumRegistry::contains(typeId));
        EXPECT_EQ(zor::EnumRegistry::strings(typeId)->size(), r.names);
    }
}

TEST(StartupRegistrationsTest, preferencesAddTheApplicationsSettingsAfterTheGeneralOnes)
{
    zor::param::Transaction guard;
    // The result is null both when System has no child "prefs" and when that child is of another
    // class, so one assertion covers the two cases.
    auto* prefs = dynamic_cast<zor::config::Prefs*>(zor::param::System::instance()->findChild(QStringLiteral("prefs")));
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->typeName(), QStringLiteral("config::Prefs"));
    // The general preferences' instance() must return this same object: there is one preferences
    // object, reached either through the base class or through the tree.
    EXPECT_EQ(zor::param::Prefs::instance(), prefs);
    QStringList names;
    for (const zor::param::Param* child : prefs->children())
        names << child->objectName();
    // indexOf gives -1 for a missing name. If "halfSkip" were absent, -1 could not be greater than
    // the other index, so the assertion also ensures that mid() below gets a real position.
    const int half = names.indexOf(QStringLiteral("halfSkip"));
    ASSERT_GT(half, names.indexOf(QStringLiteral("powerSaving")));
    // mid() without a length runs to the end of the list, so these five must be the last children,
    // in this order. A setting appended after "annotationPrefs" has to be added here.
    EXPECT_EQ(names.mid(half), (QStringList{"halfSkip", "nbBounceMax", "analysisReplayFrameRate", "aScanDisplayRange",
                                            "annotationPrefs"}));
    // From here on the values are the defaults, read without anything having been set by this
    // test.
    EXPECT_EQ(prefs->halfSkip.get(), 1u);
    EXPECT_EQ(prefs->nbBounceMax.get(), 30u);
    EXPECT_EQ(int(prefs->aScanDisplayRange.get().value()), 0);
    // The display range is a preference that is not stored, unlike what its place among the others
    // may suggest.
    EXPECT_FALSE(prefs->aScanDisplayRange.isStored());
}
