#pragma once

#include "session/Cursor.h"

#include <QVector>

namespace zor::session {

using GateTriggerValue = param::EnumValueOf<enums::GateTriggerReferenceType>;
using GateAlarmValue = param::EnumValueOf<enums::GateAlarmState>;

// A gate: two points (0 the start, whose amplitude is the gate level; 1 the stop), its leading-flank positions, the
// reference of its trigger and its alarm. Its points stay in the scan area.
class Gate : public Cursor
{
    ZOR_PARAM_TYPE_NAMES(Gate, Cursor)

public:
    ZOR_CURSOR_LEAF(Gate, TriggeredBy, param::LeafInput<GateTriggerValue>)
    ZOR_CURSOR_LEAF(Gate, GateAlarm, param::LeafInput<GateAlarmValue>)

    static constexpr int pointCount = 2;

    Gate(param::ParamList* parent, const QString& name, int layoutId, enums::CursorType::E type,
         const cursor::MoveProperties& moveProperties, const QString& ownerView);
    ~Gate() override;

    int classType() const override;
    // The width is the sound path from the start to the stop.
    void pointPathChanged(const CursorPos& point) override;
    // The sound paths an end of a gate may take: those of the first and the last stored sample of its scan's beam;
    // false without a usable scan.
    bool pathRange(double& first, double& last) const;
    // Whether a typed sound path may become an end of a gate (kind "Gate"): never on the wrong side of the other end
    // nor off the beam. A refusal gives its reason in the user's words and unit. Inside a transaction.
    bool acceptsEndPath(const CursorPos& end, double path, QString& reason) const;
    // Takes the gate's ends and level as the place its view gave it (its default place, or the place a layout or a
    // session restored), against which a later change by the user is told.
    void notePlaced();
    // Whether the ends or the level now differ from the place noted last; false when none was noted.
    bool movedSincePlaced() const;
    // The place noted last (start path, stop path, start level, stop level), empty before the first note; and a
    // place noted before a save taken back, so that a reopened gate still tells the user's change from it.
    QVector<double> placedNote() const { return m_placed; }
    void restorePlacedNote(const QVector<double>& place);

    CursorPos flank;
    CursorPos rawFlank;
    TriggeredBy triggeredBy;
    GateAlarm gateAlarm;

private:
    // Start path, stop path, start level and stop level as noted; empty before the first note.
    QVector<double> m_placed;
    QVector<double> placeNow() const;
};

} // namespace zor::session
