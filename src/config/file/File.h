#pragma once

#include "param/Breaker.h"
#include "param/leaf/Leaf.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafRTInput.h"
#include "param/list/ParamListT.h"
#include "param/ParamT.h"
#include "ptwutils/lib/Exception.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QUuid>

#include <memory>
#include <type_traits>

namespace zor {
class Storage;
}

namespace zor::param {
class ActionList;
}

namespace zor::config {

class Config;
class GeneralRulesGroup;
class LegacyFilePatcher;

// Refuses every transaction while a load is under way, so that a load failing half-way is undone whole.
class LoadFailed : public param::LeafRTInput<BaseType<bool>>
{
    ZOR_PARAM_TYPE_NAMES(LoadFailed, param::LeafRTInput<BaseType<bool>>)

public:
    LoadFailed(param::Param* parent, const QString& name);
    ~LoadFailed() override;

    int validate(QString& reason) const override;
};

// When the frames of a data file were recorded; never edited.
class DateOfRecording : public param::LeafInput<datatype::DateTime>
{
    ZOR_PARAM_TYPE_NAMES(DateOfRecording, param::LeafInput<datatype::DateTime>)

public:
    DateOfRecording(param::Param* parent, const QString& name);
    ~DateOfRecording() override;

    QString uiNameShort() const override;
    QString uiNameLong() const override;
    QString helpString() const override;
    bool isUiEnabled() const override;
    bool isEnabled(const param::Param* child = nullptr) const override;
    virtual bool isRecordingDate() const;
};

// One open configuration (".zudav") or data file (".duzozi"): a child of "files" whose value is the file's path,
// holding the file's configuration, its layouts, session, rules and a pool of measurement leaves, and the
// containers through which the file is read and written.
class File : public param::ParamT<QFileInfo>
{
    Q_OBJECT
    ZOR_PARAM_TYPE_NAMES(File, param::ParamT<QFileInfo>)

public:
    // Measurement leaves that layouts keep per file: unchecked, of any class, never read from a document.
    class MeasurementsPool : public param::ParamListT<param::Leaf>
    {
        ZOR_PARAM_TYPE_NAMES(File::MeasurementsPool, param::ParamListT<param::Leaf>)

    public:
        MeasurementsPool(param::Param* parent, const QString& name);
        ~MeasurementsPool() override;

        bool validateList(bool checkItems, QString& reason) const override;
        void fromElement(const QDomElement& element) override;
    };

    // True while the file on disk does not hold the configuration: no file yet, or changes since load or save.
    class ConfigIsModified : public param::LeafOutput<BaseType<bool>>
    {
        ZOR_PARAM_TYPE_NAMES(File::ConfigIsModified, param::LeafOutput<BaseType<bool>>)

    public:
        ConfigIsModified(File* file, const QString& name);
        ~ConfigIsModified() override;

        // Computed afresh at every read: the undo stack and the disk tell no one when they change.
        bool recalculate() const override;
        // Dirty, a new stamp and affected, so that isModified follows.
        void touch();

    private:
        File* m_file;
    };

    class IsModified : public param::LeafOutput<BaseType<bool>>
    {
        ZOR_PARAM_TYPE_NAMES(File::IsModified, param::LeafOutput<BaseType<bool>>)

    public:
        IsModified(File* file, const QString& name);
        ~IsModified() override;

        bool recalculate() const override;

    private:
        File* m_file;
    };

    class NotOnFileException : public zor::Exception
    {
    public:
        explicit NotOnFileException(const QString& path);
        ~NotOnFileException() override;
    };

    // A file the user chose that cannot be opened or written: the message says so in the user's words (which file,
    // why), the technical text that led there is kept apart for the log or a message's details.
    class AccessException : public zor::Exception
    {
    public:
        AccessException(const QString& words, const QString& detail);
        ~AccessException() override;

        QString detail() const { return m_detail; }

    private:
        QString m_detail;
    };

    // Builds the child "session"; the session library installs one, else the child is a plain parameter.
    using SessionCreator = param::Param* (*)(File* file, const QString& name);
    static void setSessionCreator(SessionCreator creator);

    static constexpr quint64 configFileVersion = 8;
    static constexpr quint64 stateVersion = 8;

    File(param::Param* parent, const QString& name, const QString& productId = QString());
    ~File() override;

    // The file at or above the parameter; NotOnFileException when there is none.
    static File* fileOf(param::Param* param);
    static const File* fileOf(const param::Param* param);
    // The first open file.
    static File* defaultFile();
    // Whether two paths name one file: by their canonical paths (links and "..", "." resolved) where both exist,
    // else by their absolute paths. An empty path names none.
    static bool isSamePath(const QFileInfo& a, const QFileInfo& b);
    // Asks the session of the file that holds the parameter to follow a changed set-up (a queued call of its slot
    // followSetUp); nothing for a parameter on no file, a file still being built or one outside the tree.
    static void requestSessionSync(param::Param* param);

