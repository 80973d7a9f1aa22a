/*
 * Builds and runs the root of one configuration in the parameter tree. The constructor creates the
 * children and wires them, so that the product id feeds the product map and the probe and scan
 * lists feed the choice between PA and UT; the destructor takes children down in an order of its
 * own. UserState ties a start request to the validity of the whole configuration and to the check
 * state of the file. Init registers the concrete weld, probe, wedge and scan classes with their
 * factories, so it must come before objects are made by class name. DeInit empties the file list
 * again.
 */
#include "config/Config.h"

#include "config/ConfigConstants.h"
#include "config/scan/Conventional.h"
#include "config/inspection/EncodersConfig.h"
#include "config/file/File.h"
#include "config/inspection/FullAperturePrAvailable.h"
#include "config/inspection/Inspection.h"
#include "config/scan/LScan.h"
#include "config/part/Part.h"
#include "config/probe/Probe1d.h"
#include "config/probe/Probe2d.h"
#include "config/probe/ProbeList.h"
#include "config/probe/ProbeMono.h"
#include "config/probe/ProbeMonoCircular.h"
#include "config/Products.h"
#include "config/file/ReferenceAScanList.h"
#include "config/scan/SScan.h"
#include "config/scan/ScanList.h"
#include "config/scan/TOFD.h"
#include "config/wedge/WedgeAngular.h"
#include "config/wedge/WedgeFlat.h"
#include "config/wedge/WedgeNone.h"
#include "config/part/WeldAsymetricalDoubleU.h"
#include "config/part/WeldAsymetricalDoubleV.h"
#include "config/part/WeldAsymetricalSingleU.h"
#include "config/part/WeldAsymetricalSingleV.h"
#include "config/part/WeldCustomUJ.h"
#include "config/part/WeldDoubleU.h"
#include "config/part/WeldDoubleV.h"
#include "config/part/WeldSingleU.h"
#include "config/part/WeldSingleV.h"
#include "device/Device.h"
#include "device/List.h"
#include "flc/Error.h"
#include "param/ChildNotFoundException.h"
#include "param/enums/EnumRegistry.h"
#include "param/FactoryT.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/MessageQueue.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QMetaType>

#include <utility>

// Q_INIT_RESOURCE and Q_CLEANUP_RESOURCE must be used outside any namespace.
static void initProductResources()
{
    // The explicit call matters when the resources are linked from a static library, where their
    // registration could otherwise be dropped.
    Q_INIT_RESOURCE(products);
}

static void cleanupProductResources()
{
    Q_CLEANUP_RESOURCE(products);
}

