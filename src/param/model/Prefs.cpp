/*
 * Builds the branch of user preferences, fills it from a stored XML document and writes it back.
 * Construction creates the leaves and looks up the backlight, so the device tree has to exist
 * first and loading has to come afterwards. Loading takes its bytes from the older file or from
 * the settings key, parses them, and applies them whole or, when that fails, one child at a time.
 * Saving serialises the tree under a short transaction guard and writes the settings after it
 * ends. A language change refills two translator objects shared by the whole process.
 */
#include "param/model/Prefs.h"

#include "param/ChildNotFoundException.h"
#include "param/ParamDoc.h"
#include "param/ParamList.h"
#include "param/System.h"
#include "param/Transaction.h"

#include "ptwutils/lib/FileAccessor.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/MessageQueue.h"

#include <QDomDocument>
#include <QSettings>

// The catalogues live in a static library: their resource registration must be referenced to be linked in.
static void initTranslationResources()
{
    // The static initialiser runs once, however often the catalogues are loaded. Q_INIT_RESOURCE
    // declares an external function, so this helper has to stay outside any namespace, or the name
    // would not resolve when linking.
    static const bool done = [] {
        Q_INIT_RESOURCE(translations);
        return true;
    }();
    (void)done;
}

namespace zor::param {

namespace {

// Differs from longMenuProps only by WP_SHORTMENU_VISIBLE.
constexpr Param::WidgetProps shortMenuProps(Param::WP_UNLOCKED | Param::WP_SHORTMENU_VISIBLE |
                                            Param::WP_PLAYMODE_ENABLED | Param::WP_PAUSEMODE_ENABLED |
                                            Param::WP_ANALYSISMODE_ENABLED);
constexpr Param::WidgetProps longMenuProps(Param::WP_UNLOCKED | Param::WP_PLAYMODE_ENABLED |
                                           Param::WP_PAUSEMODE_ENABLED | Param::WP_ANALYSISMODE_ENABLED);

// Set through setInstance and deleted by destroy, so a pointer obtained from instance() must not
// be kept beyond destroy.
Prefs* prefsInstance = nullptr;

// Free functions have no tr() of their own, so the context is spelled out; it has to match the
// context name in the catalogues.
QString trPrefs(const char* text)
{
    return QCoreApplication::translate("zor::param::Prefs", text);
}

// Only posts the message and resets nothing. The defaults hold because callers have by then
// applied nothing or cancelled what they applied.
void reportCorrupted(const QString& details)
{
    gui::postMessage(gui::MessageQueue::Critical,
                     trPrefs("The preferences have been corrupted.") + QLatin1Char('\n') +
                         trPrefs("Default values were restored."),
                     trPrefs("Error loading the system preferences file"), details);
}

// The brightness target: element 0 of the "backlight" list of the local device, the item "local" of the root's
// device tree (this library lies below the device layer, so the device is found by name). An empty list raises
// ChildNotFoundException.
LeafT<datatype::Percent>* backlightTarget(Param* prefs)
{
    const Param* devices = prefs->root()->findChild(devName);
    Param* local = devices ? devices->findChild(QStringLiteral("local")) : nullptr;
    // The Prefs constructor handles ChildNotFoundException alone, so this plain Exception leaves
    // it: a missing local device stops construction, while an empty backlight list merely means no
    // brightness leaf.
    if (!local)
        throw zor::Exception(QStringLiteral("No local device exist"), zor::Exception::MissingChild);
    auto* backlight = dynamic_cast<ParamList*>((*local)[QStringLiteral("backlight")]);
    // A child of another type gives null through the casts, which the constructor treats like an
    // absent backlight.
    return backlight ? dynamic_cast<LeafT<datatype::Percent>*>((*backlight)[0u]) : nullptr;
}

} // namespace

const QString Prefs::settingsKey = QStringLiteral("prefs/doc");
const QString Prefs::oldFileName = QStringLiteral("prefs.xml");

// ---------------------------------------------------------------------------------------------------------------
// Leaves

Prefs::UIPalette::UIPalette(Param* parent)
    : PrefsLeaf(parent, QStringLiteral("uiPalette"), "Parameter::UIPalette", "Background Color",
                "Colors used in the user interface.", "help/en/pref_ui_color.html", shortMenuProps)
{}

QRgb Prefs::UIPalette::foregroundRgb() const
{
    // Palette 0 is white on black and palette 1 black on white; backgroundRgb must stay the mirror
    // image of this switch. The top byte is alpha, so 0xFF is opaque, and the 0 for any other
    // value is fully transparent.
    switch (int(get())) {
    case 0:
        return 0xFFFFFFFFu;
    case 1:
        return 0xFF000000u;
    default:
        return 0;
    }
}

QRgb Prefs::UIPalette::backgroundRgb() const
{
    switch (int(get())) {
    case 0:
        return 0xFF000000u;
    case 1:
        return 0xFFFFFFFFu;
    default:
        return 0;
    }
}

Prefs::Language::Language(Param* parent)
    : PrefsLeaf(parent, QStringLiteral("language"), "Parameter::Language", "Language",
                "Language used by the user interface.", "help/en/pref_language.html", shortMenuProps)
{
    // Loads the catalogues for the initial value at once, so texts are available before any stored
    // preference has been read.
    loadTranslations();
}

bool Prefs::Language::isInRange(const TType& value) const
{
    // Compares the enum values as integers, with both ends included.
    return int(min()) <= int(value) && int(value) <= int(max());
}

bool Prefs::Language::setValue(const TType& value)
{
    bool changed = false;
    {
        // The guard covers only the assignment. It ends before loadTranslations, which takes its
        // own guard to read the value and may post a message.
        Transaction guard;
        changed = LeafT<TType>::setValue(value);
    }
    loadTranslations();
    return changed;
}

void Prefs::Language::rollback()
{
    // The stored value is compared before and after, so the catalogues are read again only when
    // the rollback really changes the language, for example from 3 (de) back to 0 (en_US).
    const int before = int(storedValue());
    PrefsLeaf<TType>::rollback();
    if (int(storedValue()) != before)
        loadTranslations();
}

QString Prefs::Language::localeCode(int value)
{
    // The position is the numeric value of the language, so reordering the list would make saved
    // preferences select another language. Value 2 gives "fr"; -1 and 10 lie outside the ten
    // entries and give an empty string.
    static const char* const codes[] = {"en_US", "zh_CN", "fr", "de", "hu", "it", "pt", "sk", "es", "ru"};
    if (value < 0 || value >= int(sizeof(codes) / sizeof(codes[0])))
        return QString();
    return QString::fromLatin1(codes[value]);
}

QTranslator& Prefs::Language::qtTranslator()
{
    // A function-local static keeps one address for the life of the process. Loading another
    // language refills this same object, so an installed translator need not be replaced.
    static QTranslator translator;
    return translator;
}

QTranslator& Prefs::Language::appTranslator()
{
    static QTranslator translator;
    return translator;
}

bool Prefs::Language::loadTranslations()
{
    initTranslationResources();
    QString code;
    {
        // Held just long enough to read the value; the files are loaded without the guard.
        Transaction guard;
        code = localeCode(int(get()));
    }
    // Value 3 gives the code "de" and so the resources qt_de and translations_de. The application
    // catalogue is tried only once the Qt one has loaded, and either failure leads to the single
    // message below, which names both files.
    bool ok = qtTranslator().load(QStringLiteral(":/translations/qt_") + code);
    if (ok)
        ok = appTranslator().load(QStringLiteral(":/translations/translations_") + code);
    if (!ok) {
        const QString text = QStringLiteral("Unable to find translation files %1 and %2.\r\nPlease contact technical "
                                            "support.")
                                 .arg(QStringLiteral("translations/qt_%1.qm").arg(code),
                                      QStringLiteral("translations/translations_%1.qm").arg(code));
        gui::postMessage(gui::MessageQueue::Critical, text, QStringLiteral("Translation not found"), QString());
    }
    return ok;
}

Prefs::UnitSystem::UnitSystem(Param* parent)
    : PrefsLeaf(parent, QStringLiteral("unitSystem"), "Parameter::UnitSystem", "Unit System",
                "Measurement system used by the device.", "help/en/pref_unit_system.html", shortMenuProps)
{}

Prefs::DateFormat::DateFormat(Param* parent)
    : PrefsLeaf(parent, QStringLiteral("dateFormat"), "Parameter::DateFormat", "Date Format",
                "Date format used in the Unit Status Indicator and in the reports.", "help/en/pref_date_format.html",
                longMenuProps)
{}

Prefs::PowerSaving::PowerSaving(Param* parent)
    : PrefsLeaf(parent, QStringLiteral("powerSaving"), "Parameter::PowerSaving", "Power Saving",
                "Power saving options.", "help/en/pref_power_saving.html", longMenuProps)
{}

Prefs::Brightness::Brightness(Param* parent, LeafT<datatype::Percent>* target)
    : LeafRef<datatype::Percent>(parent, QStringLiteral("brightness"), target, QString(), false, false, false)
{}

QString Prefs::Brightness::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::Screen", "Screen Brightness");
}

