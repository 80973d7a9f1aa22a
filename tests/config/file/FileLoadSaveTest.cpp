#include "config/ConfigEnvironment.h"

#include "config/Config.h"
#include "config/ConfigTestKit.h"
#include "config/FileTestKit.h"
#include "config/inspection/Inspection.h"
#include "device/List.h"
#include "device/UtList.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/VersionCheckScope.h"
#include "ptwutils/lib/VersionException.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::Storage;
using zor::param::ParamDoc;
using zor::param::Transaction;

namespace {

QByteArray configXml(File& file)
{
    Transaction guard;
    return ParamDoc(&file.config(), ParamDoc::normal).toByteArray(-1);
}

QString filePath(File& file)
{
    Transaction guard;
    return file.get().filePath();
}

QStringList localUtNames()
{
    Transaction guard;
    QStringList names;
    for (const zor::param::Param* ut : zor::device::List::localDevice()->ut->Param::children())
        names << ut->objectName();
    return names;
}

// The keys of a configuration file this program writes, with the given version.
QHash<QString, QVariant> zudavValues(File& source, const QVariant& version)
{
    QHash<QString, QVariant> values;
    values.insert(QStringLiteral("config"), configXml(source));
    if (version.isValid())
        values.insert(QStringLiteral("configFileVersion"), version);
    return values;
}

// A data file as a recording leaves it: the configuration keys and the recording keys, with frames.
QHash<QString, QVariant> duzoziValues(File& source, const QVariant& frameVersion = QVariant())
{
    QHash<QString, QVariant> values = zudavValues(source, QVariant::fromValue(quint64(8)));
    Transaction guard;
    zor::device::UT* ut = source.config().inspection().device.item();
    values.insert(QStringLiteral("device"), ParamDoc(ut, ParamDoc::extended).toByteArray(-1));
    values.insert(QStringLiteral("dateOfRecording"), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));
    values.insert(QStringLiteral("frameDataUnitSerial"), QStringLiteral("SN-42"));
    if (frameVersion.isValid())
        values.insert(QStringLiteral("frameVersion"), frameVersion);
    return values;
}

using zor::test::FileSizeLimit;

} // namespace

TEST(FileLoadTest, extensionInCapitalsLoadsAndOthersChangeNothing)
{
    QTemporaryDir dir;
    const OpenFile source(QStringLiteral("source"), QString());
    writeValues(dir.filePath(QStringLiteral("WELD.ZUDAV")), zudavValues(*source.file, QVariant::fromValue(quint64(8))));
    writeValues(dir.filePath(QStringLiteral("weld.txt")), zudavValues(*source.file, QVariant::fromValue(quint64(8))));
    const OpenFile open(QStringLiteral("file1"), QString());
    open.file->load(dir.filePath(QStringLiteral("WELD.ZUDAV")));
    EXPECT_EQ(filePath(*open.file), dir.filePath(QStringLiteral("WELD.ZUDAV")));
    EXPECT_TRUE(open.file->storage().isOpen());
    EXPECT_FALSE(open.file->isAnalysis());
    try {
        open.file->load(dir.filePath(QStringLiteral("weld.txt")));
        FAIL();
    } catch (const File::AccessException& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("\"%1\" is not a Zentrel Standard file: configuration files (.zudav) and data "
                                 "files (.duzozi) open.")
                      .arg(dir.filePath(QStringLiteral("weld.txt"))));
        EXPECT_EQ(e.detail(), QStringLiteral("%1::load(%2) : Unsupported file type")
                                  .arg(open.file->path(), dir.filePath(QStringLiteral("weld.txt"))));
        EXPECT_EQ(e.severity(), 4);
    }
    EXPECT_EQ(filePath(*open.file), dir.filePath(QStringLiteral("WELD.ZUDAV")));
    EXPECT_TRUE(open.file->storage().isOpen());
    EXPECT_THROW(open.file->load(dir.filePath(QStringLiteral("missing.zudav"))), zor::Exception);
}

