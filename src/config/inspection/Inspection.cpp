/*
 * Builds the inspection node of a configuration with its leaves, and ties them to the selected
 * hardware. The hardware selection is the hub: the data resolution and the active channel count
 * are calculated from its item, and selectedDevice() hands the same item to code elsewhere in the
 * tree. Both selections react to a notification by trying their default value or by checking that
 * their item still exists. Outputs that cannot find their item store a fixed fallback instead of
 * letting the exception through. Loading passes through fromElement(), which adapts older elements
 * before the children read them.
 */
#include "config/inspection/Inspection.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/InspectionDevFeatSel.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "device/Device.h"
#include "device/List.h"
#include "device/UtList.h"
#include "param/ChildNotFoundException.h"
#include "param/leaf/LeafOutputImpl.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>

#include <algorithm>
#include <cmath>

namespace zor::config {

namespace {

// Turns the exception of a tree without a local device into a null pointer, which the two list
// lookups and the recording device's default test before use.
device::Device* localDevice()
{
    try {
        return device::List::localDevice();
    } catch (const zor::Exception&) {
        return nullptr;
    }
}

// The local device's descriptions; none outside a tree with a local device.
param::ParamList* localUtList()
{
    device::Device* local = localDevice();
    return local ? local->ut : nullptr;
}

// Null without a local device, in which case the recording device selection is built without a
// target list.
param::ParamList* localStorageList()
{
    device::Device* local = localDevice();
    return local ? local->storage : nullptr;
}

// Names the leaf that RecordingDeviceReady::recalculate() reads from the selected storage. If that
// method reads another leaf, this path has to change with it, or the subscription follows the
// wrong one.
const QStringList& lowDiskSpacePaths()
{
    static const QStringList paths{QStringLiteral("lowDiskSpace")};
    return paths;
}

// The path form of pa->activeChannelQty, which PaAllowedActiveChannelQty::recalculate() reads from
// the selected hardware; the two have to stay in step.
const QStringList& activeChannelQtyPaths()
{
    static const QStringList paths{QStringLiteral("pa/activeChannelQty")};
    return paths;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Device

Inspection::Device::Device(Inspection* inspection, const QString& name)
    : ItemSelection(inspection, name, localUtList())
    , m_inspection(inspection)
{
    param::Transaction guard;
    // defaultValue() and acceptsItem() both rely on the product's profile ids, so a change of the
    // product map has to reach notifyDependencyAffected().
    addDependency(&inspection->config()->productMap());
    // The default is set here and not by the base constructor: while ItemSelection is being built,
    // a virtual call does not reach this class's defaultValue(), and m_inspection is not set yet.
    setValue(defaultValue());
}

Inspection::Device::~Device() = default;

// Keeps the product's hardware ids between calls and reads them again only when the map has a
// newer stamp. With a list read at stamp 12, a map still at 12 returns the kept list, and a map at
// 15 replaces it. The returned reference is to the member, so a later call can change what the
// caller sees through it.
const QStringList& Inspection::Device::hardwareProfileIds() const
{
    param::Transaction guard;
    const Config::ProductMap& map = m_inspection->config()->productMap();
    // The value is fetched before the stamp, so that if get() itself moves the stamp, the moved
    // one is recorded below.
    const ProductMapValue values = map.get();
    const quint64 stamp = map.lastModified(false, false);
    // The flag forces the first reading, whatever the stamps are; after that only a strictly
    // greater stamp counts as a change.
    if (!m_profileIdsRead || stamp > m_profileIdsStamp) {
        const QVariant ids = values.value(QStringLiteral("hwprofiles"));
        // A missing key gives a list of one built-in id. A key that holds an empty list stays
        // empty, and then no hardware is matched by its id.
        m_profileIds = ids.isValid() ? ids.toStringList() : QStringList{QStringLiteral("arvix1664")};
        m_profileIdsStamp = stamp;
        m_profileIdsRead = true;
    }
    return m_profileIds;
}

// Chooses in three steps: the first item of type HARDWARE, else the first profile id that some
// item carries, else the first item of the list. With no HARDWARE item, profile ids B, A and items
// carrying A, B in that order, the item with id B is chosen although it is second in the list. The
// result is an empty name when there is no list, no item, or a leaf that cannot be read.
Inspection::Device::TType Inspection::Device::defaultValue() const
{
    param::Transaction guard;
    // A list on death row is treated like a missing one, so that its items are no longer touched.
    const param::ParamList* list = targetList();
    if (!list || list->isOnDeathRow())
        return TType(QString());
    try {
        // The cast relies on the constructor, which hands in the local device's ut list as the
        // target list.
        const auto* uts = static_cast<const param::ParamListT<device::UT>*>(list);
        const auto items = uts->children();
        if (items.isEmpty())
            return TType(QString());
        // Starting from the first item keeps the pointer non-null; the type test after the loop
        // then tells whether real hardware was found or this is still the fallback.
        const device::UT* preferred = items.at(0);
        for (const device::UT* ut : items) {
            if (ut->type->get().value() == enums::Device::Type::HARDWARE) {
                preferred = ut;
                break;
            }
        }
        if (preferred->type->get().value() == enums::Device::Type::HARDWARE)
            return TType(preferred->objectName());
        // The product's order decides, not the device list's.
        for (const QString& id : hardwareProfileIds()) {
            // When several items carry the same id, the first one in the list wins.
            for (const device::UT* ut : items) {
                if (ut->hwId->get().value() == id)
                    return TType(ut->objectName());
            }
        }
        return TType(preferred->objectName());
    } catch (const zor::Exception&) {
        // An exception would otherwise leave through the constructor, a notification or the
        // loading of a document, all of which call this method.
        return TType(QString());
    }
}

// Accepts an item in two stages: it must be known to the product by id or be of type OFFLINE, and
// it must not be held by another file.
bool Inspection::Device::acceptsItem(device::UT* ut) const
{
    param::Transaction guard;
    // An OFFLINE description passes whatever its id is; for the other types the id has to be in
    // the product's list.
    const bool known = hardwareProfileIds().contains(ut->hwId->get().value()) ||
                       ut->type->get().value() == enums::Device::Type::OFFLINE;
    if (!known)
        return false;
    const QString holder = ut->holder->get().value();
    if (holder.isEmpty())
        return true;
    try {
        // The holder is compared by name with the file this selection belongs to. An item held by
        // "a" is accepted in file "a" and refused in file "b", unless "b" has no parent, in which
        // case the holder does not count.
        const File* file = File::fileOf(this);
        return holder == file->objectName() || !file->parentParam();
    } catch (const File::NotOnFileException&) {
        // Outside a file there is no name to compare with the holder, so the item is accepted.
        return true;
    }
}

// Outside analysis, a change of the device list applies the default again, so hardware that has
// just appeared can replace the present selection. In analysis the selection is kept as long as
// its item can still be found. A change of the product map alone does not pick other hardware
// here.
void Inspection::Device::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    if (dependency == targetList() && !m_inspection->config()->analysis().get().value()) {
        // When setValue() returns false, the work is not finished: the present selection still has
        // to be checked against the list below.
        if (setValue(defaultValue()))
            return;
    }
    try {
        // Called only for its exception, which tells that the selected item no longer exists.
        item();
    } catch (const param::ChildNotFoundException&) {
        // The base class handles the notification only when setting the default returned false;
        // otherwise setValue() has already dealt with the change.
        if (!setValue(defaultValue()))
            ItemSelection::notifyDependencyAffected(dependency);
        return;
    }
    // A new product may not take the selected hardware: the product's own transaction checks the selection, which
    // has not changed, so that nothing that depends on it needs telling.
    if (dependency == &m_inspection->config()->productMap())
        markAffected(true);
}

// A normal document carries no hardware name, as toElement() shows, so the value can be empty
// after the base class has read the element. The default of the machine that loads the document
// then takes its place.
void Inspection::Device::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    ItemSelection::fromElement(element);
    if (get().value().isEmpty())
        setValue(defaultValue());
}

QDomElement Inspection::Device::toElement(param::ParamDoc& document) const
{
    // A normal document names no hardware: the machine that opens it chooses its own.
    if (document.role() == param::ParamDoc::normal)
        return Param::toElement(document);
    // Documents of the other roles keep the name, and fromElement() leaves a name that is not
    // empty as it was read.
    return ItemSelection::toElement(document);
}

// ---------------------------------------------------------------------------------------------------------------
// Recording device

Inspection::RecordingDevice::RecordingDevice(Inspection* inspection, const QString& name)
    : ItemSelection(inspection, name, localStorageList())
    , m_inspection(inspection)
{
    param::Transaction guard;
    // Entering or leaving analysis changes what validate() answers, and the dependency also brings
    // the change to notifyDependencyAffected().
    addDependency(&inspection->config()->analysis());
}

Inspection::RecordingDevice::~RecordingDevice() = default;

// The default is the local device's internal storage, by name. It is an empty name when there is
// no local device or when the device has no internal storage.
Inspection::RecordingDevice::TType Inspection::RecordingDevice::defaultValue() const
{
    device::Device* local = localDevice();
    if (!local)
        return TType(QString());
    try {
        return TType(local->storage->internal()->objectName());
    } catch (const param::ChildNotFoundException&) {
        return TType(QString());
    }
}

// During analysis the selected medium is not checked at all: the answer is 2 even if the item no
// longer exists. Otherwise ItemSelection decides.
int Inspection::RecordingDevice::validate(QString& reason) const
{
    param::Transaction guard;
    if (m_inspection->config()->analysis().get().value())
        return 2;
    return ItemSelection::validate(reason);
}

// Whatever the notification is about, the selection is first put back to the default. A medium
// chosen by the user therefore does not outlast a change of the analysis state.
void Inspection::RecordingDevice::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    if (!setValue(defaultValue()))
        ItemSelection::notifyDependencyAffected(dependency);
}

