// The scan's settings around its DAC, DGS and TCG curves: switches, sub-level tolerances and DGS reference data.
#include "config/Probe.h"
#include "config/Scan.h"
#include "config/Wedge.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "param/Units.h"

#include <QCoreApplication>

#include <cmath>

namespace zor::config {

namespace {

using Curve = enums::Scan::CurveType;
using Rectification = enums::Scan::SignalRectification;
using DgsUnit = enums::ScanDGSUnits;
using RefType = enums::Scan::DGSRefType;

// The result is an int so that it compares directly with the CurveType enumerators. The selection
// holds one curve family at a time, which is what keeps the DAC and DGS switches below exclusive.
int curveOf(const Scan* scan)
{
    return int(scan->dacOrTcgSelection.get().value());
}

bool fullyRectified(const Scan* scan)
{
    return int(scan->signalRectification.get().value()) == Rectification::FULL;
}

// A sub-level's starting ratio by row: -6, -3 and -12 dB.
double toleranceByIndex(unsigned index)
{
    // The ratios are amplitudes in percent, 100 * 10^(dB / 20): -6 dB gives 50.12, -3 dB gives
    // 70.79 and -12 dB gives 25.12. The default branch serves row 0 and any row past 2.
    switch (index) {
    case 1:
        return 70.7945784384138;
    case 2:
        return 25.118864315095802;
    default:
        return 50.11872336272722;
    }
}

// The scan above a tolerance: item, list, scan; null for an item outside a scan's list.
Scan* scanAboveItem(param::Param* item)
{
    // The dynamic cast also yields null when the list hangs under something other than a scan, so
    // callers have to test the result.
    param::Param* list = item ? item->parentParam() : nullptr;
    return list ? dynamic_cast<Scan*>(list->parentParam()) : nullptr;
}

unsigned indexOf(const param::ParamList::LeafIndex& index)
{
    param::Transaction guard;
    return unsigned(index.get().value());
}

QString toleranceName(unsigned index)
{
    // Rows count from 0 but are shown from 1: row 0 reads "Tolerance 1".
    return QCoreApplication::translate("Parameter::Tol", "Tolerance %1").arg(index + 1);
}

double pedOf(const Scan* scan)
{
    return scan->dgsPED.get().value();
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Switches

Scan::DACActive::DACActive(Scan* scan, const QString& name)
    : Child(scan, name, TType(false))
{
    param::Transaction guard;
    addDependency(&scan->dacOrTcgSelection);
    addDependency(&scan->signalRectification);
}

Scan::DACActive::~DACActive() = default;

void Scan::DACActive::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // Switches off whenever DAC is not the selected curve or the signal is not fully rectified,
    // whichever dependency changed. It never switches on by itself: returning to DAC leaves the
    // choice to the user. The value is corrected before the base class handles the notification.
    if (curveOf(scan()) != Curve::DAC || !fullyRectified(scan()))
        setValue(TType(false));
    Child::notifyDependencyAffected(dependency);
}

Scan::DGSActive::DGSActive(Scan* scan, const QString& name)
    : Child(scan, name, TType(false))
{
    param::Transaction guard;
    addDependency(&scan->dacOrTcgSelection);
    addDependency(&scan->signalRectification);
}

Scan::DGSActive::~DGSActive() = default;

void Scan::DGSActive::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // Mirrors DACActive for the other curve family. As the selection has one value, any change of
    // it clears at least one of the two switches.
    if (curveOf(scan()) != Curve::DGS || !fullyRectified(scan()))
        setValue(TType(false));
    Child::notifyDependencyAffected(dependency);
}

Scan::CurveRefGain::TType Scan::CurveRefGain::max() const
{
    param::Transaction guard;
    // Asks the gain for its limit at each call, so the reference gain follows when that limit
    // changes.
    return scan()->gain.max();
}

// ---------------------------------------------------------------------------------------------------------------
// DAC sub-levels

Scan::DACToleranceItem::Tol::Tol(DACToleranceItem* item, const QString& name, unsigned index)
    : LeafInput(item, name, TType(toleranceByIndex(index)), true)
    , m_scan(scanAboveItem(item))
    , m_index(index)
{
    param::Transaction guard;
    // A tolerance outside a scan has nothing to depend on. It keeps the starting ratio, and the
    // methods below test m_scan before they use it.
    if (!m_scan)
        return;
    addDependency(&m_scan->dacActive);
    addDependency(&m_scan->dacNbrSubdac);
    addDependency(&m_scan->dacUnits);
    updateUnit();
}

Scan::DACToleranceItem::Tol::~Tol() = default;

QString Scan::DACToleranceItem::Tol::uiNameShort() const
{
    return toleranceName(m_index);
}

void Scan::DACToleranceItem::Tol::updateUnit()
{
    // Uses m_scan without a test, so callers must make sure that it is set. Both units express the
    // same ratio, so changing the unit does not reset the value.
    const bool percent = int(m_scan->dacUnits.get().value()) == enums::ScanDACUnits::PERCENT;
    forceUnit(percent ? datatype::PercentUnit : datatype::Decibel);
}

void Scan::DACToleranceItem::Tol::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // The unit is refreshed only when the unit choice itself changed; the base class still
    // receives every notification.
    if (m_scan && dependency == &m_scan->dacUnits)
        updateUnit();
    LeafInput::notifyDependencyAffected(dependency);
}

