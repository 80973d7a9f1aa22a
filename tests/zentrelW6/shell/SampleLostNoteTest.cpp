// A recording that another program cuts while it is open, of every shape the program reads (a raster, one encoded
// line, frames counted in time): with the bars on a frame the file lost, every view that shows one frame says on its
// picture that the frame cannot be read any more, the frame named as the loss message names it; on a frame the file
// kept the views draw its echoes and say nothing. The loss is told once in a box and writes no ERROR line. A
// recording stopped before its scan's end: past its last frame the views say the position holds no frame, in a
// raster's words or a one-line recording's; frames counted in time end where the bars end.
#include "param/enums/EnumsInspection.h"
#include "sample/SampleMaker.h"
#include "support/ErrorLog.h"
#include "zentrelW6/shell/CutRasterKit.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <iostream>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace lostnote {

using namespace zor;
using shelltest::spin;
namespace raster = shelltest::raster;
using Setup = enums::Encoder::Setup;

QStringList errorLinesOf(const std::string& log)
{
    QStringList errors;
    for (const QString& line : QString::fromStdString(log).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("ERROR")))
            errors << line;
    errors.removeDuplicates();
    return errors;
}

// The recording with only its first two thirds of frames, as one stopped before its scan's end stores them: the
// scan keeps its length, its later positions hold no frame.
QString stoppedEarlyOf(const QString& source, const QString& target, QString& failure)
{
    try {
        const Storage in(source, Storage::ReadOnly);
        Storage out(target, Storage::ReadWrite);
        const QHash<QString, QVariant> values = in.values();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            out.setValue(it.key(), it.value());
        QList<quint64> ids = in.frameIds();
        std::sort(ids.begin(), ids.end());
        for (int i = 0; i < ids.size() * 2 / 3; ++i)
            out.writeFrame(ids.at(i), in.readFrame(ids.at(i)).bytes());
        out.close(true);
    } catch (const zor::Exception& e) {
        failure = e.message();
        return QString();
    }
    return target;
}

class SampleLostNoteTest : public raster::OneFrameShapesWindow<SampleLostNoteTest>
{
protected:
    // Each shape, and a copy of it stopped before its scan's end.
    static void SetUpTestSuite()
    {
        OneFrameShapesWindow::SetUpTestSuite();
        for (const auto& [shape, made] : recorded)
            if (!made.isEmpty())
                stoppedEarly[shape] =
                    stoppedEarlyOf(made, folder->filePath(QStringLiteral("early%1.duzozi").arg(shape)), failure);
    }
    static void TearDownTestSuite()
    {
        OneFrameShapesWindow::TearDownTestSuite();
        stoppedEarly.clear();
    }

    // A copy of the recording of the test's shape, open in a real window with its views that show one frame there.
    void open(const std::map<int, QString>& made = recorded)
    {
        shown.install();
        ASSERT_NO_FATAL_FAILURE(openShape(made, QStringLiteral("cut.duzozi")));
    }

    // The frame the view's cursor names, as the view reads it.
    qint64 frameOf(HView* view) const
    {
        param::Transaction guard;
        session::Cursor* master =
            static_cast<session::Session&>(file()->session()).cursorByName(view->masterCursorName());
        if (!master || master->pointQty.get().value() == 0)
            return -1;
        const session::CursorPos* point = master->point[0u];
        return qint64(point->indexFrame()) * qint64(perLine) + point->scanFrame();
    }
    // The views that show the frame the bars name.
    QList<HView*> onFrame(quint64 id) const
    {
        QList<HView*> following;
        for (HView* view : views)
            if (frameOf(view) == qint64(id))
                following.append(view);
            else
                std::cout << "view type " << view->viewType() << " stays on frame " << frameOf(view) + 1
                          << " where the bars name " << id + 1 << "\n";
        return following;
    }
    // Every one-frame view of the layout follows the bars, on every shape (a time-based recording's too).
    void expectEveryViewFollows(const QList<HView*>& following) const
    {
        EXPECT_EQ(following.size(), views.size()) << "one-frame views that follow the bars";
    }
    QList<shelltest::Shown> lossBoxes() { return raster::lossBoxesAmong(shown); }