// As with the hardware, an element that leaves the value empty leads to the default of the present
// machine.
void Inspection::RecordingDevice::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    ItemSelection::fromElement(element);
    if (get().value().isEmpty())
        setValue(defaultValue());
}

// Writes the selection only for the replacement and debug roles. Callers with another role get a
// null QDomElement, so they cannot count on an element to add attributes to.
QDomElement Inspection::RecordingDevice::toElement(param::ParamDoc& document) const
{
    // The medium belongs to the machine, not to the set-up.
    const param::ParamDoc::RoleE role = document.role();
    if (role == param::ParamDoc::replacement || role == param::ParamDoc::debug)
        return ItemSelection::toElement(document);
    return QDomElement();
}

Inspection::RecordingDeviceReady::RecordingDeviceReady(Inspection* inspection, const QString& name)
    : LeafOutput(inspection, name)
    , m_inspection(inspection)
{
    param::Transaction guard;
    // The subscription goes through the selection and not to one storage item, because the
    // selected item can change during the life of this leaf.
    inspection->recordingDevice.subscribe(&inputWatcher(), lowDiskSpacePaths());
    // recalculate() does not read the user state, but validate() does; as an input, a change of
    // the state concerns this leaf too.
    addInput(&inspection->config()->userState());
}

Inspection::RecordingDeviceReady::~RecordingDeviceReady()
{
    param::Transaction guard;
    // Undoes the subscription of the constructor. recordingDevice has to be alive at this point,
    // so it must stay declared before this leaf in Inspection: members are destroyed in the
    // reverse order of their declaration.
    m_inspection->recordingDevice.unsubscribe(&inputWatcher());
}

