/*
 * Tests the preferences group: its leaves and texts, the translators that follow the language, and
 * loading from the settings or from an old preferences file. The fixture installs a presenter that
 * records messages, clears the settings, provides a local device and then creates the group.
 * Loading tests typically obtain a document from docWith, damage it if needed, put it into the
 * settings or into MemoryFiles and call load. They then check the resulting values, what became of
 * the file and which messages were shown. Messages pass through a queue, so events are flushed
 * before the recorded ones are read.
 */
#include "param/model/Prefs.h"

#include "param/leaf/LeafInput.h"
#include "param/LocalDevice.h"
#include "param/value/MeasuredTypes.h"
#include "param/ParamDoc.h"
#include "param/System.h"
#include "param/Transaction.h"

#include "ptwutils/lib/FileAccessor.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"

#include <QCoreApplication>
#include <QMap>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace zor::param;

namespace {

// One message as the presenter received it. The icon stays a plain number, which the tests compare
// directly.
struct Shown
{
    int icon;
    QString text;
    QString title;
};

// Takes the place of real dialogs: it answers Ok at once, so a reported error never blocks a test,
// and keeps the messages in the order shown.
class RecordingPresenter : public zor::gui::MessagePresenter
{
public:
    QObject* activeModalDialog() const override { return nullptr; }
    int present(int icon, const QString& text, const QString& title, const QString&) override
    {
        shown.push_back({icon, text, title});
        return zor::gui::MessageQueue::Ok;
    }
    std::vector<Shown> shown;
};

// Files in memory; records whether the settings held the document when the old file was removed.
class MemoryFiles : public zor::io::FileAccessor
{
public:
    QString fileName() const override { return m_last; }
    QByteArray read(const QString& name) override
    {
        // Noted before the lookup, so fileName() also names a file whose read failed.
        m_last = name;
        if (!files.contains(name))
            throw zor::Exception(QStringLiteral("could not be opened"), zor::Exception::MissingParent);
        return files.value(name);
    }
    void write(const QString& name, const QByteArray& bytes) override { files.insert(name, bytes); }
    bool remove(const QString& name) override
    {
        // Looked up before the refusal and before the removal, so the flag tells what the settings
        // held at the moment removal was asked for.
        if (name == Prefs::oldFileName)
            settingsHeldDocOnRemove = QSettings().contains(Prefs::settingsKey);
        if (refuseRemove)
            return false;
        return files.remove(name) > 0;
    }
    bool exists(const QString& name) override { return files.contains(name); }

    QMap<QString, QByteArray> files;
    bool refuseRemove = false;
    bool settingsHeldDocOnRemove = false;

private:
    QString m_last;
};

Prefs::Language::TType lang(int v)
{
    // No range check, so a test can also pass a number outside the 0 to 9 that
    // everyLanguageFindsBothCatalogues walks through.
    return Prefs::Language::TType(zor::enums::Prefs::Language::E(v));
}

class PrefsTest : public ::testing::Test
{
protected:
    // The order matters: messages must have somewhere to go from the start, old settings must not
    // leak in, and the device must exist before the group, whose constructor throws without one.
    void SetUp() override
    {
        if (!System::exists())
            System::create();
        zor::gui::MessageQueue::setPresenter(&presenter);
        QSettings().clear();
        device = std::make_unique<testkit::LocalDevice>(System::instance());
        Transaction guard;
        prefs = Prefs::create(System::instance(), QStringLiteral("prefs"));
    }
    // Undoes SetUp from the inside out. Pending messages are flushed while the presenter is still
    // installed; it is a member of the fixture, so the queue must let go of it before the fixture
    // is destroyed.
    void TearDown() override
    {
        Prefs::destroy();
        device.reset();
        flush();
        zor::gui::MessageQueue::setPresenter(nullptr);
        QSettings().clear();
    }
    void flush()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Collects the titles since the start of the test; the list is not emptied between calls.
    QStringList titles()
    {
        flush();
        QStringList list;
        for (const Shown& s : presenter.shown)
            list << s.title;
        return list;
    }
    // Returns the group's document with the given two values and leaves the live preferences as
    // they were: old values are read, new ones set, the bytes taken, the old ones set back. The
    // whole group is written, so a leaf that a test added is included.
    QByteArray docWith(int language, int dateFormat)
    {
        Transaction guard;
        const int oldLanguage = int(prefs->language()->get());
        const int oldDate = int(prefs->dateFormat()->get());
        setValues(language, dateFormat);
        const QByteArray bytes = ParamDoc(prefs, ParamDoc::normal, 0).toByteArray(1);
        setValues(oldLanguage, oldDate);
        return bytes;
    }
    void setValues(int language, int dateFormat)
    {
        Transaction guard;
        prefs->language()->setValue(lang(language));
        prefs->dateFormat()->setValue(Prefs::DateFormat::TType(zor::enums::Prefs::DateFormat::E(dateFormat)));
        guard.validateAndCommitOrCancel();
    }
    int language() const
    {
        Transaction guard;
        return int(prefs->language()->get());
    }

