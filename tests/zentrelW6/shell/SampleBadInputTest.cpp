// Damaged copies of the sample recording, opened in the real main window: each is refused or opened with a clear
// message, none brings the program down, and the real sample opens after it.
#include "zentrelW6/ZentrelMainWindow.h"

#include "commonUI/BoxAnswerer.h"
#include "config/file/FileList.h"
#include "param/Transaction.h"
#include "storage/Storage.h"
#include "views/class/HView.h"
#include "views/class/HViewFrame.h"
#include "views/class/hslscan/HSLScan.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using zor::shelltest::container;
using zor::shelltest::ShownMessages;
using zor::shelltest::spin;

namespace {

// Counts the entries held under the program's file list. The transaction guard is taken first and
// lives until the return value is built, so the count is read under it. The tests use the count to
// show that a refused file left no entry behind and that an opened one left exactly one.
int damagedOpenFiles()
{
    zor::param::Transaction guard;
    return zor::config::FileList::instance()->children().size();
}

// EXPECT is used here and not ASSERT, because gtest's fatal assertions need a function returning
// void. A failed open is therefore recorded without stopping the test, and the returned array is
// then empty.
QByteArray damagedSampleBytes()
{
    QFile file(zor::shelltest::samplePath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Where the stored session layout's bytes start in the container (they are stored as they are, in its value table).
int damagedSessionLayoutAt(const QByteArray& bytes)
{
    // The search relies on the layout being stored as plain text. The result is -1 when the text
    // is absent, so a caller has to check it before using it as a position.
    return bytes.indexOf("<!DOCTYPE ViewLayout>");
}

// Takes the bytes by value, so the caller's array stays whole and one sample can feed several
// cases. XOR changes a single byte and keeps the length, so the positions stored in the container
// still fit. For example, 'a' (0x61) with mask 0x03 becomes 'b' (0x62), and '<' (0x3c) with mask
// 0x20 becomes 0x1c.
QByteArray damagedFlipped(QByteArray bytes, int at, char mask)
{
    // A failed search gives a negative position. It falls through here and the bytes come back
    // unchanged, so the tests assert the positions they pass in; otherwise a case would open an
    // undamaged file.
    if (at >= 0 && at < bytes.size())
        bytes[at] = char(bytes.at(at) ^ mask);
    return bytes;
}

// The sample with one of its stored values replaced through the container, which rewrites its tables.
void damagedReplaceValue(const QString& path, const QString& key, const QByteArray& value)
{
    // The file has to be there already: ReadWrite works on an existing copy, unlike the
    // ReadWriteTruncate used to build a new container further down. The container is closed before
    // returning, so the main window opens the finished file.
    zor::Storage storage(path, zor::Storage::ReadWrite);
    storage.setValue(key, value);
    storage.close(true);
}

int damagedViewsIn(ZentrelMainWindow* window)
{
    int views = 0;
    // A frame can be there without a view in it, so counting the frames alone would give too high
    // a number when a view could not be made.
    for (HViewFrame* frame : window->findChildren<HViewFrame*>())
        views += frame->view() ? 1 : 0;
    return views;
}

// A data file's bytes with the stored frame size halved: each frame read is the first half of a record. False when
// the bytes hold no frame size where the container stores it.
bool damagedHalveFrameSize(QByteArray& bytes)
{
    // The header holds the position of the frame index at byte 24, as a big-endian 64-bit number.
    // The value table follows the index, so a search starting there cannot hit the same bytes by
    // chance inside the frame data.
    const qint64 indexAt = qFromBigEndian<qint64>(bytes.constData() + 24);
    // The key is built as QDataStream writes a QString: a 32-bit length in bytes, then UTF-16 in
    // big-endian order. The 14 letters take 28 bytes, which is 0x1c. The explicit 28 is needed
    // because the literal contains zero bytes, and the first of them would otherwise end it.
    const QByteArray key =
        QByteArray::fromHex("0000001c") + QByteArray("\0f\0i\0x\0e\0d\0F\0r\0a\0m\0e\0S\0i\0z\0e", 28);
    const int keyAt = bytes.indexOf(key, int(indexAt));
    if (keyAt <= 0)
        return false;
    // A streamed variant of type UInt: the type, the null flag, the value.
    const int valueAt = keyAt + key.size();
    // Four bytes of type and one byte of null flag come before the number, hence the + 5 below.
    // The type is checked first, so that a value stored in another form is reported as false and
    // not overwritten at the wrong place.
    if (qFromBigEndian<quint32>(bytes.constData() + valueAt) != 3u)
        return false;
    const quint32 frameSize = qFromBigEndian<quint32>(bytes.constData() + valueAt + 5);
    // A size of 1000 or less is turned down, so the halved size is at least 500: 1001 gives 500 by
    // integer division.
    if (frameSize <= 1000u)
        return false;
    // Four bytes are overwritten in place, so the file keeps its length and the index still points
    // at the true start of the frames. What no longer fits is how much is read from there.
    qToBigEndian<quint32>(frameSize / 2, bytes.data() + valueAt + 5);
    return true;
}

// Finds the window in two steps: the path gives the id of the open file, and the id gives the
// window that shows it. The result is null when the path is not open or no window has it.
ZentrelMainWindow* damagedWindowOf(const QString& path)
{
    // The lambda is called at once, so the transaction ends with it, before the windows are
    // walked. Both paths are made absolute before they are compared, so a relative path would find
    // its file too.
    const QString id = [&] {
        zor::param::Transaction guard;
        for (zor::param::Param* child : zor::config::FileList::instance()->children())
            if (auto* file = dynamic_cast<zor::config::File*>(child))
                if (file->get().absoluteFilePath() == QFileInfo(path).absoluteFilePath())
                    return file->objectName();
        return QString();
    }();
    // A window without a file has an empty id. Without the isEmpty test, a path that is not open
    // would match such a window and look as if it were shown there.
    for (ZentrelMainWindow* window : container().windows())
        if (!id.isEmpty() && window->fileId() == id)
            return window;
    return nullptr;
}

} // namespace

// Each damaged copy is opened in a new window, then an undamaged copy is opened through that same
// window. The undamaged copy is compared with a baseline taken before any damaged file was seen,
// so a leftover of the damaged file shows up as a missing view, missing data or an extra message.
TEST(SampleBadInputTest, damagedCopiesOfTheSampleTellWhatIsWrongAndTheRealSampleOpensAfterThem)
{
    const QByteArray sample = damagedSampleBytes();
    ASSERT_GT(sample.size(), 1000000);
    const int layoutAt = damagedSessionLayoutAt(sample);
    ASSERT_GT(layoutAt, 0);
    const int windowTagAt = sample.indexOf("<window>", layoutAt);
    const int viewTypeAt = sample.indexOf("type=\"slscan\"", layoutAt);
    // Attributes are written in hash order: the id is looked for inside the angular cursor's element.
    const int angularAt = sample.indexOf("type=\"angular\"", layoutAt);
    // The search goes back from the type attribute to the '<' that opens the element and then
    // forward to the id, which works whichever attribute comes first. The + 4 steps over id=" to
    // the first character of the id itself. The check against the next '>' below shows that the id
    // found belongs to this element.
    const int cursorIdAt = sample.indexOf("id=\"", sample.lastIndexOf('<', angularAt)) + 4;
    ASSERT_GT(angularAt, layoutAt);
    ASSERT_LT(cursorIdAt, sample.indexOf('>', angularAt));
    ASSERT_GT(windowTagAt, layoutAt);
    ASSERT_GT(viewTypeAt, layoutAt);

    // One kind of damage with its expected outcome. The damage function has to create the file at
    // the path it is given. The text is the start of the expected message, and an empty text means
    // that no message may appear.
    struct Case
    {
        const char* name;
        std::function<void(const QString&)> damage;
        bool opens;
        QString text;
        QString title;
    };
    // Makes a damage function out of finished bytes. The bytes are captured by value, because the
    // function runs later, when the temporary passed in is gone. A failing ASSERT inside leaves
    // this inner function and not the test, which is why the loop checks afterwards that the file
    // exists.
    const auto writeBytes = [](const QByteArray& bytes) {
        return [bytes](const QString& path) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(bytes), bytes.size());
        };
    };
    // The outcome depends on which part is hit. Losing the tables or the stored configuration
    // refuses the file, while damage confined to the session layout lets the recording open, with
    // a message or without one.
    const QList<Case> cases = {
        // Cut in the middle of the frames: the tables at the end are gone.
        {"truncated inside the frames", writeBytes(sample.left(sample.size() / 2)), false,
         QStringLiteral("Error loading file: "), QStringLiteral("Error loading file")},
        {"truncated after the first frame", writeBytes(sample.left(int(zor::Storage::headerSize) + 70000)), false,
         QStringLiteral("Error loading file: "), QStringLiteral("Error loading file")},
        // A '<' turned into a control character: the stored sheets are no XML any more; the data opens without them.
        {"flipped byte in the session layout's markup", writeBytes(damagedFlipped(sample, windowTagAt, 0x20)), true,
         QStringLiteral("Error loading session: "), QStringLiteral("Error loading session")},
        // "slscan" becomes "slscbn", a view type that does not exist.
        {"flipped byte in a view type", writeBytes(damagedFlipped(sample, viewTypeAt + 10, 0x03)), true, QString(),
         QString()},
        // The sectorial view's cursor id changes digit, so the A-scan's data cursor names no cursor.
        {"flipped byte in a cursor id", writeBytes(damagedFlipped(sample, cursorIdAt, 0x01)), true,
         QStringLiteral("Error loading session: "), QStringLiteral("Error loading session")},
        {"configuration that does not parse",
         [&](const QString& path) {
             // The whole sample is written first, because the replacement works on an existing
             // container. Its tables are then sound and the configuration alone is wrong.
             writeBytes(sample)(path);
             damagedReplaceValue(path, QStringLiteral("config"), QByteArray("<config><scans><scan class=\"config::SS"));
         },
         false, QStringLiteral("Error loading file: "), QStringLiteral("Error loading file")},
        {"configuration that is no XML at all",
         [&](const QString& path) {
             writeBytes(sample)(path);
             // The byte 0xff does not occur in UTF-8 text, so this value fails as text and not
             // just as markup.
             damagedReplaceValue(path, QStringLiteral("config"), QByteArray(4096, '\xff'));
         },
         false, QStringLiteral("Error loading file: "), QStringLiteral("Error loading file")},
    };

