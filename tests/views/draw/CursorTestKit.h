#pragma once

#include "config/ConfigEnvironment.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "session/ViewAppearance.h"
#include "support/ErrorLog.h"
#include "views/class/TestView.h"
#include "views/draw/HViewCursor.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace zor::views::test {

// A view of 200 x 100 pixels whose horizontal axis X runs 0..200 and vertical axis Z 0..100: one pixel per unit.
class CursorTestView : public TestView
{
public:
    explicit CursorTestView(const QString& fileKey, int viewType = 1, const QString& scanId = QString())
        : TestView(fileKey, {}, false, viewType, cursor::Axis(enums::Axis::X), cursor::Axis(enums::Axis::Z), QString(),
                   scanId)
    {
        horizontalEnd = 200.0f;
        verticalEnd = 100.0f;
    }

    // Sized and playing; the start reads the model's orientation, so the test's comes after it.
    void show(int orientation = 0)
    {
        startPlaying(200, 100, 16);
        setOrientation(orientation);
    }

    QPoint pixelOf(session::CursorPos* position)
    {
        int x = 0;
        int y = 0;
        cursorPosToPixel(position, x, y, false);
        return QPoint(x, y);
    }

    int zone = 0;
    bool referenceGate = false;
    int zoneResolution() const override { return zone; }
    bool hasReferenceGate() const override { return referenceGate; }

protected:
    void cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool) override
    {
        const double w = viewState().imageWidth;
        const double h = viewState().imageHeight;
        x = int(std::lround((position->scanCoordinate(0) - horizontalStart) / (horizontalEnd - horizontalStart) * w));
        y = int(std::lround((position->scanCoordinate(2) - verticalStart) / (verticalEnd - verticalStart) * h));
        mirrorPoint(x, y);
    }
};

// The one-point cursor kind of the tests: placed at its point's pixel, with the hit regions the test gives it.
class TestCursor : public HViewCursor
{
public:
    TestCursor(HView* view, int type = enums::CursorType::CARTESIAN, bool selectable = true, int points = 1,
               const QString& sessionClass = QStringLiteral("Cursor"), bool annotation = false)
        : HViewCursor(-1, view, *view->cursorManager().axisFrame(), enums::CursorType::E(type), points, annotation,
                      sessionClass, selectable)
    {}

    void Minimize() override {}
    void setPosFromData() override
    {
        ++placements;
        param::Transaction guard;
        try {
            session::Cursor& cursor = sessionCursor();
            if (cursor.pointQty.get().value() > 0)
                pixelOfPosition(cursor.point[0u], mPosition.rx(), mPosition.ry());
        } catch (const Exception&) {
        }
    }
    void calculatePeaks(const datasource::SliceList& slices, const int& extractor, const int& cumulator) override
    {
        ++peakCalls;
        if (basePeaks)
            HViewCursor::calculatePeaks(slices, extractor, cumulator);
    }
    void moveByStep(int direction, int axis) override
    {
        steps.append(direction);
        stepAxes.append(axis);
        if (baseSteps)
            HViewCursor::moveByStep(direction, axis);
    }
    void mouseMoveTo(const int& part, int x, int y, int pointIndex) override
    {
        lastMove = {part, x, y, pointIndex};
        ++moves;
        HViewCursor::mouseMoveTo(part, x, y, pointIndex);
    }
    void startMouseMove(int x, int y, int pointIndex) override
    {
        ++grabs;
        HViewCursor::startMouseMove(x, y, pointIndex);
    }

    void setRegions(const QList<HitRegion>& regions) { setHitRegions(regions); }
    void setSingle(bool single) { mSingleLine = single; }
    void setPosition(const QPoint& position) { mPosition = position; }
    void setPositions(const QPoint& second, const QPoint& third)
    {
        mPosition2 = second;
        mPosition3 = third;
    }
    session::Cursor& session() const { return sessionCursor(); }

    struct Move
    {
        int part = -1;
        int x = 0;
        int y = 0;
        int pointIndex = -1;
    };
    std::atomic<int> peakCalls{0};
    int placements = 0;
    int moves = 0;
    int grabs = 0;
    bool basePeaks = true;
    bool baseSteps = false;
    QList<int> steps;
    QList<int> stepAxes;
    Move lastMove;
};

// A square hit region of that part around a point.
inline HitRegion squareRegion(int part, const QPoint& centre, int half = 5, int pointIndex = 0)
{
    return HitRegion{part, QPolygon(QRect(centre.x() - half, centre.y() - half, 2 * half + 1, 2 * half + 1)),
                     pointIndex};
}

// Collects both standard output (trace to info) and standard error (warn to fatal) while it lives.
using zor::test::LogCapture;

// An open file with the view appearance loaded, and helpers on its session cursors.
class CursorFixture : public ::testing::Test
{
protected:
    CursorFixture()
    {
        viewAppearance.load(QStringLiteral(":viewappearance.ini"));
        qRegisterMetaType<HViewCursor*>("HViewCursor*");
    }

    session::Session& session() { return session::test::sessionOf(*open.file); }

    session::Cursor* sessionCursor(const QString& name)
    {
        param::Transaction guard;
        return dynamic_cast<session::Cursor*>(session().cursors.findChild(name));
    }

    // Places the first point of the named cursor at scan X and Z, in a committed Transaction.
    void place(const QString& name, double x, double z, unsigned point = 0)
    {
        param::Transaction guard;
        session::Cursor* cursor = session().cursorByName(name);
        cursor->point[point]->setScanCoordinate(0, x);
        cursor->point[point]->setScanCoordinate(2, z);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // What the cursor draws on a black picture of that size.
    static QImage drawn(HViewCursor* cursor, int width = 200, int height = 100)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(0xFF000000u);
        QPainter painter(&image);
        cursor->draw(&painter);
        return image;
    }

    template <class Leaf, class Value>
    void write(Leaf& leaf, const Value& value)
    {
        param::Transaction guard;
        leaf.setValue(value);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    const config::test::OpenFile open{QStringLiteral("file1"), QString()};
};

} // namespace zor::views::test
