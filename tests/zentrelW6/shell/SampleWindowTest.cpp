// The sample recording of the build, opened the way a user opens it, in the real main window.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/FileList.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HViewFrame.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/class/hslscan/SectorialScanView.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zor::shelltest::container;
using zor::shelltest::ShownMessages;
using zor::shelltest::spin;
using zor::view::HSLScan;

namespace {

void closeSampleWindows()
{
    for (ZentrelMainWindow* window : container().windows())
        delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    zor::param::Transaction guard;
    while (!zor::config::FileList::instance()->children().isEmpty())
        zor::config::FileList::instance()->removeChild();
}

// The views of the window's frames (a view is no child of its frame's widgets).
template <class V>
QList<V*> viewsOf(QWidget* window)
{
    QList<V*> views;
    for (HViewFrame* frame : window->findChildren<HViewFrame*>())
        if (V* view = dynamic_cast<V*>(frame->view()))
            views.append(view);
    return views;
}

struct SampleCopy
{
    SampleCopy() { QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi"), path()); }
    QString path() const { return dir.filePath(QStringLiteral("plate.duzozi")); }
    QTemporaryDir dir;
};

// Where a sample of a beam lands in the grabbed window.
QPoint inWindow(HSLScan* view, QWidget* window, int beam, int sample)
{
    return view->graphicsView()->viewport()->mapTo(window, view->pixelOfSample(beam, sample));
}

QPoint beyond(const QPoint& from, const QPoint& to, double fraction)
{
    return to + (to - from) * fraction;
}

struct FanLook
{
    int inside = 0;
    int insideInPalette = 0;
};

// The beam that the A-scan is extracted from: the sectorial view draws its cursor and the A-scan's gates along it.
int extractedBeam(QWidget* window)
{
    const QList<HAScan*> aScans = viewsOf<HAScan>(window);
    if (aScans.isEmpty())
        return -1;
    zor::param::Transaction guard;
    zor::session::Cursor* master = aScans.first()->masterCursor();
    return master && master->pointQty.get().value() > 0 ? master->point[0u]->focalLaw() : -1;
}

// Samples a grid of points inside the fan, away from its edges and off the extracted beam, and counts those that
// carry a palette colour.
FanLook lookAtTheFan(HSLScan* view, QWidget* window, const QImage& picture, const QSet<QRgb>& palette)
{
    FanLook look;
    const int beams = view->viewDataDims().beamCount;
    const int samples = int(view->viewDataDims().samplesPerBeam);
    const int cursorBeam = extractedBeam(window);
    for (int i = 1; i < 10; ++i)
        for (int j = 1; j < 10; ++j) {
            if (beams * i / 10 == cursorBeam)
                continue;
            const QPoint p = inWindow(view, window, beams * i / 10, samples * j / 10);
            if (!picture.rect().contains(p))
                continue;
            ++look.inside;
            look.insideInPalette += palette.contains(picture.pixel(p) | 0xFF000000u) ? 1 : 0;
        }
    return look;
}

} // namespace

TEST(SampleWindowTest, theSampleOpensInOneSheetOfThreeViewsAndTheSectorialViewPaintsItsFanInPaletteColours)
{
    SampleCopy sample;
    ShownMessages shown;
    ZentrelMainWindow* window = container().createMainWindow();
    window->resize(1280, 960);
    window->show();
    ASSERT_TRUE(window->openFile(sample.path()));

    const QList<HSLScan*> fans = viewsOf<HSLScan>(window);
    ASSERT_EQ(fans.size(), 1);
    EXPECT_EQ(viewsOf<HCScan>(window).size(), 1);
    HSLScan* view = fans.first();
    ASSERT_TRUE(
        spin([&] { return view->viewDataDims().beamCount > 0 && view->viewDataDims().samplesPerBeam > 0; }, 10000));
    // The sample's sectorial scan: 40 to 70 degrees in steps of one.
    EXPECT_EQ(view->viewDataDims().beamCount, 31);

    QSet<QRgb> palette;
    for (QRgb colour : view->viewState().colorTable)
        palette.insert(colour | 0xFF000000u);
    ASSERT_GT(palette.size(), 16);

    QImage picture;
    FanLook look;
    // The rendering thread draws in its own time; the window is grabbed again until the fan shows or time runs out.
    spin(
        [&] {
            picture = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            look = lookAtTheFan(view, window, picture, palette);
            return look.inside > 0 && look.insideInPalette == look.inside;
        },
        15000);
    ASSERT_GE(look.inside, 60) << "the fan lies inside the window";
    EXPECT_EQ(look.insideInPalette, look.inside);

    // Beyond the far end of the middle beam and beside the first beam lies the background, not the palette.
    const int beams = view->viewDataDims().beamCount;
    const int samples = int(view->viewDataDims().samplesPerBeam);
    const QPoint far =
        beyond(inWindow(view, window, beams / 2, 0), inWindow(view, window, beams / 2, samples - 1), 0.05);
    const QPoint side =
        beyond(inWindow(view, window, beams - 1, samples / 2), inWindow(view, window, 0, samples / 2), 0.15);
    for (const QPoint& p : {far, side}) {
        SCOPED_TRACE(testing::Message() << "outside at " << p.x() << "," << p.y());
        ASSERT_TRUE(
            view->graphicsView()->viewport()->rect().contains(view->graphicsView()->viewport()->mapFrom(window, p)));
        EXPECT_FALSE(palette.contains(picture.pixel(p) | 0xFF000000u));
    }
    EXPECT_EQ(picture.pixel(far), picture.pixel(side));

    QApplication::processEvents();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    closeSampleWindows();
}
