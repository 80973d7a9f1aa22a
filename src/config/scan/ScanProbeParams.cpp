/*
 * Links a scan's probe selections, element aperture and beam count so that a change in one carries
 * over to the others. The selected probe's element count bounds the last active element, first and
 * last give the number of elements used, and that number bounds the activated elements. While
 * pitch-catch is off, the receive leaves copy the transmit ones. A missing probe surfaces as
 * ChildNotFoundException, which bounds turn into a substitute value and validators into a failure.
 * Several notification handlers skip the base class once they have changed a value themselves.
 */
#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "config/scan/Scan.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"

#include <QCoreApplication>

#include <algorithm>

namespace zor::config {

namespace {

// The largest 32-bit unsigned value, returned by max() methods when no probe supplies a bound.
// LastActiveElementId compares with it before following, so it is never adopted there as an
// element index.
constexpr unsigned noBound = 4294967295u;

const char* const noProbeText = "No probe selected or no appropriate probe available.";

// Kinds handled as a single element with a single beam: the last element's maximum is 0, the
// default activated count is 1 and the beam quantity is 1.
bool isMonoKind(const Scan* scan)
{
    const int kind = scan->classType();
    return kind == enums::Scan::Type::CONVENTIONAL || kind == enums::Scan::Type::TOFD;
}

// The inspection's phased-array channels that may be active at once, or the elements one scan may address.
unsigned activeChannels(const param::Param* p)
{
    return Config::configOf(p)->inspection().paAllowedActiveChannelQty->get().value();
}

unsigned virtualChannels(const param::Param* p)
{
    return Config::configOf(p)->inspection().paAllowedVirtualChannelQty->get().value();
}

// The element count of the selected probe; ChildNotFoundException without one.
unsigned probeElements(const Scan::ProbeNameAbstract& selection)
{
    return selection.item()->nbElements->get().value();
}

// Registers the inspection's channel quantities, since bounds built on them must be worked out
// again when they change. Leaves that read just the active quantity pass false for virtualToo.
void dependOnChannelQuantities(Scan* scan, param::Param* leaf, bool virtualToo)
{
    Inspection& inspection = Config::configOf(scan)->inspection();
    leaf->addDependency(inspection.paAllowedActiveChannelQty);
    if (virtualToo)
        leaf->addDependency(inspection.paAllowedVirtualChannelQty);
}

// Clears a re-entrancy mark however the scope is left.
class BusyMark
{
public:
    // The mark is held by reference and has to outlive this object, which suits a member flag
    // guarded by a local.
    explicit BusyMark(bool& mark)
        : m_mark(mark)
    {
        m_mark = true;
    }
    ~BusyMark() { m_mark = false; }
    // A copy would clear the mark at its own end, while the original scope is still running.
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

private:
    bool& m_mark;
};

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Probe selections

void Scan::ProbeNameTx::notifyDependencyAffected(const Param* dependency)
{
    // A notice that arrives while the base class is still handling an earlier one is dropped,
    // which ends a chain of notices leading back to this leaf.
    if (m_busy)
        return;
    const BusyMark mark(m_busy);
    ProbeNameAbstract::notifyDependencyAffected(dependency);
}

// The probe lookup comes first, so a missing probe gives the scan's own text and the base check
// runs only with a probe present.
int Scan::ProbeNameTx::validate(QString& reason) const
{
    param::Transaction guard;
    if (!scan()->validateProbeTx(reason))
        return 0;
    return ProbeNameAbstract::validate(reason);
}

Scan::ProbeNameRx::ProbeNameRx(Scan* scan, const QString& name)
    : ProbeNameAbstract(scan, name)
{
    param::Transaction guard;
    addDependency(&scan->pitchCatch);
    addDependency(&scan->probeNameTx);
}

Scan::ProbeNameRx::~ProbeNameRx() = default;

bool Scan::ProbeNameRx::isEnabled(const Param* child) const
{
    param::Transaction guard;
    // A null child asks about the selection itself, which is enabled only with pitch-catch on;
    // questions about real children go to the base class.
    if (!child)
        return bool(scan()->pitchCatch.get());
    return ProbeNameAbstract::isEnabled(child);
}

bool Scan::ProbeNameRx::isShown() const
{
    param::Transaction guard;
    return bool(scan()->pitchCatch.get());
}

// With pitch-catch off, copies the transmit selection and stops there. The comparison before
// setValue() lets a leaf that already matches go on to the base class instead of being set again.
void Scan::ProbeNameRx::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    Scan* s = scan();
    if (!bool(s->pitchCatch.get()) && get().value() != s->probeNameTx.get().value()) {
        setValue(s->probeNameTx.get());
        return;
    }
    ProbeNameAbstract::notifyDependencyAffected(dependency);
}

// Returns 0 on failure. A null reason means the caller wants no text, so text is written only into
// a non-null string; the other validators here do the same.
int Scan::ProbeNameRx::validate(QString& reason) const
{
    param::Transaction guard;
    Scan* s = scan();
    try {
        // Compares the probe items rather than the stored values. Either item() call throws when
        // its probe is missing, and the handler below turns that into a failure with the
        // exception's message.
        if (!bool(s->pitchCatch.get()) && item() != s->probeNameTx.item()) {
            if (!reason.isNull())
                reason += objectName() + QStringLiteral(" cannot be different than ") +
                          s->probeNameTx.relativePath(this) + QStringLiteral(" when pitch and catch is disabled");
            return 0;
        }
        if (!s->validateProbeRx(reason))
            return 0;
        return ProbeNameAbstract::validate(reason);
    } catch (const param::ChildNotFoundException& e) {
        if (!reason.isNull())
            reason = e.message();
        return 0;
    }
}

bool Scan::validateProbeTx(QString& reason) const
{
    param::Transaction guard;
    try {
        // The result is not used: the call is made because it throws when the selection matches no
        // probe.
        probeNameTx.item();
        return true;
    } catch (const param::ChildNotFoundException&) {
        if (!reason.isNull())
            reason = QCoreApplication::translate("Parameter::Scan", noProbeText);
        return false;
    }
}

bool Scan::validateProbeRx(QString& reason) const
{
    param::Transaction guard;
    try {
        probeNameRx.item();
        return true;
    } catch (const param::ChildNotFoundException&) {
        if (!reason.isNull())
            reason = QCoreApplication::translate("Parameter::Scan", noProbeText);
        return false;
    }
}

void Scan::subscribeToProbes(param::Param* watcher, const QList<QStringList>& paths)
{
    param::Transaction guard;
    probeNameTx.subscribe(watcher, paths);
    // The receive selection must not watch itself; when it is the watcher, it subscribes to the
    // transmit selection alone.
    if (watcher != &probeNameRx)
        probeNameRx.subscribe(watcher, paths);
}

void Scan::updateProbeSubscription(param::Param* watcher, const QList<QStringList>& paths)
{
    param::Transaction guard;
    for (ProbeNameAbstract* selection :
         {static_cast<ProbeNameAbstract*>(&probeNameTx), static_cast<ProbeNameAbstract*>(&probeNameRx)}) {
        if (selection == watcher)
            continue;
        // The old subscription goes first, so the new paths replace the earlier ones instead of
        // adding to them.
        selection->unsubscribe(watcher);
        selection->subscribe(watcher, paths);
    }
}

void Scan::unsubscribeFromProbes(param::Param* watcher)
{
    param::Transaction guard;
    probeNameTx.unsubscribe(watcher);
    probeNameRx.unsubscribe(watcher);
}

// ---------------------------------------------------------------------------------------------------------------
// Elements

Scan::FirstActiveElementTx::FirstActiveElementTx(Scan* scan, const QString& name)
    : Child(scan, name, TType(0u), true)
{}

Scan::FirstActiveElementTx::~FirstActiveElementTx() = default;

// The first element may reach the last but not pass it, so the aperture keeps at least one
// element. LastActiveElementId registers itself as a dependency here to keep this bound current.
Scan::FirstActiveElementTx::TType Scan::FirstActiveElementTx::max() const
{
    param::Transaction guard;
    return scan()->lastActiveElementTx.get();
}

Scan::FirstActiveElementRx::FirstActiveElementRx(Scan* scan, const QString& name)
    : FirstActiveElementTx(scan, name)
{
    param::Transaction guard;
    addDependency(&scan->firstActiveElementTx);
    addDependency(&scan->pitchCatch);
}

Scan::FirstActiveElementRx::~FirstActiveElementRx() = default;

Scan::FirstActiveElementRx::TType Scan::FirstActiveElementRx::max() const
{
    param::Transaction guard;
    return scan()->lastActiveElementRx.get();
}

bool Scan::FirstActiveElementRx::isUiEnabled() const
{
    param::Transaction guard;
    return bool(scan()->pitchCatch.get());
}

void Scan::FirstActiveElementRx::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    Scan* s = scan();
    // setValue() reports whether the value changed, so a receive element that already equals the
    // transmit one falls through to the base handling.
    if (!bool(s->pitchCatch.get()) && setValue(s->firstActiveElementTx.get()))
        return;
    FirstActiveElementTx::notifyDependencyAffected(dependency);
}

