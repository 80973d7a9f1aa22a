/*
 * Implements the preferences that need more than a stored value, and builds the group that owns
 * them. Some leaves follow others: the calibration distance is rounded again when the unit system
 * changes, and the browser order gives up file type once a filter is chosen. The constructor makes
 * these links after the members exist. Palette choices come from a process-wide hook, and older
 * report types are translated while loading.
 */
#include "config/prefs/Prefs.h"

#include "param/Transaction.h"

#include <QDomElement>

#include <atomic>
#include <cmath>

namespace zor::config {

namespace {

// Atomic so that one thread may install the hook while another reads it; null until
// setPaletteNames is called.
std::atomic<Prefs::DefaultPalette::PaletteNames> paletteNamesHook{nullptr};

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Behaviour of the leaves

Prefs::EncoderCalibDistance::EncoderCalibDistance(param::Param* parent, const QString& name)
    : LeafInput(parent, name, datatype::Length(300.0), true)
{}

Prefs::EncoderCalibDistance::~EncoderCalibDistance() = default;

double Prefs::EncoderCalibDistance::roundedToStep(double shown, double step)
{
    // The negated test also rejects a NaN step, which step <= 0.0 would let through.
    if (!std::isfinite(shown) || !(step > 0.0))
        return shown;
    const double sign = shown < 0.0 ? -1.0 : 1.0;
    // Rounds the magnitude and then restores the sign. With step 10, 304.9 gives floor(30.99) * 10
    // = 300, and -305 gives -(floor(31) * 10) = -310.
    return sign * std::floor((sign * shown + step / 2.0) / step) * step;
}

void Prefs::EncoderCalibDistance::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // The base class goes first, so the rounding below starts from the value the display leaf
    // holds afterwards.
    LeafInput::notifyDependencyAffected(dependency);
    auto* prefs = dynamic_cast<Prefs*>(parentParam());
    param::LeafT<datatype::Length>* shown = uiLeaf();
    if (!prefs || !shown || !prefs->unitSystem())
        return;
    const bool imperial = int(prefs->unitSystem()->get().value()) == enums::Prefs::UnitSystem::IMPERIAL;
    const double before = shown->get().value();
    // The step applies to the shown number: 11.811 in inches becomes 12, and 304.8 in millimetres
    // becomes 300.
    const double after = roundedToStep(before, imperial ? 1.0 : 10.0);
    if (after != before)
        shown->setValue(datatype::Length(after));
}

void Prefs::DefaultPalette::setPaletteNames(PaletteNames hook)
{
    paletteNamesHook.store(hook);
}

param::Leaf::ChoiceList Prefs::DefaultPalette::paletteChoices()
{
    ChoiceList choices;
    // Read once into a local, so the pointer tested is the one called even if the hook is replaced
    // in between.
    const PaletteNames hook = paletteNamesHook.load();
    if (!hook)
        return choices;
    QStringList names = hook();
    // This sort is case sensitive by default, so "Zebra" comes before "amber".
    names.sort();
    for (const QString& name : qAsConst(names))
        choices.append(Choice(name, name));
    return choices;
}

param::Leaf::ChoiceList Prefs::DefaultPalette::enumValues(bool /*onlyInRange*/) const
{
    return paletteChoices();
}

param::Leaf::ChoiceList Prefs::DefaultDepthPalette::enumValues(bool /*onlyInRange*/) const
{
    return DefaultPalette::paletteChoices();
}

void Prefs::BrowserOrder::notifyDependencyAffected(const Param* /*dependency*/)
{
    param::Transaction guard;
    const Prefs* prefs = parent<Prefs>();
    // Corrects only the pair that isInRange refuses: FILE_TYPE together with a filter other than
    // ALL_FILES. Keep the two conditions in step.
    if (int(get().value()) == enums::Prefs::BrowserOrder::FILE_TYPE &&
        int(prefs->browserFilter.get().value()) != enums::Prefs::BrowserFilter::ALL_FILES)
        setValue(TType(enums::Prefs::BrowserOrder::DATE_MODIFIED));
}

bool Prefs::BrowserOrder::isInRange(const TType& value) const
{
    const int v = int(value.value());
    if (v == enums::Prefs::BrowserOrder::FILE_TYPE) {
        param::Transaction guard;
        const Prefs* prefs = const_cast<BrowserOrder*>(this)->parent<Prefs>();
        return int(prefs->browserFilter.get().value()) == enums::Prefs::BrowserFilter::ALL_FILES;
    }
    // FILE_TYPE was handled above, so numbers below it and from _E_COUNT upwards are refused here.
    return v > enums::Prefs::BrowserOrder::FILE_TYPE && v < enums::Prefs::BrowserOrder::_E_COUNT;
}

void Prefs::ReportType::fromElement(const QDomElement& element)
{
    const unsigned version = versionAttribute(element);
    if (version >= elementVersion()) {
        LeafInput::fromElement(element);
        return;
    }
    // QDomElement handles share their node, so the deep copy keeps the changes below out of the
    // caller's document.
    QDomElement copy = element.cloneNode(true).toElement();
    const QString valueKey = QStringLiteral("leafValue");
    // A missing attribute falls back to the leaf's current text. Text that is neither old name is
    // not rewritten.
    const QString stored = copy.attribute(valueKey, toString());
    const auto& names = enums::Prefs::ReportType::strings;
    if (stored == QLatin1String("Long"))
        copy.setAttribute(valueKey, names.at(enums::Prefs::ReportType::EXPANDED));
    else if (stored == QLatin1String("Short"))
        copy.setAttribute(valueKey, names.at(enums::Prefs::ReportType::SHORTENED));
    // The copy now uses the present names, so it is marked with the present version: a version 1
    // "Long" is loaded as version 2 with the name of EXPANDED.
    setVersionAttribute(copy, elementVersion());
    LeafInput::fromElement(copy);
}

unsigned Prefs::ReportType::elementVersion() const
{
    return 2;
}

void Prefs::AScanDisplayRange::fromElement(const QDomElement& /*element*/) {}

double Prefs::AScanDisplayRange::maxAmplitude() const
{
    param::Transaction guard;
    // A value other than the two listed, even an unknown one, gives 100.
    switch (int(get().value())) {
    case enums::Prefs::AScanDisplayRange::PERCENT_150:
        return 150.0;
    case enums::Prefs::AScanDisplayRange::PERCENT_200:
        return 200.0;
    default:
        return 100.0;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Group

Prefs::Prefs(param::Param* parent, const QString& name)
    : param::Prefs(parent, name)
    , m_encoderCalibDistance(new EncoderCalibDistance(this, QStringLiteral("encoderCalibDistance")))
    , encoderCalibDistance(m_encoderCalibDistance.get())
    , defaultPalette(this, QStringLiteral("defaultPalette"), TextValue(QStringLiteral("Rainbow")))
    , defaultDepthPalette(this, QStringLiteral("defaultDepthPalette"), TextValue(QStringLiteral("Grayscale")))
    , lastCalibration(this, QStringLiteral("lastCalibration"))
    , keepMeasBar(this, QStringLiteral("keepMeasBar"), BoolValue(true))
    , browserFilter(this, QStringLiteral("browserFilter"), BrowserFilter::TType(enums::Prefs::BrowserFilter::ALL_FILES))
    , browserOrder(this, QStringLiteral("browserOrder"), BrowserOrder::TType(enums::Prefs::BrowserOrder::DATE_MODIFIED))
    , autoHideMenus(this, QStringLiteral("autoHideMenus"), BoolValue(false))
    , nameGeneration(this, QStringLiteral("nameGeneration"))
    , reportType(this, QStringLiteral("reportType"))
    , cursorsInfo(this, QStringLiteral("cursorsInfo"), BoolValue(true))
    , annotationsInfo(this, QStringLiteral("annotationsInfo"), BoolValue(true))
    , inspectionInfo(this, QStringLiteral("inspectionInfo"), BoolValue(true))
    , probeInfo(this, QStringLiteral("probeInfo"), BoolValue(true))
    , wedgeInfo(this, QStringLiteral("wedgeInfo"), BoolValue(true))
    , scanInfo(this, QStringLiteral("scanInfo"), BoolValue(true))
    , encoderInfo(this, QStringLiteral("encoderInfo"), BoolValue(true))
    , dacInfo(this, QStringLiteral("dacInfo"), BoolValue(true))
    , dgsInfo(this, QStringLiteral("dgsInfo"), BoolValue(true))
    , view3DInfo(this, QStringLiteral("view3DInfo"), BoolValue(true))
    , logo(this, QStringLiteral("logo"))
    , warningInfo(this, QStringLiteral("warningInfo"), BoolValue(true))
    , csvMode(this, QStringLiteral("csvMode"))
    , halfSkip(this, QStringLiteral("halfSkip"), CountValue(1))
    , nbBounceMax(this, QStringLiteral("nbBounceMax"), CountValue(30))
    , analysisReplayFrameRate(this, QStringLiteral("analysisReplayFrameRate"), datatype::Frequency(8.0), true)
    , aScanDisplayRange(this, QStringLiteral("aScanDisplayRange"))
    , annotationPrefs(this, QStringLiteral("annotationPrefs"))
{
    param::Transaction guard;
    encoderCalibDistance->addDependency(unitSystem());
    // Without this link a new filter would not reach BrowserOrder::notifyDependencyAffected, and
    // an order by file type could outlast it.
    browserOrder.addDependency(&browserFilter);
}

Prefs::~Prefs() = default;

Prefs* Prefs::create(param::Param* parent, const QString& name)
{
    param::Transaction guard;
    // The guard above spans both construction and registration. The new object goes to setInstance
    // and to the caller as a plain pointer, and nothing here deletes it.
    auto* prefs = new Prefs(parent, name);
    setInstance(prefs);
    return prefs;
}

} // namespace zor::config
