// The recorded samples of the sample's data file, and the reference A-scan import.
#include "hreports/csv/DataCSVDoc.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "hcl/FrameData.h"
#include "hcl/ScanBlock.h"
#include "hcl/ScanHeader.h"
#include "hreports/csv/CSVTestKit.h"
#include "param/Transaction.h"
#include "session/Frame.h"
#include "session/Session.h"
#include "storage/Storage.h"
#include "support/ErrorLog.h"

#include <gtest/gtest.h>

using namespace zor;
using csv::test::fileBytes;
using session::DataCSVDoc;

namespace {

// Checks the CSV export of recorded amplitude samples and the import that reads one column back as
// a reference A-scan. Expected rows are rebuilt from the bytes in the sample's storage, so an
// export is compared with the recording itself. Import tests write small files by hand and look at
// the resulting vector. Later tests work on copies of the recording that are thinned out,
// shortened or overwritten, and check which frames still export, how a refusal is worded and that
// an older export survives it.
class DataCSVDocTest : public csv::test::SampleFixture
{
protected:
    // Takes the recorded id, which counts from 0 in the sample; the "#Frame" rows and messages
    // count from 1.
    QByteArray frameBytes(int frame) const
    {
        param::Transaction guard;
        return open.file->storage().readFrame(quint64(frame)).toByteArray();
    }

    // The rows of one frame as the format gives them, from the frame's own samples.
    // The "#Frame" row counts the frame from 1 unless told its number.
    QByteArray expectedFrame(int frame, int of, int firstLaw, int endLaw, bool raw, int number = -1) const
    {
        const QByteArray bytes = frameBytes(frame);
        const hcl::FrameData data(bytes);
        const hcl::ScanBlock block = data.scan(0);
        EXPECT_FALSE(block.isNull());
        // A negative end means all laws, and an end past the block is cut to it: for 31 beams,
        // 1000 becomes 31.
        const int last = endLaw < 0 ? int(block.beamCount()) : qMin(endLaw, int(block.beamCount()));
        // The number after "of" is the end of the exported range, not how many frames are written:
        // frame 17 exported alone gives "#Frame,18,of,18". The blank after "FL," belongs to the
        // format and counts in the byte comparison.
        QByteArray rows = "#Frame," + QByteArray::number(number < 0 ? frame + 1 : number) + ",of," +
                          QByteArray::number(of) + "\n#Scan,1,of,1\n#Spec,Buckets," +
                          QByteArray::number(block.samplesPerBeam()) + ",FL, " + QByteArray::number(last - firstLaw) +
                          "\n";
        QByteArrayList labels;
        for (int j = firstLaw; j < last; ++j)
            labels.append("#FL" + QByteArray::number(j + 1));
        rows += labels.join(',') + '\n';
        // One row per bucket and one column per focal law, so the sample index runs in the outer
        // loop.
        for (quint32 s = 0; s < block.samplesPerBeam(); ++s) {
            QByteArrayList cells;
            for (int j = firstLaw; j < last; ++j) {
                const qint16 v = block.sample(quint32(j), s);
                // 32752 stands for 200 percent, so a sample of 16376 is written as 100. The text
                // has six significant digits.
                cells.append(raw ? QByteArray::number(v) : QByteArray::number(double(v) * 200.0 / 32752.0, 'g', 6));
            }
            rows += cells.join(',') + '\n';
        }
        return rows;
    }

    // Takes the document by reference so that a test can set it up first, for instance with an
    // amplitude vector, and use it again afterwards.
    QByteArray exported(DataCSVDoc& doc, const char* name = "data.csv")
    {
        doc.setFileId(fileId());
        EXPECT_TRUE(doc.exportToFile(path(name)));
        return csv::test::rowsAfterHeader(fileBytes(path(name)));
    }
};

// Replaces the content of an existing file. The QFile closes when the function returns, so the
// bytes can be read through another handle right away. The input is returned even if the file
// could not be opened.
QByteArray writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return bytes;
}

} // namespace

TEST(DataCSVDocValuesTest, percentsAreComputedInDoubleAndReadBackRoundedHalfUp)
{
    // 207 * 200 / 32752 is 1.264045, cut to six digits as 1.26404. The largest qint16 lies a
    // little above 200 percent.
    EXPECT_EQ(QString::number(double(qint16(207)) * 200.0 / 32752.0, 'g', 6), QStringLiteral("1.26404"));
    EXPECT_EQ(QString::number(double(qint16(32767)) * 200.0 / 32752.0, 'g', 6), QStringLiteral("200.092"));
    const struct
    {
        // The way back multiplies by 32752 / 200 = 163.76, so 50 gives 8188 and 200.092 gives
        // 32767.07, rounded to 32767. Values beyond the qint16 range, infinities included, end at
        // its limits, and NaN becomes 0.
        double percent;
        qint16 sample;
    } cases[] = {{100, 16376},    {50, 8188},        {0, 0},       {200.092, 32767}, {1e9, 32767}, {-1e9, -32768},
                 {qInf(), 32767}, {-qInf(), -32768}, {qQNaN(), 0}, {-100, -16376}};
    for (const auto& c : cases)
        EXPECT_EQ(DataCSVDoc::sampleOfPercent(c.percent), c.sample) << c.percent;
}

