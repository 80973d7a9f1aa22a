// A recording that another program replaces or changes while it is open and playing: Ctrl+S never writes into it
// and says why in words, Save As still keeps what can be kept, and a save that the disk refuses says why and
// succeeds once there is room again.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/Config.h"
#include "config/part/Part.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "session/Session.h"
#include "param/Transaction.h"
#include "storage/Storage.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HViewFrame.h"
#include "views/class/HViewTag.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/draw/Colouring16Bits.h"
#include "zentrelW6/SaveFilesDialog.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QHash>
#include <QKeySequence>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QMessageBox>
#include <QApplication>
#include <QAbstractButton>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <atomic>

namespace {

using zor::shelltest::ShownMessages;
using zor::shelltest::spin;

// ZOR_SAMPLE_DIR is a string literal set at build time. The tests below copy what lies there or
// open it read-only, because the untouched samples are also what saved files are compared with;
// keep it so, or one test's save would change what the next one expects.
QString samplePathOf(const QString& name)
{
    return QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(name);
}

// The window's Ctrl+S, as the user presses it.
void pressSave(ZentrelMainWindow* window)
{
    // The action is triggered directly, without a key event, so no window needs the keyboard
    // focus; that is why the shortcut is checked apart from it. The save's outcome is not
    // returned: callers learn it from the boxes shown or from the bytes on disk.
    QAction* save = window->actions().action(QStringLiteral("file_saveFile"));
    // A failed ASSERT leaves this helper but not the test that called it. The caller goes on and
    // stops at its own wait for a box or for a changed file.
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->shortcut(), QKeySequence(QKeySequence::Save));
    ASSERT_TRUE(save->isEnabled());
    save->trigger();
}

// The boxes of a failed save among those shown (a replay may tell a lost frame in its own box).
QList<zor::shelltest::Shown> saveBoxes(const ShownMessages& shown)
{
    // Boxes are picked by their exact title and keep the order in which they were shown. The
    // result is a copy, so it stays valid when the caller clears shown.messages before the next
    // save.
    QList<zor::shelltest::Shown> boxes;
    for (const auto& message : shown.messages)
        if (message.title == QStringLiteral("Error saving file"))
            boxes.append(message);
    return boxes;
}

// Starts the replay of the window's recording with the first play button the analysis bar shows.
bool startPlaying(ZentrelMainWindow* window)
{
    AnalysisBarCursor* bar = nullptr;
    // The views and their bars may come up some time after the window, so the search is repeated
    // for up to 15 s. What spin returns is not needed: bar stays null when nothing suitable
    // appeared. Asking for the SCAN_ENCODER axis makes the replay walk along the scan's frames and
    // not along another axis.
    spin(
        [&] {
            for (AnalysisBarCursor* each : window->findChildren<AnalysisBarCursor*>())
                if (each->isVisible() && each->playButton()->isVisible() &&
                    each->descriptor().axis == zor::enums::Axis::SCAN_ENCODER) {
                    bar = each;
                    return true;
                }
            return false;
        },
        15000);
    if (!bar)
        return false;
    QTest::mouseClick(bar->playButton(), Qt::LeftButton);
    // A condition that never holds turns spin into a plain wait of its full time while the window
    // goes on working. Asking isPlaying() only after these 600 ms means that a replay which
    // stopped again at once counts as not started.
    spin([] { return false; }, 600);
    return bar->isPlaying();
}

// Closes what is open both before and after a test. TearDown also runs when an ASSERT left the
// test early, so a window still open from a failed test is not found by the next one's searches
// for views, bars and files.
class SampleChangedOnDiskTest : public ::testing::Test
{
protected:
    void SetUp() override { zor::shelltest::closeEveryWindowAndFile(); }
    void TearDown() override { zor::shelltest::closeEveryWindowAndFile(); }
};

} // namespace