QString Prefs::Brightness::helpString() const
{
    return QCoreApplication::translate("Parameter::Screen", "Adjusts the brightness of the screen.");
}

QString Prefs::Brightness::helpFile() const
{
    return QCoreApplication::translate("Parameter::Screen", "help/en/pref_screen_dimmer.html");
}

datatype::Percent Prefs::Brightness::min() const
{
    // A fixed lower limit of this preference, not taken from the backlight leaf it refers to.
    return datatype::Percent(3.0);
}

datatype::Percent Prefs::Brightness::uiMin() const
{
    return datatype::Percent(3.0);
}

datatype::Percent Prefs::Brightness::step() const
{
    return datatype::Percent(2.0);
}

void Prefs::Brightness::fromElement(const QDomElement& element)
{
    // Names Leaf explicitly to pass over LeafRef, because this reference has to be read as a value
    // of its own. toElement does the same, and the two must stay paired so that what is saved can
    // be read back.
    Leaf::fromElement(element);
}

QDomElement Prefs::Brightness::toElement(ParamDoc& document) const
{
    return Leaf::toElement(document);
}

// ---------------------------------------------------------------------------------------------------------------
// Group

Prefs::Prefs(Param* parent, const QString& name)
    : Param(parent, name)
{
    // Held for the whole constructor, so that the leaves are created and the device tree is
    // searched under one guard.
    Transaction guard;
    m_uiPalette = new UIPalette(this);
    m_language = new Language(this);
    m_unitSystem = new UnitSystem(this);
    m_dateFormat = new DateFormat(this);
    m_powerSaving = new PowerSaving(this);
    try {
        // On a null target or an empty list m_brightness keeps its null initial value, so users of
        // brightness() have to check it.
        if (LeafT<datatype::Percent>* target = backlightTarget(this))
            m_brightness = new Brightness(this, target);
    } catch (const ChildNotFoundException&) {
        // An empty backlight list: no brightness preference.
    }
}

