#pragma once

#include "datasource/slice/SliceList.h"
#include "session/Axis.h"
#include "session/MoveProperties.h"

#include <QObject>
#include <QPoint>
#include <QString>

class HView;
class HViewCursor;
class QMouseEvent;
class QPainter;
class QWidget;

// The view cursors of one 2D view: at most 21, the current one, their drawing and their input. The view embeds
// it. This form keeps the shared axis frame; it holds no cursors yet, so every add answers an empty name.
class HViewCursorManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxCursors = 21;

    HViewCursorManager(HView* view, bool lockInScanArea, const zor::cursor::Axis& horizontal,
                       const zor::cursor::Axis& vertical);
    ~HViewCursorManager() override;

    HView* view() const { return mView; }

    // Each answers the new cursor's name, empty when nothing was added.
    QString addCartesianCursor(int layoutId);
    QString addCCursor(int layoutId);
    QString addAngularCursor(int layoutId);
    QString addFreeHandCursor(int layoutId);
    QString addGateCursor(int layoutId);
    QString addFrameExtractor(int layoutId);
    QString addCartExtractorCursor(int layoutId);
    QString addHyperbolicCursor(int layoutId);
    QString addSquareBox(int layoutId, bool annotation);
    QString addAngularBox(int layoutId);
    void addCrosshair();
    QString addTcgCursor();
    QString addDacCursor();
    QString addDgsCursor();
    QString addIftGateCursor();

    int count() const { return mCount; }
    HViewCursor* cursorAt(int index) const;
    HViewCursor* currentCursor() const { return mCurrent; }
    QString currentCursorName() const;
    int indexOfCursor(const QString& name) const;
    bool hasCursorOfKind(int type) const;
    HViewCursor* cursorOfKind(int type) const;
    QString cursorNameAt(const QPoint& position) const;

    void setCurrentCursor(int index);
    void selectNextCursor();
    void selectPreviousCursor();

    void DeleteCursor(HViewCursor* cursor);
    void deleteCursorByName(const QString& name);
    // The last view cursor of that name links itself to its default partners again.
    void createDefaultLinksOf(const QString& name);
    void deleteCursorsOfKind(int type);
    void deleteCurrentCursor();
    // Last first, without signals.
    void deleteAllCursors();

    void drawCursors(QPainter* painter);
    void calculatePeaks(const zor::datasource::SliceList& slices, int& extractorType, int& cumulatorType);
    void refreshCursorsFromData();

    zor::cursor::MoveProperties* axisFrame() { return &mAxisFrame; }
    const zor::cursor::MoveProperties& axisFrame() const { return mAxisFrame; }
    void setAxisFrame(const zor::cursor::MoveProperties& frame);

    // Answers whether a cursor is being dragged.
    bool mousePressEvent(QWidget* widget, QMouseEvent* event);
    void mouseMoveEvent(QWidget* widget, QMouseEvent* event);
    void mouseReleaseEvent(QWidget* widget, QMouseEvent* event);
    void mouseDoubleClickEvent(QWidget* widget, QMouseEvent* event);
    void hoverEvent(QWidget* widget, QMouseEvent* event);
    void hideCrosshair();
    // The key action of the last crosshair.
    void crosshairAction(int key, int modifiers);

    void moveCurrentByStep(int steps, int axis);
    void stepCurrent(bool forward);
    void endStepping();
    void togglePointMode();
    double stepFactor() const { return mStepFactor; }

Q_SIGNALS:
    void cursorListChanged(HViewCursor* cursor);
    void currentCursorChanged(QString name);

private:
    HView* const mView;
    HViewCursor* mCursors[maxCursors] = {};
    HViewCursor* mCurrent = nullptr;
    double mStepFactor = 1.0;
    int mCount = 0;
    zor::cursor::MoveProperties mAxisFrame;
};