TEST_F(SampleChangedOnDiskTest, aRecordingReplacedOrChangedWhilePlayingIsNeverWrittenByCtrlSAndTheBoxSaysWhy)
{
    struct Change
    {
        // Shown in the failure trace together with the sample's name, so that a failed check in
        // the nested loops tells which round it belongs to.
        const char* name;
        // What another program does to the open recording at path; other is the other sample beside it.
        std::function<void(const QString& path, const QString& other)> apply;
        // True when path leads to another file afterwards, so the one the window opened lives on
        // without that name; false when the opened file itself was altered. It selects both the
        // expected wording of the refusal and what Save As must still be able to do.
        bool replaced;
    };
    const QList<Change> changes = {
        {"copied over",
         [](const QString& path, const QString& other) {
             QFile in(other);
             ASSERT_TRUE(in.open(QIODevice::ReadOnly));
             // As cp does: the same file, truncated and written again.
             QFile out(path);
             // Truncating keeps the file's identity: the window's open handle refers to the same
             // file and now meets the other sample's bytes in it. This is the opposite of the
             // rename below, which leaves the opened file intact.
             ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
             ASSERT_EQ(out.write(in.readAll()), in.size());
         },
         false},
        {"renamed over",
         [](const QString& path, const QString& other) {
             // The copy is made in the same folder because rename() works only within one file
             // system, and a copy is renamed so that other itself stays. std::rename replaces an
             // existing target in one step, which QFile::rename refuses to do. A handle opened
             // before keeps reading the old contents.
             const QString moved = other + QStringLiteral(".mv");
             ASSERT_TRUE(QFile::copy(other, moved));
             ASSERT_EQ(std::rename(QFile::encodeName(moved).constData(), QFile::encodeName(path).constData()), 0);
         },
         true},
        {"shortened to 0", [](const QString& path, const QString&) { ASSERT_TRUE(QFile::resize(path, 0)); }, false},
        {"shortened to half",
         [](const QString& path, const QString&) { ASSERT_TRUE(QFile::resize(path, QFileInfo(path).size() / 2)); },
         false},
    };
    const QStringList samples = {QStringLiteral("plate.duzozi"), QStringLiteral("tofdplate.duzozi")};
    // Two samples and four changes give eight rounds. Each has its own folder, its own window and
    // its own list of messages, so the number of boxes checked below belongs to one change alone.
    for (const QString& name : samples) {
        for (const Change& change : changes) {
            SCOPED_TRACE(qPrintable(name + QStringLiteral(", ") + QLatin1String(change.name)));
            QTemporaryDir dir;
            const QString path = dir.filePath(name);
            const QString other = dir.filePath(QStringLiteral("other.duzozi"));
            ASSERT_TRUE(QFile::copy(samplePathOf(name), path));
            ASSERT_TRUE(QFile::copy(samplePathOf(name == samples.at(0) ? samples.at(1) : samples.at(0)), other));
            ZentrelMainWindow* window = zor::shelltest::openSampleWindow(path);
            ASSERT_NE(window, nullptr);
            const QString id = window->fileId();
            ShownMessages shown;
            // The replay is running when the change comes, so frames are asked for during and
            // after it without further input.
            ASSERT_TRUE(startPlaying(window));

            change.apply(path, other);
            // Taken after the change and before any save: this is the reference for every later
            // check that the window wrote nothing into path. The wait after it gives the replay
            // half a second on the changed file before Ctrl+S comes.
            const QByteArray theirs = zor::shelltest::bytesOf(path);
            spin([] { return false; }, 500);
            // Of the four changes only "shortened to 0" comes here. With nothing left in the file
            // the box's numbers are known beforehand: the count of lost frames equals the count of
            // all frames.
            if (QFileInfo(path).size() == 0) {
                // The replay's next frame is gone, and so is every other: the box counts them from the first.
                int frames = 0;
                {
                    // The count comes from the untouched sample, since the file at path is empty
                    // by now. The inner block closes the reader again at once.
                    zor::Storage first(samplePathOf(name), zor::Storage::ReadOnly);
                    frames = first.frameCount();
                }
                // Gives the text of the first read error, or an empty string while there is none,
                // so the same lambda serves as the condition to wait for and as the value to
                // compare.
                const auto readBox = [&] {
                    for (const auto& message : shown.messages)
                        if (message.title == QStringLiteral("Error reading file"))
                            return message.text;
                    return QString();
                };
                EXPECT_TRUE(spin([&] { return !readBox().isEmpty(); }, 10000));
                // One arg() call fills every place that carries the same marker, so the single
                // frames argument appears twice: a recording of 301 frames reads "301 of its 301
                // frames".
                EXPECT_EQ(readBox(), QStringLiteral("\"%1\" changed on disk: another program made it shorter while it "
                                                    "was open, and %2 of its %2 frames cannot be read any more, the "
                                                    "first of them frame 1. Close the file and open it again.")
                                         .arg(QFileInfo(path).absoluteFilePath())
                                         .arg(frames));
            }
            pressSave(window);
            ASSERT_TRUE(spin([&] { return !saveBoxes(shown).isEmpty(); }, 10000));
            const QList<zor::shelltest::Shown> boxes = saveBoxes(shown);
            // One refused save must tell so in one box. A read error of the running replay does
            // not disturb the count, since saveBoxes passes over boxes with another title.
            ASSERT_EQ(boxes.size(), 1);
            const QString shownName = QFileInfo(path).absoluteFilePath();
            EXPECT_EQ(boxes.at(0).icon, 3);
            EXPECT_EQ(boxes.at(0).text,
                      change.replaced
                          ? QStringLiteral("Error saving file:\n\"%1\" was not saved: another program replaced or "
                                           "moved the file while it was open, and saving would overwrite what lies "
                                           "there now. Save your changes under another name with Save As.")
                                .arg(shownName)
                          : QStringLiteral("Error saving file:\n\"%1\" was not saved: another program changed the "
                                           "file on disk while it was open, and saving would damage it. Its "
                                           "recording cannot be saved whole any more: Save As a configuration file "
                                           "(.zudav) keeps its settings.")
                                .arg(shownName));
            EXPECT_FALSE(boxes.at(0).details.isEmpty()) << "Show Details";
            // A write that came late, after the box, would still land within this wait and be
            // caught by the comparison that follows.
            spin([] { return false; }, 300);
            EXPECT_TRUE(zor::shelltest::bytesOf(path) == theirs) << "the file on disk is what the other program left";

            if (change.replaced) {
                // The recording shown is still whole in the program's hands: Save As keeps it, with its settings.
                shown.messages.clear();
                const QString saved = dir.filePath(QStringLiteral("kept.duzozi"));
                EXPECT_TRUE(window->saveFileTo(QFileInfo(saved), id));
                spin([] { return false; }, 300);
                EXPECT_TRUE(saveBoxes(shown).isEmpty()) << qPrintable(saveBoxes(shown).value(0).text);
                zor::Storage reread(saved, zor::Storage::ReadOnly);
                zor::Storage first(samplePathOf(name), zor::Storage::ReadOnly);
                // The saved copy is measured against the untouched sample: the same number of
                // frames, and equal bytes in the last one. The last frame is the one that a copy
                // broken off early would lack.
                EXPECT_EQ(reread.frameCount(), first.frameCount());
                const QList<quint64> ids = first.frameIds();
                ASSERT_FALSE(ids.isEmpty());
                EXPECT_TRUE(reread.readFrame(ids.last()).toByteArray() == first.readFrame(ids.last()).toByteArray());
                EXPECT_TRUE(zor::shelltest::bytesOf(path) == theirs);
            } else {
                // Only the settings can be kept: Save As a data file is refused in words, a configuration is written.
                shown.messages.clear();
                const QString data = dir.filePath(QStringLiteral("kept.duzozi"));
                // Both parts matter: the call must report the failure, and no file may exist under
                // the new name. A data file left there half written could be taken for a good
                // recording.
                EXPECT_FALSE(window->saveFileTo(QFileInfo(data), id));
                EXPECT_FALSE(QFileInfo::exists(data));
                ASSERT_TRUE(spin([&] { return !saveBoxes(shown).isEmpty(); }, 10000));
                EXPECT_TRUE(saveBoxes(shown).at(0).text.contains(QStringLiteral("cannot be saved whole any more")));
                EXPECT_TRUE(zor::shelltest::bytesOf(path) == theirs);
                shown.messages.clear();
                // The messages were cleared after the refusal, and the target has the
                // configuration's extension. With the same window, id and changed recording, the
                // extension alone turns the refused Save As into one that succeeds.
                const QString settings = dir.filePath(QStringLiteral("kept.zudav"));
                EXPECT_TRUE(window->saveFileTo(QFileInfo(settings), id));
                EXPECT_TRUE(QFileInfo(settings).size() > 0);
                EXPECT_TRUE(zor::shelltest::bytesOf(path) == theirs);
            }
            // Closes the window while dir still exists; the folder is removed when the round's
            // scope ends. It also leaves no earlier window behind for the next round.
            zor::shelltest::closeEveryWindowAndFile();
        }
    }
}

namespace {

// A small file system of its own, mounted for the test (tmpfs with a size limit); needs the superuser.
class SmallDisk
{
public:
    // The object can be used only if mounted() is true afterwards. When the mount fails, why()
    // gives the system's reason, as it does for a user who may not mount; when already the
    // temporary folder could not be made, why() stays empty.
    explicit SmallDisk(qint64 bytes)
    {
        if (!m_dir.isValid())
            return;
        const QByteArray options = "size=" + QByteArray::number(bytes);
        // The size option is a number of bytes, so the limit can be derived straight from a
        // sample's size. The mount covers the temporary folder, and filePath() then leads into the
        // small file system.
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
        if (!m_mounted)
            m_why = QString::fromLocal8Bit(std::strerror(errno));
    }
    // The body runs before the members are destroyed, so the file system is gone from m_dir when
    // QTemporaryDir removes the folder. MNT_DETACH takes the mount away even while files on it are
    // still open, as happens when a failed ASSERT leaves the test with its window up.
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

// Fills the file system that holds path up to its last byte.
void fillUp(const QString& path)
{
    // The filler is closed when this function returns but stays on the disk and holds the space.
    // The disk remains full until the test removes that file.
    QFile filler(path);
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'f');
    // QFile buffers what it is given, so write() can succeed although the disk has no room; the
    // refusal shows when flush() hands the bytes to the system. Without the flush in the condition
    // the loop would not notice the full disk in time.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    // What is left is smaller than a block.
    while (filler.write("f", 1) == 1 && filler.flush()) {
    }
}

} // namespace

