// The connector's output lines, their driving signals and where gate alarms are indicated.
#include "config/inspection/Inspection.h"
#include "config/RenamedStoredValue.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>
#include <QDomElement>

#include <algorithm>

namespace zor::config {

namespace {

using Preset = enums::Inspection::IOConfigPreset;
using Signal = enums::UserSignal;

constexpr const char* signalContext = "Parameter::GPIOOutputSignal";

// However many lines a hardware description claims, a damaged one must not make the list unbounded.
constexpr unsigned maxOutputs = 64;

unsigned outputPositionOf(const param::ParamList::LeafIndex& index)
{
    param::Transaction guard;
    return unsigned(index.get().value());
}

const QList<QStringList>& outputCountPaths()
{
    static const QList<QStringList> paths{{QStringLiteral("nbGpio")}, {QStringLiteral("nbPropOut")}};
    return paths;
}

// The preset of the inspection above an output item: item, list, inspection.
Inspection::GPIOConfigPreset* presetAbove(param::Param* item)
{
    param::Param* list = item ? item->parentParam() : nullptr;
    auto* inspection = list ? dynamic_cast<Inspection*>(list->parentParam()) : nullptr;
    return inspection ? &inspection->gpioConfigPreset : nullptr;
}

unsigned countOf(const device::UT::IntLeaf* leaf)
{
    if (!leaf)
        throw param::ChildNotFoundException(QStringLiteral("output count"));
    return unsigned(std::max(0, int(leaf->get())));
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Signals

Inspection::GPIOOutputItem::GPIOOutputSignal::GPIOOutputSignal(GPIOOutputItem* item, const QString& name,
                                                               unsigned position)
    : LeafInput(item, name, TType(fixedSignal(position)))
    , m_preset(presetAbove(item))
    , m_position(position)
{
    param::Transaction guard;
    if (m_preset)
        addDependency(m_preset);
}

Inspection::GPIOOutputItem::GPIOOutputSignal::~GPIOOutputSignal() = default;

enums::UserSignal::E Inspection::GPIOOutputItem::GPIOOutputSignal::fixedSignal(unsigned position)
{
    switch (position) {
    case 0:
        return Signal::GATE_ALARM_1;
    case 1:
        return Signal::GATE_ALARM_2;
    case 3:
        return Signal::NONE;
    default:
        return Signal::RECORD_STATE;
    }
}

Inspection::GPIOOutputItem::GPIOOutputSignal::TType
Inspection::GPIOOutputItem::GPIOOutputSignal::presetSignal(unsigned position) const
{
    return TType(fixedSignal(position));
}

bool Inspection::GPIOOutputItem::GPIOOutputSignal::custom() const
{
    param::Transaction guard;
    return m_preset && int(m_preset->get().value()) != Preset::ROLTRAK_2;
}

QString Inspection::GPIOOutputItem::GPIOOutputSignal::uiNameShort() const
{
    return (custom() ? QCoreApplication::translate(signalContext, "Output %1")
                     : QCoreApplication::translate(signalContext, "LED %1"))
        .arg(m_position + 1);
}

QString Inspection::GPIOOutputItem::GPIOOutputSignal::uiNameLong() const
{
    return uiNameShort();
}

QString Inspection::GPIOOutputItem::GPIOOutputSignal::helpString() const
{
    return (custom()
                ? QCoreApplication::translate(signalContext, "Signal or status used to trigger GPIO port output %1.")
                : QCoreApplication::translate(signalContext, "Signal or status used to trigger LED %1."))
        .arg(m_position + 1);
}

QString Inspection::GPIOOutputItem::GPIOOutputSignal::helpFile() const
{
    return custom() ? QCoreApplication::translate(signalContext, "help/en/inspection_output_1_2_3_4.html")
                    : QCoreApplication::translate(signalContext, "help/en/inspection_led_1_2_3.html");
}

Inspection::GPIOOutputItem::GPIOOutputSignal::WidgetProps
Inspection::GPIOOutputItem::GPIOOutputSignal::widgetProperties() const
{
    return WidgetProps(WP_ALL_LIVEMODES_ENABLED | WP_SHORTMENU_VISIBLE | WP_ANALYSISMODE_ENABLED);
}

bool Inspection::GPIOOutputItem::GPIOOutputSignal::isShown() const
{
    return m_position < 3 || custom();
}

bool Inspection::GPIOOutputItem::GPIOOutputSignal::isUiEnabled() const
{
    param::Transaction guard;
    return m_preset && int(m_preset->get().value()) == Preset::CUSTOM;
}

void Inspection::GPIOOutputItem::GPIOOutputSignal::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    if (!isInRange(get()) || !custom())
        setValue(presetSignal(m_position));
    LeafInput::notifyDependencyAffected(dependency);
}

Inspection::GPIOOutputItem::GPIOOutputItem(Param* parent, const QString& name)
    : Param(parent, name)
    , index(this, QStringLiteral("index"))
    , signal(this, QStringLiteral("item%1").arg(outputPositionOf(index)), outputPositionOf(index))
{}

Inspection::GPIOOutputItem::~GPIOOutputItem() = default;

// ---------------------------------------------------------------------------------------------------------------
// Output list

Inspection::GPIOOutputList::GPIOOutputList(Inspection* inspection, const QString& name)
    : IndexedParamListT(inspection, name)
    , m_device(&inspection->device)
{
    param::Transaction guard;
    m_device->subscribe(this, outputCountPaths());
    rebuild();
}

Inspection::GPIOOutputList::~GPIOOutputList()
{
    if (m_device) {
        param::Transaction guard;
        m_device->unsubscribe(this);
    }
}

void Inspection::GPIOOutputList::notifyDependencyAffected(const Param* dependency)
{
    if (!isOnDeathRow())
        rebuild();
    markAffected();
    (void)dependency;
}

void Inspection::GPIOOutputList::rebuild()
{
    param::Transaction guard;
    clear();
    unsigned lines = 0;
    unsigned proportional = 0;
    try {
        const device::UT* ut = m_device->item();
        lines = countOf(ut->nbGpio);
        // A hardware without proportional outputs names no count for them.
        proportional = ut->nbPropOut ? countOf(ut->nbPropOut) : 0;
    } catch (const param::ChildNotFoundException&) {
        return;
    }
    const unsigned claimed = lines + proportional;
    if (claimed > maxOutputs) {
        HLogger::warn(QStringLiteral("%1: the hardware claims %2 output lines and %3 proportional outputs; only the "
                                     "first %4 outputs are kept")
                          .arg(path())
                          .arg(lines)
                          .arg(proportional)
                          .arg(maxOutputs));
        lines = std::min(lines, maxOutputs);
        proportional = std::min(proportional, maxOutputs - lines);
    }
    for (unsigned i = 1; i <= lines; ++i)
        addNamedChild(QStringLiteral("GPIOOutputItem%1").arg(i));
    for (unsigned i = 1; i <= proportional; ++i)
        addNamedChild(QStringLiteral("ProportionalOutputItem%1").arg(i));
}

QString Inspection::GPIOOutputList::surplusItemName(int position) const
{
    // Beyond the lines and the proportional outputs: no output of the hardware has that number.
    return QStringLiteral("GPIOOutputItem%1").arg(position + 1);
}

void Inspection::GPIOOutputList::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    rebuild();
    QDomElement copy = element.cloneNode(true).toElement();
    unsigned kept = 0;
    for (QDomElement e = copy.firstChildElement(); !e.isNull();) {
        const QDomElement next = e.nextSiblingElement();
        if (++kept > maxOutputs)
            copy.removeChild(e);
        e = next;
    }
    if (kept > maxOutputs) {
        HLogger::warn(
            QStringLiteral("%1: %2 stored outputs; only the first %3 are read").arg(path()).arg(kept).arg(maxOutputs));
    }
    IndexedParamListT::fromElement(copy);
}

// ---------------------------------------------------------------------------------------------------------------
// Gate alarm indication

Inspection::GateAlarmState::~GateAlarmState() = default;

bool Inspection::GateAlarmState::isUiEnabled() const
{
    return false;
}

unsigned Inspection::GateAlarmState::elementVersion() const
{
    return 2;
}

void Inspection::GateAlarmState::fromElement(const QDomElement& element)
{
    const unsigned version = versionAttribute(element);
    if (version == elementVersion()) {
        LeafInput::fromElement(element);
        return;
    }
    // The first version wrote the first choice in lower case.
    LeafInput::fromElement(version < 2 ? withStoredValueRenamed(element, QStringLiteral("off"), QStringLiteral("Off"))
                                       : element);
}

} // namespace zor::config
