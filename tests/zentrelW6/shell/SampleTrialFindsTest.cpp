// What a new user's trials of a raster recording found along the paths the recorded frames take: the window's
// Save Reference A-Scan at a place a line did not record.
#include "config/file/ReferenceAScan.h"
#include "config/file/ReferenceAScanList.h"
#include "session/view/View2dData.h"
#include "zentrelW6/frame/LayoutContainerViewData2D.h"
#include "zentrelW6/shell/CutRasterKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSpinBox>
#include <QTextLayout>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace trialfinds {

using namespace zor;
using shelltest::spin;
namespace raster = shelltest::raster;

class SampleTrialFindsTest : public raster::CutRasterWindow<SampleTrialFindsTest>
{
protected:
    // Three lines (the Index Frame bar shows from three on), the first from 5 mm: the window opens at 0 mm, where
    // line 1 recorded no frame.
    static void SetUpTestSuite() { recordOnce(raster::Raster{{5, 10, 20}, {12, 8, 6}}); }
    void SetUp() override { openRecorded(QStringLiteral("raster.duzozi")); }

    // The cell that holds the A-scan: the one Save Reference A-Scan acts on when the A-scan is the active view.
    LayoutContainerViewData2D* aScanCell() const
    {
        for (QObject* up = aScan->widget(); up; up = up->parent())
            if (auto* cell = qobject_cast<LayoutContainerViewData2D*>(up))
                return cell;
        return nullptr;
    }
    // The scan bar the user sets; null while the window shows none.
    AnalysisBarCursor* scanBar() const
    {
        for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
            if (bar->isVisible() && bar->descriptor().axis == enums::Axis::SCAN_ENCODER)
                return bar;
        return nullptr;
    }
    int references() const
    {
        param::Transaction guard;
        return file()->config().referencesAScansList().children().size();
    }
    QString openedPath() const
    {
        param::Transaction guard;
        return file()->get().absoluteFilePath();
    }
    // The reference the A-scan's page names.
    QString shownReference() const
    {
        param::Transaction guard;
        for (param::Param* item : session().views.children())
            if (auto* model = dynamic_cast<session::View2dData*>(item); model && model->hview() == aScan)
                return model->options.referenceAScan.get().value();
        return QString();
    }
};

// Where the line recorded no frame the A-scan shows words, not a trace: Save Reference A-Scan there writes no file,
// adds no reference and leaves the view page's reference as it was, and the box names the frame as the bars count
// it. On a recorded frame it saves as before.
TEST_F(SampleTrialFindsTest, aReferenceAScanIsNotSavedWhereTheLineRecordedNoFrameAndTheBoxSaysWhy)
{
    LayoutContainerViewData2D* cell = aScanCell();
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(spin([&] { return !aScan->missingFrameNote().isEmpty(); }, 10000))
        << "the A-scan says that line 1 recorded no frame at 0 mm";
    const QString note = aScan->missingFrameNote();
    EXPECT_EQ(note.toStdString(), "Line 1 recorded no frame at 0.00 mm");
    // The words stand on the pictures of the A-scan and the sectorial view, where their echoes would be.
    const QList<HView*> oneFrameViews = raster::oneFrameViews(window);
    EXPECT_GE(oneFrameViews.size(), 2) << "the layout's A-scan and sectorial view";
    for (HView* view : oneFrameViews)
        EXPECT_TRUE(raster::waitForNote(view, QStringLiteral("Line 1 recorded no frame at 0.00 mm")))
            << "view type " << view->viewType() << ": "
            << raster::traceOf(raster::noteShown(view, QStringLiteral("Line 1 recorded no frame at 0.00 mm")));
    const int before = references();
    const QString shownBefore = shownReference();

    const QString empty = copy.filePath(QStringLiteral("nothing.csv"));
    cell->saveRefAScanTo(empty);
    shown.collect();
    const QList<shelltest::Shown> told = shown.take([](const shelltest::Shown&) { return true; });
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(
        told.value(0).text.toStdString(),
        QStringLiteral("No reference A-scan was added.\nThe CSV file was not written: Index Frame 1, Scan Frame 1 "
                       "was not recorded in \"%1\".")
            .arg(openedPath())
            .toStdString());
    EXPECT_FALSE(QFileInfo::exists(empty)) << "a file without an A-scan was written";
    EXPECT_EQ(references(), before);
    EXPECT_EQ(shownReference().toStdString(), shownBefore.toStdString());

    // The bar on the line's first recorded place (5 mm, counted from 1): the A-scan shows its trace and saves it.
    AnalysisBarCursor* bar = scanBar();
    ASSERT_NE(bar, nullptr);
    bar->spinBox()->setValue(6);
    ASSERT_TRUE(spin([&] { return aScan->missingFrameNote().isEmpty(); }, 10000))
        << qPrintable(aScan->missingFrameNote());
    // The views draw the frame's echoes there, and the note has gone from their pictures.
    for (HView* view : oneFrameViews) {
        ASSERT_TRUE(spin([&] { return view->missingFrameNote().isEmpty(); }, 10000))
            << "view type " << view->viewType() << ": " << qPrintable(view->missingFrameNote());
        const QImage picture = raster::echoPicture(view);
        EXPECT_GT(raster::echoPixels(view, picture), 0)
            << "view type " << view->viewType() << " draws no echo at Index Frame 1, Scan Frame 6";
        const raster::NoteRead read = raster::noteOn(picture, raster::noteSurface(view)->font(), note);
        EXPECT_FALSE(read.drawn()) << "view type " << view->viewType()
                                   << " keeps the note on its picture over a recorded frame: " << raster::traceOf(read);
    }
    const QString saved = copy.filePath(QStringLiteral("hole.csv"));
    cell->saveRefAScanTo(saved);
    shown.collect();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    EXPECT_TRUE(QFileInfo::exists(saved));
    ASSERT_EQ(references(), before + 1);
    {
        param::Transaction guard;
        const QList<param::Param*> all = file()->config().referencesAScansList().children();
        auto* added = static_cast<config::ReferenceAScan*>(all.last());
        EXPECT_FALSE(added->get().isEmpty()) << "the reference holds the trace's samples";
        EXPECT_EQ(shownReference().toStdString(), added->objectName().toStdString());
    }
}

