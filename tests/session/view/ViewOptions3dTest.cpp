#include "config/ProbeTestKit.h"
#include "config/prefs/Prefs.h"
#include "config/scan/Scan.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "session/view/ViewModelFixture.h"

#include <QDomDocument>
#include <QList>

#include <gtest/gtest.h>

namespace zor::session {
namespace {

using param::Transaction;
using test::ViewModelFixture;
using DisplayMode3dValue = ViewOptions3dModel::DisplayModeValue;

class ViewOptions3dTest : public ViewModelFixture
{
protected:
    ViewOptions3dTest()
    {
        Transaction guard;
        model = new View3dModel(&session.views, QStringLiteral("v3d"));
    }

    config::Prefs& prefs() { return *dynamic_cast<config::Prefs*>(param::Prefs::instance()); }
    ViewOptions3dModel& options() { return model->options; }

    void setMode(ViewOptions3dModel& group, enums::Model3D::DisplayMode::E mode)
    {
        Transaction guard;
        group.displayMode.setValue(DisplayMode3dValue(mode));
        guard.validateAndCommitOrCancel();
    }
    // The beam quantity of a scan, set through its laws' count.
    int beamsOf(config::Scan* shown)
    {
        Transaction guard;
        return int(unsigned(shown->beamQty.get().value()));
    }
    // The group saved, as the element of a document the fixture keeps: an element that outlives its document
    // points at freed memory when it is changed.
    QDomElement saved(ViewOptions3dModel& group)
    {
        documents.append(param::ParamDoc(&group, param::ParamDoc::normal));
        return documents.last().documentElement();
    }

