#pragma once

// Raster recordings that another program cuts or damages: the suites' window over a recording made once, the
// file's frame index as it was written, a copy whose first frame's bytes are written over, and what the views that
// show one frame (the A-scan, the sectorial or linear view, the NCS view) paint over a frame they cannot show: the
// note's words as the user sees them on the view's picture.
#include "param/enums/EnumsInspection.h"
#include "sample/SampleMaker.h"
#include "session/ViewAppearance.h"
#include "views/class/HNCSScan.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/class/hslscan/SectorialScanView.h"
#include "zentrelW6/shell/RasterKit.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

namespace zor::shelltest::raster {

// A box that told the user a frame the file lost.
inline bool isLossBox(const Shown& message)
{
    return message.title == QStringLiteral("Error reading file");
}

// The boxes that told a lost frame, among what the user was shown so far (left in the catcher).
inline QList<Shown> lossBoxesAmong(UnexpectedMessages& shown)
{
    shown.collect();
    QList<Shown> found;
    for (const Shown& message : shown.messages)
        if (isLossBox(message))
            found.append(message);
    return found;
}

// A raster recorded once for the suite `Suite` in the layout of the A-scan, the sectorial view, the C-scan and the
// merged C-scan; a copy of it opened in a real main window for each test. The suite records it in its
// SetUpTestSuite through recordOnce.
template <class Suite, class Base = ::testing::Test>
class CutRasterWindow : public Window<Base>
{
protected:
    static void recordOnce(const Raster& raster)
    {
        folder = new QTemporaryDir;
        dataPath = record(folder->path(), QStringLiteral("raster"), raster,
                          QStringLiteral(":/layouts/1pa/1PAV_1AH_1CH_1MCH.xml"), failure);
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    // A fresh copy of the suite's recording (or of another made from it) named `name`, open in the window.
    void openRecorded(const QString& name, const QString& source = QString(),
                      const char* what = "the layout's merged C-scan and A-scan")
    {
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        this->openCopy(
            source.isEmpty() ? dataPath : source, name, [] { return true; }, what);
    }
    // A copy of `source`, a recording whose frames another program damaged, opened as `name`: the open tells the
    // damage in a box of its own (the suite of bad input checks its words), which is taken from the catcher into
    // `told`.
    void openDamaged(const QString& name, const QString& source, QList<Shown>* told = nullptr)
    {
        ASSERT_NO_FATAL_FAILURE(openRecorded(name, source, "the damaged raster's merged C-scan and A-scan"));
        ASSERT_TRUE(spin(
            [&] {
                this->shown.collect();
                return !this->shown.messages.isEmpty();
            },
            10000))
            << "the open tells the damage";
        const QList<Shown> taken = this->shown.take(
            [](const Shown& m) { return m.text.contains(QLatin1String("is a damaged data file")); });
        if (told)
            *told = taken;
    }
    // The boxes that told a lost frame, among what the user was shown so far (left in the catcher).
    QList<Shown> lossBoxes() { return lossBoxesAmong(this->shown); }
    static bool isLossBox(const Shown& message) { return raster::isLossBox(message); }

    static inline QTemporaryDir* folder = nullptr;
    static inline QString dataPath;
    static inline QString failure;
};

// The open recording's frames as its index places them: frame q x perLine + k is scan frame k of line q.
struct FrameIndex
{
    QString path;
    quint64 perLine = 0;
    qint64 frameSize = 0;
    QHash<quint64, qint64> offsets;

