#include "config/ProbeTestKit.h"
#include "config/file/ReferenceAScanList.h"
#include "config/part/Part.h"
#include "config/prefs/Prefs.h"
#include "config/scan/Scan.h"
#include "config/wedge/WedgePosition.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "session/view/ViewModelFixture.h"

#include <QDomDocument>
#include <QList>

#include <gtest/gtest.h>

namespace zor::session {
namespace {

using param::Transaction;
using test::ViewModelFixture;
using DepthAmplitudeValue = ViewOptions2dData::DepthAmplitudeValue;

// Counts the notifications a dependent receives.
class DependentCounter : public param::Param
{
public:
    DependentCounter(param::Param* parent, param::Param* watched)
        : Param(parent, QStringLiteral("counter"))
    {
        Transaction guard;
        addDependency(watched);
    }
    void notifyDependencyAffected(const Param* dependency) override
    {
        ++count;
        Param::notifyDependencyAffected(dependency);
    }
    int count = 0;
};

class ViewOptionsTest : public ViewModelFixture
{
protected:
    ViewOptionsTest()
        : view(addView(QStringLiteral("v"), enums::View2dType::C_SCAN))
        , options(view->options)
    {}

    config::Prefs& prefs() { return *dynamic_cast<config::Prefs*>(param::Prefs::instance()); }

    // The group saved in a role, as an element of its own document.
    // The document is kept by the fixture: an element that outlives its document points at freed memory when it is
    // changed.
    QDomElement saved(param::ParamDoc::RoleE role = param::ParamDoc::normal)
    {
        documents.append(param::ParamDoc(&options, role));
        return documents.last().documentElement();
    }

    static QDomElement childOf(const QDomElement& element, const QString& name)
    {
        return element.firstChildElement(name);
    }