bool Scan::DACToleranceItem::Tol::isEnabled(const Param* child) const
{
    param::Transaction guard;
    // A null child means that the question is about this leaf itself. Only then does the DAC
    // switch matter; questions about a child go straight to the base class.
    if (!child && m_scan && !bool(m_scan->dacActive.get()))
        return false;
    return LeafInput::isEnabled(child);
}

bool Scan::DACToleranceItem::Tol::isUiEnabled() const
{
    param::Transaction guard;
    // Shows as many rows as there are sub-levels: a count of 2 enables rows 0 and 1 and leaves row
    // 2 disabled. Without a scan the row is never enabled in the interface.
    return m_scan && m_index < unsigned(m_scan->dacNbrSubdac.get().value()) && LeafInput::isUiEnabled();
}

// The index has to be built before the tolerance, whose starting value is chosen from it through
// indexOf.
Scan::DACToleranceItem::DACToleranceItem(param::Param* parent, const QString& name)
    : Param(parent, name)
    , index(this, QStringLiteral("index"))
    , tol(this, QStringLiteral("tol"), indexOf(index))
{}

Scan::DACToleranceItem::~DACToleranceItem() = default;

Scan::DACToleranceList::DACToleranceList(Scan* scan, const QString& name)
    : IndexedParamListT(scan, name)
{
    param::Transaction guard;
    // All three rows exist from the start. The number of sub-levels decides which of them the
    // interface enables, so changing it does not create or remove children.
    for (int i = 1; i <= 3; ++i)
        addNamedChild(QStringLiteral("DacTolerance%1").arg(i));
}

Scan::DACToleranceList::~DACToleranceList() = default;

// ---------------------------------------------------------------------------------------------------------------
// DGS sub-levels

Scan::DGSToleranceItem::Tol::Tol(DGSToleranceItem* item, const QString& name, unsigned index)
    : LeafInput(item, name, TType(toleranceByIndex(index)), true)
    , m_scan(scanAboveItem(item))
    , m_index(index)
{
    param::Transaction guard;
    if (!m_scan)
        return;
    addDependency(&m_scan->dgsActive);
    addDependency(&m_scan->dgsNbrSubDGS);
    addDependency(&m_scan->dgsUnits);
    // In reflector-size mode the default and both limits come from the registration level, so a
    // change there concerns this leaf as well.
    addDependency(&m_scan->dgsRegLevel);
    updateUnit();
}

Scan::DGSToleranceItem::Tol::~Tol() = default;

QString Scan::DGSToleranceItem::Tol::uiNameShort() const
{
    return toleranceName(m_index);
}

bool Scan::DGSToleranceItem::Tol::inReflectorSizes() const
{
    // False without a scan, so default and limits fall back to the ratio values for a tolerance
    // that stands alone.
    return m_scan && int(m_scan->dgsUnits.get().value()) == DgsUnit::ERS;
}