Scan::LastActiveElementId::LastActiveElementId(Scan* scan, const QString& name, enums::Side::E side,
                                               ProbeNameAbstract* probe, FirstActiveElementTx* first)
    : FirstActiveElementTx(scan, name)
    , m_side(side)
    , m_probe(probe)
    , m_first(first)
{
    param::Transaction guard;
    if (side == enums::Side::RX_SIDE) {
        addDependency(&scan->lastActiveElementTx);
        addDependency(&scan->pitchCatch);
    }
    addDependency(first);
    dependOnChannelQuantities(scan, this, true);
    // The two leaves depend on each other: the last element's maximum starts from the first, and
    // the first's maximum is the last. The first leaf must therefore exist before this one is
    // built.
    first->addDependency(this);
    try {
        // Elements count from zero: a probe of 64 elements with 32 active channels starts at 31.
        // Zero elements or channels give 0 rather than wrapping. Without a probe the exception
        // leaves the initial 0 in place.
        const unsigned v = std::min(probeElements(*probe), activeChannels(scan));
        setValue(TType(v == 0 ? 0u : v - 1));
        // The committed value too: a cancelled change brings the initial aperture back, not the base's 0.
        committedValue() = storedValue();
    } catch (const param::ChildNotFoundException&) {
    }
    probe->subscribe(this, QStringList{QStringLiteral("nbElements")});
}