    static inline std::map<int, QString> stoppedEarly;
};

TEST_P(SampleLostNoteTest, theOneFrameViewsSayAFrameTheFileLostCannotBeReadAndDrawAKeptOne)
{
    ASSERT_NO_FATAL_FAILURE(open());
    const raster::FrameIndex frames = raster::frameIndexOf(file());
    if (raster())
        perLine = frames.perLine;
    ASSERT_GT(perLine, 0u);
    // The frames as the file places them; the cut keeps the first two thirds of them.
    QList<quint64> inFile = frames.offsets.keys();
    std::sort(inFile.begin(), inFile.end(),
              [&](quint64 a, quint64 b) { return frames.offsets.value(a) < frames.offsets.value(b); });
    ASSERT_GE(inFile.size(), 6);
    const int keptCount = inFile.size() * 2 / 3;
    const qint64 cut = frames.offsets.value(inFile.at(keptCount));
    const QList<quint64> kept = inFile.mid(0, keptCount);
    QList<quint64> lost = inFile.mid(keptCount);
    std::sort(lost.begin(), lost.end());
    const quint64 lostFrame = lost.at(lost.size() / 2);
    const quint64 keptFrame = kept.at(kept.size() / 2);
    const quint64 firstLost = lost.first();

    // The sound frame drawn before the cut, as the user sees it before another program cuts the file.
    ASSERT_NO_FATAL_FAILURE(setBars(keptFrame));
    const QList<HView*> following = onFrame(keptFrame);
    ASSERT_NO_FATAL_FAILURE(expectEveryViewFollows(following));
    for (HView* view : following)
        ASSERT_GT(raster::echoPixels(view, raster::echoPicture(view)), 0)
            << "view type " << view->viewType() << " draws no echoes on " << frameName(keptFrame).toStdString();
    ASSERT_TRUE(QFile::resize(path, cut));
    zor::test::ErrorLog log(HLogger::Info);

    ASSERT_NO_FATAL_FAILURE(setBars(lostFrame));
    // A sentence starting with a capital: "Frame 151 cannot ..." where the loss box reads "the first of them frame".
    QString words = frameName(lostFrame) + QStringLiteral(" cannot be read any more");
    words[0] = words[0].toUpper();
    EXPECT_EQ(onFrame(lostFrame), following);
    for (HView* view : following) {
        EXPECT_TRUE(spin([&] { return view->missingFrameNote() == words; }, 15000))
            << "over the lost " << frameName(lostFrame).toStdString() << " view type " << view->viewType()
            << " reads \"" << view->missingFrameNote().toStdString() << "\"";
        EXPECT_TRUE(raster::waitForNote(view, words))
            << "view type " << view->viewType() << " does not show \"" << words.toStdString()
            << "\" on its picture: " << raster::traceOf(raster::noteShown(view, words));
    }
    ASSERT_TRUE(spin([&] { return !lossBoxes().isEmpty(); }, 15000))
        << "no box tells the loss at " << frameName(lostFrame).toStdString();
    const QList<shelltest::Shown> told = lossBoxes();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().text.toStdString(),
              QStringLiteral("\"%1\" changed on disk: another program made it shorter while it was open, and %2 of its "
                             "%3 frames cannot be read any more, the first of them %4. Close the file and open it "
                             "again.")
                  .arg(path)
                  .arg(lost.size())
                  .arg(inFile.size())
                  .arg(frameName(firstLost))
                  .toStdString());

    // The frame the file kept: its echoes, and no words.
    ASSERT_NO_FATAL_FAILURE(setBars(keptFrame));
    EXPECT_EQ(onFrame(keptFrame), following);
    for (HView* view : following) {
        EXPECT_TRUE(spin([&] { return view->missingFrameNote().isEmpty(); }, 15000))
            << "over the kept " << frameName(keptFrame).toStdString() << " view type " << view->viewType()
            << " reads \"" << view->missingFrameNote().toStdString() << "\"";
        const QImage picture = raster::echoPicture(view);
        EXPECT_GT(raster::echoPixels(view, picture), 0)
            << "view type " << view->viewType() << " draws no echoes on " << frameName(keptFrame).toStdString();
        const raster::NoteRead read = raster::noteOn(picture, raster::noteSurface(view)->font(), words);
        EXPECT_FALSE(read.drawn()) << "view type " << view->viewType()
                                   << " keeps the note on a kept frame: " << raster::traceOf(read);
    }
    EXPECT_EQ(lossBoxes().size(), 1) << "the loss is told once";
    const QStringList errors = errorLinesOf(log.take());
    EXPECT_TRUE(errors.isEmpty()) << errors.size() << " ERROR lines:\n"
                                  << qPrintable(errors.mid(0, 8).join(QLatin1Char('\n')));
    shown.take(&raster::isLossBox);
}