    // The frame as the bars count it.
    QString name(quint64 id) const
    {
        return QStringLiteral("Index Frame %1, Scan Frame %2").arg(id / perLine + 1).arg(id % perLine + 1);
    }
    // The last recorded frame of that line (counted from 0) and the lowest offset of the line's frames; false when
    // the line recorded none.
    bool lastOfLine(quint64 line, quint64& last, qint64& lowestOffset) const
    {
        bool found = false;
        lowestOffset = std::numeric_limits<qint64>::max();
        for (auto it = offsets.cbegin(); it != offsets.cend(); ++it)
            if (it.key() / perLine == line) {
                lowestOffset = std::min(lowestOffset, it.value());
                if (!found || it.key() > last)
                    last = it.key();
                found = true;
            }
        return found;
    }
};

// The index of the file open in the window, read through a reader of its own.
inline FrameIndex frameIndexOf(config::File* file)
{
    FrameIndex frames;
    {
        param::Transaction guard;
        frames.path = file->get().absoluteFilePath();
        frames.perLine = file->config().encoders().scanAxis.frameQty.get().value();
    }
    Storage reader(frames.path, Storage::ReadOnly);
    frames.frameSize = reader.readFrame(reader.frameIds().first()).size();
    frames.offsets = reader.lockFrameIndex();
    reader.unlockFrameIndex(false);
    return frames;
}

// Writes `target`: the recording `source` with 64 bytes of its first frame (the lowest id), or of its last (the
// highest) when `last`, from `within` bytes into it written over by 0xff (at 0 bytes no record starts with; at 16 its
// scan block's beam and sample counts, its scan count kept), read from the file's own index (its offset at byte 24,
// then a count and entries of id and offset, big-endian), not through the program's reader.
inline void writeWithFrameDamaged(const QString& source, const QString& target, bool last, int within = 0)
{
    QByteArray bytes;
    {
        QFile in(source);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        bytes = in.readAll();
    }
    ASSERT_GT(bytes.size(), 32);
    const qint64 indexAt = qFromBigEndian<qint64>(bytes.constData() + 24);
    ASSERT_GT(indexAt, 0);
    ASSERT_LT(indexAt + 4, bytes.size());
    const quint32 count = qFromBigEndian<quint32>(bytes.constData() + indexAt);
    ASSERT_LE(indexAt + 4 + qint64(count) * 16, bytes.size());
    qint64 picked = -1;
    qint64 offset = -1;
    for (quint32 i = 0; i < count; ++i) {
        const char* entry = bytes.constData() + indexAt + 4 + 16 * qint64(i);
        const qint64 id = qFromBigEndian<qint64>(entry);
        if (picked < 0 || (last ? id > picked : id < picked)) {
            picked = id;
            offset = qFromBigEndian<qint64>(entry + 8);
        }
    }
    ASSERT_GE(offset, 0);
    ASSERT_LT(offset + within + 64, indexAt);
    bytes.replace(int(offset + within), 64, QByteArray(64, '\xff'));
    QFile out(target);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(bytes), bytes.size());
}

inline void writeWithFirstFrameDamaged(const QString& source, const QString& target, int within = 0)
{
    writeWithFrameDamaged(source, target, false, within);
}

// A recording without an encoder, written at `target`: the one-line recording's frames, id after id, under a stored
// set-up that counts them in time, as the recorder stores frames it takes without one. Empty, with `failure` set,
// when it cannot be made.
inline QString timeBasedCopyOf(const QString& oneLine, const QString& target, QString& failure)
{
    using Setup = enums::Encoder::Setup;
    if (!QFile::copy(oneLine, target)) {
        failure = QStringLiteral("cannot copy the one-line recording");
        return QString();
    }
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    try {
        Storage storage(target, Storage::ReadWrite);
        QString config = QString::fromUtf8(storage.value(QStringLiteral("config")).toByteArray());
        const QRegularExpression encoded(
            QStringLiteral("(<setup\\b[^>]*leafValue=\")%1(\")")
                .arg(QRegularExpression::escape(Setup::strings.at(Setup::SCAN_AXIS_ONLY))));
        if (config.count(encoded) != 1) {
            failure = QStringLiteral("the one-line recording's set-up names no single encoder setup");
            return QString();
        }
        config.replace(encoded, QStringLiteral("\\1%1\\2").arg(Setup::strings.at(Setup::TIME_BASED)));
        storage.setValue(QStringLiteral("config"), config.toUtf8());
        storage.close(true);
    } catch (const zor::Exception& e) {
        failure = e.message();
        return QString();
    }
    return target;
}

// The words a one-frame view shows over a scan frame (counted from 0) its line (counted from 0) did not record: the
// line as the bars count it, the frame's scan position in millimetres.
inline QString notRecordedNote(config::File* file, int line, int frame)
{
    param::Transaction guard;
    const config::EncodersConfig::Encoder& scan = file->config().encoders().scanAxis;
    const double at = scan.firstFramePos.get().value() + frame * scan.step.get().value();
    return QStringLiteral("Line %1 recorded no frame at %2 mm").arg(line + 1).arg(at, 0, 'f', 2);
}

// The views that show one frame on their picture and tell in a note a frame they cannot show.
inline bool showsOneFrame(HView* view)
{
    return dynamic_cast<HAScan*>(view) || dynamic_cast<view::HSLScan*>(view) || dynamic_cast<HNCSScan*>(view);
}

// The window's views that show one frame.
inline QList<HView*> oneFrameViews(QWidget* window)
{
    QList<HView*> views;
    for (HView* view : viewsOf<HView>(window))
        if (showsOneFrame(view))
            views.append(view);
    return views;
}

// The widget the view paints its note on: the sectorial or linear view's scene, else the view's own widget.
inline QWidget* noteSurface(HView* view)
{
    if (auto* sectorial = dynamic_cast<view::HSLScan*>(view); sectorial && sectorial->graphicsView())
        return sectorial->graphicsView()->viewport();
    return view->widget();
}

// How a note's words read on a view's picture: the words rendered alone in the view's bold font, centred where the
// view centres its note; the pixels those glyphs cover whole (`glyphs`) and how many of them the picture shows
// white (`lit`); the pixels of the note's box away from every glyph (`ground`) and how many of them it shows dark,
// as the note's box darkens whatever lies under it (`dark`); the pixels of the box no glyph touches that it shows
// white, as a glyph of other words would (`stray`).
struct NoteRead
{
    int glyphs = 0;
    int lit = 0;
    int ground = 0;
    int dark = 0;
    int stray = 0;
    // The words stand there, white on the note's dark box, glyph for glyph: the view draws them with the same font
    // and rasteriser, so the picture matches the rendering but for a pixel or two (another digit misses more).
    bool drawn() const
    {
        return glyphs > 20 && lit >= glyphs - 2 && ground > 0 && dark * 100 >= ground * 99 && stray <= 2;
    }
};

// "glyphs 412, lit 30; ground 900, dark 120": a failure's trace.
inline std::string traceOf(const NoteRead& read)
{
    return QStringLiteral("glyphs %1, lit %2; ground %3, dark %4; stray %5")
        .arg(read.glyphs)
        .arg(read.lit)
        .arg(read.ground)
        .arg(read.dark)
        .arg(read.stray)
        .toStdString();
}

inline NoteRead noteOn(const QImage& picture, const QFont& font, const QString& words)
{
    NoteRead read;
    if (picture.isNull() || words.isEmpty())
        return read;
    QFont bold = font;
    bold.setBold(true);
    const QRect box = HView::noteBox(bold, picture.width(), picture.height(), words) & picture.rect();
    QImage alone(picture.size(), QImage::Format_ARGB32);
    alone.fill(Qt::transparent);
    {
        QPainter painter(&alone);
        painter.setFont(bold);
        painter.setPen(Qt::white);
        painter.drawText(HView::noteBox(bold, picture.width(), picture.height(), words),
                         Qt::AlignCenter | Qt::TextWordWrap, words);
    }
    const auto covered = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < alone.width() && y < alone.height() && qAlpha(alone.pixel(x, y)) > 0;
    };
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb shown = picture.pixel(x, y);
            const int darkest = std::min({qRed(shown), qGreen(shown), qBlue(shown)});
            const int brightest = std::max({qRed(shown), qGreen(shown), qBlue(shown)});
            const int coverage = qAlpha(alone.pixel(x, y));
            if (coverage >= 224) {
                ++read.glyphs;
                read.lit += darkest >= 192 ? 1 : 0;
                continue;
            }
            read.stray += coverage == 0 && darkest >= 192 ? 1 : 0;
            bool nearGlyph = false;
            for (int dy = -2; dy <= 2 && !nearGlyph; ++dy)
                for (int dx = -2; dx <= 2 && !nearGlyph; ++dx)
                    nearGlyph = covered(x + dx, y + dy);
            if (nearGlyph)
                continue;
            ++read.ground;
            read.dark += brightest <= 96 ? 1 : 0;
        }
    return read;
}

