#include "config/file/File.h"

#include "config/Config.h"
#include "config/rules/GeneralRulesGroup.h"
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "config/file/FileList.h"
#include "config/file/LegacyFilePatcher.h"
#include "device/List.h"
#include "device/Storage.h"
#include "device/UT.h"
#include "device/UtList.h"
#include "hcl/Hcl.h"
#include "hcl/StoredFrame.h"
#include "param/Action.h"
#include "param/ActionList.h"
#include "param/ChildNotFoundException.h"
#include "param/FactoryT.h"
#include "param/ParamDoc.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/MessageQueue.h"
#include "ptwutils/lib/VersionCheckScope.h"
#include "ptwutils/lib/VersionException.h"
#include "storage/Storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QMetaObject>
#include <QSettings>

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include <sys/stat.h>

namespace zor::config {

namespace {

[[maybe_unused]] const bool registryBuilt = (param::FactoryT<File>::instance(), true);

File::SessionCreator sessionCreator = nullptr;

const QString zudav = QStringLiteral("zudav");
const QString duzozi = QStringLiteral("duzozi");

// An unsigned number stored by this program or an older one; anything else is no version.
bool readUnsigned(const QVariant& value, quint64 absent, quint64& result)
{
    if (!value.isValid()) {
        result = absent;
        return true;
    }
    switch (value.userType()) {
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        result = value.toULongLong();
        return true;
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Short:
        if (value.toLongLong() < 0)
            return false;
        result = quint64(value.toLongLong());
        return true;
    default:
        return false;
    }
}

unsigned clampedVersion(quint64 version)
{
    return version > 0xFFFFFFFFu ? 0xFFFFFFFFu : unsigned(version);
}

// Far above any configuration this program writes; the parser takes several times the size in memory.
constexpr int maxStoredConfigurationSize = 64 * 1024 * 1024;

// Whether an element names one of the configuration's settings: applying one that names none changes nothing.
bool namesASetting(const QDomElement& root, const param::Param& config)
{
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        for (const param::Param* child : config.children())
            if (child->objectName() == e.tagName())
                return true;
    return false;
}

// Parses a stored "config" entry; throws with the reason when it is no configuration at all.
void readStoredConfiguration(const QByteArray& bytes, param::ParamDoc& document, const param::Param& config)
{
    if (bytes.size() > maxStoredConfigurationSize)
        throw zor::Exception(QStringLiteral("the configuration takes %1 bytes, more than 64 MiB").arg(bytes.size()),
                             zor::Exception::StorageError);
    document.fromByteArray(bytes);
    const QDomElement root = document.documentElement();
    // Applying looks at neither: a foreign document or an empty one would open as defaults or leftovers.
    if (!root.isNull() && root.tagName() != QLatin1String("config"))
        throw zor::Exception(
            QStringLiteral("the configuration's root element is \"%1\", not \"config\"").arg(root.tagName()),
            zor::Exception::StorageError);
    if (root.firstChildElement().isNull() || !namesASetting(root, config))
        throw zor::Exception(QStringLiteral("the configuration holds no settings"), zor::Exception::StorageError);
}

// What a user calls a file of this extension.
QString kindWords(const QString& extension)
{
    return extension == QLatin1String("duzozi") ? File::tr("data file") : File::tr("configuration file");
}

// Why the system refused a file, in the user's words; the folder is the one the file was to go into.
QString systemReason(int error, const QString& folder)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return File::tr("permission denied (the folder \"%1\" may not be written)").arg(folder);
    case EROFS:
        return File::tr("the disk is read-only");
    case ENOSPC:
        return File::tr("the disk is full (%1)").arg(qt_error_string(error));
    case EDQUOT:
        return File::tr("the disk quota is used up (%1)").arg(qt_error_string(error));
    case EFBIG:
        return File::tr("the file is too large for the disk");
    case ENOENT:
    case ENOTDIR:
        return File::tr("the folder \"%1\" does not exist").arg(folder);
    case 0:
        break;
    default:
        return qt_error_string(error);
    }
    // No errno to go by: the folder tells what it can.
    const QFileInfo info(folder);
    if (!info.isDir())
        return File::tr("the folder \"%1\" does not exist").arg(folder);
    if (!info.isWritable())
        return File::tr("permission denied (the folder \"%1\" may not be written)").arg(folder);
    return File::tr("the disk may be full or write-protected");
}

// A save into target that failed: the user's file and the reason, the technical text apart.
File::AccessException saveFailure(const QString& target, int error, const QString& detail)
{
    const QFileInfo info(target);
    return File::AccessException(File::tr("\"%1\" could not be saved: %2.")
                                     .arg(info.absoluteFilePath(), systemReason(error, info.absolutePath())),
                                 detail);
}

// An open of path that the container refused, told by what the file turned out to be.
File::AccessException openFailure(const QString& path, const QString& extension, const Storage::Exception& e)
{
    const QString name = QFileInfo(path).absoluteFilePath();
    if (e.systemError() != 0) {
        const QString reason = e.systemError() == EACCES || e.systemError() == EPERM ? File::tr("permission denied")
                                                                                     : qt_error_string(e.systemError());
        return File::AccessException(File::tr("\"%1\" cannot be read: %2.").arg(name, reason), e.message());
    }
    QFile file(path);
    QByteArray header;
    if (file.open(QIODevice::ReadOnly))
        header = file.read(Storage::headerSize);
    const quint64 mark = header.size() == Storage::headerSize ? qFromBigEndian<quint64>(header.constData()) : 0;
    const quint64 version = header.size() == Storage::headerSize ? qFromBigEndian<quint64>(header.constData() + 8) : 0;
    if (mark == Storage::magic && version > Storage::version)
        return File::AccessException(
            File::tr(
                "\"%1\" was made by a newer version of Zentrel Standard and cannot be opened by this one. Open it with "
                "the version that made it, or a later one.")
                .arg(name),
            e.message());
    if (mark != Storage::magic && mark != Storage::legacyMagic)
        return File::AccessException(File::tr("\"%1\" is not a Zentrel Standard %2.").arg(name, kindWords(extension)),
                                     e.message());
    return File::AccessException(
        File::tr("\"%1\" is a damaged Zentrel Standard %2 and cannot be read.").arg(name, kindWords(extension)),
        e.message());
}