TEST_P(SampleLostNoteTest, theOneFrameViewsSayAPositionTheRecordingStoppedBeforeHoldsNoFrame)
{
    ASSERT_NO_FATAL_FAILURE(open(stoppedEarly));
    QList<quint64> held;
    {
        Storage reader(path, Storage::ReadOnly);
        held = reader.frameIds();
    }
    std::sort(held.begin(), held.end());
    ASSERT_FALSE(held.isEmpty());
    if (raster())
        perLine = raster::frameIndexOf(file()).perLine;
    // The bars' last position: past the last frame held on an encoded scan, which keeps its length; the last frame
    // of frames counted in time, which the bars count.
    QDoubleSpinBox* scanBar = raster::barNamed(window, QStringLiteral("Scan Frame"));
    ASSERT_NE(scanBar, nullptr);
    const quint64 lastLine = raster() ? held.last() / perLine : 0;
    const quint64 last = lastLine * perLine + quint64(scanBar->maximum()) - 1;
    const bool encoded = GetParam() != Setup::TIME_BASED;
    ASSERT_EQ(std::binary_search(held.cbegin(), held.cend(), last), !encoded)
        << "the bars' last position " << last + 1 << ", the last frame held " << held.last() + 1;
    ASSERT_NO_FATAL_FAILURE(setBars(last));
    const QList<HView*> following = onFrame(last);
    ASSERT_NO_FATAL_FAILURE(expectEveryViewFollows(following));
    QString words;
    if (encoded) {
        const int frame = int(raster() ? last % perLine : last);
        const QString at = raster::notRecordedNote(file(), int(lastLine), frame).section(QLatin1Char(' '), -2);
        words = raster() ? QStringLiteral("Line %1 recorded no frame at %2").arg(lastLine + 1).arg(at)
                         : QStringLiteral("No frame was recorded at %1").arg(at);
    }
    for (HView* view : following) {
        if (words.isEmpty()) {
            EXPECT_TRUE(spin([&] { return view->missingFrameNote().isEmpty(); }, 15000))
                << "view type " << view->viewType() << " reads \"" << view->missingFrameNote().toStdString()
                << "\" over the last frame";
            EXPECT_GT(raster::echoPixels(view, raster::echoPicture(view)), 0)
                << "view type " << view->viewType() << " draws no echoes on the last frame";
            continue;
        }
        EXPECT_TRUE(spin([&] { return view->missingFrameNote() == words; }, 15000))
            << "past the recording's end view type " << view->viewType() << " reads \""
            << view->missingFrameNote().toStdString() << "\"";
        EXPECT_TRUE(raster::waitForNote(view, words))
            << "view type " << view->viewType() << " does not show \"" << words.toStdString()
            << "\" on its picture: " << raster::traceOf(raster::noteShown(view, words));
    }
}

// Every shape of recording the encoders' setup names.
INSTANTIATE_TEST_SUITE_P(Recordings, SampleLostNoteTest, ::testing::Range(0, int(Setup::_E_COUNT)), &raster::shapeName);

} // namespace lostnote