// The view's picture as the X server shows it, where it paints its note.
inline QImage notePicture(HView* view)
{
    return onScreen(noteSurface(view));
}

// How those words read on the view's picture as the screen shows it now.
inline NoteRead noteShown(HView* view, const QString& words)
{
    QWidget* surface = noteSurface(view);
    return surface ? noteOn(onScreen(surface), surface->font(), words) : NoteRead();
}

// Waits until the view's picture shows those words as its note.
inline bool waitForNote(HView* view, const QString& words, int ms = 15000)
{
    return spin(
        [&] {
            QCoreApplication::processEvents();
            return noteShown(view, words).drawn();
        },
        ms);
}

// What of a one-frame view's picture draws the frame's echoes: the A-scan's pixels in its trace's colour (more than
// half its width when it draws a trace), the sectorial or linear view's pixels in the loud colours of its palette.
inline int echoPixels(HView* view, const QImage& picture)
{
    if (dynamic_cast<HAScan*>(view)) {
        const int n = countColour(picture, QRgb(viewAppearance.aScanLineColor));
        return n > picture.width() / 2 ? n : 0;
    }
    return loudPixels(view, picture);
}

// The view's picture where it paints its note once it draws echoes and stands still (two grabs a while apart agree,
// the view is not drawing).
inline QImage echoPicture(HView* view)
{
    spin(
        [&] {
            QCoreApplication::processEvents();
            return echoPixels(view, notePicture(view)) > 0;
        },
        15000);
    stillPicture(view);
    return notePicture(view);
}