    RecordingPresenter presenter;
    std::unique_ptr<testkit::LocalDevice> device;
    Prefs* prefs = nullptr;
};

TEST_F(PrefsTest, groupHasFiveLeavesWithoutBacklight)
{
    Transaction guard;
    QStringList names;
    for (const Param* child : prefs->children())
        names << child->objectName();
    EXPECT_EQ(names, QStringList({"uiPalette", "language", "unitSystem", "dateFormat", "powerSaving"}));
    // The fixture's device has no backlight leaf, so the sixth child is absent and its accessor
    // gives null.
    EXPECT_EQ(prefs->brightness(), nullptr);
    EXPECT_EQ(prefs->type(), Param::GROUP);
    EXPECT_EQ(prefs->typeName(), "param::Prefs");
    EXPECT_EQ(prefs->typePath(), "[QObject][Param][param::Prefs]");
    EXPECT_EQ(Param::findByPath("/prefs/unitSystem"), prefs->unitSystem());
}

TEST_F(PrefsTest, leavesCarryTheirWidgetPropertiesAndTexts)
{
    Transaction guard;
    struct Case
    {
        const char* name;
        int properties;
        const char* uiName;
        const char* helpFile;
    };
    // The numbers pin the complete set of properties of each leaf, so a single one added or lost
    // fails the case.
    const Case cases[] = {
        {"uiPalette", 87, "Background Color", "help/en/pref_ui_color.html"},
        {"language", 87, "Language", "help/en/pref_language.html"},
        {"unitSystem", 87, "Unit System", "help/en/pref_unit_system.html"},
        {"dateFormat", 85, "Date Format", "help/en/pref_date_format.html"},
        {"powerSaving", 85, "Power Saving", "help/en/pref_power_saving.html"},
    };
    for (const Case& c : cases) {
        Param* leaf = prefs->findChild(QString::fromLatin1(c.name));
        // An assertion, not an expectation, because the next lines dereference the leaf.
        ASSERT_NE(leaf, nullptr) << c.name;
        EXPECT_EQ(int(leaf->widgetProperties()), c.properties) << c.name;
        EXPECT_EQ(leaf->uiNameShort(), QString::fromLatin1(c.uiName)) << c.name;
        EXPECT_EQ(leaf->helpFile(), QString::fromLatin1(c.helpFile)) << c.name;
        EXPECT_FALSE(leaf->helpString().isEmpty()) << c.name;
    }
    EXPECT_FALSE(prefs->powerSaving()->isUiEnabled());
    EXPECT_TRUE(prefs->language()->isUiEnabled());
}

TEST_F(PrefsTest, paletteColoursAreReversedForHighContrast)
{
    // The static colour functions follow the live preference: the two values checked here come
    // back swapped after the switch to high contrast.
    EXPECT_EQ(Prefs::uiPaletteForeground(), 0xFFFFFFFFu);
    EXPECT_EQ(Prefs::uiPaletteBackground(), 0xFF000000u);
    {
        Transaction guard;
        EXPECT_TRUE(prefs->uiPalette()->setValue(Prefs::UIPalette::TType(zor::enums::Prefs::UIPalette::HIGH_CONTRAST)));
        guard.validateAndCommitOrCancel();
    }
    EXPECT_EQ(Prefs::uiPaletteForeground(), 0xFF000000u);
    EXPECT_EQ(Prefs::uiPaletteBackground(), 0xFFFFFFFFu);
}

TEST_F(PrefsTest, everyLanguageFindsBothCatalogues)
{
    for (int v = 0; v < 10; ++v) {
        {
            Transaction guard;
            prefs->language()->setValue(lang(v));
            guard.validateAndCommitOrCancel();
        }
        const QString code = Prefs::Language::localeCode(v);
        // A translator's file path names the file it really loaded, so the comparison also proves
        // that the load worked. Value 3, for instance, has the code de and must give qt_de.qm and
        // translations_de.qm.
        EXPECT_EQ(Prefs::Language::qtTranslator().filePath(), ":/translations/qt_" + code + ".qm");
        EXPECT_EQ(Prefs::Language::appTranslator().filePath(), ":/translations/translations_" + code + ".qm");
    }
    EXPECT_FALSE(titles().contains("Translation not found"));
}

TEST_F(PrefsTest, unknownLanguageReportsMissingCatalogues)
{
    {
        Transaction guard;
        prefs->language()->setValue(lang(12));
        // Restores the valid language. The reload this brings finds its catalogues, so only the
        // message for 12 is counted. 12 has an empty locale code, which is why the reported names
        // end in an underscore.
        Transaction::cancel();
    }
    flush();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].icon, 3);
    EXPECT_EQ(presenter.shown[0].title, "Translation not found");
    EXPECT_EQ(presenter.shown[0].text, "Unable to find translation files translations/qt_.qm and "
                                       "translations/translations_.qm.\r\nPlease contact technical support.");
}