// A frame the file holds whose bytes another program wrote over holds no A-scan of the view's beam: the views that
// show one frame say so on their pictures, Save Reference A-Scan on it adds no empty reference, and the box says
// which file holds none.
TEST_F(SampleTrialFindsTest, aReferenceAScanOfAFrameWhoseBytesAreDamagedIsNotAddedAndTheBoxSaysWhy)
{
    // The first recorded frame (the lowest id: line 1 at 5 mm) written over with bytes no record starts with.
    const QString damaged = copy.filePath(QStringLiteral("damaged-source.duzozi"));
    ASSERT_NO_FATAL_FAILURE(raster::writeWithFirstFrameDamaged(dataPath, damaged));
    QList<shelltest::Shown> opened;
    ASSERT_NO_FATAL_FAILURE(openDamaged(QStringLiteral("damaged.duzozi"), damaged, &opened));
    EXPECT_EQ(opened.size(), 1);

    AnalysisBarCursor* bar = scanBar();
    ASSERT_NE(bar, nullptr);
    bar->spinBox()->setValue(6);
    // The views that show one frame say on their pictures that the frame is damaged, in the words the refusal
    // below gives, where they drew nothing and said nothing.
    const QString damage =
        QStringLiteral("Index Frame 1, Scan Frame 6 is damaged: its bytes do not have the form of a recorded frame");
    ASSERT_TRUE(spin([&] { return aScan->missingFrameNote() == damage; }, 10000))
        << "the A-scan reads \"" << qPrintable(aScan->missingFrameNote()) << "\"";
    const QList<HView*> oneFrameViews = raster::oneFrameViews(window);
    EXPECT_GE(oneFrameViews.size(), 2) << "the layout's A-scan and sectorial view";
    for (HView* view : oneFrameViews)
        EXPECT_TRUE(raster::waitForNote(view, damage))
            << "view type " << view->viewType() << " reads \"" << view->missingFrameNote().toStdString()
            << "\": " << raster::traceOf(raster::noteShown(view, damage));
    const int before = references();
    const QString shownBefore = shownReference();
    LayoutContainerViewData2D* cell = aScanCell();
    ASSERT_NE(cell, nullptr);
    const QString path = copy.filePath(QStringLiteral("damaged.csv"));
    cell->saveRefAScanTo(path);
    shown.collect();
    const QList<shelltest::Shown> told = shown.take([](const shelltest::Shown&) { return true; });
    EXPECT_EQ(told.size(), 1);
    // The frame named as the bars count it; no file is left that would hold no A-scan.
    EXPECT_EQ(told.value(0).text.toStdString(),
              QStringLiteral("No reference A-scan was added.\nThe CSV file was not written: Index Frame 1, Scan Frame "
                             "6 of \"%1\" is damaged: its bytes do not have the form of a recorded frame.")
                  .arg(openedPath())
                  .toStdString());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(references(), before);
    EXPECT_EQ(shownReference().toStdString(), shownBefore.toStdString());
}