TEST_F(DataCSVDocTest, theSectorialExportOfOneFrameWritesItsBucketsAndFocalLawsInPercent)
{
    const int f = 17;
    // The arguments after the parent are the scan, the first frame and the end frame, the first
    // law and the end law, and whether raw values are written. Both ends are exclusive, so this is
    // frame 17 with laws 0 to 30.
    DataCSVDoc doc(nullptr, 0, f, f + 1, 0, 31, false);
    EXPECT_EQ(exported(doc), "#Data Type,Amplitude\n#The data section contains all data information about the scan\n" +
                                 expectedFrame(f, f + 1, 0, 31, false) + "\n");
}

TEST_F(DataCSVDocTest, focalLawBoundsAreCutToTheBlockAndRawValuesAreWrittenAsTheyStand)
{
    // Laws 29 to 1000 leave two columns, #FL30 and #FL31. Both frames say "of,5", as 5 is the end
    // of the range.
    DataCSVDoc doc(nullptr, -1, 3, 5, 29, 1000, true);
    EXPECT_EQ(exported(doc), "#Data Type,Raw Amplitude Data\n"
                             "#The data section contains all data information about the scan\n" +
                                 expectedFrame(3, 5, 29, 31, true) + expectedFrame(4, 5, 29, 31, true) + "\n");
    // The first law is put back to 0 before the end is applied, so 40 to 10 gives the ten laws
    // #FL1 to #FL10 and not an empty range.
    DataCSVDoc outOfRange(nullptr, 0, 3, 4, 40, 10, true);
    EXPECT_NE(exported(outOfRange, "first.csv").indexOf("#Spec,Buckets,"), -1);
    EXPECT_NE(exported(outOfRange, "first.csv").indexOf(",FL, 10\n#FL1,"), -1)
        << "a first law past the end starts at 0";
}

TEST_F(DataCSVDocTest, anExportToTheEndReachesTheLastRecordedFrame)
{
    int frames = 0;
    unsigned planned = 0;
    {
        param::Transaction guard;
        frames = open.file->storage().frameCount();
        planned = open.file->config().encoders().frameQty.get().value();
        ASSERT_TRUE(open.file->config().encoders().setup.isEncoded());
    }
    ASSERT_EQ(frames, 301);
    // The encoders plan at least as many frames as were recorded, so an export to the end must
    // stop at the recorded count, not at the plan.
    ASSERT_GE(planned, unsigned(frames));
    // Starts at id 299 with an open end: ids 299 and 300 are written, numbered 300 and 301 of 301.
    DataCSVDoc doc(nullptr, 0, frames - 2, -1, 0, 1, true);
    EXPECT_EQ(exported(doc), "#Data Type,Raw Amplitude Data\n"
                             "#The data section contains all data information about the scan\n" +
                                 expectedFrame(frames - 2, frames, 0, 1, true) +
                                 expectedFrame(frames - 1, frames, 0, 1, true) + "\n");
}

TEST_F(DataCSVDocTest, aMissingScanWritesNoRowsRatherThanAnotherScansData)
{
    // The sample has one scan, so index 1 names none. The export still succeeds, but not even a
    // "#Frame" row is written, just the two head rows and the closing empty line.
    DataCSVDoc doc(nullptr, 1, 0, 2, 0, -1, false);
    EXPECT_EQ(exported(doc),
              "#Data Type,Amplitude\n#The data section contains all data information about the scan\n\n");
}

TEST_F(DataCSVDocTest, aRawExportReadsBackIntoTheSameSamples)
{
    QVector<signed short> written;
    DataCSVDoc doc(nullptr, 0, 42, 43, 7, 8, true);
    // During an export the vector collects the samples that are written; during an import it
    // receives those that are read.
    doc.setAmplitudeVector(&written);
    exported(doc, "reference.csv");
    ASSERT_FALSE(written.isEmpty());

    QVector<signed short> read;
    // The file holds a single column, so law 7 of the recording is column 0 here. The reader is
    // not set to raw: the data type row in the file decides how the numbers are understood.
    DataCSVDoc reader(nullptr, 0, 0, 1, 0, 1, false);
    reader.setAmplitudeVector(&read);
    EXPECT_TRUE(reader.importFromFile(path("reference.csv")));
    EXPECT_EQ(read, written);
}