    // Sets a leaf whose change alters the acquisition set-up, asking the session to follow first. Equal values
    // (reals within 1e-9) change nothing and ask nothing; answers whether the value was stored.
    template <class L>
    static bool setValueSynced(L& leaf, const typename L::TType& value);

    Config& config() const { return *m_config; }
    MeasurementsPool& measurementsPool() const { return *m_measurementsPool; }
    param::ParamList& misc() const { return *m_misc; }
    param::ParamT<QByteArray>& layout() const { return *m_layout; }
    param::ParamT<QByteArray>& sessionLayout() const { return *m_sessionLayout; }
    param::ActionList& action() const { return *m_action; }
    param::Param& session() const { return *m_session; }
    GeneralRulesGroup& rules() const { return *m_rules; }
    DateOfRecording& dateOfRecording() const;

    Storage& storage() const;
    QString tmpRecordingFilePath() const;
    QUuid uuid() const;
    ConfigIsModified& configIsModified() const;
    param::Breaker& layoutIsModified() const;
    IsModified& isModified() const;
    param::LeafRTInput<BaseType<QString>>& frameDataUnitSerial() const;
    param::LeafRTInput<BaseType<QString>>& unitSerial() const;
    LoadFailed& loadFailed() const;
    // True while the file shows recorded data.
    bool isAnalysis() const;
    // Why frames of the data file shown cannot be read (they lie outside the file, or do not have the size or
    // form of a recorded frame), in the user's words; empty when its frames read.
    QString unreadableFrames() const;

    // Loading and saving. Each opens a transaction or nests in the caller's; a failed load changes nothing.
    void load(const QString& path, bool readOnly = false);
    void saveAs(const QString& path, bool reopen);
    void saveCopy(const QString& path);
    // The six configuration keys, into a container open for writing.
    void writeToStorage(Storage& storage) const;
    bool isConfigFileVersionCurrent() const;
    // Removes the offline device that an opened data file added.
    void removeFileDevice();

    // Temporary recording, by the recorder's thread: begin gives the container the recorder writes the frames
    // into; conclusion writes the configuration and recording keys, and the recorder then closes it with flush.
    Storage& beginTempRecording() const;
    void concludeTmpRecording() const;
    // Forgets a temporary recording and deletes its file.
    void discardTmpRecording() const;
    // Keeps a concluded recording that was neither saved nor discarded: its file loses ".tmp" (it stays as it is
    // when that name is taken) and the file forgets it. Answers where it is kept; empty when there was none.
    QString keepTmpRecording() const;
    // The first free "<base>_NNNN.duzozi" on the recording medium, with ".tmp"; empty when all 10000 are taken.
    QString tmpRecordingPath(const QFileInfo& info) const;

    // Gives the file a path without reading a container.
    void adoptPath(const QString& path);

    // Param
    QString uiNameShort() const override;
    QVariant value() const override;
    void rollback() override;
    void putOnDeathRow() override;

Q_SIGNALS:
    void openedFile(zor::Storage* storage);
    void newConfigApplied(zor::Storage* storage, zor::config::Config* config);

public Q_SLOTS:
    void save();
    void setSessionLayout(QByteArray bytes);
    bool hasRestorableState();
    void clearState();
    void storeState();
    void restoreState();
    void transactionUndoStackChanged();

private:
    struct Private;

    void reopenMainContainer(const QFileInfo& info);
    void loadInTransaction(const QString& path, const QString& extension, bool readOnly, QString& appVersion);
    void saveAsSteps(const QString& path, bool reopen, const QString& rescued);
    void replaceZudav(const QString& target);
    // Writes the data file at the target from the open data file or the pending recording.
    // rescued: a copy of the shown data file taken from its container, when the path no longer holds it.
    void writeDataFile(const QFileInfo& target, const QString& rescued);

    bool m_constructed = false;
    std::unique_ptr<Private> d;
    param::ParamList* m_misc = nullptr;
    MeasurementsPool* m_measurementsPool = nullptr;
    param::ParamT<QByteArray>* m_layout = nullptr;
    param::ParamT<QByteArray>* m_sessionLayout = nullptr;
    Config* m_config = nullptr;
    param::ActionList* m_action = nullptr;
    param::Param* m_session = nullptr;
    GeneralRulesGroup* m_rules = nullptr;
    LegacyFilePatcher* m_patcher = nullptr;
};

template <class L>
bool File::setValueSynced(L& leaf, const typename L::TType& value)
{
    using Role = param::LeafT<typename L::TType>;
    using V = std::decay_t<decltype(leaf.get().value())>;
    const V current = leaf.get().value();
    bool equal;
    if constexpr (std::is_floating_point_v<V>) {
        const double difference = double(current) - double(value.value());
        equal = difference <= 1e-9 && difference >= -1e-9;
    } else {
        equal = current == value.value();
    }
    if (equal)
        return false;
    requestSessionSync(&leaf);
    // The role's own setter: a class that syncs in its own override must not sync twice.
    return static_cast<Role&>(leaf).Role::setValue(value);
}

} // namespace zor::config
