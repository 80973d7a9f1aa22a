#pragma once

#include "datasource/slice/SliceList.h"
#include "session/Axis.h"
#include "session/MoveProperties.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QVector>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class HView;
class HViewCursor;
class QMouseEvent;
class QPainter;
class QWidget;

// The view cursors of one 2D view: at most 21 in the order they were added, the current one, their drawing, their
// peaks and their input. The view embeds it. The list changes only in the GUI thread and only under the view's
// data-feed lock, which the rendering thread holds while it hands the cursors their slices.
class HViewCursorManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxCursors = 21;
    static constexpr double maxStepFactor = 12.0;
    static constexpr double stepAcceleration = 1.08;

    HViewCursorManager(HView* view, bool lockInScanArea, const zor::cursor::Axis& horizontal,
                       const zor::cursor::Axis& vertical);
    ~HViewCursorManager() override;

    HView* view() const { return mView; }

    // Each answers the new cursor's name, empty when nothing was added. The kinds not built yet keep their checks
    // and add nothing.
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
    // These read the scan's activation setting; a failed lookup passes to the caller.
    QString addTcgCursor();
    QString addDacCursor();
    QString addDgsCursor();
    QString addIftGateCursor();
    // Registers a built cursor: initialize, append, current when selectable, announce. Takes ownership; a refused
    // cursor is deleted with its session cursor. Answers its name, empty when refused.
    QString initCursor(HViewCursor* cursor);

    int count() const { return mCount; }
    HViewCursor* cursorAt(int index) const;
    HViewCursor* currentCursor() const { return mContext.current; }
    HViewCursor* draggedCursor() const { return mContext.dragged; }
    QString currentCursorName() const;
    int indexOfCursor(const QString& name) const;
    int currentCursorIndex() const;
    bool hasCursorOfKind(int type) const;
    HViewCursor* cursorOfKind(int type) const;
    QString cursorNameAt(const QPoint& position) const;
    int handleCode() const { return mContext.handleCode; }
    int handleId() const { return mContext.handleId; }

    void setCurrentCursor(int index);
    void selectNextCursor();
    void selectPreviousCursor();
    void selectFirstCursor();
    void selectNextSelectable(int start, bool forward);

    void DeleteCursor(HViewCursor* cursor);
    // The user's delete of a cursor by name (the annotation table): a locked one stays and says so.
    void deleteCursorByName(const QString& name);
    // The last view cursor of that name links itself to its default partners again.
    void createDefaultLinksOf(const QString& name);
    void deleteCursorsOfKind(int type);
    void deleteCurrentCursor();
    // Last first, without signals.
    void deleteAllCursors();
    // Takes every cursor out, last first, under the data-feed lock; the caller deletes them.
    std::vector<HViewCursor*> takeAllCursors();

    void drawCursors(QPainter* painter);
    // A label a cursor drew: its box, its text's baseline origin and its text.
    struct DrawnLabel
    {
        QRect box;
        QPoint origin;
        QString text;
    };
    // The labels drawn so far in this paint of the cursors, which a label keeps clear of; null outside a paint.
    QVector<DrawnLabel>* drawnLabels() { return mDrawingCursors ? &mDrawnLabels : nullptr; }
    // Every label the last paint of the cursors drew on the picture, in the order drawn.
    const QVector<DrawnLabel>& labelsOfLastPaint() const { return mDrawnLabels; }
    // The boxes, on the view's picture, of the texts other widgets lay over it (the frame's measurement tags in the
    // corners a sectorial image leaves empty), asked for at each paint of the cursors; the labels keep clear of them
    // and of the view's own note drawn after them.
    void setTextsOverPicture(std::function<QVector<QRect>()> boxes) { mTextsOverPicture = std::move(boxes); }
    // Those boxes at the last paint of the cursors.
    const QVector<QRect>& textsOverPicture() const { return mTextsOver; }
    // The rendering thread, under the view's data-feed lock; no exception leaves it.
    void calculatePeaks(const zor::datasource::SliceList& slices, int& extractorType, int& cumulatorType);
    void refreshCursorsFromData();

    zor::cursor::MoveProperties* axisFrame() { return &mContext.axisFrame; }
    const zor::cursor::MoveProperties& axisFrame() const { return mContext.axisFrame; }
    void setAxisFrame(const zor::cursor::MoveProperties& frame);

    // Answers whether a cursor is being dragged.
    bool mousePressEvent(QWidget* widget, QMouseEvent* event);
    void mouseMoveEvent(QWidget* widget, QMouseEvent* event);
    void mouseReleaseEvent(QWidget* widget, QMouseEvent* event);
    void mouseDoubleClickEvent(QWidget* widget, QMouseEvent* event);
    // A move without a button: as a mouse move.
    void hoverEvent(QWidget* widget, QMouseEvent* event);
    void hideCrosshair();
    // The key action of the last crosshair.
    void crosshairAction(int key, int modifiers);
    // The best handle code at the event's position over the cursors that are not locked, mirrored for orientation
    // 1; 0 over none.
    int handleCodeAt(QMouseEvent* event);
    void setPointerShape(QWidget* widget, int code);

    void moveCurrentByStep(int steps, int axis);
    void stepCurrent(bool forward);
    void endStepping();
    void togglePointMode();
    void accelerate();
    void resetAcceleration();
    double stepFactor() const { return mStepFactor; }
    bool isStepping() const { return mContext.stepping; }

Q_SIGNALS:
    void cursorListChanged(HViewCursor* cursor);
    void currentCursorChanged(QString name);

private:
    struct CursorContext
    {
        CursorContext(const zor::cursor::MoveProperties& frame)
            : axisFrame(frame)
        {}
        bool stepping = false;
        HViewCursor* current = nullptr;
        HViewCursor* dragged = nullptr;
        int handleCode = 1;
        int handleId = 0;
        zor::cursor::MoveProperties axisFrame;
    };
    struct Hit
    {
        int code = 0;
        int id = 0;
        int index = -1;
    };

    // The winning handle at a point: highest part, ties to the current cursor, else list order.
    Hit hitAt(const QPoint& position) const;
    void selectNextOfKind(int type);
    // Whether the activation leaf of the scan is on; the lookup's exception passes.
    bool scanSettingActive(int type) const;
    QString addActivatedCursor(int type);
    void updateCrosshair(QMouseEvent* event, bool moved, int code);
    // Takes the cursor out of the list under the data-feed lock, then deletes it.
    void removeCursor(HViewCursor* cursor);

    HView* const mView;
    HViewCursor* mCursors[maxCursors] = {};
    double mStepFactor = 1.0;
    CursorContext mContext;
    QVector<DrawnLabel> mDrawnLabels;
    std::function<QVector<QRect>()> mTextsOverPicture;
    QVector<QRect> mTextsOver;
    bool mDrawingCursors = false;
    int mCount = 0;
};