TEST_F(SampleChangedOnDiskTest, ctrlSOnAFullDiskSaysTheSystemsReasonLeavesTheFileAsItWasAndSucceedsOnceThereIsRoom)
{
    const qint64 sampleSize = QFileInfo(samplePathOf(QStringLiteral("plate.duzozi"))).size();
    ASSERT_GT(sampleSize, 0);
    // Room for the sample and 262144 bytes more. The slack is what the later, successful save may
    // use once the filler is gone; fillUp takes all of it away before the first save.
    SmallDisk disk(sampleSize + 256 * 1024);
    // Without the right to mount, the test is reported as skipped and not as failed, and the
    // reason is printed with it.
    if (!disk.mounted())
        GTEST_SKIP() << "a small tmpfs could not be mounted here (" << qPrintable(disk.why())
                     << "): the test needs the superuser";
    const QString path = disk.filePath(QStringLiteral("plate.duzozi"));
    ASSERT_TRUE(QFile::copy(samplePathOf(QStringLiteral("plate.duzozi")), path));
    ZentrelMainWindow* window = zor::shelltest::openSampleWindow(path);
    ASSERT_NE(window, nullptr);
    const QString id = window->fileId();
    ShownMessages shown;
    ASSERT_TRUE(startPlaying(window));

    const QString filler = disk.filePath(QStringLiteral("filler"));
    fillUp(filler);
    // Read after the disk was filled and right before the save, so a difference found later can
    // only have come from the save or from what followed it.
    const QByteArray before = zor::shelltest::bytesOf(path);
    pressSave(window);
    ASSERT_TRUE(spin([&] { return !saveBoxes(shown).isEmpty(); }, 10000));
    ASSERT_EQ(saveBoxes(shown).size(), 1);
    EXPECT_EQ(saveBoxes(shown).at(0).text,
              QStringLiteral("Error saving file:\n\"%1\" could not be saved: the disk is full (No space left on "
                             "device).")
                  .arg(path));
    EXPECT_TRUE(zor::shelltest::bytesOf(path) == before) << "nothing saved before is lost, no table bytes are left";
    {
        // As in the other tests here, findOpenFile is called while a Transaction is alive. The
        // braces end it before the window is asked to save again.
        zor::param::Transaction guard;
        zor::config::File* file = zor::config::findOpenFile(id);
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(file->storage().isOpen()) << "the file stays usable";
    }

    // Room again: the same Ctrl+S saves, and the file opens with what was saved.
    ASSERT_TRUE(QFile::remove(filler));
    // Drops the refusal of the first save, so that a box found below belongs to the second one.
    shown.messages.clear();
    EXPECT_TRUE(window->saveFile(id));
    spin([] { return false; }, 300);
    EXPECT_TRUE(saveBoxes(shown).isEmpty()) << qPrintable(saveBoxes(shown).value(0).text);
    // Here the bytes must differ: together with the absence of an error box this shows that the
    // second save did reach the disk and was not skipped without a word.
    EXPECT_FALSE(zor::shelltest::bytesOf(path) == before);
    // With the window closed, the checks below read nothing but what is on the disk. A save date
    // later than the sample's proves that the settings were written, and the equal frame count
    // that the recording came through.
    zor::shelltest::closeEveryWindowAndFile();
    zor::Storage reread(path, zor::Storage::ReadOnly);
    zor::Storage first(samplePathOf(QStringLiteral("plate.duzozi")), zor::Storage::ReadOnly);
    EXPECT_FALSE(reread.isDamaged());
    EXPECT_EQ(reread.frameCount(), first.frameCount());
    EXPECT_TRUE(reread.value(QStringLiteral("save date")).toDateTime() >
                first.value(QStringLiteral("save date")).toDateTime());
}

// The user adds a cursor to the C-scan: the file has unsaved changes.
void changeTheSheet(ZentrelMainWindow* window)
{
    // What the views settled before the user's first input counts as opened.
    QTest::keyClick(window, Qt::Key_Shift);
    // The C-scan and its widget may come some time after the window opened, so both are waited for
    // before the cursor is added. An ASSERT that fails here returns from this helper only; the
    // calling test goes on.
    HCScan* cScan = nullptr;
    ASSERT_TRUE(spin(
        [&] {
            cScan = zor::shelltest::viewOf<HCScan>(window);
            return cScan && cScan->widget();
        },
        15000));
    ASSERT_FALSE(cScan->addCartesianCursor(-1).isEmpty());
}

TEST_F(SampleChangedOnDiskTest, discardAfterACtrlSThatTheFullDiskRefusedLeavesTheFileAsItIsOnDisk)
{
    const qint64 sampleSize = QFileInfo(samplePathOf(QStringLiteral("plate.duzozi"))).size();
    ASSERT_GT(sampleSize, 0);
    // By the window's Close File and by closing the window, as File > Exit does.
    for (const bool byAction : {true, false}) {
        SCOPED_TRACE(byAction ? "Close File" : "the window closed");
        // Each round gets a new small disk. It is declared before the window is opened and
        // outlives it, because closeEveryWindowAndFile ends the round before the disk's destructor
        // unmounts it.
        SmallDisk disk(sampleSize + 256 * 1024);
        if (!disk.mounted())
            GTEST_SKIP() << "a small tmpfs could not be mounted here (" << qPrintable(disk.why())
                         << "): the test needs the superuser";
        const QString path = disk.filePath(QStringLiteral("plate.duzozi"));
        ASSERT_TRUE(QFile::copy(samplePathOf(QStringLiteral("plate.duzozi")), path));
        // Taken before the window opens the file, so the final comparison covers the whole stay:
        // opening, the refused save, and the closing with Discard must together leave no changed
        // byte.
        const QByteArray before = zor::shelltest::bytesOf(path);
        ZentrelMainWindow* window = zor::shelltest::openSampleWindow(path);
        ASSERT_NE(window, nullptr);
        const QString id = window->fileId();
        ShownMessages shown;
        changeTheSheet(window);

        const QString filler = disk.filePath(QStringLiteral("filler"));
        fillUp(filler);
        pressSave(window);
        ASSERT_TRUE(spin([&] { return !saveBoxes(shown).isEmpty(); }, 10000));
        EXPECT_TRUE(saveBoxes(shown).at(0).text.contains(QStringLiteral("the disk is full")));
        // The room is given back before the file is closed. On a disk that is still full a wrong
        // write at closing would fail and go unnoticed; now it would succeed and show up in the
        // comparison.
        ASSERT_TRUE(QFile::remove(filler));

        // Discard when the box offers it; otherwise the box is cancelled, and the test fails rather than waits.
        QStringList offered;
        QTimer answer;
        // Closing may sit inside a modal box and not return until it is answered, so the answer
        // has to come from a timer that was started beforehand and fires in the box's own event
        // loop. As long as no message box is up, a tick does nothing.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            QStringList buttons;
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            // Noted before the click, since the click ends the box. An entry is one box's button
            // labels joined by commas, such as "Save,Discard,Cancel"; the check below splits the
            // first entry again so that Discard must match as a whole label.
            offered << buttons.join(QLatin1Char(','));
            box->button(box->button(QMessageBox::Discard) ? QMessageBox::Discard : QMessageBox::Cancel)->click();
        });
        answer.start(10);
        if (byAction) {
            QAction* close = window->actions().action(QStringLiteral("file_closeFile"));
            ASSERT_NE(close, nullptr);
            close->trigger();
        } else {
            window->close();
        }
        ASSERT_TRUE(spin([&] { return !offered.isEmpty(); }, 10000));
        ASSERT_TRUE(offered.value(0).split(QLatin1Char(',')).contains(QStringLiteral("Discard")))
            << qPrintable(offered.value(0));
        // The file may leave the program's list of open files later than the box goes away, so the
        // list is asked repeatedly. The transaction is made anew for each look and has ended
        // before the next one.
        ASSERT_TRUE(spin(
            [&] {
                zor::param::Transaction guard;
                return zor::config::findOpenFile(id) == nullptr;
            },
            10000));
        // From here on no box is answered with Discard any more, and the comparison below sees the
        // state that the user's own answer led to.
        answer.stop();
        EXPECT_TRUE(zor::shelltest::bytesOf(path) == before)
            << "discarded: " << zor::shelltest::bytesOf(path).size() << " bytes, " << before.size() << " before";
        zor::shelltest::closeEveryWindowAndFile();
    }
}

