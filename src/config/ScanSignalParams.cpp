/*
 * Keeps the signal settings of a scan in step with one another. Averaging is a view of
 * signalReprocessing and signalReprocessingQty: recalculate() reads the pair and setValue() writes
 * it, so the two methods must stay inverse to each other. Smoothing and RejectModeIsSuppressive
 * hold values of their own, which they overwrite when the setting they watch changes. The switched
 * and reference-correction leaves hold a flag and answer disabled while their DAC or DGS is
 * inactive.
 */
#include "config/DACRefCorrect.h"
#include "config/DGSRefCorrect.h"
#include "config/Scan.h"
#include "param/Transaction.h"

namespace zor::config {

namespace {

using Rectification = enums::Scan::SignalRectification;

} // namespace

Scan::SignalReprocessingQty::SignalReprocessingQty(Scan* scan, const QString& name)
    : LeafInput(scan, name, TType(1u))
{
    param::Transaction guard;
    addDependency(&scan->signalReprocessing);
}

Scan::SignalReprocessingQty::~SignalReprocessingQty() = default;

Scan::Averaging::Averaging(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    addInput(&scan->signalReprocessing);
    addInput(&scan->signalReprocessingQty);
    setModificationStamp(nextModificationStamp());
    markAffected();
}

Scan::Averaging::~Averaging() = default;

bool Scan::Averaging::recalculate() const
{
    // The quantity counts as an averaging in AVERAGING mode alone: under another mode it may stand
    // at 8 and the result is still DISABLED.
    if (int(scan()->signalReprocessing.get().value()) != enums::Scan::SignalReprocessing::AVERAGING) {
        storedValue() = TType(enums::Scan::Averaging::DISABLED);
        return true;
    }
    // Above the largest averaging: the value stays, and is worked out again at the next read.
    const int k = averagingOf(scan()->signalReprocessingQty.get().value());
    if (k < 0)
        return false;
    storedValue() = TType(enums::Scan::Averaging::E(k));
    return true;
}

// Writes the choice to the two settings it is derived from, not to this leaf. Index 3 gives a
// quantity of 1 << 3 = 8 and the AVERAGING mode. An index below 0, or from _E_COUNT up, is refused
// before anything is touched.
bool Scan::Averaging::setValue(const TType& value)
{
    const int k = int(value.value());
    if (k < 0 || k >= enums::Scan::Averaging::_E_COUNT)
        return false;
    param::Transaction guard;
    Scan* s = scan();
    bool changed = false;
    if (k > 0) {
        // The compound assignment runs both calls even when the first has reported a change; a
        // short-circuiting || would skip the mode.
        changed |= s->signalReprocessingQty.setValue(BaseType<unsigned int>(1u << unsigned(k)));
        changed |= s->signalReprocessing.setValue(SignalReprocessingValue(enums::Scan::SignalReprocessing::AVERAGING));
    } else if (int(s->signalReprocessing.get().value()) == enums::Scan::SignalReprocessing::AVERAGING) {
        // Index 0 leaves the mode in place and brings the quantity back to 1. Under another mode
        // nothing is written, as the quantity then serves that mode.
        changed |= s->signalReprocessingQty.setValue(BaseType<unsigned int>(1u));
    }
    return changed;
}

Scan::Smoothing::Smoothing(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    addDependency(&scan->signalRectification);
    const bool full = int(scan->signalRectification.get().value()) == Rectification::FULL;
    setValue(TType(full ? enums::Scan::Smoothing::HIGH : enums::Scan::Smoothing::NONE));
}

Scan::Smoothing::~Smoothing() = default;

// A change of rectification replaces a smoothing chosen by hand: FULL gives HIGH, anything else
// gives NONE. The base class is notified afterwards in either case.
void Scan::Smoothing::notifyDependencyAffected(const Param* dependency)
{
    if (dependency == &scan()->signalRectification) {
        const bool full = int(scan()->signalRectification.get().value()) == Rectification::FULL;
        setValue(TType(full ? enums::Scan::Smoothing::HIGH : enums::Scan::Smoothing::NONE));
    }
    Child::notifyDependencyAffected(dependency);
}

Scan::RejectModeIsSuppressive::RejectModeIsSuppressive(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    // Takes over the present mode at construction; notifyDependencyAffected() repeats the same
    // comparison on later changes.
    setValue(TType(int(scan->rejectMode.get().value()) == enums::Scan::RejectMode::SUPPRESSIVE));
    addDependency(&scan->rejectMode);
}

Scan::RejectModeIsSuppressive::~RejectModeIsSuppressive() = default;

void Scan::RejectModeIsSuppressive::notifyDependencyAffected(const Param* dependency)
{
    if (dependency == &scan()->rejectMode)
        setValue(TType(int(scan()->rejectMode.get().value()) == enums::Scan::RejectMode::SUPPRESSIVE));
    Child::notifyDependencyAffected(dependency);
}

Scan::RejectThreshold::RejectThreshold(Scan* scan, const QString& name)
    : LeafInput(scan, name, TType(), true)
{
    param::Transaction guard;
    setValue(TType(1));
    addDependency(&scan->rejectMode);
}

Scan::RejectThreshold::~RejectThreshold() = default;

Scan::ContouringEnabled::ContouringEnabled(Scan* scan, const QString& name)
    : LeafInput(scan, name, TType(false))
{
    param::Transaction guard;
    addDependency(&scan->signalRectification);
}

Scan::ContouringEnabled::~ContouringEnabled() = default;

Scan::ContouringDecayRate::ContouringDecayRate(Scan* scan, const QString& name)
    : LeafInput(scan, name, TType(), true)
{
    param::Transaction guard;
    setValue(TType(2));
    addDependency(&scan->contouringEnabled);
}

Scan::ContouringDecayRate::~ContouringDecayRate() = default;

Scan::DACSwitched::DACSwitched(Scan* scan, const QString& name)
    : Child(scan, name, TType(false))
{
    param::Transaction guard;
    addDependency(&scan->dacActive);
}

// A null child asks about this leaf itself, which is disabled while dacActive is false. A question
// about a given child goes straight to the base class.
bool Scan::DACSwitched::isEnabled(const Param* child) const
{
    if (!child && !bool(scan()->dacActive.get()))
        return false;
    return Child::isEnabled(child);
}

Scan::DGSSwitched::DGSSwitched(Scan* scan, const QString& name)
    : Child(scan, name, TType(false))
{
    param::Transaction guard;
    addDependency(&scan->dgsActive);
}

bool Scan::DGSSwitched::isEnabled(const Param* child) const
{
    if (!child && !bool(scan()->dgsActive.get()))
        return false;
    return Child::isEnabled(child);
}

} // namespace zor::config

using zor::BaseType;
using zor::param::LeafT;
using zor::param::Param;

// The leaf behind active is read at each question about this leaf itself, so it must exist for as
// long as this one can be asked.
DACRefCorrect::DACRefCorrect(Param* scan, const QString& name, LeafT<BaseType<bool>>* active)
    : LeafInput(scan, name, BaseType<bool>(false))
    , m_active(active)
{
    zor::param::Transaction guard;
    addDependency(active);
}

DACRefCorrect::~DACRefCorrect() = default;

bool DACRefCorrect::isEnabled(const Param* child) const
{
    if (!child && !bool(m_active->get()))
        return false;
    return LeafInput::isEnabled(child);
}

DGSRefCorrect::DGSRefCorrect(Param* scan, const QString& name, LeafT<BaseType<bool>>* active)
    : LeafInput(scan, name, BaseType<bool>(false))
    , m_active(active)
{
    zor::param::Transaction guard;
    addDependency(active);
}

DGSRefCorrect::~DGSRefCorrect() = default;

bool DGSRefCorrect::isEnabled(const Param* child) const
{
    if (!child && !bool(m_active->get()))
        return false;
    return LeafInput::isEnabled(child);
}
