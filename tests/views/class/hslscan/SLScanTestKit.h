/*
 * Gives tests a live scan view on an open test file, with the frame, palette and data that the
 * application would supply. A test calls make() first, which configures the file, builds the view
 * inside a host widget, starts it and lays it out. It then feeds frames with render(), which
 * paints in the view's own thread and waits for it, and reads the result with grab() or
 * sceneOnly(). The palettes are global, so the fixture saves them on entry and puts them back at
 * the end.
 */
#pragma once

#include "views/class/hslscan/HSLScan.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/ScanTestKit.h"
#include "config/scan/Scan.h"
#include "layout/palette/GlobalViewPalettes.h"
#include "datasource/reader/ReaderSettings.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/view/View2dData.h"
#include "support/ThreadKit.h"
#include "views/ViewsTestKit.h"
#include "views/class/ViewThread.h"
#include "views/class/hslscan/ScanItem.h"
#include "views/class/hslscan/ScanItemBrusher.h"
#include "views/class/hslscan/SectorialScanView.h"
#include "views/draw/Colouring16Bits.h"

#include <QApplication>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zor::views::test {

using config::test::OpenFile;
using datasource::Slice;
using param::Transaction;

// The view with the state a frame or a file would give it.
class TestSLScan : public view::HSLScan
{
public:
    using HSLScan::cursorPosToPixel;
    using HSLScan::HSLScan;
    // Puts the view in the state in which it draws incoming frames; make() calls it after
    // startView().
    void play()
    {
        resumeDrawing();
        mUserState = 1;
    }
    void setAnalysis(bool analysis) { mAnalysisMode = analysis; }
    void setScanFrameCount(int count) { mScanFrameCount = count; }
    void setSamplesPerBeam(unsigned samples) { mDataDims.samplesPerBeam = samples; }
    datasource::ReaderSettings readerSettings()
    {
        // The settings are filled under a transaction that lasts just for this call.
        Transaction guard;
        datasource::ReaderSettings settings;
        fillReaderSettings(guard, settings);
        return settings;
    }
};

class SLScanFixture : public ::testing::Test
{
protected:
    // A palette from black to white under the name every view falls back to.
    void SetUp() override
    {
        savedPalettes = globalViewPalettes();
        // With the map emptied, the ramp inserted below is the one palette there is, so pixel
        // colours can be predicted from sample values.
        globalViewPalettes().clear();
        HColorPalette ramp;
        ramp.name = QStringLiteral("Rainbow");
        ramp.stops = {{0.0, QColor(0, 0, 0)}, {1.0, QColor(255, 255, 255)}};
        globalViewPalettes().insert(ramp.name, ramp);
    }
    void TearDown() override
    {
        // The view goes while the test palettes are still in place and before the frame and the
        // file that it works on.
        view.reset();
        globalViewPalettes() = savedPalettes;
    }

    void make(const char* scanClass = "config::SScan", QSize size = QSize(320, 240))
    {
        config::test::setUp(open.file->config(), {"config::Probe1d"}, {QString::fromLatin1(scanClass)});
        {
            // The transaction is closed again before the view is built.
            Transaction guard;
            scanName = config::test::scanAt(open.file->config(), 0)->objectName();
        }
        view = std::make_unique<TestSLScan>(QStringLiteral("slScanFile"), scanName, QString());
        // The frame is the parent and deletes the host, so the bare pointer needs no delete.
        host = new QWidget(&frame);
        view->setWidget(host);
        frame.resize(size);
        host->resize(size);
        frame.show();
        view->startView();
        view->play();
        layOut();
    }
    // What the frame's resize and first paint do.
    void layOut()
    {
        // Pending resize events go first, then the view takes the new size over, and the last pass
        // delivers what that has posted.
        QCoreApplication::processEvents();
        view->widgetResized();
        view->applyPendingResize();
        QCoreApplication::processEvents();
    }
    int beams() const { return view->viewDataDims().beamCount; }
    int samples() const { return int(view->viewDataDims().samplesPerBeam); }

    // The call blocks until it has run, so a lambda may capture locals by reference.
    void inThread(const std::function<void()>& call) { ASSERT_TRUE(zor::test::callBlocking(view->viewThread(), call)); }
    // One frame: beam k holds value(k) in every sample.
    void render(const std::function<qint16(int beam, int sample)>& value)
    {
        // Samples lie beam after beam: with 100 samples per beam, sample 5 of beam 2 is at index
        // 205.
        Slice slice = Slice::owning(quint32(beams() * samples()));
        for (int k = 0; k < beams(); ++k)
            for (int s = 0; s < samples(); ++s)
                slice.setSample(quint32(k * samples() + s), value(k, s));
        inThread([&] { view->viewThread()->renderSlice(slice); });
        // Delivers what the rendering has posted to this thread.
        QCoreApplication::processEvents();
    }
    QImage grab()
    {
        QCoreApplication::processEvents();
        return view->graphicsView()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // The view without any background: what the scene itself paints.
    QImage sceneOnly()
    {
        view::SectorialScanView* v = view->graphicsView();
        QImage image(v->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // The part of the scene that the viewport shows is stretched over the whole image, so
        // image pixels correspond to viewport pixels.
        view->scene()->render(&painter, QRectF(image.rect()), v->mapToScene(v->viewport()->rect()).boundingRect(),
                              Qt::IgnoreAspectRatio);
        return image;
    }
    QRgb paletteColour(qint16 v) { return view->viewState().colorTable.at(paletteIndex16Bits(v)); }

    // Declared first and so destroyed last, after the view and the widgets.
    const OpenFile open{QStringLiteral("slScanFile"), QStringLiteral("arvixplus")};
    QString scanName;
    QWidget frame;
    QWidget* host = nullptr;
    std::unique_ptr<TestSLScan> view;
    QMap<QString, HColorPalette> savedPalettes;
};

} // namespace zor::views::test