TEST_F(PrefsTest, cancelledLanguageChangeReloadsTheRestoredCatalogues)
{
    // Committed first, so that cancelling has something other than the default to return to.
    setValues(3, 0);
    {
        Transaction guard;
        prefs->language()->setValue(lang(2));
        // The catalogues change as soon as the value is set, before any commit. Cancelling
        // therefore has to load them again, or the texts would stay French while the value says 3.
        EXPECT_EQ(Prefs::Language::appTranslator().filePath(), ":/translations/translations_fr.qm");
        Transaction::cancel();
    }
    EXPECT_EQ(language(), 3);
    EXPECT_EQ(Prefs::Language::qtTranslator().filePath(), ":/translations/qt_de.qm");
    EXPECT_EQ(Prefs::Language::appTranslator().filePath(), ":/translations/translations_de.qm");
}

TEST_F(PrefsTest, unchangedOrLockedLanguageStillReloadsCatalogues)
{
    Transaction guard;
    // Puts a French catalogue behind the preference's back. Value 0 is already set, so setValue
    // returns false, and only a reload can bring back en_US.
    ASSERT_TRUE(Prefs::Language::qtTranslator().load(":/translations/qt_fr"));
    EXPECT_FALSE(prefs->language()->setValue(lang(0)));
    EXPECT_EQ(Prefs::Language::qtTranslator().filePath(), ":/translations/qt_en_US.qm");

    ASSERT_TRUE(Prefs::Language::qtTranslator().load(":/translations/qt_fr"));
    prefs->language()->setLockState(Param::LOCKED);
    EXPECT_FALSE(prefs->language()->setValue(lang(9)));
    EXPECT_EQ(int(prefs->language()->get()), 0);
    // The catalogue belongs to the value kept, 0, and not to the refused 9.
    EXPECT_EQ(Prefs::Language::qtTranslator().filePath(), ":/translations/qt_en_US.qm");
}