void Scan::DGSToleranceItem::Tol::updateUnit()
{
    // A unit choice outside these three leaves the current unit in place.
    switch (int(m_scan->dgsUnits.get().value())) {
    case DgsUnit::DB:
        forceUnit(datatype::Decibel);
        break;
    case DgsUnit::PERCENT:
        forceUnit(datatype::PercentUnit);
        break;
    case DgsUnit::ERS:
        forceUnit(datatype::Millimetre);
        break;
    default:
        break;
    }
}

void Scan::DGSToleranceItem::Tol::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    if (m_scan && dependency == &m_scan->dgsUnits) {
        // The old unit must be read before updateUnit replaces it, since it is the only trace of
        // the kind of quantity the value had.
        const int before = uiLeaf()->unit();
        updateUnit();
        // Inches count as well, because a size may be displayed in either length unit. Going from
        // dB to percent keeps the value. Going from percent to ERS replaces a ratio such as 50.12
        // by the registration level, and going back restores the row's starting ratio.
        const bool wasSize = before == datatype::Millimetre || before == datatype::Inch;
        // A ratio and a reflector size are different quantities: the value starts again from its default.
        if (wasSize != inReflectorSizes())
            setValue(defaultValue());
    }
    LeafInput::notifyDependencyAffected(dependency);
}

bool Scan::DGSToleranceItem::Tol::isEnabled(const Param* child) const
{
    param::Transaction guard;
    if (!child && m_scan && !bool(m_scan->dgsActive.get()))
        return false;
    return LeafInput::isEnabled(child);
}

bool Scan::DGSToleranceItem::Tol::isUiEnabled() const
{
    param::Transaction guard;
    return m_scan && m_index < unsigned(m_scan->dgsNbrSubDGS.get().value()) && LeafInput::isUiEnabled();
}

Scan::DGSToleranceItem::Tol::TType Scan::DGSToleranceItem::Tol::defaultValue() const
{
    param::Transaction guard;
    // As a size, a sub-level starts at the registration level, whatever its row.
    if (inReflectorSizes())
        return TType(m_scan->dgsRegLevel.get().value());
    return TType(toleranceByIndex(m_index));
}

Scan::DGSToleranceItem::Tol::TType Scan::DGSToleranceItem::Tol::min() const
{
    param::Transaction guard;
    if (inReflectorSizes())
        return TType(m_scan->dgsRegLevel.min().value());
    // Ratio limits in percent: 1 is -40 dB and 400 is about +12 dB. As a size, the tolerance takes
    // the limits of the registration level instead.
    return TType(1);
}

Scan::DGSToleranceItem::Tol::TType Scan::DGSToleranceItem::Tol::max() const
{
    param::Transaction guard;
    if (inReflectorSizes())
        return TType(m_scan->dgsRegLevel.max().value());
    return TType(400);
}

Scan::DGSToleranceItem::DGSToleranceItem(param::Param* parent, const QString& name)
    : Param(parent, name)
    , index(this, QStringLiteral("index"))
    , tol(this, QStringLiteral("tol"), indexOf(index))
{}

Scan::DGSToleranceItem::~DGSToleranceItem() = default;

Scan::DGSToleranceList::DGSToleranceList(Scan* scan, const QString& name)
    : IndexedParamListT(scan, name)
{
    param::Transaction guard;
    // The prefix is written in capitals here but as "Dac" in the other list, so a lookup by name
    // has to use the exact spelling of each.
    for (int i = 1; i <= 3; ++i)
        addNamedChild(QStringLiteral("DGSTolerance%1").arg(i));
}

Scan::DGSToleranceList::~DGSToleranceList() = default;

// ---------------------------------------------------------------------------------------------------------------
// DGS reference data

Scan::DGSDvk::DGSDvk(Scan* scan, const QString& name)
    : Child(scan, name, TType(0))
{
    param::Transaction guard;
    addDependency(&scan->waveMode);
}

Scan::DGSDvk::~DGSDvk() = default;

void Scan::DGSDvk::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // Longitudinal waves force the value to 0, the one value that max leaves open for them. This
    // path returns without calling the base class handler; every other change goes on to it.
    if (dependency == &scan()->waveMode && int(scan()->waveMode.get().value()) == enums::WaveMode::LW_VELOCITY) {
        setValue(TType(0));
        return;
    }
    Child::notifyDependencyAffected(dependency);
}