Prefs::~Prefs()
{
    Transaction guard;
    // Deletes in the reverse order of creation.
    delete m_powerSaving;
    delete m_dateFormat;
    delete m_unitSystem;
    delete m_language;
    delete m_uiPalette;
}

Prefs* Prefs::create(Param* parent, const QString& name)
{
    Transaction guard;
    Prefs* prefs = new Prefs(parent, name);
    // Reached only when the constructor has succeeded; if it throws, instance() goes on answering
    // what it did before.
    setInstance(prefs);
    return prefs;
}

void Prefs::destroy()
{
    Transaction guard;
    // Deleting null does nothing, so a call without an instance is harmless. The pointer is
    // cleared under the same guard.
    delete prefsInstance;
    prefsInstance = nullptr;
}

Prefs* Prefs::instance()
{
    return prefsInstance;
}

void Prefs::setInstance(Prefs* prefs)
{
    prefsInstance = prefs;
}

QRgb Prefs::uiPaletteForeground()
{
    Transaction guard;
    // Searches the tree by path instead of using instance(), so the result depends on what is
    // attached at "/prefs". The guard stays held until the colour has been read from the leaf.
    Param* prefs = Param::findByPath(QStringLiteral("/prefs"));
    auto* palette = prefs ? dynamic_cast<UIPalette*>(prefs->findChild(QStringLiteral("uiPalette"))) : nullptr;
    return palette ? palette->foregroundRgb() : 0;
}

QRgb Prefs::uiPaletteBackground()
{
    Transaction guard;
    Param* prefs = Param::findByPath(QStringLiteral("/prefs"));
    auto* palette = prefs ? dynamic_cast<UIPalette*>(prefs->findChild(QStringLiteral("uiPalette"))) : nullptr;
    return palette ? palette->backgroundRgb() : 0;
}

namespace {

// Preferences documents take a few kilobytes: a larger one is refused as malformed, not copied and parsed.
constexpr int maxDocumentBytes = 1 << 20;

void checkDocumentSize(const QByteArray& bytes)
{
    // Exactly 1048576 bytes still pass; one more throws, which callers handle like a document that
    // does not parse.
    if (bytes.size() > maxDocumentBytes)
        throw zor::Exception(QStringLiteral("the preferences document has %1 bytes, more than the %2 allowed")
                                 .arg(bytes.size())
                                 .arg(maxDocumentBytes),
                             zor::Exception::StorageError);
}

} // namespace

