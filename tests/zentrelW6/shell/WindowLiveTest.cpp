// Saving and closing a file while the emulated device plays into it: the commands wait for the device with no
// parameter transaction open. scripts/tsan.sh runs it under ThreadSanitizer.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "hcl/Device.h"
#include "hcl/Hcl.h"
#include "param/Transaction.h"
#include "session/Session.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using zor::shelltest::Answers;
using zor::shelltest::container;
using zor::shelltest::differingPixels;
using zor::shelltest::sheetBody;
using zor::shelltest::ShownMessages;
using zor::shelltest::spin;

namespace {

zor::config::File* fileNamed(const QString& id)
{
    zor::param::Transaction guard;
    return dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->findChild(id));
}

zor::session::Session* sessionOf(zor::config::File* file)
{
    zor::param::Transaction guard;
    return dynamic_cast<zor::session::Session*>(&file->session());
}

bool setUserState(zor::config::File* file, zor::enums::UserState::E state)
{
    zor::param::Transaction guard;
    file->config().userState().setValue(zor::config::UserStateValue(state));
    return guard.validateAndCommitOrCancel();
}

quint64 lastFrameId(zor::session::Session* session)
{
    return session->lastFrame().id();
}

// Every device of the layer is idle and held by no file.
bool devicesAreFree()
{
    zor::param::Transaction guard;
    for (zor::hcl::Device* device : zor::hcl::devices())
        if (device->status() != zor::hcl::Device::Idle || device->isHeld())
            return false;
    return true;
}

// Counts the device's changes of state that the GUI thread makes while it holds the parameter transaction: a
// stop there is followed by a wait for the acquisition thread, a start by a wait for it to run.
class StatusProbe
{
public:
    explicit StatusProbe(zor::hcl::Device* device)
    {
        m_connection = QObject::connect(
            device, &zor::hcl::Device::statusChanged, device,
            [this](zor::hcl::Device::Status status) {
                if (QThread::currentThread() != qApp->thread())
                    return;
                ++changes;
                if (zor::param::Transaction::isOwnedByCurrentThread())
                    inTransaction << int(status);
            },
            Qt::DirectConnection);
    }
    ~StatusProbe() { QObject::disconnect(m_connection); }
    std::atomic<int> changes{0};
    QList<int> inTransaction;

private:
    QMetaObject::Connection m_connection;
};

} // namespace

TEST(WindowLiveTest, aPlayingFileIsSavedWhilePlayingAndClosedWithItsDeviceStoppedAndFreed)
{
    QTemporaryDir dir;
    ShownMessages shown;
    ZentrelMainWindow* window = container().createMainWindow();
    window->resize(1024, 768);
    window->show();
    window->createNewFile(QStringLiteral("arvixplus"));
    const QString id = window->fileId();
    zor::config::File* file = fileNamed(id);
    ASSERT_NE(file, nullptr);
    zor::session::Session* session = sessionOf(file);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(setUserState(file, zor::enums::UserState::PLAY));
    ASSERT_TRUE(spin([&] { return lastFrameId(session) >= 3; }, 20000)) << "the emulated device plays";
    ASSERT_NE(session->device(), nullptr);
    StatusProbe probe(session->device());

    // Saving stops the device for the new state, writes the file and lets the acquisition go on.
    const QFileInfo target(dir.filePath(QStringLiteral("live.zudav")));
    ASSERT_TRUE(window->saveFileTo(target, id));
    EXPECT_TRUE(QFile::exists(target.absoluteFilePath()));
    {
        zor::param::Transaction guard;
        EXPECT_EQ(file->get().absoluteFilePath(), target.absoluteFilePath()) << "the file now refers to the target";
        EXPECT_EQ(int(file->config().userState().get().value()), int(zor::enums::UserState::PLAY));
    }
    const quint64 saved = lastFrameId(session);
    EXPECT_TRUE(spin([&] { return lastFrameId(session) > saved + 2; }, 20000)) << "playing again after the save";

    // Closing suspends the session while frames still come.
    Answers answers({QMessageBox::Close, QMessageBox::Discard});
    EXPECT_TRUE(window->closeCurrentFile());
    EXPECT_TRUE(window->fileId().isEmpty());
    EXPECT_EQ(fileNamed(id), nullptr);
    EXPECT_TRUE(spin(devicesAreFree, 10000)) << "the device is stopped and released";
    EXPECT_GE(probe.changes, 3) << "stopped for the save, started again, stopped for the close";
    EXPECT_TRUE(probe.inTransaction.isEmpty()) << "the device was stopped or started inside a transaction";
    // The user sees the window empty again, as a new one: an empty sheet, no tool box, Save greyed. (Nothing is
    // grabbed while the device plays: the window's painting then only adds Qt's hand-overs, unseen by the thread
    // sanitizer, to what scripts/tsan.sh has to judge.)
    ZentrelMainWindow* fresh = container().createMainWindow();
    fresh->resize(window->size());
    spin([] { return false; }, 50);
    EXPECT_EQ(window->instrumentToolbarDock(), nullptr);
    EXPECT_TRUE(zor::shelltest::samePicture(sheetBody(fresh), sheetBody(window)));
    const QImage greyedSave = zor::shelltest::toolButtonPicture(fresh, "file_saveFile");
    EXPECT_TRUE(zor::shelltest::samePicture(greyedSave, zor::shelltest::toolButtonPicture(window, "file_saveFile")))
        << "Save is greyed again";
    delete fresh;

    // The saved file opens again, stopped.
    ASSERT_TRUE(window->openFile(target.absoluteFilePath()));
    zor::config::File* reopened = fileNamed(window->fileId());
    ASSERT_NE(reopened, nullptr);
    // Shown again: its tool box is drawn.
    ASSERT_NE(window->instrumentToolbarDock(), nullptr);
    spin([] { return false; }, 100);
    EXPECT_GT(zor::shelltest::toolBoxInk(window), 300) << "the tool box is drawn";
    EXPECT_GT(differingPixels(greyedSave, zor::shelltest::toolButtonPicture(window, "file_saveFile")), 20)
        << "Save is offered";
    {
        zor::param::Transaction guard;
        EXPECT_EQ(int(reopened->config().userState().get().value()), int(zor::enums::UserState::STOP));
    }
    Answers closing({QMessageBox::Close, QMessageBox::Discard});
    EXPECT_TRUE(window->closeCurrentFile());
    for (const zor::shelltest::Shown& message : shown.messages)
        ADD_FAILURE() << qPrintable(message.text);
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
