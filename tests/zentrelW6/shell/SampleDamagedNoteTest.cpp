// A recording whose frame in the middle another program wrote over, keeping the file's length (so it opens: only its
// first and last frames are checked then): with the bars on that frame, every view that shows one frame says on its
// picture that the frame is damaged, in the words the exports refuse it with, not nothing; on the frame beside it
// the views draw its echoes and say nothing. Over every shape of recording the program reads (a raster, where line
// 2's middle frame is damaged, one encoded line, frames counted in time), in a layout that holds a view of every kind
// that shows one frame.
#include "param/enums/EnumsInspection.h"
#include "sample/SampleMaker.h"
#include "zentrelW6/frame/LayoutContainerViewData2D.h"
#include "zentrelW6/shell/CutRasterKit.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace damagednote {

using namespace zor;
using shelltest::spin;
namespace raster = shelltest::raster;
using Setup = enums::Encoder::Setup;

// The recording of each encoder setup: a raster of three lines, one line of the plate's scan, and that line's frames
// counted in time.
class SampleDamagedNoteTest : public raster::OneFrameShapesWindow<SampleDamagedNoteTest>
{
protected:
    // The recording opened with 64 bytes of one frame from `within` bytes into it written over, its length kept:
    // line 2's middle frame of the raster, the middle one of the one-line recording; `beside` is the recorded frame
    // before it.
    void openDamaged(quint64& damaged, quint64& beside, int within = 0)
    {
        ASSERT_NO_FATAL_FAILURE(openShape(recorded, QStringLiteral("source.duzozi")));
        const raster::FrameIndex frames = raster::frameIndexOf(shelltest::fileWithId(window->fileId()));
        perLine = raster() ? frames.perLine : 1;
        ASSERT_GT(perLine, 0u);
        QList<quint64> ids;
        for (auto it = frames.offsets.cbegin(); it != frames.offsets.cend(); ++it)
            if (!raster() || it.key() / perLine == 1)
                ids.append(it.key());
        std::sort(ids.begin(), ids.end());
        ASSERT_GE(ids.size(), 3);
        damaged = ids.at(ids.size() / 2);
        beside = ids.at(ids.size() / 2 - 1);
        ASSERT_NO_FATAL_FAILURE(reopenWrittenOver(frames.offsets.value(damaged) + within));
    }

    // The recording opened with the first 64 bytes of the frame before the one at the file's end written over, its
    // length kept; `last` is the frame at the end, which the file loses once it is cut at `cut`. Neither is the first
    // or last frame, which the open checks, but on the one-line recording `last` is its last one: it is sound.
    void openDamagedBesideTheEnd(quint64& damaged, quint64& last, qint64& cut)
    {
        ASSERT_NO_FATAL_FAILURE(openShape(recorded, QStringLiteral("source.duzozi")));
        const raster::FrameIndex frames = raster::frameIndexOf(shelltest::fileWithId(window->fileId()));
        perLine = raster() ? frames.perLine : 1;
        ASSERT_GT(perLine, 0u);
        QList<quint64> byOffset = frames.offsets.keys();
        std::sort(byOffset.begin(), byOffset.end(),
                  [&](quint64 a, quint64 b) { return frames.offsets.value(a) < frames.offsets.value(b); });
        ASSERT_GE(byOffset.size(), 3);
        last = byOffset.last();
        damaged = byOffset.at(byOffset.size() - 2);
        ASSERT_EQ(damaged + 1, last) << "the two frames lie side by side on one line";
        cut = frames.offsets.value(last);
        ASSERT_NO_FATAL_FAILURE(reopenWrittenOver(frames.offsets.value(damaged)));
    }

    // The file open now, closed, with 64 bytes at `offset` written over as another program would, then open again.
    void reopenWrittenOver(qint64 offset)
    {
        const QString source = path;
        shelltest::closeEveryWindowAndFile();
        {
            QFile bytes(source);
            ASSERT_TRUE(bytes.open(QIODevice::ReadWrite));
            ASSERT_TRUE(bytes.seek(offset));
            ASSERT_EQ(bytes.write(QByteArray(64, '\xff')), 64);
        }
        ASSERT_NO_FATAL_FAILURE(openCopy(source, QStringLiteral("damaged.duzozi")));
    }