// A save refused because the file at path is no longer the one opened: writing would overwrite another program's
// file, or mix this one's tables into bytes that changed.
File::AccessException changedOnDisk(const QString& path, Storage::DiskChange change, bool recording,
                                    const QString& detail)
{
    const QString name = QFileInfo(path).absoluteFilePath();
    if (change == Storage::DiskChange::Replaced)
        return File::AccessException(File::tr("\"%1\" was not saved: another program replaced or moved the file "
                                              "while it was open, and saving would overwrite what lies there now. "
                                              "Save your changes under another name with Save As.")
                                         .arg(name),
                                     detail);
    return File::AccessException(
        (recording ? File::tr("\"%1\" was not saved: another program changed the file on disk while it was open, and "
                              "saving would damage it. Its recording cannot be saved whole any more: Save As a "
                              "configuration file (.zudav) keeps its settings.")
                   : File::tr("\"%1\" was not saved: another program changed the file on disk while it was open, and "
                              "saving would damage it. Save your changes under another name with Save As."))
            .arg(name),
        detail);
}

// A Save As into target refused because another program changed the open data file's bytes: the file the user asked
// for is named first, then the open one whose recording is no longer whole.
File::AccessException changedBeforeSaveAs(const QString& path, const QString& target, const QString& detail)
{
    return File::AccessException(File::tr("\"%1\" was not saved: another program changed \"%2\" on disk while it "
                                          "was open, and its recording cannot be saved whole any more. Save As a "
                                          "configuration file (.zudav) keeps its settings.")
                                     .arg(QFileInfo(target).absoluteFilePath(), QFileInfo(path).absoluteFilePath()),
                                 detail);
}

// A change on disk that a save writes over: another program's, but none of the bytes the file's recording needs.
bool savedOver(Storage::DiskChange change)
{
    return change == Storage::DiskChange::Grown || change == Storage::DiskChange::Resaved;
}

// Tells the user what a save just wrote over.
void tellSavedOver(const QString& path, Storage::DiskChange change)
{
    const QString name = QFileInfo(path).absoluteFilePath();
    gui::postMessage(gui::MessageQueue::Information,
                     change == Storage::DiskChange::Resaved
                         ? File::tr("\"%1\" was saved. It had been saved meanwhile from another window or program: "
                                    "the settings saved there were replaced by these.")
                               .arg(name)
                         : File::tr("\"%1\" was saved. Another program had added bytes at its end while it was "
                                    "open, which are not part of the file.")
                               .arg(name),
                     File::tr("File saved"));
}

// A file that opened as a container but whose contents cannot be used: the file and what is damaged, in words.
File::AccessException damagedContent(const QString& path, const QString& extension, const QString& what,
                                     const QString& detail)
{
    return File::AccessException(File::tr("\"%1\" is a damaged Zentrel Standard %2 and cannot be read: %3.")
                                     .arg(QFileInfo(path).absoluteFilePath(), kindWords(extension), what),
                                 detail);
}

// Why frames of a data file cannot be read, in words; empty when they read. Entries that name no whole frame
// are counted by the container; the lowest and the highest id tell a frame size that does not fit the records. The
// frame is named by the storage's namer, as the bars count it; a recording whose frames are counted from 1 in the
// order of their ids (namedByCount, ids 0 to count - 1) names it by that count among all of them.
QString unreadableFramesOf(const Storage& storage, bool namedByCount)
{
    const int count = storage.frameCount();
    if (count == 0)
        return QString();
    const int outside = storage.unreadableFrameCount();
    if (outside > 0)
        return File::tr("%1 of its %2 frames lie outside the file and cannot be read").arg(outside).arg(count);
    const QList<quint64> ids = storage.frameIds();
    const auto [lowest, highest] = std::minmax_element(ids.cbegin(), ids.cend());
    const bool counted = namedByCount && *lowest == 0 && *highest == quint64(count) - 1;
    for (const quint64 id : {*lowest, *highest}) {
        // A frame that cannot be read at all is no recorded frame either.
        hcl::StoredFrameForm form = hcl::StoredFrameForm::Absent;
        try {
            form = hcl::storedFrameForm(storage, id);
        } catch (const zor::Exception&) {
        }
        if (form == hcl::StoredFrameForm::Recorded)
            continue;
        if (counted)
            return File::tr("its frames do not have the size or the form of recorded frames (frame %1 of %2 cannot "
                            "be read)")
                .arg(id + 1)
                .arg(count);
        return File::tr("its frames do not have the size or the form of recorded frames (%1 cannot be read)")
            .arg(storage.frameName(id));
    }
    return QString();
}

// Refuses a container whose contents are of the other kind than its extension says: a configuration file named as
// a data file would open as a recording without frames, a data file named as a configuration would lose its data
// at the next save.
void refuseOtherKind(const QString& path, const QString& extension, const Storage& storage)
{
    const bool recorded = storage.frameCount() > 0 || storage.value(QStringLiteral("device")).isValid();
    if (recorded == (extension == QLatin1String("duzozi")))
        return;
    const QFileInfo info(path);
    const QString other = recorded ? QStringLiteral("duzozi") : QStringLiteral("zudav");
    const QString renamed = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.') + other;
    throw File::AccessException(
        File::tr("\"%1\" is a Zentrel Standard %2, not a %3. Rename it to \"%4\" to open it.")
            .arg(info.absoluteFilePath(), kindWords(other), kindWords(extension), renamed),
        recorded ? QStringLiteral("the container holds %1 frames and a recording's device").arg(storage.frameCount())
                 : QStringLiteral("the container holds neither frames nor a recording's device"));
}

// The settings store of the media browser: a file of the user's own, never a shared one in /tmp.
QSettings mediaBrowserSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                     QStringLiteral("mediabrowser"));
}

// A file that an open File shows: replaced, it would leave that File's container writing to the unlinked old file.
bool shownByAnOpenFile(const QFileInfo& target)
{
    const FileList* files = FileList::instance();
    if (!files)
        return false;
    for (const param::Param* item : files->children()) {
        const auto* file = dynamic_cast<const File*>(item);
        if (file && File::isSamePath(target, file->get()))
            return true;
    }
    return false;
}

// Refuses a target that this file (shown as own) or any other open file shows.
void refuseOpenTarget(const QString& path, const QFileInfo& own)
{
    if (File::isSamePath(QFileInfo(path), own) || shownByAnOpenFile(QFileInfo(path)))
        throw zor::Exception(File::tr("Could not save file %1. The file is open.").arg(path),
                             zor::Exception::StorageError);
}

} // namespace

// ------------------------------------------------------------------------------------------------------------------

LoadFailed::LoadFailed(param::Param* parent, const QString& name)
    : LeafRTInput(parent, name, BaseType<bool>(false))
{
    // Checked even while the file's checks are off (stopped), or a failed load would commit half-way.
    setCheckState(1);
}

LoadFailed::~LoadFailed() = default;

int LoadFailed::validate(QString& reason) const
{
    if (get().value()) {
        if (!reason.isNull())
            reason += QCoreApplication::translate("Parameter::LoadFailed", "File loading failed");
        return 0;
    }
    return LeafRTInput::validate(reason);
}