// Ready means that the selected storage does not report low disk space. Without a selected storage
// the leaf holds false, and the method also returns false, unlike DataRes::recalculate(), which
// returns true after its fallback.
bool Inspection::RecordingDeviceReady::recalculate() const
{
    try {
        const device::Storage* storage = m_inspection->recordingDevice.item();
        storedValue() = TType(!storage->lowDiskSpace->get().value());
        return true;
    } catch (const param::ChildNotFoundException&) {
        storedValue() = TType(false);
        return false;
    }
}

// Objects only to the step into recording. With too little space, a change from another user state
// to RECORD gives 0.
int Inspection::RecordingDeviceReady::validate(QString& reason) const
{
    param::Transaction guard;
    const Config::UserState& state = m_inspection->config()->userState();
    // Equal texts mean that the user state is not being changed, and the answer is 2 before the
    // disk space is looked at. Space that runs low while the state stays at RECORD is therefore
    // not refused here.
    if (state.toString() == state.oldValueString())
        return 2;
    if (!get().value() && state.get().value() == enums::UserState::RECORD) {
        // A null string means that the caller wants the verdict without a text. QString tells null
        // from empty, so a caller who wants the text has to pass a string that is at least empty,
        // not a default-constructed one.
        if (!reason.isNull())
            reason = QCoreApplication::translate("Inspection::RecordingDeviceReady",
                                                 "The recording device doesn't have enough free space to continue.");
        return 0;
    }
    return LeafOutput::validate(reason);
}

// ---------------------------------------------------------------------------------------------------------------
// Identification texts and counts