TEST_F(DataCSVDocTest, theImportRefusesOldVersionsOtherTypesAndReadsOnlyAfterTheVersionRow)
{
    const struct
    {
        const char* name;
        // The zero byte case passes its length, because a QByteArray made from a plain literal
        // would end at the zero. The cell then counts up to the zero: "25" gives 4094. In the
        // other texts a cell that is no number, such as "last" or "x", is skipped, 40000 is held
        // at 32767, and the last row needs no line break. In "data first" the 100 stands in front
        // of the version row and is ignored.
        QByteArray text;
        bool ok;
        QVector<signed short> samples;
        // An empty text means that the log is not looked at.
        const char* logged;
    } cases[] = {
        {"current",
         "#CSV File Version,1.3\n#Data Type,Amplitude\n#FL1\n100,1\n50,2\nlast,3\n-50",
         true,
         {16376, 8188, -8188},
         ""},
        {"raw", "#CSV File Version,1.3\n#Data Type,Raw Amplitude Data\n12\n-7\n40000\nx\n", true, {12, -7, 32767}, ""},
        {"old",
         "#CSV File Version,1.2\n#Data Type,Amplitude\n100\n",
         false,
         {},
         "File version too old to be imported correctly"},
        {"other type",
         "#CSV File Version,1.3\n#Data Type,ViewData\n100\n",
         false,
         {},
         "File not in a know data format, can't be imported correctly"},
        {"no version", "#Data Type,Amplitude\n100\n50\n", false, {}, ""},
        {"data first", "100\n#CSV File Version,1.3\n50\n", true, {8188}, ""},
        {"zero byte", QByteArray("#CSV File Version,1.3\n25\0,junk\n", 29), true, {4094}, ""},
        {"non-finite", "#CSV File Version,1.3\ninf\nnan\n-inf\n", true, {32767, 0, -32768}, ""},
    };
    for (const auto& c : cases) {
        writeFile(path("in.csv"), c.text);
        // The 99 shows that the import empties the vector before filling it. It must be gone in
        // the refused cases too, whose expected samples are empty.
        QVector<signed short> read{99};
        DataCSVDoc reader(nullptr, 0, 0, 1, 0, 1, false);
        reader.setAmplitudeVector(&read);
        // Made anew for each case, so a message cannot be credited to a later one.
        test::ErrorLog log(HLogger::Error);
        EXPECT_EQ(reader.importFromFile(path("in.csv")), c.ok) << c.name;
        const std::string text = log.take();
        if (*c.logged)
            EXPECT_NE(text.find(c.logged), std::string::npos) << c.name << ": " << text;
        if (c.ok || c.samples.isEmpty())
            EXPECT_EQ(read, c.samples) << c.name;
    }
}

TEST_F(DataCSVDocTest, theImportReadsTheChosenColumnAndNeedsAVector)
{
    writeFile(path("in.csv"), "#CSV File Version,1.3\n1,2,100\n1,2\n1,2,50\n");
    QVector<signed short> read;
    // Column 2 is the third cell. The middle row has two cells and is passed over without a sample
    // and without failing the import.
    DataCSVDoc reader(nullptr, 0, 0, 1, 2, 3, false);
    reader.setAmplitudeVector(&read);
    EXPECT_TRUE(reader.importFromFile(path("in.csv")));
    EXPECT_EQ(read, (QVector<signed short>{16376, 8188}));
    // Without a vector there is nowhere to put the samples, and the import reports failure.
    DataCSVDoc without(nullptr);
    EXPECT_FALSE(without.importFromFile(path("in.csv")));
}

TEST_F(DataCSVDocTest, theImportRefusesOverlongLinesAndTooManySamples)
{
    QVector<signed short> read;
    test::ErrorLog log(HLogger::Error);
    // Three digits and maxLineBytes - 2 blanks make a line one byte over the limit, line break not
    // counted.
    writeFile(path("long.csv"),
              QByteArray("#CSV File Version,1.3\n100") + QByteArray(DataCSVDoc::maxLineBytes - 2, ' ') + "\n");
    DataCSVDoc reader(nullptr);
    reader.setAmplitudeVector(&read);
    EXPECT_FALSE(reader.importFromFile(path("long.csv")));

    // One blank fewer gives exactly maxLineBytes, which is still accepted. The blanks behind the
    // number do not change its value.
    writeFile(path("edge.csv"),
              QByteArray("#CSV File Version,1.3\n100") + QByteArray(DataCSVDoc::maxLineBytes - 3, ' ') + "\n");
    DataCSVDoc edge(nullptr);
    edge.setAmplitudeVector(&read);
    EXPECT_TRUE(edge.importFromFile(path("edge.csv")));
    EXPECT_EQ(read, QVector<signed short>{16376});

    QByteArray many = "#CSV File Version,1.3\n";
    // Two bytes for each row "0\n", and 32 to cover the version row.
    many.reserve(2 * (DataCSVDoc::maxSamples + 1) + 32);
    // The <= writes one row more than the limit allows.
    for (int i = 0; i <= DataCSVDoc::maxSamples; ++i)
        many += "0\n";
    writeFile(path("many.csv"), many);
    DataCSVDoc bounded(nullptr);
    bounded.setAmplitudeVector(&read);
    EXPECT_FALSE(bounded.importFromFile(path("many.csv")));
    // The import stops at the limit and does not let the vector grow past it, although it fails.
    EXPECT_LE(read.size(), DataCSVDoc::maxSamples);
}

