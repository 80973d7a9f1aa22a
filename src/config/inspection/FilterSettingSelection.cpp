/*
 * Turns a scan's filter choice into the name of a concrete setting: the chosen one, or for "auto"
 * the best match for the transmit probe's frequency. The selection holds the choice; its
 * AutoSelected output reads that choice, the probe and the settings list and caches the resulting
 * name. The two depend on one another, so a new match is passed back to the selection and on to
 * what follows it. In analysis, a name read from the file takes the place of the search. Elements
 * being read go through upgradedElement first, so older values arrive in the current form.
 */
#include "config/inspection/FilterSettingSelection.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/InspectionFeatSettingSel.h"
#include "config/scan/Scan.h"
#include "device/UT.h"
#include "param/ChildNotFoundException.h"
#include "param/FactoryT.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>

#include <cmath>
#include <limits>

namespace zor::config {

namespace {

// Besides being the choice compared against throughout, this is the attribute name upgradedElement
// writes a legacy band under.
const QString& autoName()
{
    static const QString name = QStringLiteral("auto");
    return name;
}

const QString& valueKey()
{
    static const QString key = QStringLiteral("leafValue");
    return key;
}

const QStringList& probeMembers()
{
    static const QStringList members{QStringLiteral("frequency")};
    return members;
}

// False as well when the parameter belongs to no Config.
bool inAnalysis(const param::Param* param)
{
    const Config* config = Config::configOf(param);
    return config && config->analysis().get().value();
}
} // namespace

// ---- AutoSelected

FilterSettingSelection::AutoSelected::AutoSelected(FilterSettingSelection* selection, const QString& name)
    : LeafOutput<BaseType<QString>>(selection, name)
    , m_selection(selection)
    , m_scan(selection->scan())
{
    param::Transaction guard;
    // Without a scan the output still follows the selection and the analysis flag, but has no
    // probe to resolve "auto" with.
    if (m_scan)
        m_scan->probeNameTx.subscribe(&inputWatcher(), probeMembers());
    if (Config* config = Config::configOf(selection))
        addInput(&config->analysis());
    addInput(selection);
}

FilterSettingSelection::AutoSelected::~AutoSelected()
{
    // The scan must still exist here: the watcher is taken off its probe so that no later change
    // reaches a destroyed output.
    param::Transaction guard;
    if (m_scan)
        m_scan->probeNameTx.unsubscribe(&inputWatcher());
}

// Tries three sources in order: an explicit choice is copied as it is, without a look at the
// settings list; then a name kept from the file; then the search by probe frequency.
bool FilterSettingSelection::AutoSelected::recalculate() const
{
    const QString chosen = m_selection->get().value();
    if (chosen != autoName()) {
        storedValue() = BaseType<QString>(chosen);
        return true;
    }
    // The kept name counts only while analysis is on. It survives a detour through an explicit
    // choice: going back to "auto" gives the same name again.
    if (m_kept && inAnalysis(this)) {
        storedValue() = BaseType<QString>(m_keptName);
        return true;
    }
    try {
        // A missing list or probe throws the same exception that looking up the probe item can
        // throw, so one handler covers every unresolved case.
        const param::ParamList* settings = m_selection->targetList();
        if (!settings)
            throw param::ChildNotFoundException(QStringLiteral("FilterSettings list not found"));
        if (!m_scan)
            throw param::ChildNotFoundException(QStringLiteral("Transmit probe not found"));
        const auto* probe = dynamic_cast<const Probe*>(m_scan->probeNameTx.item());
        if (!probe)
            throw param::ChildNotFoundException(QStringLiteral("Transmit probe not found"));
        storedValue() = BaseType<QString>(bestFilterName(probe->frequency.get().value(), settings->children()));
        return true;
    } catch (const param::ChildNotFoundException&) {
        // Nothing to resolve against yet: null, and tried again at the next read.
        storedValue() = BaseType<QString>(QString());
        return false;
    }
}

// The selection must already stand at "auto" when this runs, or the stored name is ignored.
// Outside analysis it is ignored too, and the name is worked out afresh from the probe.
void FilterSettingSelection::AutoSelected::fromElement(const QDomElement& element)
{
    // A file opened for analysis keeps the filter chosen at acquisition.
    if (element.isNull() || !element.hasAttribute(valueKey()) || !inAnalysis(this) ||
        m_selection->get().value() != autoName())
        return;
    param::Transaction guard;
    // The flag is separate from the name, so an attribute that is present but empty is kept as an
    // empty name and does not start a search.
    m_kept = true;
    m_keptName = element.attribute(valueKey());
    invalidate();
}

bool FilterSettingSelection::AutoSelected::isEnabled(const Param* child) const
{
    param::Transaction guard;
    return m_selection->get().value() == autoName() && LeafOutput<BaseType<QString>>::isEnabled(child);
}

QDomElement FilterSettingSelection::AutoSelected::toElement(param::ParamDoc& document) const
{
    param::Transaction guard;
    // Only the automatic choice is worth keeping for analysis; an explicit one is the selection's own value.
    if (m_selection->get().value() != autoName())
        return Param::toElement(document);
    get();
    // The result of get() above is dropped; the call is made so that a stale value is recalculated
    // before it is written.
    return LeafT<BaseType<QString>>::toElement(document);
}

// Selection and output depend on each other, so a notification would circle without m_busy: a new
// choice notifies this output, which notifies the selection, which comes back here and is stopped
// at the first test.
void FilterSettingSelection::AutoSelected::notifyDependencyAffected(const Param* dependency)
{
    if (m_busy)
        return;
    // In analysis only a change of the choice itself counts, never the probe's.
    if (dependency != m_selection && inAnalysis(this))
        return;
    m_busy = true;
    LeafOutput<BaseType<QString>>::notifyDependencyAffected(dependency);
    m_busy = false;
}

// ---- FilterSettingSelection

FilterSettingSelection::FilterSettingSelection(param::Param* parent, const QString& name)
    : ItemSelection(parent, name)
    , autoSelected(new AutoSelected(this, QStringLiteral("autoSelected")))
{
    // A new automatic choice (another probe frequency) is a new filter for what follows the selection.
    param::Transaction guard;
    addDependency(autoSelected);
}

FilterSettingSelection::~FilterSettingSelection()
{
    // Deleted while the base part of the selection still exists, because the output holds a plain
    // pointer to it.
    delete autoSelected;
}

// The scan is two levels up: the parent is the list of selections, and the list's parent is the
// scan. A missing level or another type gives null.
Scan* FilterSettingSelection::scan() const
{
    const param::Param* list = parentParam();
    return list ? dynamic_cast<Scan*>(const_cast<param::Param*>(list->parentParam())) : nullptr;
}

// The table is static and belongs to this function; callers must not delete it. Its bands overlap,
// so a lookup depends on the key order.
const FilterSettingSelection::BandTable* FilterSettingSelection::legacyFilterBands()
{
    static const BandTable table{
        {QStringLiteral("a_0.5_MHz"), {220000, 690000}},      {QStringLiteral("b_1.0_MHz"), {700000, 1600000}},
        {QStringLiteral("c_2.25_MHz"), {1600000, 3400000}},   {QStringLiteral("d_5.0_MHz"), {3700000, 6000000}},
        {QStringLiteral("e_7.5_MHz"), {3700000, 9000000}},    {QStringLiteral("f_10.0_MHz"), {7000000, 14000000}},
        {QStringLiteral("g_15.0_MHz"), {10000000, 22000000}}, {QStringLiteral("hWIDE"), {460000, 7000000}},
        {QStringLiteral("iWIDER"), {1600000, 14000000}},      {QStringLiteral("jWIDEST"), {1000000, 22000000}},
    };
    return &table;
}

// The sorting letter is cut off, the underscore stays: 5000000 Hz first fits "d_5.0_MHz" and gives
// "_5.0_MHz". 1600000 Hz lies in both b and c and gives "_1.0_MHz". 3500000 Hz falls between c and
// d and gives "WIDE". 100000 Hz is below every band and gives null.
QString FilterSettingSelection::legacyBandOf(double hertz)
{
    const BandTable& table = *legacyFilterBands();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (it.value().first <= hertz && hertz <= it.value().second)
            return it.key().mid(1);
    }
    return QString();
}

