/*
 * Builds the parameter tree of a hardware profile, upgrades older saved layouts and computes
 * values from the leaves. A UT holds two sub-circuits, pa and ut, each with its own limits,
 * features, power laws and latencies. Loading enters at UT::fromElement, which brings an older
 * element to the version 4 layout before Param::fromElement reads it. Computed members depend on
 * sibling leaves, so constructors create the inputs before the outputs. The registration at the
 * end makes the types known to the factories by name, both at program start and when the device
 * list is built.
 */
#include "device/UT.h"

#include "hcl/Hcl.h"
#include "param/FactoryT.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QHash>
#include <QStringList>

#include <cmath>
#include <limits>

namespace zor::device {

using param::LeafT;
using param::Param;
using param::Transaction;

namespace {

// Serves as "no limit" in defaults such as voltageMax. It is finite, so comparisons and std::min
// work on it as on any other value.
constexpr double largest = std::numeric_limits<double>::max();

// The new element belongs to the document but has no parent yet; the caller must append it.
// QDomDocument is a shared handle, so the by-value parameter still refers to the caller's
// document.
QDomElement valueElement(QDomDocument document, const QString& tag, const QString& value)
{
    QDomElement e = document.createElement(tag);
    e.setAttribute(QStringLiteral("leafValue"), value);
    return e;
}

// Moves the old child (when present) into the sub-circuit element under its new name.
void moveInto(QDomElement& root, const QString& oldName, QDomElement& circuit, const QString& newName)
{
    QDomElement old = root.firstChildElement(oldName);
    if (old.isNull())
        return;
    root.removeChild(old);
    // Renaming keeps attributes and children, so a whole branch such as powerPA moves with its
    // content.
    old.setTagName(newName);
    circuit.appendChild(old);
}

} // namespace

// ---- UT

UT::UT(Param* parent, const QString& name)
    : Param(parent, name)
{
    hwId = new StringLeaf(this, QStringLiteral("hwId"));
    productId = new StringLeaf(this, QStringLiteral("productId"));
    bucketSize = new LeafT<datatype::DataSize>(this, QStringLiteral("bucketSize"), datatype::DataSize(2), true);
    sampleCost = new LeafT<datatype::Lapse>(this, QStringLiteral("sampleCost"), datatype::Lapse(0), true);
    pciBeamCost = new LeafT<datatype::Lapse>(this, QStringLiteral("pciBeamCost"), datatype::Lapse(0), true);
    scanDelay = new LeafT<datatype::Lapse>(this, QStringLiteral("scanDelay"), datatype::Lapse(0), true);
    nbGpio = new IntLeaf(this, QStringLiteral("nbGpio"), 0);
    nbPropOut = new IntLeaf(this, QStringLiteral("nbPropOut"), 0);
    pa = new SubCircuit(this, QStringLiteral("pa"));
    ut = new SubCircuit(this, QStringLiteral("ut"));
    features = new param::ParamListT<Feature>(this, QStringLiteral("features"));
    tcgcorrections = new TcgCorrectionList(this, QStringLiteral("tcgcorrections"));
    type = new TypeLeaf(this, QStringLiteral("type"),
                        param::EnumValueOf<enums::Device::Type>(enums::Device::Type::EMULATOR));
    firmwareVersion = new FirmwareVersion(this, QStringLiteral("firmwareVersion"));
    frameVersion = new UIntLeaf(this, QStringLiteral("frameVersion"), 0u);
    serial = new StringLeaf(this, QStringLiteral("serial"));
    bufferSize = new LeafT<datatype::DataSize>(this, QStringLiteral("bufferSize"), datatype::DataSize(largest), true);
    holder = new param::LeafRTInput<BaseType<QString>>(this, QStringLiteral("holder"));
}

UT::~UT() = default;

// Uses the object name as the key into the table of hcl devices and returns null when that name is
// not in it.
hcl::Device* UT::lookup() const
{
    return hcl::devices().value(objectName(), nullptr);
}

bool UT::isEnabled(const Param*) const
{
    return true;
}

// Reads version 4 as it stands and upgrades older elements in a copy. The steps build on each
// other: version 1 goes through all of them, version 2 gets the duty cycle and the latencies,
// version 3 only the latencies. A version above 4 takes no step and merely has its number set to
// 4.
void UT::fromElement(const QDomElement& element)
{
    const unsigned version = versionAttribute(element);
    if (version == 4) {
        Param::fromElement(element);
        return;
    }
    Transaction guard;
    QDomDocument document;
    // Qt's DOM nodes are shared handles, so editing the element itself would change the caller's
    // document; the deep import gives an independent tree.
    QDomElement copy = document.importNode(element, true).toElement();
    document.appendChild(copy);
    const QString valueKey = QStringLiteral("leafValue");
    if (version < 4) {
        if (version <= 1) {
            // The flat layout lacks most values: they come from the default profile.
            QFile defaults(QStringLiteral(":/hwprofiles/arvix1664.xml"));
            // Thrown before a leaf has been changed, so a missing profile leaves this object as it
            // was.
            if (!defaults.open(QIODevice::ReadOnly))
                throw zor::Exception(path() + QStringLiteral(": the default hardware profile cannot be read"),
                                     zor::Exception::StorageError);
            // Applied before the old element is read, so that the values the element does carry
            // replace the defaults and not the other way round.
            param::ParamDoc().fromByteArray(defaults.readAll()).applyTo(this);

            QDomElement paElement = document.createElement(QStringLiteral("pa"));
            QDomElement utElement = document.createElement(QStringLiteral("ut"));
            copy.appendChild(paElement);
            copy.appendChild(utElement);
            struct Move
            {
                const char* from;
                bool toPa;
                const char* to;
            };
            // The suffix of a flat name tells which circuit the value belongs to: gainMaxPA
            // becomes gainMax inside pa, and gainMaxUT becomes gainMax inside ut. The new names
            // repeat between the circuits, which is why each entry also names its target.
            static const Move moves[] = {
                {"activeChannelQtyPA", true, "activeChannelQty"},
                {"muxPosQtyPA", true, "muxPosQty"},
                {"gainMaxPA", true, "gainMax"},
                {"gainMaxUT", false, "gainMax"},
                {"voltageMinUT", false, "voltageMin"},
                {"voltageMaxUT", false, "voltageMax"},
                {"voltageMinPA", true, "voltageMin"},
                {"voltageMaxPA", true, "voltageMax"},
                {"acqFreqsStrUT", false, "acqFreqsStr"},
                {"acqFreqsStrPA", true, "acqFreqsStr"},
                {"powerUT", false, "power"},
                {"powerPA", true, "power"},
            };
            for (const Move& m : moves)
                moveInto(copy, QLatin1String(m.from), m.toPa ? paElement : utElement, QLatin1String(m.to));
            QDomElement bfSerial = copy.firstChildElement(QStringLiteral("bfSerial"));
            if (!bfSerial.isNull()) {
                bfSerial.setTagName(QStringLiteral("serial"));
                // A clone is needed because appending the node itself would take it out of the
                // root. The old serial thus ends up twice, as the serial of the whole unit and as
                // that of pa, whereas monoSerial below goes to ut alone.
                paElement.appendChild(bfSerial.cloneNode(true));
            }
            moveInto(copy, QStringLiteral("monoSerial"), utElement, QStringLiteral("serial"));
            QDomElement typeElement = copy.firstChildElement(QStringLiteral("type"));
            const QString oldType = typeElement.attribute(valueKey);
            // Three former kinds become the single type Hardware and other types keep their text.
            // Without a type element the attribute reads as empty, nothing matches and no
            // attribute is written.
            if (oldType == QLatin1String("Beamformer") || oldType == QLatin1String("Mono") ||
                oldType == QLatin1String("BF Mono Hybrid"))
                typeElement.setAttribute(valueKey, QStringLiteral("Hardware"));
        }
        QDomElement paElement = copy.firstChildElement(QStringLiteral("pa"));
        QDomElement utElement = copy.firstChildElement(QStringLiteral("ut"));
        // Elements of version 2 or 3 may lack a circuit; an empty one gives the steps below a
        // place to append to. After the version 1 step both are already there.
        if (paElement.isNull())
            paElement = copy.appendChild(document.createElement(QStringLiteral("pa"))).toElement();
        if (utElement.isNull())
            utElement = copy.appendChild(document.createElement(QStringLiteral("ut"))).toElement();
        // Written out as 100 because the maxDutyCycle leaf starts at 0 percent and these layouts
        // are not expected to carry the value.
        if (version <= 2) {
            for (QDomElement* circuit : {&paElement, &utElement})
                circuit->appendChild(valueElement(document, QStringLiteral("maxDutyCycle"), QStringLiteral("100")));
        }
        if (version <= 3) {
            for (QDomElement* circuit : {&paElement, &utElement}) {
                // Each circuit gets its own element, as a DOM node can have only one parent. The
                // four zeros are everything that triggerReadyTime() and effectiveScanReadyDelay()
                // read, so an upgraded profile adds no delay.
                QDomElement latency = document.createElement(QStringLiteral("firmwareLatency"));
                for (const char* name :
                     {"dspClockLatency", "triggerReadyMinTimeCost", "triggerReadyClockLatency", "scanReadyDelay"})
                    latency.appendChild(valueElement(document, QLatin1String(name), QStringLiteral("0")));
                circuit->appendChild(latency);
            }
        }
    }
    // The number has to agree with the layout that the steps above produced.
    setVersionAttribute(copy, 4);
    Param::fromElement(copy);
}

// ---- Feature, FilterStage, FilterSetting

UT::Feature::Feature(Param* parent, const QString& name)
    : Param(parent, name)
{
    global = new BoolLeaf(this, QStringLiteral("global"), false);
    isVolatile = new BoolLeaf(this, QStringLiteral("isVolatile"), false);
    m_settings = new param::ParamList(this, QStringLiteral("settings"));
}

UT::FilterStage::FilterStage(Param* parent, const QString& name)
    : Feature(parent, name)
{
    method = new StringLeaf(this, QStringLiteral("method"));
    type = new StringLeaf(this, QStringLiteral("type"));
}

UT::FilterSetting::FilterSetting(Param* parent, const QString& name)
    : Param(parent, name)
{
    prioritize = new BoolLeaf(this, QStringLiteral("prioritize"), false);
    isMaxScore = new BoolLeaf(this, QStringLiteral("isMaxScore"), false);
    // The default band is open on both sides, from the lowest to the highest finite double, with
    // its centre at 0.
    lowCutFreq =
        new LeafT<datatype::Frequency>(this, QStringLiteral("lowCutFreq"), datatype::Frequency(-largest), true);
    centerFreq = new LeafT<datatype::Frequency>(this, QStringLiteral("centerFreq"), datatype::Frequency(0), true);
    highCutFreq =
        new LeafT<datatype::Frequency>(this, QStringLiteral("highCutFreq"), datatype::Frequency(largest), true);
}

// An element that has a centre frequency is read unchanged. For one without it, the midpoint of
// the two edges is added to a copy, and the copy is read instead.
void UT::FilterSetting::fromElement(const QDomElement& element)
{
    if (!element.firstChildElement(QStringLiteral("centerFreq")).isNull()) {
        Param::fromElement(element);
        return;
    }
    // A missing edge or one that is no integer counts as 0, as older software wrote it.
    auto edge = [&element](const char* name) -> qint64 {
        return element.firstChildElement(QLatin1String(name)).attribute(QStringLiteral("leafValue")).toInt();
    };
    // Edges are 32-bit integers, but their difference may not fit in 32 bits, hence the wider
    // type. The midpoint lies between the edges and so fits again.
    const qint64 low = edge("lowCutFreq");
    const qint64 high = edge("highCutFreq");
    // Edges 2000000 and 8000000 give 5000000. An odd distance is halved towards zero: 1 and 4 give
    // 1 + 3 / 2 = 2.
    const qint32 centre = qint32(low + (high - low) / 2);
    QDomDocument document;
    QDomElement copy = document.importNode(element, true).toElement();
    document.appendChild(copy);
    copy.appendChild(valueElement(document, QStringLiteral("centerFreq"), QString::number(centre)));
    Param::fromElement(copy);
}

// ---- TCG corrections

UT::TcgCorrection::TcgCorrection(Param* parent, const QString& name)
    : Param(parent, name)
{
    correctionAcqFreq = new LeafT<datatype::Double>(this, QStringLiteral("correctionAcqFreq"), datatype::Double(0));
    pointCorrection = new IntLeaf(this, QStringLiteral("pointCorrection"), 0);
}

UT::TcgCorrectionList::TcgCorrectionList(Param* parent, const QString& name)
    : ParamListT<TcgCorrection>(parent, name)
{}

// Searches the entries in list order and returns the correction of the first one whose frequency
// matches. The argument must be in the same unit as correctionAcqFreq. The result 0 can mean
// either a stored 0 or no matching entry.
int UT::TcgCorrectionList::pointCorrection(int frequency) const
{
    Transaction guard;
    const QList<TcgCorrection*> items = children();
    for (const TcgCorrection* item : items) {
        const double clock = item->correctionAcqFreq->get();
        // The tolerance only absorbs rounding noise: an entry of 50.0 matches 50, one of 50.1 does
        // not.
        if (std::fabs(clock - double(frequency)) <= 1e-9)
            return item->pointCorrection->get();
    }
    return 0;
}

// ---- Firmware

UT::FirmwareLatency::FirmwareLatency(Param* parent, const QString& name)
    : Param(parent, name)
{
    dspClockLatency = new UIntLeaf(this, QStringLiteral("dspClockLatency"), 0u);
    triggerReadyMinTimeCost =
        new LeafT<datatype::Lapse>(this, QStringLiteral("triggerReadyMinTimeCost"), datatype::Lapse(0), true);
    triggerReadyClockLatency = new UIntLeaf(this, QStringLiteral("triggerReadyClockLatency"), 0u);
    scanReadyDelay = new LeafT<datatype::Lapse>(this, QStringLiteral("scanReadyDelay"), datatype::Lapse(0), true);
}

double UT::FirmwareLatency::effectiveScanReadyDelay(bool applies) const
{
    return applies ? scanReadyDelay->get().value() : 0.0;
}

// Adds a fixed time to the time taken by the two clock latencies. With a clock in hertz the factor
// 1000000 makes microseconds: latencies of 6 and 4 are 10 ticks, which at 50000000 take 0.2, and
// with a minimum cost of 1.5 the result is 1.7. The frequency must not be 0.
double UT::FirmwareLatency::triggerReadyTime(double clockFrequency) const
{
    const unsigned ticks = dspClockLatency->get().value() + triggerReadyClockLatency->get().value();
    return triggerReadyMinTimeCost->get().value() + double(ticks) / clockFrequency * 1000000.0;
}

UT::FirmwareVersion::FirmwareVersion(Param* parent, const QString& name)
    : LeafT<BaseType<QString>>(parent, name)
{}

QString UT::FirmwareVersion::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::FirmwareVersion", "Acquisition Firmware");
}