TEST(FileLoadTest, configurationVersionsAreCheckedAgainstEight)
{
    QTemporaryDir dir;
    const OpenFile source(QStringLiteral("source"), QString());
    const QString none = dir.filePath(QStringLiteral("none.zudav"));
    const QString newer = dir.filePath(QStringLiteral("newer.zudav"));
    const QString older = dir.filePath(QStringLiteral("older.zudav"));
    const QString text = dir.filePath(QStringLiteral("text.zudav"));
    writeValues(none, zudavValues(*source.file, QVariant()));
    QHash<QString, QVariant> v9 = zudavValues(*source.file, QVariant::fromValue(quint64(9)));
    v9.insert(QStringLiteral("appVersion"), QStringLiteral("9.0.1"));
    writeValues(newer, v9);
    writeValues(older, zudavValues(*source.file, QVariant::fromValue(quint64(5))));
    writeValues(text, zudavValues(*source.file, QStringLiteral("8")));

    const OpenFile open(QStringLiteral("file1"), QString());
    open.file->load(none);
    EXPECT_FALSE(open.file->isConfigFileVersionCurrent());
    try {
        open.file->load(newer);
        FAIL();
    } catch (const zor::VersionException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Version mismatch for zudav file (loading: v9, current: v8)"));
        EXPECT_EQ(e.severity(), 4);
        EXPECT_EQ(e.detail(), QStringLiteral("9.0.1"));
    }
    EXPECT_EQ(filePath(*open.file), none);
    open.file->load(older);
    {
        const zor::VersionCheckScope strict(true);
        try {
            open.file->load(none);
            FAIL();
        } catch (const zor::VersionException& e) {
            EXPECT_EQ(e.severity(), 3);
        }
    }
    EXPECT_EQ(filePath(*open.file), older);
    try {
        open.file->load(text);
        FAIL();
    } catch (const zor::config::File::AccessException& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("\"%1\" is a damaged Zentrel Standard configuration file and cannot be read: "
                                 "its version number is damaged.")
                      .arg(QFileInfo(text).absoluteFilePath()))
            << qPrintable(e.message());
        EXPECT_EQ(e.detail(),
                  QStringLiteral("Error when loading '%1' : cannot parse the file: configFileVersion").arg(text))
            << qPrintable(e.detail());
    }
}

TEST(FileLoadTest, refusedLoadLeavesFileConfigurationContainerAndDevicesUnchanged)
{
    QTemporaryDir dir;
    const OpenFile open(QStringLiteral("file1"), QString());
    const QString good = dir.filePath(QStringLiteral("good.zudav"));
    open.file->saveAs(good, true);
    const QByteArray before = configXml(*open.file);
    const QByteArray bytes = fileBytes(good);
    const QStringList uts = localUtNames();

    const OpenFile other(QStringLiteral("other"), QStringLiteral("lumet"));
    QHash<QString, QVariant> broken = duzoziValues(*other.file);
    broken.insert(QStringLiteral("device"), QByteArray("<ut><unclosed>"));
    const QString bad = dir.filePath(QStringLiteral("bad.duzozi"));
    writeValues(bad, broken, 3);
    const QByteArray badBytes = fileBytes(bad);
    EXPECT_THROW(open.file->load(bad), zor::Exception);

    EXPECT_EQ(configXml(*open.file), before);
    EXPECT_EQ(filePath(*open.file), good);
    EXPECT_TRUE(open.file->storage().isOpen());
    EXPECT_EQ(open.file->storage().filePath(), QFileInfo(good).canonicalFilePath());
    EXPECT_TRUE(open.file->storage().isWritable());
    EXPECT_FALSE(open.file->isAnalysis());
    EXPECT_EQ(localUtNames(), uts);
    EXPECT_EQ(fileBytes(bad), badBytes);
    EXPECT_EQ(fileBytes(good), bytes);
    Transaction guard;
    EXPECT_FALSE(open.file->loadFailed().get().value());
}