// A change of the file's metadata, or bytes added at its end, changes nothing the recording needs: Ctrl+S saves.
TEST_F(SampleChangedOnDiskTest, ctrlSAfterAChangeOfTheFilesMetadataOrBytesAddedAtItsEndSaves)
{
    struct Change
    {
        const char* name;
        std::function<void(const QString& path)> apply;
        // The information a successful save gives, empty for none.
        QString told;
    };
    // Keeps the permission bits and drops the file's type from st_mode: a plain file with 0100644
    // gives 0644, a value that chmod accepts.
    const auto mode = [](const QString& path) {
        struct stat now = {};
        ::stat(QFile::encodeName(path).constData(), &now);
        return now.st_mode & 07777;
    };
    // The five changes differ in what they leave on the file: chmod and the hard link alter the
    // time of its last status change but not that of its contents, the touch alters both, and only
    // the last one alters the size. None of them alters a byte that was there before.
    const QList<Change> changes = {
        {"chmod to the same mode",
         [&](const QString& path) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode(path)), 0); },
         QString()},
        {"made read-only and writable again",
         [&](const QString& path) {
             // The mode is read before the file is made read-only, as afterwards it would give
             // 0444 and the second chmod would restore nothing.
             const mode_t was = mode(path);
             ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
             ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), was), 0);
         },
         QString()},
        {"touched",
         [](const QString& path) {
             // A null pointer for the times sets both the access and the modification time to now.
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0), 0);
         },
         QString()},
        {"a hard link beside it, as a backup makes",
         [](const QString& path) {
             const QByteArray backup = QFile::encodeName(path + QStringLiteral(".bak"));
             // A hard link adds a second name to the same file. Its contents and modification time
             // stay; its link count and the time of its status change do not.
             ASSERT_EQ(::link(QFile::encodeName(path).constData(), backup.constData()), 0);
         },
         QString()},
        {"bytes added at its end",
         [](const QString& path) {
             QFile out(path);
             ASSERT_TRUE(out.open(QIODevice::Append));
             ASSERT_EQ(out.write(QByteArray(4096, 'x')), 4096);
         },
         QStringLiteral("\"%1\" was saved. Another program had added bytes at its end while it was open, which are "
                        "not part of the file.")},
    };
    // Stays open read-only through all rounds as the common measure for save date, frame count and
    // the last frame's bytes.
    zor::Storage first(samplePathOf(QStringLiteral("plate.duzozi")), zor::Storage::ReadOnly);
    const QList<quint64> ids = first.frameIds();
    ASSERT_FALSE(ids.isEmpty());
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plate.duzozi"));
        ASSERT_TRUE(QFile::copy(samplePathOf(QStringLiteral("plate.duzozi")), path));
        ZentrelMainWindow* window = zor::shelltest::openSampleWindow(path);
        ASSERT_NE(window, nullptr);
        const QString id = window->fileId();
        ShownMessages shown;
        // A moment, so that a change made now carries another time than the copy.
        QThread::msleep(10);
        change.apply(path);
        // Opens the file anew on each call, so it tells what is on the disk and not what the
        // window believes. The proof is a save date later than the one in the sample that was
        // copied.
        const auto savedOnDisk = [&] {
            zor::Storage now(path, zor::Storage::ReadOnly);
            return now.value(QStringLiteral("save date")).toDateTime() >
                   first.value(QStringLiteral("save date")).toDateTime();
        };
        pressSave(window);
        // The wait ends on success as well as on an error box, so a refused save fails the checks
        // below at once and does not use up the full 10 s.
        EXPECT_TRUE(spin([&] { return savedOnDisk() || !saveBoxes(shown).isEmpty(); }, 10000));
        const auto savedBox = [&] {
            for (const auto& message : shown.messages)
                if (message.title == QStringLiteral("File saved"))
                    return message.text;
            return QString();
        };
        if (!change.told.isEmpty())
            EXPECT_TRUE(spin([&] { return !savedBox().isEmpty(); }, 10000));
        // This line covers both kinds of change. Where told is empty, arg() has no marker to fill
        // and gives an empty string, which equals what savedBox returns when no such box came;
        // otherwise the texts must agree word for word.
        EXPECT_EQ(savedBox(), change.told.arg(path));
        EXPECT_TRUE(saveBoxes(shown).isEmpty()) << qPrintable(saveBoxes(shown).value(0).text);
        // Save As a data file keeps the recording whole too.
        const QString kept = dir.filePath(QStringLiteral("kept.duzozi"));
        EXPECT_TRUE(window->saveFileTo(QFileInfo(kept), id));
        EXPECT_TRUE(saveBoxes(shown).isEmpty()) << qPrintable(saveBoxes(shown).value(0).text);
        zor::shelltest::closeEveryWindowAndFile();
        // Read after the window was closed. Both the file saved in place and the copy made by Save
        // As must be undamaged, carry a new save date, and hold the sample's frames.
        for (const QString& file : {path, kept}) {
            SCOPED_TRACE(qPrintable(file));
            zor::Storage reread(file, zor::Storage::ReadOnly);
            EXPECT_FALSE(reread.isDamaged());
            EXPECT_TRUE(reread.value(QStringLiteral("save date")).toDateTime() >
                        first.value(QStringLiteral("save date")).toDateTime());
            EXPECT_EQ(reread.frameCount(), first.frameCount());
            EXPECT_TRUE(reread.readFrame(ids.last()).toByteArray() == first.readFrame(ids.last()).toByteArray());
        }
    }
}

namespace {

// The pixels of a fan that is drawn: the palette's colours and the near white of weak echoes, not the black or grey
// of the view's background and its rulers' lines.
int drawnFanPixels(const QImage& picture)
{
    // A pixel counts if it is colourful or very light. Pure red has saturation 255 and counts; a
    // light grey of 230 has saturation 0 but lightness 230 and counts too; a grey of 128 and black
    // meet neither limit.
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.saturation() > 60 || c.lightness() > 200)
                ++drawn;
        }
    return drawn;
}

// The C-scan's rows from a tenth to nine tenths of its height (frames past the 30th of 301) drawn wholly in the
// no-data colour, and the no-data pixels of the row of the 10th frame.
struct NoDataRows
{
    // The number of rows looked at. Callers require more than 20 of them, since "all rows are
    // lost" would also hold for a picture with no rows.
    int rows = 0;
    // The rows among them in which each single pixel has the no-data colour; one pixel of data is
    // enough to keep a row out.
    int wholly = 0;
    // Counts pixels, not rows, and belongs to the one row of a frame that the file still holds, so
    // the expected value is 0.
    int kept = 0;
};
NoDataRows noDataRows(const QImage& picture, QRgb noData)
{
    NoDataRows found;
    // The alpha byte is set before comparing, because a grabbed picture and a colour table may
    // differ in it. The caller must pass noData with its alpha set in the same way, or nothing
    // would ever match.
    const auto noDataIn = [&](int y) {
        int n = 0;
        for (int x = 0; x < picture.width(); ++x)
            n += (picture.pixel(x, y) | 0xFF000000u) == noData ? 1 : 0;
        return n;
    };
    // For a picture 400 pixels high this looks at rows 40, 44 and so on up to 356, which makes 80
    // rows. Row 40 lies at about frame 30 of 301, well behind the 20 frames that the test leaves
    // in the file.
    for (int y = picture.height() / 10; y < picture.height() * 9 / 10; y += 4) {
        ++found.rows;
        found.wholly += noDataIn(y) == picture.width() ? 1 : 0;
    }
    // With a height of 400 this is row 13, while the 20 kept frames reach down to about row 26.
    // The row thus lies in the middle of what must still be drawn with data.
    found.kept = noDataIn(picture.height() * 10 / 301);
    return found;
}

// A tag that reads "--".
bool readsDashes(HViewTag* tag)
{
    // The comparison is between pictures, pixel for pixel, so it covers what the user sees and not
    // a value behind the tag.
    return tag->grab().toImage() == zor::shelltest::dashesOf(tag);
}

} // namespace