QString UT::FirmwareVersion::helpString() const
{
    return QCoreApplication::translate("Parameter::FirmwareVersion", "The firmware version of the acquisition board.");
}

QString UT::FirmwareVersion::helpFile() const
{
    return QCoreApplication::translate("Parameter::FirmwareVersion", "help/en/pref_hardware_version.html");
}

// ---- Computed values of a sub-circuit

UT::VirtualChannelQty::VirtualChannelQty(SubCircuit* parent, const QString& name)
    : LeafOutput<BaseType<unsigned int>>(parent, name)
    , m_circuit(parent)
{
    // Both factors must be inputs, or the stored product would go stale when one changes. They
    // have to exist already, so the sub-circuit creates them before this object.
    addInput(parent->activeChannelQty);
    addInput(parent->muxPosQty);
}

bool UT::VirtualChannelQty::recalculate() const
{
    // 64 active channels with 2 multiplexer positions give 128.
    storedValue() =
        BaseType<unsigned int>(m_circuit->activeChannelQty->get().value() * m_circuit->muxPosQty->get().value());
    return true;
}

int UT::VirtualChannelQty::validate(QString&) const
{
    return 2;
}

QString UT::VirtualChannelQty::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::VirtualChannelQty", "Virt. Chan. Qty");
}

QString UT::VirtualChannelQty::uiNameLong() const
{
    return QCoreApplication::translate("Parameter::VirtualChannelQty", "Virtual Channel Quantity");
}