TEST(FileLoadTest, dataFileAddsOneOfflineDeviceAndItsRecordingKeys)
{
    QTemporaryDir dir;
    const OpenFile source(QStringLiteral("source"), QString());
    const QString data = dir.filePath(QStringLiteral("weld.duzozi"));
    writeValues(data, duzoziValues(*source.file), 4);
    const QStringList uts = localUtNames();

    const OpenFile open(QStringLiteral("shown"), QString());
    open.file->load(data);
    open.file->load(data);
    QStringList added = localUtNames();
    for (const QString& name : uts)
        added.removeOne(name);
    ASSERT_EQ(added.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^file_shown_\\d{3,}$")).match(added.first()).hasMatch())
        << added.first().toStdString();
    {
        Transaction guard;
        EXPECT_TRUE(open.file->isAnalysis());
        zor::device::UT* ut = open.file->config().inspection().device.item();
        EXPECT_EQ(ut->objectName(), added.first());
        EXPECT_EQ(ut->type->get().value(), zor::enums::Device::Type::OFFLINE);
        const QDateTime date = open.file->dateOfRecording().get().value();
        EXPECT_EQ(date, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));
        EXPECT_EQ(date.timeSpec(), Qt::UTC);
        EXPECT_EQ(open.file->frameDataUnitSerial().get().value(), QStringLiteral("SN-42"));
        EXPECT_EQ(open.file->storage().frameCount(), 4);
    }
    const QString config = dir.filePath(QStringLiteral("plain.zudav"));
    open.file->saveAs(config, false);
    open.file->load(config);
    EXPECT_EQ(localUtNames(), uts);
    EXPECT_FALSE(open.file->isAnalysis());
}

TEST(FileLoadTest, dataFileVersionAndMissingConfigurationAreRefused)
{
    QTemporaryDir dir;
    const OpenFile source(QStringLiteral("source"), QString());
    const QString newer = dir.filePath(QStringLiteral("newer.duzozi"));
    writeValues(newer, duzoziValues(*source.file, QVariant::fromValue(quint32(2))));
    QHash<QString, QVariant> noConfig = duzoziValues(*source.file);
    noConfig.remove(QStringLiteral("config"));
    const QString bare = dir.filePath(QStringLiteral("bare.duzozi"));
    writeValues(bare, noConfig);
    const QStringList uts = localUtNames();

    const OpenFile open(QStringLiteral("file1"), QString());
    try {
        open.file->load(newer);
        FAIL();
    } catch (const zor::VersionException& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Version mismatch for duzozi file data frames (loading: v2, current: v1)"));
    }
    try {
        open.file->load(bare);
        FAIL();
    } catch (const zor::config::File::AccessException& e) {
        EXPECT_EQ(e.detail(), QStringLiteral("Error when loading '%1' : cannot parse the file").arg(bare));
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("\"%1\" is a damaged Zentrel Standard ").arg(QFileInfo(bare).absoluteFilePath())))
            << qPrintable(e.message());
        EXPECT_EQ(e.severity(), 4);
    }
    EXPECT_EQ(localUtNames(), uts);
    EXPECT_TRUE(filePath(*open.file).isEmpty());
    EXPECT_FALSE(open.file->storage().isOpen());
}