namespace {

// All modes but recording, the short menu and analysis.
constexpr int textFieldFlags = 94;
// QT_TRANSLATE_NOOP only marks the literal for extraction; the constant still holds the source
// text, and the translation has to be looked up when it is used.
const char* const identifiersPage = QT_TRANSLATE_NOOP("Parameter", "help/en/inspection_identifiers.html");

// The first string repeats the context given to the macros below it. Translations are filed under
// their context, so a lookup under a different one finds nothing and returns the source text. The
// same holds for the other tables here.
const ParamTexts jobCustomerNameTexts{
    "Parameter::JobCustomerName",
    QT_TRANSLATE_NOOP("Parameter::JobCustomerName", "Job/Customer"),
    QT_TRANSLATE_NOOP("Parameter::JobCustomerName", "Job/Customer"),
    QT_TRANSLATE_NOOP("Parameter::JobCustomerName",
                      "Describes the type of job, or the customer name. Printed in the report."),
    identifiersPage,
    textFieldFlags};
const ParamTexts siteTexts{
    "Parameter::Site",
    QT_TRANSLATE_NOOP("Parameter::Site", "Site"),
    QT_TRANSLATE_NOOP("Parameter::Site", "Site"),
    QT_TRANSLATE_NOOP("Parameter::Site", "Describes the site/location of the job. Printed in the report."),
    identifiersPage,
    textFieldFlags};
const ParamTexts operatorNameTexts{
    "Parameter::OperatorName",
    QT_TRANSLATE_NOOP("Parameter::OperatorName", "Operator"),
    QT_TRANSLATE_NOOP("Parameter::OperatorName", "Operator"),
    QT_TRANSLATE_NOOP("Parameter::OperatorName", "Name of the operator/inspector. Printed in the report."),
    identifiersPage,
    textFieldFlags};
const ParamTexts operatorQualificationTexts{
    "Parameter::OperatorQualification",
    QT_TRANSLATE_NOOP("Parameter::OperatorQualification", "Qualification"),
    QT_TRANSLATE_NOOP("Parameter::OperatorQualification", "Qualification"),
    QT_TRANSLATE_NOOP("Parameter::OperatorQualification",
                      "Qualification(s) of the operator/inspector. Printed in the report."),
    identifiersPage,
    textFieldFlags};
const ParamTexts procedureRefTexts{
    "Parameter::ProcedureRef",
    QT_TRANSLATE_NOOP("Parameter::ProcedureRef", "Procedure Ref"),
    QT_TRANSLATE_NOOP("Parameter::ProcedureRef", "Procedure Reference"),
    QT_TRANSLATE_NOOP("Parameter::ProcedureRef", "Custom Procedure Reference identifier. Printed in the report."),
    identifiersPage,
    textFieldFlags};
const ParamTexts couplantNameTexts{
    "Parameter::CouplantName",
    QT_TRANSLATE_NOOP("Parameter::CouplantName", "Couplant"),
    QT_TRANSLATE_NOOP("Parameter::CouplantName", "Couplant"),
    QT_TRANSLATE_NOOP("Parameter::CouplantName",
                      "Couplant brand and type used for this inspection. Printed in the report."),
    identifiersPage,
    textFieldFlags};
const ParamTexts lockSetupTexts{
    "Parameter::LockSetup",
    QT_TRANSLATE_NOOP("Parameter::LockSetup", "Lock Setup"),
    QT_TRANSLATE_NOOP("Parameter::LockSetup", "Lock Setup"),
    QT_TRANSLATE_NOOP("Parameter::LockSetup",
                      "If set, locks the entire inspection configuration, except for measurement tools."),
    QT_TRANSLATE_NOOP("Parameter::LockSetup", "help/en/inspection_lock_setup.html"),
    31};
const ParamTexts shortMenuTexts{
    "Parameter::ShortMenu",
    QT_TRANSLATE_NOOP("Parameter::ShortMenu", "Short Menu"),
    QT_TRANSLATE_NOOP("Parameter::ShortMenu", "Short Menu"),
    QT_TRANSLATE_NOOP("Parameter::ShortMenu", "If set, shows most frequently used menu parameters."),
    QT_TRANSLATE_NOOP("Parameter::ShortMenu", "help/en/inspection_short_menu.html"),
    textFieldFlags};
// A null pointer leaves a text out, here the one after the short name; other tables leave out the
// description or the help page. Code that reads ParamTexts cannot assume that each pointer is set.
const ParamTexts probeQtyTexts{
    "Parameter::ProbeQty",
    QT_TRANSLATE_NOOP("Parameter::ProbeQty", "Probe Qty"),
    nullptr,
    QT_TRANSLATE_NOOP("Parameter::ProbeQty",
                      "Choose the number of probes you are using. For a pulse-echo setup, choose 1. For a "
                      "pitch-&-catch or tandem setup, choose 2."),
    QT_TRANSLATE_NOOP("Parameter::ProbeQty", "help/en/inspection_probe_qty.html"),
    2};
const ParamTexts recordingDeviceTexts{
    "Parameter::RecordingDevice",
    QT_TRANSLATE_NOOP("Parameter::RecordingDevice", "Rec. Device"),
    QT_TRANSLATE_NOOP("Parameter::RecordingDevice", "Recording Device"),
    QT_TRANSLATE_NOOP("Parameter::RecordingDevice", "Select the device to use for recording."),
    QT_TRANSLATE_NOOP("Parameter::RecordingDevice", "help/en/inspection_rec_device.html"),
    -1};
const ParamTexts recordingDeviceReadyTexts{
    "Parameter::RecordingDeviceReady",
    QT_TRANSLATE_NOOP("Parameter::RecordingDeviceReady", "Rec. Dev. Ready"),
    QT_TRANSLATE_NOOP("Parameter::RecordingDeviceReady", "Recording Device Ready"),
    QT_TRANSLATE_NOOP("Parameter::RecordingDeviceReady", "Is the currently selected device ready for recording?"),
    nullptr,
    -1};
const ParamTexts gateAlarmStateTexts{"Parameter::GateAlarmState",
                                     QT_TRANSLATE_NOOP("Parameter::GateAlarmState", "Alarms"),
                                     QT_TRANSLATE_NOOP("Parameter::GateAlarmState", "Alarms"),
                                     QT_TRANSLATE_NOOP("Parameter::GateAlarmState", "Type of alarm indicator."),
                                     QT_TRANSLATE_NOOP("Parameter::GateAlarmState", "help/en/inspection_alarm.html"),
                                     5};
const ParamTexts gpioConfigPresetTexts{
    "Parameter::GPIOConfigPreset",
    QT_TRANSLATE_NOOP("Parameter::GPIOConfigPreset", "I/O Connector"),
    QT_TRANSLATE_NOOP("Parameter::GPIOConfigPreset", "I/O Connector"),
    QT_TRANSLATE_NOOP("Parameter::GPIOConfigPreset", "Select I/O connector behaviour."),
    QT_TRANSLATE_NOOP("Parameter::GPIOConfigPreset", "help/en/inspection_io_connector.html"),
    textFieldFlags};
const ParamTexts encodedAxisReferenceTexts{
    "Parameter::EncodedAxisReference",
    QT_TRANSLATE_NOOP("Parameter::EncodedAxisReference", "Encoded Axis Ref."),
    QT_TRANSLATE_NOOP("Parameter::EncodedAxisReference", "Encoded Axis Reference"),
    QT_TRANSLATE_NOOP("Parameter::EncodedAxisReference", "Choose the reference of the encoded axis."),
    QT_TRANSLATE_NOOP("Parameter::EncodedAxisReference", "help/en/inspection_encoded_axis_ref.html"),
    87};

// Annotation detection: unlocked, the short menu, play, pause and analysis.
constexpr int annotationFlags = 87;
const ParamTexts annotationDefectDetectModeTexts{
    "Parameter::AnnotationDefectDetectMode",
    QT_TRANSLATE_NOOP("Parameter::AnnotationDefectDetectMode", "Defect Detect Mode"),
    QT_TRANSLATE_NOOP("Parameter::AnnotationDefectDetectMode", "Defect Detection Mode"),
    nullptr,
    nullptr,
    annotationFlags};
const ParamTexts annotationAmplAbsoluteTexts{
    "Parameter::AnnotationAmplAbsolute",
    QT_TRANSLATE_NOOP("Parameter::AnnotationAmplAbsolute", "Absolute Logic"),
    QT_TRANSLATE_NOOP("Parameter::AnnotationAmplAbsolute", "Absolute Logic"),
    QT_TRANSLATE_NOOP("Parameter::AnnotationAmplAbsolute", "Process all amplitudes as absolute (positive)."),
    nullptr,
    -1};
const ParamTexts annotationdbAttTexts{"Parameter::AnnotationdbAtt",
                                      QT_TRANSLATE_NOOP("Parameter::AnnotationdbAtt", "dB attenuation"),
                                      QT_TRANSLATE_NOOP("Parameter::AnnotationdbAtt", "dB attenuation"),
                                      QT_TRANSLATE_NOOP("Parameter::AnnotationdbAtt", "Choose the dB attenuation."),
                                      nullptr,
                                      annotationFlags};
const ParamTexts annotationDbInvertedTexts{
    "Parameter::AnnotationDbInverted",
    QT_TRANSLATE_NOOP("Parameter::AnnotationDbInverted", "Invert logic"),
    QT_TRANSLATE_NOOP("Parameter::AnnotationDbInverted", "Invert logic"),
    QT_TRANSLATE_NOOP("Parameter::AnnotationDbInverted", "Invert dB defect detection logic."),
    nullptr,
    -1};
const ParamTexts bondingRatioReferenceTexts{
    "Parameter::BondingRatioReference",
    QT_TRANSLATE_NOOP("Parameter::BondingRatioReference", "Bonding Ratio Ref."),
    QT_TRANSLATE_NOOP("Parameter::BondingRatioReference", "Bonding Ratio Reference"),
    QT_TRANSLATE_NOOP("Parameter::BondingRatioReference", "Choose the reference of the bonding ratio."),
    nullptr,
    annotationFlags};

} // namespace