TEST_F(SampleChangedOnDiskTest, aFrameTheFileLostReadsNothingInTheAScanNoOldFrameInTheSScanAndNoDataInTheCScan)
{
    zor::shelltest::SampleCopy sample;
    ZentrelMainWindow* window = zor::shelltest::openSampleWindow(sample.path());
    ASSERT_NE(window, nullptr);
    HAScan* aScan = nullptr;
    zor::view::HSLScan* fan = nullptr;
    HCScan* cScan = nullptr;
    // Three views are needed together, and the test goes on only when each exists and has its
    // widget. The pointers are looked up afresh at each try.
    ASSERT_TRUE(spin(
        [&] {
            aScan = zor::shelltest::viewOf<HAScan>(window);
            fan = zor::shelltest::viewOf<zor::view::HSLScan>(window);
            cScan = zor::shelltest::viewOf<HCScan>(window);
            return aScan && aScan->widget() && fan && fan->widget() && cScan && cScan->widget();
        },
        15000));
    zor::session::CursorPos* point = nullptr;
    // Where the index puts frame 20 (counted from 0): the first frame the cut takes away, the 20 before it kept.
    qint64 cut = 0;
    {
        zor::Storage reader(sample.path(), zor::Storage::ReadOnly);
        // The index is held by reference, so everything that is read from it is read before
        // unlockFrameIndex.
        const QHash<quint64, qint64>& index = reader.lockFrameIndex();
        cut = index.value(20, 0);
        const qint64 frameSize = reader.readFrame(0).size();
        // No kept frame may reach past the cut. Frame 0's size stands in for all of them. A frame
        // that the index lacks gets cut as its own position, and cut + frameSize is larger than
        // cut, so it fails the check too.
        for (quint64 id = 0; id < 20; ++id)
            EXPECT_LE(index.value(id, cut) + frameSize, cut) << "frame " << id << " lies behind the cut";
        reader.unlockFrameIndex(false);
        // If the index has no frame 20, cut is 0 and the test stops here. Otherwise the shortened
        // file would lose its header as well, and a different case would be tested.
        ASSERT_GT(cut, zor::Storage::headerSize);
    }
    {
        zor::param::Transaction guard;
        zor::config::File* file = zor::config::findOpenFile(window->fileId());
        ASSERT_NE(file, nullptr);
        auto* session = dynamic_cast<zor::session::Session*>(&file->session());
        ASSERT_NE(session, nullptr);
        zor::session::Cursor* master = session->cursorByName(aScan->masterCursorName());
        ASSERT_NE(master, nullptr);
        // The pointer is used long after this transaction has ended. The test does not own it and
        // relies on the file staying open until TearDown.
        point = master->point[0u];
    }
    // Moves the A-scan's master cursor to a frame counted from 0, so 250 here is frame 251 of the
    // scan bar. The views follow after the commit, which is why each call is followed by a wait.
    const auto showFrame = [&](int frame) {
        zor::param::Transaction guard;
        point->scanFrameLeaf().setValue(zor::datatype::IntegerIndex(frame));
        guard.validateAndCommitOrCancel();
    };
    // False when the view has no cursor named G1, as well as when G1 found no peak. That is why it
    // must first be true on a frame the file holds; only then does a later false say something
    // about the lost frame.
    const auto g1Found = [&] {
        zor::param::Transaction guard;
        zor::config::File* file = zor::config::findOpenFile(window->fileId());
        auto* session = dynamic_cast<zor::session::Session*>(&file->session());
        if (!session)
            return false;
        for (zor::session::Cursor* cursor : session->cursors.cursorsOfView(aScan->viewName()))
            if (cursor->shortName.get().value() == QStringLiteral("G1"))
                return cursor->peakFound.get().value();
        return false;
    };
    ShownMessages shown;
    showFrame(3);
    ASSERT_TRUE(spin([&] { return g1Found(); }, 15000)) << "G1 finds the hole's echo on a frame the file holds";
    // Pictures of the intact recording, taken before the file is shortened. They give the measure
    // for the fan and the proof that the C-scan had no empty rows beforehand.
    const zor::shelltest::SampleViews held = zor::shelltest::sampleViewsDrawn(window);
    ASSERT_TRUE(held.missing.isEmpty()) << qPrintable(held.missing);
    QList<HViewTag*> tags = zor::shelltest::gateTags(aScan, QStringLiteral("G1"));
    ASSERT_EQ(tags.size(), 4);
    for (HViewTag* tag : tags)
        EXPECT_FALSE(readsDashes(tag)) << qPrintable(tag->label());
    // The number of fan pixels on a held frame is the yardstick for the rest of the test: with
    // 30000 here, fewer than 3000 count as an empty fan and more than 15000 as one that is drawn
    // again. The lower limit of 10000 keeps these fractions meaningful.
    const int fanHeld = drawnFanPixels(held.fan);
    ASSERT_GT(fanHeld, 10000);

    // Another program keeps the first 20 frames; the cursor goes to frame 251 of the scan bar.
    ASSERT_TRUE(QFile::resize(sample.path(), cut));
    showFrame(250);
    // What this spin returns is left aside on purpose, as the state is judged after the extra 1.5
    // s. A view that first went empty and then drew an old frame again would be caught that way.
    spin([&] { return !g1Found(); }, 15000);
    spin([] { return false; }, 1500);
    EXPECT_FALSE(g1Found()) << "no echo is read from a frame that is gone";
    // The tags are fetched a second time, so the check does not depend on the views having kept
    // the same tag objects.
    tags = zor::shelltest::gateTags(aScan, QStringLiteral("G1"));
    ASSERT_EQ(tags.size(), 4);
    for (HViewTag* tag : tags)
        EXPECT_TRUE(readsDashes(tag)) << qPrintable(tag->label()) << " reads a number for a lost frame";
    // The C-scan draws the frames the file lost in the no-data colour, the first 20 of 301 (its top rows) as before.
    const QRgb noData = cScan->viewState().colorTable.value(nodataColorIndex) | 0xFF000000u;
    // On the intact recording no row that is looked at is wholly without data, so such rows found
    // later come from the shortened file.
    EXPECT_EQ(noDataRows(held.cScan, noData).wholly, 0);
    const auto lostRowsShown = [&] {
        const NoDataRows rows = noDataRows(zor::shelltest::onScreen(cScan->widget()), noData);
        return rows.rows > 20 && rows.wholly == rows.rows && rows.kept == 0;
    };
    // The result is not asserted here. If the time runs out, the three checks below, made on a
    // fresh picture, tell which part was wrong.
    spin(lostRowsShown, 15000);
    const NoDataRows lost = noDataRows(zor::shelltest::onScreen(cScan->widget()), noData);
    EXPECT_GT(lost.rows, 20);
    EXPECT_EQ(lost.wholly, lost.rows) << "the C-scan still shows data for frames the file lost";
    EXPECT_EQ(lost.kept, 0) << "the C-scan shows no data for a frame the file holds";
    // The fan of a frame the file holds is drawn in the palette's colours, its weak echoes near white; a fan of
    // no data leaves the view's black behind it.
    const auto fanInPalette = [&] { return drawnFanPixels(zor::shelltest::onScreen(fan->widget())); };
    // The fan is given time to empty, then counted once more for the verdict. Pixels of another
    // frame's echoes would keep the count near fanHeld.
    spin([&] { return fanInPalette() < fanHeld / 10; }, 10000);
    EXPECT_LT(fanInPalette(), fanHeld / 10) << "the S-scan shows the data of no other frame for the lost one";

    // Played from frame 19 of the scan bar on into the lost ones: the same once the replay stands on one.
    showFrame(18);
    ASSERT_TRUE(spin([&] { return g1Found(); }, 15000)) << "frame 19 is still in the file";
    // The echo and the fan must both be back on a held frame before the replay starts. If they
    // were still empty from the step before, the checks after the replay would hold without
    // proving anything.
    ASSERT_TRUE(spin([&] { return fanInPalette() > fanHeld / 2; }, 15000));
    ASSERT_TRUE(startPlaying(window));
    // startPlaying only tells whether a replay runs, not on which bar, so the playing bar is
    // looked up here in order to stop it with its own button.
    AnalysisBarCursor* bar = nullptr;
    for (AnalysisBarCursor* each : window->findChildren<AnalysisBarCursor*>())
        if (each->isPlaying())
            bar = each;
    ASSERT_NE(bar, nullptr);
    // Frame 20 is the first one lost; waiting for 24 lets the replay pass several lost frames
    // before it is stopped. The check after the click asks for 20 at least, so that the cursor
    // surely stands on a lost one.
    spin([&] { return point->scanFrame() >= 24; }, 15000);
    QTest::mouseClick(bar->playButton(), Qt::LeftButton);
    ASSERT_GE(point->scanFrame(), 20) << "the replay reached the lost frames";
    spin([&] { return !g1Found() && fanInPalette() < fanHeld / 10; }, 15000);
    spin([] { return false; }, 1000);
    EXPECT_FALSE(g1Found());
    for (HViewTag* tag : zor::shelltest::gateTags(aScan, QStringLiteral("G1")))
        EXPECT_TRUE(readsDashes(tag)) << qPrintable(tag->label()) << " reads a number for a lost frame";
    EXPECT_LT(fanInPalette(), fanHeld / 10) << "the S-scan keeps no frame it read before for the lost one it stands on";
}