TEST(FileLoadTest, hostileConfigurationEntriesAreRefusedWithTheReadersReason)
{
    QTemporaryDir dir;
    const OpenFile source(QStringLiteral("source"), QString());
    const QByteArray good = configXml(*source.file);
    QByteArray deep = "<config>";
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    QByteArray otherRoot = good;
    otherRoot.replace(otherRoot.indexOf("<config"), 7, "<settings");
    otherRoot.replace(otherRoot.lastIndexOf("</config>"), 9, "</settings>");
    const struct
    {
        const char* what;
        QByteArray config;
        const char* reason;
    } cases[] = {
        {"nested too deep", deep, "elements nested deeper than 256 levels"},
        {"declared entities", "<!DOCTYPE config [<!ENTITY e \"x\">]><config><productId leafValue=\"&e;\"/></config>",
         "the document declares entities"},
        {"no settings", "<!DOCTYPE NorrelParameters><config ver=\"2\"> <!-- none --> </config>",
         "the configuration holds no settings"},
        {"an entry that names no setting", "<!DOCTYPE NorrelParameters><config ver=\"2\"><notASetting/></config>",
         "the configuration holds no settings"},
        {"another root element", otherRoot, "the configuration's root element is \"settings\", not \"config\""},
        {"larger than 64 MiB", good + QByteArray(64 * 1024 * 1024 - good.size() + 1, ' '),
         "the configuration takes 67108865 bytes, more than 64 MiB"},
    };
    const OpenFile open(QStringLiteral("file1"), QString());
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QHash<QString, QVariant> values = zudavValues(*source.file, QVariant::fromValue(quint64(8)));
        values.insert(QStringLiteral("config"), c.config);
        const QString path = dir.filePath(QStringLiteral("hostile%1.zudav").arg(n++));
        writeValues(path, values);
        try {
            open.file->load(path);
            ADD_FAILURE() << "accepted";
        } catch (const zor::config::File::AccessException& e) {
            const QString prefix = QStringLiteral("Error when loading '%1' : cannot parse the file: ").arg(path);
            EXPECT_TRUE(e.detail().startsWith(prefix)) << e.detail().toStdString();
            EXPECT_TRUE(e.detail().contains(QLatin1String(c.reason))) << e.detail().toStdString();
            EXPECT_EQ(e.message(),
                      QStringLiteral("\"%1\" is a damaged Zentrel Standard configuration file and cannot be "
                                     "read: its stored configuration is damaged.")
                          .arg(QFileInfo(path).absoluteFilePath()));
            EXPECT_EQ(e.severity(), 4);
        }
        EXPECT_NE(filePath(*open.file), path);
    }
}

TEST(FileLoadTest, anEntryNamingNoSettingIsRefusedAfterAnotherFileWhichStaysShownAsItWas)
{
    QTemporaryDir dir;
    const OpenFile open(QStringLiteral("file1"), QString());
    const QString shown = dir.filePath(QStringLiteral("shown.zudav"));
    open.file->saveAs(shown, true);
    const QByteArray before = configXml(*open.file);
    QHash<QString, QVariant> values = zudavValues(*open.file, QVariant::fromValue(quint64(8)));
    values.insert(QStringLiteral("config"),
                  QByteArray("<!DOCTYPE NorrelParameters><config ver=\"2\"><notASetting/></config>"));
    const QString path = dir.filePath(QStringLiteral("nosetting.zudav"));
    writeValues(path, values);
    try {
        open.file->load(path);
        ADD_FAILURE() << "accepted";
    } catch (const zor::config::File::AccessException& e) {
        EXPECT_EQ(e.detail(),
                  QStringLiteral("Error when loading '%1' : cannot parse the file: the configuration holds no settings")
                      .arg(path));
    }
    EXPECT_EQ(filePath(*open.file), shown);
    EXPECT_EQ(configXml(*open.file), before);
    EXPECT_TRUE(open.file->storage().isOpen());
}

TEST(FileLoadTest, aFileTheUserMayNotReadIsToldInWordsAndChangesNothing)
{
    QTemporaryDir dir;
    // Others may enter the folder, but not read the file; the superuser reads anything, so it reads as another user.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
    const OpenFile open(QStringLiteral("file1"), QString());
    const QString path = dir.filePath(QStringLiteral("private.zudav"));
    writeValues(path, zudavValues(*open.file, QVariant::fromValue(quint64(8))));
    QFile::setPermissions(path, QFile::WriteOwner);
    const bool root = ::geteuid() == 0;
    if (root)
        ASSERT_EQ(::seteuid(65534), 0);
    QString message;
    try {
        open.file->load(path);
    } catch (const File::AccessException& e) {
        message = e.message();
    } catch (const zor::Exception& e) {
        message = QStringLiteral("another exception: ") + e.message();
    }
    if (root)
        ASSERT_EQ(::seteuid(0), 0);
    EXPECT_EQ(message, QStringLiteral("\"%1\" cannot be read: permission denied.").arg(path)) << qPrintable(message);
    EXPECT_TRUE(filePath(*open.file).isEmpty());
    EXPECT_FALSE(open.file->storage().isOpen());
}