UT::AcqFreqs::AcqFreqs(SubCircuit* parent, const QString& name)
    : Output<QSet<enums::ClockFrequency::E>>(parent, name)
    , m_circuit(parent)
{
    addInput(parent->acqFreqsStr);
}

// Turns the comma-separated clock names of acqFreqsStr into a set of enum values. One unknown name
// fails the whole calculation with a logged message. An empty text succeeds with an empty set, and
// a repeated name counts once.
bool UT::AcqFreqs::recalculate() const
{
    // Built on the first call and shared by all objects. A name's position is taken as its enum
    // value, so the string list must keep the order of the enum.
    static const QHash<QString, enums::ClockFrequency::E> clocks = [] {
        QHash<QString, enums::ClockFrequency::E> table;
        const QStringList names = enums::ClockFrequency::strings.list();
        for (int i = 0; i < names.size(); ++i)
            table.insert(names.at(i), enums::ClockFrequency::E(i));
        return table;
    }();
    QSet<enums::ClockFrequency::E>& result = currentValue();
    // The set is filled in place, so the values of the previous run have to go first. After a
    // failure it still holds the names that came before the bad one.
    result.clear();
    const QString text = m_circuit->acqFreqsStr->get().value();
    // Parts are not trimmed and must match a name exactly, so a space after a comma makes the next
    // name unknown.
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const auto found = clocks.constFind(part);
        if (found == clocks.constEnd()) {
            const QString message = QStringLiteral("virtual bool zor::device::UT::AcqFreqs::recalculate() const") +
                                    QStringLiteral(" encountered bad ClockFrequency enum string \"%1\"").arg(part);
            HLogger::error(message);
            setFailureText(message);
            return false;
        }
        result.insert(found.value());
    }
    // Clears the message of an earlier failure, which would otherwise remain after the text was
    // corrected.
    setFailureText(QString());
    return true;
}