Scan::DGSDvk::TType Scan::DGSDvk::max() const
{
    param::Transaction guard;
    // The upper limit is 100 for shear waves and 0 for any other wave mode.
    return TType(int(scan()->waveMode.get().value()) == enums::WaveMode::SW_VELOCITY ? 100 : 0);
}

namespace {

const QList<QStringList>& pedProbeItems()
{
    // Paths start at the selected probe and name what recalculate reads from it: the frequency,
    // the wedge and the wedge's velocity. The list is allocated once and never freed, so it stays
    // valid even while other static objects are being destroyed.
    static const QList<QStringList>* paths =
        new QList<QStringList>{{QStringLiteral("frequency")},
                               {QStringLiteral("wedge")},
                               {QStringLiteral("wedge"), QStringLiteral("#0"), QStringLiteral("lwVelocity")}};
    return *paths;
}

} // namespace

Scan::DGSPed::DGSPed(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    addInput(&scan->dgsTbVel);
    addInput(&scan->dgsNFL);
    addInput(&scan->delayOffset);
    // The probe's own values are not fixed inputs, since the selection can move to another probe.
    // Subscribing through the selection with relative paths covers whichever probe is selected.
    scan->probeNameTx.subscribe(this, pedProbeItems());
}

Scan::DGSPed::~DGSPed()
{
    param::Transaction guard;
    // Undoes the subscription made in the constructor, which would otherwise keep a pointer to a
    // destroyed leaf. The probe selection must therefore outlive this leaf.
    scan()->probeNameTx.unsubscribe(this);
}

bool Scan::DGSPed::recalculate() const
{
    const Scan* s = scan();
    double frequency = 0;
    double wedgeVelocity = 0;
    // A missing probe or wedge ends the calculation before anything is stored. Other exceptions
    // pass on to the caller.
    try {
        const Probe* probe = static_cast<const Probe*>(s->probeNameTx.item());
        frequency = probe->frequency.get().value();
        wedgeVelocity = probe->wedge()->lwVelocity.get().value();
    } catch (const param::ChildNotFoundException&) {
        return false;
    } catch (const Wedge::WedgeNotFoundException&) {
        return false;
    }
    const double velocity = s->dgsTbVel.get().value();
    // The frequency is in hertz and is scaled to megahertz, so a velocity per microsecond gives a
    // length: 3 / (2000000 / 1000000) = 1.5. A frequency of 0 is rejected further down.
    const double wavelength = velocity / (frequency / 1000000);
    // Half the delay offset is the one-way time; multiplied by the velocity difference it corrects
    // the near field for the path in the wedge. With a near field of 22, an offset of 4 and
    // velocities of 3 and 2, this gives 22 + 2 * 1 = 24.
    const double nearField = s->dgsNFL.get().value() + s->delayOffset.get().value() / 2 * (velocity - wedgeVelocity);
    const double product = wavelength * nearField;
    // No frequency, or a near field that the delay offset cancels: no diameter, the last one stays.
    if (!(frequency > 0) || !std::isfinite(product) || !(product > 0))
        return false;
    // Solves near field = diameter² / (4 * wavelength) for the diameter: 1.5 * 24 = 36 gives 2 * 6
    // = 12. The test above is written with negated comparisons so that NaN is refused too, which
    // keeps the root real.
    storedValue() = TType(2 * std::sqrt(product));
    return true;
}

Scan::DGSRefSize::DGSRefSize(Scan* scan, const QString& name)
    : Child(scan, name, TType(0), true)
{
    param::Transaction guard;
    addDependency(&scan->dgsRefType);
    addDependency(&scan->dgsPED);
}

Scan::DGSRefSize::~DGSRefSize() = default;

bool Scan::DGSRefSize::isEnabled(const Param* child) const
{
    param::Transaction guard;
    // A back wall has no reflector size, so the leaf is disabled for that reference type.
    if (!child && int(scan()->dgsRefType.get().value()) == RefType::BACK_WALL)
        return false;
    return Child::isEnabled(child);
}