QString FilterSettingSelection::bestFilterName(double hertz, const QList<param::Param*>& settings)
{
    if (settings.isEmpty())
        return QString();
    constexpr double largest = std::numeric_limits<double>::max();
    // The first entry is the fallback, whatever its kind, and stays the answer when no setting
    // gets a score.
    QString result = settings.first()->objectName();
    double best = largest;
    // Whole hertz in double: an unbounded edge stays finite instead of overflowing an integer.
    auto distance = [hertz](double edge) { return std::fabs(std::trunc(edge - hertz)); };
    for (param::Param* item : settings) {
        const auto* setting = dynamic_cast<const device::UT::FilterSetting*>(item);
        if (!setting || setting->objectName() == autoName())
            continue;
        const double low = setting->lowCutFreq->get().value();
        const double high = setting->highCutFreq->get().value();
        // A prioritized setting whose band holds the frequency wins at once, whatever scores came
        // before; among several, list order decides. This test precedes the one for hidden and
        // isMaxScore settings, so those can win here too.
        if (setting->prioritize->get().value() && low <= hertz && (hertz <= high || std::fabs(hertz - high) <= 1e-9))
            return setting->objectName();
        if (setting->isMaxScore->get().value() || !setting->isShown())
            continue;
        // Lower is better: the distance to the centre plus a third of the distances to both edges.
        // At 5000000 Hz, a band of 3700000 to 6000000 centred on 5000000 scores 0 + 766666; one of
        // 3700000 to 9000000 centred on 6350000 scores 1350000 + 1766666 and loses. A band open on
        // both sides gets a fixed high score, which leaves it as a late resort and avoids a sum
        // that would overflow to infinity.
        double score;
        if (low == -largest && high == largest)
            score = 999999999999.0;
        else
            score = distance(setting->centerFreq->get().value()) + std::floor((distance(low) + distance(high)) / 3);
        // Strictly less, so of two equal scores the earlier setting stays.
        if (score < best) {
            best = score;
            result = setting->objectName();
        }
    }
    return result;
}