TEST_F(SampleChangedOnDiskTest,
       anotherFileCopiedOverTheOpenTofdRecordingOrBytesWrittenIntoItsFramesAreToldSoAtTheNextFrameRead)
{
    struct Change
    {
        const char* name;
        // What another program does to the open recording at path.
        std::function<void(const QString& path)> apply;
        // What the box says it did.
        QString did;
        // The window saved the recording first (a save knows every frame's bytes).
        bool savedFirst = false;
    };
    const QString plate = samplePathOf(QStringLiteral("plate.duzozi"));
    // With a copy that is no shorter than the recording, the file's length cannot give the change
    // away by missing bytes. It has to be noticed by the contents.
    ASSERT_GE(QFileInfo(plate).size(), QFileInfo(samplePathOf(QStringLiteral("tofdplate.duzozi"))).size())
        << "the copy is at least as long as the recording";
    // Where the recording's own index puts its 101st frame.
    qint64 frame101 = -1;
    // Both values come from the untouched sample. An index without frame 100 gives -1, which the
    // ASSERT below rejects before the value could be used as a position to write to.
    int frames = 0;
    {
        zor::Storage tofd(samplePathOf(QStringLiteral("tofdplate.duzozi")), zor::Storage::ReadOnly);
        frames = tofd.frameCount();
        frame101 = tofd.lockFrameIndex().value(100, -1);
        tofd.unlockFrameIndex(false);
    }
    ASSERT_GT(frame101, 0);
    const QList<Change> changes = {
        {"the larger plate copied over it",
         [&](const QString& path) {
             // As cp does: the same file, truncated and written again with the plate's bytes.
             QFile in(plate);
             ASSERT_TRUE(in.open(QIODevice::ReadOnly));
             QFile out(path);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
             ASSERT_EQ(out.write(in.readAll()), in.size());
         },
         QStringLiteral("replaced its contents with another file's")},
        {"a few bytes written into its 101st frame after a save",
         [&](const QString& path) {
             QFile out(path);
             // ReadWrite opens the file without emptying it, while WriteOnly alone would truncate
             // it. Four bytes are then overwritten a little inside the 101st frame, so the file
             // keeps its length.
             ASSERT_TRUE(out.open(QIODevice::ReadWrite));
             ASSERT_TRUE(out.seek(frame101 + 3));
             ASSERT_EQ(out.write("\x7f\x7f\x7f\x7f", 4), 4);
         },
         QStringLiteral("wrote into its frames"), true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tofdplate.duzozi"));
        ASSERT_TRUE(QFile::copy(samplePathOf(QStringLiteral("tofdplate.duzozi")), path));
        ZentrelMainWindow* window = zor::shelltest::openSampleWindow(path);
        ASSERT_NE(window, nullptr);
        HAScan* aScan = nullptr;
        // The A-scan is needed for its master cursor's name, through which the test moves from
        // frame to frame.
        ASSERT_TRUE(spin(
            [&] {
                aScan = zor::shelltest::viewOf<HAScan>(window);
                return aScan && aScan->widget();
            },
            15000));
        zor::session::CursorPos* point = nullptr;
        {
            zor::param::Transaction guard;
            zor::config::File* file = zor::config::findOpenFile(window->fileId());
            ASSERT_NE(file, nullptr);
            auto* session = dynamic_cast<zor::session::Session*>(&file->session());
            ASSERT_NE(session, nullptr);
            zor::session::Cursor* master = session->cursorByName(aScan->masterCursorName());
            ASSERT_NE(master, nullptr);
            point = master->point[0u];
        }
        const auto showFrame = [&](int frame) {
            zor::param::Transaction guard;
            point->scanFrameLeaf().setValue(zor::datatype::IntegerIndex(frame));
            guard.validateAndCommitOrCancel();
        };
        ShownMessages shown;
        // Puts the views on a held frame before the change, so that moving to frame 5 afterwards
        // asks the file for a frame other than the one shown.
        showFrame(2);
        if (change.savedFirst) {
            // The save counts as done once the file's bytes differ from these. An error box ends
            // the wait as well, and the next check then prints its text.
            const QByteArray before = zor::shelltest::bytesOf(path);
            pressSave(window);
            ASSERT_TRUE(
                spin([&] { return zor::shelltest::bytesOf(path) != before || !saveBoxes(shown).isEmpty(); }, 10000));
            ASSERT_TRUE(saveBoxes(shown).isEmpty()) << qPrintable(saveBoxes(shown).at(0).text);
        }
        // A moment, so that the change carries another time than the copy or the save.
        QThread::msleep(10);
        change.apply(path);
        // Holds the other program's bytes and is compared after the refused save, to show that
        // nothing was put back or added.
        const QByteArray theirs = zor::shelltest::bytesOf(path);
        // The next frame the views read.
        showFrame(5);
        const auto readBox = [&] {
            for (const auto& message : shown.messages)
                if (message.title == QStringLiteral("Error reading file"))
                    return message.text;
            return QString();
        };
        ASSERT_TRUE(spin([&] { return !readBox().isEmpty(); }, 15000)) << "nothing tells that the frames changed";
        // The arguments fill the markers by number and not by place: the path goes to %1, the
        // frame count to both %2, and the phrase to %3, although %3 comes first in the text. The
        // count is the whole recording even where just the 101st frame was written to.
        EXPECT_EQ(readBox(), QStringLiteral("\"%1\" changed on disk: another program %3 while it was open, and %2 of "
                                            "its %2 frames cannot be read any more, the first of them frame 1. Close "
                                            "the file and open it again.")
                                 .arg(QFileInfo(path).absoluteFilePath())
                                 .arg(frames)
                                 .arg(change.did));
        // Once a read has told of the change, a save must still be refused on its own account and
        // say so in its own box.
        pressSave(window);
        ASSERT_TRUE(spin([&] { return !saveBoxes(shown).isEmpty(); }, 10000));
        EXPECT_TRUE(saveBoxes(shown).at(0).text.contains(QStringLiteral("another program changed the file on disk")))
            << qPrintable(saveBoxes(shown).at(0).text);
        EXPECT_TRUE(zor::shelltest::bytesOf(path) == theirs) << "what the other program left is left as it is";
        zor::shelltest::closeEveryWindowAndFile();
    }
}

namespace {

// Clears the container's digests hook when a test ends, whatever it asserted.
struct DigestHookScope
{
    // The hook is set for the Storage class as a whole, and the one in the test below refers to
    // that test's local variables. Left in place, it would be called in later tests when those
    // variables are gone.
    ~DigestHookScope() { zor::Storage::setDigestHook(nullptr); }
};

} // namespace

TEST_F(SampleChangedOnDiskTest, ctrlSAfterATouchOrAnotherWindowsSaveWhileTheFramesDigestsAreMadeSaves)
{
    struct Change
    {
        const char* name;
        std::function<void(const QString& path)> apply;
    };
    const QList<Change> changes = {
        {"touched",
         [](const QString& path) {
             // Sets both times to one fixed moment in the past, so the modification time jumps
             // backwards. A check that only looked for a newer time would miss this change.
             const timespec times[2] = {{1200000000, 0}, {1200000000, 0}};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
         }},
        {"saved by another window",
         [](const QString& path) {
             // Writes through a second Storage on the same file, which changes real bytes of its
             // settings and not just its times. The object is closed when the lambda ends.
             zor::Storage other(path, zor::Storage::ReadWrite);
             other.setValue(QStringLiteral("operator"), QStringLiteral("the other window"));
             other.flush();
         }},
    };
    zor::Storage first(samplePathOf(QStringLiteral("plate.duzozi")), zor::Storage::ReadOnly);
    const QList<quint64> ids = first.frameIds();
    ASSERT_FALSE(ids.isEmpty());
    const DigestHookScope hookScope;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plate.duzozi"));
        ASSERT_TRUE(QFile::copy(samplePathOf(QStringLiteral("plate.duzozi")), path));
        // The first frame the window's views read starts the digests; the change is made inside them.
        std::atomic<bool> once{false};
        std::promise<void> applied;
        zor::Storage::setDigestHook([&] {
            if (!once.exchange(true)) {
                change.apply(path);
                applied.set_value();
            }
        });
        ZentrelMainWindow* window = zor::shelltest::openSampleWindow(path);
        ASSERT_NE(window, nullptr);
        // The window can be up before the digests have begun, so the test waits until the change
        // has really been made. The limit of 30 s turns a hook that is not called into a failure
        // rather than an endless wait.
        ASSERT_EQ(applied.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
        // The hook refers to variables of this round and has done its work, so it is removed
        // before the saves and before the next round sets its own.
        zor::Storage::setDigestHook(nullptr);
        ShownMessages shown;
        // Three signs together show that the window's own save is on the disk: its application
        // version, a later date, and no "operator" value. The last one matters in the second case,
        // where the other window had written one that the window's settings do not contain.
        const auto savedOnDisk = [&] {
            zor::Storage now(path, zor::Storage::ReadOnly);
            return now.value(QStringLiteral("appVersion")).toString() == QCoreApplication::applicationVersion() &&
                   now.value(QStringLiteral("save date")).toDateTime() >
                       first.value(QStringLiteral("save date")).toDateTime() &&
                   now.value(QStringLiteral("operator")).isNull();
        };
        // Twice, as a user saves on.
        for (int save = 0; save < 2; ++save) {
            pressSave(window);
            EXPECT_TRUE(spin([&] { return savedOnDisk() || !saveBoxes(shown).isEmpty(); }, 10000)) << save;
            EXPECT_TRUE(saveBoxes(shown).isEmpty()) << qPrintable(saveBoxes(shown).value(0).text);
            EXPECT_TRUE(savedOnDisk()) << save;
        }
        zor::shelltest::closeEveryWindowAndFile();
        zor::Storage reread(path, zor::Storage::ReadOnly);
        EXPECT_FALSE(reread.isDamaged());
        EXPECT_EQ(reread.frameCount(), first.frameCount());
        EXPECT_TRUE(reread.readFrame(ids.last()).toByteArray() == first.readFrame(ids.last()).toByteArray());
    }
}

TEST_F(SampleChangedOnDiskTest, ctrlSAndAnotherWindowsSavesInTurnLeaveTheFileItsSizeOnceTheirTablesFoundTheirPlaces)
{
    zor::shelltest::SampleCopy sample;
    ZentrelMainWindow* window = zor::shelltest::openSampleWindow(sample.path());
    ASSERT_NE(window, nullptr);
    // This second handle stays open through all ten saves and plays the other window: it keeps its
    // own settings and has to cope with a file that was saved again behind its back.
    zor::Storage other(sample.path(), zor::Storage::ReadWrite);
    ShownMessages shown;
    QVector<qint64> sizes;
    for (int save = 0; save < 10; ++save) {
        SCOPED_TRACE(save);
        // The window saves on 0, 2, 4, 6 and 8, the other handle on 1, 3, 5, 7 and 9, so each save
        // follows one made by the other side.
        if (save % 2 == 0) {
            // The save date is read right before the save, because the file has been saved in
            // earlier turns and the sample's date would no longer tell a new save from an old one.
            // The lambda closes its reader before Ctrl+S comes.
            const QDateTime before = [&] {
                zor::Storage now(sample.path(), zor::Storage::ReadOnly);
                return now.value(QStringLiteral("save date")).toDateTime();
            }();
            pressSave(window);
            // The other handle's last turn left an "operator" value in the file. It is gone once
            // the window has written its own settings, and together with the later date this marks
            // the window's save as finished.
            const auto saved = [&] {
                zor::Storage now(sample.path(), zor::Storage::ReadOnly);
                return now.value(QStringLiteral("operator")).isNull() &&
                       now.value(QStringLiteral("save date")).toDateTime() > before;
            };
            ASSERT_TRUE(spin([&] { return saved() || !saveBoxes(shown).isEmpty(); }, 10000));
            ASSERT_TRUE(saveBoxes(shown).isEmpty()) << qPrintable(saveBoxes(shown).value(0).text);
        } else {
            // The other window saves the settings it holds.
            other.setValue(QStringLiteral("operator"), QString::number(save));
            // The window saved in the turn before, so the handle must see the file as Resaved, a
            // change it may write after, and not as one that damaged the recording. It is asked
            // before flush(), whose own write would alter the picture.
            ASSERT_EQ(other.diskChange(), zor::Storage::DiskChange::Resaved);
            other.flush();
        }
        // One entry per save, so the index in sizes is the number of the save.
        sizes.append(QFileInfo(sample.path()).size());
    }
    // The first saves of each may put a table behind the other's (a table that grew since its last save does not
    // fit the room it left); from then on every save finds room in front of it or in its own place.
    for (int save = 5; save < sizes.size(); ++save)
        EXPECT_EQ(sizes.at(save), sizes.at(4))
            << "save " << save << ": " << sizes.at(save - 1) << " -> " << sizes.at(save);
    // The second handle and the window are both closed first, so the final checks read a file on
    // which no one is working any more.
    other.close(false);
    zor::shelltest::closeEveryWindowAndFile();
    zor::Storage reread(sample.path(), zor::Storage::ReadOnly);
    zor::Storage original(samplePathOf(QStringLiteral("plate.duzozi")), zor::Storage::ReadOnly);
    EXPECT_FALSE(reread.isDamaged());
    EXPECT_EQ(reread.frameCount(), original.frameCount());
    const QList<quint64> ids = original.frameIds();
    EXPECT_TRUE(reread.readFrame(ids.last()).toByteArray() == original.readFrame(ids.last()).toByteArray());
}

namespace {

// Runs the handler on each modal dialog of the class that comes up, while it lives.
template <class D>
class OnDialog
{
public:
    // The action under test blocks inside the dialog's own event loop, so the object has to exist
    // before the action is triggered. Every 10 ms the timer looks at the active modal widget and
    // leaves those of another class alone. The connection ends with m_timer, so the captured this
    // stays valid as long as it is used.
    explicit OnDialog(std::function<void(D*)> handler)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, handler] {
            if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
                ++shown;
                handler(dialog);
            }
        });
        m_timer.start(10);
    }
    // Counts calls of the handler, not dialogs. The two agree only if the handler makes the dialog
    // go away before the next tick; a dialog left open would be counted and handled again.
    int shown = 0;