TEST_F(PrefsTest, savedDocumentLoadsBack)
{
    setValues(2, 1);
    prefs->savePrefs();
    const QByteArray stored = QSettings().value(Prefs::settingsKey).toByteArray();
    EXPECT_TRUE(stored.contains("\n <language")) << stored.constData();
    // Moves the live values away from the saved ones, so that 2 and 1 can only come back through
    // load.
    setValues(0, 0);

    prefs->load(QSharedPointer<MemoryFiles>::create());
    EXPECT_EQ(language(), 2);
    Transaction guard;
    EXPECT_EQ(int(prefs->dateFormat()->get()), 1);
}

TEST_F(PrefsTest, nothingStoredKeepsDefaultsSilently)
{
    prefs->load(QSharedPointer<MemoryFiles>::create());
    EXPECT_EQ(language(), 0);
    EXPECT_TRUE(titles().isEmpty());
}

TEST_F(PrefsTest, oldFileWinsIsStoredFirstThenRemoved)
{
    // The two sources disagree on purpose, 3 in the settings and 5 in the file, so the result
    // shows which one was used.
    QSettings().setValue(Prefs::settingsKey, docWith(3, 0));
    auto files = QSharedPointer<MemoryFiles>::create();
    files->files.insert(Prefs::oldFileName, docWith(5, 0));

    prefs->load(files);
    EXPECT_EQ(language(), 5);
    EXPECT_FALSE(files->exists(Prefs::oldFileName));
    // Storing before removing means that an interruption between the two steps leaves at least one
    // copy of the preferences.
    EXPECT_TRUE(files->settingsHeldDocOnRemove);
    // The next start reads the settings, which now hold the old file's preferences.
    setValues(0, 0);
    prefs->load(files);
    EXPECT_EQ(language(), 5);
}

TEST_F(PrefsTest, oldFileThatCannotBeRemovedIsStillApplied)
{
    auto files = QSharedPointer<MemoryFiles>::create();
    files->refuseRemove = true;
    files->files.insert(Prefs::oldFileName, docWith(4, 0));
    prefs->load(files);
    // Failing to remove the file costs a warning, not the preferences read from it.
    EXPECT_EQ(language(), 4);
    flush();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].icon, 2);
    EXPECT_EQ(presenter.shown[0].text, "Could not remove old preferences file, preferences will not be saved...");
}

TEST_F(PrefsTest, corruptOldFileIsMovedAsideAndStoredPrefsLoad)
{
    QSettings().setValue(Prefs::settingsKey, docWith(3, 0));
    auto files = QSharedPointer<MemoryFiles>::create();
    // The elements are never closed, so parsing fails. The bytes must survive unchanged under the
    // .bad name, and the settings supply the language.
    files->files.insert(Prefs::oldFileName, "<prefs><language>Fr");
    prefs->load(files);
    EXPECT_EQ(language(), 3);
    EXPECT_FALSE(files->exists(Prefs::oldFileName));
    EXPECT_EQ(files->files.value("prefs.xml.bad"), QByteArray("<prefs><language>Fr"));
    EXPECT_TRUE(titles().contains("Error loading the system preferences file"));
}