// ---- Power

UT::Power::Power(SubCircuit* parent, const QString& name)
    : Param(parent, name)
{
    load = new LeafT<datatype::Resistance>(this, QStringLiteral("load"), datatype::Resistance(50));
    psMaxPwr = new LeafT<datatype::Power>(this, QStringLiteral("psMaxPwr"), datatype::Power(10));
    clipRes = new LeafT<datatype::Resistance>(this, QStringLiteral("clipRes"), datatype::Resistance(150));
    vFwd = new LeafT<datatype::ElectricPotential>(this, QStringLiteral("vFwd"), datatype::ElectricPotential(2));
    clipMaxPwr = new LeafT<datatype::Power>(this, QStringLiteral("clipMaxPwr"), datatype::Power(0.5));
    // The list hangs below this object in the tree but takes its limits from the sub-circuit,
    // hence the two separate arguments.
    maxVoltageAlgos = new MaxVoltageAlgoList(parent, this, QStringLiteral("maxVoltageAlgos"));
}

UT::Power::MaxVoltageAlgo::MaxVoltageAlgo(Param* parent, const QString& name)
    : LeafT<BaseType<QString>>(parent, name)
{}

// Reads the two factors of the law from a text such as "48,-0.5", giving a = 48 and b = -0.5. Use
// a and b only when the result is true: with a wrong count they are untouched, and with a bad
// number they have been overwritten.
bool UT::Power::MaxVoltageAlgo::coefficients(double& a, double& b) const
{
    const QStringList parts = get().value().split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return false;
    bool okA = false;
    bool okB = false;
    a = parts.at(0).toDouble(&okA);
    b = parts.at(1).toDouble(&okB);
    return okA && okB;
}