    QString openedPath() const
    {
        param::Transaction guard;
        return shelltest::fileWithId(window->fileId())->get().absoluteFilePath();
    }
};

TEST_P(SampleDamagedNoteTest, theOneFrameViewsSayAFrameWrittenOverIsDamagedInTheExportsWords)
{
    quint64 damaged = 0;
    quint64 beside = 0;
    ASSERT_NO_FATAL_FAILURE(openDamaged(damaged, beside));
    shown.collect();
    EXPECT_TRUE(shown.messages.isEmpty()) << "the open told " << shown.messages.value(0).text.toStdString();

    ASSERT_NO_FATAL_FAILURE(setBars(damaged));
    const QString words =
        sentence(damaged, QStringLiteral(" is damaged: its bytes do not have the form of a recorded frame"));
    for (HView* view : views) {
        EXPECT_TRUE(spin([&] { return view->missingFrameNote() == words; }, 15000))
            << "over the written-over " << frameName(damaged).toStdString() << " view type " << view->viewType()
            << " reads \"" << view->missingFrameNote().toStdString() << "\"";
        EXPECT_TRUE(raster::waitForNote(view, words))
            << "view type " << view->viewType() << " does not show \"" << words.toStdString()
            << "\" on its picture: " << raster::traceOf(raster::noteShown(view, words));
    }
    // An export of the A-scan there refuses the frame, naming it as the note does.
    LayoutContainerViewData2D* cell = nullptr;
    for (QObject* up = shelltest::viewOf<HAScan>(window)->widget(); up && !cell; up = up->parent())
        cell = qobject_cast<LayoutContainerViewData2D*>(up);
    ASSERT_NE(cell, nullptr);
    cell->saveRefAScanTo(copy.filePath(QStringLiteral("damaged.csv")));
    shown.collect();
    const QList<shelltest::Shown> told = shown.take([](const shelltest::Shown&) { return true; });
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(
        told.first().text.toStdString(),
        QStringLiteral("No reference A-scan was added.\nThe CSV file was not written: %1 of \"%2\" is damaged: its "
                       "bytes do not have the form of a recorded frame.")
            .arg(frameName(damaged), openedPath())
            .toStdString());

    // The frame beside it is whole: its echoes, and no words.
    ASSERT_NO_FATAL_FAILURE(setBars(beside));
    for (HView* view : views) {
        EXPECT_TRUE(spin([&] { return view->missingFrameNote().isEmpty(); }, 15000))
            << "beside the damaged frame view type " << view->viewType() << " reads \""
            << view->missingFrameNote().toStdString() << "\"";
        const QImage picture = raster::echoPicture(view);
        EXPECT_GT(raster::echoPixels(view, picture), 0)
            << "view type " << view->viewType() << " draws no echoes on " << frameName(beside).toStdString();
        const raster::NoteRead read = raster::noteOn(picture, raster::noteSurface(view)->font(), words);
        EXPECT_FALSE(read.drawn()) << "view type " << view->viewType()
                                   << " keeps the note on a whole frame: " << raster::traceOf(read);
    }
}

