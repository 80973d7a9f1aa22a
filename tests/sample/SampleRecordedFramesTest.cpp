/*
 * Writes small recordings straight into a Storage container and has
 * SampleMaker::checkRecordedFrames compare them with the frames expected at each position. A frame
 * carries its encoder counts in its header, so the check can tell whose frame lies under an id.
 * The refusal's text, or an empty string for a recording that is accepted, is what the tests
 * compare. A table of cases covers missing, misplaced and surplus frames; two single tests cover a
 * container flushed while it is written and a file that is no container.
 */
#include "sample/SampleMaker.h"

#include "hcl/ScanHeader.h"
#include "ptwutils/lib/Exception.h"
#include "storage/Storage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace zor;

namespace {

using Counts = sample::SampleMaker::Counts;

// A stored frame: the id it is written under and where the instrument's encoders stood when it took it.
struct Stored
{
    quint64 id;
    Counts at;
};

// Each stored frame has this same size, which lets the flush test below compute where a frame
// starts in the file.
constexpr int frameBytes = hcl::ScanHeader::size + 64;

// The counts are thousandths of a millimetre: 221000 on the scan encoder reads as 221 mm in the
// refusals. The bytes behind the header stay zero.
QByteArray frameTakenAt(const Counts& at)
{
    QByteArray bytes(frameBytes, '\0');
    hcl::ScanHeader::Fields fields;
    fields.scanEncoder = at.scan;
    fields.indexEncoder = at.index;
    hcl::ScanHeader::write(reinterpret_cast<uchar*>(bytes.data()), fields);
    return bytes;
}

void writeRecording(const QString& path, const std::vector<Stored>& frames)
{
    Storage container(path, Storage::ReadWriteTruncate);
    for (const Stored& frame : frames)
        container.writeFrame(frame.id, frameTakenAt(frame.at));
    container.close(true);
}

// Turns the check's exception into its message, so that acceptance and refusal can be compared as
// plain strings.
QString refusalOf(const QString& path, const QMap<quint64, Counts>& expected, bool raster)
{
    try {
        sample::SampleMaker::checkRecordedFrames(path, expected, raster);
    } catch (const zor::Exception& e) {
        return e.message();
    }
    return QString();
}

const QMap<quint64, Counts> threeSteps{{0, {0, 0}}, {1, {1000, 0}}, {2, {2000, 0}}};

struct RecordingCase
{
    const char* name;
    std::vector<Stored> frames;
    QMap<quint64, Counts> expected;
    bool raster;
    // Empty: accepted.
    QString refusal;
};

// Found by GoogleTest through the argument's type, so a failing case is reported by its name
// instead of its raw bytes.
void PrintTo(const RecordingCase& recording, std::ostream* out)
{
    *out << recording.name;
}

class SampleRecordedFramesTest : public testing::TestWithParam<RecordingCase>
{
};

} // namespace

TEST_P(SampleRecordedFramesTest, aRecordingIsAcceptedOnlyWithEachPositionsOwnFrame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recording.duzozi"));
    writeRecording(path, GetParam().frames);
    EXPECT_EQ(refusalOf(path, GetParam().expected, GetParam().raster), GetParam().refusal);
}