DateOfRecording::DateOfRecording(param::Param* parent, const QString& name)
    : LeafInput(parent, name, datatype::DateTime(), true)
{}

DateOfRecording::~DateOfRecording() = default;

QString DateOfRecording::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::DateOfRecording", "Date of Recording");
}

QString DateOfRecording::uiNameLong() const
{
    return QCoreApplication::translate("Parameter::DateOfRecording", "Date of Recording");
}

QString DateOfRecording::helpString() const
{
    return QCoreApplication::translate("Parameter::DateOfRecording", "Date and time of data acquisition.");
}

bool DateOfRecording::isUiEnabled() const
{
    return false;
}

bool DateOfRecording::isEnabled(const param::Param* /*child*/) const
{
    param::Transaction guard;
    return get().value().isValid();
}

bool DateOfRecording::isRecordingDate() const
{
    return true;
}

// ------------------------------------------------------------------------------------------------------------------

File::MeasurementsPool::MeasurementsPool(param::Param* parent, const QString& name)
    : ParamListT(parent, name)
{
    setCheckState(2);
}

File::MeasurementsPool::~MeasurementsPool() = default;

bool File::MeasurementsPool::validateList(bool /*checkItems*/, QString& /*reason*/) const
{
    return true;
}

void File::MeasurementsPool::fromElement(const QDomElement& /*element*/) {}

File::ConfigIsModified::ConfigIsModified(File* file, const QString& name)
    : LeafOutput(file, name)
    , m_file(file)
{}

File::ConfigIsModified::~ConfigIsModified() = default;

bool File::ConfigIsModified::recalculate() const
{
    param::Transaction guard;
    const QFileInfo& info = m_file->get();
    bool modified = info.fileName().isEmpty() || !QFile::exists(info.absoluteFilePath());
    if (!modified && m_file->parentParam() && m_file->m_config)
        modified = param::Transaction::undoStackDepth(*m_file->m_config) > 1;
    storedValue() = BaseType<bool>(modified);
    return false;
}

void File::ConfigIsModified::touch()
{
    invalidate();
}

File::IsModified::IsModified(File* file, const QString& name)
    : LeafOutput(file, name)
    , m_file(file)
{}

File::IsModified::~IsModified() = default;

bool File::IsModified::recalculate() const
{
    param::Transaction guard;
    bool modified = m_file->layoutIsModified().get().value();
    if (!modified)
        modified = m_file->configIsModified().get().value();
    storedValue() = BaseType<bool>(modified);
    return true;
}

File::NotOnFileException::NotOnFileException(const QString& path)
    : zor::Exception(QStringLiteral("config::File::fileOf(%1) is not on a file in the tree").arg(path),
                     zor::Exception::MissingParent)
{}

File::NotOnFileException::~NotOnFileException() = default;

File::AccessException::AccessException(const QString& words, const QString& detail)
    : zor::Exception(words, zor::Exception::StorageError)
    , m_detail(detail)
{}

File::AccessException::~AccessException() = default;

// ------------------------------------------------------------------------------------------------------------------

struct File::Private
{
    explicit Private(File* file)
        : uuid(QUuid::createUuid())
        , layoutIsModified(file, QStringLiteral("layoutIsModified"), false)
        , configIsModified(file, QStringLiteral("configIsModified"))
        , isModified(file, QStringLiteral("isModified"))
        , dateOfRecording(file, QStringLiteral("dateOfRecording"))
        , frameDataUnitSerial(file, QStringLiteral("frameDataUnitSerial"))
        , unitSerial(file, QStringLiteral("unitSerial"))
        , loadFailed(file, QStringLiteral("loadFailed"))
    {
        configIsModified.invalidate();
        configIsModified.addDependency(file);
        isModified.invalidate();
        isModified.addDependency(&layoutIsModified);
        isModified.addDependency(&configIsModified);
    }

    QUuid uuid;
    param::Breaker layoutIsModified;
    ConfigIsModified configIsModified;
    IsModified isModified;
    Storage tmpStorage;
    Storage storage;
    DateOfRecording dateOfRecording;
    param::LeafRTInput<BaseType<QString>> frameDataUnitSerial;
    param::LeafRTInput<BaseType<QString>> unitSerial;
    LoadFailed loadFailed;
    // Set while saveAs reloads the configuration file it wrote: a concluded recording stays pending.
    bool keepTmpRecording = false;
    // The caller opened the file read-only on purpose: a save does not take it up for writing.
    bool readOnlyAsked = false;
    // What load found wrong with the frames of the data file shown, in words.
    QString unreadableFrames;
};

void File::setSessionCreator(SessionCreator creator)
{
    sessionCreator = creator;
}

File::File(param::Param* parent, const QString& name, const QString& productId)
    : ParamT(parent, name)
{
    param::Transaction guard;
    d = std::make_unique<Private>(this);
    m_misc = new param::ParamList(this, QStringLiteral("misc"));
    m_measurementsPool = new MeasurementsPool(this, QStringLiteral("measurementsPool"));
    m_layout = new param::ParamT<QByteArray>(this, QStringLiteral("layout"));
    m_sessionLayout = new param::ParamT<QByteArray>(this, QStringLiteral("sessionLayout"));
    m_config = new Config(this, QStringLiteral("config"), productId);
    m_action = new param::ActionList(this, QStringLiteral("action"));
    // The report settings' logo commands and the view page's reference list command, answered by the window that
    // shows the file.
    for (const auto& [name, text] :
         {std::pair{"changelogofile", QT_TRANSLATE_NOOP("zor::config::File", "Change logo...")},
          std::pair{"clearlogofile", QT_TRANSLATE_NOOP("zor::config::File", "Clear logo")},
          std::pair{"clearRefAscanList", QT_TRANSLATE_NOOP("zor::config::File", "Clear Reference A-Scan List")}}) {
        auto* command = new param::Action(m_action, QString::fromLatin1(name));
        command->setUiName(QCoreApplication::translate("zor::config::File", text));
    }
    m_session = sessionCreator ? sessionCreator(this, QStringLiteral("session"))
                               : new param::Param(this, QStringLiteral("session"));
    m_rules = new GeneralRulesGroup(this, QStringLiteral("GeneralRulesGroup"));
    if (parent) {
        param::Transaction::enableUndoOnBranch(*m_config);
        param::Transaction::connectStackChangedToSlot(*m_config, this, SLOT(transactionUndoStackChanged()));
    }
    d->layoutIsModified.addDependency(m_layout);
    d->configIsModified.addDependency(&d->layoutIsModified);
    m_patcher = new LegacyFilePatcher(this);
    m_constructed = true;
}