Scan::LastActiveElementId::~LastActiveElementId()
{
    param::Transaction guard;
    // The probe selection would otherwise keep a watcher that no longer exists, so it has to
    // outlive this leaf.
    m_probe->unsubscribe(this);
}

// Stores the value directly, with its own stamp and notice, and does not clamp it. A changed value
// also decides whether the leaf follows later probe changes: one at or above max() does, a lower
// one stays where it was put. A locked leaf refuses the change and returns false.
bool Scan::LastActiveElementId::setValue(const TType& value)
{
    param::Transaction guard;
    if (isLocked())
        return false;
    const bool changed = value.value() != get().value();
    if (changed) {
        storedValue() = value;
        setModificationStamp(nextModificationStamp());
        markAffected();
        m_followsMaximum = value.value() >= max().value();
    }
    return changed;
}

// The same formula as the starting value. Without a probe it falls back to max(), which is then
// noBound.
Scan::LastActiveElementId::TType Scan::LastActiveElementId::defaultValue() const
{
    param::Transaction guard;
    try {
        const unsigned v = std::min(probeElements(*m_probe), activeChannels(scan()));
        return TType(v == 0 ? 0u : v - 1);
    } catch (const param::ChildNotFoundException&) {
        return max();
    }
}

Scan::LastActiveElementId::TType Scan::LastActiveElementId::max() const
{
    param::Transaction guard;
    try {
        const unsigned n = probeElements(*m_probe);
        // The virtual channels are counted from the first element. With 64 elements, first element
        // 10 and 32 virtual channels, the bound is 41, below the probe's last index 63. Mono kinds
        // always get 0 here.
        const unsigned b = isMonoKind(scan()) ? 0u : m_first->get().value() + virtualChannels(this) - 1;
        // Unsigned: a probe without elements gives b.
        return TType(std::min(n - 1, b));
    } catch (const param::ChildNotFoundException&) {
        return TType(noBound);
    }
}

// A sectorial scan fires its whole aperture at once: following the maximum past the channels that allows would leave
// the scan refusing its own element count, with no focal laws. It stops where a new scan's aperture starts.
Scan::LastActiveElementId::TType Scan::LastActiveElementId::followedMaximum() const
{
    param::Transaction guard;
    const TType bound = max();
    const Scan* s = scan();
    if (bound.value() == noBound || s->classType() != enums::Scan::Type::SECTORIAL)
        return bound;
    const unsigned channels = activeChannels(this);
    // Without this check, zero channels would place the last element one before the first: first
    // 10 would give 9.
    if (channels == 0)
        return bound;
    // With 128 elements, first element 10, 128 virtual and 32 active channels, max() is 127 but
    // the followed value is 41, an aperture of 32 elements.
    return TType(std::min(bound.value(), m_first->get().value() + channels - 1));
}