// Takes the older file over only when it is a preferences document: it is stored under the settings key before it
// is removed, so that a failure on the way loses nothing. A file that does not parse is moved aside.
bool Prefs::readOldFile(io::FileAccessor& accessor, QByteArray& bytes)
{
    QByteArray content;
    try {
        content = accessor.read(oldFileName);
    } catch (const zor::Exception& e) {
        // Returning false here sends load on to the settings key, so an unreadable older file does
        // not hide preferences stored there.
        reportCorrupted(e.message());
        return false;
    }
    ParamDoc doc;
    try {
        checkDocumentSize(content);
        // Parsed here only to judge the content; load parses the bytes again for its own document.
        doc.fromByteArray(content);
    } catch (const zor::Exception& e) {
        const QString aside = oldFileName + QStringLiteral(".bad");
        try {
            // The copy is written before the original is removed, so a write that throws leaves
            // the original in place.
            accessor.write(aside, content);
            accessor.remove(oldFileName);
        } catch (const zor::Exception& moveError) {
            HLogger::error(QStringLiteral("Could not move %1 aside: %2").arg(oldFileName, moveError.message()));
        }
        gui::postMessage(gui::MessageQueue::Critical,
                         trPrefs("The old preferences file could not be read; it was moved to %1.").arg(aside),
                         trPrefs("Error loading the system preferences file"), e.message());
        return false;
    }
    // A well-formed document of another kind is left where it is, without a message, and load
    // falls back to the settings key.
    if (doc.doctype().name() != QLatin1String("NorrelParameters") ||
        doc.documentElement().tagName() != QLatin1String("prefs"))
        return false;

    QSettings settings;
    settings.setValue(settingsKey, content);
    // sync() forces the write now, because status() can report a failed write only after it has
    // been attempted. The older file may be removed only after that check.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        gui::postMessage(gui::MessageQueue::Warning,
                         QStringLiteral("Could not remove old preferences file, preferences will not be saved..."),
                         QString(), QString());
    } else if (!accessor.remove(oldFileName)) {
        gui::postMessage(gui::MessageQueue::Warning,
                         QStringLiteral("Could not remove old preferences file, preferences will not be saved..."),
                         QString(), QString());
    }
    // Set on both warning paths too: the preferences still apply to this session even if storing
    // them or removing the file failed. On every false return, bytes stays untouched.
    bytes = content;
    return true;
}

void Prefs::load(const QSharedPointer<io::FileAccessor>& accessor)
{
    QByteArray bytes;
    ParamDoc doc;
    // This first stage only obtains and parses the bytes. A failure here returns before the tree
    // is touched, so the current values remain.
    try {
        bool fromOldFile = false;
        if (accessor && accessor->exists(oldFileName))
            fromOldFile = readOldFile(*accessor, bytes);
        if (!fromOldFile) {
            QSettings settings;
            // With nothing stored, as on a first start, the values stay as constructed and no
            // message appears.
            if (!settings.contains(settingsKey))
                return;
            bytes = settings.value(settingsKey).toByteArray();
        }
        checkDocumentSize(bytes);
        doc.fromByteArray(bytes);
    } catch (const zor::Exception& e) {
        reportCorrupted(e.message());
        return;
    }

    Transaction guard;
    try {
        doc.applyTo(this);
        // True means the whole document was valid and is committed. Otherwise the changes are
        // cancelled and the recovery below starts from the former values.
        if (guard.validateAndCommitOrCancel())
            return;
    } catch (const zor::Exception& e) {
        // A document that cannot be applied (a newer version, an unknown class) is taken child by child too.
        HLogger::error(QStringLiteral("Preferences not loaded whole: %1").arg(e.message()));
        // The exception skipped validateAndCommitOrCancel, so the partly applied values have to be
        // cancelled here before single children are tried.
        Transaction::cancel();
    }
    // Keep every preference that validates on its own rather than discarding them all.
    reportCorrupted(QString());
    const QDomElement top = doc.documentElement();
    const QList<Param*> kids = children();
    for (Param* child : kids) {
        // Elements are matched by the object name of the child. A preference absent from the
        // document is skipped and keeps its value; elements without a matching child are ignored.
        const QDomElement element = top.firstChildElement(child->objectName());
        if (element.isNull())
            continue;
        try {
            // The version is checked before the child reads anything, so a refused element changes
            // no value.
            child->checkElementVersion(versionAttribute(element));
            child->fromElement(element);
        } catch (const zor::Exception& e) {
            HLogger::error(QStringLiteral("Preference %1 not loaded: %2").arg(child->path(), e.message()));
            // Drops what this child may have set before it failed; otherwise the next child's
            // validation would include it.
            Transaction::cancel();
            continue;
        }
        // Commits per child: if the unit system validates and the date format does not, the first
        // is kept and the second alone is cancelled.
        guard.validateAndCommitOrCancel();
    }
}

void Prefs::savePrefs()
{
    try {
        QSettings settings;
        QByteArray bytes;
        {
            Transaction guard;
            // The document is built under the guard to give a consistent picture of the tree. The
            // settings are written after the guard ends, so storage does not hold it up.
            bytes = ParamDoc(this, ParamDoc::normal, 0).toByteArray(1);
        }
        settings.setValue(settingsKey, bytes);
    } catch (const zor::Exception& e) {
        gui::postMessage(gui::MessageQueue::Warning, e.message(), trPrefs("Error saving the system preferences file"),
                         QString());
    }
}

} // namespace zor::param