namespace {

// A configuration file without recorded frames: the export falls back on the last frame its session delivered.
class DataCSVDocLastFrameTest : public csv::test::SampleFixture
{
protected:
    DataCSVDocLastFrameTest()
        : SampleFixture("plate.zudav", "csvLastFrame")
    {}

    // Three scans of 2 focal laws; scan i holds sample values 100 i + 10 law + bucket over i + 2 buckets.
    void deliverThreeScanFrame()
    {
        QByteArray bytes;
        // The blocks of the three scans are appended one behind the other, each with the total
        // count and its own index in its header.
        for (quint32 scan = 0; scan < 3; ++scan) {
            hcl::ScanHeader::Fields fields;
            fields.scanCount = 3;
            fields.scanIndex = scan;
            fields.beamCount = 2;
            fields.sampleCount = scan + 2;
            // The block is filled with zeros, so whatever is not written below, such as the beam
            // headers, stays zero.
            QByteArray block(int(hcl::ScanHeader::blockSize(2, scan + 2, 0)), '\0');
            hcl::ScanHeader::write(reinterpret_cast<uchar*>(block.data()), fields);
            // The samples begin behind the scan header and the headers of both beams.
            auto* samples =
                reinterpret_cast<qint16*>(block.data() + hcl::ScanHeader::size + 2 * hcl::ScanHeader::beamHeaderSize);
            // All buckets of one law lie together. For scan 1, law 1, bucket 2 the value is 100 +
            // 10 + 2 = 112, stored at index 1 * 3 + 2 = 5.
            for (quint32 law = 0; law < 2; ++law)
                for (quint32 s = 0; s < scan + 2; ++s)
                    samples[law * (scan + 2) + s] = qint16(100 * scan + 10 * law + s);
            bytes += block;
        }
        // A cast to a reference throws std::bad_cast if the session is of another type, so the
        // test fails here and not through a null pointer later.
        auto& session = dynamic_cast<session::Session&>(open.file->session());
        session.sendFrame(session::Frame(1, hcl::FrameData(bytes), &session));
    }
};

} // namespace

TEST_F(DataCSVDocLastFrameTest, everyScanOfTheFrameIsWrittenInOrderAndAMissingScanWritesNoRows)
{
    // Must come before the exports: the file has no recorded frames, so this frame is all they can
    // write.
    deliverThreeScanFrame();
    DataCSVDoc all(nullptr, -1, 0, 1, 0, -1, true);
    all.setFileId(fileId());
    ASSERT_TRUE(all.exportToFile(path("all.csv")));
    EXPECT_EQ(csv::test::rowsAfterHeader(fileBytes(path("all.csv"))),
              "#Data Type,Raw Amplitude Data\n#The data section contains all data information about the scan\n"
              "#Frame,1,of,1\n"
              "#Scan,1,of,3\n#Spec,Buckets,2,FL, 2\n#FL1,#FL2\n0,10\n1,11\n"
              "#Scan,2,of,3\n#Spec,Buckets,3,FL, 2\n#FL1,#FL2\n100,110\n101,111\n102,112\n"
              "#Scan,3,of,3\n#Spec,Buckets,4,FL, 2\n#FL1,#FL2\n200,210\n201,211\n202,212\n203,213\n"
              "\n");
    // With one scan chosen, the number after "of" is the end of the chosen range, as with frames:
    // "#Scan,2,of,2" here, but "of,3" when all are exported. Starting at law 1 leaves the single
    // column #FL2.
    DataCSVDoc second(nullptr, 1, 0, 1, 1, -1, true);
    second.setFileId(fileId());
    ASSERT_TRUE(second.exportToFile(path("second.csv")));
    EXPECT_NE(fileBytes(path("second.csv")).indexOf("#Scan,2,of,2\n#Spec,Buckets,3,FL, 1\n#FL2\n110\n111\n112\n\n"), -1)
        << fileBytes(path("second.csv")).constData();
    // The scans have the indexes 0 to 2, so 3 is the first that is missing.
    DataCSVDoc missing(nullptr, 3, 0, 1, 0, -1, true);
    missing.setFileId(fileId());
    ASSERT_TRUE(missing.exportToFile(path("missing.csv")));
    EXPECT_EQ(csv::test::rowsAfterHeader(fileBytes(path("missing.csv"))),
              "#Data Type,Raw Amplitude Data\n#The data section contains all data information about the scan\n\n");
}