    View2dData* view;
    ViewOptions2dData& options;
    QList<param::ParamDoc> documents;
};

// ---------------------------------------------------------------------------------------------------------------
// The option leaf

TEST_F(ViewOptionsTest, aNewOptionIsEnabledShownAndEditableEvenUnderALockedAncestor)
{
    Transaction guard;
    view->setLockState(param::Param::LOCKED);
    EXPECT_TRUE(options.envelopeMode.isEnabled());
    EXPECT_TRUE(options.envelopeMode.isShown());
    EXPECT_TRUE(options.envelopeMode.isUiEnabled());
    EXPECT_TRUE(options.envelopeMode.isLocked());
    view->setLockState(param::Param::NOT_SET);
    EXPECT_EQ(options.palette.contentsPrefix(), QStringLiteral("LeafOption:Input:QString"));
    param::LeafInput<BaseType<bool>> plain(&options, QStringLiteral("plainBool"));
    EXPECT_EQ(options.envelopeMode.contentsPrefix(), QStringLiteral("LeafOption:") + plain.contentsPrefix());
}

TEST_F(ViewOptionsTest, switchingAnOptionOffHidesItAndNotifiesItsDependentsOnce)
{
    Transaction guard;
    DependentCounter counter(&options, &options.envelopeMode);
    const quint64 stamp = options.envelopeMode.lastModified(false, false);
    options.envelopeMode.setEnabled(false);
    EXPECT_EQ(counter.count, 1);
    EXPECT_FALSE(options.envelopeMode.isShown());
    EXPECT_FALSE(options.envelopeMode.isUiEnabled());
    EXPECT_FALSE(options.envelopeMode.isEnabled());
    options.envelopeMode.setEnabled(false);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(options.envelopeMode.lastModified(false, false), stamp);
    guard.validateAndCommitOrCancel();
}

TEST_F(ViewOptionsTest, aDisabledOptionIsNeitherSavedNorLoadedExceptInTheDebugRole)
{
    {
        Transaction guard;
        options.envelopeMode.setValue(BaseType<bool>(true));
        options.envelopeMode.setEnabled(false);
        guard.validateAndCommitOrCancel();
    }
    const QDomElement normal = saved();
    EXPECT_FALSE(childOf(normal, QStringLiteral("envelopeMode")).hasAttribute(QStringLiteral("leafValue")));
    EXPECT_TRUE(childOf(normal, QStringLiteral("viewTag")).hasAttribute(QStringLiteral("leafValue")));
    const QDomElement debug = saved(param::ParamDoc::debug);
    EXPECT_TRUE(childOf(debug, QStringLiteral("envelopeMode")).hasAttribute(QStringLiteral("leafValue")));
    EXPECT_TRUE(childOf(debug, QStringLiteral("envelopeMode")).hasAttribute(QStringLiteral("leafOldValue")));

    QDomElement document = saved();
    childOf(document, QStringLiteral("envelopeMode"))
        .setAttribute(QStringLiteral("leafValue"), QStringLiteral("false"));
    Transaction guard;
    options.fromElement(document);
    EXPECT_TRUE(options.envelopeMode.get().value());
}

// ---------------------------------------------------------------------------------------------------------------
// The 2D group

TEST_F(ViewOptionsTest, aNewGroupHoldsItsChildrenInOrderWithTheirStartValues)
{
    Transaction guard;
    QStringList names;
    for (const param::Param* child : options.children())
        names.append(child->objectName());
    const QStringList expected{"topRuler",
                               "bottomRuler",
                               "leftRuler",
                               "rightRuler",
                               "rulers",
                               "circularRuler",
                               "verticalGrid",
                               "horizontalGrid",
                               "dots",
                               "grids",
                               "envelopeMode",
                               "referenceAScan",
                               "depthPath",
                               "partOverlay",
                               "antialiasing",
                               "AspectRatioModeToggle",
                               "palette",
                               "dacShow",
                               "dgsShow",
                               "tcgShow",
                               "viewInCalibration",
                               "depthPathMode",
                               "amplitudeReferenceScale",
                               "viewTag",
                               "orientation",
                               "scrollingMode",
                               "encodedScrollingMode",
                               "nbSkips",
                               "iftCulling",
                               "palettePos",
                               "zoom",
                               "frameRange",
                               "frameStart",
                               "zoomFactor",
                               "zoomAxisFactor",
                               "hScrollBar",
                               "vScrollBar",
                               "boundingBoxSize",
                               "lowThreshold",
                               "highThreshold",
                               "lowAmplitudeThreshold",
                               "highAmplitudeThreshold",
                               "lowDepthThreshold",
                               "highDepthThreshold",
                               "lowAmplitudeThresholdMeasurement",
                               "highAmplitudeThresholdMeasurement",
                               "lowDepthThresholdMeasurement",
                               "highDepthThresholdMeasurement",
                               "showBScan",
                               "curLineColor",
                               "minLineColor",
                               "maxLineColor",
                               "avgLineColor"};
    // The output leaves' watchers and the frame start's display companion are children too.
    QStringList options2d;
    for (const QString& name : names) {
        if (!name.startsWith(QStringLiteral("inputWatcher_")) && !name.endsWith(QStringLiteral("_ui")))
            options2d.append(name);
    }
    EXPECT_EQ(options2d, expected);
    EXPECT_EQ(QString(options.palette.get()), QString());
    EXPECT_EQ(QString(options.referenceAScan.get()), QStringLiteral("None"));
    EXPECT_EQ(options.referenceAScan.uiNameShort(), QStringLiteral("Reference A-Scan"));
    EXPECT_EQ(unsigned(options.nbSkips.get().value()), 3u);
    EXPECT_EQ(options.zoom.get().value(), 100.0);
    EXPECT_EQ(options.zoomFactor.get().value(), -1.0);
    EXPECT_EQ(options.zoomAxisFactor.get().value(), -1.0);
    EXPECT_EQ(options.lowThreshold.get().value(), 0.0);
    EXPECT_EQ(options.highThreshold.get().value(), 100.0);
    EXPECT_EQ(QString(options.curLineColor.get()), QStringLiteral("None"));
    EXPECT_EQ(QString(options.minLineColor.get()), QStringLiteral("Red"));
    EXPECT_EQ(QString(options.maxLineColor.get()), QStringLiteral("None"));
    EXPECT_EQ(QString(options.avgLineColor.get()), QStringLiteral("White"));
    const QList<const param::LeafT<BaseType<bool>>*> on{&options.dacShow, &options.dgsShow, &options.tcgShow,
                                                        &options.viewTag, &options.showBScan};
    for (const param::LeafT<BaseType<bool>>* option : on) {
        EXPECT_TRUE(option->get().value()) << option->objectName().toStdString();
        EXPECT_TRUE(option->defaultValue().value()) << option->objectName().toStdString();
    }
    EXPECT_FALSE(options.antialiasing.get().value());
    EXPECT_EQ(int(options.depthPathMode.get().value()), 0);
    EXPECT_EQ(int(options.orientation.get().value()), 0);
    EXPECT_EQ(options.typeName(), QStringLiteral("session::ViewOptions2dData"));
    EXPECT_EQ(options.elementVersion(), 2u);
}

TEST_F(ViewOptionsTest, aVersionOneDepthGroupDoublesItsThresholdsAndResetsTheZoomFactor)
{
    const struct
    {
        const char* version;
        const char* mode;
        double low;
        double high;
        double zoomFactor;
    } cases[] = {{"1", "Depth Mode", 40, 120, -1},
                 {"1", "Amplitude Mode", 20, 60, -1},
                 {nullptr, "Depth Mode", 40, 120, -1},
                 {"2", "Depth Mode", 20, 60, 2.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version ? c.version : "none") + " " + c.mode);
        QDomElement document = saved();
        if (c.version)
            document.setAttribute(QStringLiteral("ver"), QLatin1String(c.version));
        else
            document.removeAttribute(QStringLiteral("ver"));
        childOf(document, QStringLiteral("depthPathMode"))
            .setAttribute(QStringLiteral("leafValue"), QLatin1String(c.mode));
        childOf(document, QStringLiteral("lowThreshold"))
            .setAttribute(QStringLiteral("leafValue"), QStringLiteral("20"));
        childOf(document, QStringLiteral("highThreshold"))
            .setAttribute(QStringLiteral("leafValue"), QStringLiteral("60"));
        childOf(document, QStringLiteral("zoomFactor"))
            .setAttribute(QStringLiteral("leafValue"), QStringLiteral("2.5"));
        const QString before = childOf(document, QStringLiteral("lowThreshold")).attribute(QStringLiteral("leafValue"));
        {
            Transaction guard;
            options.fromElement(document);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        Transaction guard;
        EXPECT_EQ(options.lowThreshold.get().value(), c.low);
        EXPECT_EQ(options.highThreshold.get().value(), c.high);
        EXPECT_EQ(options.zoomFactor.get().value(), c.zoomFactor);
        EXPECT_EQ(childOf(document, QStringLiteral("lowThreshold")).attribute(QStringLiteral("leafValue")), before);
        EXPECT_EQ(childOf(document, QStringLiteral("zoomFactor")).attribute(QStringLiteral("leafValue")),
                  QStringLiteral("2.5"));
        options.depthPathMode.setValue(DepthAmplitudeValue(enums::viewoptions::DepthAmplitude::AMPLITUDE_MODE));
        options.lowThreshold.setValue(datatype::Percent(0));
        options.highThreshold.setValue(datatype::Percent(100));
        guard.validateAndCommitOrCancel();
    }
}

TEST_F(ViewOptionsTest, aSavedGroupCarriesVersionTwoAndItsOptionsNone)
{
    const QDomElement element = saved();
    EXPECT_EQ(element.attribute(QStringLiteral("ver")), QStringLiteral("2"));
    EXPECT_FALSE(childOf(element, QStringLiteral("zoom")).hasAttribute(QStringLiteral("ver")));
}

TEST_F(ViewOptionsTest, aNewModeBringsThePreferencesPaletteUnlessTheSameChangeSetOne)
{
    {
        Transaction guard;
        prefs().defaultDepthPalette.setValue(BaseType<QString>(QStringLiteral("DepthPal")));
        prefs().defaultPalette.setValue(BaseType<QString>(QStringLiteral("AmpPal")));
        guard.validateAndCommitOrCancel();
    }
    {
        Transaction guard;
        EXPECT_TRUE(
            options.depthPathMode.setValue(DepthAmplitudeValue(enums::viewoptions::DepthAmplitude::DEPTH_MODE)));
    }
    {
        Transaction guard;
        EXPECT_EQ(QString(options.palette.get()), QStringLiteral("DepthPal"));
        EXPECT_TRUE(options.depthPathMode.isDepth());
        EXPECT_FALSE(
            options.depthPathMode.setValue(DepthAmplitudeValue(enums::viewoptions::DepthAmplitude::DEPTH_MODE)));
        options.palette.setValue(BaseType<QString>(QStringLiteral("Chosen")));
        EXPECT_TRUE(
            options.depthPathMode.setValue(DepthAmplitudeValue(enums::viewoptions::DepthAmplitude::AMPLITUDE_MODE)));
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        Transaction guard;
        EXPECT_EQ(QString(options.palette.get()), QStringLiteral("Chosen"));
        options.depthPathMode.setLockState(param::Param::LOCKED);
        EXPECT_FALSE(
            options.depthPathMode.setValue(DepthAmplitudeValue(enums::viewoptions::DepthAmplitude::DEPTH_MODE)));
        options.depthPathMode.setLockState(param::Param::NOT_SET);
    }
    Transaction guard;
    prefs().defaultDepthPalette.setValue(prefs().defaultDepthPalette.defaultValue());
    prefs().defaultPalette.setValue(prefs().defaultPalette.defaultValue());
    guard.validateAndCommitOrCancel();
}

TEST_F(ViewOptionsTest, aDocumentSwitchingTheModeKeepsItsPaletteAndARefusedOneChangesNothing)
{
    {
        Transaction guard;
        options.palette.setValue(BaseType<QString>(QStringLiteral("Mine")));
        guard.validateAndCommitOrCancel();
    }
    // The document's palette equals the current one, so it is not among the changes when the mode arrives.
    QDomElement document = saved();
    childOf(document, QStringLiteral("depthPathMode"))
        .setAttribute(QStringLiteral("leafValue"), QStringLiteral("Depth Mode"));
    {
        Transaction guard;
        options.fromElement(document);
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        Transaction guard;
        EXPECT_EQ(QString(options.palette.get()), QStringLiteral("Mine"));
        EXPECT_TRUE(options.depthPathMode.isDepth());
    }
    QDomElement refused = saved();
    childOf(refused, QStringLiteral("depthPathMode"))
        .setAttribute(QStringLiteral("leafValue"), QStringLiteral("Amplitude Mode"));
    childOf(refused, QStringLiteral("nbSkips")).setAttribute(QStringLiteral("leafValue"), QStringLiteral("99"));
    {
        Transaction guard;
        options.fromElement(refused);
        EXPECT_FALSE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    EXPECT_TRUE(options.depthPathMode.isDepth());
    EXPECT_EQ(QString(options.palette.get()), QStringLiteral("Mine"));
    EXPECT_EQ(unsigned(options.nbSkips.get().value()), 3u);
}

TEST_F(ViewOptionsTest, theAmplitudeScaleIsTwoHundredInDepthModeElseThePreferencesRange)
{
    using Range = param::EnumValueOf<enums::Prefs::AScanDisplayRange>;
    const struct
    {
        enums::Prefs::AScanDisplayRange::E range;
        double amplitude;
    } cases[] = {{enums::Prefs::AScanDisplayRange::PERCENT_100, 100},
                 {enums::Prefs::AScanDisplayRange::PERCENT_150, 150},
                 {enums::Prefs::AScanDisplayRange::PERCENT_200, 200}};
    Transaction guard;
    const Range before = prefs().aScanDisplayRange.get();
    for (const auto& c : cases) {
        prefs().aScanDisplayRange.setValue(Range(c.range));
        options.depthPathMode.setValue(DepthAmplitudeValue(enums::viewoptions::DepthAmplitude::AMPLITUDE_MODE));
        EXPECT_EQ(options.amplitudeReferenceScale.scaleMax(), c.amplitude);
        options.depthPathMode.setValue(DepthAmplitudeValue(enums::viewoptions::DepthAmplitude::DEPTH_MODE));
        EXPECT_EQ(options.amplitudeReferenceScale.scaleMax(), 200.0);
    }
    prefs().aScanDisplayRange.setValue(before);
    Transaction::cancel();
}

TEST_F(ViewOptionsTest, theAmplitudeScaleNodeIsOnlyInReplacementAndDebugDocumentsAndNeverShown)
{
    EXPECT_TRUE(childOf(saved(param::ParamDoc::normal), QStringLiteral("amplitudeReferenceScale")).isNull());
    EXPECT_TRUE(childOf(saved(param::ParamDoc::extended), QStringLiteral("amplitudeReferenceScale")).isNull());
    EXPECT_FALSE(childOf(saved(param::ParamDoc::replacement), QStringLiteral("amplitudeReferenceScale")).isNull());
    EXPECT_FALSE(childOf(saved(param::ParamDoc::debug), QStringLiteral("amplitudeReferenceScale")).isNull());
    Transaction guard;
    EXPECT_FALSE(options.amplitudeReferenceScale.isShown());
    EXPECT_FALSE(options.amplitudeReferenceScale.isEnabled());
}

TEST_F(ViewOptionsTest, antialiasingStartsOffAfterEveryLoadAndShowsOnlyInAScans)
{
    QDomElement document = saved();
    childOf(document, QStringLiteral("antialiasing")).setAttribute(QStringLiteral("leafValue"), QStringLiteral("true"));
    {
        Transaction guard;
        options.antialiasing.setValue(BaseType<bool>(true));
        options.fromElement(document);
        EXPECT_FALSE(options.antialiasing.get().value());
        EXPECT_FALSE(options.antialiasing.isShown());
        view->viewType.setValue(View2dData::View2dTypeValue(enums::View2dType::A_SCAN));
        EXPECT_TRUE(options.antialiasing.isShown());
        guard.validateAndCommitOrCancel();
    }
}

TEST_F(ViewOptionsTest, anSLScanRefusesVerticalOrientations)
{
    Transaction guard;
    view->viewType.setValue(View2dData::View2dTypeValue(enums::View2dType::SL_SCAN));
    using Orientation = ViewOptions2dData::OrientationValue;
    EXPECT_TRUE(options.orientation.isInRange(Orientation(enums::viewoptions::Orientation::HORIZONTAL_RIGHT)));
    EXPECT_FALSE(options.orientation.isInRange(Orientation(enums::viewoptions::Orientation::VERTICAL_TOP)));
    EXPECT_FALSE(options.orientation.isInRange(Orientation(enums::viewoptions::Orientation::VERTICAL_BOTTOM)));
    options.orientation.setValue(Orientation(enums::viewoptions::Orientation::VERTICAL_TOP));
    EXPECT_FALSE(guard.validateAndCommitOrCancel());
    EXPECT_EQ(int(options.orientation.get().value()), 0);
    view->viewType.setValue(View2dData::View2dTypeValue(enums::View2dType::B_SCAN));
    EXPECT_TRUE(options.orientation.isInRange(Orientation(enums::viewoptions::Orientation::VERTICAL_TOP)));
    Transaction::cancel();
}

TEST_F(ViewOptionsTest, aStoredOrientationTheViewCannotTakeIsNotReadSoItIsNeverSavedAgain)
{
    using enums::viewoptions::Orientation;
    const struct
    {
        enums::View2dType::E kind;
        const char* stored;
        int read;
    } cases[] = {{enums::View2dType::SL_SCAN, "Vertical Top", Orientation::HORIZONTAL_RIGHT},
                 {enums::View2dType::SL_SCAN, "Vertical Bottom", Orientation::HORIZONTAL_RIGHT},
                 {enums::View2dType::SL_SCAN, "Horizontal Left", Orientation::HORIZONTAL_LEFT},
                 {enums::View2dType::C_SCAN, "Vertical Top", Orientation::VERTICAL_TOP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " on kind " + std::to_string(int(c.kind)));
        QDomElement document = saved();
        childOf(document, QStringLiteral("orientation")).setAttribute(QStringLiteral("leafValue"), c.stored);
        Transaction guard;
        view->viewType.setValue(View2dData::View2dTypeValue(c.kind));
        options.orientation.setValue(ViewOptions2dData::OrientationValue(Orientation::HORIZONTAL_RIGHT));
        options.fromElement(document);
        EXPECT_EQ(int(options.orientation.get().value()), c.read);
        EXPECT_EQ(childOf(saved(), QStringLiteral("orientation")).attribute(QStringLiteral("leafValue")),
                  ViewOptions2dData::OrientationValue(Orientation::E(c.read)).toString());
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
}

TEST_F(ViewOptionsTest, theLineColoursAreEditableOnlyInThicknessBScansAndOfferNoneThenTheColours)
{
    Transaction guard;
    for (int kind = 0; kind < 47; ++kind) {
        view->viewType.setValue(View2dData::View2dTypeValue(enums::View2dType::E(kind)));
        EXPECT_EQ(options.avgLineColor.isUiEnabled(), kind >= 4 && kind <= 6) << kind;
    }
    const auto choices = options.curLineColor.enumValues(false);
    ASSERT_EQ(choices.size(), 15);
    EXPECT_EQ(choices.first().second.toString(), QStringLiteral("None"));
    EXPECT_EQ(choices.at(3).second.toString(), QStringLiteral("Red"));
    EXPECT_EQ(choices.last().second.toString(), QStringLiteral("Background"));
    EXPECT_TRUE(options.curLineColor.isEnumerable());
    EXPECT_EQ(options.minLineColor.helpFile(), QStringLiteral("help/en/view_line_colors.html"));
    EXPECT_EQ(int(options.maxLineColor.widgetProperties()), 127);
    EXPECT_EQ(options.palette.enumValues(false), config::Prefs::DefaultPalette::paletteChoices());
    Transaction::cancel();
}

TEST_F(ViewOptionsTest, theReferenceAScanChoicesBeginWithNone)
{
    Transaction guard;
    const auto choices = options.referenceAScan.enumValues(false);
    ASSERT_FALSE(choices.isEmpty());
    EXPECT_EQ(choices.first().first, QStringLiteral("None"));
    EXPECT_EQ(choices.first().second.toString(), QStringLiteral("None"));
    EXPECT_EQ(choices.size(), 1 + config.referencesAScansList().children().size());
}

TEST_F(ViewOptionsTest, theOverlayIsForcedOnAndHiddenForACircumferentialAScanInDepthMode)
{
    Transaction guard;
    config::Probe* probe = config::test::probeAt(config, 0);
    config.part().partGeometry.setValue(config::PartGeometryValue(enums::Part::Geometry::E(1)));
    probe->wedge()->type.setValue(config::WedgeTypeValue(enums::Wedge::Type::E(2)));
    probe->wedge()->contactSurface.setValue(config::WedgeContactSurfaceValue(enums::Wedge::ContactSurface::E(2)));
    probe->wedgePos->rotationZ.setValue(datatype::Angle(90));
    ASSERT_TRUE(scan->isCircumferentialOnPipe());
    EXPECT_TRUE(options.partOverlay.isShown());
    view->viewType.setValue(View2dData::View2dTypeValue(enums::View2dType::A_SCAN));
    options.depthPath.setValue(ViewOptions2dData::DepthPathValue(enums::viewoptions::DepthPath::DEPTH_MODE));
    EXPECT_TRUE(options.partOverlay.get().value());
    EXPECT_FALSE(options.partOverlay.isShown());
    Transaction::cancel();
}

} // namespace
} // namespace zor::session