// The layout of a view of every kind that shows one frame: the sectorial view, the A-scan and the non-corrected
// sectorial view, the last two of the sectorial view's cursor.
inline const char* const oneFrameLayoutXml = R"(<ViewLayout version="1" name="PA-A-NCS" desc="">
    <window>
        <sheet>
            <col width="50">
                <view id="1" type="sscan" height="100" scanid="0">
                    <cursor type="angular" id="1"/>
                </view>
            </col>
            <col width="50">
                <view id="2" type="ascan" height="50" scanid="0" datacursor="1">
                    <cursor type="gate" id="2"/>
                </view>
                <view id="3" type="ncsscan" height="50" scanid="0" datacursor="1"/>
            </col>
        </sheet>
    </window>
</ViewLayout>
)";

// The layout of the one-frame views written to that file; false when it cannot be.
inline bool writeOneFrameLayout(const QString& path)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(oneFrameLayoutXml) > 0;
}

// A recording of each shape the program reads, by encoder setup (a raster of three lines, one encoded line of the
// plate's scan, that line's frames counted in time), made once for the suite `Suite` in the layout of the one-frame
// views; a copy of the test's shape opened in a real main window, and the bars set on a frame as a user sets them.
template <class Suite>
class OneFrameShapesWindow : public ::testing::TestWithParam<int>
{
protected:
    using Setup = enums::Encoder::Setup;

    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        const QString layout = folder->filePath(QStringLiteral("layout.xml"));
        if (!writeOneFrameLayout(layout)) {
            failure = QStringLiteral("cannot write the layout");
            return;
        }
        recorded[Setup::SCAN_AND_INDEX_AXES] = record(folder->path(), QStringLiteral("raster"), threeLines(), layout,
                                                      failure);
        sample::SampleMaker::Setup setup = sample::SampleMaker::plateSetup();
        setup.layoutPath = layout;
        sample::SampleMaker maker(folder->path(), QStringLiteral("line"), setup);
        try {
            maker.make();
            recorded[Setup::SCAN_AXIS_ONLY] = maker.dataPath();
        } catch (const zor::Exception& e) {
            failure = e.message();
            return;
        }
        recorded[Setup::TIME_BASED] =
            timeBasedCopyOf(maker.dataPath(), folder->filePath(QStringLiteral("timed.duzozi")), failure);
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
        recorded.clear();
    }
    void TearDown() override
    {
        shown.expectNone();
        closeEveryWindowAndFile();
    }

    config::File* file() const { return fileWithId(window->fileId()); }

    // A copy of the test's shape among `made` opened as `name` (see openCopy).
    void openShape(const std::map<int, QString>& made, const QString& name)
    {
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        ASSERT_EQ(made.count(GetParam()), 1u)
            << "no recording of encoder setup " << Setup::strings.at(GetParam()).toStdString();
        ASSERT_NO_FATAL_FAILURE(openCopy(made.at(GetParam()), name));
    }
    // A writable copy of `source` at `name` in the test's folder, opened once every window and file before it is
    // closed; waits until its views that show one frame are there, a view of every kind, and the recording is of the
    // test's shape.
    void openCopy(const QString& source, const QString& name)
    {
        closeEveryWindowAndFile();
        path = copy.filePath(name);
        ASSERT_TRUE(QFile::copy(source, path));
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        window = openSampleWindow(path);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(spin(
            [&] {
                views = oneFrameViews(window);
                return views.size() == 3 &&
                       std::all_of(views.cbegin(), views.cend(), [](HView* view) { return view->widget(); });
            },
            15000))
            << "the layout's sectorial, A-scan and non-corrected views";
        ASSERT_NE(viewOf<HAScan>(window), nullptr);
        ASSERT_NE(viewOf<view::HSLScan>(window), nullptr);
        ASSERT_NE(viewOf<HNCSScan>(window), nullptr);
        param::Transaction guard;
        ASSERT_EQ(int(file()->config().encoders().setup.get().value()), GetParam()) << "the recording's shape";
    }

    // The bars on that frame, as a user sets them: a raster's line and scan frame, else its frame.
    void setBars(quint64 id)
    {
        QDoubleSpinBox* scanBar = barNamed(window, QStringLiteral("Scan Frame"));
        ASSERT_NE(scanBar, nullptr);
        QDoubleSpinBox* lineBar = indexBar(window);
        ASSERT_EQ(lineBar != nullptr, raster()) << "an Index Frame bar on a raster only";
        if (lineBar)
            lineBar->setValue(double(id / perLine + 1));
        scanBar->setValue(double((raster() ? id % perLine : id) + 1));
        ASSERT_EQ(quint64(scanBar->value()), (raster() ? id % perLine : id) + 1);
    }

    bool raster() const { return GetParam() == Setup::SCAN_AND_INDEX_AXES; }
    // The frame as the bars count it: "Index Frame i, Scan Frame s" on a raster, else "frame n".
    QString frameName(quint64 id) const
    {
        return raster() ? QStringLiteral("Index Frame %1, Scan Frame %2").arg(id / perLine + 1).arg(id % perLine + 1)
                        : QStringLiteral("frame %1").arg(id + 1);
    }
    // A note's sentence about that frame: "Frame 12 ..." where another sentence reads "... frame 12 of".
    QString sentence(quint64 id, const QString& rest) const
    {
        QString words = frameName(id) + rest;
        words[0] = words[0].toUpper();
        return words;
    }

    static inline QTemporaryDir* folder = nullptr;
    static inline std::map<int, QString> recorded;
    static inline QString failure;
    QTemporaryDir copy;
    QString path;
    quint64 perLine = 1;
    UnexpectedMessages shown;
    StrayPointerShield strayPointer;
    ZentrelMainWindow* window = nullptr;
    QList<HView*> views;
};

// The name of a test of that shape: its encoder setup's letters.
inline std::string shapeName(const ::testing::TestParamInfo<int>& info)
{
    QString name = enums::Encoder::Setup::strings.at(info.param);
    name.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
    return name.toStdString();
}

} // namespace zor::shelltest::raster
