/*
 * Holds a scan's gain parameters, their limits and the values derived from them, along with the
 * reference amplitude, the velocity and the transfer loss. The offset is computed from the gain
 * and the reference gain, and the info text from the reference, that offset and the software gain.
 * Registered inputs and dependencies drive the updates: recalculate refills a derived value, while
 * notifyDependencyAffected resets values or filters changes. In an open file the gain also places
 * a named reference to itself in the measurements pool and later finds it again to refresh its
 * label.
 */
#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/prefs/Prefs.h"
#include "config/scan/Scan.h"
#include "math/NumericUtilities.h"
#include "param/leaf/LeafRef.h"
#include "param/System.h"
#include "param/Transaction.h"

#include <limits>

namespace zor::config {

namespace {

using P = param::Param;

// Stands in as the upper limit when no device can supply one, which in effect leaves the gain
// unbounded.
constexpr double gainLargest = std::numeric_limits<double>::max();

constexpr const char* gainPage = "help/en/scan_reference_offset_gain.html";
constexpr const char* refAmplitudeContext = "Parameter::RefAmplitude";

constexpr ParamTexts gainRefTexts{"Parameter::GainRef",
                                  "Ref Gain",
                                  nullptr,
                                  "The reference level of amplification on each channel, for this scan.",
                                  gainPage,
                                  P::WP_SHORTMENU_VISIBLE};
constexpr ParamTexts gainTexts{"Parameter::Gain",
                               "Gain",
                               nullptr,
                               "Changes the level of amplification on each channel, for this scan.",
                               gainPage,
                               P::WP_UNLOCKED | P::WP_SHORTMENU_VISIBLE | P::WP_PLAYMODE_ENABLED |
                                   P::WP_RECMODE_ENABLED | P::WP_LIVE_UPDATED};
constexpr ParamTexts softwareGainTexts{"Parameter::SoftwareGain",
                                       "Soft. Gain",
                                       "Software Gain",
                                       "Additional gain added by the software (Analysis only).",
                                       "help/en/scan_soft_gain.html",
                                       P::WP_SHORTMENU_VISIBLE | P::WP_PLAYMODE_ENABLED | P::WP_ANALYSISMODE_ENABLED};
constexpr ParamTexts gainInfoTexts{"Parameter::GainInfo", "Gain", nullptr, nullptr, nullptr, P::WP_SHORTMENU_VISIBLE};
// The help is made of two translated sentences.
constexpr ParamTexts refAmplitudeTexts{refAmplitudeContext,
                                       "Ref Amplitude",
                                       "Reference Amplitude",
                                       nullptr,
                                       nullptr,
                                       P::WP_ALL_LIVEMODES_ENABLED | P::WP_ANALYSISMODE_ENABLED};

// The hardware's maximum gain of the phased-array or the conventional circuit, one path list each.
const QList<QStringList>& gainMaxPaths(bool phasedArray)
{
    static const QList<QStringList> lists[2] = {{{QStringLiteral("ut"), QStringLiteral("gainMax")}},
                                                {{QStringLiteral("pa"), QStringLiteral("gainMax")}}};
    // The index must match the order above: false picks entry 0, the "ut" path, and true picks
    // entry 1, the "pa" path. The lists are static, so the returned reference stays valid after
    // the call.
    return lists[phasedArray ? 1 : 0];
}

} // namespace

ZOR_PARAM_TEXTS_DEFINE(Scan::GainRef, LeafInput, gainRefTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::Gain, Child, gainTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::SoftwareGain, Child, softwareGainTexts)
ZOR_PARAM_NAMES_DEFINE(Scan::GainInfo, Child, gainInfoTexts)
ZOR_PARAM_HELP_DEFINE(Scan::GainInfo, Child, gainInfoTexts)
ZOR_PARAM_NAMES_DEFINE(Scan::RefAmplitude, LeafInput, refAmplitudeTexts)

QString Scan::RefAmplitude::helpString() const
{
    return QCoreApplication::translate(refAmplitudeContext, "The desired reference amplitude.") + QLatin1Char(' ') +
           QCoreApplication::translate(refAmplitudeContext, "(Used as reference for AWS, TCG and sensitivity)");
}

QString Scan::RefAmplitude::helpFile() const
{
    return QCoreApplication::translate(refAmplitudeContext, "help/en/scan_ref_amplitude.html");
}

Scan::RefAmplitude::WidgetProps Scan::RefAmplitude::widgetProperties() const
{
    return WidgetProps(refAmplitudeTexts.flags);
}

// The scan must already be under a configuration, as a failed lookup in the initialiser is not
// caught here. The circuit to watch is fixed by phasedArray for the life of the object, whereas
// max() asks the scan on each call.
Scan::GainRef::GainRef(Scan* scan, const QString& name, bool phasedArray)
    : LeafInput(scan, name)
    , m_device(&Config::configOf(scan)->inspection().device)
{
    param::Transaction guard;
    setValue(TType(10));
    // A new maximum gain of the hardware, or another hardware, re-checks the gains.
    m_device->subscribe(this, gainMaxPaths(phasedArray));
}

Scan::GainRef::~GainRef()
{
    // Withdraws the subscription made in the constructor, so that the device does not go on
    // notifying a destroyed gain. There is nothing to withdraw once m_device is null.
    if (m_device) {
        param::Transaction guard;
        m_device->unsubscribe(this);
    }
}

Scan::GainRef::TType Scan::GainRef::max() const
{
    // The limit is read from the selected device on each call, from the circuit that fits the
    // scan. With no device, or on any standard exception during the lookup, gainLargest is
    // returned instead of an error.
    param::Transaction guard;
    try {
        auto* scan = static_cast<Scan*>(const_cast<GainRef*>(this)->parentParam());
        device::UT* ut = Inspection::selectedDevice(scan);
        if (ut)
            return (scan->isPA() ? ut->pa : ut->ut)->gainMax->get();
    } catch (const std::exception&) {
    }
    return TType(gainLargest);
}

namespace {

using GainReference = param::LeafRef<datatype::Gain>;

// The open file above the parameter: one in the root's list of files; null for any other.
File* openFileOf(param::Param* param)
{
    File* file = nullptr;
    try {
        file = File::fileOf(param);
    } catch (const File::NotOnFileException&) {
        return nullptr;
    }
    // Being under some File is not enough: its parent must be the list named filesName, and that
    // list must sit directly under the System instance. A file held anywhere else counts as not
    // open.
    param::Param* list = file->parentParam();
    if (!list || list->objectName() != param::filesName || list->parentParam() != param::System::instance())
        return nullptr;
    return file;
}

// The gain's reference in the file's measurements pool. Looked up by target as well as by name: while a scan is
// replaced, the old scan's reference of the same name is still there until the old gain goes.
GainReference* referenceOf(const Scan::Gain* gain, const QString& name)
{
    // Null covers two cases, a gain that is on no file and a pool without a matching reference, so
    // callers must test the result.
    try {
        File* file = File::fileOf(const_cast<Scan::Gain*>(gain));
        for (param::Param* item : file->measurementsPool().children()) {
            auto* reference = dynamic_cast<GainReference*>(item);
            if (reference && reference->objectName() == name && reference->target() == gain)
                return reference;
        }
    } catch (const File::NotOnFileException&) {
    }
    return nullptr;
}

} // namespace

Scan::Gain::Gain(Scan* scan, const QString& name)
    : Child(scan, name)
{
    // The dependency on the scan itself is what later brings its name changes to
    // notifyDependencyAffected. Outside an open file the constructor stops early and
    // m_referenceName stays empty, which marks a gain without a reference.
    param::Transaction guard;
    setValue(TType(10));
    addDependency(&scan->gainRef);
    addDependency(scan);
    File* file = openFileOf(scan);
    if (!file)
        return;
    // A scan with the object name "A" yields "A_Gain". The name is kept instead of a pointer, and
    // referenceOf uses it to find the reference again.
    m_referenceName = scan->objectName() + QStringLiteral("_Gain");
    File::MeasurementsPool& pool = file->measurementsPool();
    // The insertion into the pool is bracketed by the begin and end calls, which must stay paired
    // around it.
    pool.beginModifyChildren();
    auto* reference = new GainReference(&pool, m_referenceName, this, QLatin1String(""), true, true, false);
    reference->addDependency(this);
    pool.endModifyChildren();
}

Scan::Gain::~Gain() = default;

void Scan::Gain::notifyDependencyAffected(const Param* dependency)
{
    // With a reference name set, a change of the scan ends here and does not reach the base class;
    // without one it takes the ordinary path below.
    if (dependency == scan() && !m_referenceName.isEmpty()) {
        param::Transaction guard;
        GainReference* reference = referenceOf(this, m_referenceName);
        if (!reference)
            return;
        const QString text = scan()->uiNameShort() + QStringLiteral(" Gain");
        // The scan reports other changes than its name too, so the reference is marked affected
        // just when the label differs. A scan shown as "S1" gives "S1 Gain".
        if (reference->ownUiName() != text) {
            reference->setOwnUiName(text);
            reference->markAffected();
        }
        return;
    }
    Child::notifyDependencyAffected(dependency);
}

Scan::Gain::TType Scan::Gain::max() const
{
    // The gain shares the hardware limit of the reference gain, so both follow the same device and
    // circuit.
    return scan()->gainRef.max();
}

Scan::GainOffset::GainOffset(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    addInput(&scan->gainRef);
    addInput(&scan->gain);
}

Scan::GainOffset::~GainOffset() = default;

bool Scan::GainOffset::recalculate() const
{
    // A gain of 12.5 over a reference of 10 gives 2.5, and a gain of 8 gives -2. Both operands are
    // registered as inputs in the constructor; another operand read here would have to be
    // registered there as well.
    storedValue() = TType(scan()->gain.get().value() - scan()->gainRef.get().value());
    return true;
}

Scan::SoftwareGain::SoftwareGain(Scan* scan, const QString& name)
    : Child(scan, name, TType(0))
{
    param::Transaction guard;
    try {
        // Lets the software gain react when analysis is switched. A scan outside a configuration
        // simply goes without this dependency.
        addDependency(&Config::configOf(scan)->analysis());
    } catch (const Config::NotOnConfigException&) {
    }
}

Scan::SoftwareGain::~SoftwareGain() = default;

bool Scan::SoftwareGain::isEnabled(const Param* child) const
{
    // Only the analysis of recorded data applies it.
    if (!child) {
        param::Transaction guard;
        try {
            // Outside a configuration there is no analysis flag to consult, so the answer is left
            // to the base class.
            if (!bool(Config::configOf(scan())->analysis().get()))
                return false;
        } catch (const Config::NotOnConfigException&) {
        }
    }
    return Child::isEnabled(child);
}

void Scan::SoftwareGain::notifyDependencyAffected(const Param* dependency)
{
    // The dependency is recognised by its object name, which needs no configuration lookup that
    // could throw. When analysis is off the gain returns to its default, and the base class is
    // still notified afterwards.
    if (dependency && dependency->objectName() == QLatin1String("analysis")) {
        param::Transaction guard;
        try {
            if (!bool(Config::configOf(scan())->analysis().get()))
                setValue(defaultValue());
        } catch (const Config::NotOnConfigException&) {
        }
    }
    Child::notifyDependencyAffected(dependency);
}

Scan::GainInfo::GainInfo(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    addInput(&scan->gainRef);
    addInput(&scan->gainOffset);
    addInput(&scan->softwareGain);
}

Scan::GainInfo::~GainInfo() = default;

bool Scan::GainInfo::isValid(QString& /*reason*/) const
{
    return true;
}

bool Scan::GainInfo::recalculate() const
{
    double offset = scan()->gainOffset.get().value();
    // A zero offset, however it was reached, reads "+0.0", never "+-0.0".
    if (math::fuzzyCompare(offset, 0.0, 1e-9))
        offset = 0.0;
    // Only the plus sign has to be added, since QString::number writes the minus itself. With a
    // reference of 10, an offset of 2.5 and no software gain the text is "+2.5(10.0)"; an offset
    // of -2 with software gain gives "-2.0(10.0)S".
    const QString sign = offset >= 0 ? QStringLiteral("+") : QString();
    const bool software = !math::fuzzyCompare(scan()->softwareGain.get().value(), 0.0, 1e-9);
    storedValue() =
        TType(QStringLiteral("%1%2(%3)%4")
                  .arg(sign, QString::number(offset, 'f', 1), QString::number(scan()->gainRef.get().value(), 'f', 1),
                       software ? QStringLiteral("S") : QString()));
    return true;
}

Scan::RefAmplitude::RefAmplitude(Scan* scan, const QString& name)
    : LeafInput(scan, name, TType(), true)
{
    param::Transaction guard;
    setValue(defaultValue());
    // max() depends on this preference, so a change of the display range must reach the parameter.
    // If the instance is missing or of another type, no dependency is made.
    if (auto* prefs = dynamic_cast<Prefs*>(param::Prefs::instance()))
        addDependency(&prefs->aScanDisplayRange);
}

Scan::RefAmplitude::~RefAmplitude() = default;

bool Scan::RefAmplitude::setValue(const TType& value)
{
    param::Transaction guard;
    // A value within the tolerance of the current one counts as no change: the method returns
    // false and requests no session sync.
    if (math::fuzzyCompare(get().value(), value.value(), 1e-9))
        return false;
    File::requestSessionSync(this);
    return LeafInput::setValue(value);
}

Scan::RefAmplitude::TType Scan::RefAmplitude::max() const
{
    static constexpr double byRange[] = {100, 150, 200};
    param::Transaction guard;
    if (auto* prefs = dynamic_cast<Prefs*>(param::Prefs::instance())) {
        const int range = int(prefs->aScanDisplayRange.get().value());
        // The preference is used as an index into byRange, so it is checked first: 1 gives 150,
        // while -1 or 3 would fall outside the array and yields 100 instead.
        if (range >= 0 && range < 3)
            return TType(byRange[range]);
    }
    return TType(byRange[0]);
}

Scan::Velocity::Velocity(Scan* scan, const QString& name)
    : Child(scan, name, true)
{
    param::Transaction guard;
    addInput(&scan->waveMode);
    Part& part = Config::configOf(scan)->part();
    // The two velocities are dependencies and not inputs, which lets notifyDependencyAffected drop
    // a change of the one not in use.
    addDependency(&part.longWaveVelocity);
    addDependency(&part.shearWaveVelocity);
}

Scan::Velocity::~Velocity() = default;

param::Param* Scan::Velocity::followedVelocity() const
{
    Part& part = Config::configOf(scan())->part();
    // Every mode other than shear resolves to the longitudinal velocity, so a caller that must
    // tell further modes apart has to test the mode itself, as recalculate does.
    if (int(scan()->waveMode.get().value()) == enums::WaveMode::SW_VELOCITY)
        return &part.shearWaveVelocity;
    return &part.longWaveVelocity;
}

bool Scan::Velocity::recalculate() const
{
    // A wave mode other than longitudinal or shear keeps the last velocity.
    const int mode = int(scan()->waveMode.get().value());
    if (mode == enums::WaveMode::LW_VELOCITY || mode == enums::WaveMode::SW_VELOCITY)
        storedValue() = static_cast<param::LeafT<datatype::Velocity>*>(followedVelocity())->get();
    return true;
}

QString Scan::Velocity::helpString() const
{
    return QCoreApplication::translate("Parameter::Velocity", "The current material velocity used by this scan.");
}

void Scan::Velocity::notifyDependencyAffected(const Param* dependency)
{
    Part& part = Config::configOf(scan())->part();
    const bool shear = int(scan()->waveMode.get().value()) == enums::WaveMode::SW_VELOCITY;
    // In shear mode a new longitudinal velocity is ignored, and outside it a new shear velocity
    // is. The followed one falls through to the next test, which invalidates the stored value so
    // that it is computed again.
    if ((dependency == &part.shearWaveVelocity && !shear) || (dependency == &part.longWaveVelocity && shear))
        return;
    if (dependency == &part.shearWaveVelocity || dependency == &part.longWaveVelocity) {
        invalidate();
        return;
    }
    Child::notifyDependencyAffected(dependency);
}

QString Scan::Velocity::uiNameShort() const
{
    param::Transaction guard;
    // The displayed name is that of the followed velocity and so changes with the wave mode. The
    // name of its user interface leaf takes precedence when there is one.
    auto* followed = static_cast<param::LeafT<datatype::Velocity>*>(followedVelocity());
    if (const auto* ui = followed->uiLeaf())
        return ui->uiNameShort();
    return followed->uiNameShort();
}

Scan::TransferLoss::TransferLoss(Scan* scan, const QString& name)
    : Child(scan, name, TType(0))
{
    param::Transaction guard;
    addDependency(&scan->gain);
    addDependency(&scan->dgsActive);
}

Scan::TransferLoss::~TransferLoss() = default;

bool Scan::TransferLoss::isEnabled(const Param* child) const
{
    if (!child)
        return bool(scan()->dgsActive.get());
    return Child::isEnabled(child);
}

void Scan::TransferLoss::notifyDependencyAffected(const Param* dependency)
{
    // While dgsActive is off, a gain change clears the loss and stops here. With it on, the loss
    // is kept and the base class is notified, as it is for a change of dgsActive itself.
    if (dependency == &scan()->gain && !bool(scan()->dgsActive.get())) {
        setValue(TType(0));
        return;
    }
    Child::notifyDependencyAffected(dependency);
}

} // namespace zor::config