    // The views the sample shows when nothing went before it.
    int sampleViews = 0;
    {
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("plate.duzozi"));
        ASSERT_TRUE(QFile::copy(zor::shelltest::samplePath(), good));
        ZentrelMainWindow* window = zor::shelltest::openSampleWindow(good);
        ASSERT_NE(window, nullptr);
        sampleViews = damagedViewsIn(window);
        // Everything is closed before the block ends, because the temporary directory deletes the
        // file on leaving it and the loop's counts of open files start from none.
        zor::shelltest::closeEveryWindowAndFile();
    }
    // With a baseline of zero, the later comparison would also hold for a window that shows
    // nothing.
    ASSERT_GE(sampleViews, 2);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("damaged.duzozi"));
        const QString good = dir.filePath(QStringLiteral("plate.duzozi"));
        ASSERT_TRUE(QFile::copy(zor::shelltest::samplePath(), good));
        c.damage(bad);
        ASSERT_TRUE(QFileInfo::exists(bad));

        // The collector is set up before openFile, so that messages raised during the opening are
        // in its list. A new one for each case keeps the counts apart.
        ShownMessages shown;
        ZentrelMainWindow* window = zor::shelltest::showSampleWindow();
        EXPECT_EQ(window->openFile(bad), c.opens);
        // The condition never comes true, so this just lets the event loop run for a while. A
        // message that arrives after openFile has returned is then counted as well.
        spin([] { return false; }, 200);
        if (c.text.isEmpty()) {
            for (const auto& message : shown.messages)
                ADD_FAILURE() << "unexpected message: " << qPrintable(message.text);
        } else {
            ASSERT_EQ(shown.messages.size(), 1);
            EXPECT_EQ(shown.messages.at(0).icon, 3);
            EXPECT_TRUE(shown.messages.at(0).text.startsWith(c.text)) << qPrintable(shown.messages.at(0).text);
            EXPECT_EQ(shown.messages.at(0).title, c.title);
        }
        // The window and the file list have to agree: an opened file gives the window an id and
        // the list one entry, a refused file gives neither.
        if (c.opens) {
            EXPECT_FALSE(window->fileId().isEmpty());
            EXPECT_EQ(damagedOpenFiles(), 1);
        } else {
            EXPECT_TRUE(window->fileId().isEmpty());
            EXPECT_EQ(damagedOpenFiles(), 0) << "a refused file leaves nothing under files";
        }

        // The program goes on: the real sample opens after it, with its views and data in the fan.
        shown.messages.clear();
        ASSERT_TRUE(window->openFile(good));
        // The window is looked up by path, because the file may have gone to another window than
        // the one asked. After a damaged file that opened, the first window is taken and a second
        // one shows the sample; after a refusal it is the same window.
        ZentrelMainWindow* shows = damagedWindowOf(good);
        ASSERT_NE(shows, nullptr);
        EXPECT_EQ(shows == window, !c.opens) << "a window without a file takes the next one";
        EXPECT_EQ(damagedViewsIn(shows), sampleViews);
        zor::view::HSLScan* fan = nullptr;
        for (HViewFrame* frame : shows->findChildren<HViewFrame*>())
            if (auto* view = dynamic_cast<zor::view::HSLScan*>(frame->view()))
                fan = view;
        ASSERT_NE(fan, nullptr);
        // The view's data may arrive after openFile has returned, so the beam count is waited for
        // and not read once.
        EXPECT_TRUE(spin([&] { return fan->viewDataDims().beamCount == 31; }, 10000));
        // What the user sees of it: its three views draw the sample, as in a program that saw no damaged file.
        if (shows != window)
            zor::shelltest::placeOnServer(shows);
        const QString missing = zor::shelltest::sampleViewsDrawn(shows).missing;
        EXPECT_TRUE(missing.isEmpty()) << "the next file's views draw, but not " << qPrintable(missing);
        // Lets events still in the queue run first, so that a message they raise is seen by the
        // check that follows.
        QApplication::processEvents();
        EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
        // Closing inside the loop brings the file count back to none, which the expected counts of
        // 0 and 1 in the next case depend on.
        zor::shelltest::closeEveryWindowAndFile();
    }
}