private:
    QTimer m_timer;
};

} // namespace

// Every way the window saves a file, taken after another program copied another file over the open one whose set-up
// the user changed, a recording and a configuration: the box names the file the user asked to save to (the one chosen
// in Save As, the open one otherwise), and nothing is written into the changed file. A configuration's Save As under
// another name saves, as its box advises.
TEST_F(SampleChangedOnDiskTest, everySaveAfterAnotherFileWasCopiedOverTheOpenOneNamesTheFileTheUserAskedFor)
{
    struct Way
    {
        // Names the way in the failure trace. The action below is looked up by its name in the
        // window, which must have it and have it enabled.
        const char* name;
        // The window's action that starts it.
        const char* action;
        // The base name of the file the user asks to save to, in the open file's folder.
        QString asked;
        // The base names typed into the file dialogs that come (a save's, Load Session's), in that folder.
        QStringList typed;
        // The answers to the questions on the way.
        QList<QMessageBox::StandardButton> answers;
        // The list of changed files comes and is answered Save.
        bool changedFiles = false;
    };
    // Base names without an extension: the kind's extension is added in each round, so one table
    // of ways serves recordings and configurations alike.
    const QString open = QStringLiteral("t");
    const QString other = QStringLiteral("sa");
    const QList<Way> ways = {
        {"Save File", "file_saveFile", open, {}, {}},
        {"Save As another file", "file_saveAsFile", other, {other}, {}},
        {"Save As its own name", "file_saveAsFile", open, {open}, {QMessageBox::Yes}},
        {"Save Session, saving the changed file", "file_saveSession", open, {}, {}, true},
        {"Load Session, saving the changed file",
         "file_loadSession",
         open,
         {QStringLiteral("s.utsession")},
         {QMessageBox::Yes},
         true},
        {"Close File, Save", "file_closeFile", open, {}, {QMessageBox::Save}},
        {"Exit, Save", "file_closeApp", open, {}, {QMessageBox::Save}},
    };
    struct Kind
    {
        const char* name;
        // Added to the base names, and also what decides in the loop which change the user makes
        // and whether Save As under another name can succeed.
        QString extension;
        // The sample opened, and the other sample copied over it.
        QString sample;
        QString copied;
        // The refusal of a save into the open file.
        QString refused;
    };
    const QList<Kind> kinds = {
        {"a recording", QStringLiteral("duzozi"), QStringLiteral("plate.duzozi"), QStringLiteral("tofdplate.duzozi"),
         QStringLiteral("Error saving file:\n\"%1\" was not saved: another program changed the file on disk while it "
                        "was open, and saving would damage it. Its recording cannot be saved whole any more: Save As "
                        "a configuration file (.zudav) keeps its settings.")},
        {"a configuration", QStringLiteral("zudav"), QStringLiteral("plate.zudav"), QStringLiteral("tofdplate.zudav"),
         QStringLiteral("Error saving file:\n\"%1\" was not saved: another program changed the file on disk while it "
                        "was open, and saving would damage it. Save your changes under another name with Save As.")},
    };
    // The check that the table of ways is complete needs a window, but one is enough, so it is
    // made in the first round alone.
    bool listed = false;
    for (const Kind& kind : kinds) {
        for (const Way& way : ways) {
            SCOPED_TRACE(qPrintable(QLatin1String(kind.name) + QStringLiteral(", ") + QLatin1String(way.name)));
            QTemporaryDir dir;
            // A name with a dot is taken as it stands, any other gets the kind's extension: "sa"
            // becomes sa.duzozi or sa.zudav in the folder, while "s.utsession" stays the same for
            // both kinds.
            const auto named = [&](const QString& base) {
                return base.contains(QLatin1Char('.')) ? dir.filePath(base)
                                                       : dir.filePath(base + QLatin1Char('.') + kind.extension);
            };
            const QString path = named(open);
            ASSERT_TRUE(QFile::copy(samplePathOf(kind.sample), path));
            {
                // A session without files or views, which Load Session can be pointed at. It is
                // written in every round, though one way alone opens it.
                QFile session(dir.filePath(QStringLiteral("s.utsession")));
                ASSERT_TRUE(session.open(QIODevice::WriteOnly));
                session.write("<ViewLayout version=\"1\"><ConfigFiles/><window/></ViewLayout>");
            }
            ZentrelMainWindow* window = zor::shelltest::openSampleWindow(path);
            ASSERT_NE(window, nullptr);
            const QString id = window->fileId();
            if (!listed) {
                // Every save command the window has is among the ways.
                listed = true;
                // Guards the table against a save command added later: any action whose name
                // begins with file_save must occur among the ways. The lower limit of 3 keeps the
                // loop from passing merely because the filter found nothing.
                const QStringList saves =
                    window->actions().names().filter(QRegularExpression(QStringLiteral("^file_save")));
                EXPECT_GE(saves.size(), 3) << qPrintable(saves.join(','));
                for (const QString& save : saves)
                    EXPECT_TRUE(std::any_of(ways.begin(), ways.end(), [&](const Way& each) {
                        return save == QLatin1String(each.action);
                    })) << qPrintable(save);
            }
            if (kind.extension == QLatin1String("duzozi"))
                ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
            // The user's change: 1 dB more gain in the recording, a plate 1 mm thicker in the configuration.
            {
                // The user's change is made in one transaction and configIsModified is read in a
                // second, after the first has ended. The ways that close or load depend on it, as
                // their question about saving is for a file with unsaved changes.
                zor::param::Transaction guard;
                zor::config::Config& config = zor::shelltest::fileWithId(id)->config();
                if (kind.extension == QLatin1String("duzozi")) {
                    zor::config::Scan* scan = config.scans()[0u];
                    scan->softwareGain.setValue(zor::datatype::Gain(double(scan->softwareGain.get()) + 1.0));
                } else {
                    config.part().thickness.setValue(
                        zor::datatype::Length(double(config.part().thickness.get()) + 1.0));
                }
            }
            {
                zor::param::Transaction guard;
                ASSERT_TRUE(bool(zor::shelltest::fileWithId(id)->configIsModified().get().value()));
            }
            // As cp does: the same file, truncated and written again with the other sample's bytes.
            {
                QFile in(samplePathOf(kind.copied));
                ASSERT_TRUE(in.open(QIODevice::ReadOnly));
                QFile out(path);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
                ASSERT_EQ(out.write(in.readAll()), in.size());
            }
            const QByteArray theirs = zor::shelltest::bytesOf(path);
            const QString asked = named(way.asked);
            // Only a recording's Save As under another name is refused there.
            const bool saves = asked != path && kind.extension == QLatin1String("zudav");

            ShownMessages shown;
            // A copy, since the handler below takes the names out one by one. That it ends up
            // empty shows that every expected file dialog came.
            QStringList typed = way.typed;
            // A file dialog past those the way expects is cancelled (and fails below).
            int unexpectedDialogs = 0;
            // The file dialogs, the list of changed files and the questions each have their own
            // responder, and all three must be in place before the action is triggered, because
            // trigger() may not return until they are answered.
            OnDialog<QFileDialog> names([&](QFileDialog* dialog) {
                if (typed.isEmpty()) {
                    ++unexpectedDialogs;
                    dialog->reject();
                    return;
                }
                if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(named(typed.takeFirst()));
                // accept() is protected in QFileDialog and is therefore called by name. Queued, it
                // runs after the handler has returned, so the dialog does not close while the
                // timer's callback is still working on it.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            });
            OnDialog<SaveFilesDialog> changed(
                [](SaveFilesDialog* dialog) { dialog->buttonBox()->button(QDialogButtonBox::Save)->click(); });
            zor::shelltest::Answers answers(way.answers);
            QAction* action = window->actions().action(QLatin1String(way.action));
            ASSERT_NE(action, nullptr);
            ASSERT_TRUE(action->isEnabled());
            action->trigger();
            // Of the 14 rounds (7 ways, 2 kinds) just one saves: a configuration's Save As to
            // sa.zudav. There the open file keeps its id but goes by the new path afterwards; in
            // the other 13 a box must come.
            if (saves) {
                EXPECT_TRUE(spin([&] { return zor::shelltest::pathOf(id) == asked; }, 10000));
                EXPECT_TRUE(QFileInfo(asked).size() > 0);
            } else {
                ASSERT_TRUE(spin([&] { return !saveBoxes(shown).isEmpty(); }, 10000));
            }
            spin([] { return false; }, 200);
            const QList<zor::shelltest::Shown> boxes = saveBoxes(shown);
            ASSERT_EQ(boxes.size(), saves ? 0 : 1) << qPrintable(boxes.value(0).text);
            // Saving into the open file gives the kind's own refusal. The other text is for a
            // recording saved as sa.duzozi: it names the file asked for first and the changed one
            // second, so the user can tell which of the two is the cause.
            if (!saves)
                EXPECT_EQ(boxes.at(0).text.toStdString(),
                          (asked == path ? kind.refused.arg(path)
                                         : QStringLiteral("Error saving file:\n\"%1\" was not saved: another program "
                                                          "changed \"%2\" on disk while it was open, and its "
                                                          "recording cannot be saved whole any more. Save As a "
                                                          "configuration file (.zudav) keeps its settings.")
                                               .arg(asked, path))
                              .toStdString());
            // The list of changed files must come exactly where the table says so, and the number
            // of questions must equal the number of answers prepared. An additional question or a
            // missing one fails here.
            EXPECT_EQ(changed.shown, way.changedFiles ? 1 : 0);
            EXPECT_TRUE(answers.texts.size() == way.answers.size()) << qPrintable(answers.texts.join('\n'));
            EXPECT_TRUE(typed.isEmpty()) << "every file dialog came";
            EXPECT_EQ(unexpectedDialogs, 0) << "no other file dialog came";
            EXPECT_TRUE(zor::shelltest::bytesOf(path) == theirs) << "the file on disk is what the other program left";
            // The file under the other name exists after the one successful save and in no other
            // round, so a refused Save As leaves nothing behind.
            EXPECT_EQ(QFileInfo::exists(named(other)), saves);
            // A save that failed on the way to closing, exiting or loading a session must stop
            // that too: the window is still among the open ones and shows the same file, so the
            // user's changes are not lost.
            EXPECT_TRUE(zor::shelltest::container().windows().contains(window) && window->fileId() == id)
                << "the window still shows the file";
            zor::shelltest::closeEveryWindowAndFile();
        }
    }
}
