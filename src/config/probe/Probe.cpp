/*
 * Implements the probe parameter group: a tree of leaves for identity, pulse, element geometry and
 * activation mask, plus the rules that tie them together. The base constructor creates the leaves
 * and wires their inputs and dependencies, and the derived kinds then adjust counts, pitches and
 * shape. A change in one leaf travels along that wiring, so that defaults are reapplied, sizes
 * recomputed and the wedge geometry rebuilt. Choosing a probe type may replace the whole probe
 * object, so code around that call works from the probe's name and its list. Loading accepts older
 * stored layouts and converts them on the way in.
 */
#include "config/probe/Probe.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/probe/FlcProbeWedge3D.h"
#include "config/part/Part.h"
#include "config/probe/Probe1d.h"
#include "config/probe/Probe2d.h"
#include "config/probe/ProbeList.h"
#include "config/probe/ProbeMono.h"
#include "config/probe/ProbeMonoCircular.h"
#include "config/probe/PulseType.h"
#include "config/wedge/WedgePosition.h"
#include "flc/ProbeSetup.h"
#include "math/NumericUtilities.h"
#include "param/leaf/LeafOutputImpl.h"
#include "param/list/PolymorphicParamGroupImpl.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QDomText>

#include <cmath>
#include <type_traits>

namespace zor::param {

// Maps a class number to the type name used for the stored family. The same numbers come back from
// classType() and are chosen in UserType::setValue(), so the tables have to stay in step. An
// unknown number gives a null string instead of an exception.
template <>
QString PolymorphicParamGroup<config::ProbeClassValue>::familyClassName(int value)
{
    switch (value) {
    case 0:
        return config::Probe::staticTypeName();
    case 1:
        return config::Probe1d::staticTypeName();
    case 2:
        return config::Probe2d::staticTypeName();
    case 3:
        return config::ProbeMono::staticTypeName();
    case 4:
        return config::ProbeMonoCircular::staticTypeName();
    default:
        return QString();
    }
}

// The explicit instantiation has to follow the specialisation above, otherwise the general
// familyClassName() would be instantiated first and the program would be ill-formed.
template class PolymorphicParamGroup<config::ProbeClassValue>;

} // namespace zor::param

