// The A-scan's reference and export on the data file the build recorded: the beam of the hole under the master
// cursor becomes the grey reference, which stays where it was while the live trace follows another beam.
#include "views/class/HAScan.h"

#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/scan/SoundPath.h"
#include "hcl/FrameData.h"
#include "hcl/ScanBlock.h"
#include "hreports/csv/CSVDoc.h"
#include "layout/doc/StViewInfo.h"
#include "param/Transaction.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"
#include "sample/SampleMaker.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/SessionTestKit.h"
#include "session/ViewAppearance.h"
#include "storage/Storage.h"
#include "views/class/DataViewKit.h"
#include "views/class/HViewFrame.h"
#include "views/draw/AScanTraces.h"
#include "sample/SampleViewKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace zor;

namespace {

// Alpha is FF because pixels read from an RGB32 image come back opaque, and the comparisons are
// exact.
constexpr QRgb liveColour = 0xFF00FF00u;

int countOf(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

// The index and value of the largest sample.
QPair<int, int> peakOf(const QVector<signed short>& samples)
{
    // Starting below zero lets an all-zero beam answer index 0 and value 0, while an empty one
    // answers -1 for both. The strict comparison keeps the first of equal peaks: 0, 5, 9, 9 gives
    // index 2 and value 9.
    int at = -1;
    int value = -1;
    for (int i = 0; i < samples.size(); ++i) {
        if (samples[i] > value) {
            value = samples[i];
            at = i;
        }
    }
    return {at, value};
}

// Loads the recorded sample and shows it in an A-scan view whose live trace has a known,
// one-pixel-wide colour, so the tests can find the trace by exact pixel value. onBeam() moves the
// cursor and waits for the picture; storedBeam() supplies the samples to compare with.
class SampleAScanReferenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewAppearance.aScanLineColor = liveColour & 0xFFFFFFu;
        viewAppearance.aScanLineHighContrastColor = liveColour & 0xFFFFFFu;
        viewAppearance.aScanLineWidth = 1;
        ASSERT_TRUE(QFile::exists(sampletest::recordedSample()));
        open.file->load(sampletest::recordedSample(), true);
        frame = sampletest::playingFrame(*open.file, 1, 500, 400);
        ASSERT_NE(frame, nullptr);
        // Gives null if the frame shows another kind of view; the assertion then ends the set-up,
        // and the test body is skipped.
        view = dynamic_cast<HAScan*>(frame->view());
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override { viewAppearance = saved; }

    // The master cursor on that beam at the middle frame, and the picture once it has settled.
    QImage onBeam(int beam)
    {
        {
            // The inner block ends the transaction before the view is updated and events are
            // processed.
            param::Transaction guard;
            session::CursorPos* point = view->masterCursor()->point[0u];
            point->calculateFromUTPos(bucketOf(8.0), beam);
            point->setScanFrame(150);
            point->setIndexFrame(0);
            EXPECT_TRUE(guard.validateAndCommitOrCancel());
        }
        view->updateViewThreadSettings();
        return settled();
    }
    // Grabs the view about every 100 ms until two pictures in a row are equal and hold more than
    // 20 live pixels. The pixel count keeps a still but empty view from passing as settled. After
    // 20 seconds it returns the last picture without failing, so the caller's own checks have to
    // notice.
    QImage settled()
    {
        QElapsedTimer timer;
        timer.start();
        QImage before = picture();
        while (timer.elapsed() < 20000) {
            // The test occupies the GUI thread, so posted updates reach the view only when events
            // are processed here.
            QCoreApplication::processEvents();
            QThread::msleep(100);
            const QImage now = picture();
            if (now == before && countOf(now, liveColour) > 20)
                return now;
            before = now;
        }
        return before;
    }
    QImage picture() const { return view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    int bucketOf(double pathMm) const
    {
        param::Transaction guard;
        auto* scan = static_cast<config::Scan*>(open.file->config().scans().children().first());
        // Rounds to the nearest bucket, where a plain cast would cut the fraction off.
        return int(std::lround(config::SoundPath::of(*scan).bucketOfPath(pathMm)));
    }
    // The highest row of the colour in the columns about x, or the picture's height when it has none there.
    static int topOf(const QImage& image, QRgb colour, int x)
    {
        // Row 0 is the top, so the first match is the highest point. Two columns on either side
        // are searched as well, as the trace is thin. With no match the result is the image
        // height, below every real row: a "near" check then fails, while a "lower than" check
        // passes.
        for (int y = 0; y < image.height(); ++y)
            for (int dx = -2; dx <= 2; ++dx)
                if (x + dx >= 0 && x + dx < image.width() && image.pixel(x + dx, y) == colour)
                    return y;
        return image.height();
    }
    // Takes the samples from the file's storage rather than from the view, so what the view hands
    // out is compared with what was recorded.
    QVector<signed short> storedBeam(int beam, int frameNumber) const
    {
        QVector<signed short> samples;
        param::Transaction guard;
        HAScan::appendBeamSamples(hcl::FrameData(open.file->storage().readFrame(quint64(frameNumber)).toByteArray()), 0,
                                  beam, samples);
        return samples;
    }

    // Copied while the fixture is being constructed, before SetUp() changes the global colours and
    // line width, so that TearDown() can put them back.
    const ViewAppearance saved = viewAppearance;
    const config::test::OpenFile open{QStringLiteral("referenceSample"), QString()};
    // Declared after the open file, so it is destroyed first and the view never outlives the file
    // it shows.
    std::unique_ptr<HViewFrame> frame;
    HAScan* view = nullptr;
};

} // namespace

TEST_F(SampleAScanReferenceTest, theHolesBeamBecomesAGreyReferenceThatStaysWhenTheTraceMovesToTheOtherHole)
{
    const QList<sample::SampleMaker::Hole> holes = sample::SampleMaker::holes();
    // Both holes are indexed below, so a shorter list has to stop the test here.
    ASSERT_GE(holes.size(), 2);
    const QImage first = onBeam(holes[0].beam);
    QVector<signed short> reference;
    view->getRefAScanData(&reference);
    ASSERT_EQ(reference.size(), 256);
    EXPECT_EQ(reference, storedBeam(holes[0].beam, 150));
    const QPair<int, int> peak = peakOf(reference);
    const int hole1 = bucketOf(holes[0].pathMm);
    const int hole2 = bucketOf(holes[1].pathMm);
    EXPECT_NEAR(peak.first, hole1, 3);
    // Scales a raw sample to percent: 32752 is 200 %, so 16376 is 100 %.
    EXPECT_NEAR(peak.second * 200.0 / 32752.0, sample::SampleMaker::holeEchoPercent, 12.0);
    // The live trace rises at the first hole's column to its amplitude.
    const QPoint top1 = view->dataToScreen(peak.second, peak.first, false);
    EXPECT_NEAR(topOf(first, liveColour, top1.x()), top1.y(), 3);

    // Loading the samples and switching the reference on are separate steps; the picture is then
    // taken again on the same beam.
    view->loadRefAScan(reference);
    view->setReferenceAScan(true);
    const QImage shown = onBeam(holes[0].beam);
    // The grey trace lies on the live one: where it shows beside it, a live pixel is a few pixels away.
    int grey = 0;
    // Counts grey pixels with no live pixel in the 5 by 5 square around them. The total in grey
    // only explains a failure; that the grey trace is drawn at all is checked on the second
    // picture.
    int off = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != referenceTraceColor)
                continue;
            ++grey;
            bool near = false;
            // valid() skips neighbours outside the image, and both loops stop at the first live
            // pixel found.
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx)
                    near = shown.valid(x + dx, y + dy) && shown.pixel(x + dx, y + dy) == liveColour;
            off += near ? 0 : 1;
        }
    }
    EXPECT_EQ(off, 0) << grey;

    const QImage second = onBeam(holes[1].beam);
    QVector<signed short> live;
    view->getRefAScanData(&live);
    const QPair<int, int> peak2 = peakOf(live);
    EXPECT_NEAR(peak2.first, hole2, 3);
    const QPoint top2 = view->dataToScreen(peak2.second, peak2.first, false);
    // Live at the second hole, grey still at the first; neither rises at the other's hole.
    EXPECT_NEAR(topOf(second, liveColour, top2.x()), top2.y(), 3);
    // Uses the first hole's screen point again: the reference has to keep its place although the
    // cursor is now on another beam.
    EXPECT_NEAR(topOf(second, referenceTraceColor, top1.x()), top1.y(), 3);
    // More than 20 rows below the first peak means that the live trace has left that hole.
    EXPECT_GT(topOf(second, liveColour, top1.x()), top1.y() + 20);
    EXPECT_GT(topOf(second, referenceTraceColor, top2.x()), top2.y() + 20);
}