// A view whose rows cover the whole recording (the C-scan, the merged C-scan) would write a damaged frame's row as
// if its line recorded nothing there: its export is refused, naming the frame as the bars count it, and an older file
// at the path stays as it was. A view that writes the frame at the cursor writes it when that frame is whole. Over
// the frame's first bytes written over, and over its scan block's beam and sample counts with its scan count kept
// (the blocks then no longer fill the frame).
TEST_F(SampleTrialFindsTest, aViewsExportOverADamagedFrameIsRefusedInWordsAndLeavesAnOlderFileWhole)
{
    for (const int within : {0, 16}) {
        SCOPED_TRACE(QStringLiteral("written over from byte %1 of the frame").arg(within).toStdString());
        const QString damaged = copy.filePath(QStringLiteral("damaged-source%1.duzozi").arg(within));
        ASSERT_NO_FATAL_FAILURE(raster::writeWithFirstFrameDamaged(dataPath, damaged, within));
        ASSERT_NO_FATAL_FAILURE(openDamaged(QStringLiteral("damaged%1.duzozi").arg(within), damaged));
        // The cursor on a whole frame of line 1 (scan frame 10), behind the damaged one (scan frame 6).
        AnalysisBarCursor* bar = scanBar();
        ASSERT_NE(bar, nullptr);
        bar->spinBox()->setValue(10);
        ASSERT_TRUE(spin([&] { return aScan->missingFrameNote().isEmpty(); }, 10000))
            << qPrintable(aScan->missingFrameNote());
        const QString words =
            QStringLiteral("Error writing CSV file.\nThe CSV file was not written: Index Frame 1, Scan Frame 6 of "
                           "\"%1\" is damaged: its bytes do not have the form of a recorded frame.")
                .arg(openedPath());
        const QByteArray older("older,file\n");
        int refused = 0;
        int written = 0;
        const QList<HView*> views = shelltest::viewsOf<HView>(window);
        ASSERT_GE(views.size(), 4) << "the layout's A-scan, sectorial view, C-scan and merged C-scan";
        for (int k = 0; k < views.size(); ++k) {
            HView* view = views.at(k);
            SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
            const QString path = copy.filePath(QStringLiteral("view%1-%2.csv").arg(k).arg(within));
            {
                QFile out(path);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                ASSERT_EQ(out.write(older), older.size());
            }
            view->exportToCSV(path);
            if (raster::showsOneFrame(view)) {
                shown.collect();
                EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
                EXPECT_NE(shelltest::bytesOf(path), older) << "the frame at the cursor was not written";
                ++written;
            } else {
                EXPECT_TRUE(spin(
                    [&] {
                        shown.collect();
                        return !shown.messages.isEmpty();
                    },
                    10000))
                    << "no box names the damaged frame";
                const QList<shelltest::Shown> told = shown.take([](const shelltest::Shown&) { return true; });
                EXPECT_EQ(told.size(), 1);
                EXPECT_EQ(told.value(0).text.toStdString(), words.toStdString());
                EXPECT_EQ(shelltest::bytesOf(path), older) << "the older file was written over";
                ++refused;
            }
        }
        EXPECT_GE(written, 2);
        EXPECT_GE(refused, 2);
    }
}