TEST_F(PrefsTest, oldFileTooLargeTooDeepOrWithEntitiesIsMovedAsideLikeACorruptOne)
{
    QByteArray large = docWith(5, 0);
    large.replace("<prefs", "<prefs note=\"" + QByteArray(2 << 20, 'n') + "\"");
    // Each case strains the loader differently: 2 << 20 is 2097152 bytes in one attribute, the
    // second nests 26000 elements, and the third is about 300 KB of references that would expand
    // to 4000 * 100000 = 400 million characters.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"2 MB attribute", large},
        {"26000 levels", "<!DOCTYPE NorrelParameters><prefs>" + QByteArray("<a>").repeated(26000) +
                             QByteArray("</a>").repeated(26000) + "</prefs>"},
        {"entities", "<!DOCTYPE NorrelParameters [<!ENTITY e \"" + QByteArray(4000, 'x') +
                         "\">]><prefs><language leafValue=\"" + QByteArray("&e;").repeated(100000) + "\"/></prefs>"},
    };
    for (const auto& c : cases) {
        QSettings().setValue(Prefs::settingsKey, docWith(3, 0));
        // Back to 0 for each case, so that the 3 expected below cannot be left over from the case
        // before.
        setValues(0, 0);
        auto files = QSharedPointer<MemoryFiles>::create();
        files->files.insert(Prefs::oldFileName, c.bytes);
        prefs->load(files);
        EXPECT_EQ(language(), 3) << c.name;
        EXPECT_FALSE(files->exists(Prefs::oldFileName)) << c.name;
        EXPECT_EQ(files->files.value("prefs.xml.bad"), c.bytes) << c.name;
        // Compared byte for byte: a rejected file must not replace the document already stored.
        EXPECT_EQ(QSettings().value(Prefs::settingsKey).toByteArray(), docWith(3, 0)) << c.name;
        EXPECT_TRUE(titles().contains("Error loading the system preferences file")) << c.name;
    }
}

TEST_F(PrefsTest, storedDocumentTooLargeIsReportedAndTheDefaultsKept)
{
    QByteArray large = docWith(5, 0);
    large.replace("<prefs", "<prefs note=\"" + QByteArray(2 << 20, 'n') + "\"");
    QSettings().setValue(Prefs::settingsKey, large);
    prefs->load(QSharedPointer<MemoryFiles>::create());
    // There is no old file to fall back on, so the language stays at its default.
    EXPECT_EQ(language(), 0);
    EXPECT_TRUE(titles().contains("Error loading the system preferences file"));
}

TEST_F(PrefsTest, foreignOldFileIsLeftAlone)
{
    QSettings().setValue(Prefs::settingsKey, docWith(3, 0));
    auto files = QSharedPointer<MemoryFiles>::create();
    QByteArray foreign = docWith(6, 0);
    // Both tags are renamed to keep the document well formed. It is then not a corrupt preferences
    // file but someone else's, so it is neither moved nor removed.
    foreign.replace("<prefs", "<other").replace("</prefs>", "</other>");
    files->files.insert(Prefs::oldFileName, foreign);
    prefs->load(files);
    EXPECT_EQ(language(), 3);
    EXPECT_EQ(files->files.value(Prefs::oldFileName), foreign);
}

TEST_F(PrefsTest, invalidStoredValueIsReportedAndTheOthersKept)
{
    {
        Transaction guard;
        new LeafInput<zor::datatype::Amplitude>(prefs, QStringLiteral("gain"), zor::datatype::Amplitude(10.0));
        guard.validateAndCommitOrCancel();
    }
    QByteArray doc = docWith(2, 1);
    // Makes sure that the replacement below finds its text; otherwise an unaltered document would
    // be loaded.
    ASSERT_TRUE(doc.contains("\"10\"")) << doc.constData();
    doc.replace("\"10\"", "\"500\"");
    QSettings().setValue(Prefs::settingsKey, doc);

    prefs->load(QSharedPointer<MemoryFiles>::create());
    EXPECT_EQ(language(), 2);
    {
        Transaction guard;
        EXPECT_EQ(int(prefs->dateFormat()->get()), 1);
        auto* gain = dynamic_cast<LeafInput<zor::datatype::Amplitude>*>(prefs->findChild("gain"));
        ASSERT_NE(gain, nullptr);
        // 500 is refused for this leaf alone: it keeps 10, while language 2 and date format 1 from
        // the same document are applied.
        EXPECT_DOUBLE_EQ(double(gain->get()), 10.0);
    }
    EXPECT_TRUE(titles().contains("Error loading the system preferences file"));
}

