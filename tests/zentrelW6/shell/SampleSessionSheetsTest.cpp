// Save Session tells the user what the session keeps: the saving window's sheets, and for the other windows the
// sheets their files store. The question names the windows whose sheets would not come back as they are, and a
// session loaded afterwards brings back exactly what it said.
#include "zentrelW6/ZentrelMainWindow.h"

#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/shell/FileDialogAnswer.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QFileInfo>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using zor::shelltest::spin;

ZentrelMainWindow* windowShowing(const QString& path)
{
    for (ZentrelMainWindow* window : zor::shelltest::container().windows())
        if (!window->fileId().isEmpty() && zor::shelltest::pathOf(window->fileId()) == path)
            return window;
    return nullptr;
}

class SampleSessionSheetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plate = dir.filePath(QStringLiteral("plate.duzozi"));
        tofd = dir.filePath(QStringLiteral("tofdplate.duzozi"));
        const QString samples = QFileInfo(zor::shelltest::samplePath()).absolutePath();
        ASSERT_TRUE(QFile::copy(samples + QStringLiteral("/plate.duzozi"), plate));
        ASSERT_TRUE(QFile::copy(samples + QStringLiteral("/tofdplate.duzozi"), tofd));
        saving = zor::shelltest::openSampleWindow(plate);
        ASSERT_NE(saving, nullptr);
        ASSERT_TRUE(saving->openFile(tofd));
        other = windowShowing(tofd);
        ASSERT_NE(other, nullptr);
        ASSERT_NE(other, saving);
        // The user's first click, once the views have settled: from here on a change of the sheets is the user's.
        zor::shelltest::settledSheet(saving);
        zor::shelltest::settledSheet(other);
        QTabBar* bar = saving->tabWidget()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
    }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        for (const zor::shelltest::Shown& message : shown.messages)
            ADD_FAILURE() << "unexpected message: " << qPrintable(message.text);
        zor::shelltest::closeEveryWindowAndFile();
    }
    // Save Session in the saving window, the question (if any) answered so and its text kept; answers what the
    // command returned.
    bool saveSession(QMessageBox::StandardButton answer, QStringList& asked)
    {
        zor::shelltest::FileDialogAnswer dialog(session);
        zor::shelltest::Answers answers({answer});
        const bool saved = saving->saveSessionAs();
        asked = answers.texts;
        return saved;
    }

    QTemporaryDir dir;
    QString plate;
    QString tofd;
    QString session = dir.filePath(QStringLiteral("two.utsession"));
    zor::shelltest::ShownMessages shown;
    ZentrelMainWindow* saving = nullptr;
    ZentrelMainWindow* other = nullptr;
};

TEST_F(SampleSessionSheetsTest, theQuestionNamesTheOtherWindowWhoseSheetsChangedAndTheLoadedSessionShowsWhatItSaid)
{
    // Both windows get a second sheet; only the saving window's sheets go into the session.
    saving->tabWidget()->slotAddTab();
    other->tabWidget()->slotAddTab();
    ASSERT_EQ(saving->tabWidget()->count(), 2);
    ASSERT_EQ(other->tabWidget()->count(), 2);

    QStringList cancelled;
    EXPECT_FALSE(saveSession(QMessageBox::Cancel, cancelled));
    ASSERT_EQ(cancelled.size(), 1) << "one question before the file dialog";
    EXPECT_TRUE(cancelled.first().contains(QStringLiteral("    tofdplate.duzozi  ("))) << qPrintable(cancelled.first());
    EXPECT_FALSE(cancelled.first().contains(QStringLiteral("    plate.duzozi"))) << "not the saving window";
    EXPECT_FALSE(QFileInfo::exists(session)) << "Cancel writes nothing";

    QStringList agreed;
    EXPECT_TRUE(saveSession(QMessageBox::Save, agreed));
    EXPECT_EQ(agreed, cancelled);
    ASSERT_TRUE(QFileInfo::exists(session));

    // Loaded into a fresh window: the saving window's two sheets, the other file on the one sheet its file stores.
    zor::shelltest::closeEveryWindowAndFile();
    ZentrelMainWindow* loader = zor::shelltest::showSampleWindow();
    loader->loadSession(session);
    ZentrelMainWindow* plateWindow = nullptr;
    ZentrelMainWindow* tofdWindow = nullptr;
    ASSERT_TRUE(spin([&] {
        plateWindow = windowShowing(plate);
        tofdWindow = windowShowing(tofd);
        return plateWindow && tofdWindow;
    }));
    EXPECT_EQ(plateWindow->tabWidget()->count(), 2);
    EXPECT_EQ(tofdWindow->tabWidget()->count(), 1) << "as the question said: the sheets its file stores";
}

TEST_F(SampleSessionSheetsTest, noQuestionWhenEveryOtherWindowComesBackAsItIsAndAfterTheOtherFileStoredItsSheets)
{
    saving->tabWidget()->slotAddTab();
    QStringList untouched;
    EXPECT_TRUE(saveSession(QMessageBox::Save, untouched));
    EXPECT_TRUE(untouched.isEmpty()) << qPrintable(untouched.join(QLatin1Char('\n')));

    // The other window's sheets change, then its file is saved: they are stored, the session brings them back.
    other->tabWidget()->slotAddTab();
    ASSERT_TRUE(other->saveFile(other->fileId()));
    QFile::remove(session);
    QStringList stored;
    EXPECT_TRUE(saveSession(QMessageBox::Save, stored));
    EXPECT_TRUE(stored.isEmpty()) << qPrintable(stored.join(QLatin1Char('\n')));
    zor::shelltest::closeEveryWindowAndFile();
    ZentrelMainWindow* loader = zor::shelltest::showSampleWindow();
    loader->loadSession(session);
    ZentrelMainWindow* tofdWindow = nullptr;
    ASSERT_TRUE(spin([&] { return (tofdWindow = windowShowing(tofd)) != nullptr; }));
    EXPECT_EQ(tofdWindow->tabWidget()->count(), 2);
}

} // namespace