// Checks the exact words for files that must be refused, read from the real message box and not
// from collected messages. One window serves the whole table: a refusal leaves it without a file,
// so each case starts from the same state.
TEST(SampleBadInputTest, foreignEmptyAndOtherKindFilesAreToldInWordsInTheBoxOnTheScreen)
{
    const QByteArray sample = damagedSampleBytes();
    QFile configuration(zor::shelltest::sampleConfigurationPath());
    ASSERT_TRUE(configuration.open(QIODevice::ReadOnly));
    const QByteArray setup = configuration.readAll();
    // The header fields touched here are big-endian 64-bit numbers: the one at byte 8 is answered
    // as a version from a future release when set to 4, and the one at byte 16 as an unsupported
    // compression format when set to 5. The rest of each copy stays as in the sample.
    QByteArray compressed = sample;
    qToBigEndian<quint64>(5, compressed.data() + 16);
    QByteArray future = sample;
    qToBigEndian<quint64>(4, future.data() + 8);
    // The frame index at the header's offset, the value table behind it.
    const qint64 indexAt = qFromBigEndian<qint64>(sample.constData() + 24);
    const quint32 frames = qFromBigEndian<quint32>(sample.constData() + indexAt);
    // The index is a 32-bit count followed by 16 bytes for each frame. With 301 frames that is 4 +
    // 4816, so the value table starts 4820 bytes after the index and begins with a count of its
    // own.
    const qint64 valuesAt = indexAt + 4 + qint64(frames) * 16;
    ASSERT_EQ(frames, 301u);
    ASSERT_LT(valuesAt, sample.size());
    // A count of 0x7fffffff promises far more entries than the file has bytes. A reader that
    // reserved memory or looped by this number without checking it would fail, so the case asks
    // for an ordinary refusal.
    QByteArray countedIndex = sample;
    qToBigEndian<quint32>(0x7fffffff, countedIndex.data() + indexAt);
    QByteArray countedValues = sample;
    qToBigEndian<quint32>(0x7fffffff, countedValues.data() + valuesAt);
    QTemporaryDir dir;
    const auto in = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
    // A copy of the sample whose stored value is replaced (or left out when the value is null).
    const auto withValue = [&](const QString& from, const QString& key, const QByteArray& value) {
        return [=](const QString& path) {
            zor::Storage source(from, zor::Storage::ReadOnly);
            zor::Storage copy(path, zor::Storage::ReadWriteTruncate);
            for (const quint64 id : source.frameIds())
                copy.writeFrame(id, source.readFrame(id).toByteArray());
            const QHash<QString, QVariant> values = source.values();
            // The chosen key is skipped in the copy and written afterwards if there is a
            // replacement, so the source's own value never reaches the new file.
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                if (it.key() != key)
                    copy.setValue(it.key(), it.value());
            if (!value.isNull())
                copy.setValue(key, value);
            copy.close(true);
        };
    };
    const QByteArray device = [&] {
        zor::Storage source(zor::shelltest::samplePath(), zor::Storage::ReadOnly);
        return source.value(QStringLiteral("device")).toByteArray();
    }();
    const QByteArray stored = [&] {
        zor::Storage source(zor::shelltest::sampleConfigurationPath(), zor::Storage::ReadOnly);
        return source.value(QStringLiteral("config")).toByteArray();
    }();
    // Both values have to be long enough that a half or a third of them is still a piece of real
    // content, cut off in the middle.
    ASSERT_GT(device.size(), 1000);
    ASSERT_GT(stored.size(), 1000);
    struct Case
    {
        QString path;
        QByteArray bytes;
        QString text;
        // What the technical detail of the box starts with.
        QString detail;
        // Makes the file in place of the bytes.
        std::function<void(const QString&)> make = nullptr;
    };
    const QString tables = QStringLiteral(": its table of contents is cut short or damaged (the file may be "
                                          "incomplete).");
    // Ends without a full stop, so that a case can add either a cause after a colon or just the
    // stop.
    const QString damagedData = QStringLiteral("\"%1\" is a damaged Zentrel Standard data file and cannot be read");
    const auto unparsable = [](const QString& path) {
        return QStringLiteral("Error when loading '%1' : cannot parse the file (its tables are damaged)").arg(path);
    };
    const QString lead = QStringLiteral("Error loading file: ");
    // The extension says what the user expects to open and the content decides the words. A
    // configuration stored under the data extension is recognised for what it is, and the message
    // offers the name with the right extension. The cases whose bytes are empty but which have a
    // make function are not empty files: the function writes them.
    const QList<Case> cases = {
        {in("text.duzozi"), QByteArray("just some text that a user renamed\n").repeated(4),
         lead + QStringLiteral("\"%1\" is not a Zentrel Standard data file.").arg(in("text.duzozi")),
         QStringLiteral("Storage file \"%1\" Error: unsupported compression format: ").arg(in("text.duzozi"))},
        {in("short.zudav"), QByteArray("tiny"),
         lead + QStringLiteral("\"%1\" is not a Zentrel Standard configuration file.").arg(in("short.zudav")),
         QStringLiteral("Storage file \"%1\" Error: Invalid or corrupt file").arg(in("short.zudav"))},
        {in("empty.duzozi"), QByteArray(),
         lead + QStringLiteral("\"%1\" is empty: it is not a Zentrel Standard data file.").arg(in("empty.duzozi")),
         QStringLiteral("the file has 0 bytes")},
        {in("empty.zudav"), QByteArray(),
         lead +
             QStringLiteral("\"%1\" is empty: it is not a Zentrel Standard configuration file.").arg(in("empty.zudav")),
         QStringLiteral("the file has 0 bytes")},
        {in("setup.duzozi"), setup,
         lead +
             QStringLiteral("\"%1\" is a Zentrel Standard configuration file, not a data file. Rename it to \"%2\" to "
                            "open it.")
                 .arg(in("setup.duzozi"), in("setup.zudav")),
         QStringLiteral("the container holds neither frames nor a recording's device")},
        {in("recording.zudav"), sample,
         lead +
             QStringLiteral("\"%1\" is a Zentrel Standard data file, not a configuration file. Rename it to \"%2\" to "
                            "open it.")
                 .arg(in("recording.zudav"), in("recording.duzozi")),
         QStringLiteral("the container holds ")},
        {in("notes.txt"), QByteArray("a file of another program\n"),
         lead + QStringLiteral(
                    "\"%1\" is not a Zentrel Standard file: configuration files (.zudav) and data files (.duzozi) "
                    "open.")
                    .arg(in("notes.txt")),
         QStringLiteral("/files/")},
        {in("packed.duzozi"), compressed,
         lead + QStringLiteral("\"%1\" is a damaged Zentrel Standard data file and cannot be read.")
                    .arg(in("packed.duzozi")),
         QStringLiteral("Storage file \"%1\" Error: unsupported compression format: 5").arg(in("packed.duzozi"))},
        // Damage inside the file: the file and what is wrong, once; the reader's words under the details.
        {in("onebyteshort.duzozi"), sample.left(sample.size() - 1),
         lead + damagedData.arg(in("onebyteshort.duzozi")) + tables, unparsable(in("onebyteshort.duzozi"))},
        {in("cuttable.duzozi"), sample.left(int(valuesAt) + 200),
         lead + damagedData.arg(in("cuttable.duzozi")) + tables, unparsable(in("cuttable.duzozi"))},
        {in("indexcount.duzozi"), countedIndex, lead + damagedData.arg(in("indexcount.duzozi")) + tables,
         unparsable(in("indexcount.duzozi"))},
        {in("valuecount.duzozi"), countedValues, lead + damagedData.arg(in("valuecount.duzozi")) + tables,
         unparsable(in("valuecount.duzozi"))},
        {in("cutdevice.duzozi"), QByteArray(),
         lead + damagedData.arg(in("cutdevice.duzozi")) +
             QStringLiteral(": the description of the instrument that recorded it is damaged."),
         QStringLiteral("ParamDoc: while parsing XML byte array, error: "),
         withValue(zor::shelltest::samplePath(), QStringLiteral("device"), device.left(device.size() / 2))},
        {in("nodevice.duzozi"), QByteArray(),
         lead + damagedData.arg(in("nodevice.duzozi")) +
             QStringLiteral(": the description of the instrument that recorded it is missing."),
         QStringLiteral("the value \"device\" is missing"),
         withValue(zor::shelltest::samplePath(), QStringLiteral("device"), QByteArray())},
        {in("cutsetup.zudav"), QByteArray(),
         lead + QStringLiteral("\"%1\" is a damaged Zentrel Standard configuration file and cannot be read: its stored "
                               "configuration is damaged.")
                    .arg(in("cutsetup.zudav")),
         QStringLiteral("Error when loading '%1' : cannot parse the file: ").arg(in("cutsetup.zudav")),
         withValue(zor::shelltest::sampleConfigurationPath(), QStringLiteral("config"),
                   stored.left(stored.size() / 3))},
        {in("future.duzozi"), future,
         lead +
             QStringLiteral("\"%1\" was made by a newer version of Zentrel Standard and cannot be opened by this one. "
                            "Open it with the version that made it, or a later one.")
                 .arg(in("future.duzozi")),
         QStringLiteral("Storage file \"%1\" Error: File version is from a future release of software")
             .arg(in("future.duzozi"))},
        {in("pipe.duzozi"), QByteArray(),
         lead + QStringLiteral("\"%1\" is not a file that can be opened: it is a folder, a pipe, a device or another "
                               "special file.")
                    .arg(in("pipe.duzozi")),
         QStringLiteral("/files/"),
         [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0); }},
    };

    ZentrelMainWindow* window = zor::shelltest::showSampleWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        if (c.make) {
            c.make(c.path);
        } else {
            QFile file(c.path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(c.bytes), c.bytes.size());
        }
        const QFileInfo info(c.path);
        QByteArray before;
        // The pipe is not a regular file. Opening it for reading would block until something
        // opened it for writing, so neither this read nor the one after the refusal touches it.
        if (info.isFile()) {
            QFile file(c.path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            before = file.readAll();
        }
        // The program's own box, as the user meets it: on the screen, over the window.
        zor::commonui::test::BoxAnswerer boxes;
        bool visible = false;
        // Whether the box is on the screen can be asked only while it exists, so it is recorded
        // from inside the callback. Grabbing it also shows that it can be drawn.
        boxes.onBox = [&](QMessageBox& box) { visible = box.isVisible() && !box.grab().isNull(); };
        EXPECT_FALSE(window->openFile(c.path));
        ASSERT_TRUE(spin([&] { return !boxes.seen.empty(); }, 5000)) << "no box was shown";
        // The first box has arrived by now. The extra wait gives a second one time to appear, so
        // that the count of one means something.
        spin([] { return false; }, 50);
        ASSERT_EQ(boxes.seen.size(), 1u);
        const zor::commonui::test::SeenBox& box = boxes.seen.front();
        EXPECT_TRUE(visible);
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.title, QStringLiteral("Error loading file"));
        EXPECT_EQ(box.text, c.text);
        EXPECT_TRUE(box.details.startsWith(c.detail)) << qPrintable(box.details);
        EXPECT_FALSE(box.text.contains(QStringLiteral("Error when loading"))) << "the reader's words stay apart";
        // The refusal must leave no trace in the window, in the file list or in the number of
        // windows, since the next case uses the same window.
        EXPECT_TRUE(window->fileId().isEmpty());
        EXPECT_EQ(damagedOpenFiles(), 0) << "a refused file leaves nothing under files";
        EXPECT_EQ(container().windows().size(), 1);
        if (info.isFile()) {
            QFile file(c.path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.readAll() == before) << "a refused file stays as it was";
        }
    }
    zor::shelltest::closeEveryWindowAndFile();
}