namespace zor::config {

namespace {

// The focal-law results keep their texts in their own library, which cannot reach the enum registry: the names
// list is made from those texts here, the lowest library that links both.
const QStringList* focalLawErrorNames()
{
    static const QStringList names = [] {
        QStringList list;
        // The bounds are inclusive and the texts follow the numeric order of the codes. A code
        // added after the last one named here needs a new upper bound, or its text stays out of
        // the list.
        for (qint32 code = flc::Error::OK; code <= flc::Error::BeamReflectedIntoPart; ++code)
            list.append(flc::Error::text(code));
        return list;
    }();
    return &names;
}

// Runs during static initialisation. The meta type is registered first because QMetaType::type()
// finds an id only for a name that is already known.
[[maybe_unused]] const bool focalLawErrorsRegistered = [] {
    flc::Error::registerMetaType();
    EnumRegistry::registerStrings(QMetaType::type("zor::flc::Error::E"), focalLawErrorNames());
    return true;
}();

// The single process-wide marker of the user state under validation; validations run one at a time under the lock.
const Config::UserState* userStateInValidation = nullptr;

// Clears the marker on every way out of a validation, exceptions included.
class ValidationMark
{
public:
    // Overwrites the marker, and the destructor sets it to null, not to a former value; marks must
    // therefore not be nested.
    explicit ValidationMark(const Config::UserState* state) { userStateInValidation = state; }
    ~ValidationMark() { userStateInValidation = nullptr; }
    ValidationMark(const ValidationMark&) = delete;
    ValidationMark& operator=(const ValidationMark&) = delete;
};

// %1 takes the product id and %2 the application name.
const QString unsupportedProductText = QStringLiteral(
    "\"%1\" is not a supported product.  DO NOT USE THIS ZUDAV/DUZOZI FILE AS THIS MAY LEAD TO DATA CORRUPTION.  "
    "You may need to update your %2 software.  Please contact support for additional help regarding this message.");

// Used when an id is unknown; an empty id is replaced by products::defaultId in the Config
// constructor instead.
const QString fallbackProductId = QStringLiteral("lumet");

// Takes the name separately, so that several names can lead to the same class.
template <class Family, class T>
void registerCreator(const QString& name)
{
    param::FactoryT<Family>::instance().registerClass(name, &param::createParam<T>);
}

// The usual case, in which a class is registered under its own static type name.
template <class Family, class T>
void registerClass()
{
    registerCreator<Family, T>(T::staticTypeName());
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Children

Config::Analysis::~Analysis() = default;

bool Config::Analysis::isUiEnabled() const
{
    return false;
}

Config::ProductId::~ProductId() = default;

bool Config::ProductId::isEnumerable() const
{
    return true;
}

// The argument is ignored and the complete product list returned, in keeping with isInRange, which
// excludes nothing.
param::Leaf::ChoiceList Config::ProductId::enumValues(bool /*onlyInRange*/) const
{
    return productChoices();
}

Config::ProductId::TType Config::ProductId::defaultValue() const
{
    return TType(products::defaultId);
}

// Accepts even an id that no product has. Such a value can be held by the leaf and is dealt with
// when ProductMap is recalculated.
bool Config::ProductId::isInRange(const TType& /*value*/) const
{
    return true;
}

const param::Leaf::ChoiceList& Config::ProductId::productChoices()
{
    // Made on the first call and kept from then on, so a product that becomes available later does
    // not show up. Each choice pairs the product's "uiName" with its id.
    static const ChoiceList choices = [] {
        ChoiceList list;
        for (const QString& id : products::availableIds())
            list.append(Choice(products::settings(id).value(QStringLiteral("uiName")).toString(), QVariant(id)));
        return list;
    }();
    return choices;
}

Config::ProductMap::ProductMap(Config* config, const QString& name)
    : Output(config, name)
    , m_config(config)
{}

Config::ProductMap::~ProductMap() = default;

// Replaces the whole map with the settings of the current product. For an unknown id it posts a
// critical message, logs the failure and goes on with the fallback product; the product id leaf
// itself keeps the unknown id. An empty map counts as a failed recalculation.
bool Config::ProductMap::recalculate() const
{
    QHash<QString, QVariant>& map = currentValue();
    map.clear();
    QString id = m_config->productId().get();
    if (!products::exists(id)) {
        gui::postMessage(gui::MessageQueue::Critical,
                         unsupportedProductText.arg(id, QCoreApplication::applicationName()));
        HLogger::fatal(id + QStringLiteral(" is not a supported product."));
        id = fallbackProductId;
    }
    map = products::settings(id);
    return !map.isEmpty();
}

Config::Matrix::~Matrix() = default;

bool Config::Matrix::recalculate() const
{
    matrix().setToIdentity();
    return true;
}

// Starts in STOP. On a configuration outside a file the constructor ends early, and the state then
// has neither a check state to apply nor the dependency on the device's serial.
Config::UserState::UserState(Config* config, const QString& name)
    : LeafRTInput(config, name, TType(enums::UserState::STOP))
    , m_config(config)
{
    param::Transaction guard;
    try {
        File::fileOf(this);
    } catch (const File::NotOnFileException&) {
        return;
    }
    applyCheckState(TType(enums::UserState::STOP));
    // Links the state to the serial of the local device.
    addDependency(device::List::localDevice()->serial);
}

Config::UserState::~UserState() = default;

QString Config::UserState::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::UserState", "state");
}

QString Config::UserState::uiNameLong() const
{
    return QCoreApplication::translate("Parameter::UserState", "User Requested State");
}

// Passes 2 to the file for STOP and 0 for any other state. Without a file it does nothing, so
// setValue and rollback can call it unconditionally.
void Config::UserState::applyCheckState(const TType& value)
{
    File* file = nullptr;
    try {
        file = File::fileOf(this);
    } catch (const File::NotOnFileException&) {
        return;
    }
    file->setCheckState(value.value() == enums::UserState::STOP ? 2 : 0);
}

// Returns true only when the base class stored the value. A locked leaf answers false even if the
// requested value equals the one it holds, though the check state is applied again in that case.
bool Config::UserState::setValue(const TType& value)
{
    param::Transaction guard;
    // The check state follows a value that is stored or already held, so that the validation closing the
    // transaction runs with the checks of the new state; a locked leaf keeps the checks of the value it holds.
    if (isLocked()) {
        if (value.value() == get().value())
            applyCheckState(value);
        return false;
    }
    // Set ahead of the store on purpose. If STOP is held and another state is requested, the file
    // goes to 0 first; should the store be refused, the call after it puts back 2, because get()
    // still gives STOP.
    applyCheckState(value);
    if (LeafRTInput::setValue(value))
        return true;
    applyCheckState(get());
    return false;
}

void Config::UserState::rollback()
{
    // The base class has to restore the value first, as the next line reads it back to choose the
    // check state.
    LeafRTInput::rollback();
    applyCheckState(get());
}

// Lets a state other than STOP pass only if the whole configuration is valid, and returns 0
// otherwise. STOP skips that check, so stopping stays possible with an invalid configuration.
int Config::UserState::validate(QString& reason) const
{
    param::Transaction guard;
    // Reached when validating the configuration leads back to this same state; answering here ends
    // the recursion.
    if (userStateInValidation == this)
        return 2;
    if (get().value() != enums::UserState::STOP) {
        bool valid = false;
        QString configReason(QLatin1String(""));
        {
            // The braces around the mark clear it before the reason is composed and before the
            // base class validates.
            const ValidationMark mark(this);
            valid = m_config->isValid(configReason);
        }
        if (!valid) {
            // A null string means the caller wants no text. Otherwise the prefix names analysis or
            // acquisition, depending on the analysis flag, and the configuration's own reason
            // follows it.
            if (!reason.isNull()) {
                const QString prefix =
                    m_config->analysis().get()
                        ? QCoreApplication::translate("Parameter::UserState", "Cannot start analysis: ")
                        : QCoreApplication::translate("Parameter::UserState", "Cannot start acquisition: ");
                reason = prefix + configReason;
            }
            return 0;
        }
    }
    return LeafRTInput::validate(reason);
}

// Thrown by configOf when the walk to the root meets no configuration; the message carries the
// path of the starting parameter.
Config::NotOnConfigException::NotOnConfigException(const QString& path)
    : zor::Exception(QStringLiteral("Config::configOf(%1) is not on a config in the tree").arg(path),
                     zor::Exception::MissingParent)
{}

Config::NotOnConfigException::~NotOnConfigException() = default;

// ---------------------------------------------------------------------------------------------------------------
// The root

Config::Config(param::Param* parent, const QString& name, const QString& productId)
    : Param(parent, name)
{
    param::Transaction guard;
    m_analysis = new Analysis(this, QStringLiteral("analysis"), BaseType<bool>(false));
    m_productId = new ProductId(this, QStringLiteral("productId"), BaseType<QString>(productId));
    // An empty id is replaced by the default product here, so the leaf does not stay without a
    // product.
    m_productId->setValue(BaseType<QString>(productId.isEmpty() ? products::defaultId : productId));
    m_productId->addDependency(m_analysis);
    m_productMap = new ProductMap(this, QStringLiteral("productMap"));
    // From here on the map follows the product id, so the settings are read again after a change
    // of product.
    m_productMap->addInput(m_productId);
    m_matrix = new Matrix(this, QStringLiteral("matrix"));
    m_userState = new UserState(this, QStringLiteral("userState"));
    m_fullAperturePrAvailable = new ::FullAperturePrAvailable(this, QStringLiteral("fullAperturePrAvailable"));
    m_part = new Part(this, QStringLiteral("part"));
    m_encoders = new EncodersConfig(this, QStringLiteral("encoders"));
    m_probes = new ProbeList(this, QStringLiteral("probes"), 0, 6);
    // Makes sure the list starts with a probe, and gives up when adding one fails instead of
    // looping forever.
    while (m_probes->children().isEmpty()) {
        if (!m_probes->addNewItem(QString()))
            break;
    }
    m_scans = new ScanList(this, QStringLiteral("scans"));
    m_paut = new ::PAUT(this, QStringLiteral("paut"));
    // The choice between PA and UT is derived from both lists, which must exist by now;
    // limitsPrefix() reads the result.
    m_paut->addInput(m_probes);
    m_paut->addInput(m_scans);
    m_paut->addDependency(m_productMap);
    m_inspection = new Inspection(this, QStringLiteral("inspection"));
    m_referencesAScansList = new ReferenceAScanList(this, QStringLiteral("referencesAScansList"), 0, 100);
    m_matrix->addInput(m_inspection);
    // Needs both the inspection and the full-aperture leaf, hence its place after the two. The
    // destructor has the matching unsubscribe.
    m_inspection->device.subscribe(&m_fullAperturePrAvailable->inputWatcher(),
                                   QStringList{QStringLiteral("pa/fullAperturePR")});
    // Marks the value as out of date now that its device is being watched.
    m_fullAperturePrAvailable->invalidate();
    // The scan list was created before the inspection and the reference list; this puts it behind
    // them among the children.
    moveChildToEnd(*m_scans);
    // The first scan is added last, when the probes, the inspection and the other children are in
    // place.
    m_scans->addNewItem(QString());
}

Config::~Config()
{
    param::Transaction guard;
    // Must happen while both objects still exist, since the call uses the inspection's device and
    // the watcher of the leaf deleted further down.
    m_inspection->device.unsubscribe(&m_fullAperturePrAvailable->inputWatcher());
    // Scans refer to probes by name, so they go before the probe list does.
    delete m_scans;
    delete m_inspection;
    delete m_probes;
    delete m_part;
    delete m_encoders;
    delete m_fullAperturePrAvailable;
    delete m_userState;
    delete m_matrix;
    delete m_analysis;
    delete m_referencesAScansList;
}

// Walks from the parameter itself towards the root and returns the nearest configuration; a Config
// passed in is returned as it is. Null raises a Misuse exception, and a parameter outside any
// configuration raises NotOnConfigException, so callers get no null pointer back.
Config* Config::configOf(param::Param* param)
{
    if (!param)
        throw zor::Exception(QStringLiteral("Config::configOf(NULL) invalid argument \"NULL\""),
                             zor::Exception::Misuse);
    param::Transaction guard;
    for (param::Param* p = param; p; p = p->parentParam()) {
        // The static cast relies on CONFIG being reported by Config objects alone.
        if (p->type() == CONFIG)
            return static_cast<Config*>(p);
    }
    throw NotOnConfigException(param->path());
}

const Config* Config::configOf(const param::Param* param)
{
    // The cast only lets both overloads share one walk, which changes nothing; the result is const
    // again.
    return configOf(const_cast<param::Param*>(param));
}

// Sectorial and linear scans count as phased array here, other types do not. An empty scan list
// gives false.
bool Config::hasPhasedArrayScan() const
{
    param::Transaction guard;
    for (const Scan* scan : std::as_const(*m_scans).children()) {
        const int kind = scan->classType();
        if (kind == enums::Scan::Type::SECTORIAL || kind == enums::Scan::Type::LINEAR)
            return true;
    }
    return false;
}

bool Config::hasLinearScan() const
{
    param::Transaction guard;
    for (const Scan* scan : std::as_const(*m_scans).children()) {
        if (scan->classType() == enums::Scan::Type::LINEAR)
            return true;
    }
    return false;
}

// Asks each scan about its focalisation instead of judging by its class.
bool Config::hasConstantResolutionScan() const
{
    param::Transaction guard;
    for (const Scan* scan : std::as_const(*m_scans).children()) {
        if (scan->isConstantResolutionFocalisation())
            return true;
    }
    return false;
}

// Compares object names, not addresses, and returns the first scan in list order that uses the
// probe to transmit or to receive. If two scans share the probe, the earlier one is returned. No
// match raises ChildNotFoundException.
Scan* Config::scanOfProbe(const Probe* probe) const
{
    param::Transaction guard;
    for (Scan* scan : std::as_const(*m_scans).children()) {
        if (scan->probeNameTx.item()->objectName() == probe->objectName())
            return scan;
        if (scan->probeNameRx.item()->objectName() == probe->objectName())
            return scan;
    }
    throw param::ChildNotFoundException(QStringLiteral("No scan contains this probe!"));
}

// Turns the exception of scanOfProbe into false; exceptions of other types pass through to the
// caller.
bool Config::hasScanOfProbe(const Probe* probe) const
{
    try {
        scanOfProbe(probe);
        return true;
    } catch (const param::ChildNotFoundException&) {
        return false;
    }
}

// The trailing slash is part of the result, so a key can be appended directly. A value that is
// neither PA nor UT selects the general "limits/" group.
QString Config::limitsPrefix() const
{
    param::Transaction guard;
    switch (int(m_paut->get().value())) {
    case enums::PAUT::PA:
        return QStringLiteral("limitsPA/");
    case enums::PAUT::UT:
        return QStringLiteral("limitsUT/");
    default:
        return QStringLiteral("limits/");
    }
}

// Only version 1 gets the older product id, and it is set before the base class reads the element.
// In the reverse order it would overwrite an identifier that had just been loaded.
void Config::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    // A configuration of the class version before this one targeted the first product; a stored identifier wins.
    if (versionAttribute(element) == 1)
        m_productId->setValue(BaseType<QString>(legacyProductId));
    Param::fromElement(element);
}

Config::TypeE Config::type() const
{
    return CONFIG;
}

// fromElement tests for the version before this one; when the number is raised, that test still
// has to recognise version 1.
unsigned Config::elementVersion() const
{
    return 2;
}

// Registers each class under its static type name, plus some extra names that lead to an existing
// class.
void Config::Init()
{
    initProductResources();
    registerClass<Weld, WeldAsymetricalDoubleV>();
    registerClass<Weld, WeldDoubleV>();
    registerClass<Weld, WeldAsymetricalSingleV>();
    registerClass<Weld, WeldSingleV>();
    registerClass<Weld, WeldAsymetricalDoubleU>();
    registerClass<Weld, WeldDoubleU>();
    registerClass<Weld, WeldAsymetricalSingleU>();
    registerClass<Weld, WeldSingleU>();
    registerClass<Weld, WeldCustomUJ>();
    registerClass<Probe, Probe1d>();
    registerClass<Probe, Probe2d>();
    registerClass<Probe, ProbeMono>();
    registerClass<Probe, ProbeMonoCircular>();
    // A second name for ProbeMono, so an element carrying it still produces a probe; the round
    // variant is handled the same way.
    registerCreator<Probe, ProbeMono>(QStringLiteral("config::ProbeMonoSquare"));
    registerCreator<Probe, ProbeMonoCircular>(QStringLiteral("config::ProbeMonoRound"));
    registerClass<Wedge, WedgeAngular>();
    registerClass<Wedge, WedgeFlat>();
    registerClass<Wedge, WedgeNone>();
    // The bare base name stands for a wedge of class WedgeNone.
    registerCreator<Wedge, WedgeNone>(Wedge::staticTypeName());
    registerClass<Scan, TOFD>();
    registerClass<Scan, SScan>();
    registerClass<Scan, LScan>();
    registerClass<Scan, Conventional>();
    // Likewise, the bare scan name produces an SScan.
    registerCreator<Scan, SScan>(Scan::staticTypeName());
    param::Transaction guard;
}

// The inner braces end the transaction before the product resources are released.
void Config::DeInit()
{
    {
        param::Transaction guard;
        param::System* root = param::System::instance();
        // A missing root or file list gives null, and the loop is then skipped.
        auto* files = root ? dynamic_cast<param::ParamList*>(root->findChild(param::filesName)) : nullptr;
        // Removes files until the list reports no children, so the loop depends on each call
        // taking one away.
        while (files && !files->children().isEmpty())
            files->removeChild();
    }
    cleanupProductResources();
}

} // namespace zor::config