// Each refusal is compared in full, position and millimetres included. In
// frameUnderAnotherPositionsId the frame taken at 1 mm lies under id 2: position 1 is then missing
// and position 2 holds a wrong frame, and the missing one is what gets reported. The case names
// become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Recordings, SampleRecordedFramesTest,
    testing::Values(
        RecordingCase{"inOrder", {{0, {0, 0}}, {1, {1000, 0}}, {2, {2000, 0}}}, threeSteps, false, QString()},
        RecordingCase{"frameUnderAnotherPositionsId",
                      {{0, {0, 0}}, {2, {1000, 0}}},
                      threeSteps,
                      false,
                      QStringLiteral("The sample's recording holds no frame for position 1 (1 mm, index 0 mm)")},
        RecordingCase{"wrongFrameUnderAnId",
                      {{0, {0, 0}}, {1, {1000, 0}}, {2, {221000, 0}}},
                      threeSteps,
                      false,
                      QStringLiteral("The sample's recording holds the frame taken at 221 mm, index 0 mm for "
                                     "position 2 (2 mm, index 0 mm)")},
        RecordingCase{"lastPositionMissing",
                      {{0, {0, 0}}, {1, {1000, 0}}},
                      threeSteps,
                      false,
                      QStringLiteral("The sample's recording holds no frame for position 2 (2 mm, index 0 mm)")},
        RecordingCase{"frameBeyondTheScan",
                      {{0, {0, 0}}, {1, {1000, 0}}, {2, {2000, 0}}, {7, {2000, 0}}},
                      threeSteps,
                      false,
                      QStringLiteral("The sample's recording holds a frame under id 7, where no position of the "
                                     "scan lies")},
        // Off the raster the index encoder is not driven; on it, a frame of another line is refused.
        RecordingCase{"indexIgnoredOffARaster", {{0, {0, 5000}}}, {{0, {0, 0}}}, false, QString()},
        RecordingCase{"anotherLinesFrameOnARaster",
                      {{0, {0, 0}}, {1, {0, 3000}}},
                      {{0, {0, 0}}, {1, {0, 2000}}},
                      true,
                      QStringLiteral("The sample's recording holds the frame taken at 0 mm, index 3 mm for position "
                                     "1 (0 mm, index 2 mm)")}),
    [](const testing::TestParamInfo<RecordingCase>& info) { return std::string(info.param.name); });

// A flush while recording keeps the tables the header names until the next one has written its own; the frame
// after that fills their place, between frames taken long before it. That frame is still its position's own.
TEST(SampleRecordedFramesCheckTest, aFrameStoredWhereAnEarlierFlushPutItsTablesIsAccepted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recording.duzozi"));
    QMap<quint64, Counts> expected;
    {
        Storage container(path, Storage::ReadWriteTruncate);
        for (quint64 id = 0; id < 40; ++id) {
            const Counts at{qint32(id) * 1000, 0};
            expected.insert(id, at);
            container.writeFrame(id, frameTakenAt(at));
            // The first flush puts its tables behind frame 19 and frames 20 to 29 follow them. The
            // second writes tables of its own, which frees the first ones' place for frame 30.
            if (id == 19 || id == 29)
                container.flush();
        }
        container.close(true);
    }
    // The fixture's layout: frame 30 lies where frame 20 would follow frame 19.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Frames 0 to 19 fill 20 times frameBytes after the first 32 bytes, so this is the offset just
    // past frame 19.
    const qint64 behind19 = 32 + 20 * frameBytes;
    ASSERT_GE(bytes.size(), behind19 + hcl::ScanHeader::size);
    // Frame 30 was taken at 30 * 1000 counts. Should the container lay its frames out differently,
    // this fails, rather than letting the acceptance below pass without the reused place being
    // tested.
    EXPECT_EQ(hcl::ScanHeader(reinterpret_cast<const uchar*>(bytes.constData()) + behind19).scanEncoder(), 30000);

    EXPECT_EQ(refusalOf(path, expected, false), QString());
    // The same file with one more position expected must be refused, which shows that the
    // acceptance above did not come from a check that lets everything through.
    expected.insert(40, Counts{40000, 0});
    EXPECT_EQ(refusalOf(path, expected, false),
              QStringLiteral("The sample's recording holds no frame for position 40 (40 mm, index 0 mm)"));
}

TEST(SampleRecordedFramesCheckTest, aFileThatIsNoRecordingIsRefusedWithWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recording.duzozi"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(64, 'x'));
    // Closing writes out the buffered bytes, so the check reads all 64 of them.
    file.close();
    EXPECT_TRUE(
        refusalOf(path, threeSteps, false).startsWith(QLatin1String("The sample's recording cannot be read back: ")))
        << refusalOf(path, threeSteps, false).toStdString();
}