File::~File()
{
    param::Transaction guard;
    if (parentParam()) {
        param::Transaction::disableUndoOnBranch(*m_config);
    } else {
        try {
            removeFileDevice();
        } catch (const zor::Exception& e) {
            HLogger::error(QStringLiteral("Exception received in config::File::~File: ") + e.message());
        }
    }
    delete m_session;
    delete m_config;
    m_config = nullptr;
    delete m_layout;
    delete m_sessionLayout;
    delete m_measurementsPool;
    delete m_misc;
    delete m_action;
    delete m_rules;
    // Only a save writes the file: what a save that failed left in the container is discarded with it.
    d->storage.close(false);
    d.reset();
}

// ------------------------------------------------------------------------------------------------------------------

File* File::fileOf(param::Param* param)
{
    if (!param)
        throw zor::Exception(QStringLiteral("File::fileOf(NULL) invalid argument"), zor::Exception::Misuse);
    param::Transaction guard;
    for (param::Param* p = param; p; p = p->parentParam()) {
        if (auto* file = dynamic_cast<File*>(p))
            return file;
    }
    throw NotOnFileException(param->path());
}

const File* File::fileOf(const param::Param* param)
{
    return fileOf(const_cast<param::Param*>(param));
}

bool File::isSamePath(const QFileInfo& a, const QFileInfo& b)
{
    if (a.filePath().isEmpty() || b.filePath().isEmpty())
        return false;
    const QString ca = a.canonicalFilePath();
    const QString cb = b.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return a.absoluteFilePath() == b.absoluteFilePath();
}

File* File::defaultFile()
{
    param::Transaction guard;
    param::System* root = param::System::instance();
    if (!root)
        throw zor::Exception(QStringLiteral("there is no param::System instance!!"), zor::Exception::Misuse);
    param::Param* files = root->findChild(QStringLiteral("files"));
    if (!files || files->children().isEmpty())
        throw zor::Exception(QStringLiteral("there is no defaultFile!!"), zor::Exception::Misuse);
    return dynamic_cast<File*>(files->children().first());
}

void File::requestSessionSync(param::Param* param)
{
    param::Transaction guard;
    File* file = nullptr;
    try {
        file = fileOf(param);
    } catch (const NotOnFileException&) {
        return;
    }
    if (!file->m_constructed || !file->parentParam() || file->parentParam()->parentParam() != param::System::instance())
        return;
    QObject* session = file->m_session;
    // A plain session parameter (no session library) has nothing to follow.
    if (session->metaObject()->indexOfMethod("followSetUp()") < 0)
        return;
    QMetaObject::invokeMethod(session, "followSetUp", Qt::QueuedConnection);
}

DateOfRecording& File::dateOfRecording() const
{
    return d->dateOfRecording;
}

Storage& File::storage() const
{
    return d->storage;
}

QString File::tmpRecordingFilePath() const
{
    return d->tmpStorage.filePath();
}

QUuid File::uuid() const
{
    return d->uuid;
}

File::ConfigIsModified& File::configIsModified() const
{
    return d->configIsModified;
}

param::Breaker& File::layoutIsModified() const
{
    return d->layoutIsModified;
}

File::IsModified& File::isModified() const
{
    return d->isModified;
}

param::LeafRTInput<BaseType<QString>>& File::frameDataUnitSerial() const
{
    return d->frameDataUnitSerial;
}

param::LeafRTInput<BaseType<QString>>& File::unitSerial() const
{
    return d->unitSerial;
}

LoadFailed& File::loadFailed() const
{
    return d->loadFailed;
}

bool File::isAnalysis() const
{
    param::Transaction guard;
    return m_config->analysis().get().value();
}

void File::setSessionLayout(QByteArray bytes)
{
    param::Transaction guard;
    m_sessionLayout->setValue(bytes);
}

void File::transactionUndoStackChanged()
{
    param::Transaction guard;
    d->configIsModified.touch();
}

QString File::uiNameShort() const
{
    return tr("Config File Name");
}

QVariant File::value() const
{
    param::Transaction guard;
    return get().absoluteFilePath();
}

void File::reopenMainContainer(const QFileInfo& info)
{
    // By load's rule: writable files read-write, others read-only.
    QFileInfo fresh(info);
    fresh.refresh();
    d->storage.open(fresh.absoluteFilePath(), fresh.isWritable() ? Storage::ReadWrite : Storage::ReadOnly);
}

void File::rollback()
{
    const QFileInfo committed = committedValue();
    if (committed.absoluteFilePath() != get().absoluteFilePath()) {
        try {
            d->storage.close(false);
        } catch (const zor::Exception& e) {
            HLogger::error(QStringLiteral("Exception received in config::File::rollback: ") + e.message());
        }
        QFileInfo info(committed);
        info.refresh();
        if (!info.filePath().isEmpty() && info.exists()) {
            try {
                reopenMainContainer(info);
            } catch (const zor::Exception& e) {
                HLogger::error(QStringLiteral("Exception received in config::File::rollback: ") + e.message());
            }
        }
    }
    ParamT::rollback();
}

void File::putOnDeathRow()
{
    ParamT::putOnDeathRow();
    removeFileDevice();
}

void File::removeFileDevice()
{
    param::Transaction guard;
    if (!m_config || !m_config->analysis().get().value())
        return;
    try {
        device::UT* ut = m_config->inspection().device.item();
        if (ut->type->get().value() == enums::Device::Type::OFFLINE)
            device::List::localDevice()->ut->removeChild(ut);
    } catch (const param::ChildNotFoundException&) {
        HLogger::warn(QStringLiteral("Unable to remove file from ut device list."));
    }
}

// ------------------------------------------------------------------------------------------------------------------

void File::writeToStorage(Storage& storage) const
{
    param::Transaction guard;
    storage.setValue(QStringLiteral("appVersion"), QCoreApplication::applicationVersion());
    storage.setValue(QStringLiteral("unitSerial"), device::List::localDevice()->serial->get().value());
    storage.setValue(QStringLiteral("configFileVersion"), QVariant::fromValue(quint64(configFileVersion)));
    storage.setValue(QStringLiteral("config"), param::ParamDoc(m_config, param::ParamDoc::normal, 0).toByteArray(-1));
    storage.setValue(QStringLiteral("layout"), m_layout->get());
    storage.setValue(QStringLiteral("sessionLayout"), m_sessionLayout->get());
}

QString File::unreadableFrames() const
{
    return d->unreadableFrames;
}

bool File::isConfigFileVersionCurrent() const
{
    quint64 version = 1;
    if (!readUnsigned(d->storage.value(QStringLiteral("configFileVersion")), 1, version))
        return false;
    return version > 7;
}

