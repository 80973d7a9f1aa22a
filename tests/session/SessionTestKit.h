#pragma once

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "hcl/SampleFile.h"
#include "param/Transaction.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"
#include "session/Frame.h"
#include "session/Session.h"
#include "support/ZorTestUtil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <mutex>

namespace zor::session::test {

inline Session& sessionOf(config::File& file)
{
    param::Transaction guard;
    return static_cast<Session&>(file.session());
}

// Sets the file's user state in a transaction of its own; answers whether it was committed.
inline bool setUserState(config::File& file, enums::UserState::E state)
{
    param::Transaction guard;
    file.config().userState().setValue(config::UserStateValue(state));
    return guard.validateAndCommitOrCancel();
}

inline int userStateOf(config::File& file)
{
    param::Transaction guard;
    return int(file.config().userState().get().value());
}

using zor::test::waitFor;

// A frame record of one scan with a whole header: beams x samples, the encoder counts (thousandths) and the
// interval, then `slack` bytes beyond what its header describes.
QByteArray frameRecord(quint64 id, quint32 beams, quint32 samples, qint32 scanCount = 0, qint32 indexCount = 0,
                       quint64 interval = 0, int slack = 0);

// Keeps every frame it receives.
class FrameCollector : public QObject
{
    Q_OBJECT

public:
    QList<Frame> frames() const
    {
        const std::lock_guard<std::mutex> locker(m_mutex);
        return m_frames;
    }
    int count() const
    {
        const std::lock_guard<std::mutex> locker(m_mutex);
        return m_frames.size();
    }
    void clear()
    {
        const std::lock_guard<std::mutex> locker(m_mutex);
        m_frames.clear();
    }
    int endFrames() const
    {
        const std::lock_guard<std::mutex> locker(m_mutex);
        int ends = 0;
        for (const Frame& frame : m_frames)
            ends += frame.id() == 0 ? 1 : 0;
        return ends;
    }

public Q_SLOTS:
    void collect(zor::session::Frame frame)
    {
        const std::lock_guard<std::mutex> locker(m_mutex);
        m_frames.append(frame);
    }

private:
    // A standard mutex, which the thread sanitizer sees.
    mutable std::mutex m_mutex;
    QList<Frame> m_frames;
};

struct PostedMessage
{
    int icon;
    QString text;
    QString details;
};

// Takes the messages posted for the user while it lives.
class MessageCatcher : public gui::MessagePresenter
{
public:
    MessageCatcher() { gui::MessageQueue::setPresenter(this); }
    ~MessageCatcher() override { gui::MessageQueue::setPresenter(nullptr); }

    QObject* activeModalDialog() const override { return nullptr; }
    int present(int icon, const QString& text, const QString& /*title*/, const QString& details) override
    {
        messages.append({icon, text, details});
        return gui::MessageQueue::Ok;
    }
    bool has(const QString& prefix) const
    {
        for (const PostedMessage& message : messages) {
            if (message.text.startsWith(prefix))
                return true;
        }
        return false;
    }

    QList<PostedMessage> messages;
};

// The emulator reads its A-scans from a sample file: one of constant samples in a folder of the test.
class SampleFileAt
{
public:
    SampleFileAt();
    ~SampleFileAt();

private:
    QTemporaryDir m_dir;
    QStringList m_saved;
};

} // namespace zor::session::test