bool Scan::LastActiveElementId::isUiEnabled() const
{
    if (m_side == enums::Side::TX_SIDE)
        return true;
    param::Transaction guard;
    return bool(scan()->pitchCatch.get());
}

// Tells a probe change from other notices. On a probe change, a following leaf moves to the new
// followed maximum, while a fixed one is only lowered when it no longer fits. On other notices,
// the receive side copies the transmit side while pitch-catch is off. m_busy drops notices that
// these changes send back through the first element.
void Scan::LastActiveElementId::notifyDependencyAffected(const Param* dependency)
{
    if (m_busy)
        return;
    const BusyMark mark(m_busy);
    param::Transaction guard;
    try {
        const param::Param* count = nullptr;
        try {
            // The element count belongs to the currently selected probe, so it is looked up on
            // each notice. Without a probe it stays null and only a notice from the selection
            // itself counts as a probe change.
            count = m_probe->item()->nbElements;
        } catch (const param::ChildNotFoundException&) {
        }
        if (dependency != m_probe && (!count || dependency != count)) {
            if (m_side == enums::Side::RX_SIDE && !bool(scan()->pitchCatch.get()) &&
                setValue(scan()->lastActiveElementTx.get()))
                return;
        } else if (!m_followsMaximum) {
            const TType bound = max();
            if (get().value() > bound.value() && setValue(bound)) {
                // Lowering the last element can leave the first beyond it. With last 20 and first
                // 18, a probe of 16 elements puts both at 15.
                if (m_first->get().value() > m_first->max().value())
                    m_first->setValue(bound);
                return;
            }
        } else {
            const TType bound = followedMaximum();
            if (bound.value() != noBound && setValue(bound)) {
                // Held below the maximum by the channels, it still follows the next change.
                m_followsMaximum = true;
                return;
            }
        }
    } catch (const param::ChildNotFoundException&) {
    }
    FirstActiveElementTx::notifyDependencyAffected(dependency);
}

Scan::NbElementsUsed::NbElementsUsed(Scan* scan, const QString& name, FirstActiveElementTx* first,
                                     FirstActiveElementTx* last, bool transmit)
    : Child(scan, name)
    , m_first(first)
    , m_last(last)
    , m_transmit(transmit)
{
    param::Transaction guard;
    addInput(first);
    addInput(last);
    dependOnChannelQuantities(scan, this, true);
}

Scan::NbElementsUsed::~NbElementsUsed() = default;

bool Scan::NbElementsUsed::recalculate() const
{
    const unsigned first = m_first->get().value();
    const unsigned last = m_last->get().value();
    // Unsigned arithmetic exposes a crossed pair: first 2 and last 9 give 8, which passes, while
    // first 8 and last 5 wrap to 4294967294, which exceeds last + 1 and is rejected.
    const unsigned u = last - first + 1;
    if (last + 1 >= u) {
        storedValue() = TType(u);
        return true;
    }
    // The first element lies beyond the last.
    storedValue() = TType(0u);
    return false;
}

Scan::NbElementsUsed::TType Scan::NbElementsUsed::max() const
{
    param::Transaction guard;
    Scan* s = scan();
    try {
        const unsigned n = probeElements(m_transmit ? static_cast<const ProbeNameAbstract&>(s->probeNameTx)
                                                    : static_cast<const ProbeNameAbstract&>(s->probeNameRx));
        const int kind = s->classType();
        // Kinds not named below keep a limit of 1. With 64 elements, 32 active and 128 virtual
        // channels, a sectorial scan gets 32, and a linear one 64, or 32 once pitch-catch is on.
        unsigned limit = 1;
        if (kind == enums::Scan::Type::SECTORIAL || bool(s->pitchCatch.get()))
            limit = activeChannels(this);
        else if (kind == enums::Scan::Type::LINEAR)
            limit = virtualChannels(this);
        return TType(std::min(limit, n));
    } catch (const param::ChildNotFoundException&) {
        // Without a probe there is nothing to measure against, so the current value serves as its
        // own maximum.
        return storedValue();
    }
}

int Scan::NbElementsUsed::validate(QString& reason) const
{
    param::Transaction guard;
    Scan* s = scan();
    // A sectorial scan gets its own check ahead of the base one, so the message names the channel
    // limit.
    if (s->classType() == enums::Scan::Type::SECTORIAL) {
        const unsigned channels = activeChannels(this);
        if (s->nbElementsUsedTx.get().value() > channels) {
            if (!reason.isNull())
                reason += QCoreApplication::translate(
                              "Parameter::NbElementsUsed",
                              "Number of elements used cannot be higher than %1 when sectorial scan is used.")
                              .arg(channels);
            return 0;
        }
    }
    return Child::validate(reason);
}