TEST_F(DataCSVDocTest, anExportOverFramesTheFileLostIsRefusedWholeAndNamesTheFirstLostFrame)
{
    const qint64 frameSize = frameBytes(0).size();
    // Makes sure that half a frame, used for one of the cuts, lies well inside it.
    ASSERT_GT(frameSize, 1000);
    // Where a frame stands in the recording: a recorder's flush leaves its tables among the frames now and then, so
    // frames do not all follow one another from the header on.
    const QByteArray recorded = fileBytes(csv::test::sampleFile("plate.duzozi"));
    // Finds a frame by its bytes. Offsets below 32 would lie in the file's header, and a frame
    // that is not found gives -1, so both fail the check.
    const auto offsetOf = [&](int frame) {
        const qint64 at = recorded.indexOf(frameBytes(frame));
        EXPECT_GE(at, 32) << "frame " << frame << " is in the file";
        return at;
    };
    struct Case
    {
        const char* name;
        // How many bytes are left from the start of the file.
        qint64 kept;
        // Counted from 1: keeping ids 0 to 150 leaves 151 frames, so 152 is the first one lost.
        int firstLost;
        // The words of a file whose frames the bars count on lines of 100 (as a raster's namer says), or none.
        bool lines;
    };
    // As the scan bar and the file's "#Frame" rows count frames, from 1.
    const Case cases[] = {{"cut after frame 151", offsetOf(150) + frameSize, 152, false},
                          {"cut inside frame 152", offsetOf(151) + frameSize / 2, 152, false},
                          {"cut to the header", 32, 1, false},
                          {"cut after frame 151 of a file named by lines", offsetOf(150) + frameSize, 152, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString copy = path("copy.duzozi");
        // QFile::copy() does not overwrite, so the copy of the case before has to go first.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(csv::test::sampleFile("plate.duzozi"), copy));
        const config::test::OpenFile shortened(QStringLiteral("csvShortened"), QString());
        // Loaded while the file is still whole. The cut comes afterwards, so the program knows of
        // frames whose bytes are then gone.
        shortened.file->load(copy, true);
        if (c.lines)
            shortened.file->storage().setFrameNamer([](quint64 id) {
                return QStringLiteral("Index Frame %1, Scan Frame %2").arg(id / 100 + 1).arg(id % 100 + 1);
            });
        const QString named = c.lines ? QStringLiteral("Index Frame %1, Scan Frame %2")
                                            .arg((c.firstLost - 1) / 100 + 1)
                                            .arg((c.firstLost - 1) % 100 + 1)
                                      : QStringLiteral("frame %1").arg(c.firstLost);
        // Another program shortens the open file.
        ASSERT_TRUE(QFile::resize(copy, c.kept));

        const QString target = path("lost.csv");
        // Gives the target some content, so that a refused export can be seen to leave it alone.
        writeFile(target, "an older export");
        // The range starts with frames that can still be read in all cases but the header cut. The
        // export must be refused as a whole all the same, not end early.
        DataCSVDoc doc(nullptr, 0, 0, -1, 0, 1, true);
        doc.setFileId(shortened.file->objectName());
        doc.setTellsFailures(false);
        EXPECT_FALSE(doc.exportToFile(target));
        EXPECT_EQ(fileBytes(target), "an older export") << "nothing of the export is kept";
        EXPECT_EQ(doc.errorString().toStdString(),
                  QStringLiteral("The CSV file was not written: %1 of \"%2\" cannot be read any more. Another "
                                 "program shortened or changed the file while it was open; close it and open it "
                                 "again.")
                      .arg(named)
                      .arg(QFileInfo(copy).absoluteFilePath())
                      .toStdString());

        // The first lost frame alone, which a mapping would read as zeros.
        DataCSVDoc alone(nullptr, 0, c.firstLost - 1, c.firstLost, 0, 1, true);
        alone.setFileId(shortened.file->objectName());
        alone.setTellsFailures(false);
        EXPECT_FALSE(alone.exportToFile(target));
        EXPECT_EQ(fileBytes(target), "an older export");
        EXPECT_TRUE(alone.errorString().startsWith(QStringLiteral("The CSV file was not written: %1 of ").arg(named)))
            << qPrintable(alone.errorString());

        // The frames still in the file export as before.
        if (c.firstLost > 1) {
            // Cut to the header, the file has no frame left to export, hence the condition above.
            // In the other cases frames 1 and 2 lie far in front of the cut.
            DataCSVDoc kept(nullptr, 0, 0, 2, 0, 1, true);
            kept.setFileId(shortened.file->objectName());
            EXPECT_TRUE(kept.exportToFile(target));
        }
    }
}

// A recording whose frame ids leave gaps (a raster's lines, a scan started past the axis's origin): the export by
// recorded frames, as the sheet's dialog counts them, reaches every recorded frame in the order of their ids, and
// refuses one over the frames the file lost.
TEST_F(DataCSVDocTest, anExportByRecordedFramesReachesEveryFrameOfARecordingWithGapsInItsIds)
{
    const QString copy = path("gaps.duzozi");
    ASSERT_TRUE(QFile::copy(csv::test::sampleFile("plate.duzozi"), copy));
    // A copy takes over the permissions of its source, and a read-only sample could not be opened
    // for writing below.
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QList<quint64> ids;
    {
        // The inner block closes this storage before the copy is loaded, so the loaded file sees
        // the thinned index.
        Storage storage(copy, Storage::ReadWrite);
        // The reference leads to the storage's own index, so it is used just between locking and
        // unlocking.
        QHash<quint64, qint64>& index = storage.lockFrameIndex();
        // erase() returns the next entry, which keeps the iterator valid; advancing an erased one
        // would not. Ids 0 to 4 and 100 to 149 are dropped: 301 - 55 = 246 frames remain.
        for (auto it = index.begin(); it != index.end();)
            it = it.key() < 5 || (it.key() >= 100 && it.key() < 150) ? index.erase(it) : std::next(it);
        ids = index.keys();
        storage.unlockFrameIndex(true);
        storage.close(true);
    }
    // QHash keeps no order, while the export goes by rising ids.
    std::sort(ids.begin(), ids.end());
    ASSERT_EQ(ids.size(), 246);
    const config::test::OpenFile gaps(QStringLiteral("csvGaps"), QString());
    gaps.file->load(copy, true);
    // Gives the rows on success and the error text on failure, so one comparison shows either
    // outcome.
    const auto exportOf = [&](int first, int end, const char* name, bool* written = nullptr) {
        DataCSVDoc doc(nullptr, 0, first, end, 0, 1, true);
        // From here on first and end are positions among the recorded frames, not ids.
        doc.setCountsRecordedFrames(true);
        doc.setFileId(gaps.file->objectName());
        doc.setTellsFailures(false);
        const bool done = doc.exportToFile(path(name));
        if (written)
            *written = done;
        return done ? csv::test::rowsAfterHeader(fileBytes(path(name))) : doc.errorString().toUtf8();
    };
    const QByteArray head = "#Data Type,Raw Amplitude Data\n"
                            "#The data section contains all data information about the scan\n";
    QByteArray every = head;
    // The expected samples come from the complete recording by id, and k + 1 gives the number in
    // the "#Frame" row: id 5 is frame 1 of 246.
    for (int k = 0; k < ids.size(); ++k)
        every += expectedFrame(int(ids[k]), ids.size(), 0, 1, true, k + 1);
    EXPECT_EQ(exportOf(0, -1, "every.csv"), every + "\n");
    EXPECT_EQ(exportOf(0, ids.size(), "all.csv"), every + "\n") << "the dialog's whole range";
    // The 95th and 96th recorded frames stand on either side of the gap.
    EXPECT_EQ(exportOf(94, 96, "gap.csv"),
              head + expectedFrame(99, 96, 0, 1, true, 95) + expectedFrame(150, 96, 0, 1, true, 96) + "\n");

    // Another program shortens the file inside the frame of id 160: the first lost frame is named as the bar
    // counts it, and the frames in front of the cut still export.
    const qint64 frameSize = frameBytes(0).size();
    const qint64 cut = fileBytes(copy).indexOf(frameBytes(160)) + frameSize / 2;
    // Had the frame not been found, indexOf() would give -1 and the cut would be less than half a
    // frame, which this stops.
    ASSERT_GT(cut, frameSize);
    ASSERT_TRUE(QFile::resize(copy, cut));
    // Starts as true, so that the false expected below must come from the export.
    bool written = true;
    // Id 160 stands at position 105, inside the range 94 to 120. The message names it by its id
    // plus one, 161, not by its position.
    EXPECT_EQ(exportOf(94, 120, "lost.csv", &written).toStdString(),
              QStringLiteral("The CSV file was not written: frame 161 of \"%1\" cannot be read any more. Another "
                             "program shortened or changed the file while it was open; close it and open it again.")
                  .arg(QFileInfo(copy).absoluteFilePath())
                  .toStdString());
    EXPECT_FALSE(written);
    // Positions 0 and 1 are the ids 5 and 6, numbered 1 and 2.
    EXPECT_EQ(exportOf(0, 2, "kept.csv", &written),
              head + expectedFrame(5, 2, 0, 1, true, 1) + expectedFrame(6, 2, 0, 1, true, 2) + "\n");
    EXPECT_TRUE(written);
}

TEST_F(DataCSVDocTest, aViewsFrameIsNumberedAmongTheRecordedFramesAndAFrameNotRecordedIsRefused)
{
    const QString copy = path("gaps1.duzozi");
    ASSERT_TRUE(QFile::copy(csv::test::sampleFile("plate.duzozi"), copy));
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    {
        Storage storage(copy, Storage::ReadWrite);
        QHash<quint64, qint64>& index = storage.lockFrameIndex();
        // Leaves the ids 5 to 99 and 150 to 300, so an id and its place among the frames differ
        // throughout.
        for (auto it = index.begin(); it != index.end();)
            it = it.key() < 5 || (it.key() >= 100 && it.key() < 150) ? index.erase(it) : std::next(it);
        storage.unlockFrameIndex(true);
        storage.close(true);
    }
    const config::test::OpenFile gaps(QStringLiteral("csvGaps1"), QString());
    gaps.file->load(copy, true);
    const auto exportOf = [&](quint64 id, const char* name, bool* written) {
        // As a view asks for its frame: by id, the range of that id alone.
        DataCSVDoc doc(nullptr, 0, int(id), int(id) + 1, 0, 1, true);
        // The id picks the frame; its number in the rows is then its place among the recorded
        // frames.
        doc.setFrameId(id);
        doc.setFileId(gaps.file->objectName());
        doc.setTellsFailures(false);
        *written = doc.exportToFile(path(name));
        return *written ? csv::test::rowsAfterHeader(fileBytes(path(name))) : doc.errorString().toUtf8();
    };
    const QByteArray head = "#Data Type,Raw Amplitude Data\n"
                            "#The data section contains all data information about the scan\n";
    // The recorded frames 95 and 96 on either side of the gap, 1 the first one kept.
    const struct
    {
        quint64 id;
        // Id 300 comes after the 95 frames up to id 99 and is the 151st from id 150 on: 95 + 151 =
        // 246.
        int number;
    } cases[] = {{99, 95}, {150, 96}, {5, 1}, {300, 246}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        bool written = false;
        // The number stands on both sides of "of", since a range of one frame ends with that
        // frame.
        EXPECT_EQ(exportOf(c.id, "one.csv", &written),
                  head + expectedFrame(int(c.id), c.number, 0, 1, true, c.number) + "\n");
        EXPECT_TRUE(written);
    }
    // A frame the recording does not hold: refused in words, no file.
    for (const quint64 id : {quint64(120), quint64(0), quint64(301)}) {
        // 120 lies in the gap, 0 in front of the first kept id and 301 behind the last.
        SCOPED_TRACE(id);
        // Removed first, so a file found afterwards could just come from the refused export.
        QFile::remove(path("none.csv"));
        bool written = true;
        EXPECT_EQ(exportOf(id, "none.csv", &written).toStdString(),
                  QStringLiteral("The CSV file was not written: frame %1 was not recorded in \"%2\".")
                      .arg(id + 1)
                      .arg(QFileInfo(copy).absoluteFilePath())
                      .toStdString());
        EXPECT_FALSE(written);
        EXPECT_FALSE(QFile::exists(path("none.csv")));
    }
}

// A frame the file indexes whose bytes another program wrote over reads as no recorded frame: an export over it is
// refused in words that name it as the bars count it, rather than written without it, and leaves the old file whole.
TEST_F(DataCSVDocTest, anExportOverAFrameWhoseBytesAreDamagedIsRefusedAndNamesTheFrame)
{
    const QString copy = path("damaged.duzozi");
    QByteArray bytes = fileBytes(csv::test::sampleFile("plate.duzozi"));
    const qint64 at = bytes.indexOf(frameBytes(24));
    ASSERT_GE(at, 32);
    // Replaces 64 bytes by as many, so the file keeps its length and the other frames keep their
    // places. The damage hits the beginning of the frame with id 24.
    bytes.replace(int(at), 64, QByteArray(64, '\xff'));
    writeFile(copy, bytes);
    const config::test::OpenFile damaged(QStringLiteral("csvDamaged"), QString());
    // Here the bytes are changed before loading, unlike in the tests that shorten an open file.
    // Loading does not fail on them; the export finds the damage when it reads the frame.
    damaged.file->load(copy, true);
    struct Case
    {
        const char* name;
        int first;
        int end;
        bool countsRecorded;
        // Signed, so that -1 can mean that no single frame is asked for.
        qint64 frameId;
        bool lines;
    };
    // Each range includes id 24. No ids are missing in this copy, so positions and ids are the
    // same and the cases may mix both ways of counting.
    const Case cases[] = {
        {"the whole recording", 0, -1, false, -1, false},
        {"the frames around it, by recorded frames", 20, 30, true, -1, false},
        {"the frame alone, as a view asks for it", 24, 25, true, 24, false},
        {"the whole recording of a file named by lines", 0, -1, true, -1, true},
    };
    const QString target = path("damaged.csv");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every case, as the file stays open through all of them. The empty namer brings
        // back the plain "frame 25"; the other turns id 24 into "Index Frame 3, Scan Frame 5".
        damaged.file->storage().setFrameNamer(
            c.lines ? Storage::FrameNamer([](quint64 id) {
                return QStringLiteral("Index Frame %1, Scan Frame %2").arg(id / 10 + 1).arg(id % 10 + 1);
            })
                    : Storage::FrameNamer());
        writeFile(target, "an older export");
        DataCSVDoc doc(nullptr, 0, c.first, c.end, 0, 1, true);
        doc.setCountsRecordedFrames(c.countsRecorded);
        if (c.frameId >= 0)
            doc.setFrameId(quint64(c.frameId));
        doc.setFileId(damaged.file->objectName());
        doc.setTellsFailures(false);
        EXPECT_FALSE(doc.exportToFile(target));
        EXPECT_EQ(fileBytes(target), "an older export") << "nothing of the export is kept";
        EXPECT_EQ(doc.errorString().toStdString(),
                  QStringLiteral("The CSV file was not written: %1 of \"%2\" is damaged: its bytes do not have the "
                                 "form of a recorded frame.")
                      .arg(c.lines ? QStringLiteral("Index Frame 3, Scan Frame 5") : QStringLiteral("frame 25"))
                      .arg(QFileInfo(copy).absoluteFilePath())
                      .toStdString());
    }
    // The frames beside it export as before.
    DataCSVDoc kept(nullptr, 0, 22, 24, 0, 1, true);
    kept.setFileId(damaged.file->objectName());
    EXPECT_TRUE(kept.exportToFile(target));
    EXPECT_EQ(csv::test::rowsAfterHeader(fileBytes(target)),
              "#Data Type,Raw Amplitude Data\n#The data section contains all data information about the scan\n" +
                  expectedFrame(22, 24, 0, 1, true) + expectedFrame(23, 24, 0, 1, true) + "\n");
}