// Returns 0 for a text that is not two numbers and otherwise leaves the verdict to the base class.
// A null reason means that no explanation is wanted; to get one, pass a string that is empty but
// not null.
int UT::Power::MaxVoltageAlgo::validate(QString& reason) const
{
    const QStringList parts = get().value().split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() != 2) {
        if (!reason.isNull())
            reason += QCoreApplication::translate("Parameter::MaxVoltageAlgo",
                                                  "Incorrect number of argument for power function, found %1, need 2")
                          .arg(parts.size());
        return 0;
    }
    bool okA = false;
    bool okB = false;
    parts.at(0).toDouble(&okA);
    parts.at(1).toDouble(&okB);
    if (!okA || !okB) {
        if (!reason.isNull())
            reason += QCoreApplication::translate("Parameter::MaxVoltageAlgo", "Invalid value string");
        return 0;
    }
    return LeafT<BaseType<QString>>::validate(reason);
}

UT::Power::MaxVoltageAlgoList::MaxVoltageAlgoList(SubCircuit* circuit, Param* parent, const QString& name)
    : ParamListT<MaxVoltageAlgo>(parent, name)
    , m_circuit(circuit)
{
    // The result of maxVoltage() rests on both leaves, so a change of either has to affect the
    // list.
    addDependency(circuit->voltageMax);
    addDependency(circuit->voltageStep);
}

