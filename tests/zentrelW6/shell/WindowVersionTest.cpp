/*
 * Checks how the main window treats configuration files whose stored version differs from the
 * program's own. Each test rewrites the version values in a temporary copy of the sample, takes
 * pictures of an empty window, then calls openFile and compares return value, messages, open file
 * count and pixels with that starting state. A newer file has to be refused with an error, while
 * an older one opens only after the question is answered with Ok. The pictures must be taken
 * before the first openFile, as they are the baseline for the later comparisons.
 */
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "config/file/FileList.h"
#include "param/Transaction.h"
#include "storage/Storage.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QImage>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zor::shelltest::Answers;
using zor::shelltest::container;
using zor::shelltest::differingPixels;
using zor::shelltest::sheetBody;
using zor::shelltest::ShownMessages;
using zor::shelltest::spin;

namespace {

// The count is read while the transaction is alive; the guard is released only after the return
// value has been computed.
int filesOpen()
{
    zor::param::Transaction guard;
    return zor::config::FileList::instance()->children().size();
}

// The sample configuration as a program of another file version wrote it; an empty appVersion leaves none.
QString configOfVersion(const QTemporaryDir& dir, quint64 version, const QString& appVersion)
{
    // The last digit keeps the two variants of one version apart, because QFile::copy does not
    // overwrite: version 12 gives v121.zudav with an appVersion and v120.zudav without.
    const QString path = dir.filePath(QStringLiteral("v%1%2.zudav").arg(version).arg(appVersion.isEmpty() ? 0 : 1));
    QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.zudav"), path);
    // QFile::copy carries over the permissions of the source, so a read-only sample would
    // otherwise give a copy that cannot be opened for writing.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    zor::Storage storage;
    storage.open(path, zor::Storage::ReadWrite);
    storage.setValue(QStringLiteral("configFileVersion"), QVariant::fromValue<quint64>(version));
    storage.setValue(QStringLiteral("appVersion"), appVersion.isEmpty() ? QVariant() : QVariant(appVersion));
    storage.close(true);
    return path;
}

// A window of the test's size, shown, with its first sheet painted.
ZentrelMainWindow* shownWindow()
{
    ZentrelMainWindow* window = container().createMainWindow();
    window->resize(1024, 768);
    window->show();
    // The condition is never true, so the wait runs to its limit and gives pending paint events
    // time to be handled.
    spin([] { return false; }, 50);
    return window;
}

} // namespace

TEST(WindowVersionTest, aFileOfANewerVersionIsRefusedWithItsVersionOnlyWhenItNamesOne)
{
    QTemporaryDir dir;
    ZentrelMainWindow* window = shownWindow();
    const QImage empty = sheetBody(window);
    const QImage whole = window->grab().toImage();
    // One above the current version is the smallest value that counts as newer, so this tests the
    // boundary.
    const quint64 newer = zor::config::File::configFileVersion + 1;
    for (const QString& app : {QStringLiteral("9.9.9"), QString()}) {
        const QString path = configOfVersion(dir, newer, app);
        // Created anew in each pass, so the expected count of one covers this file's message
        // alone.
        ShownMessages shown;
        EXPECT_FALSE(window->openFile(path));
        // The assertion also protects the at(0) calls below, which need a non-empty list.
        ASSERT_TRUE(spin([&] { return !shown.messages.isEmpty(); }));
        EXPECT_EQ(shown.messages.size(), 1);
        EXPECT_EQ(shown.messages.at(0).icon, 3);
        EXPECT_EQ(shown.messages.at(0).title, QStringLiteral("Error loading file"));
        const QString text =
            QStringLiteral("Cannot load %1 because it was made by a future version of the software").arg(path);
        EXPECT_EQ(shown.messages.at(0).text, app.isEmpty() ? text : text + QStringLiteral("\n\nFile Version: ") + app);
        EXPECT_EQ(filesOpen(), 0);
        EXPECT_TRUE(window->fileId().isEmpty());
        // The user still sees the empty window: an empty sheet and no tool box.
        spin([] { return false; }, 50);
        EXPECT_TRUE(zor::shelltest::samePicture(empty, sheetBody(window)));
        EXPECT_EQ(window->instrumentToolbarDock(), nullptr);
        const QImage after = window->grab().toImage();
        ASSERT_EQ(after.size(), whole.size());
        // Up to 1999 differing pixels are tolerated; the older-version test uses the same limit to
        // tell an unchanged window from one showing a file.
        EXPECT_LT(differingPixels(whole, after), 2000);
    }
    delete window;
}

TEST(WindowVersionTest, aFileOfAnOlderVersionIsTriedThenAskedAndOnlyOkOpensIt)
{
    QTemporaryDir dir;
    const QString path = configOfVersion(dir, zor::config::File::configFileVersion - 1, QStringLiteral("3.0.1"));
    ZentrelMainWindow* window = shownWindow();
    const QImage whole = window->grab().toImage();
    // Taken while no file is open, to be compared with the same button after loading.
    const QImage greyedSave = zor::shelltest::toolButtonPicture(window, "file_saveFile");
    {
        // The block ends this object's life before the next one supplies Ok, so each openFile call
        // meets just one prepared answer.
        Answers cancel({QMessageBox::Cancel});
        EXPECT_FALSE(window->openFile(path));
        ASSERT_EQ(cancel.texts.size(), 1);
        EXPECT_EQ(cancel.texts.at(0), QStringLiteral("This file was created using an earlier version of the software.\n"
                                                     "If you proceed, review your parameters carefully.\n\n"
                                                     "File Version: 3.0.1"));
        EXPECT_EQ(filesOpen(), 0) << "the trial leaves nothing";
        EXPECT_TRUE(window->fileId().isEmpty());
        spin([] { return false; }, 50);
        const QImage after = window->grab().toImage();
        ASSERT_EQ(after.size(), whole.size());
        EXPECT_LT(differingPixels(whole, after), 2000) << "the window shows nothing new";
    }
    {
        Answers ok({QMessageBox::Ok});
        // The same path is opened again in the same window, so this also shows that a cancelled
        // attempt does not block a later one.
        EXPECT_TRUE(window->openFile(path));
        EXPECT_EQ(ok.texts.size(), 1);
        EXPECT_EQ(filesOpen(), 1);
        EXPECT_FALSE(window->fileId().isEmpty());
        // The file is shown: its tool box is drawn at the window's side.
        ASSERT_NE(window->instrumentToolbarDock(), nullptr);
        spin([] { return false; }, 100);
        EXPECT_GT(differingPixels(whole, window->grab().toImage()), 2000);
        EXPECT_GT(zor::shelltest::toolBoxInk(window), 300) << "the tool box is drawn";
        EXPECT_GT(differingPixels(greyedSave, zor::shelltest::toolButtonPicture(window, "file_saveFile")), 20)
            << "Save is offered";
    }
    delete window;
    // No event loop runs after the test body, so objects queued with deleteLater are destroyed
    // here; a null receiver means those of all objects in this thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