// A view that shows one index line of the raster (the C-scan, the B-scan, the thickness B-scan) exports that line's
// rows: a damaged frame of another line is in none of them, and the export is written; on the damaged frame's line it
// is refused in the merged C-scan's words. The merged C-scan covers every line and refuses on each; a view of the
// frame at the cursor writes a whole one.
TEST_F(SampleTrialFindsTest, aDamagedFrameRefusesOnlyTheExportsWhoseRowsHoldIt)
{
    const QStringList layouts{QStringLiteral(":/layouts/1pa/1PAV_1AH_1CH_1MCH.xml"),
                              QStringLiteral(":/layouts/1pa/1PAV_1AH_1BH_1MCH.xml"),
                              QStringLiteral(":/layouts/1pa/1PAV_1AH_1BLOGH_1MCH.xml")};
    for (int l = 0; l < layouts.size(); ++l) {
        SCOPED_TRACE(layouts.at(l).toStdString());
        QString recorded = dataPath;
        if (l > 0) {
            QString failed;
            recorded = raster::record(copy.path(), QStringLiteral("layout%1").arg(l), raster::Raster{{5, 10, 20}, {12, 8, 6}},
                                      layouts.at(l), failed);
            ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        }
        // The last recorded frame (the highest id: line 3) written over.
        const QString damaged = copy.filePath(QStringLiteral("damaged-last%1-source.duzozi").arg(l));
        ASSERT_NO_FATAL_FAILURE(raster::writeWithFrameDamaged(recorded, damaged, true));
        ASSERT_NO_FATAL_FAILURE(openDamaged(QStringLiteral("damaged-last%1.duzozi").arg(l), damaged));
        const raster::FrameIndex frames = raster::frameIndexOf(file());
        quint64 last = 0;
        qint64 lowestOffset = 0;
        ASSERT_TRUE(frames.lastOfLine(2, last, lowestOffset));
        quint64 firstOfLine3 = last;
        for (auto it = frames.offsets.cbegin(); it != frames.offsets.cend(); ++it)
            if (it.key() / frames.perLine == 2)
                firstOfLine3 = std::min(firstOfLine3, it.key());
        ASSERT_LT(firstOfLine3, last);
        const QString words = QStringLiteral("Error writing CSV file.\nThe CSV file was not written: %1 of \"%2\" is "
                                             "damaged: its bytes do not have the form of a recorded frame.")
                                  .arg(frames.name(last), openedPath());
        const QByteArray older("older,file\n");
        const QList<HView*> views = shelltest::viewsOf<HView>(window);
        ASSERT_GE(views.size(), 4) << "the layout's A-scan, sectorial view, a one-line view and the merged C-scan";
        int lineViews = 0;
        // Line 1 at scan frame 10, then line 3 at its first frame: both whole.
        for (const int line : {0, 2}) {
            SCOPED_TRACE(QStringLiteral("line %1").arg(line + 1).toStdString());
            const int scanFrame = line == 0 ? 9 : int(firstOfLine3 % frames.perLine);
            ASSERT_NO_FATAL_FAILURE(raster::showFrameOnAScan(window, aScan, line, scanFrame));
            ASSERT_TRUE(spin([&] { return aScan->missingFrameNote().isEmpty(); }, 10000))
                << qPrintable(aScan->missingFrameNote());
            for (int k = 0; k < views.size(); ++k) {
                HView* view = views.at(k);
                SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
                const QString path = copy.filePath(QStringLiteral("last%1-line%2-view%3.csv").arg(l).arg(line).arg(k));
                {
                    QFile out(path);
                    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                    ASSERT_EQ(out.write(older), older.size());
                }
                view->exportToCSV(path);
                const bool holdsIt = dynamic_cast<HMergedCScan*>(view) || (!raster::showsOneFrame(view) && line == 2);
                if (!raster::showsOneFrame(view) && !dynamic_cast<HMergedCScan*>(view) && line == 0)
                    ++lineViews;
                if (holdsIt) {
                    EXPECT_TRUE(spin(
                        [&] {
                            shown.collect();
                            return !shown.messages.isEmpty();
                        },
                        10000))
                        << "no box names the damaged frame";
                    const QList<shelltest::Shown> told = shown.take([](const shelltest::Shown&) { return true; });
                    EXPECT_EQ(told.size(), 1);
                    EXPECT_EQ(told.value(0).text.toStdString(), words.toStdString());
                    EXPECT_EQ(shelltest::bytesOf(path), older) << "the older file was written over";
                } else {
                    shown.collect();
                    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
                    shown.take([](const shelltest::Shown&) { return true; });
                    const QByteArray written = shelltest::bytesOf(path);
                    EXPECT_NE(written, older) << "the export was not written";
                    if (!raster::showsOneFrame(view))
                        EXPECT_TRUE(written.contains("#Data Type,ViewData")) << written.left(300).toStdString();
                }
            }
        }
        EXPECT_GE(lineViews, 1) << "the layout shows no view of one index line";
    }
}