// Laws join the list after its construction, so each is followed as it arrives; without that,
// editing the text of a law would not affect the list.
void UT::Power::MaxVoltageAlgoList::childAdded(Param* child)
{
    ParamListT<MaxVoltageAlgo>::childAdded(child);
    if (dynamic_cast<MaxVoltageAlgo*>(child))
        addDependency(child);
}

// Starts from the circuit's voltageMax and lowers it by the laws whose object name fits the
// current feature selections. The result therefore never exceeds voltageMax, whatever a law
// yields.
double UT::Power::MaxVoltageAlgoList::maxVoltage(double pulseWidth, const param::ParamList& featureSelections) const
{
    Transaction guard;
    QString key;
    // Names and values are joined in list order without separators: mode = fast followed by range
    // = low gives "modefastrangelow". A law applies only if its name is exactly this text, so
    // reordering the selections or renaming a value detaches it.
    for (const Param* selection : featureSelections.children())
        key += selection->objectName() + selection->value().toString();
    double result = m_circuit->voltageMax->get().value();
    const QList<MaxVoltageAlgo*> laws = children();
    for (const MaxVoltageAlgo* law : laws) {
        if (law->objectName() != key)
            continue;
        double a = 0.0;
        double b = 0.0;
        QString unwanted;
        // A law that cannot be evaluated keeps this value and so has no effect on the minimum
        // below.
        double candidate = largest;
        // The order matters: the coefficients are taken only from a law that passed validation.
        // The null string tells validate() not to build a message.
        if (std::isfinite(pulseWidth) && law->validate(unwanted) != 0 && law->coefficients(a, b)) {
            // With a = 50, b = -0.5 and a pulse width of 0.016, the base is 16, its power 0.25 and
            // the voltage 12.5.
            const double v = a * std::pow(pulseWidth * 1000.0, b);
            const double step = m_circuit->voltageStep->get().value();
            // A zero width, a broken law or a step that cannot round leaves the limit to voltageMax.
            if (std::isfinite(v) && std::isfinite(step) && step > 0.0 && std::fabs(v) / step < 1e18) {
                const double s = v < 0 ? -1.0 : 1.0;
                // Rounds the magnitude to the nearest step, halves going up, and restores the sign
                // afterwards because the count is unsigned. 12.5 with a step of 1 becomes 13, and
                // -12.5 becomes -13. The 1e18 bound above keeps the count within 64 bits.
                const auto n = quint64((s * v + step * 0.5) / step);
                candidate = s * step * double(n);
            }
        }
        // When several laws carry the same name, the lowest voltage wins.
        result = std::min(result, candidate);
    }
    return result;
}