Inspection::JobCustomerName::~JobCustomerName() = default;
Inspection::Site::~Site() = default;
Inspection::OperatorName::~OperatorName() = default;
Inspection::OperatorQualification::~OperatorQualification() = default;
Inspection::ProcedureRef::~ProcedureRef() = default;
Inspection::CouplantName::~CouplantName() = default;

// The second argument names the base of the leaf class, such as ItemSelection for RecordingDevice
// and LeafQty for ProbeQty. ScanQty has no line here because it defines its texts in its own
// methods below: its help string contains a number that is known only at run time.
ZOR_PARAM_TEXTS_DEFINE(Inspection::JobCustomerName, LeafInput, jobCustomerNameTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::Site, LeafInput, siteTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::OperatorName, LeafInput, operatorNameTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::OperatorQualification, LeafInput, operatorQualificationTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::ProcedureRef, LeafInput, procedureRefTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::CouplantName, LeafInput, couplantNameTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::LockSetup, LeafInput, lockSetupTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::ShortMenu, LeafInput, shortMenuTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::RecordingDevice, ItemSelection, recordingDeviceTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::RecordingDeviceReady, LeafOutput, recordingDeviceReadyTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::ProbeQty, LeafQty, probeQtyTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::GateAlarmState, LeafInput, gateAlarmStateTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::GPIOConfigPreset, LeafInput, gpioConfigPresetTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::EncodedAxisReference, LeafInput, encodedAxisReferenceTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::AnnotationDefectDetectMode, LeafInput, annotationDefectDetectModeTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::AnnotationAmplAbsolute, LeafInput, annotationAmplAbsoluteTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::AnnotationdbAtt, LeafInput, annotationdbAttTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::AnnotationDbInverted, LeafInput, annotationDbInvertedTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::BondingRatioReference, LeafInput, bondingRatioReferenceTexts)

param::Leaf::ChoiceList Inspection::OperatorQualification::enumValues(bool /*onlyInRange*/) const
{
    // Suggestions only: the leaf stays a free text.
    static const ChoiceList suggestions = [] {
        // The list is built on the first call and kept until the program ends, so later calls do
        // not build it again.
        ChoiceList list;
        for (const QString& name : enums::Inspection::OperatorQualification::strings.list())
            list.append(Choice(name, name));
        return list;
    }();
    return suggestions;
}

Inspection::ProbeQty::~ProbeQty() = default;

// One probe is the pulse-echo case that the help text describes.
Inspection::ProbeQty::TType Inspection::ProbeQty::defaultValue() const
{
    return TType(1);
}

Inspection::ScanQty::~ScanQty() = default;

QString Inspection::ScanQty::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::ScanQty", "Scan Qty");
}

Inspection::ScanQty::WidgetProps Inspection::ScanQty::widgetProperties() const
{
    return WidgetProps(WP_SHORTMENU_VISIBLE);
}

QString Inspection::ScanQty::helpFile() const
{
    return QCoreApplication::translate("Parameter::ScanQty", "help/en/inspection_scanqty.html");
}

// The single source of the lower bound for setValue() and validate(), so that both change
// together.
Inspection::ScanQty::TType Inspection::ScanQty::min() const
{
    return TType(1);
}

// Refuses a quantity below the minimum before LeafQty can act on it: 0 returns false and changes
// nothing, while 1 is passed on.
bool Inspection::ScanQty::setValue(const TType& qty)
{
    if (qty.value() < min().value())
        return false;
    return LeafQty::setValue(qty);
}