void Scan::DGSRefSize::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    if (dependency == &scan()->dgsRefType) {
        // A back wall sets the size to 0 and returns without calling the base class handler.
        if (int(scan()->dgsRefType.get().value()) == RefType::BACK_WALL) {
            setValue(TType(0));
            return;
        }
        // On a change to another type, an invalid size moves to the lower limit. With a dgsPED of
        // 12 that limit is 0.3, so a 0 left over from a back wall becomes 0.3 if it fails the
        // check. A size that is still valid is kept.
        if (!isValid())
            setValue(min());
    }
    Child::notifyDependencyAffected(dependency);
}

Scan::DGSRefSize::TType Scan::DGSRefSize::min() const
{
    param::Transaction guard;
    // The limits scale with dgsPED only while the leaf is enabled and checked: 12 gives 0.3 to
    // 11.4. Enabled but unchecked, the range is 0 to 1000000000; disabled, both limits are 0.
    if (isEnabled() && isCheckEnabled())
        return TType(0.025 * pedOf(scan()));
    return TType(0);
}

Scan::DGSRefSize::TType Scan::DGSRefSize::max() const
{
    param::Transaction guard;
    if (!isEnabled())
        return TType(0);
    return TType(isCheckEnabled() ? 0.95 * pedOf(scan()) : 1000000000);
}

Scan::DGSRegLevel::DGSRegLevel(Scan* scan, const QString& name)
    : CurveFamilyChild(scan, name, TType(3), true)
{
    param::Transaction guard;
    addDependency(&scan->dgsPED);
}

Scan::DGSRegLevel::~DGSRegLevel() = default;

Scan::DGSRegLevel::TType Scan::DGSRegLevel::min() const
{
    param::Transaction guard;
    // The same 0.025 and 0.95 factors as for the reference size, but here it is the DGS switch
    // that decides. With DGS off the range is 0 to 1000000000, so the default of 3 fits whatever
    // the probe.
    return TType(bool(scan()->dgsActive.get()) ? 0.025 * pedOf(scan()) : 0);
}

Scan::DGSRegLevel::TType Scan::DGSRegLevel::max() const
{
    param::Transaction guard;
    return TType(bool(scan()->dgsActive.get()) ? 0.95 * pedOf(scan()) : 1000000000);
}

// ---------------------------------------------------------------------------------------------------------------
// Computed TCG

Scan::ComputedTCGAvailable::ComputedTCGAvailable(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    for (param::Param* input : std::initializer_list<param::Param*>{
             &scan->tcg.active, &scan->dacActive, &scan->dacSplit, &scan->dacInterpolate, &scan->dacLinear,
             &scan->dgsActive, &scan->dgsSplit})
        addInput(input);
    // The curve lists are dependencies, not inputs: the result does not read them, but a change in
    // a curve still concerns whoever uses the computed gain.
    addDependency(&scan->tcgCurveList);
    addDependency(&scan->dacCurveList);
    addDependency(&scan->dgsCurveList);
}

Scan::ComputedTCGAvailable::~ComputedTCGAvailable() = default;

bool Scan::ComputedTCGAvailable::recalculate() const
{
    const Scan* s = scan();
    // DAC and DGS curves count only when they are split as well as active, whereas an active TCG
    // is enough alone.
    const bool dac = bool(s->dacActive.get()) && bool(s->dacSplit.get());
    const bool dgs = bool(s->dgsActive.get()) && bool(s->dgsSplit.get());
    storedValue() = TType(bool(s->tcg.active.get()) || dac || dgs);
    return true;
}

// TCG first, then the split DAC, then the split DGS curves.
const uchar* Scan::activeCurveTable()
{
    param::Transaction guard;
    // These conditions must stay in step with ComputedTCGAvailable, which is true exactly when one
    // of them holds. The order matters when several hold: an active TCG hides a split DAC curve.
    if (bool(tcg.active.get()))
        return tcgCurveList.gainTable();
    if (bool(dacActive.get()) && bool(dacSplit.get()))
        return dacCurveList.gainTable();
    if (bool(dgsActive.get()) && bool(dgsSplit.get()))
        return dgsCurveList.gainTable();
    // Null means that no curve supplies a gain table, so callers have to test for it.
    return nullptr;
}

} // namespace zor::config