// Here the tables are sound and the frames are not, so the file opens with a warning and not a
// refusal. The same reason is then looked for in the error output of the screenshot tool, which
// has to fail on such a file.
TEST(SampleBadInputTest, framesThatCannotBeReadAreToldOnOpenAndTheScreenshotFailsOnThem)
{
    const QByteArray sample = damagedSampleBytes();
    const qint64 indexAt = qFromBigEndian<qint64>(sample.constData() + 24);
    const quint32 frames = qFromBigEndian<quint32>(sample.constData() + indexAt);
    ASSERT_EQ(frames, 301u);
    // Every index entry names an offset far past the end of the file.
    QByteArray pastTheEnd = sample;
    // In each 16-byte index entry the offset is the second half, hence the + 8 after the 4-byte
    // count. The first entry's offset is at 12 bytes from the index and the last one's at 4 + 4800
    // + 8 = 4812. The count and the other half of the entries stay, so the index itself can still
    // be read.
    for (quint32 i = 0; i < frames; ++i)
        qToBigEndian<qint64>(qint64(sample.size()) * 4 + qint64(i) * 1000,
                             pastTheEnd.data() + indexAt + 4 + 16 * i + 8);
    // The stored frame size halved: each frame read is the first half of a record.
    QByteArray halfSize = sample;
    ASSERT_TRUE(damagedHalveFrameSize(halfSize));

    QTemporaryDir dir;
    const struct
    {
        const char* name;
        QByteArray bytes;
        // The reason in words, used twice: inside the message of the main window and in what the
        // tool prints.
        QString why;
    } cases[] = {
        {"offsets.duzozi", pastTheEnd, QStringLiteral("301 of its 301 frames lie outside the file and cannot be read")},
        {"framesize.duzozi", halfSize,
         QStringLiteral("its frames do not have the size or the form of recorded frames (frame 1 of 301 cannot be "
                        "read)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(c.bytes), c.bytes.size());
        }
        ShownMessages shown;
        ZentrelMainWindow* window = zor::shelltest::showSampleWindow();
        EXPECT_TRUE(window->openFile(path)) << "the set-up opens; its data cannot be shown";
        spin([] { return false; }, 200);
        ASSERT_EQ(shown.messages.size(), 1);
        EXPECT_EQ(shown.messages.at(0).icon, 2);
        EXPECT_EQ(shown.messages.at(0).title, QStringLiteral("Error loading file"));
        EXPECT_EQ(shown.messages.at(0).text,
                  QStringLiteral("\"%1\" is a damaged data file: %2. The views mark those frames as "
                                 "damaged, and an export that would hold them is refused.")
                      .arg(path, c.why));
        // The window lets go of the file before the tool, a separate process, opens the same path.
        zor::shelltest::closeEveryWindowAndFile();

        // The screenshot of such a file is no picture of its data: the tool fails and says why.
        QTemporaryDir home;
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The tool gets a home and a configuration directory of its own, so the settings of the
        // user who runs the tests neither change the result nor get changed.
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        tool.setProcessEnvironment(env);
        tool.setWorkingDirectory(home.path());
        const QString png = home.filePath(QStringLiteral("shot.png"));
        tool.start(QStringLiteral(ZOR_SCREENSHOT), {path, png});
        // This is false both when the tool takes longer than two minutes and when it could not be
        // started, so the exit code below belongs to a run that ended.
        ASSERT_TRUE(tool.waitForFinished(120000));
        EXPECT_NE(tool.exitCode(), 0);
        const QString said = QString::fromLocal8Bit(tool.readAllStandardError());
        EXPECT_TRUE(said.contains(c.why)) << qPrintable(said);
        // A failed run must not leave an image that could be taken for a picture of the data.
        EXPECT_FALSE(QFileInfo::exists(png));
    }
}

// On a raster the bars count a frame by its line and its place along the scan, and the stored ids leave gaps where
// a line recorded no frame: the words name the frame that cannot be read as the bars count it, and the bars set to
// the numbers the words give take the views to that frame.
TEST(SampleBadInputTest, framesOfARasterThatCannotBeReadAreNamedOnOpenAsTheBarsCountThem)
{
    namespace raster = zor::shelltest::raster;
    QTemporaryDir dir;
    QString failure;
    // Three lines (the Index Frame bar shows from three on), the first from 5 mm: the lowest stored id is not 0.
    const raster::Raster lines{{5, 10, 20}, {12, 8, 6}};
    const QString source = raster::record(dir.path(), QStringLiteral("raster"), lines,
                                          QStringLiteral(":/layouts/1pa/1PAV_1AH_1CH_1MCH.xml"), failure);
    // The recording helper reports trouble through an empty path and the reason in failure, so the
    // reason is printed here.
    ASSERT_FALSE(source.isEmpty()) << qPrintable(failure);
    QByteArray bytes;
    quint64 lowest = 0;
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bytes = file.readAll();
        zor::Storage storage(source, zor::Storage::ReadOnly);
        const QList<quint64> ids = storage.frameIds();
        ASSERT_FALSE(ids.isEmpty());
        // The smallest id is searched for, so nothing depends on the order in which the container
        // lists them.
        lowest = *std::min_element(ids.cbegin(), ids.cend());
    }
    // With a lowest id of 0, a frame counted by its stored order and one counted by its place
    // would both be called number 1, and the test could not tell them apart.
    ASSERT_GT(lowest, 0u);
    ASSERT_TRUE(damagedHalveFrameSize(bytes));
    const QString path = dir.filePath(QStringLiteral("framesize.duzozi"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    zor::shelltest::StrayPointerShield strayPointer;
    ShownMessages shown;
    ZentrelMainWindow* window = zor::shelltest::showSampleWindow();
    EXPECT_TRUE(window->openFile(path)) << "the set-up opens; its data cannot be shown";
    spin([] { return false; }, 200);
    zor::config::File* file = zor::shelltest::fileWithId(window->fileId());
    ASSERT_NE(file, nullptr);
    // The first line's first recorded place, counted from 1 as the scan bar counts it.
    const QVector<QSet<int>> recorded = raster::recordedPositions(file, lines.lines());
    ASSERT_FALSE(recorded.at(0).isEmpty());
    // The recorded places count from 0 and the bar from 1: a lowest place of 5 is Scan Frame 6.
    // The check that the result is above 1 makes sure that the gap at the start of the line is
    // really there.
    const int first = *std::min_element(recorded.at(0).cbegin(), recorded.at(0).cend()) + 1;
    ASSERT_GT(first, 1);
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages.at(0).icon, 2);
    EXPECT_EQ(shown.messages.at(0).title, QStringLiteral("Error loading file"));
    const QString words = shown.messages.at(0).text;
    EXPECT_EQ(words, QStringLiteral("\"%1\" is a damaged data file: its frames do not have the size or the form of "
                                    "recorded frames (Index Frame 1, Scan Frame %2 cannot be read). The views mark "
                                    "those frames as damaged, and an export that would hold them is refused.")
                         .arg(path)
                         .arg(first))
        << qPrintable(words);

    // The bars set to the numbers the words give: the views' frame is the stored frame that cannot be read.
    const QRegularExpressionMatch named =
        QRegularExpression(QStringLiteral("\\(Index Frame (\\d+), Scan Frame (\\d+) cannot be read\\)")).match(words);
    ASSERT_TRUE(named.hasMatch()) << qPrintable(words);
    AnalysisBarCursor* indexBar = nullptr;
    AnalysisBarCursor* scanBar = nullptr;
    // The bars are polled for, because they may become visible after the file has opened. The
    // pointers keep what an earlier round found, and the first visible bar of each axis is used.
    ASSERT_TRUE(spin(
        [&] {
            for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
                if (bar->isVisible() && bar->descriptor().axis == zor::enums::Axis::INDEX_ENCODER && !indexBar)
                    indexBar = bar;
                else if (bar->isVisible() && bar->descriptor().axis == zor::enums::Axis::SCAN_ENCODER && !scanBar)
                    scanBar = bar;
            return indexBar && scanBar;
        },
        10000))
        << "the window shows an Index Frame and a Scan Frame bar";
    auto* aScan = zor::shelltest::viewOf<HAScan>(window);
    ASSERT_NE(aScan, nullptr);
    quint64 scanFrames = 0;
    {
        zor::param::Transaction guard;
        // The number of places along the scan is the step from one line to the next in the frame
        // numbers, needed below to turn a line and a place into one number.
        scanFrames = file->config().encoders().scanAxis.frameQty.get().value();
    }
    const auto shownFrame = [&] {
        zor::param::Transaction guard;
        zor::session::Cursor* cursor =
            static_cast<zor::session::Session&>(file->session()).cursorByName(aScan->masterCursorName());
        return cursor ? qint64(cursor->point[0u]->indexFrame()) * qint64(scanFrames) + cursor->point[0u]->scanFrame()
                      : qint64(-1);
    };
    // Away from it first (the last line's last place), so that only the named numbers bring the views back.
    indexBar->spinBox()->setValue(indexBar->spinBox()->maximum());
    scanBar->spinBox()->setValue(scanBar->spinBox()->maximum());
    // The test for 0 or more is needed because -1 also differs from the lowest id, and a missing
    // cursor would pass as having moved away.
    ASSERT_TRUE(spin([&] { return shownFrame() >= 0 && shownFrame() != qint64(lowest); }, 5000));
    indexBar->spinBox()->setValue(named.captured(1).toInt());
    scanBar->spinBox()->setValue(named.captured(2).toInt());
    // A spin box silently limits a value to its range. Reading the values back shows that the bars
    // accepted the numbers from the message as they were.
    EXPECT_EQ(indexBar->spinBox()->value(), named.captured(1).toInt());
    EXPECT_EQ(scanBar->spinBox()->value(), named.captured(2).toInt());
    // The frame computed from the bars is compared with the id read from the container, which ties
    // the words, the bars and the stored frame together.
    EXPECT_TRUE(spin([&] { return shownFrame() == qint64(lowest); }, 5000))
        << "the bars show frame " << shownFrame() << ", the words name frame " << lowest;
    QApplication::processEvents();
    // The list may be empty as well as too long when this fails, so value(1) is used: it gives an
    // empty message where at(1) would be out of range.
    EXPECT_EQ(shown.messages.size(), 1) << qPrintable(shown.messages.value(1).text);
    zor::shelltest::closeEveryWindowAndFile();
}

// The counterpart for a layout that is cut, not altered by one byte: the value is replaced through
// the container, so the tables, configuration and frames stay readable and the recording must open
// with one message about its sheets.
TEST(SampleBadInputTest, sheetsCutShortInsideADataFileAreToldInWordsThatNameTheFileAndTheRecordingStillOpens)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.duzozi"));
    ASSERT_TRUE(QFile::copy(zor::shelltest::samplePath(), path));
    QByteArray layout;
    {
        // Read in a block of its own, so that this container is closed before the same file is
        // opened again for writing.
        zor::Storage storage(path, zor::Storage::ReadOnly);
        layout = storage.value(QStringLiteral("sessionLayout")).toByteArray();
    }
    ASSERT_GT(layout.size(), 1000);
    // The stored sheets end in the middle of an element, as a writer stopped half-way would leave them.
    damagedReplaceValue(path, QStringLiteral("sessionLayout"), layout.left(layout.size() / 2));

    ShownMessages shown;
    ZentrelMainWindow* window = zor::shelltest::showSampleWindow();
    EXPECT_TRUE(window->openFile(path));
    // The message may come after openFile has returned, so it is waited for; the wait after it
    // catches a second one.
    ASSERT_TRUE(spin([&] { return !shown.messages.isEmpty(); }));
    spin([] { return false; }, 200);
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages.at(0).icon, 3);
    EXPECT_EQ(shown.messages.at(0).title, QStringLiteral("Error loading session"));
    EXPECT_EQ(shown.messages.at(0).text,
              QStringLiteral("Error loading session: \"%1\" is a damaged data file: the sheets stored in it are cut "
                             "short or damaged and cannot be shown. Its recording and set-up are read as they are.")
                  .arg(QFileInfo(path).absoluteFilePath()));
    // Show Details: the parser's own words.
    EXPECT_TRUE(shown.messages.at(0).details.contains(QStringLiteral("unexpected end of file")))
        << qPrintable(shown.messages.at(0).details);
    // Despite the error message the window keeps its file, and the file list holds it as its one
    // entry.
    EXPECT_FALSE(window->fileId().isEmpty());
    EXPECT_EQ(damagedOpenFiles(), 1);
    zor::shelltest::closeEveryWindowAndFile();
}