// Setting the present name again returns false before the session is asked to synchronize.
bool FilterSettingSelection::setValue(const TType& name)
{
    param::Transaction guard;
    if (get().value() == name.value())
        return false;
    File::requestSessionSync(this);
    return ItemSelection::setValue(name);
}

param::Param::WidgetProps FilterSettingSelection::widgetProperties() const
{
    return WP_PLAYMODE_ENABLED;
}

// The default is accepted without asking the base class. Zero is the result that fromElement
// answers by restoring the default.
int FilterSettingSelection::validate(QString& reason) const
{
    param::Transaction guard;
    if (get().value() == defaultValue().value())
        return 2;
    return ItemSelection::validate(reason);
}

QString FilterSettingSelection::autoText() const
{
    param::Transaction guard;
    const QString chosen = autoSelected->get().value();
    if (const param::ParamList* settings = targetList()) {
        for (const Param* setting : settings->children()) {
            if (setting->objectName() == chosen && !chosen.isEmpty())
                return QCoreApplication::translate("Parameter::FilterSelect", "Auto: %1").arg(setting->uiNameShort());
        }
    }
    // An empty name only means that nothing is resolved yet, so it is not logged.
    if (!chosen.isEmpty())
        HLogger::error(path() + QStringLiteral(" auto-selected item not in the param list"));
    return ItemSelection::contentsString();
}

QString FilterSettingSelection::contentsString() const
{
    param::Transaction guard;
    if (get().value() != autoName())
        return ItemSelection::contentsString();
    return autoText();
}

param::Leaf::ChoiceList FilterSettingSelection::enumValues(bool onlyAccepted) const
{
    param::Transaction guard;
    ChoiceList choices = ItemSelection::enumValues(onlyAccepted);
    // Relies on the base class listing "auto" first; only that entry's text is replaced.
    if (get().value() == autoName() && !choices.isEmpty())
        choices.first().first = autoText();
    return choices;
}

QDomElement FilterSettingSelection::toElement(param::ParamDoc& document) const
{
    if (InspectionFeatSettingSel::choosesVolatileFeature(*this))
        return QDomElement();
    return ItemSelection::toElement(document);
}

QDomElement FilterSettingSelection::upgradedElement(const QDomElement& element) const
{
    // A clone stays in the element's document, which says the role it was written in.
    QDomElement copy = element.cloneNode(true).toElement();
    const QString old = copy.attribute(valueKey());
    if (versionAttribute(element) >= 2 || old.isEmpty())
        return copy;
    // The result has the form legacyBandOf returns: "2.25 MHz" becomes "_2.25_MHz". Values
    // starting with a letter, such as "WIDE", pass unchanged.
    if (old.at(0).isDigit()) {
        // "2.25 MHz" was written with a space before the unit.
        copy.setAttribute(valueKey(), QLatin1Char('_') + QString(old).replace(QLatin1Char(' '), QLatin1Char('_')));
    } else if (old == QStringLiteral("Automatic")) {
        const Scan* owner = scan();
        const Probe* probe = nullptr;
        try {
            probe = owner ? dynamic_cast<const Probe*>(owner->probeNameTx.item()) : nullptr;
        } catch (const param::ChildNotFoundException&) {
        }
        // With a 5 MHz probe the copy gets auto="_5.0_MHz" beside leafValue="auto". Without a
        // probe only the second is written.
        if (probe)
            copy.setAttribute(autoName(), legacyBandOf(probe->frequency.get().value()));
        copy.setAttribute(valueKey(), autoName());
    }
    return copy;
}

void FilterSettingSelection::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    ItemSelection::fromElement(upgradedElement(element));
    // The role is asked of the original element. Only a replacement has an invalid value reset to
    // the default; in other roles the value stays as read.
    if (param::ParamDoc::roleOf(element) == param::ParamDoc::replacement) {
        QString reason;
        if (validate(reason) == 0)
            setValue(defaultValue());
    }
}

void FilterSettingSelection::registerClass()
{
    // Initializing the static runs the lambda once, however many lists are constructed.
    static const bool registered = [] {
        param::FactoryT<param::ParamList::ItemSelection>::instance().registerClass(
            staticTypeName(), &param::createParam<FilterSettingSelection>);
        return true;
    }();
    (void)registered;
}

} // namespace zor::config