namespace zor::config {

namespace {

// Initialising this constant calls the factory's instance() as a side effect, and the comma
// expression then yields true. Nothing reads the constant, hence the attribute against the unused
// warning.
[[maybe_unused]] const bool probeRegistryBuilt = (param::FactoryT<Probe>::instance(), true);

using P = param::Param;
// Shared by the texts of manufacturer, model and serial number, so that the three identity leaves
// carry the same widget flag.
constexpr int probeShortMenu = P::WP_SHORTMENU_VISIBLE;

constexpr ParamTexts userTypeTexts{"Parameter::Type",
                                   "Probe Type",
                                   "Probe Type",
                                   "Defines the kind of probe used.",
                                   "help/en/probe_probe_type.html",
                                   -1};
constexpr ParamTexts connectorTexts{"Parameter::Connector",
                                    "Connected to",
                                    nullptr,
                                    "Probe connector ID, as written on the side of the device.",
                                    "help/en/probe_connected_to.html",
                                    -1};
constexpr ParamTexts manufacturerTexts{
    "Parameter::Manufacturer",        "Manufacturer", nullptr, "Probe manufacturing company. Printed in the report.",
    "help/en/probe_identifiers.html", probeShortMenu};
constexpr ParamTexts frequencyTexts{"Parameter::Frequency",
                                    "Frequency",
                                    nullptr,
                                    "Defines the center frequency of the probe connected to the device.",
                                    "help/en/probe_frequency.html",
                                    -1};
constexpr ParamTexts modelTexts{"Parameter::Model",
                                "Model #",
                                nullptr,
                                "Model number or brand of the probe. Printed in the report.",
                                "help/en/probe_identifiers.html",
                                probeShortMenu};
constexpr ParamTexts serialTexts{"Parameter::Serial",
                                 "Serial #",
                                 nullptr,
                                 "Serial number of the probe. Printed in the report.",
                                 "help/en/probe_identifiers.html",
                                 probeShortMenu};
constexpr ParamTexts probeLastCalibrationTexts{
    "Parameter::LastCalibration", "Last Calib.", "Last Calibration", nullptr, nullptr, -1};
constexpr ParamTexts pulseWidthTexts{"Parameter::PulseWidth",
                                     "Pulse Width",
                                     nullptr,
                                     "Adjusts the width of the square wave pulser for all channels. Adjust to match "
                                     "the half cycle wavelength for the probe being used.",
                                     "help/en/probe_pulse_width.html",
                                     P::WP_PLAYMODE_ENABLED | P::WP_LIVE_UPDATED};
constexpr ParamTexts sizeDim1Texts{"Parameter::ElementSizeDim1",
                                   "Elmt Size Dim 1",
                                   "Element Size Dimension 1",
                                   "References the size of the elements along the dimension 1.",
                                   "help/en/probe_elmt_size_dim1_dim2.html",
                                   -1};
constexpr ParamTexts sizeDim2Texts{"Parameter::ElementSizeDim2",
                                   "Elmt Size Dim 2",
                                   "Element Size Dimension 2",
                                   "References the size of the elements along the dimension 2.",
                                   "help/en/probe_elmt_size_dim1_dim2.html",
                                   -1};
constexpr ParamTexts offsetDim1Texts{"Parameter::ElementOffsetDim1",
                                     "Elmt Offset Dim 1",
                                     "Element Offset Dimension 1",
                                     "Distance between element 1 and the side of the probe, along dimension 1.",
                                     "help/en/probe_elmtoffsetdim1_dim2.html",
                                     -1};
constexpr ParamTexts offsetDim2Texts{"Parameter::ElementOffsetDim2",
                                     "Elmt Offset Dim 2",
                                     "Element Offset Dimension 2",
                                     "Distance between element 1 and the side of the probe, along dimension 2.",
                                     "help/en/probe_elmtoffsetdim1_dim2.html",
                                     -1};
constexpr ParamTexts pitchDim1Texts{"Parameter::ElementPitchDim1",
                                    "Elmt Pitch Dim 1",
                                    "Element Pitch Dimension 1",
                                    "Center-to-center distance between elements along dimension 1 (a.k.a. kerf).",
                                    "help/en/probe_elmt_pitch_dim1_dim2.html",
                                    -1};
constexpr ParamTexts pitchDim2Texts{"Parameter::ElementPitchDim2",
                                    "Elmt Pitch Dim 2",
                                    "Element Pitch Dimension 2",
                                    "Center-to-center distance between elements along dimension 2 (a.k.a. kerf).",
                                    "help/en/probe_elmt_pitch_dim1_dim2.html",
                                    -1};
constexpr ParamTexts nbDim1Texts{"Parameter::NbElementsDim1",
                                 "Nb Elmt Dim 1",
                                 "Number of Elements Dimension 1",
                                 "The number of elements in the first dimension of the probe.",
                                 "help/en/probe_nb_elmt_dim1_dim2.html",
                                 -1};
constexpr ParamTexts nbDim2Texts{"Parameter::NbElementsDim2",
                                 "Nb Elmt Dim 2",
                                 "Number of Elements Dimension 2",
                                 "The number of elements in the second dimension of the probe.",
                                 "help/en/probe_nb_elmt_dim1_dim2.html",
                                 -1};
constexpr ParamTexts nbTexts{"Parameter::NbElements",
                             "Nb Elmts",
                             "Number of Elements",
                             "The number of elements in the probe.",
                             "help/en/probe_nb_elmt_dim1_dim2.html",
                             -1};
constexpr ParamTexts firstElementTexts{"Parameter::FirstElement",
                                       "First Elmt Pin #",
                                       "First Element Pin #",
                                       "The pin on which the probe's first element is connected to on the probe "
                                       "connector.",
                                       "help/en/probe_first_element_pin_nb.html",
                                       -1};
constexpr ParamTexts layoutTexts{"Parameter::ElementLayout",
                                 "Element Layout",
                                 nullptr,
                                 "The element position inside the probe.",
                                 "help/en/probe_element_layout.html",
                                 -1};
constexpr ParamTexts maskTexts{
    "Parameter::ElementActMask", "Ele. Act. Mask", "Element Activation Mask", nullptr, nullptr, -1};
constexpr ParamTexts probeNameTexts{"Parameter::Name", "Name", nullptr, nullptr, nullptr, -1};
constexpr ParamTexts selectionTexts{
    "Parameter::ItemSelection", "Probe", nullptr,
    "Select a probe.",          nullptr, P::WP_SHORTMENU_VISIBLE | P::WP_PLAYMODE_ENABLED};

// The product profile's value of the probe's configuration, the default without one.
QVariant profileValue(const param::Param* param, const QString& key, const QVariant& fallback)
{
    try {
        // Both a key missing from the map and a parameter that stands outside a configuration end
        // in the fallback, so callers need no check of their own.
        return Config::configOf(param)->productMap().get().value(key, fallback);
    } catch (const Config::NotOnConfigException&) {
        return fallback;
    }
}

int profileNumber(const param::Param* param, const QString& key, int fallback)
{
    // An invalid QVariant as the inner fallback tells a missing key from a stored 0. The
    // difference matters because callers read 0 as "not supported", while a missing key must give
    // their own default. A stored text that is not a number also becomes 0 through toInt().
    const QVariant value = profileValue(param, key, QVariant());
    return value.isValid() ? value.toInt() : fallback;
}

// Decides whether storing b over a would be a real change. Doubles are compared with a tolerance
// of 1e-9, so that rounding in a computed default does not count as a change; other types are
// compared exactly.
template <class T>
bool differs(const T& a, const T& b)
{
    if constexpr (std::is_same_v<std::decay_t<decltype(a.value())>, double>)
        return !math::fuzzyCompare(a.value(), b.value(), 1e-9);
    else
        return !(a.value() == b.value());
}

} // namespace

// Stores a value that the program itself derives, such as a default that follows another leaf. A
// locked leaf keeps its value, and an equal value returns false without a store, so repeated
// notifications do not write again.
template <class Leaf, class Value>
bool Probe::preset(Leaf& leaf, const Value& value)
{
    param::Transaction guard;
    using T = typename Leaf::TType;
    const T v(value);
    if (leaf.isLocked() || !differs(leaf.get(), v))
        return false;
    // The qualified name makes this a non-virtual call, so a setValue() overridden in the leaf's
    // own class is bypassed and its side effects do not run.
    return leaf.param::template LeafT<T>::setValue(v);
}

// ---------------------------------------------------------------------------------------------------------------
// Kind flags and the user type

Probe::IsMonoDualCrystal::~IsMonoDualCrystal() = default;

// A null child asks about this leaf itself; a question about a child goes straight to the base
// class. The other isEnabled() overrides here that test child follow the same convention, so the
// kind-specific rule is applied just for the null case.
bool Probe::IsMonoDualCrystal::isEnabled(const Param* child) const
{
    if (!child && !probe()->isMono())
        return false;
    return LeafInput::isEnabled(child);
}

Probe::Shape::~Shape() = default;

// Class 4 is circular by construction: ProbeMonoCircular sets the shape in its constructor, so
// there is nothing left to choose.
bool Probe::Shape::isEnabled(const Param* child) const
{
    if (!child && probe()->classType() == 4)
        return false;
    return LeafInput::isEnabled(child);
}

Probe::UserType::~UserType() = default;
ZOR_PARAM_TEXTS_DEFINE(Probe::UserType, LeafOutput, userTypeTexts)

bool Probe::UserType::recalculate() const
{
    Probe* p = probe();
    // Derives the user's type from the class number, with the dual-crystal flag as a second
    // criterion for class 4. Classes 0 and 3 share the square mono type, which gives a plain base
    // object a usable value as well. An unknown class returns false and leaves the stored value as
    // it was.
    switch (int(p->type.get().value())) {
    case 1:
        storedValue() = TType(enums::Probe::UserType::PHASED_ARRAY_1D);
        return true;
    case 2:
        storedValue() = TType(enums::Probe::UserType::PHASED_ARRAY_2D);
        return true;
    case 0:
    case 3:
        storedValue() = TType(enums::Probe::UserType::MONO_SQUARE);
        return true;
    case 4:
        storedValue() = TType(bool(p->isMonoDualCrystal.get()) ? enums::Probe::UserType::DUAL_CRYSTAL
                                                               : enums::Probe::UserType::MONO_CIRCULAR);
        return true;
    default:
        return false;
    }
}

// Tells whether a type may be proposed to the user. The matrix type is refused outright, the rest
// depends on the product limits, with 4 assumed where the profile has no entry. For example, a
// mono limit of 0 leaves the one-dimensional phased array as the sole choice, and a phased array
// limit of 0 leaves the mono types.
bool Probe::UserType::isOffered(const TType& value) const
{
    const int v = int(value.value());
    if (v == enums::Probe::UserType::PHASED_ARRAY_2D || v < int(min().value()) || v > int(max().value()))
        return false;
    param::Transaction guard;
    const bool phasedArray = v == enums::Probe::UserType::PHASED_ARRAY_1D;
    if (profileNumber(this, QStringLiteral("limitsPA/probeQtyMax"), 4) == 0 && phasedArray)
        return false;
    // Reached by a phased array only when its own limit is not 0, so with mono probes excluded the
    // answer is simply whether the value is the phased array.
    if (profileNumber(this, QStringLiteral("limitsUT/probeQtyMax"), 4) == 0)
        return phasedArray;
    return true;
}

bool Probe::UserType::isInRange(const TType& value) const
{
    // A matrix probe holds the type its own class gives, though it is never offered.
    if (int(value.value()) == enums::Probe::UserType::PHASED_ARRAY_2D)
        return probe()->classType() == 2;
    return isOffered(value);
}

bool Probe::UserType::isUiEnabled() const
{
    // The value is computed, yet the field stays editable, because setValue() below turns a choice
    // into a change of class, crystal flag and shape.
    return true;
}

Probe::UserType::ChoiceList Probe::UserType::enumValues(bool onlyInRange) const
{
    // The unrestricted list keeps the matrix entry; only the list of selectable values drops it,
    // in line with isOffered().
    ChoiceList choices = LeafOutput::enumValues(onlyInRange);
    if (onlyInRange) {
        // Runs from the end, so that removing an entry does not shift the ones still to be looked
        // at.
        for (int i = choices.size() - 1; i >= 0; --i) {
            if (choices.at(i).second.value<enums::Probe::UserType::E>() == enums::Probe::UserType::PHASED_ARRAY_2D)
                choices.removeAt(i);
        }
    }
    return choices;
}

// Translates one user choice into three settings: the probe's class, its dual-crystal flag and its
// shape. The class comes first because changing it may swap the probe object, and the other two
// must land on the object that remains.
bool Probe::UserType::setValue(const TType& value)
{
    static const QString signature =
        QStringLiteral("virtual bool zor::config::Probe::UserType::setValue(const TType&)");
    const int v = int(value.value());
    // The numbers are those of familyClassName(). Circular and dual-crystal probes share class 4
    // and are told apart by the flag set further down.
    int kind = 0;
    switch (v) {
    case enums::Probe::UserType::PHASED_ARRAY_1D:
        kind = 1;
        break;
    case enums::Probe::UserType::MONO_CIRCULAR:
    case enums::Probe::UserType::DUAL_CRYSTAL:
        kind = 4;
        break;
    case enums::Probe::UserType::MONO_SQUARE:
        kind = 3;
        break;
    default:
        // The matrix type is never chosen through the probe type.
        HLogger::fatal(signature + QStringLiteral("Unknown user probe type: ") + value.toString());
        return false;
    }
    param::Transaction guard;
    Probe* old = probe();
    // Name and list are taken while the old probe is certain to exist. They are the means of
    // finding its replacement after the class change.
    const QString name = old->objectName();
    param::ParamList* list = dynamic_cast<param::ParamList*>(old->parentParam());
    // May replace the probe, and this leaf with it: nothing of this object is used afterwards.
    bool changed = old->type.setValue(ProbeClassValue(enums::Probe::Class::E(kind)));
    try {
        // Looks the probe up again by name, since the replacement carries the same one. Without a
        // list the old pointer is used. A null result from the cast is turned into an exception,
        // so that both failures end in the handler below.
        Probe* current = list ? dynamic_cast<Probe*>((*list)[name]) : old;
        if (!current)
            throw param::ChildNotFoundException(name + QStringLiteral(" is not a probe"));
        const bool dual = v == enums::Probe::UserType::DUAL_CRYSTAL;
        const bool circular = dual || v == enums::Probe::UserType::MONO_CIRCULAR;
        // The |= operator still evaluates its right side, so the flag and the shape are set even
        // when the class change already reported true. Going from circular to dual crystal keeps
        // class 4 and changes just the flag.
        changed |= current->isMonoDualCrystal.setValue(BaseType<bool>(dual));
        changed |= current->shape.setValue(
            ProbeShapeValue(circular ? enums::Probe::Shape::CIRCULAR : enums::Probe::Shape::RECTANGULAR));
    } catch (const zor::Exception& e) {
        HLogger::error(signature +
                       QStringLiteral(" yirsh... the probe disappeared on me after setting the probe.type: ") +
                       e.message());
        // Reports a change even though the remaining settings failed, because type.setValue() has
        // already run by then.
        return true;
    }
    return changed;
}

// ---------------------------------------------------------------------------------------------------------------
// Connector

Probe::Connector::Connector(Probe* probe, const QString& name)
    : Child(probe, name, firstFreeConnector(probe))
    , m_list(probe->probeList())
{
    // The connector enters itself in the list's owner table under the probe's name.
    // firstFreeConnector() ran before this, during base initialisation, so it did not meet this
    // connector among the used ones.
    param::Transaction guard;
    if (m_list)
        m_list->registerConnector(this, probe->objectName());
    // Turning the dual-crystal flag changes both the list of choices and the receive socket, so
    // the connector has to be told of it.
    addDependency(&probe->isMonoDualCrystal);
}

Probe::Connector::~Connector()
{
    // Takes the entry out of the owner table, which would otherwise keep a dangling pointer. A
    // list that is itself being destroyed is left alone.
    if (m_list && !m_list->isDying())
        m_list->unregisterConnector(this);
}

ZOR_PARAM_TEXTS_DEFINE(Probe::Connector, LeafInput, connectorTexts)

ProbeConnectorValue Probe::Connector::firstFreeConnector(Probe* probe)
{
    // Asks isBuiltMono() and not isMono(): this runs while the Probe base is still under
    // construction, when the virtual isMono() answers with the base version, which is false for
    // mono probes too.
    if (!probe->isBuiltMono())
        return ProbeConnectorValue(enums::Probe::Connector::PHASED_ARRAY);
    ProbeList* list = probe->probeList();
    QSet<int> used;
    if (list) {
        param::Transaction guard;
        for (auto it = list->connectorOwners().cbegin(); it != list->connectorOwners().cend(); ++it) {
            const int value = int(it.key()->get().value());
            // An owner with the same name is the probe being replaced by this one. Taking over its
            // socket keeps the user's choice across a change of type.
            if (it.value() == probe->objectName() && value != 0)
                return ProbeConnectorValue(enums::Probe::Connector::E(value));
            used.insert(value);
            // A dual-crystal probe occupies two sockets, the chosen one and the one it receives
            // on, so both are marked as used. For other probes the second insert repeats the first
            // and has no effect on the set.
            used.insert(it.key()->receiveConnector());
        }
    }
    // Takes the lowest free number: with 1 and 2 in use the result is 3. When all four are taken,
    // the last line still returns a valid mono socket, and validate() reports the clash.
    for (int value = 1; value <= 4; ++value) {
        if (!used.contains(value))
            return ProbeConnectorValue(enums::Probe::Connector::E(value));
    }
    return ProbeConnectorValue(enums::Probe::Connector::CH_B_RX);
}

// Gives the socket the echo arrives on. A dual-crystal probe set to CH_A_TX_RX receives on
// CH_A_RX, and channel B works alike. Any other combination receives on the chosen socket itself.
int Probe::Connector::receiveConnector() const
{
    param::Transaction guard;
    const int value = int(get().value());
    if (bool(probe()->isMonoDualCrystal.get())) {
        if (value == enums::Probe::Connector::CH_A_TX_RX)
            return enums::Probe::Connector::CH_A_RX;
        if (value == enums::Probe::Connector::CH_B_TX_RX)
            return enums::Probe::Connector::CH_B_RX;
    }
    return value;
}

bool Probe::Connector::isEnabled(const Param* child) const
{
    // Phased array probes have a single possible connector, so the choice is open to mono probes
    // alone.
    if (!child && !probe()->isMono())
        return false;
    return LeafInput::isEnabled(child);
}

bool Probe::Connector::isInRange(const TType& value) const
{
    const int v = int(value.value());
    // Zero stands for the phased array connector. It is wrong for a mono probe, and every other
    // value is wrong for a phased array probe; what passes is still checked against the limits.
    if (probe()->isMono() ? v == 0 : v != 0)
        return false;
    return v >= int(min().value()) && v <= int(max().value());
}

// Rejects a mono socket that another probe in the list already uses, either as its chosen socket
// or as the receive side of a dual crystal. For example, a probe on CH_A_RX clashes with a
// dual-crystal probe on CH_A_TX_RX, since that one receives on CH_A_RX.
int Probe::Connector::validate(QString& reason) const
{
    param::Transaction guard;
    const int value = int(get().value());
    // A replaced probe waiting for its removal shares its socket with its replacement.
    Probe* own = probe();
    // Zero is exempt because several phased array probes may share their connector value.
    if (value != 0 && m_list && m_list->children().contains(own)) {
        for (const Probe* other : std::as_const(*m_list).children()) {
            if (other == own)
                continue;
            if (value == int(other->connector.get().value()) || value == other->connector.receiveConnector()) {
                // The text is written only into a string that is not null, so a caller that wants
                // just the result can pass a null QString and spare the translation.
                if (!reason.isNull()) {
                    reason = QCoreApplication::translate("Parameter::Connector",
                                                         "Only one probe is allowed per mono-element connector.");
                }
                return 0;
            }
        }
    }
    return LeafInput::validate(reason);
}

Probe::Connector::ChoiceList Probe::Connector::enumValues(bool onlyInRange) const
{
    // A dual-crystal probe uses a channel as a pair, so the four sockets shrink to two choices.
    // Each is stored as its TX_RX value, from which receiveConnector() derives the partner. This
    // list is the same whatever onlyInRange says.
    param::Transaction guard;
    if (!bool(probe()->isMonoDualCrystal.get()))
        return LeafInput::enumValues(onlyInRange);
    static const ChoiceList channels{
        Choice(QStringLiteral("Ch. A"), QVariant::fromValue(enums::Probe::Connector::CH_A_TX_RX)),
        Choice(QStringLiteral("Ch. B"), QVariant::fromValue(enums::Probe::Connector::CH_B_TX_RX))};
    return channels;
}

bool Probe::Connector::setValue(const TType& value)
{
    // An unchanged or locked connector returns early, so the other probes are not checked again
    // without cause.
    param::Transaction guard;
    if (isLocked() || int(value.value()) == int(get().value()))
        return false;
    LeafInput::setValue(value);
    if (m_list) {
        // The other sockets are checked again in the same transaction.
        const QList<Connector*> others = m_list->connectorOwners().keys();
        for (Connector* other : others) {
            // The table can also hold connectors of a probe that has left the list's children but
            // is not yet destroyed. Those, and connectors already dying, must not be notified.
            if (other != this && !other->isDying() && m_list->children().contains(other->probe()))
                other->notifyDependencyAffected(this);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Identity and pulse

Probe::Manufacturer::~Manufacturer() = default;
ZOR_PARAM_TEXTS_DEFINE(Probe::Manufacturer, LeafInput, manufacturerTexts)

Probe::Manufacturer::TType Probe::Manufacturer::defaultValue() const
{
    return TType(QStringLiteral("Dravik"));
}

Probe::Frequency::~Frequency() = default;
ZOR_PARAM_TEXTS_DEFINE(Probe::Frequency, LeafInput, frequencyTexts)

Probe::Frequency::TType Probe::Frequency::min() const
{
    return TType(probe()->isMono() ? 250000 : 500000);
}

Probe::Model::~Model() = default;
ZOR_PARAM_TEXTS_DEFINE(Probe::Model, LeafInput, modelTexts)
Probe::Serial::~Serial() = default;
ZOR_PARAM_TEXTS_DEFINE(Probe::Serial, LeafInput, serialTexts)
Probe::LastCalibration::~LastCalibration() = default;
ZOR_PARAM_TEXTS_DEFINE(Probe::LastCalibration, LeafInput, probeLastCalibrationTexts)

bool Probe::LastCalibration::isUiEnabled() const
{
    // The date is displayed but cannot be edited by the user; this does not stop code from setting
    // it.
    return false;
}

Probe::PulseWidth::PulseWidth(Probe* probe, const QString& name)
    : Child(probe, name, TType(0.025), true)
{
    // The stored number is in microseconds, as the computation from the frequency in max() shows,
    // while the user sees nanoseconds: the initial 0.025 is shown as 25.
    forceUnit(datatype::Nanosecond);
}

Probe::PulseWidth::~PulseWidth() = default;
ZOR_PARAM_TEXTS_DEFINE(Probe::PulseWidth, LeafInput, pulseWidthTexts)

bool Probe::PulseWidth::isShown() const
{
    // The width describes a square pulse, so the field disappears for other pulse types.
    param::Transaction guard;
    return int(probe()->pulseType->get().value()) == enums::Probe::PulseType::SQUARE_WAVE && LeafInput::isShown();
}

// Runs when the frequency or the pulse type changes. A width that suited the old frequency would
// be wrong for the new one, so it goes back to the default unless it is locked.
void Probe::PulseWidth::notifyDependencyAffected(const Param* dependency)
{
    preset(*this, defaultValue());
    LeafInput::notifyDependencyAffected(dependency);
}

Probe::PulseWidth::TType Probe::PulseWidth::max() const
{
    // The upper limit is the smaller of the product's limit and one and a half times the half
    // period. At a frequency of 5000000 the period is 1000000 / 5000000 = 0.2, its half is 0.1,
    // and the limit from the frequency is 0.15.
    const Probe* p = probe();
    const QString key = QStringLiteral("limits%1/maxPulsewidth").arg(p->isMono() ? "UT" : "PA");
    // The profile holds separate limits for mono and phased array channels. Dividing by 1000
    // brings its number to the microseconds of the other operand.
    const double productMax = profileValue(this, key, 0).toDouble() / 1000;
    param::Transaction guard;
    const double halfPeriods = 1000000 / p->frequency.get().value() * 0.5 * 1.5;
    return TType(std::min(productMax, halfPeriods));
}

Probe::PulseWidth::TType Probe::PulseWidth::defaultValue() const
{
    param::Transaction guard;
    const Probe* p = probe();
    // A square pulse is matched to half a period, 0.1 at a frequency of 5000000, but kept within
    // max(). Other pulse types do not use the width, and it rests at the minimum.
    if (int(p->pulseType->get().value()) == enums::Probe::PulseType::SQUARE_WAVE)
        return TType(std::min(1000000 / p->frequency.get().value() * 0.5, max().value()));
    return min();
}

// ---------------------------------------------------------------------------------------------------------------
// Element geometry

Probe::ElementSizeDim1::~ElementSizeDim1() = default;
// Takes just the help texts from the table, because the two names below are computed: on a
// circular probe this leaf holds the diameter.
ZOR_PARAM_HELP_DEFINE(Probe::ElementSizeDim1, SizeLeaf, sizeDim1Texts)

QString Probe::ElementSizeDim1::uiNameShort() const
{
    param::Transaction guard;
    if (int(probe()->type.get().value()) == 4)
        return QCoreApplication::translate("Parameter::ElementSizeDim1", "Elmt Diameter");
    // Repeats the short name of sizeDim1Texts under the same translation context, so a change to
    // one of them has to be made in both places.
    return QCoreApplication::translate("Parameter::ElementSizeDim1", "Elmt Size Dim 1");
}

QString Probe::ElementSizeDim1::uiNameLong() const
{
    param::Transaction guard;
    if (int(probe()->type.get().value()) == 4)
        return QCoreApplication::translate("Parameter::ElementSizeDim1", "Element Diameter");
    return QCoreApplication::translate("Parameter::ElementSizeDim1", "Element Size Dimension 1");
}
Probe::ElementSizeDim2::~ElementSizeDim2() = default;
ZOR_PARAM_TEXTS_DEFINE(Probe::ElementSizeDim2, SizeLeaf, sizeDim2Texts)

bool Probe::ElementSizeDim2::isEnabled(const Param* child) const
{
    // A circular element has one diameter. ProbeMonoCircular copies dimension 1 into this leaf,
    // and an edit here would break that equality.
    if (!child && probe()->classType() == 4)
        return false;
    return SizeLeaf::isEnabled(child);
}

Probe::ElementOffsetDim1::~ElementOffsetDim1() = default;
ZOR_PARAM_TEXTS_DEFINE(Probe::ElementOffsetDim1, SizeLeaf, offsetDim1Texts)

bool Probe::ElementOffsetDim1::isEnabled(const Param* child) const
{
    if (!child && probe()->isMono())
        return false;
    return SizeLeaf::isEnabled(child);
}

Probe::ElementOffsetDim1::TType Probe::ElementOffsetDim1::defaultValue() const
{
    // The same pair of values is used for the initial offset in the Probe constructor; the two
    // places have to agree, or a new probe would not start at its default. The same holds for
    // dimension 2.
    return TType(probe()->isBuiltMono() ? 0 : 3.2);
}

Probe::ElementOffsetDim2::~ElementOffsetDim2() = default;
ZOR_PARAM_TEXTS_DEFINE(Probe::ElementOffsetDim2, SizeLeaf, offsetDim2Texts)

bool Probe::ElementOffsetDim2::isEnabled(const Param* child) const
{
    if (!child && probe()->isMono())
        return false;
    return SizeLeaf::isEnabled(child);
}

Probe::ElementOffsetDim2::TType Probe::ElementOffsetDim2::defaultValue() const
{
    return TType(probe()->isBuiltMono() ? 0 : 8.6);
}

Probe::ElementPitchDim1::~ElementPitchDim1() = default;
ZOR_PARAM_TEXTS_DEFINE(Probe::ElementPitchDim1, SizeLeaf, pitchDim1Texts)

bool Probe::ElementPitchDim1::isEnabled(const Param* child) const
{
    if (!child && probe()->isMono())
        return false;
    return SizeLeaf::isEnabled(child);
}

Probe::ElementPitchDim1::TType Probe::ElementPitchDim1::min() const
{
    // A disabled pitch has no lower limit, which is what allows the mono kinds to store a pitch of
    // 0 for their single element.
    if (!isEnabled())
        return TType(0);
    param::Transaction guard;
    // The pitch runs from centre to centre, so a value below the element size would make
    // neighbours overlap. With elements of 0.762 the pitch cannot be less than 0.762, and the
    // initial 0.8 leaves a gap of 0.038.
    return probe()->elementSizeDim1->get();
}

Probe::ElementPitchDim2::~ElementPitchDim2() = default;
ZOR_PARAM_TEXTS_DEFINE(Probe::ElementPitchDim2, SizeLeaf, pitchDim2Texts)

bool Probe::ElementPitchDim2::isEnabled(const Param* child) const
{
    // A one-dimensional probe has a single row, hence no distance between rows. Class 1 is tested
    // apart from isMono() because it is a phased array.
    if (!child && (probe()->isMono() || probe()->classType() == 1))
        return false;
    return SizeLeaf::isEnabled(child);
}

Probe::ElementPitchDim2::TType Probe::ElementPitchDim2::min() const
{
    if (!isEnabled())
        return TType(0);
    param::Transaction guard;
    return probe()->elementSizeDim2->get();
}

Probe::NbElementsDim1::~NbElementsDim1() = default;
ZOR_PARAM_TEXTS_DEFINE(Probe::NbElementsDim1, LeafInput, nbDim1Texts)

bool Probe::NbElementsDim1::isEnabled(const Param* child) const
{
    if (!child && probe()->isMono())
        return false;
    return LeafInput::isEnabled(child);
}

Probe::NbElementsDim2::~NbElementsDim2() = default;
ZOR_PARAM_TEXTS_DEFINE(Probe::NbElementsDim2, LeafInput, nbDim2Texts)

bool Probe::NbElementsDim2::isEnabled(const Param* child) const
{
    if (!child && (probe()->isMono() || probe()->classType() == 1))
        return false;
    return LeafInput::isEnabled(child);
}

Probe::NbElementsDim2::TType Probe::NbElementsDim2::min() const
{
    // A matrix probe needs at least two rows; one row is the normal count for the other kinds.
    return TType(probe()->classType() == 2 ? 2u : 1u);
}

Probe::NbElements::~NbElements() = default;
ZOR_PARAM_TEXTS_DEFINE(Probe::NbElements, LeafOutput, nbTexts)

bool Probe::NbElements::recalculate() const
{
    const Probe* p = probe();
    // The total is the product of both directions. A newly built base has 32 and 2, so 64, and
    // Probe1d then brings it to 32.
    storedValue() = TType(p->nbElementsDim1->get().value() * p->nbElementsDim2->get().value());
    return true;
}

Probe::FirstElement::~FirstElement() = default;
ZOR_PARAM_TEXTS_DEFINE(Probe::FirstElement, LeafInput, firstElementTexts)

qint64 Probe::FirstElement::pinsLeft() const
{
    // Gives the highest zero-based start pin on a connector of 128 pins. The subtraction is done
    // in a signed 64-bit type so that too many elements give a negative number and not a huge
    // unsigned one: 32 elements give 96, 160 elements give -32.
    param::Transaction guard;
    return 128 - qint64(probe()->nbElements->get().value());
}

Probe::FirstElement::TType Probe::FirstElement::max() const
{
    // Clamps at 0 because the leaf is unsigned. A maximum of 0 can therefore mean an exact fit or
    // too many elements, and isInRange() goes back to the sign of pinsLeft() to tell them apart.
    return TType(unsigned(std::max<qint64>(0, pinsLeft())));
}

bool Probe::FirstElement::isInRange(const TType& value) const
{
    // More elements than pins: no first pin fits.
    if (pinsLeft() < 0)
        return false;
    return LeafInput::isInRange(value);
}

// The start pin is a matter of sharing the connector, so it can be edited only when the list holds
// more than one phased array probe. Without a list there is nobody to share with.
bool Probe::FirstElement::isEnabled(const Param* child) const
{
    if (!child) {
        const Probe* p = probe();
        if (p->isMono())
            return false;
        const ProbeList* list = p->probeList();
        if (!list || list->paProbeCount() <= 1)
            return false;
    }
    return LeafInput::isEnabled(child);
}

bool Probe::FirstElement::isShown() const
{
    return !probe()->isMono() && LeafInput::isShown();
}

void Probe::FirstElement::notifyDependencyAffected(const Param* dependency)
{
    // A phased array probe that is alone goes back to pin 0, for the leaf is disabled then and the
    // user could not correct a leftover offset. The constructor makes this leaf depend on the
    // list, so removal of the second probe leads here.
    const Probe* p = probe();
    const ProbeList* list = p->probeList();
    if (!p->isMono() && (!list || list->paProbeCount() < 2))
        preset(*this, 0u);
    LeafInput::notifyDependencyAffected(dependency);
}

Probe::Dimension::Dimension(Probe* probe, const QString& name, int dimension)
    : Child(probe, name, true)
    , m_dimension(dimension)
{}

// Computes the outer size of the probe along one dimension: an offset at both ends, the gaps
// between elements, and the elements themselves.
bool Probe::Dimension::recalculate() const
{
    const Probe* p = probe();
    const bool first = m_dimension == 1;
    const double n = first ? p->nbElementsDim1->get().value() : p->nbElementsDim2->get().value();
    // The casts give both branches of the conditional operator a common pointer type, which the
    // two unrelated leaf classes would not have by themselves.
    const double s = (first ? static_cast<SizeLeaf*>(p->elementSizeDim1) : p->elementSizeDim2)->get().value();
    const double pitch = (first ? static_cast<SizeLeaf*>(p->elementPitchDim1) : p->elementPitchDim2)->get().value();
    const double o = (first ? static_cast<SizeLeaf*>(p->elementOffsetDim1) : p->elementOffsetDim2)->get().value();
    // With 32 elements of 0.762 at a pitch of 0.8 and an offset of 3.2 this is 6.4 + 31 * 0.038 +
    // 32 * 0.762 = 31.962. A single element has no gaps, so the pitch drops out, and with an
    // offset of 0 the result is the element size.
    storedValue() = TType(2 * o + (n - 1) * (pitch - s) + n * s);
    return true;
}

Probe::Width::~Width() = default;
Probe::Length::~Length() = default;

Probe::ElementLayout::~ElementLayout() = default;
ZOR_PARAM_TEXTS_DEFINE(Probe::ElementLayout, LeafInput, layoutTexts)

bool Probe::ElementLayout::isEnabled(const Param* child) const
{
    if (!child && probe()->isMono())
        return false;
    return LeafInput::isEnabled(child);
}

bool Probe::ElementLayout::isInRange(const TType& value) const
{
    const int v = int(value.value());
    // Layout values above 1 exist for matrix probes alone, so they are refused here even though
    // they lie within the general limits.
    if (probe()->classType() != 2 && v > 1)
        return false;
    return v >= int(min().value()) && v <= int(max().value());
}

// ---------------------------------------------------------------------------------------------------------------
// Element activation mask

Probe::ElementActMask::Bit::Bit(ElementActMask* mask, const QString& name, int index)
    : LeafOutput(mask, name)
    , m_mask(mask)
    , m_index(index)
{
    // Makes the mask the source of this bit, so the bit is recomputed when the mask changes. It
    // holds no state that could differ from the mask for long.
    addInput(mask);
}

Probe::ElementActMask::Bit::~Bit() = default;

QString Probe::ElementActMask::Bit::uiNameShort() const
{
    // The index counts from 0 while the user counts elements from 1.
    return QCoreApplication::translate("Parameter::Bit", "Ele. %1 Active").arg(m_index + 1);
}

QString Probe::ElementActMask::Bit::uiNameLong() const
{
    return QCoreApplication::translate("Parameter::Bit", "Element %1 Active").arg(m_index + 1);
}

QString Probe::ElementActMask::Bit::helpString() const
{
    return LeafOutput::helpString();
}

QString Probe::ElementActMask::Bit::helpFile() const
{
    return LeafOutput::helpFile();
}

Probe::ElementActMask::Bit::WidgetProps Probe::ElementActMask::Bit::widgetProperties() const
{
    return WidgetProps(WP_SHORTMENU_VISIBLE | WP_PLAYMODE_ENABLED);
}

bool Probe::ElementActMask::Bit::recalculate() const
{
    storedValue() = TType(m_mask->get().test(std::size_t(m_index)));
    return true;
}

bool Probe::ElementActMask::Bit::isEnabled(const Param* /*child*/) const
{
    // The mask always has 128 bits, but the probe may have fewer elements. With 32 elements the
    // bits with index 32 and above are disabled, though they keep their value in the mask.
    param::Transaction guard;
    return unsigned(m_index) < m_mask->m_probe->nbElements->get().value();
}

bool Probe::ElementActMask::Bit::isUiEnabled() const
{
    return isEnabled();
}

// A write to a bit goes to the mask, which owns the data; the bit's own value follows through
// recalculate(). An unchanged state returns before the session sync is requested.
bool Probe::ElementActMask::Bit::setValue(const TType& value)
{
    param::Transaction guard;
    const bool active = bool(value);
    if (m_mask->get().test(std::size_t(m_index)) == active)
        return false;
    File::requestSessionSync(m_mask);
    // Works on a copy and stores it in one go, so that the mask sees the new pattern as one value
    // and compares it with the old one.
    Bits bits = m_mask->get();
    bits.set(std::size_t(m_index), active);
    return m_mask->store(bits);
}

Probe::ElementActMask::ElementActMask(Probe* probe, const QString& name)
    : Input(probe, name, Bits().set())
    , m_probe(probe)
{
    // The mask starts with all 128 bits set, so new elements are active when the element count
    // grows. The bit objects are created once for the full width and enabled by count, not created
    // and destroyed with it.
    param::Transaction guard;
    m_bits.reserve(128);
    for (int i = 0; i < 128; ++i)
        m_bits.append(new Bit(this, QStringLiteral("ele%1active").arg(i + 1), i));
}

Probe::ElementActMask::~ElementActMask()
{
    // The bits were created with new and are deleted here, while the mask they point to still
    // exists. Each pointer leaves the vector before its object dies, so the vector does not hold a
    // dangling entry.
    param::Transaction guard;
    while (!m_bits.isEmpty())
        delete m_bits.takeLast();
}

ZOR_PARAM_TEXTS_DEFINE(Probe::ElementActMask, Input, maskTexts)

unsigned Probe::ElementActMask::elementVersion() const
{
    // Version 2 is the text form written below; fromElement() sends version 1 to the reader for
    // words.
    return 2;
}

bool Probe::ElementActMask::store(const Bits& bits)
{
    param::Transaction guard;
    // An equal pattern is not stored again, so loading the same mask does not count as a change.
    if (bits == get())
        return false;
    return setValue(bits);
}

int Probe::ElementActMask::validate(QString& reason) const
{
    param::Transaction guard;
    // A probe without active elements cannot send or receive anything, so it is reported as
    // invalid. The text is appended, which keeps reasons already collected.
    if (get().any())
        return 1;
    if (!reason.isNull())
        reason += QCoreApplication::translate("Parameter::ElementActMask", "All elements of the probe are disabled");
    return 0;
}

QDomElement Probe::ElementActMask::toElement(param::ParamDoc& document) const
{
    param::Transaction guard;
    QDomElement element = Param::toElement(document);
    // std::bitset writes its highest bit first, so the last character of the text is element 1.
    // fromElement() has to read it in the same direction.
    element.appendChild(document.createTextNode(QString::fromStdString(get().to_string())));
    return element;
}

void Probe::ElementActMask::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    if (versionAttribute(element) == 1) {
        fromElementVersion1(element);
        return;
    }
    const QString text = element.lastChild().toText().data().trimmed();
    // Stops the loading with an exception that names the probe. store() is the last step of this
    // method, so a refused text leaves the current mask untouched.
    const auto refuse = [&](const QString& why) {
        throw zor::Exception(QStringLiteral("%1: the element activation mask %2").arg(m_probe->objectName(), why),
                             zor::Exception::StorageError);
    };
    if (text.size() > 128)
        refuse(QStringLiteral("has more than 128 elements"));
    Bits bits;
    // Reads from the right: "011" activates elements 1 and 2. A text shorter than 128 characters
    // leaves the higher elements inactive, and an empty text gives a mask without any bit.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(text.size() - 1 - i);
        if (c == QLatin1Char('1'))
            bits.set(std::size_t(i));
        else if (c != QLatin1Char('0'))
            refuse(QStringLiteral("holds \"%1\", not '0' or '1'").arg(c));
    }
    // A mono probe has one element, and switching it off would leave the probe useless, so an
    // empty mask is read as fully active. A phased array keeps its empty mask and is reported by
    // validate().
    if (bits.none() && m_probe->isBuiltMono())
        bits.set();
    store(bits);
}

// Reads the mask from up to four child elements holding 32 bits each, lowest elements first.
void Probe::ElementActMask::fromElementVersion1(const QDomElement& element)
{
    param::Transaction guard;
    // Starts from the present mask, so words that are absent from the element leave their 32 bits
    // as they are.
    Bits bits = get();
    int word = 0;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // Checked before the word is used, because a fifth word would address bits from 128 on,
        // beyond the end of the mask.
        if (word == 4) {
            throw zor::Exception(
                QStringLiteral("%1: the element activation mask has more than four words").arg(m_probe->objectName()),
                zor::Exception::StorageError);
        }
        bool ok = false;
        // A missing attribute, a negative number and one that does not fit an unsigned int all
        // clear the flag and end in the exception below, not in a silent 0.
        const uint value = child.attribute(QStringLiteral("leafValue")).toUInt(&ok);
        if (!ok) {
            throw zor::Exception(QStringLiteral("%1: the element activation mask word \"%2\" is not a number")
                                     .arg(m_probe->objectName(), child.attribute(QStringLiteral("leafValue"))),
                                 zor::Exception::StorageError);
        }
        // Bit j of word w belongs to index 32 * w + j: bit 0 of the second word is index 32, shown
        // to the user as element 33.
        for (int j = 0; j < 32; ++j)
            bits.set(std::size_t(32 * word + j), (value >> j) & 1u);
        ++word;
    }
    if (bits.none() && m_probe->isBuiltMono())
        bits.set();
    store(bits);
}

// ---------------------------------------------------------------------------------------------------------------
// Name and selection

Probe::Name::~Name() = default;
ZOR_PARAM_TEXTS_DEFINE(Probe::Name, LeafOutput, probeNameTexts)

bool Probe::Name::recalculate() const
{
    Probe* p = probe();
    // Without a probe there is nothing to build the name from; false says that no value was
    // computed.
    if (!p)
        return false;
    const QString index = QString::number(p->index.get().value());
    QString separator;
    QString userType;
    // The type is appended only when it is one a user could choose. A matrix probe is not offered,
    // so the probe with index 1 is then called just "P1", with neither separator nor type.
    if (p->userType.isValid() && p->userType.isOffered(p->userType.get())) {
        separator = QStringLiteral(" - ");
        userType = p->userType.contentsString();
    }
    // Passing the three parts in one call replaces the markers in a single pass, so a percent sign
    // within the type text is not taken for another marker.
    storedValue() = TType(QCoreApplication::translate("Parameter::Name", "P%1%2%3").arg(index, separator, userType));
    return true;
}

Probe::ItemSelection::ItemSelection(param::Param* parent, const QString& name, param::ParamList* list, int filter,
                                    bool allowEmpty)
    : param::ParamListT<Probe>::ItemSelection(parent, name, list, allowEmpty)
    , m_filter(filter)
{
    // The default is chosen in the body, after m_filter is set. The base constructor could not
    // reach this class's acceptsItem(), so it could not have applied the filter.
    param::Transaction guard;
    if (targetList() && !allowEmpty)
        setValue(defaultValue());
}

Probe::ItemSelection::~ItemSelection() = default;
ZOR_PARAM_TEXTS_DEFINE(Probe::ItemSelection, param::ParamListT<Probe>::ItemSelection, selectionTexts)

bool Probe::ItemSelection::acceptsItem(Probe* probe) const
{
    // Three filter numbers stand for groups: 6 accepts any probe, 7 mono probes and 8 phased array
    // probes. Any other number is compared with the probe's user type itself.
    switch (m_filter) {
    case 6:
        return true;
    case 7:
        return probe->isMono();
    case 8:
        return !probe->isMono();
    default: {
        param::Transaction guard;
        return int(probe->userType.get().value()) == m_filter;
    }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The group

Probe::Probe(param::Param* parent, const QString& key, bool mono)
    : PolymorphicParamGroup(parent, key)
    , m_mono(mono)
    , index(this, QStringLiteral("index"))
    , type(this, QStringLiteral("type"))
    , isMonoDualCrystal(this, QStringLiteral("isMonoDualCrystal"), BaseType<bool>(false))
    , shape(this, QStringLiteral("shape"))
    , userType(this, QStringLiteral("userType"))
    , connector(this, QStringLiteral("connector"))
    , manufacturer(this, QStringLiteral("manufacturer"))
    , frequency(this, QStringLiteral("frequency"), datatype::Frequency(5000000), true)
    , model(this, QStringLiteral("model"))
    , serial(this, QStringLiteral("serial"))
    , lastCalibration(this, QStringLiteral("lastCalibration"))
{
    // While this constructor runs, the virtual functions answer as the base class does, so
    // isMono() is false and classType() is 0 for every kind. What depends on the real kind uses
    // the mono argument here, and the derived constructors correct the rest.
    param::Transaction guard;
    isMonoDualCrystal.addDependency(&type);
    shape.addDependency(&type);
    userType.addInput(&isMonoDualCrystal);
    userType.addInput(&shape);
    userType.addInput(&type);
    // A leaf's base constructor cannot call the leaf's own defaultValue(), so the default is
    // stored once the leaf is complete. The pulse leaves below are treated alike.
    preset(manufacturer, manufacturer.defaultValue());

    // The pulse type has to exist before the pulse width gets its default, because that default
    // reads the pulse type through the probe.
    pulseType = new ::PulseType(this, QStringLiteral("pulseType"));
    preset(*pulseType, pulseType->defaultValue());
    pulseWidth = new PulseWidth(this, QStringLiteral("pulseWidth"));
    pulseWidth->addDependency(&frequency);
    pulseWidth->addDependency(pulseType);
    preset(*pulseWidth, pulseWidth->defaultValue());

    elementSizeDim1 = new ElementSizeDim1(this, QStringLiteral("elementSizeDim1"), datatype::Length(0.762), true);
    elementSizeDim2 = new ElementSizeDim2(this, QStringLiteral("elementSizeDim2"), datatype::Length(12), true);
    elementSizeDim2->addDependency(&type);
    const double offset1 = mono ? 0 : 3.2;
    const double offset2 = mono ? 0 : 8.6;
    elementOffsetDim1 =
        new ElementOffsetDim1(this, QStringLiteral("elementOffsetDim1"), datatype::Length(offset1), true);
    elementOffsetDim1->addDependency(&type);
    elementOffsetDim2 =
        new ElementOffsetDim2(this, QStringLiteral("elementOffsetDim2"), datatype::Length(offset2), true);
    elementOffsetDim2->addDependency(&type);
    elementPitchDim1 = new ElementPitchDim1(this, QStringLiteral("elementPitchDim1"), datatype::Length(0.8), true);
    elementPitchDim1->addDependency(elementSizeDim1);
    elementPitchDim1->addDependency(&type);
    // Starts at the element size, which is the lowest pitch allowed, so the size leaf must be
    // created first.
    elementPitchDim2 = new ElementPitchDim2(this, QStringLiteral("elementPitchDim2"), elementSizeDim2->get(), true);
    elementPitchDim2->addDependency(elementSizeDim2);
    elementPitchDim2->addDependency(&type);
    nbElementsDim1 = new NbElementsDim1(this, QStringLiteral("nbElementsDim1"), BaseType<unsigned int>(32u));
    nbElementsDim1->addDependency(&type);
    nbElementsDim2 = new NbElementsDim2(this, QStringLiteral("nbElementsDim2"), BaseType<unsigned int>(2u));
    nbElementsDim2->addDependency(&type);
    nbElements = new NbElements(this, QStringLiteral("nbElements"));
    nbElements->addInput(nbElementsDim1);
    nbElements->addInput(nbElementsDim2);
    firstElement = new FirstElement(this, QStringLiteral("firstElement"), datatype::Index(0u), true);
    // A change in the list can add or remove a second phased array probe, which decides whether
    // the start pin is free or goes back to 0. A probe without a parent has no such input.
    if (param::Param* list = parentParam())
        firstElement->addDependency(list);
    firstElement->addDependency(nbElements);
    firstElement->addDependency(&type);
    width = new Width(this, QStringLiteral("width"));
    // Width is measured along dimension 2 and length along dimension 1. All four leaves read by
    // Dimension::recalculate() must be inputs, or the size would go stale.
    for (param::Param* input :
         {static_cast<param::Param*>(nbElementsDim2), static_cast<param::Param*>(elementSizeDim2),
          static_cast<param::Param*>(elementPitchDim2), static_cast<param::Param*>(elementOffsetDim2)})
        width->addInput(input);
    length = new Length(this, QStringLiteral("length"));
    for (param::Param* input :
         {static_cast<param::Param*>(nbElementsDim1), static_cast<param::Param*>(elementSizeDim1),
          static_cast<param::Param*>(elementPitchDim1), static_cast<param::Param*>(elementOffsetDim1)})
        length->addInput(input);
    elementLayout = new ElementLayout(this, QStringLiteral("elementLayout"));
    elementLayout->addDependency(&type);
    elementActMask = new ElementActMask(this, QStringLiteral("elementActMask"));

    wedgePos = new WedgePosition(this, QStringLiteral("wedgePos"));
    flcProbeWedge3D = new ::FlcProbeWedge3D(this, QStringLiteral("flcProbeWedge3D"));
    // The part's shape influences the geometry on the wedge, but a probe can also exist outside a
    // configuration. It then simply goes without this input.
    try {
        flcProbeWedge3D->addInput(&Config::configOf(this)->part().partGeometry);
    } catch (const Config::NotOnConfigException&) {
    }
    // These inputs cover the leaves that fillFlcProbe() reads, besides the mask and the wedge
    // position. A leaf newly read there has to be added here too, otherwise a change to it would
    // leave the old geometry in place.
    for (param::Param* input : std::initializer_list<param::Param*>{
             &userType, nbElements, elementSizeDim1, elementSizeDim2, elementLayout, elementActMask, nbElementsDim1,
             elementPitchDim1, elementOffsetDim1, nbElementsDim2, elementPitchDim2, elementOffsetDim2, &frequency,
             &wedgePos->rotationX, &wedgePos->rotationY, &wedgePos->rotationZ, &wedgePos->translateX,
             &wedgePos->translateY, &wedgePos->translateZ})
        flcProbeWedge3D->addInput(input);

    name = new Name(this, QStringLiteral("name"));
    name->addInput(&index);
    name->addInput(&userType);
    wedgeHolder = new param::PolyParamHolder<Wedge>(this, QStringLiteral("wedge"));
    // Added apart from the list above because the holder is created later. A change of wedge then
    // leads to a new geometry.
    flcProbeWedge3D->addInput(wedgeHolder);
    addDependency(name);
    wedgePos->rewire();
    preset(wedgePos->rotationZ, wedgePos->rotationZ.defaultValue());
    invalidateType();
    markAffected();
}

Probe::~Probe()
{
    // Deletes in the exact reverse order of creation, so that a leaf which reads others goes
    // before the ones it reads. A leaf added to the constructor needs its place in this sequence.
    // The leaves held as direct members are destroyed after this body.
    param::Transaction guard;
    delete wedgeHolder;
    delete name;
    delete flcProbeWedge3D;
    delete wedgePos;
    delete elementActMask;
    delete elementLayout;
    delete length;
    delete width;
    delete firstElement;
    delete nbElements;
    delete nbElementsDim2;
    delete nbElementsDim1;
    delete elementPitchDim2;
    delete elementPitchDim1;
    delete elementOffsetDim2;
    delete elementOffsetDim1;
    delete elementSizeDim2;
    delete elementSizeDim1;
    delete pulseWidth;
    delete pulseType;
}

void Probe::invalidateType()
{
    // Called again by the constructor of each derived kind. An object changes its dynamic type as
    // construction proceeds, so whatever was computed from the virtual functions in the base
    // constructor is out of date by then.
    param::Transaction guard;
    type.invalidate();
    type.markAffected();
}

ProbeList* Probe::probeList() const
{
    // Null when the parent is missing or is not a probe list, which callers have to expect. The
    // const_cast is there because parentParam() is not called on the const object.
    return dynamic_cast<ProbeList*>(const_cast<Probe*>(this)->parentParam());
}

QString Probe::uiNameShort() const
{
    param::Transaction guard;
    return name->get();
}

void Probe::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    // Newer elements, and phased array probes of any version, already have the layout the base
    // class reads.
    if (versionAttribute(element) > 2 || !m_mono) {
        PolymorphicParamGroup::fromElement(element);
        return;
    }
    // Mono probes of those versions kept their side offset in the probe; it belongs to the wedge's side distance.
    QDomElement copy = element.cloneNode(true).toElement();
    // QDom nodes are handles to shared data, so the conversion works on a deep copy and the
    // caller's document stays unchanged. The offset along dimension 1 is dropped without being
    // carried over.
    const QDomElement offset1 = copy.firstChildElement(QStringLiteral("elementOffsetDim1"));
    if (!offset1.isNull())
        copy.removeChild(offset1);
    double offset = 0;
    const QDomElement offset2 = copy.firstChildElement(QStringLiteral("elementOffsetDim2"));
    if (!offset2.isNull()) {
        // This offset is kept and added to the wedge's side distance: an offset of 3.5 and a
        // distance of 20 give 23.5. An absent or unreadable number counts as 0.
        offset = offset2.attribute(QStringLiteral("leafValue"), QStringLiteral("0.0")).toDouble();
        copy.removeChild(offset2);
    }
    // firstChildElement() on a null element gives another null element, so the chain needs no
    // checks between its steps. An element without a wedge or without that distance ends in the
    // isNull() test.
    QDomElement side = copy.firstChildElement(QStringLiteral("wedge"))
                           .firstChildElement()
                           .firstChildElement(QStringLiteral("probeSideDistance"));
    if (!side.isNull()) {
        const double distance = side.attribute(QStringLiteral("leafValue"), QStringLiteral("0.0")).toDouble();
        // Writes six significant digits, so 123.4567 becomes 123.457.
        side.setAttribute(QStringLiteral("leafValue"), QString::number(distance + offset, 'g', 6));
    }
    // The copy has lost the offsets of the older layout, so it must no longer carry the older
    // version number.
    copy.setAttribute(QStringLiteral("ver"), QStringLiteral("3"));
    PolymorphicParamGroup::fromElement(copy);
}

int Probe::validate(QString& reason) const
{
    param::Transaction guard;
    // A product switches off a kind of probe by a scan limit of 0. Without an entry in the profile
    // the limits are taken as 4 and 2, so both kinds are accepted.
    const bool mono = isMono();
    if (!mono && profileNumber(this, QStringLiteral("limitsPA/scanQtyMax"), 4) == 0) {
        if (!reason.isNull())
            reason += QCoreApplication::translate("Product", "This product does not support Phased Array setups.");
        return 0;
    }
    if (mono && profileNumber(this, QStringLiteral("limitsUT/scanQtyMax"), 2) == 0) {
        if (!reason.isNull())
            reason += QCoreApplication::translate("Product", "This product does not support Mono Element setups.");
        return 0;
    }
    return 1;
}

param::TransformStack Probe::transform(param::Context context) const
{
    // wedge() throws when the holder is empty. The error is logged and the identity returned, so
    // callers get a usable transform and have no exception to handle for this case.
    try {
        return wedge()->probeTransform(context);
    } catch (const Wedge::WedgeNotFoundException&) {
        HLogger::error(QStringLiteral(
            "virtual const zor::param::TransformStack zor::config::Probe::transform(zor::param::Context) "
            "const could not get my wedge object"));
        return param::TransformStack::identity();
    }
}

unsigned Probe::elementVersion() const
{
    return 4;
}

int Probe::classType() const
{
    // The derived kinds give their own number, and 0 is left for the plain base. Much of this code
    // branches on it: 2 is the matrix, 4 the circular mono probe.
    return 0;
}

bool Probe::fillFlcProbe(flc::ProbeSetup& setup) const
{
    param::Transaction guard;
    // All listed leaves are checked before the first field is written, so a false result leaves
    // the setup exactly as the caller passed it.
    for (const param::Param* leaf : std::initializer_list<const param::Param*>{
             nbElements, elementSizeDim1, elementSizeDim2, elementLayout, nbElementsDim1, elementPitchDim1,
             elementOffsetDim1, elementOffsetDim2, nbElementsDim2, elementPitchDim2, &frequency}) {
        if (!leaf->isValid())
            return false;
    }
    setup.userType = qint32(userType.get().value());
    setup.nbElements = nbElements->get().value();
    setup.nbElementsDim1 = nbElementsDim1->get().value();
    setup.nbElementsDim2 = nbElementsDim2->get().value();
    // The library takes the free space between elements, not the pitch: 0.8 - 0.762 gives 0.038.
    setup.gapDim1 = elementPitchDim1->get().value() - elementSizeDim1->get().value();
    setup.gapDim2 = elementPitchDim2->get().value() - elementSizeDim2->get().value();
    setup.elementSizeDim1 = elementSizeDim1->get().value();
    setup.elementSizeDim2 = elementSizeDim2->get().value();
    setup.elementOffsetDim1 = elementOffsetDim1->get().value();
    setup.elementOffsetDim2 = elementOffsetDim2->get().value();
    // Converts to megahertz, so 5000000 becomes 5.
    setup.frequency = frequency.get().value() / 1000000;
    setup.elementLayout = qint32(elementLayout->get().value());
    return true;
}

bool Probe::isCurrentVersion(unsigned version) const
{
    return version == elementVersion();
}

bool Probe::isMono() const
{
    // The mono kinds answer differently, but only from their own constructors onwards; during the
    // base constructor this version is the one that runs.
    return false;
}

bool Probe::is2d() const
{
    return classType() == 2;
}

bool Probe::isNamed(const QString& probeName) const
{
    return objectName() == probeName;
}

Wedge* Probe::wedge() const
{
    param::Transaction guard;
    // Callers get an exception and not a null pointer when there is no wedge, and have to be ready
    // for it, as transform() is.
    if (!wedgeHolder || wedgeHolder->children().isEmpty())
        throw Wedge::WedgeNotFoundException(objectName());
    return (*wedgeHolder)[0u];
}

math::Point3d Probe::lastElementOnCurvedContact() const
{
    // Projects the centre of the last element onto the curved contact surface, along the line from
    // the centre of curvature. All of it happens in the x-z plane, and y is passed through.
    param::Transaction guard;
    const QVector<flc::ElementGeometry>& elements = flcProbeWedge3D->get().elements;
    // The geometry is empty after a failed build, and last() must not be called on an empty
    // vector.
    if (elements.isEmpty()) {
        throw zor::Exception(path() +
                                 QStringLiteral(".lastElementOnCurvedContact(): the probe has no element geometry"),
                             zor::Exception::Misuse);
    }
    const flc::ElementGeometry& last = elements.last();
    const math::Point3d p = last.centre;
    const double radius = Config::configOf(this)->part().radius.get().value();
    // The circle passes through both ends of the wedge, (0, 0) and (2h, 0), so its centre is (h,
    // k) with k from Pythagoras. A radius of 50 and a wedge length of 60 give h = 30 and k = 40.
    // This presumes a radius of at least half the wedge length.
    const double h = wedge()->length.get().value() / 2;
    const double k = std::sqrt(radius * radius - h * h);
    const double d = std::sqrt((p.x() - h) * (p.x() - h) + (p.z() - k) * (p.z() - k));
    // Stretches or shrinks the distance from the centre to the radius. With radius 50 and centre
    // (30, 40), an element at x = 30 and z = -20 has d = 60 and m = 50 / 60, which gives z = 40 -
    // 50 = -10.
    const double m = radius / d;
    return math::Point3d(h + m * (p.x() - h), p.y(), k + m * (p.z() - k));
}

const QString& Probe::classNameOf(const ProbeClassValue& value)
{
    return PolymorphicParamGroup::classNameOf(value);
}

// ---------------------------------------------------------------------------------------------------------------
// The kinds

Probe1d::Probe1d(param::Param* parent, const QString& name)
    : Probe1d(parent, name, false)
{}

// Also serves as the base of the mono kinds, which pass true, so that the Probe constructor knows
// the kind before the virtual functions can tell it.
Probe1d::Probe1d(param::Param* parent, const QString& name, bool mono)
    : Probe(parent, name, mono)
{
    param::Transaction guard;
    // The base starts with two rows; a linear probe has one. The pitch between rows then has no
    // meaning and goes to 0, which its minimum permits while the leaf is disabled.
    preset(*nbElementsDim2, 1u);
    elementPitchDim2->setValue(datatype::Length(0));
    invalidateType();
    markAffected();
}

Probe1d::~Probe1d() = default;

Probe2d::Probe2d(param::Param* parent, const QString& name)
    : Probe(parent, name, false)
{
    param::Transaction guard;
    preset(*nbElementsDim2, 2u);
    invalidateType();
    markAffected();
}

Probe2d::~Probe2d() = default;

ProbeMono::ProbeMono(param::Param* parent, const QString& name)
    : Probe1d(parent, name, true)
{
    param::Transaction guard;
    // The name shown to the user contains the connector, so a change of connector has to reach the
    // probe as well.
    addDependency(&connector);
    // Reduces the array to a single element: one column here and one row from Probe1d. The pitch
    // and the start pin lose their meaning with it and are set to 0.
    preset(*nbElementsDim1, 1u);
    preset(*elementPitchDim1, 0.0);
    preset(*firstElement, 0u);
    invalidateType();
    markAffected();
}

ProbeMono::~ProbeMono() = default;

QString ProbeMono::uiNameShort() const
{
    param::Transaction guard;
    // Adds the label of the connector to the name, for instance "Ch. A" for a dual-crystal probe.
    // The unrestricted list is searched, so that a value out of range can still find its label.
    const QVariant value = QVariant::fromValue(connector.get().value());
    return Probe1d::uiNameShort() + QLatin1Char(' ') +
           param::Leaf::translatedListMember(connector.enumValues(false), value);
}

ProbeMonoCircular::ProbeMonoCircular(param::Param* parent, const QString& name)
    : ProbeMono(parent, name)
{
    param::Transaction guard;
    // Shape::isEnabled() is false for this class, so the shape has to be set here and not left to
    // the user.
    shape.setValue(ProbeShapeValue(enums::Probe::Shape::CIRCULAR));
    addDependency(elementSizeDim1);
    invalidateType();
    // Called by hand to bring the two sizes together at once; otherwise dimension 2 would keep its
    // initial 12 beside a diameter of 0.762 until the first change.
    notifyDependencyAffected(elementSizeDim1);
}

ProbeMonoCircular::~ProbeMonoCircular() = default;

void ProbeMonoCircular::notifyDependencyAffected(const Param* dependency)
{
    // Keeps the second size equal to the diameter. This happens before the base class passes the
    // notification on, so what follows already sees both sizes agree. Because preset() ignores
    // equal values, notifications from other sources change nothing.
    preset(*elementSizeDim2, elementSizeDim1->get().value());
    ProbeMono::notifyDependencyAffected(dependency);
}

} // namespace zor::config
