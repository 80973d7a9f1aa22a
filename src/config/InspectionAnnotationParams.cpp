// The annotation windows: which indications count as defects, by depth and by amplitude.
#include "config/Inspection.h"
#include "param/Transaction.h"
#include "param/Units.h"

#include <QCoreApplication>

#include <cmath>

namespace zor::config {

namespace {

using P = param::Param;

// Flag bits joined with OR; the thresholds and the attenuation share this one set.
constexpr int menuAndPlay = P::WP_SHORTMENU_VISIBLE | P::WP_PLAYMODE_ENABLED;

// Sets a window bound to its default unless it is locked or already there.
template <class Leaf>
void startAtDefault(Leaf& leaf)
{
    // Called from the constructor bodies, after m_minimum is set, because defaultValue() picks the
    // bound's default by that flag. Called any earlier, it would read an uninitialised flag. The
    // tolerance of 1e-9 avoids a needless setValue() when the leaf already holds its default.
    param::Transaction guard;
    if (!leaf.isLocked() && std::abs(leaf.get().value() - leaf.defaultValue().value()) > 1e-9)
        leaf.setValue(leaf.defaultValue());
}

// Returns just the first word of a label; the callers append a space and a noun. A minimum depth
// thus reads "Min. Depth" in short and "Minimum Defect Depth" in long form. The parts are
// translated separately, so a translation can change the words but not their order.
QString boundName(const char* context, bool minimum, bool longName)
{
    if (minimum)
        return longName ? QCoreApplication::translate(context, "Minimum")
                        : QCoreApplication::translate(context, "Min.");
    return longName ? QCoreApplication::translate(context, "Maximum") : QCoreApplication::translate(context, "Max.");
}

// The translation contexts serve as lookup keys: changing one detaches the existing translations
// of its window's labels.
constexpr const char* depthContext = "Parameter::AnnotationThresholdDepth";
constexpr const char* amplitudeContext = "Parameter::AnnotationThresholdAmpl";

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Depth window

Inspection::AnnotationThresholdDepth::AnnotationThresholdDepth(Inspection* inspection, const QString& name,
                                                               bool minimum)
    : LeafInput(inspection, name, TType(), true)
    , m_inspection(inspection)
    , m_minimum(minimum)
{
    param::Transaction guard;
    // Only the maximum registers a dependency on its partner. The minimum reads the maximum when
    // asked for its max(), without registering it, so the link between the two runs one way.
    if (!minimum)
        addDependency(&inspection->annotationMinDepth);
    startAtDefault(*this);
}

Inspection::AnnotationThresholdDepth::~AnnotationThresholdDepth() = default;

QString Inspection::AnnotationThresholdDepth::uiNameShort() const
{
    return boundName(depthContext, m_minimum, false) + QLatin1Char(' ') +
           QCoreApplication::translate(depthContext, "Depth");
}

QString Inspection::AnnotationThresholdDepth::uiNameLong() const
{
    return boundName(depthContext, m_minimum, true) + QLatin1Char(' ') +
           QCoreApplication::translate(depthContext, "Defect Depth");
}

Inspection::AnnotationThresholdDepth::WidgetProps Inspection::AnnotationThresholdDepth::widgetProperties() const
{
    return WidgetProps(menuAndPlay);
}

Inspection::AnnotationThresholdDepth::TType Inspection::AnnotationThresholdDepth::defaultValue() const
{
    // A new depth window runs from 0 to 15.
    return TType(m_minimum ? 0 : 15);
}

Inspection::AnnotationThresholdDepth::TType Inspection::AnnotationThresholdDepth::min() const
{
    param::Transaction guard;
    // The two bounds limit each other so that the window cannot be turned inside out. With a
    // window of 4 to 15, the minimum may range from 0 to 15 and the maximum from 4 to 9999. Equal
    // bounds are within both ranges.
    return m_minimum ? TType(0) : m_inspection->annotationMinDepth.get();
}

Inspection::AnnotationThresholdDepth::TType Inspection::AnnotationThresholdDepth::max() const
{
    param::Transaction guard;
    return m_minimum ? m_inspection->annotationMaxDepth.get() : TType(9999);
}

// ---------------------------------------------------------------------------------------------------------------
// Amplitude window

Inspection::AnnotationThresholdAmpl::AnnotationThresholdAmpl(Inspection* inspection, const QString& name, bool minimum)
    : LeafInput(inspection, name)
    , m_inspection(inspection)
    , m_minimum(minimum)
{
    param::Transaction guard;
    // Same one-way link as in the depth window: the maximum follows the minimum.
    if (!minimum)
        addDependency(&inspection->annotationMinAmpl);
    startAtDefault(*this);
}

Inspection::AnnotationThresholdAmpl::~AnnotationThresholdAmpl() = default;

QString Inspection::AnnotationThresholdAmpl::uiNameShort() const
{
    return boundName(amplitudeContext, m_minimum, false) + QLatin1Char(' ') +
           QCoreApplication::translate(amplitudeContext, "Amplitude");
}

QString Inspection::AnnotationThresholdAmpl::uiNameLong() const
{
    return boundName(amplitudeContext, m_minimum, true) + QLatin1Char(' ') +
           QCoreApplication::translate(amplitudeContext, "Defect Amplitude");
}

Inspection::AnnotationThresholdAmpl::WidgetProps Inspection::AnnotationThresholdAmpl::widgetProperties() const
{
    return WidgetProps(menuAndPlay);
}

Inspection::AnnotationThresholdAmpl::TType Inspection::AnnotationThresholdAmpl::defaultValue() const
{
    // The maximum starts at 200, which is also its upper limit in max(), so it can only be lowered
    // from there.
    return TType(m_minimum ? 0 : 200);
}

Inspection::AnnotationThresholdAmpl::TType Inspection::AnnotationThresholdAmpl::min() const
{
    param::Transaction guard;
    // With a window of 20 to 150, the minimum may range from 0 to 150 and the maximum from 20 to
    // 200.
    return m_minimum ? TType(0) : m_inspection->annotationMinAmpl.get();
}

Inspection::AnnotationThresholdAmpl::TType Inspection::AnnotationThresholdAmpl::max() const
{
    param::Transaction guard;
    return m_minimum ? m_inspection->annotationMaxAmpl.get() : TType(200);
}

// ---------------------------------------------------------------------------------------------------------------
// Decibel attenuation

Inspection::AnnotationdbAtt::AnnotationdbAtt(Inspection* inspection, const QString& name)
    : LeafInput(inspection, name, TType(), true)
{
    param::Transaction guard;
    // Unlike the thresholds, this leaf sets its starting value directly, without checking for a
    // lock or for an equal value first.
    setValue(TType(50.11872336272722));
    // Judged and entered in decibels below the reference.
    forceUnit(datatype::Decibel);
}

Inspection::AnnotationdbAtt::~AnnotationdbAtt() = default;

Inspection::AnnotationdbAtt::WidgetProps Inspection::AnnotationdbAtt::widgetProperties() const
{
    return WidgetProps(menuAndPlay);
}

Inspection::AnnotationDefectDetectMode::~AnnotationDefectDetectMode() = default;
Inspection::AnnotationAmplAbsolute::~AnnotationAmplAbsolute() = default;
Inspection::AnnotationDbInverted::~AnnotationDbInverted() = default;

} // namespace zor::config
