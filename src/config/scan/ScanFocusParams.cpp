/*
 * Keeps the focalisation mode of a phased-array scan in step with the surface of the part, and
 * decides when the mode and the focal distance are shown. followSurface registers what the surface
 * depends on; a change then arrives in notifyDependencyAffected, which re-checks the stored mode
 * and falls back to the default. Loading makes the same range check before the value reaches the
 * base class. Edits of both parameters go through File::setValueSynced.
 */
#include "config/Config.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/scan/ScanPA.h"
#include "config/wedge/WedgeSurfacePaths.h"
#include "param/Transaction.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QHash>

namespace zor::config {

namespace {

using Mode = enums::Scan::Focalisation;
using P = param::Param;

constexpr ParamTexts focalisationTexts{"Parameter::Focalisation",
                                       "Focal Mode",
                                       nullptr,
                                       "The measurement used to define the focalisation pattern.",
                                       "help/en/scan_focalisation.html",
                                       P::WP_SHORTMENU_VISIBLE | P::WP_PLAYMODE_ENABLED};
constexpr ParamTexts focalDistanceTexts{
    "Parameter::FocalDistance",
    "Focal Dist",
    "Focal Distance",
    "Focal distance, please refer to help for advice on setting focal distance for different inspections.",
    "help/en/scan_focal_distance.html",
    P::WP_SHORTMENU_VISIBLE | P::WP_PLAYMODE_ENABLED};

// The display names to values, built once.
const QHash<QString, int>& modeByName()
{
    // A name's position in the list serves as its enum value, because fromElement casts it
    // straight to Mode::E. The list must therefore keep the order of the enum.
    static const QHash<QString, int> names = [] {
        QHash<QString, int> table;
        const QStringList& list = Mode::strings.list();
        for (int i = 0; i < list.size(); ++i)
            table.insert(list.at(i), i);
        return table;
    }();
    return names;
}

} // namespace

void ScanPA::Focalisation::followSurface()
{
    param::Transaction guard;
    addDependency(&m_scan->type);
    try {
        // If this throws, just the geometry dependency is skipped: the scan type is already
        // registered and the probe subscriptions below still run.
        addDependency(&Config::configOf(m_scan)->part().partGeometry);
    } catch (const Config::NotOnConfigException&) {
        // A scan outside a configuration has no part to follow.
    }
    // Through the selections: a scan built before its probe has a wedge, or whose probe changes later, still follows.
    m_scan->probeNameTx.subscribe(this, wedgeSurfacePaths());
    m_scan->probeNameRx.subscribe(this, placedWedgeSurfacePaths());
}

bool ScanPA::Focalisation::setValue(const TType& value)
{
    return File::setValueSynced(*this, value);
}

int ScanPA::Focalisation::validate(QString& reason) const
{
    // The check reads the stored mode, not a candidate value. A curved surface refuses constant
    // offset, any other surface refuses constant resolution, and the remaining modes go on to the
    // base check.
    param::Transaction guard;
    const int mode = int(get().value());
    const bool curved = m_scan->isCurvedPA();
    const char* refusal = nullptr;
    if (curved && mode == Mode::CONSTANT_OFFSET)
        refusal = "Phased Array scans on curved surfaces don't support constant offset focusing.";
    else if (!curved && mode == Mode::CONSTANT_RESOLUTION)
        refusal = "Phased Array scans on flat or inside pipe surfaces don't support constant resolution focalisation.";
    if (refusal) {
        // A null reason stays null; an empty but non-null string does receive the refusal text.
        if (!reason.isNull())
            reason += QCoreApplication::translate("Parameter::Focalisation", refusal);
        return 0;
    }
    return LeafInput::validate(reason);
}

void ScanPA::Focalisation::notifyDependencyAffected(const Param* dependency)
{
    // Whichever dependency changed, the mode is checked again. The reset comes before the base
    // call, so that the base handles the notification with the replacement already set.
    param::Transaction guard;
    if (!isInRange(get()))
        setValue(defaultValue());
    LeafInput::notifyDependencyAffected(dependency);
}

bool ScanPA::Focalisation::isShown() const
{
    param::Transaction guard;
    if (bool(m_scan->pitchCatch.get()) && m_scan->classType() == enums::Scan::Type::LINEAR)
        return false;
    return LeafInput::isShown();
}

void ScanPA::Focalisation::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    const QString key = QStringLiteral("leafValue");
    if (!element.hasAttribute(key)) {
        LeafInput::fromElement(element);
        return;
    }
    const auto found = modeByName().constFind(element.attribute(key));
    // The end test must come first, since an unknown name leaves no value to read.
    if (found != modeByName().constEnd() && isInRange(TType(Mode::E(found.value())))) {
        LeafInput::fromElement(element);
        return;
    }
    // Copies of a QDomElement share one node, so the default is written into a deep clone; setting
    // it on element would alter the caller's document.
    QDomElement copy = element.cloneNode(true).toElement();
    copy.setAttribute(key, defaultValue().toString());
    LeafInput::fromElement(copy);
}

bool ScanPA::isEnabled(const Param* child) const
{
    if (child && (child == &signalReprocessing || child == &averaging))
        return false;
    return Scan::isEnabled(child);
}

ZOR_PARAM_TEXTS_DEFINE(ScanPA::Focalisation, LeafInput, focalisationTexts)
ZOR_PARAM_TEXTS_DEFINE(ScanPA::FocalDistance, LeafInput, focalDistanceTexts)

bool ScanPA::FocalDistance::setValue(const TType& value)
{
    return File::setValueSynced(*this, value);
}

bool ScanPA::FocalDistance::isShown() const
{
    if (!m_scan->isConstantPathFocalisation() && !m_scan->isConstantDepthFocalisation() &&
        !m_scan->isConstantOffsetFocalisation())
        return false;
    return LeafInput::isShown();
}

} // namespace zor::config