TEST(FileLoadTest, damagedTablesAreRefusedWithAWordOnTheDamage)
{
    QTemporaryDir dir;
    const OpenFile source(QStringLiteral("source"), QString());
    const QString path = dir.filePath(QStringLiteral("torn.zudav"));
    writeValues(path, zudavValues(*source.file, QVariant::fromValue(quint64(8))));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() - 20));
    file.close();
    const OpenFile open(QStringLiteral("file1"), QString());
    try {
        open.file->load(path);
        FAIL();
    } catch (const File::AccessException& e) {
        // Once, in words: no reader's prefix in front of the words.
        EXPECT_EQ(e.message(),
                  QStringLiteral("\"%1\" is a damaged Zentrel Standard configuration file and cannot be read: "
                                 "its table of contents is cut short or damaged (the file may be "
                                 "incomplete).")
                      .arg(path));
        EXPECT_TRUE(e.detail().contains(QStringLiteral("(its tables are damaged)"))) << e.detail().toStdString();
    }
}

TEST(FileSaveTest, saveWritesTheSixKeysWithVersionEightAsUnsigned64)
{
    QTemporaryDir dir;
    const OpenFile open(QStringLiteral("file1"), QString());
    {
        Transaction guard;
        open.file->layout().setValue(QByteArray("layout bytes"));
        open.file->sessionLayout().setValue(QByteArray("session bytes"));
    }
    const QString path = dir.filePath(QStringLiteral("weld.zudav"));
    open.file->saveAs(path, false);
    const QHash<QString, QVariant> values = storedValues(path);
    for (const char* key : {"appVersion", "unitSerial", "configFileVersion", "config", "layout", "sessionLayout"})
        EXPECT_TRUE(values.contains(QLatin1String(key))) << key;
    EXPECT_EQ(values.value(QStringLiteral("configFileVersion")).userType(), int(QMetaType::ULongLong));
    EXPECT_EQ(values.value(QStringLiteral("configFileVersion")).toULongLong(), 8u);
    EXPECT_EQ(values.value(QStringLiteral("config")).toByteArray(), configXml(*open.file));
    EXPECT_FALSE(values.value(QStringLiteral("config")).toByteArray().contains('\n'));
    EXPECT_EQ(values.value(QStringLiteral("layout")).toByteArray(), QByteArray("layout bytes"));
    // A configuration file carries no session layout.
    EXPECT_TRUE(values.value(QStringLiteral("sessionLayout")).toByteArray().isEmpty());
    EXPECT_FALSE(values.contains(QStringLiteral("frameVersion")));
}

TEST(FileSaveTest, saveAsToItsOwnPathEvenThroughALinkIsSave)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("real")), dir.filePath(QStringLiteral("link"))));
    const OpenFile open(QStringLiteral("file1"), QString());
    const QString path = dir.filePath(QStringLiteral("real/weld.zudav"));
    open.file->saveAs(path, true);
    {
        Transaction guard;
        open.file->layout().setValue(QByteArray("again"));
    }
    open.file->saveAs(dir.filePath(QStringLiteral("link/weld.zudav")), true);
    EXPECT_EQ(filePath(*open.file), path);
    EXPECT_TRUE(open.file->storage().isOpen());
    EXPECT_EQ(storedValues(path).value(QStringLiteral("layout")).toByteArray(), QByteArray("again"));
}

TEST(FileSaveTest, saveWithoutANameOrOnAReadOnlyContainerFails)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    try {
        open.file->save();
        FAIL();
    } catch (const zor::Exception& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Could not save file: file has no name")));
        EXPECT_EQ(e.severity(), 5);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("weld.zudav"));
    open.file->saveAs(path, false);
    open.file->load(path, true);
    EXPECT_FALSE(open.file->storage().isWritable());
    EXPECT_THROW(open.file->save(), zor::Exception);
}