// Checks the lower bound again for a quantity that did not come through setValue(). Such a
// quantity gives 1 and leaves the reason untouched; from one scan upwards LeafQty decides.
int Inspection::ScanQty::validate(QString& reason) const
{
    param::Transaction guard;
    if (get().value() < min().value())
        return 1;
    return LeafQty::validate(reason);
}

QString Inspection::ScanQty::helpString() const
{
    param::Transaction guard;
    try {
        return helpStringFor(Config::configOf(this)->productMap().get());
    } catch (const Config::NotOnConfigException&) {
        // Outside a configuration there is no product map to ask; the empty map makes
        // helpStringFor() fall back on its built-in limit.
        return helpStringFor(ProductMapValue());
    }
}

// Puts the product's limit into the help text. A stored limit of 8 ends the text with "is 8.", and
// a map without the key ends it with "is 4.". A stored value that cannot be read as a number shows
// as 0, which is what QVariant::toInt() returns for it.
QString Inspection::ScanQty::helpStringFor(const ProductMapValue& productMap)
{
    const QVariant stored = productMap.value(QStringLiteral("limits/scanQtyTotalMax"));
    const int limit = stored.isValid() ? stored.toInt() : 4;
    // The number is inserted after the translation, so the literal stays constant and one
    // translated text serves all limits.
    return QCoreApplication::translate("Inspection::ScanQty",
                                       "Choose the number of simultaneous scans desired. The maximum number of scans "
                                       "is %1.")
        .arg(limit);
}

// ---------------------------------------------------------------------------------------------------------------
// Plain settings

Inspection::EncodedAxisReference::~EncodedAxisReference() = default;

// The starting value repeats the one in defaultValue(), because the base constructor cannot reach
// that override; the two have to be changed together.
Inspection::BondingRatioReference::BondingRatioReference(Inspection* inspection, const QString& name)
    : LeafInput(inspection, name, TType(50), true)
{}

Inspection::BondingRatioReference::~BondingRatioReference() = default;

Inspection::BondingRatioReference::TType Inspection::BondingRatioReference::defaultValue() const
{
    return TType(50);
}

Inspection::BondingRatioReference::TType Inspection::BondingRatioReference::min() const
{
    return TType(0);
}

Inspection::LockSetup::~LockSetup() = default;
Inspection::ShortMenu::~ShortMenu() = default;
Inspection::GPIOConfigPreset::~GPIOConfigPreset() = default;

// ---------------------------------------------------------------------------------------------------------------
// Data resolution

Inspection::DataRes::DataRes(Inspection* inspection, const QString& name)
    : LeafOutput(inspection, name)
    , m_inspection(inspection)
{
    param::Transaction guard;
    // The resolution follows from the selected hardware, so a new selection has to lead to a new
    // calculation.
    addInput(&inspection->device);
}

Inspection::DataRes::~DataRes() = default;

// Only 16 bits pass. Hardware with a bucket size of one byte makes recalculate() store BITS_8, and
// this method then answers 0.
int Inspection::DataRes::validate(QString& reason) const
{
    param::Transaction guard;
    if (get().value() == enums::DataResolution::BITS_16)
        return LeafOutput::validate(reason);
    if (!reason.isNull())
        reason =
            QStringLiteral("Data Resolution has to be 16bits signed otherwise some view/datasource code segfaults");
    return 0;
}