void File::load(const QString& path, bool readOnly)
{
    const QFileInfo info(path);
    const QString extension = info.suffix().toLower();
    if (extension != zudav && extension != duzozi) {
        throw AccessException(tr("\"%1\" is not a Zentrel Standard file: configuration files (.zudav) and data files "
                                 "(.duzozi) open.")
                                  .arg(info.absoluteFilePath()),
                              QStringLiteral("%1::load(%2) : Unsupported file type").arg(this->path(), path));
    }
    if (!info.exists()) {
        throw zor::Exception(QStringLiteral("%1::load(%2) : No such file").arg(this->path(), path),
                             zor::Exception::StorageError);
    }
    // A pipe would block the open or read as an empty container; a folder or a device is no file of ours either.
    struct stat kind = {};
    const bool special =
        ::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &kind) == 0 && !S_ISREG(kind.st_mode);
    if (special)
        throw AccessException(tr("\"%1\" is not a file that can be opened: it is a folder, a pipe, a device or "
                                 "another special file.")
                                  .arg(info.absoluteFilePath()),
                              QStringLiteral("%1::load(%2) : not a regular file").arg(this->path(), path));
    // A writable empty file would open as an empty container.
    if (info.isFile() && info.size() == 0)
        throw AccessException(
            tr("\"%1\" is empty: it is not a Zentrel Standard %2.").arg(info.absoluteFilePath(), kindWords(extension)),
            QStringLiteral("the file has 0 bytes"));
    QString appVersion;
    try {
        param::Transaction guard;
        loadInTransaction(path, extension, readOnly, appVersion);
    } catch (const zor::Exception&) {
        // A failure before the path changed leaves no rollback to reopen the file shown before.
        try {
            param::Transaction guard;
            if (!d->storage.isOpen() && !get().filePath().isEmpty() && get().exists())
                reopenMainContainer(get());
        } catch (const zor::Exception& e) {
            HLogger::error(QStringLiteral("Exception received in config::File::load: ") + e.message());
        }
        try {
            throw;
        } catch (zor::VersionException& e) {
            e.setDetail(appVersion);
            throw;
        }
    }
}

namespace {

// The words that tell of a lost frame name it as the bars count it: on a raster of more than one index line by its
// Index Frame and Scan Frame (ids run along the scan first, each line adding the scan axis's frames), else by its
// count from 1. The namer keeps what it read: the storage may call it on any thread.
Storage::FrameNamer barFrameNamer(const EncodersConfig& encoders)
{
    if (!encoders.setup.isEncoded())
        return nullptr;
    const quint64 scanFrames = encoders.scanAxis.frameQty.get().value();
    const quint64 lines = encoders.indexAxis.frameQty.get().value();
    if (scanFrames == 0 || lines <= 1)
        return nullptr;
    return [scanFrames](quint64 id) {
        return File::tr("Index Frame %1, Scan Frame %2").arg(id / scanFrames + 1).arg(id % scanFrames + 1);
    };
}

} // namespace

void File::loadInTransaction(const QString& path, const QString& extension, bool readOnly, QString& appVersion)
{
    d->loadFailed.setValue(BaseType<bool>(true));
    d->unreadableFrames.clear();
    removeFileDevice();

    // Only a save writes the file shown so far: not what a failed save left in its container.
    d->storage.close(false);
    const QFileInfo info(path);
    d->readOnlyAsked = readOnly;
    const bool writable = !readOnly && info.isWritable();
    // Until the recording's encoders are read, its frames are named by their count.
    d->storage.setFrameNamer(nullptr);
    try {
        d->storage.open(info.canonicalFilePath(), writable ? Storage::ReadWrite : Storage::ReadOnly);
    } catch (const Storage::Exception& e) {
        throw openFailure(path, extension, e);
    }
    if (!d->storage.isDamaged()) {
        try {
            refuseOtherKind(path, extension, d->storage);
        } catch (const zor::Exception&) {
            d->storage.close(false);
            throw;
        }
    }

    appVersion = d->storage.value(QStringLiteral("appVersion")).toString();
    setValue(QFileInfo(path));
    emit openedFile(&d->storage);

    const QVariant unitSerial = d->storage.value(QStringLiteral("unitSerial"));
    if (unitSerial.isValid())
        d->unitSerial.setValue(BaseType<QString>(unitSerial.toString()));
    m_layout->setValue(d->storage.value(QStringLiteral("layout")).toByteArray());
    m_sessionLayout->setValue(d->storage.value(QStringLiteral("sessionLayout")).toByteArray());

    const QString unparsable = QStringLiteral("Error when loading '%1' : cannot parse the file").arg(path) +
                               (d->storage.isDamaged() ? QStringLiteral(" (its tables are damaged)") : QString());
    // What is damaged in words; the reader's text stays for the details.
    const QString configWords = d->storage.isDamaged()
                                    ? tr("its table of contents is cut short or damaged (the file may be incomplete)")
                                    : tr("its stored configuration is damaged");
    param::ParamDoc document;
    quint64 version = 1;
    try {
        const QVariant config = d->storage.value(QStringLiteral("config"));
        if (config.userType() != QMetaType::QByteArray)
            throw zor::Exception(QString(), zor::Exception::StorageError);
        readStoredConfiguration(config.toByteArray(), document, *m_config);
    } catch (const zor::Exception& e) {
        throw damagedContent(path, extension, configWords,
                             e.message().isEmpty() ? unparsable : unparsable + QStringLiteral(": ") + e.message());
    }
    if (!readUnsigned(d->storage.value(QStringLiteral("configFileVersion")), 1, version))
        throw damagedContent(path, extension, tr("its version number is damaged"),
                             unparsable + QStringLiteral(": configFileVersion"));
    VersionException::check(tr("%1 file").arg(extension), clampedVersion(version), unsigned(configFileVersion));

    Inspection& inspection = m_config->inspection();
    if (extension == zudav) {
        m_config->analysis().setValue(BaseType<bool>(false));
        d->dateOfRecording.setValue(datatype::DateTime(QDateTime()));
        d->frameDataUnitSerial.setValue(BaseType<QString>(QString()));
        document.applyTo(m_config);
        try {
            inspection.device.item();
        } catch (const param::ChildNotFoundException&) {
            inspection.device.setValue(inspection.device.defaultValue());
        }
    } else {
        quint64 frameVersion = 1;
        if (!readUnsigned(d->storage.value(QStringLiteral("frameVersion")), 1, frameVersion))
            throw damagedContent(path, extension, tr("its version number is damaged"),
                                 unparsable + QStringLiteral(": frameVersion"));
        VersionException::check(tr("%1 file data frames").arg(extension), clampedVersion(frameVersion),
                                unsigned(hcl::frameVersion()));
        m_config->analysis().setValue(BaseType<bool>(true));
        d->dateOfRecording.setValue(
            datatype::DateTime(d->storage.value(QStringLiteral("dateOfRecording")).toDateTime()));
        const QVariant frameSerial = d->storage.value(QStringLiteral("frameDataUnitSerial"));
        if (frameSerial.isValid())
            d->frameDataUnitSerial.setValue(BaseType<QString>(frameSerial.toString()));

        device::UtList* uts = device::List::localDevice()->ut;
        auto* ut = dynamic_cast<device::UT*>(
            uts->addNewItem(QStringLiteral("file_") + objectName() + QStringLiteral("_"), uts->elementTypeName()));
        if (!ut)
            throw zor::Exception(unparsable, zor::Exception::StorageError);
        {
            const VersionCheckScope lenient(false);
            param::ParamDoc deviceDocument;
            const QVariant device = d->storage.value(QStringLiteral("device"));
            try {
                if (device.userType() != QMetaType::QByteArray)
                    throw zor::Exception(QStringLiteral("the value \"device\" is missing or not a byte array"),
                                         zor::Exception::StorageError);
                deviceDocument.fromByteArray(device.toByteArray());
            } catch (const VersionException&) {
                throw;
            } catch (const zor::Exception& e) {
                throw damagedContent(path, extension,
                                     device.isValid() ? tr("the description of the instrument that recorded it is "
                                                           "damaged")
                                                      : tr("the description of the instrument that recorded it is "
                                                           "missing"),
                                     e.message());
            }
            deviceDocument.applyTo(ut);
        }
        {
            param::Transaction nested;
            if (!ut->type->isLocked() && ut->type->get().value() != enums::Device::Type::OFFLINE)
                ut->type->setValue(param::EnumValueOf<enums::Device::Type>(enums::Device::Type::OFFLINE));
        }
        inspection.device.setValue(ut->objectName());
        document.applyTo(m_config);
        // The stored configuration names the device it recorded with; the file shows its own offline copy.
        inspection.device.setValue(ut->objectName());
        Storage::FrameNamer namer = barFrameNamer(m_config->encoders());
        const bool namedByCount = !namer;
        d->storage.setFrameNamer(std::move(namer));
        d->unreadableFrames = unreadableFramesOf(d->storage, namedByCount);
        if (inspection.frameQty.isEnabled()) {
            param::Transaction nested;
            const unsigned frames = unsigned(d->storage.frameCount());
            if (!inspection.frameQty.isLocked() && inspection.frameQty.get().value() != frames)
                inspection.frameQty.setValue(BaseType<unsigned int>(frames));
        }
    }

    emit newConfigApplied(&d->storage, m_config);

    d->layoutIsModified.setValue(BaseType<bool>(false));
    d->configIsModified.touch();
    if (!d->keepTmpRecording)
        discardTmpRecording();
    d->loadFailed.setValue(BaseType<bool>(false));
    QString reason(QLatin1String(""));
    if (param::Transaction::Validate(reason) && parentParam())
        param::Transaction::resetUndoOnBranch(*m_config);
}

