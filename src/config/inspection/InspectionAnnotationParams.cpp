// The annotation windows: which indications count as defects, by depth and by amplitude.
#include "config/inspection/Inspection.h"
#include "param/Transaction.h"
#include "param/model/Units.h"

#include <QCoreApplication>

#include <cmath>

namespace zor::config {

namespace {

// The short menu, play, pause, live updates and analysis.
constexpr int thresholdFlags = 118;

// Sets a window bound to its default unless it is locked or already there.
template <class Leaf>
void startAtDefault(Leaf& leaf)
{
    param::Transaction guard;
    if (!leaf.isLocked() && std::abs(leaf.get().value() - leaf.defaultValue().value()) > 1e-9)
        leaf.setValue(leaf.defaultValue());
}

// A bound's text: the template filled with the word of its end of the window, both translated in its context.
QString thresholdText(const char* context, const char* templ, const char* word)
{
    return QCoreApplication::translate(context, templ).arg(QCoreApplication::translate(context, word));
}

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
    if (!minimum)
        addDependency(&inspection->annotationMinDepth);
    startAtDefault(*this);
}

Inspection::AnnotationThresholdDepth::~AnnotationThresholdDepth() = default;

QString Inspection::AnnotationThresholdDepth::uiNameShort() const
{
    return thresholdText(depthContext, QT_TRANSLATE_NOOP("Parameter::AnnotationThresholdDepth", "%1 Depth"),
                         m_minimum ? QT_TRANSLATE_NOOP("Parameter::AnnotationThresholdDepth", "Min")
                                   : QT_TRANSLATE_NOOP("Parameter::AnnotationThresholdDepth", "Max"));
}

QString Inspection::AnnotationThresholdDepth::uiNameLong() const
{
    return thresholdText(depthContext, QT_TRANSLATE_NOOP("Parameter::AnnotationThresholdDepth", "%1 Depth"),
                         m_minimum ? QT_TRANSLATE_NOOP("Parameter::AnnotationThresholdDepth", "Minimum")
                                   : QT_TRANSLATE_NOOP("Parameter::AnnotationThresholdDepth", "Maximum"));
}

QString Inspection::AnnotationThresholdDepth::helpString() const
{
    return thresholdText(depthContext,
                         QT_TRANSLATE_NOOP("Parameter::AnnotationThresholdDepth", "Choose the annotation's %1 depth."),
                         m_minimum ? QT_TRANSLATE_NOOP("Parameter::AnnotationThresholdDepth", "Minimum")
                                   : QT_TRANSLATE_NOOP("Parameter::AnnotationThresholdDepth", "Maximum"));
}

QString Inspection::AnnotationThresholdDepth::helpFile() const
{
    return LeafInput::helpFile();
}

Inspection::AnnotationThresholdDepth::WidgetProps Inspection::AnnotationThresholdDepth::widgetProperties() const
{
    return WidgetProps(thresholdFlags);
}

Inspection::AnnotationThresholdDepth::TType Inspection::AnnotationThresholdDepth::defaultValue() const
{
    return TType(m_minimum ? 0 : 15);
}

Inspection::AnnotationThresholdDepth::TType Inspection::AnnotationThresholdDepth::min() const
{
    param::Transaction guard;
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
    if (!minimum)
        addDependency(&inspection->annotationMinAmpl);
    startAtDefault(*this);
}

Inspection::AnnotationThresholdAmpl::~AnnotationThresholdAmpl() = default;

QString Inspection::AnnotationThresholdAmpl::uiNameShort() const
{
    return thresholdText(amplitudeContext, QT_TRANSLATE_NOOP("Parameter::AnnotationThresholdAmpl", "%1 Amplitude"),
                         m_minimum ? QT_TRANSLATE_NOOP("Parameter::AnnotationThresholdAmpl", "Min")
                                   : QT_TRANSLATE_NOOP("Parameter::AnnotationThresholdAmpl", "Max"));
}

QString Inspection::AnnotationThresholdAmpl::uiNameLong() const
{
    return thresholdText(amplitudeContext, QT_TRANSLATE_NOOP("Parameter::AnnotationThresholdAmpl", "%1 Amplitude"),
                         m_minimum ? QT_TRANSLATE_NOOP("Parameter::AnnotationThresholdAmpl", "Minimum")
                                   : QT_TRANSLATE_NOOP("Parameter::AnnotationThresholdAmpl", "Maximum"));
}

QString Inspection::AnnotationThresholdAmpl::helpString() const
{
    return thresholdText(
        amplitudeContext,
        QT_TRANSLATE_NOOP("Parameter::AnnotationThresholdAmpl", "Choose the annotation's %1 amplitude."),
        m_minimum ? QT_TRANSLATE_NOOP("Parameter::AnnotationThresholdAmpl", "Minimum")
                  : QT_TRANSLATE_NOOP("Parameter::AnnotationThresholdAmpl", "Maximum"));
}

QString Inspection::AnnotationThresholdAmpl::helpFile() const
{
    return LeafInput::helpFile();
}

Inspection::AnnotationThresholdAmpl::WidgetProps Inspection::AnnotationThresholdAmpl::widgetProperties() const
{
    return WidgetProps(thresholdFlags);
}

Inspection::AnnotationThresholdAmpl::TType Inspection::AnnotationThresholdAmpl::defaultValue() const
{
    return TType(m_minimum ? 0 : 200);
}

Inspection::AnnotationThresholdAmpl::TType Inspection::AnnotationThresholdAmpl::min() const
{
    param::Transaction guard;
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
    setValue(TType(50.11872336272722));
    // Judged and entered in decibels below the reference.
    forceUnit(datatype::Decibel);
}

Inspection::AnnotationdbAtt::~AnnotationdbAtt() = default;

Inspection::AnnotationDefectDetectMode::~AnnotationDefectDetectMode() = default;
Inspection::AnnotationAmplAbsolute::~AnnotationAmplAbsolute() = default;
Inspection::AnnotationDbInverted::~AnnotationDbInverted() = default;

} // namespace zor::config