    View3dModel* model = nullptr;
    QList<param::ParamDoc> documents;
};

TEST_F(ViewOptions3dTest, aNewGroupHoldsItsChildrenInOrderWithTheirStartValues)
{
    {
        Transaction guard;
        prefs().halfSkip.setValue(BaseType<unsigned int>(4u));
        guard.validateAndCommitOrCancel();
    }
    View3dModel* fresh = nullptr;
    {
        Transaction guard;
        fresh = new View3dModel(&session.views, QStringLiteral("fresh"));
    }
    ViewOptions3dModel& group = fresh->options;
    Transaction guard;
    QStringList names;
    for (const param::Param* child : group.children()) {
        if (!child->objectName().endsWith(QStringLiteral("_ui")))
            names.append(child->objectName());
    }
    EXPECT_EQ(names, (QStringList{"displayMode",    "viewOrientation", "part",      "haz",
                                  "wedge",          "element",         "beam",      "dimension",
                                  "beamDivergence", "scanArea",        "wireOnly",  "axis",
                                  "scanAxis",       "nbSkips",         "legend",    "pcs",
                                  "probeItem",      "scanItem",        "beamIndex", "nearField",
                                  "delay",          "streamDirection"}));
    EXPECT_EQ(int(group.displayMode.get().value()), 0);
    EXPECT_EQ(int(group.viewOrientation.get().value()), 0);
    EXPECT_EQ(int(group.beamDivergence.get().value()), 0);
    const QList<const param::LeafT<BaseType<bool>>*> toggles{
        &group.part,      &group.haz,       &group.wedge, &group.element,        &group.beam,
        &group.dimension, &group.scanArea,  &group.axis,  &group.scanAxis,       &group.legend,
        &group.pcs,       &group.nearField, &group.delay, &group.streamDirection};
    for (const param::LeafT<BaseType<bool>>* toggle : toggles)
        EXPECT_FALSE(toggle->get().value()) << toggle->objectName().toStdString();
    EXPECT_TRUE(group.wireOnly.get().value());
    EXPECT_EQ(unsigned(group.nbSkips.get().value()), 4u);
    EXPECT_EQ(QString(group.probeItem.get()), config::test::probeAt(config, 0)->objectName());
    EXPECT_EQ(QString(group.scanItem.get()), scan->objectName());
    EXPECT_EQ(group.beamIndex.get().value(), 0);
    EXPECT_NE(group.beamIndex.uiLeaf(), &group.beamIndex);
    EXPECT_EQ(group.elementVersion(), 2u);
    EXPECT_EQ(group.displayMode.uiNameShort(), QStringLiteral("Display Mode"));
    EXPECT_EQ(int(group.displayMode.widgetProperties()), 95);
    EXPECT_EQ(int(group.nbSkips.widgetProperties()), 119);
    EXPECT_EQ(group.nbSkips.uiNameLong(), QStringLiteral("Half Skip Overlays"));
    EXPECT_EQ(int(group.beamIndex.widgetProperties()), 127);
    EXPECT_EQ(int(group.part.widgetProperties()), 87);
    EXPECT_EQ(group.pcs.uiNameLong(), QStringLiteral("Probe Center Spacing"));
    EXPECT_EQ(group.streamDirection.helpFile(), QStringLiteral("help/en/view_3d_display_items.html"));
    EXPECT_EQ(group.typeName(), QStringLiteral("session::ViewOptions3dModel"));
    EXPECT_EQ(group.haz.typeName(), QStringLiteral("session::ViewOptions3dModel::HazDisplay"));
    prefs().halfSkip.setValue(prefs().halfSkip.defaultValue());
    guard.validateAndCommitOrCancel();
}

TEST_F(ViewOptions3dTest, aVersionOneGroupRenamesItsDisplayModes)
{
    const struct
    {
        const char* version;
        const char* stored;
        int mode;
    } cases[] = {{"1", "Probe View", 0}, {"1", "Element View", 1}, {"1", "Top View", 2},
                 {"1", "Beam View", 3},  {nullptr, "Top View", 2}, {"2", "Probe View", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version ? c.version : "none") + " " + c.stored);
        setMode(options(), enums::Model3D::DisplayMode::LIVE_VIEW);
        QDomElement document = saved(options());
        if (c.version)
            document.setAttribute(QStringLiteral("ver"), QLatin1String(c.version));
        else
            document.removeAttribute(QStringLiteral("ver"));
        document.firstChildElement(QStringLiteral("displayMode"))
            .setAttribute(QStringLiteral("leafValue"), QLatin1String(c.stored));
        Transaction guard;
        options().fromElement(document);
        EXPECT_EQ(int(options().displayMode.get().value()), c.mode);
        EXPECT_EQ(document.firstChildElement(QStringLiteral("displayMode")).attribute(QStringLiteral("leafValue")),
                  QLatin1String(c.stored));
        guard.validateAndCommitOrCancel();
    }
}

TEST_F(ViewOptions3dTest, aVersionOneModeWithoutValueIsLoggedAndKept)
{
    setMode(options(), enums::Model3D::DisplayMode::BEAM_VIEW);
    QDomElement document = saved(options());
    document.setAttribute(QStringLiteral("ver"), QStringLiteral("1"));
    document.firstChildElement(QStringLiteral("displayMode")).removeAttribute(QStringLiteral("leafValue"));
    HLogger::setRunTimeLevel(HLogger::Info);
    ::testing::internal::CaptureStderr();
    {
        Transaction guard;
        options().fromElement(document);
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    HLogger::setRunTimeLevel(HLogger::notLoadedLevel);
    EXPECT_NE(log.find("Error in Leaf::fromString of "), std::string::npos) << log;
    EXPECT_NE(log.find("cannot load value \"0.0\""), std::string::npos) << log;
    Transaction guard;
    EXPECT_EQ(int(options().displayMode.get().value()), 3);
}

TEST_F(ViewOptions3dTest, theScanAndFocalLawAreStoredOnlyInBeamView)
{
    {
        Transaction guard;
        options().scanItem.setValue(otherScan->objectName());
        options().displayMode.setValue(DisplayMode3dValue(enums::Model3D::DisplayMode::BEAM_VIEW));
        options().beamIndex.setValue(datatype::IntegerIndex(2));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const QDomElement inBeamView = saved(options());
    setMode(options(), enums::Model3D::DisplayMode::WEDGE_VIEW);
    const QDomElement inWedgeView = saved(options());
    EXPECT_FALSE(inWedgeView.firstChildElement(QStringLiteral("scanItem")).hasAttribute(QStringLiteral("leafValue")));
    EXPECT_FALSE(inWedgeView.firstChildElement(QStringLiteral("beamIndex")).hasAttribute(QStringLiteral("leafValue")));
    View3dModel* copy = nullptr;
    {
        Transaction guard;
        copy = new View3dModel(&session.views, QStringLiteral("copy"));
        copy->options.fromElement(inWedgeView);
        EXPECT_EQ(QString(copy->options.scanItem.get()), scan->objectName());
        EXPECT_EQ(copy->options.beamIndex.get().value(), 0);
        copy->options.fromElement(inBeamView);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    EXPECT_EQ(QString(copy->options.scanItem.get()), otherScan->objectName());
    EXPECT_EQ(copy->options.beamIndex.get().value(), 2);
}

TEST_F(ViewOptions3dTest, theFocalLawStaysWithinTheSelectedScansBeamsOrGoesBackToZero)
{
    setMode(options(), enums::Model3D::DisplayMode::BEAM_VIEW);
    const int beams = beamsOf(scan);
    ASSERT_GT(beams, 3);
    Transaction guard;
    auto& law = options().beamIndex;
    EXPECT_EQ(law.max().value(), beams - 1);
    law.setValue(datatype::IntegerIndex(beams - 1));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    options().beam.setValue(BaseType<bool>(true));
    EXPECT_EQ(law.get().value(), beams - 1);
    options().scanItem.setValue(QStringLiteral("noSuchScan"));
    EXPECT_EQ(law.max().value(), 0);
    EXPECT_EQ(law.get().value(), 0);
    guard.validateAndCommitOrCancel();
    options().scanItem.setValue(scan->objectName());
    law.setValue(datatype::IntegerIndex(beams / 2));
    options().scanItem.setValue(otherScan->objectName());
    if (beamsOf(otherScan) > beams / 2)
        EXPECT_EQ(law.get().value(), beams / 2);
    Transaction::cancel();
}

TEST_F(ViewOptions3dTest, theSelectionsAndFocalLawFollowTheDisplayMode)
{
    const struct
    {
        enums::Model3D::DisplayMode::E mode;
        bool beamView;
        bool probe;
    } cases[] = {{enums::Model3D::DisplayMode::WEDGE_VIEW, false, true},
                 {enums::Model3D::DisplayMode::PROBE_VIEW, false, true},
                 {enums::Model3D::DisplayMode::PLAN_VIEW, false, false},
                 {enums::Model3D::DisplayMode::BEAM_VIEW, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        setMode(options(), c.mode);
        Transaction guard;
        EXPECT_EQ(options().beamIndex.isEnabled(), c.beamView);
        EXPECT_EQ(options().beamIndex.isShown(), c.beamView);
        EXPECT_EQ(options().scanItem.isEnabled(), c.beamView);
        EXPECT_EQ(options().probeItem.isEnabled(), c.probe);
        options().dimension.setValue(BaseType<bool>(true));
        EXPECT_TRUE(options().probeItem.isEnabled());
        Transaction::cancel();
    }
}

TEST_F(ViewOptions3dTest, nearFieldAndScanAreaAreUnusableWhileTheDivergenceAppliesAtZero)
{
    using Divergence = ViewOptions3dModel::BeamDivergenceValue;
    Transaction guard;
    EXPECT_FALSE(options().nearField.isUiEnabled());
    EXPECT_FALSE(options().scanArea.isUiEnabled());
    options().beamDivergence.setValue(Divergence(enums::Model3D::BeamDivergenceCoefficient::E(2)));
    EXPECT_TRUE(options().nearField.isUiEnabled());
    EXPECT_TRUE(options().scanArea.isUiEnabled());
    options().beamDivergence.setValue(Divergence(enums::Model3D::BeamDivergenceCoefficient::E(0)));
    options().beamDivergence.setEnabled(false);
    EXPECT_TRUE(options().nearField.isUiEnabled());
    options().nearField.setEnabled(false);
    EXPECT_FALSE(options().nearField.isUiEnabled());
    Transaction::cancel();
    options().beamDivergence.enabled = true;
    options().nearField.enabled = true;
}

TEST_F(ViewOptions3dTest, oneHalfSkipCountIsKeptForThePreferenceAndEveryView)
{
    View3dModel* other = nullptr;
    {
        Transaction guard;
        other = new View3dModel(&session.views, QStringLiteral("other"));
        EXPECT_TRUE(options().nbSkips.setValue(BaseType<unsigned int>(5u)));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        Transaction guard;
        EXPECT_EQ(unsigned(prefs().halfSkip.get().value()), 5u);
        EXPECT_EQ(unsigned(other->options.nbSkips.get().value()), 5u);
        const quint64 stamp = prefs().halfSkip.lastModified(false, false);
        EXPECT_FALSE(options().nbSkips.setValue(BaseType<unsigned int>(5u)));
        EXPECT_EQ(prefs().halfSkip.lastModified(false, false), stamp);
    }
    Transaction guard;
    prefs().halfSkip.setValue(prefs().halfSkip.defaultValue());
    guard.validateAndCommitOrCancel();
}

TEST_F(ViewOptions3dTest, removingTheSelectedScanSelectsTheFirstAgain)
{
    {
        Transaction guard;
        options().scanItem.setValue(otherScan->objectName());
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        Transaction guard;
        config.scans().removeChild(otherScan);
        guard.validateAndCommitOrCancel();
    }
    Transaction guard;
    EXPECT_EQ(QString(options().scanItem.get()), scan->objectName());
}

} // namespace
} // namespace zor::session