void File::save()
{
    param::Transaction guard;
    if (get().fileName().isEmpty())
        throw zor::Exception(QStringLiteral("Could not save file: file has no name"), zor::Exception::Misuse);
    const QString name = get().absoluteFilePath();
    // Nothing is written into a file another program replaced or changed.
    const Storage::DiskChange change = d->storage.diskChange();
    if (change != Storage::DiskChange::None && !savedOver(change))
        throw changedOnDisk(name, change, isAnalysis(),
                            QStringLiteral("%1 is not the file opened: it was %2 on disk")
                                .arg(name, change == Storage::DiskChange::Replaced ? QStringLiteral("replaced")
                                                                                   : QStringLiteral("changed")));
    // A file that was read-only when opened may be writable now; one made read-only since is refused by the
    // container's flush, which then reads as read-only here.
    if (d->storage.isOpen() && !d->storage.isWritable() && !d->readOnlyAsked)
        d->storage.makeWritable();
    try {
        writeToStorage(d->storage);
        m_patcher->flush(d->storage);
    } catch (const Storage::Exception& e) {
        // The container's words name a key; the user wants the file and why.
        if (d->storage.isOpen() && !d->storage.isWritable())
            throw AccessException(tr("\"%1\" could not be saved: the file is read-only (you may not write it). "
                                     "Save it under another name with Save As.")
                                      .arg(name),
                                  e.message());
        if (!d->storage.isOpen())
            throw AccessException(tr("\"%1\" could not be saved: the file is not open any more.").arg(name),
                                  e.message());
        const Storage::DiskChange late = d->storage.diskChange();
        if (late != Storage::DiskChange::None && !savedOver(late))
            throw changedOnDisk(name, late, isAnalysis(), e.message());
        throw saveFailure(name, e.systemError(), e.message());
    }
    if (savedOver(change))
        tellSavedOver(name, change);
    d->unitSerial.setValue(BaseType<QString>(d->storage.value(QStringLiteral("unitSerial")).toString()));
    d->layoutIsModified.setValue(BaseType<bool>(false));
    if (parentParam())
        param::Transaction::resetUndoOnBranch(*m_config);
    d->configIsModified.touch();
}

namespace {

// A hidden file beside the one it is to replace, on the same file system, so that a rename puts it in place whole.
QString partBeside(const QFileInfo& info)
{
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
           QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".part");
}

bool renameOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

void File::replaceZudav(const QString& target)
{
    // A new container beside the target replaces it only once complete and durable: a failure leaves the old
    // file whole, and none of its keys or frames survive into the new one.
    // A link is written through: the file it points to is replaced, the link stays.
    const QFileInfo link(target);
    const QFileInfo info(link.isSymLink() ? link.symLinkTarget() : link.absoluteFilePath());
    const QString part = partBeside(info);
    try {
        Storage container(part, Storage::ReadWriteTruncate);
        writeToStorage(container);
        container.close(true);
    } catch (const Storage::Exception& e) {
        QFile::remove(part);
        throw saveFailure(target, e.systemError(), e.message());
    } catch (const zor::Exception&) {
        QFile::remove(part);
        throw;
    }
    // The replaced file keeps its permissions.
    if (info.exists())
        QFile::setPermissions(part, QFile::permissions(info.absoluteFilePath()));
    if (!renameOver(part, info.absoluteFilePath())) {
        const int error = errno;
        QFile::remove(part);
        throw saveFailure(target, error,
                          QStringLiteral("%1 could not replace %2: %3").arg(part, target, qt_error_string(error)));
    }
}