TEST(FileSaveTest, failedSaveAsLeavesTheOldTargetWholeAndTheContainerOpen)
{
    QTemporaryDir dir;
    const OpenFile open(QStringLiteral("file1"), QString());
    const QString shown = dir.filePath(QStringLiteral("shown.zudav"));
    const QString target = dir.filePath(QStringLiteral("target.zudav"));
    open.file->saveAs(shown, true);
    {
        Transaction guard;
        open.file->layout().setValue(QByteArray(20000, 'x'));
    }
    open.file->saveCopy(target);
    const QByteArray old = fileBytes(target);
    {
        Transaction guard;
        open.file->layout().setValue(QByteArray(40000, 'y'));
    }
    {
        const FileSizeLimit limit(30000);
        EXPECT_THROW(open.file->saveAs(target, true), zor::Exception);
    }
    EXPECT_EQ(fileBytes(target), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    EXPECT_TRUE(open.file->storage().isOpen());
    EXPECT_EQ(filePath(*open.file), shown);
    open.file->save();
    EXPECT_EQ(storedValues(shown).value(QStringLiteral("layout")).toByteArray(), QByteArray(40000, 'y'));
}

TEST(FileSaveTest, aFailedSaveNamesTheChosenFileAndTheReasonNotThePartFile)
{
    QTemporaryDir dir;
    const OpenFile open(QStringLiteral("file1"), QString());
    open.file->saveAs(dir.filePath(QStringLiteral("shown.zudav")), true);
    {
        Transaction guard;
        open.file->layout().setValue(QByteArray(40000, 'y'));
    }
    const QString missing = dir.filePath(QStringLiteral("gone/setup.zudav"));
    const QString large = dir.filePath(QStringLiteral("large.zudav"));
    const struct
    {
        QString target;
        QString words;
    } cases[] = {
        {missing, QStringLiteral("\"%1\" could not be saved: the folder \"%2\" does not exist.")
                      .arg(missing, dir.filePath(QStringLiteral("gone")))},
        {large, QStringLiteral("\"%1\" could not be saved: the file is too large for the disk.").arg(large)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        const FileSizeLimit limit(30000);
        for (const bool copy : {false, true}) {
            try {
                if (copy)
                    open.file->saveCopy(c.target);
                else
                    open.file->saveAs(c.target, true);
                ADD_FAILURE() << "saved";
            } catch (const File::AccessException& e) {
                EXPECT_EQ(e.message(), c.words);
                // The hidden part file the container was writing is told only in the technical text.
                EXPECT_TRUE(e.detail().contains(QStringLiteral(".part"))) << e.detail().toStdString();
            }
        }
        EXPECT_FALSE(QFileInfo::exists(c.target));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_EQ(filePath(*open.file), dir.filePath(QStringLiteral("shown.zudav")));
}

TEST(FileSaveTest, saveAsToAnotherExtensionOrWithoutRecordingIsRefused)
{
    QTemporaryDir dir;
    const OpenFile open(QStringLiteral("file1"), QString());
    try {
        open.file->saveAs(dir.filePath(QStringLiteral("weld.xml")), true);
        FAIL();
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unsupported file extension: xml"));
    }
    try {
        open.file->saveAs(dir.filePath(QStringLiteral("weld.duzozi")), true);
        FAIL();
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("There is no recording, nothing to save"));
        EXPECT_EQ(e.severity(), 3);
    }
}

TEST(FileSaveTest, failingWriteOfADataFileKeepsEveryFrameReachable)
{
    QTemporaryDir dir;
    const OpenFile source(QStringLiteral("source"), QString());
    const QString data = dir.filePath(QStringLiteral("weld.duzozi"));
    writeValues(data, duzoziValues(*source.file), 6);
    const OpenFile open(QStringLiteral("shown"), QString());
    open.file->load(data);
    {
        Transaction guard;
        open.file->layout().setValue(QByteArray(50000, 'z'));
    }
    {
        const FileSizeLimit limit(QFileInfo(data).size() + 1000);
        EXPECT_THROW(open.file->save(), zor::Exception);
    }
    Storage reread(data, Storage::ReadOnly);
    EXPECT_EQ(reread.frameCount(), 6);
    for (quint64 id = 0; id < 6; ++id)
        EXPECT_EQ(reread.readFrame(id), QByteArray(32, char(id)));
    EXPECT_TRUE(reread.value(QStringLiteral("config")).isValid());
}

TEST(FileSaveTest, aFailedSaveAsOfADataFileLeavesTheOldTargetWholeAndNoPartBehind)
{
    QTemporaryDir dir;
    const OpenFile source(QStringLiteral("source"), QString());
    const QString data = dir.filePath(QStringLiteral("weld.duzozi"));
    writeValues(data, duzoziValues(*source.file), 6);
    const QString target = dir.filePath(QStringLiteral("old.duzozi"));
    writeValues(target, duzoziValues(*source.file), 2);
    const QByteArray old = fileBytes(target);
    const OpenFile open(QStringLiteral("shown"), QString());
    open.file->load(data);
    {
        Transaction guard;
        open.file->layout().setValue(QByteArray(50000, 'z'));
    }
    {
        // The frames are copied; the configuration written after them does not fit.
        const FileSizeLimit limit(QFileInfo(data).size() + 1000);
        EXPECT_THROW(open.file->saveAs(target, true), zor::Exception);
    }
    EXPECT_EQ(fileBytes(target), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no part left beside it";
    EXPECT_EQ(filePath(*open.file), data);
    open.file->saveAs(target, true);
    Storage reread(target, Storage::ReadOnly);
    EXPECT_EQ(reread.frameCount(), 6);
    EXPECT_EQ(reread.value(QStringLiteral("layout")).toByteArray(), QByteArray(50000, 'z'));
}

TEST(FileSaveTest, savingAShownDataFileElsewhereCopiesFramesAndRewritesTheConfiguration)
{
    QTemporaryDir dir;
    const OpenFile source(QStringLiteral("source"), QString());
    const QString data = dir.filePath(QStringLiteral("weld.duzozi"));
    writeValues(data, duzoziValues(*source.file), 3);
    const OpenFile open(QStringLiteral("shown"), QString());
    open.file->load(data);
    {
        Transaction guard;
        open.file->layout().setValue(QByteArray("copied"));
    }
    const QString copy = dir.filePath(QStringLiteral("copy.duzozi"));
    open.file->saveAs(copy, true);
    EXPECT_EQ(filePath(*open.file), copy);
    Storage reread(copy, Storage::ReadOnly);
    EXPECT_EQ(reread.frameCount(), 3);
    EXPECT_EQ(reread.value(QStringLiteral("layout")).toByteArray(), QByteArray("copied"));
    EXPECT_EQ(reread.value(QStringLiteral("frameDataUnitSerial")).toString(), QStringLiteral("SN-42"));
}

TEST(FileSaveTest, aFailedSaveAsRethrowsTheOriginalException)
{
    QTemporaryDir dir;
    const OpenFile source(QStringLiteral("source"), QString());
    const QString data = dir.filePath(QStringLiteral("weld.duzozi"));
    // Frames of an older version than any of today's: a strict reopening of the copy refuses them.
    writeValues(data, duzoziValues(*source.file, QVariant::fromValue(quint64(0))), 2);
    const OpenFile open(QStringLiteral("shown"), QString());
    open.file->load(data);
    const zor::VersionCheckScope strict(true);
    EXPECT_THROW(open.file->saveAs(dir.filePath(QStringLiteral("copy.duzozi")), true), zor::VersionException);
}

// A part of the File that no reload replaces and that refuses every transaction reaching it.
class RefusingPart : public zor::param::Param
{
public:
    using Param::Param;
    int validate(QString& reason) const override
    {
        reason = QStringLiteral("refused on purpose");
        return 0;
    }
};

TEST(FileSaveTest, aRefusedReloadAfterSaveAsThrowsAndLeavesTheShownFileOpenAndWhole)
{
    QTemporaryDir dir;
    const OpenFile source(QStringLiteral("source"), QString());
    const QString data = dir.filePath(QStringLiteral("weld.duzozi"));
    writeValues(data, duzoziValues(*source.file), 3);
    const OpenFile open(QStringLiteral("shown"), QString());
    open.file->load(data);
    const QByteArray before = configXml(*open.file);
    const QByteArray bytes = fileBytes(data);
    const QStringList uts = localUtNames();
    RefusingPart* part = nullptr;
    {
        Transaction guard;
        part = new RefusingPart(open.file, QStringLiteral("refusingPart"));
        part->setCheckState(2);
    }
    // Checks on, as for a file shown in analysis.
    part->setCheckState(0);
    open.file->setCheckState(0);

    const QString copy = dir.filePath(QStringLiteral("copy.duzozi"));
    try {
        open.file->saveAs(copy, true);
        ADD_FAILURE() << "a save whose reload is refused is no success";
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("%1 was written, but the file could not be reopened from there: refused on purpose")
                      .arg(copy));
    }
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(filePath(*open.file), data);
    EXPECT_TRUE(open.file->storage().isOpen());
    EXPECT_EQ(open.file->storage().filePath(), QFileInfo(data).canonicalFilePath());
    EXPECT_EQ(open.file->storage().frameCount(), 3);
    EXPECT_EQ(configXml(*open.file), before);
    EXPECT_EQ(localUtNames(), uts);
    EXPECT_TRUE(open.file->isAnalysis());
    {
        Transaction guard;
        EXPECT_FALSE(open.file->loadFailed().get().value());
        part->setCheckState(2);
        open.file->setCheckState(2);
        delete part;
    }
    EXPECT_EQ(fileBytes(data), bytes) << "the file shown is left whole";
}

TEST(FileSaveTest, aCopyOrSaveAsOntoAFileThatIsOpenIsRefused)
{
    QTemporaryDir dir;
    const OpenFile shown(QStringLiteral("shown"), QString());
    const OpenFile other(QStringLiteral("other"), QString());
    const QString path = dir.filePath(QStringLiteral("shown.zudav"));
    shown.file->saveAs(path, true);
    const QByteArray before = fileBytes(path);
    const QString refusal = QStringLiteral("Could not save file %1. The file is open.").arg(path);
    const auto refusalOf = [](const std::function<void()>& save) {
        try {
            save();
        } catch (const zor::Exception& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(refusalOf([&] { shown.file->saveCopy(path); }), refusal);
    EXPECT_EQ(refusalOf([&] { other.file->saveCopy(path); }), refusal);
    EXPECT_EQ(refusalOf([&] { other.file->saveAs(path, true); }), refusal);
    EXPECT_EQ(refusalOf([&] { other.file->saveAs(path, false); }), refusal);
    EXPECT_EQ(fileBytes(path), before);
    // The file shown keeps saving into the file on disk.
    {
        Transaction guard;
        shown.file->layout().setValue(QByteArray("after"));
    }
    shown.file->save();
    EXPECT_EQ(storedValues(path).value(QStringLiteral("layout")).toByteArray(), QByteArray("after"));
}

TEST(FileSaveTest, replacingAFileKeepsItsPermissionsAndWritesThroughALink)
{
    QTemporaryDir dir;
    const OpenFile open(QStringLiteral("file1"), QString());
    const QString target = dir.filePath(QStringLiteral("target.zudav"));
    open.file->saveCopy(target);
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(target, owner | QFileDevice::ReadGroup));
    const QString link = dir.filePath(QStringLiteral("link.zudav"));
    ASSERT_TRUE(QFile::link(target, link));
    {
        Transaction guard;
        open.file->layout().setValue(QByteArray("through the link"));
    }
    open.file->saveCopy(link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFileInfo(target).absoluteFilePath());
    EXPECT_EQ(storedValues(target).value(QStringLiteral("layout")).toByteArray(), QByteArray("through the link"));
    // Owner, group and others; Qt adds the user's own bits, which follow the owner's.
    const QFileDevice::Permissions modeBits(0x7077);
    EXPECT_EQ(QFile::permissions(target) & modeBits, owner | QFileDevice::ReadGroup);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}