// The opening line of a note as the view breaks it at its picture's width, drawn alone in the view's bold font: is
// it shown, white glyph for glyph, somewhere down the picture where the view centres its lines across?
bool firstLineShown(const QImage& picture, const QFont& font, const QString& note, QString& line)
{
    QFont bold = font;
    bold.setBold(true);
    QTextLayout layout(note, bold);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(std::max(picture.width() - 12, 1));
    layout.endLayout();
    line = note.mid(first.textStart(), first.textLength()).trimmed();
    const QFontMetrics metrics(bold);
    const QSize size(metrics.horizontalAdvance(line) + 4, metrics.height());
    const int left = (picture.width() - size.width()) / 2;
    // The view centres the line in its box: it may start between two pixels, which changes its glyphs' edges.
    for (const qreal shift : {0.0, 0.25, 0.5, 0.75}) {
        QImage alone(size, QImage::Format_ARGB32);
        alone.fill(Qt::transparent);
        {
            QPainter painter(&alone);
            painter.setFont(bold);
            painter.setPen(Qt::white);
            painter.drawText(QPointF(1.0 + shift, metrics.ascent()), line);
        }
        QVector<QPoint> glyphs;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x)
                if (qAlpha(alone.pixel(x, y)) >= 224)
                    glyphs.append(QPoint(x, y));
        if (glyphs.size() < 20)
            return false;
        for (int top = -2; top + size.height() <= picture.height() + 2; ++top)
            for (int dx = -4; dx <= 4; ++dx) {
                int lit = 0;
                for (const QPoint& g : glyphs) {
                    const QPoint at(left + dx + g.x(), top + g.y());
                    if (picture.rect().contains(at)) {
                        const QRgb shown = picture.pixel(at);
                        lit += std::min({qRed(shown), qGreen(shown), qBlue(shown)}) >= 192 ? 1 : 0;
                    }
                }
                // A line drawn alone is placed and hinted a little apart from the view's: 95 % of its glyphs, where
                // another line of the note lights 80 % at the most.
                if (lit * 100 >= int(glyphs.size()) * 95)
                    return true;
            }
    }
    return false;
}

// In a 1013 x 777 window the A-scan's picture is shorter than the note over a damaged frame broken into lines: the
// opening words, which name the frame as the bars count it, still stand on it, on every view of one frame.
TEST_F(SampleTrialFindsTest, aOneFrameViewTooShortForTheDamagedNoteStillShowsWhichFrameItIs)
{
    const QString damaged = copy.filePath(QStringLiteral("damaged-short-source.duzozi"));
    ASSERT_NO_FATAL_FAILURE(raster::writeWithFirstFrameDamaged(dataPath, damaged));
    ASSERT_NO_FATAL_FAILURE(openDamaged(QStringLiteral("damaged-short.duzozi"), damaged));
    window->showNormal();
    const QSize size(1013, 777);
    window->resize(size);
    ASSERT_TRUE(spin([&] { return window->size() == size; }, 10000));
    // The damaged frame: line 1's first, scan frame 6.
    AnalysisBarCursor* bar = scanBar();
    ASSERT_NE(bar, nullptr);
    bar->spinBox()->setValue(6);
    const QString words = QStringLiteral("Index Frame 1, Scan Frame 6 is damaged: its bytes do not have the form of a "
                                         "recorded frame");
    const QList<HView*> views = raster::oneFrameViews(window);
    ASSERT_GE(views.size(), 2) << "the layout's A-scan and sectorial view";
    int tooShort = 0;
    for (HView* view : views) {
        SCOPED_TRACE(view->metaObject()->className());
        ASSERT_TRUE(spin([&] { return view->missingFrameNote() == words; }, 10000))
            << qPrintable(view->missingFrameNote());
        QWidget* surface = raster::noteSurface(view);
        ASSERT_NE(surface, nullptr);
        QFont bold = surface->font();
        bold.setBold(true);
        QString line;
        bool found = false;
        spin(
            [&] {
                QCoreApplication::processEvents();
                const QImage picture = raster::notePicture(view);
                const int tall = QFontMetrics(bold)
                                     .boundingRect(QRect(0, 0, std::max(picture.width() - 12, 1), 10000),
                                                   Qt::AlignCenter | Qt::TextWordWrap, words)
                                     .height();
                if (tall > picture.height())
                    ++tooShort;
                found = firstLineShown(picture, surface->font(), words, line);
                return found;
            },
            10000);
        EXPECT_TRUE(found) << "the note's opening line \"" << qPrintable(line) << "\" is not on the picture";
        EXPECT_TRUE(words.startsWith(line) && line.contains(QLatin1String("Index Frame"))) << qPrintable(line);
    }
    EXPECT_GT(tooShort, 0) << "no view's picture is shorter than its note at 1013 x 777";
}

} // namespace trialfinds