// ---- SubCircuit

UT::SubCircuit::SubCircuit(Param* parent, const QString& name)
    : Param(parent, name)
{
    // Both quantities start at 1, so the virtual channel quantity of an unconfigured circuit is 1
    // and not 0.
    activeChannelQty = new UIntLeaf(this, QStringLiteral("activeChannelQty"), 1u);
    muxPosQty = new UIntLeaf(this, QStringLiteral("muxPosQty"), 1u);
    fullAperturePR = new BoolLeaf(this, QStringLiteral("fullAperturePR"), false);
    gainMax = new LeafT<datatype::Gain>(this, QStringLiteral("gainMax"), datatype::Gain(largest));
    voltageMin = new LeafT<datatype::ElectricPotential>(this, QStringLiteral("voltageMin"),
                                                        datatype::ElectricPotential(-largest));
    voltageMax = new LeafT<datatype::ElectricPotential>(this, QStringLiteral("voltageMax"),
                                                        datatype::ElectricPotential(largest));
    voltageStep =
        new LeafT<datatype::ElectricPotential>(this, QStringLiteral("voltageStep"), datatype::ElectricPotential(1));
    acqFreqsStr = new StringLeaf(this, QStringLiteral("acqFreqsStr"), QStringLiteral("50 MHz,100 MHz,200 MHz"));
    // Has to follow acqFreqsStr, which its constructor takes as an input.
    acqFreqs = new AcqFreqs(this, QStringLiteral("acqFreqs"));
    tcgGainSlopeMax =
        new LeafT<datatype::GainPerLapse>(this, QStringLiteral("tcgGainSlopeMax"), datatype::GainPerLapse(50));
    // Has to follow voltageMax and voltageStep: the law list created inside depends on both leaves
    // of this circuit.
    power = new Power(this, QStringLiteral("power"));
    features = new param::ParamListT<Feature>(this, QStringLiteral("features"));
    tcgcorrections = new TcgCorrectionList(this, QStringLiteral("tcgcorrections"));
    virtualChannelQty = new VirtualChannelQty(this, QStringLiteral("virtualChannelQty"));
    maxDutyCycle = new LeafT<datatype::Percent>(this, QStringLiteral("maxDutyCycle"), datatype::Percent(0));
    firmwareLatency = new FirmwareLatency(this, QStringLiteral("firmwareLatency"));
    serial = new StringLeaf(this, QStringLiteral("serial"));
}

// ---- Registrations

namespace {

// Adds a class to a factory under its type name unless the name is already taken, so that repeated
// registration changes nothing.
template <class T>
void registerOn(param::Factory& factory)
{
    const QString name = T::staticTypeName();
    if (!factory.creator(name))
        factory.registerClass(name, &param::createParam<T>);
}

} // namespace

// Runs more than once, at program start and again from the List constructor, before the first
// device is created there.
void registerUtClasses()
{
    param::FactoryT<UT>::instance();
    param::FactoryT<UT::Feature>::instance();
    param::FactoryT<UT::TcgCorrection>::instance();
    param::FactoryT<UT::Power::MaxVoltageAlgo>::instance();
    // FilterStage goes to the factory of its base class, so that a list of features can create one
    // by name. The two classes below go to the general Param factory, for lists that are not tied
    // to their type.
    registerOn<UT::FilterStage>(param::FactoryT<UT::Feature>::instance());
    registerOn<UT::FilterSetting>(param::FactoryT<Param>::instance());
    registerOn<UT::TcgCorrection>(param::FactoryT<Param>::instance());
}

namespace {
// The value itself carries no information; initialising the constant is what runs the registration
// at program start.
const bool utClassesRegistered = (registerUtClasses(), true);
} // namespace

} // namespace zor::device