// A range of frames whose own frames the file lost is refused naming the first lost frame among them, not the first
// one the file lost in front of the range.
TEST_F(DataCSVDocTest, aRefusedRangeNamesTheFirstLostFrameWithinIt)
{
    const qint64 frameSize = frameBytes(0).size();
    const QByteArray recorded = fileBytes(csv::test::sampleFile("plate.duzozi"));
    // Id 150 is the last frame to stay whole; the cut is placed directly behind it.
    const qint64 at = recorded.indexOf(frameBytes(150));
    ASSERT_GE(at, 32);
    const QString copy = path("cut.duzozi");
    ASSERT_TRUE(QFile::copy(csv::test::sampleFile("plate.duzozi"), copy));
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const config::test::OpenFile shortened(QStringLiteral("csvCut"), QString());
    shortened.file->load(copy, true);
    // Frames from id 151 on (frame 152 as the bar counts) lie past the cut.
    ASSERT_TRUE(QFile::resize(copy, at + frameSize));
    const struct
    {
        const char* name;
        int first;
        int end;
        bool countsRecorded;
        // The first id that is both in the range and lost, plus one. From 199 on that is 199
        // itself, so 200; from 150 on the first frame is still whole and 151 is lost, so 152.
        int named;
    } cases[] = {
        {"a range behind the first lost frame", 199, 211, false, 200},
        {"the same range by recorded frames", 199, 211, true, 200},
        {"a range from its last whole frame on", 150, 160, true, 152},
        {"the last frame alone", 300, 301, true, 301},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataCSVDoc doc(nullptr, 0, c.first, c.end, 0, 1, true);
        // With no gaps in the ids both ways of counting pick the same frames, so the first two
        // cases must name the same one.
        doc.setCountsRecordedFrames(c.countsRecorded);
        doc.setFileId(shortened.file->objectName());
        doc.setTellsFailures(false);
        EXPECT_FALSE(doc.exportToFile(path("range.csv")));
        // No case writes this file, so it must be absent after each refusal, with no partial
        // export left behind.
        EXPECT_FALSE(QFile::exists(path("range.csv")));
        EXPECT_EQ(doc.errorString().toStdString(),
                  QStringLiteral("The CSV file was not written: frame %1 of \"%2\" cannot be read any more. Another "
                                 "program shortened or changed the file while it was open; close it and open it "
                                 "again.")
                      .arg(c.named)
                      .arg(QFileInfo(copy).absoluteFilePath())
                      .toStdString());
    }
}