TEST_F(PrefsTest, brightnessStandsForTheFirstBacklightOffersItsOwnLowerLimitsAndWritesThrough)
{
    Transaction guard;
    // The group looks for a backlight while it is being built, so the one from SetUp is replaced
    // after the device has its two leaves.
    Prefs::destroy();
    auto* backlight =
        new LeafInput<zor::datatype::Percent>(device->backlight, QStringLiteral("main"), zor::datatype::Percent(50.0));
    new LeafInput<zor::datatype::Percent>(device->backlight, QStringLiteral("keys"), zor::datatype::Percent(20.0));
    prefs = Prefs::create(System::instance(), QStringLiteral("prefs"));
    guard.validateAndCommitOrCancel();
    Prefs::Brightness* brightness = prefs->brightness();
    ASSERT_NE(brightness, nullptr);
    EXPECT_EQ(brightness->target(), backlight);
    EXPECT_EQ(prefs->children().last(), brightness);
    EXPECT_DOUBLE_EQ(double(brightness->get()), 50.0);
    // Lower limit and step are the preference's own, while the upper limit is taken from the
    // backlight it stands for.
    EXPECT_DOUBLE_EQ(double(brightness->min()), 3.0);
    EXPECT_DOUBLE_EQ(double(brightness->uiMin()), 3.0);
    EXPECT_DOUBLE_EQ(double(brightness->step()), 2.0);
    EXPECT_DOUBLE_EQ(double(brightness->max()), double(backlight->max()));
    EXPECT_EQ(brightness->uiNameShort(), "Screen Brightness");

    QByteArray doc = ParamDoc(prefs, ParamDoc::normal, 0).toByteArray(1);
    ASSERT_TRUE(doc.contains("<brightness leafValue=\"50\"")) << doc.constData();
    doc.replace("<brightness leafValue=\"50\"", "<brightness leafValue=\"70\"");
    QSettings().setValue(Prefs::settingsKey, doc);
    prefs->load(QSharedPointer<MemoryFiles>::create());
    // Read from the backlight, not from the preference: loading 70 has to pass through to the
    // target.
    EXPECT_DOUBLE_EQ(double(backlight->get()), 70.0);
}

TEST_F(PrefsTest, preferencesWithoutALocalDeviceAreNotBuilt)
{
    Transaction guard;
    // A separate tree: the fixture's device hangs under the System and is not found from here.
    Param root(nullptr, QStringLiteral("elsewhere"));
    try {
        new Prefs(&root, QStringLiteral("prefs"));
        ADD_FAILURE() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No local device exist"));
        EXPECT_EQ(e.severity(), 2);
    }
    // When the constructor throws, the parts already built are destroyed again, so the parent must
    // not be left with a half-made child.
    EXPECT_EQ(root.findChild(QStringLiteral("prefs")), nullptr);
}

} // namespace

TEST_F(PrefsTest, documentThatCannotBeAppliedIsReportedAndTheOthersKept)
{
    QByteArray doc = docWith(2, 1);
    ASSERT_TRUE(doc.contains("<language ")) << doc.constData();
    // The value itself stays valid; the added ver attribute is what keeps this one element from
    // being applied. Date format 1 still comes through.
    doc.replace("<language ", "<language ver=\"99\" ");
    QSettings().setValue(Prefs::settingsKey, doc);

    EXPECT_NO_THROW(prefs->load(QSharedPointer<MemoryFiles>::create()));
    EXPECT_EQ(language(), 0);
    {
        Transaction guard;
        EXPECT_EQ(int(prefs->dateFormat()->get()), 1);
    }
    // The failure must not leave the loader's transaction open, or later changes would end up
    // inside it.
    EXPECT_FALSE(Transaction::isOpen());
    EXPECT_TRUE(titles().contains("Error loading the system preferences file"));
}
