#pragma once

#include "config/scan/Scan.h"
#include "param/Transaction.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "session/ViewAppearance.h"
#include "session/view/View2dData.h"
#include "views/ViewsTestKit.h"
#include "views/class/DataViewKit.h"
#include "views/class/HAScan.h"
#include "views/class/HViewCursorManager.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <gtest/gtest.h>

namespace zor::views::test {

// A refused procedure: with or without the view's gate, its raw peak found or not, of that amplitude, and the
// message the user gets.
struct RefusedRun
{
    const char* what;
    bool gate;
    bool found;
    double amplitude;
    const char* message;
};

// An A-scan of the first scan of an open file, with the built-in view appearance, for the curve cursors.
class CurveCursorTest : public ::testing::Test
{
protected:
    CurveCursorTest() { viewAppearance.load(QStringLiteral(":viewappearance.ini")); }
    ~CurveCursorTest() override { viewAppearance = saved; }

    config::Scan& scan() { return firstScan(*open.file); }

    template <class Edit>
    void commit(Edit edit)
    {
        param::Transaction guard;
        edit();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    void setInCalibration(bool on)
    {
        commit([&] { view.model()->options.viewInCalibration.setValue(BaseType<bool>(on)); });
        settle();
    }

    // Shows the A-scan, then stops the emulator and lets the view take in the frames it already sent: the peaks a test
    // sets or computes are then not overwritten by the emulator's echoes a moment later (a paused device still has
    // its last frame drawn again, with its cursors' peaks).
    void showStill(int width, int height)
    {
        shown.show(view, *open.file, width, height);
        settle();
        EXPECT_TRUE(session::test::setUserState(*open.file, enums::UserState::STOP));
        settle();
        QThread::msleep(20);
        DataViewShow::inThread(view, [] {});
        settle();
    }

    template <class Cursor>
    Cursor* cursorNamed(const QString& name)
    {
        if (name.isEmpty())
            return nullptr;
        return dynamic_cast<Cursor*>(view.cursorManager().cursorAt(view.cursorManager().indexOfCursor(name)));
    }

    // The view's gate, made at the first call, its raw peak at that sample of focal law 0 with that amplitude.
    session::Gate& gateWithPeak(int sample, double amplitude, bool found = true)
    {
        if (gateName.isEmpty())
            gateName = view.cursorManager().addGateCursor(-1);
        param::Transaction guard;
        auto& g = static_cast<session::Gate&>(*session::test::sessionOf(*open.file).cursorByName(gateName));
        g.rawPeak.calculateFromUTPos(sample, 0);
        g.rawPeak.amplitudeLeaf().setValue(datatype::Amplitude(amplitude));
        g.rawPeakFound.setValue(BaseType<bool>(found));
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
        return g;
    }

    // The cursor drawn alone on black.
    QImage drawn(HViewCursor* cursor)
    {
        QImage image(view.viewState().imageWidth, view.viewState().imageHeight, QImage::Format_RGB32);
        image.fill(0xFF000000u);
        QPainter painter(&image);
        cursor->draw(&painter);
        painter.end();
        return image;
    }

    static void settle()
    {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    static QString scanNameOf(config::File& file)
    {
        param::Transaction guard;
        return firstScan(file).objectName();
    }

    const ViewAppearance saved = viewAppearance;
    const config::test::OpenFile open{QStringLiteral("curveFile"), QString()};
    HAScan view{QStringLiteral("curveFile"), scanNameOf(*open.file), QString()};
    DataViewShow shown;
    QString gateName;
};

} // namespace zor::views::test