bool Inspection::DataRes::recalculate() const
{
    try {
        const device::UT* ut = m_inspection->device.item();
        // The bucket size is compared with a tolerance because it is a floating-point number:
        // 1.0000000001 still counts as one byte. Sizes outside the tolerance, 2 as well as 4, give
        // 16 bits.
        const bool oneByte = std::abs(ut->bucketSize->get().value() - 1) <= 1e-9;
        storedValue() = TType(oneByte ? enums::DataResolution::BITS_8 : enums::DataResolution::BITS_16);
    } catch (const param::ChildNotFoundException& e) {
        HLogger::warn(
            QStringLiteral("Inspection::DataRes could not properly determine it's value, defaulting to 16bits "
                           "(exception: %1)")
                .arg(e.message()));
        // The fallback is the one resolution that validate() does not refuse, so missing hardware
        // alone does not make this leaf invalid.
        storedValue() = TType(enums::DataResolution::BITS_16);
    }
    // The fallback counts as a proper result as well; only the log tells the two cases apart.
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Channel quantities

Inspection::PaAllowedActiveChannelQty::PaAllowedActiveChannelQty(Inspection* inspection, const QString& name)
    : LeafOutput(inspection, name)
    , m_inspection(inspection)
{
    param::Transaction guard;
    // Subscribes to the channel count below the selected item and not only to the selection, so
    // that a new count on the same hardware is followed as well.
    inspection->device.subscribe(&inputWatcher(), activeChannelQtyPaths());
}

Inspection::PaAllowedActiveChannelQty::~PaAllowedActiveChannelQty()
{
    param::Transaction guard;
    // device is still alive here, because Inspection deletes this leaf in the body of its
    // destructor, before its members are destroyed.
    m_inspection->device.unsubscribe(&inputWatcher());
}

// Also the value that recalculate() stores when no hardware can be found.
Inspection::PaAllowedActiveChannelQty::TType Inspection::PaAllowedActiveChannelQty::min() const
{
    return TType(1u);
}

bool Inspection::PaAllowedActiveChannelQty::recalculate() const
{
    try {
        storedValue() = TType(unsigned(m_inspection->device.item()->pa->activeChannelQty->get()));
        return true;
    } catch (const param::ChildNotFoundException&) {
        // Storing the minimum keeps the leaf within its own range without hardware. The false
        // result marks the value as a fallback. Exceptions of other types are not caught here.
        storedValue() = min();
        return false;
    }
}

Inspection::PaVirtualChannelQty::PaVirtualChannelQty(Inspection* inspection, const QString& name)
    : LeafOutput(inspection, name)
{
    param::Transaction guard;
    // Reads the pointer at once, so Inspection has to create and assign paAllowedActiveChannelQty
    // before it builds this leaf.
    addInput(inspection->paAllowedActiveChannelQty);
    invalidate();
    markAffected(false);
}

Inspection::PaVirtualChannelQty::~PaVirtualChannelQty() = default;

// The quantity is the constant 128 for all hardware; the input registered in the constructor has
// no influence on it.
bool Inspection::PaVirtualChannelQty::recalculate() const
{
    storedValue() = TType(128u);
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Feature watcher

Inspection::FeatureWatcher::FeatureWatcher(Inspection* inspection, const QString& name, const QString& featureName,
                                           InspectionDevFeatSel* selections)
    : Param(inspection, name)
    , m_selections(selections)
    , m_featureName(featureName)
{
    param::Transaction guard;
    // The selections have to outlive the watcher, which keeps a plain pointer to them and reads
    // through it at each notification.
    addDependency(selections);
}

Inspection::FeatureWatcher::~FeatureWatcher() = default;

// The watcher only holds a setting that others can depend on; it has nothing for the user to edit.
bool Inspection::FeatureWatcher::isShown() const
{
    return false;
}

// Changes the setting and the modification stamp together and tells whether anything changed.
// Without the new stamp, code that compares stamps, as hardwareProfileIds() does for the product
// map, would miss the change. An equal setting leaves both as they were.
bool Inspection::FeatureWatcher::storeSetting(const QString& setting)
{
    if (setting == m_lastSetting)
        return false;
    setModificationStamp(nextModificationStamp());
    m_lastSetting = setting;
    return true;
}

// Reduces the changes of the whole selection list to those of one feature. For "damping", a
// setting that goes from "50" to "200" is stored and passed on to the dependants; a change of some
// other feature finds "200" again and ends here.
void Inspection::FeatureWatcher::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // Starting from the last setting means that a list without a matching feature counts as no
    // change.
    QString setting = m_lastSetting;
    const QHash<QString, QString> byName = m_selections->selectionsByName();
    // Sorted: a hash's own order differs from one process to the next.
    QStringList keys = byName.keys();
    keys.sort();
    for (const QString& key : std::as_const(keys)) {
        // Matches a part of the name and respects case: "damping" is found in "pa/damping" but not
        // in "paDamping". If several names match, only the first in sorted order is used.
        if (!key.contains(m_featureName))
            continue;
        setting = byName.value(key);
        // An empty setting neither replaces the last one nor is announced, and the remaining names
        // are not tried. The next notification looks again.
        if (setting.isEmpty())
            return;
        break;
    }
    if (storeSetting(setting))
        Param::notifyDependencyAffected(dependency);
}

// ---------------------------------------------------------------------------------------------------------------
// Inspection

Inspection::Inspection(param::Param* parent, const QString& name)
    : Param(parent, name)
    , m_config(Config::configOf(parent))
    , device(this, QStringLiteral("device"))
    , recordingDevice(this, QStringLiteral("recordingDevice"))
    , recordingDeviceReady(this, QStringLiteral("recordingDeviceReady"))
    , jobCustomerName(this, QStringLiteral("jobCustomerName"))
    , site(this, QStringLiteral("site"))
    , operatorName(this, QStringLiteral("operatorName"))
    , operatorQualification(this, QStringLiteral("operatorQualification"))
    , procedureRef(this, QStringLiteral("procedureRef"))
    , couplantName(this, QStringLiteral("couplantName"))
    , probeQty(this, QStringLiteral("probeQty"), &m_config->probes())
    , scanQty(this, QStringLiteral("scanQty"), &m_config->scans())
    , maxPulseWidthPA(new MaxPulseWidth(this, QStringLiteral("maxPulseWidthPA"), true))
    , maxPulseWidthUT(new MaxPulseWidth(this, QStringLiteral("maxPulseWidthUT"), false))
    , m_deviceFeaturesSelections(new InspectionDevFeatSel(this, QStringLiteral("deviceFeaturesSelections")))
    , voltagePA(this, QStringLiteral("voltagePA"))
    , voltageMono(this, QStringLiteral("voltageMono"))
    , gateAlarmState(this, QStringLiteral("gateAlarmState"))
    , encodedAxisReference(this, QStringLiteral("encodedAxisReference"))
    , bondingRatioReference(this, QStringLiteral("bondingRatioReference"))
    , annotationMinDepth(this, QStringLiteral("annotationMinDepth"), true)
    , annotationMaxDepth(this, QStringLiteral("annotationMaxDepth"), false)
    , annotationDefectAmplDef(this, QStringLiteral("annotationDefectAmplDef"))
    , annotationMinAmpl(this, QStringLiteral("annotationMinAmpl"), true)
    , annotationMaxAmpl(this, QStringLiteral("annotationMaxAmpl"), false)
    , annotationAmplAbsolute(this, QStringLiteral("annotationAmplAbsolute"))
    , annotationdbAtt(this, QStringLiteral("annotationdbAtt"))
    , annotationDbInverted(this, QStringLiteral("annotationDbInverted"))
    , lockSetup(this, QStringLiteral("lockSetup"), BaseType<bool>(false))
    , shortMenu(this, QStringLiteral("shortMenu"), BaseType<bool>(false))
    , maxFrameRate(new MaxFrameRate(this, QStringLiteral("maxFrameRate")))
    , dataRes(this, QStringLiteral("dataRes"))
    , frameSize(this, QStringLiteral("frameSize"), true)
    , frameQty(this, QStringLiteral("frameQty"))
    , frameAcqDuration(this, QStringLiteral("frameAcqDuration"), true)
    , maxEffectiveFrameRate(this, QStringLiteral("maxEffectiveFrameRate"), true)
    , frameDutyCycle(new FrameDutyCycle(this, QStringLiteral("frameDutyCycle")))
    , measurementBarItem(this, QStringLiteral("measurementBarItem"))
    , encodingSpeedPhysicMax(this, QStringLiteral("encodingSpeedPhysicMax"), true)
    , encodedFileSize(this, QStringLiteral("encodedFileSize"), true)
    , encoderTrigger(new EncoderTrigger(this, QStringLiteral("encoderTrigger")))
    , gpioConfigPreset(this, QStringLiteral("gpioConfigPreset"))
    , gpioOutput(this, QStringLiteral("gpioOutput"))
{
    // The initialisers above already need m_config, for the probe and scan lists and inside
    // constructors such as Device's. Members are initialised in the order of their declaration, so
    // it has to stay declared before them.
    param::Transaction guard;
    // These three are built once the members exist, and in this order: the first subscribes to
    // device, the second takes the first as its input, and the watcher depends on the feature
    // selections.
    paAllowedActiveChannelQty = new PaAllowedActiveChannelQty(this, QStringLiteral("paAllowedActiveChannelQty"));
    paAllowedVirtualChannelQty = new PaVirtualChannelQty(this, QStringLiteral("paAllowedVirtualChannelQty"));
    dampingWatcher = new FeatureWatcher(this, QStringLiteral("dampingWatcher"), QStringLiteral("damping"),
                                        m_deviceFeaturesSelections);
}

// Deletes the children held by pointer while the members held by value still exist, since some of
// them, such as the active channel quantity, still use those members in their destructors.
Inspection::~Inspection()
{
    param::Transaction guard;
    // The separately built children go first, the last one first.
    delete dampingWatcher;
    // Has the active channel quantity as its input, so it has to go before it.
    delete paAllowedVirtualChannelQty;
    delete paAllowedActiveChannelQty;
    delete encoderTrigger;
    delete frameDutyCycle;
    delete maxFrameRate;
    // Can go only now that dampingWatcher, which depends on it, has been deleted.
    delete m_deviceFeaturesSelections;
    delete maxPulseWidthUT;
    delete maxPulseWidthPA;
}

Inspection::TypeE Inspection::type() const
{
    return GROUP;
}

// Raising this number makes fromElement() treat elements of the present version as older ones, so
// a new version also needs its own conversion step there.
unsigned Inspection::elementVersion() const
{
    return 2;
}

// Reads elements of the present version directly and those of other versions from a copy. A
// missing attribute counts as version 1. So "2" is read as it is, "1" first gets an empty list of
// feature selections, "3" is copied and read without a conversion, and "abc" or "-1" throws.
void Inspection::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    // A version that is no number is no inspection this program wrote: refuse it rather than guess.
    const QString stored = element.attribute(QStringLiteral("ver"), QStringLiteral("1"));
    bool numeric = false;
    const unsigned version = stored.toUInt(&numeric, 10);
    if (!numeric) {
        // Thrown before a child has read anything, so a refused element leaves the inspection
        // unchanged.
        throw zor::Exception(
            QStringLiteral("%1.fromElement: version attribute \"%2\" is not a number").arg(path(), stored),
            zor::Exception::StorageError);
    }
    if (version == elementVersion()) {
        Param::fromElement(element);
        return;
    }
    // QDom handles share their node, so appending to the element itself would alter the caller's
    // document. The deep copy takes the change instead.
    QDomElement copy = element.cloneNode(true).toElement();
    if (version <= 1) {
        // Older files knew no feature selections: they read as an empty list of the first version.
        QDomElement selections = element.ownerDocument().createElement(QStringLiteral("deviceFeaturesSelections"));
        setVersionAttribute(selections, 1);
        copy.appendChild(selections);
    }
    Param::fromElement(copy);
}

// Works from a parameter at any depth below a configuration. It throws when the parameter is not
// on a configuration or when the selected item cannot be found, so callers that can do without
// hardware have to catch, as FullAperturePrAvailable does.
device::UT* Inspection::selectedDevice(param::Param* param)
{
    return Config::configOf(param)->inspection().device.item();
}

// The same lookup for a const parameter, with read access only to the hardware found; it throws in
// the same cases.
const device::UT* Inspection::selectedDevice(const param::Param* param)
{
    return Config::configOf(param)->inspection().device.item();
}

} // namespace zor::config