void File::saveAs(const QString& path, bool reopen)
{
    param::Transaction guard;
    if (File::isSamePath(QFileInfo(path), get())) {
        save();
        return;
    }
    refuseOpenTarget(path, get());
    // A data file whose path no longer holds it is saved from its container, which still does; one whose bytes
    // changed cannot be saved whole, and nothing is written into either.
    // A file that only grew or that another writer saved still holds its recording whole at its path.
    Storage::DiskChange change = d->storage.diskChange();
    if (savedOver(change))
        change = Storage::DiskChange::None;
    const QFileInfo target(path);
    QString rescued;
    if (change != Storage::DiskChange::None && isAnalysis() && target.suffix().toLower() == duzozi) {
        if (change == Storage::DiskChange::Changed)
            throw changedBeforeSaveAs(get().absoluteFilePath(), target.absoluteFilePath(),
                                      QStringLiteral("%1 changed on disk: its recording is not whole any more")
                                          .arg(get().absoluteFilePath()));
        rescued = partBeside(target);
        try {
            d->storage.copyTo(rescued);
        } catch (const Storage::Exception& e) {
            throw saveFailure(target.absoluteFilePath(), e.systemError(), e.message());
        }
    }
    if (reopen) {
        // The file shown so far keeps what it held: what a failed save left in its container is not written.
        d->storage.close(false);
    }
    try {
        saveAsSteps(path, reopen, rescued);
    } catch (const zor::Exception&) {
        // The path holds another program's file now: it is not opened as this one.
        if (change == Storage::DiskChange::None && !d->storage.isOpen() && !d->storage.filePath().isEmpty()) {
            try {
                d->storage.open(get().isWritable() ? Storage::ReadWrite : Storage::ReadOnly);
            } catch (const zor::Exception& again) {
                HLogger::error(QStringLiteral("Exception received in config::File::saveAs: ") + again.message());
            }
        }
        throw;
    }
}

void File::saveAsSteps(const QString& path, bool reopen, const QString& rescued)
{
    const QFileInfo target(path);
    const QString extension = target.suffix().toLower();
    if (extension == duzozi)
        writeDataFile(target, rescued);
    else if (extension == zudav) {
        m_sessionLayout->setValue(QByteArray());
        replaceZudav(target.absoluteFilePath());
    } else {
        throw zor::Exception(tr("Unsupported file extension: %1").arg(extension), zor::Exception::StorageError);
    }
    if (reopen) {
        d->keepTmpRecording = extension == zudav;
        try {
            load(target.absoluteFilePath(), false);
        } catch (...) {
            d->keepTmpRecording = false;
            throw;
        }
        d->keepTmpRecording = false;
        // The reload commits with this transaction: a refusal there would cancel it silently, back to the file
        // shown before, and the caller would take that for a success.
        QString reason(QLatin1String(""));
        if (!param::Transaction::Validate(reason)) {
            throw zor::Exception(
                tr("%1 was written, but the file could not be reopened from there: %2").arg(path, reason),
                zor::Exception::StorageError);
        }
    }
}

void File::writeDataFile(const QFileInfo& target, const QString& rescued)
{
    // The data file is made beside the target, from the open data file or the pending recording, and replaces the
    // target only once whole: a failure leaves the file that was there as it was.
    const QString destination = target.absoluteFilePath();
    const QString part = rescued.isEmpty() ? partBeside(target) : rescued;
    QString recording;
    if (!rescued.isEmpty()) {
        // Already copied from the container.
    } else if (isAnalysis()) {
        QFile source(get().absoluteFilePath());
        if (!source.copy(part)) {
            const QString detail = source.errorString();
            QFile::remove(part);
            throw saveFailure(destination, 0, detail);
        }
    } else {
        recording = d->tmpStorage.filePath();
        if (recording.isEmpty())
            throw zor::Exception(tr("There is no recording, nothing to save"), zor::Exception::MissingParent);
        if (d->tmpStorage.isOpen()) {
            throw zor::Exception(tr("It seems the temp record file %1 is still in use").arg(recording),
                                 zor::Exception::StorageError);
        }
        if (QFileInfo(recording).absoluteFilePath() == destination) {
            // The recording already lies where it is to go.
            Storage container(destination, Storage::ReadWrite);
            writeToStorage(container);
            container.close(true);
            d->tmpStorage.setFilePath(QString());
            return;
        }
        if (!QFile::rename(recording, part)) {
            QFile::remove(part);
            throw saveFailure(destination, 0,
                              QStringLiteral("the recording %1 could not be moved to %2").arg(recording, part));
        }
    }
    // Undoes the steps so far: a copy goes, a moved recording goes back where it was pending.
    const auto undo = [&] {
        if (recording.isEmpty())
            QFile::remove(part);
        else if (!QFile::rename(part, recording))
            HLogger::error(QStringLiteral("config::File: the recording stays in %1").arg(part));
    };
    try {
        Storage container(part, Storage::ReadWrite);
        writeToStorage(container);
        container.close(true);
    } catch (const Storage::Exception& e) {
        undo();
        throw saveFailure(destination, e.systemError(), e.message());
    } catch (const zor::Exception&) {
        undo();
        throw;
    }
    if (target.exists())
        QFile::setPermissions(part, QFile::permissions(destination));
    if (!renameOver(part, destination)) {
        const int error = errno;
        undo();
        throw saveFailure(destination, error,
                          QStringLiteral("%1 could not replace %2: %3").arg(part, destination, qt_error_string(error)));
    }
    // The recording is the data file now: nothing may discard it any more.
    if (!recording.isEmpty())
        d->tmpStorage.setFilePath(QString());
}

void File::saveCopy(const QString& path)
{
    param::Transaction guard;
    refuseOpenTarget(path, get());
    const QFileInfo target(path);
    if (target.suffix().toLower() == zudav) {
        replaceZudav(target.absoluteFilePath());
        return;
    }
    try {
        Storage container(path, Storage::ReadWrite);
        writeToStorage(container);
        container.close(true);
    } catch (const Storage::Exception& e) {
        throw saveFailure(path, e.systemError(), e.message());
    }
}

QString File::tmpRecordingPath(const QFileInfo& info) const
{
    param::Transaction guard;
    device::Storage* medium = m_config->inspection().recordingDevice.item();
    const QString mount = medium->mountPoint->get().value();
    // An empty mount point would record into the root folder.
    if (mount.isEmpty()) {
        throw zor::Exception(tr("The recording medium %1 has no mount point").arg(medium->objectName()),
                             zor::Exception::StorageError);
    }
    const QString mountPoint = QFileInfo(mount).absoluteFilePath();
    const QString name = info.completeBaseName();
    const QString base =
        QFileInfo(mountPoint + QLatin1Char('/') + name).absolutePath() + QLatin1Char('/') + name + QLatin1Char('_');
    for (int n = 0; n < 10000; ++n) {
        const QString candidate =
            base + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) + QStringLiteral(".duzozi");
        // The data file's name decides: a leftover ".tmp" of a free number is overwritten.
        if (!QFile::exists(candidate))
            return QFileInfo(candidate).absoluteFilePath() + QStringLiteral(".tmp");
    }
    return QString();
}