namespace {

// The messages posted for the user while it lives.
class SeenPosts : public zor::gui::MessagePresenter
{
public:
    // Registers itself as the presenter for the whole program. The destructor sets none rather
    // than the one before, so two of these must not overlap.
    SeenPosts() { zor::gui::MessageQueue::setPresenter(this); }
    ~SeenPosts() override { zor::gui::MessageQueue::setPresenter(nullptr); }
    QObject* activeModalDialog() const override { return nullptr; }
    int present(int, const QString& text, const QString&, const QString&) override
    {
        texts.append(text);
        // Answers at once, so no box opens and waits for a click.
        return zor::gui::MessageQueue::Ok;
    }
    QStringList texts;
};

} // namespace

TEST_F(SampleAScanReferenceTest, aReferenceFileThatCannotBeWrittenSaysWhereAndWhyAndAWrittenOneSaysNothing)
{
    onBeam(sample::SampleMaker::holes().first().beam);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The parent folders do not exist and the export does not create them, so opening the file
    // fails.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/reference.csv"));
    QVector<signed short> samples;
    // The caller tells the user why, in one box: the export posts none of its own.
    SeenPosts posted;
    const QString why = view->saveRefAScanFile(missing, &samples);
    // Gives a queued message the chance to reach the presenter; without it the empty list below
    // would prove little.
    QCoreApplication::processEvents();
    EXPECT_EQ(why, missing + QStringLiteral(": No such file or directory"));
    EXPECT_TRUE(posted.texts.isEmpty()) << qPrintable(posted.texts.value(0));
    EXPECT_FALSE(QFileInfo::exists(missing));

    const QString written = dir.filePath(QStringLiteral("reference.csv"));
    // Emptied so that the last check shows the successful export filled it.
    samples.clear();
    // An empty string means success; a failure returns the path and the reason.
    EXPECT_EQ(view->saveRefAScanFile(written, &samples), QString());
    EXPECT_TRUE(QFileInfo::exists(written));
    EXPECT_FALSE(samples.isEmpty());
}