Scan::ActivatedElements::ActivatedElements(Scan* scan, const QString& name, bool phasedArray)
    : Child(scan, name, TType(phasedArray ? 8u : 1u))
{
    param::Transaction guard;
    addDependency(&scan->nbElementsUsedTx);
    addDependency(&scan->nbElementsUsedRx);
    dependOnChannelQuantities(scan, this, false);
    addDependency(&scan->type);
}

Scan::ActivatedElements::~ActivatedElements() = default;

bool Scan::ActivatedElements::setValue(const TType& value)
{
    param::Transaction guard;
    // An unchanged value returns before the session sync is requested, so repeated notices cost
    // none.
    if (value.value() == get().value())
        return false;
    File::requestSessionSync(this);
    return Child::setValue(value);
}

Scan::ActivatedElements::TType Scan::ActivatedElements::defaultValue() const
{
    return TType(isMonoKind(scan()) ? 1u : 8u);
}

Scan::ActivatedElements::TType Scan::ActivatedElements::max() const
{
    param::Transaction guard;
    Scan* s = scan();
    try {
        const unsigned t = s->nbElementsUsedTx.get().value();
        const unsigned r = s->nbElementsUsedRx.get().value();
        // A linear scan takes the smaller of the two counts, other kinds the transmit count. With
        // 16 transmit, 12 receive and 32 active channels, that is 12 for linear and 16 for
        // sectorial.
        const unsigned a = s->classType() == enums::Scan::Type::LINEAR && t >= r ? r : t;
        return TType(std::min(a, activeChannels(this)));
    } catch (const param::ChildNotFoundException&) {
        return TType(noBound);
    }
}

bool Scan::ActivatedElements::isEnabled(const Param* child) const
{
    param::Transaction guard;
    if (!child)
        return scan()->classType() == enums::Scan::Type::LINEAR;
    return Child::isEnabled(child);
}

void Scan::ActivatedElements::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    Scan* s = scan();
    const TType bound = max();
    // In a linear scan the value is only lowered, when it exceeds the bound; for other kinds it is
    // set to the bound. Both counts must be valid, because a failed count stores 0 and would drag
    // this value down with it.
    if ((get().value() > bound.value() || s->classType() != enums::Scan::Type::LINEAR) &&
        s->nbElementsUsedTx.isValid() && s->nbElementsUsedRx.isValid() && setValue(bound))
        return;
    Child::notifyDependencyAffected(dependency);
}

Scan::BeamQty::BeamQty(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    addDependency(&Config::configOf(scan)->productMap());
    addDependency(&scan->type);
    // While the base is built the kind is not known yet: the laws are watched whatever the kind.
    addInput(&scan->focalLawList);
}

Scan::BeamQty::~BeamQty() = default;

// Adds the inputs the present kind counts on, skipping those already registered so none is added
// twice. Nothing is removed, so inputs of an earlier kind stay registered.
void Scan::BeamQty::watchKindInputs()
{
    Scan* s = scan();
    auto watch = [this](Param* input) {
        if (!inputWatcher().dependsOn(input))
            addInput(input);
    };
    switch (s->classType()) {
    case enums::Scan::Type::SECTORIAL:
        watch(&s->focalLawList);
        break;
    case enums::Scan::Type::LINEAR:
        watch(&s->nbElementsUsedTx);
        watch(&s->activatedElements);
        watch(&s->focalLawList);
        break;
    default:
        break;
    }
}

void Scan::BeamQty::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // New inputs are registered before the value is invalidated, so the next recalculation already
    // has the new kind's sources. Notices from other dependencies just invalidate.
    if (dependency == &scan()->type)
        watchKindInputs();
    invalidate();
}

// Mono kinds have one beam and do not read the focal laws; otherwise there is one beam for each
// law, and an empty list gives 0.
bool Scan::BeamQty::recalculate() const
{
    Scan* s = scan();
    storedValue() = TType(isMonoKind(s) ? 1u : unsigned(s->focalLawList.get().size()));
    return true;
}

// The bound comes from the product's limits and not from the laws; recalculate() stores the law
// count without comparing it with this.
Scan::BeamQty::TType Scan::BeamQty::max() const
{
    return TType(unsigned(productLimit(this, QStringLiteral("limits/beamQtyMax"), 1024)));
}

} // namespace zor::config
