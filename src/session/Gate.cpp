#include "session/Gate.h"

#include "param/Transaction.h"

#include <QCoreApplication>

#include <cmath>

namespace zor::session {

Gate::TriggeredBy::~TriggeredBy() = default;

QString Gate::TriggeredBy::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::TriggeredBy", "Triggered By");
}

QString Gate::TriggeredBy::helpString() const
{
    return QCoreApplication::translate("Parameter::TriggeredBy", "The echo position the gate measures.");
}

Gate::GateAlarm::~GateAlarm() = default;

QString Gate::GateAlarm::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::GateAlarm", "Gate Alarm");
}

QString Gate::GateAlarm::helpString() const
{
    return QCoreApplication::translate("Parameter::GateAlarm", "The alarm output the gate drives.");
}

Gate::Gate(param::ParamList* parent, const QString& name, int layoutId, enums::CursorType::E type,
           const cursor::MoveProperties& moveProperties, const QString& ownerView)
    : Cursor(parent, name, layoutId, type, moveProperties, ownerView, pointCount, true)
    , flank(this, QStringLiteral("flank"))
    , rawFlank(this, QStringLiteral("rawFlank"))
    , triggeredBy(this, QStringLiteral("triggeredBy"), GateTriggerValue(enums::GateTriggerReferenceType::PEAK))
    , gateAlarm(this, QStringLiteral("gateAlarm"), GateAlarmValue(enums::GateAlarmState::OFF))
{}

Gate::~Gate()
{
    param::Transaction guard;
}

int Gate::classType() const
{
    return enums::Cursors::Type::GATE;
}

void Gate::pointPathChanged(const CursorPos& changed)
{
    param::Transaction guard;
    const QList<CursorPos*> ends = points();
    if (ends.size() < pointCount || !ends.contains(const_cast<CursorPos*>(&changed)))
        return;
    const double width = std::fabs(ends.at(1)->metalPath() - ends.at(0)->metalPath());
    if (std::isfinite(width) && cursorWidth.get().value() != width)
        cursorWidth.setValue(datatype::Length(width));
}

} // namespace zor::session