// A frame whose scan count still reads 1 but whose scan block's beam and sample counts another program wrote over:
// its block no longer fills the frame (as the open judges the first and last frames), and no view has an echo of it
// to draw. The views that show one frame call it damaged as they call a frame written over from its first byte, and
// the A-scan's export of it is refused in the same words, an older file at the path left as it was, where it wrote a
// file without data.
TEST_P(SampleDamagedNoteTest, aFrameWhoseScanBlockCountsAreWrittenOverIsDamagedAsWhenItsFirstBytesAre)
{
    quint64 damaged = 0;
    quint64 beside = 0;
    ASSERT_NO_FATAL_FAILURE(openDamaged(damaged, beside, 16));
    shown.collect();
    EXPECT_TRUE(shown.messages.isEmpty()) << "the open told " << shown.messages.value(0).text.toStdString();

    ASSERT_NO_FATAL_FAILURE(setBars(damaged));
    const QString words =
        sentence(damaged, QStringLiteral(" is damaged: its bytes do not have the form of a recorded frame"));
    for (HView* view : views) {
        EXPECT_TRUE(spin([&] { return view->missingFrameNote() == words; }, 15000))
            << "over the written-over " << frameName(damaged).toStdString() << " view type " << view->viewType()
            << " reads \"" << view->missingFrameNote().toStdString() << "\"";
        EXPECT_TRUE(raster::waitForNote(view, words))
            << "view type " << view->viewType() << " does not show \"" << words.toStdString()
            << "\" on its picture: " << raster::traceOf(raster::noteShown(view, words));
    }
    const QString csv = copy.filePath(QStringLiteral("ascan.csv"));
    const QByteArray older("older,file\n");
    {
        QFile out(csv);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(older), older.size());
    }
    shelltest::viewOf<HAScan>(window)->exportToCSV(csv);
    ASSERT_TRUE(spin(
        [&] {
            shown.collect();
            return !shown.messages.isEmpty();
        },
        10000))
        << "no box names the damaged frame";
    const QList<shelltest::Shown> told = shown.take([](const shelltest::Shown&) { return true; });
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().text.toStdString(),
              QStringLiteral("Error writing CSV file.\nThe CSV file was not written: %1 of \"%2\" is damaged: its "
                             "bytes do not have the form of a recorded frame.")
                  .arg(frameName(damaged), openedPath())
                  .toStdString());
    EXPECT_EQ(shelltest::bytesOf(csv), older) << "the older file was written over";
}

// A damaged frame beside one the file then lost (another program cut the file's end while it was open): each view
// that shows one frame names the lost frame as one that cannot be read any more, as the loss box does, and the
// damaged one beside it as damaged; neither is an empty picture without a word, on a raster as on one line.
TEST_P(SampleDamagedNoteTest, aFrameLostBesideADamagedOneIsToldInItsOwnWords)
{
    quint64 damaged = 0;
    quint64 last = 0;
    qint64 cut = 0;
    ASSERT_NO_FATAL_FAILURE(openDamagedBesideTheEnd(damaged, last, cut));
    shown.collect();
    EXPECT_TRUE(shown.messages.isEmpty()) << "the open told " << shown.messages.value(0).text.toStdString();
    ASSERT_TRUE(QFile::resize(path, cut));

    ASSERT_NO_FATAL_FAILURE(setBars(last));
    const QString lostWords = sentence(last, QStringLiteral(" cannot be read any more"));
    for (HView* view : views) {
        EXPECT_TRUE(spin([&] { return view->missingFrameNote() == lostWords; }, 15000))
            << "over the lost " << frameName(last).toStdString() << " view type " << view->viewType() << " reads \""
            << view->missingFrameNote().toStdString() << "\"";
        EXPECT_TRUE(raster::waitForNote(view, lostWords))
            << "view type " << view->viewType() << " does not show \"" << lostWords.toStdString()
            << "\" on its picture: " << raster::traceOf(raster::noteShown(view, lostWords));
    }
    // The loss box names the same frame.
    shown.collect();
    const QList<shelltest::Shown> told =
        shown.take(&raster::isLossBox);
    ASSERT_EQ(told.size(), 1);
    EXPECT_NE(told.first().text.indexOf(QStringLiteral("the first of them %1.").arg(frameName(last))), -1)
        << told.first().text.toStdString();

    ASSERT_NO_FATAL_FAILURE(setBars(damaged));
    const QString damagedWords =
        sentence(damaged, QStringLiteral(" is damaged: its bytes do not have the form of a recorded frame"));
    for (HView* view : views) {
        EXPECT_TRUE(spin([&] { return view->missingFrameNote() == damagedWords; }, 15000))
            << "over the written-over " << frameName(damaged).toStdString() << " view type " << view->viewType()
            << " reads \"" << view->missingFrameNote().toStdString() << "\"";
        EXPECT_TRUE(raster::waitForNote(view, damagedWords))
            << "view type " << view->viewType() << " does not show \"" << damagedWords.toStdString()
            << "\" on its picture: " << raster::traceOf(raster::noteShown(view, damagedWords));
    }
}

// Every shape of recording the encoders' setup names.
INSTANTIATE_TEST_SUITE_P(Recordings, SampleDamagedNoteTest, ::testing::Range(0, int(Setup::_E_COUNT)),
                         &raster::shapeName);

} // namespace damagednote