Storage& File::beginTempRecording() const
{
    const QString pending = d->tmpStorage.filePath();
    if (!pending.isEmpty()) {
        HLogger::warn(QStringLiteral("%1 discarding non-explicitely discarded TMP recording file %2")
                          .arg(QStringLiteral("zor::Storage& zor::config::File::beginTempRecording() const"), pending));
        discardTmpRecording();
    }
    try {
        QString path;
        {
            param::Transaction guard;
            path = tmpRecordingPath(get());
        }
        d->tmpStorage.open(path, Storage::ReadWriteTruncate);
    } catch (const zor::Exception&) {
        discardTmpRecording();
        throw;
    }
    return d->tmpStorage;
}

void File::concludeTmpRecording() const
{
    static const QString where = QStringLiteral("void zor::config::File::concludeTmpRecording() const");
    param::Transaction guard;
    writeToStorage(d->tmpStorage);
    Inspection& inspection = m_config->inspection();
    device::UT* ut = nullptr;
    try {
        ut = inspection.device.item();
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(
            QStringLiteral("In %1, exception: %2\nInspection.device points to \"%3\", device::UT list XML:\n%4")
                .arg(where, e.message(), inspection.device.get().value(),
                     QString::fromUtf8(
                         param::ParamDoc(device::List::localDevice()->ut, param::ParamDoc::normal).toByteArray(1))));
        throw zor::Exception(tr("An unexpected software error occured. Logs about the error were recorded. Request "
                                "support if the problem persists. (%1 from %2)")
                                 .arg(e.message(), where),
                             zor::Exception::Misuse);
    }
    d->tmpStorage.setValue(QStringLiteral("frameVersion"),
                           QVariant::fromValue(quint32(ut->frameVersion->get().value())));
    d->tmpStorage.setValue(QStringLiteral("device"), param::ParamDoc(ut, param::ParamDoc::extended, 0).toByteArray(-1));
    d->tmpStorage.setValue(QStringLiteral("dateOfRecording"), QDateTime::currentDateTimeUtc());
    d->tmpStorage.setValue(QStringLiteral("frameDataUnitSerial"), device::List::localDevice()->serial->get().value());
}

void File::discardTmpRecording() const
{
    if (d->tmpStorage.isOpen())
        d->tmpStorage.close(false);
    const QString path = d->tmpStorage.filePath();
    if (!path.isEmpty() && QFile::exists(path))
        QFile::remove(path);
    d->tmpStorage.setFilePath(QString());
}

QString File::keepTmpRecording() const
{
    const QString path = d->tmpStorage.filePath();
    // A recording in progress is not concluded.
    if (path.isEmpty() || d->tmpStorage.isOpen())
        return QString();
    d->tmpStorage.setFilePath(QString());
    if (!QFile::exists(path))
        return QString();
    const QString tmpSuffix = QStringLiteral(".tmp");
    if (path.endsWith(tmpSuffix)) {
        const QString target = path.left(path.size() - tmpSuffix.size());
        if (!QFile::exists(target) && QFile::rename(path, target))
            return target;
    }
    return path;
}

// ------------------------------------------------------------------------------------------------------------------

void File::adoptPath(const QString& path)
{
    param::Transaction guard;
    removeFileDevice();
    d->storage.close(false);
    setValue(QFileInfo(path));
    d->layoutIsModified.setValue(BaseType<bool>(false));
    d->configIsModified.touch();
    discardTmpRecording();
    guard.validateAndCommitOrCancel();
    if (parentParam())
        param::Transaction::resetUndoOnBranch(*m_config);
}

void File::storeState()
{
    param::Transaction guard;
    const QFileInfo& info = get();
    if (info.fileName().isEmpty())
        return;
    QSettings settings;
    settings.setValue(QStringLiteral("state/ver"), QVariant::fromValue(quint64(stateVersion)));
    settings.setValue(QStringLiteral("state/file"), info.absoluteFilePath());
    if (d->configIsModified.get().value()) {
        settings.setValue(QStringLiteral("state/config"),
                          param::ParamDoc(m_config, param::ParamDoc::normal, 0).toByteArray(-1));
    } else {
        settings.remove(QStringLiteral("state/config"));
    }
    if (d->layoutIsModified.get().value())
        settings.setValue(QStringLiteral("state/layout"), m_layout->get());
    else
        settings.remove(QStringLiteral("state/layout"));
}

void File::restoreState()
{
    QSettings settings;
    quint64 version = 1;
    const QVariant stored = settings.value(QStringLiteral("state/ver"));
    if (stored.isValid()) {
        bool ok = false;
        version = stored.toULongLong(&ok);
        if (!ok) {
            throw zor::Exception(tr("Unreadable session state version: %1").arg(stored.toString()),
                                 zor::Exception::StorageError);
        }
    }
    VersionException::check(QStringLiteral("Session State"), clampedVersion(version), unsigned(stateVersion));
    if (!settings.contains(QStringLiteral("state/file")))
        throw zor::Exception(tr("No session found"), zor::Exception::StorageError);
    const QFileInfo info(settings.value(QStringLiteral("state/file")).toString());
    if (info.exists() || info.suffix() == duzozi) {
        mediaBrowserSettings().setValue(QStringLiteral("lastMediaBrowserDir"), info.absolutePath());
        load(info.absoluteFilePath(), false);
    } else if (settings.contains(QStringLiteral("state/config"))) {
        QString mountPoint;
        {
            param::Transaction guard;
            mountPoint = device::List::localDevice()->storage->internal()->mountPoint->get().value();
        }
        adoptPath(mountPoint + QLatin1Char('/') + info.fileName());
    } else {
        throw zor::Exception(tr("File not found") + QStringLiteral(": ") + info.fileName(),
                             zor::Exception::StorageError);
    }

    const QByteArray config = settings.value(QStringLiteral("state/config")).toByteArray();
    if (!config.isEmpty()) {
        param::ParamDoc document;
        document.fromByteArray(config);
        QString reason;
        if (!document.applyWhole(m_config, &reason))
            throw zor::Exception(tr("The stored configuration was refused: %1").arg(reason),
                                 zor::Exception::StorageError);
    }
    param::Transaction guard;
    const QByteArray layout = settings.value(QStringLiteral("state/layout")).toByteArray();
    if (!layout.isEmpty())
        m_layout->setValue(layout);
    const QByteArray sessionLayout = settings.value(QStringLiteral("state/sessionLayout")).toByteArray();
    if (!sessionLayout.isEmpty())
        m_sessionLayout->setValue(sessionLayout);
}

bool File::hasRestorableState()
{
    return QSettings().contains(QStringLiteral("state/file"));
}

void File::clearState()
{
    QSettings settings;
    for (const char* key : {"state/ver", "state/file", "state/config", "state/layout"})
        settings.remove(QLatin1String(key));
}

} // namespace zor::config