TEST_F(SampleAScanReferenceTest, theReferenceCsvHoldsExactlyTheSamplesItHandsBackAndTheExportThePercentages)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    onBeam(hole.beam);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QVector<signed short> written;
    view->saveRefAScanToCSV(dir.filePath(QStringLiteral("reference.csv")), &written);
    const QVector<signed short> beam = storedBeam(hole.beam, 150);
    EXPECT_EQ(written, beam);
    QFile reference(dir.filePath(QStringLiteral("reference.csv")));
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
    const QByteArray raw = reference.readAll();
    EXPECT_NE(raw.indexOf("#Data Type,Raw Amplitude Data\n"), -1);
    // The header counts from one where the code counts from zero: frame 150 is written as 151, and
    // beam 0 would be FL1.
    EXPECT_NE(raw.indexOf("#Frame,151,of,151\n#Scan,1,of,1\n#Spec,Buckets,256,FL, 1\n#FL" +
                          QByteArray::number(hole.beam + 1) + "\n"),
              -1)
        << raw.left(600).constData();
    QByteArray rows;
    for (signed short s : beam)
        rows += QByteArray::number(s) + '\n';
    // The file has to end with one sample per line and a closing blank line, so extra or missing
    // rows at the end would show.
    EXPECT_TRUE(raw.endsWith(rows + '\n'));

    view->exportToCSV(dir.filePath(QStringLiteral("export.csv")));
    QFile exported(dir.filePath(QStringLiteral("export.csv")));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QByteArray percent = exported.readAll();
    EXPECT_NE(percent.indexOf("#Data Type,Amplitude\n"), -1);
    // The export writes the same samples as percentages with up to six significant digits, so
    // 16376 becomes 100.
    QByteArray percentRows;
    for (signed short s : beam)
        percentRows += QByteArray::number(double(s) * 200.0 / 32752.0, 'g', 6) + '\n';
    EXPECT_TRUE(percent.endsWith(percentRows + '\n'));

    {
        // Without a name the save dialog proposes the view type's name.
        const sampletest::ProposedCsvName dialog;
        // Called while the dialog helper above is alive, which afterwards holds the proposed name.
        view->exportToCSV();
        EXPECT_TRUE(dialog.name().endsWith(QStringLiteral("A-scan.csv"))) << dialog.name().toStdString();
    }
}
