/*
 * Keeps a gate's width in step with its two ends, remembers where the gate was placed, and decides
 * whether a typed sound path may become an end. A path change on either end leads to a new width.
 * The placed note is a snapshot of four numbers that movedSincePlaced compares with the current
 * ones, so it tells nothing until notePlaced or restorePlacedNote has filled it. acceptsEndPath
 * only judges a value and words the refusal; it moves no point.
 */
#include "session/Gate.h"

#include "config/scan/Scan.h"
#include "config/scan/SoundPath.h"
#include "param/leaf/LeafUI.h"
#include "param/model/Units.h"
#include "param/Transaction.h"
#include "session/CursorPos.h"

#include <QCoreApplication>

#include <algorithm>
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
    // Paths of other points, such as the flanks, do not define the width unless they are in the
    // points list. The const_cast only serves the pointer comparison.
    if (ends.size() < pointCount || !ends.contains(const_cast<CursorPos*>(&changed)))
        return;
    // The absolute difference gives the same width whichever end is deeper: 12 and 20 give 8
    // either way.
    const double width = std::fabs(ends.at(1)->metalPath() - ends.at(0)->metalPath());
    // A width that is not finite leaves the old one standing, and an equal one is not written
    // again.
    if (std::isfinite(width) && cursorWidth.get().value() != width)
        cursorWidth.setValue(datatype::Length(width));
}

QVector<double> Gate::placeNow() const
{
    param::Transaction guard;
    // With fewer than two points the place is empty, which notePlaced stores as no note at all.
    if (pointQty.get().value() < 2)
        return {};
    const CursorPos& start = *point[0u];
    const CursorPos& stop = *point[1u];
    return {start.metalPath(), stop.metalPath(), start.amplitude(), stop.amplitude()};
}

void Gate::notePlaced()
{
    m_placed = placeNow();
}

void Gate::restorePlacedNote(const QVector<double>& place)
{
    // Only a complete note of four finite numbers is taken; anything else leaves the present note
    // untouched.
    if (place.size() == 4 && std::all_of(place.begin(), place.end(), [](double v) { return std::isfinite(v); }))
        m_placed = place;
}

bool Gate::movedSincePlaced() const
{
    // The comparison is exact, without tolerance, so even the smallest change of an end or level
    // counts as a move.
    return !m_placed.isEmpty() && placeNow() != m_placed;
}

bool Gate::pathRange(double& first, double& last) const
{
    param::Transaction guard;
    const config::Scan* own = nullptr;
    try {
        own = scan();
    } catch (const zor::Exception&) {
        return false;
    }
    const config::SoundPath soundPath = config::SoundPath::of(*own);
    const unsigned samples = own->bucketsPerBeam.get().value();
    // The zero test must come before the subtraction below, since samples is unsigned and 0 - 1
    // would wrap to a huge bucket number.
    if (!soundPath.isValid() || samples == 0)
        return false;
    first = soundPath.pathOfBucket(0.0);
    // Buckets count from 0, so 500 samples end at bucket 499. Both outputs are written before the
    // finite check, so they mean something only when the result is true.
    last = soundPath.pathOfBucket(double(samples - 1));
    return std::isfinite(first) && std::isfinite(last);
}

namespace {

// A sound path as the end's row shows it: in the user's unit, with its decimals and unit.
QString pathText(CursorPos& end, double path)
{
    auto* ui = dynamic_cast<param::LeafUI<datatype::TravelLength>*>(end.metalPathLeaf().uiLeaf());
    // Without a user-facing leaf the raw path is shown with two decimals and no unit.
    if (!ui)
        return QString::number(path, 'f', 2);
    return QString::number(ui->toUi(datatype::TravelLength(path)).value(), 'f', ui->decimals()) +
           datatype::unitSymbol(ui->unit(), true);
}

} // namespace

bool Gate::acceptsEndPath(const CursorPos& end, double path, QString& reason) const
{
    param::Transaction guard;
    const QList<CursorPos*> ends = points();
    // The limits bind only a cursor whose type is GATE and that has both ends; other cases are
    // accepted, and reason is left untouched.
    if (int(cursorType.get().value()) != enums::CursorType::GATE || ends.size() < pointCount)
        return true;
    const int index = ends.indexOf(const_cast<CursorPos*>(&end));
    if (index != 0 && index != 1)
        return true;
    CursorPos& self = *ends.at(index);
    CursorPos& other = *ends.at(1 - index);
    const QString name = shortName.get().value();
    // This test must come first: comparisons with NaN are false, so the checks below would let it
    // through.
    if (!std::isfinite(path)) {
        reason = QCoreApplication::translate("Gate", "%1 takes no sound path that is not a number.").arg(name);
        return false;
    }
    double first = 0.0;
    double last = 0.0;
    // Both limits are allowed values. When no range can be found, this check is skipped and only
    // the order of the ends is tested.
    if (pathRange(first, last) && (path < first || path > last)) {
        reason = QCoreApplication::translate("Gate", "%1 cannot %2 at %3: its beam is recorded from %4 to %5 only. "
                                                     "Enter a value inside that range.")
                     .arg(name,
                          index == 0 ? QCoreApplication::translate("Gate", "start")
                                     : QCoreApplication::translate("Gate", "end"),
                          pathText(self, path), pathText(self, first), pathText(self, last));
        return false;
    }
    // Equal paths pass, so a gate may have zero width. With the end at 20, a start of 20 is
    // accepted and 20.5 is refused.
    if (index == 0 ? path > other.metalPath() : path < other.metalPath()) {
        reason = index == 0 ? QCoreApplication::translate("Gate", "%1 cannot start at %2, after its end at %3. "
                                                                  "Enter a start up to %3, or move the end first.")
                                  .arg(name, pathText(self, path), pathText(self, other.metalPath()))
                            : QCoreApplication::translate("Gate", "%1 cannot end at %2, before its start at %3. "
                                                                  "Enter an end from %3 on, or move the start first.")
                                  .arg(name, pathText(self, path), pathText(self, other.metalPath()));
        return false;
    }
    return true;
}

} // namespace zor::session
