#pragma once

#include "layout/core/LayoutItem.h"
#include "session/AxisDescriptor.h"
#include "views/class/Ruler.h"

#include <QPointer>
#include <QTimer>

#include <atomic>
#include <utility>

class HLayoutDoc;
class HView;
class HViewCursor;
class HViewInfoBar;
class HViewWidget;
class PaletteRuler;
class QGridLayout;

namespace zor::config {
class Config;
class File;
class Scan;
} // namespace zor::config
namespace zor::param {
class Breaker;
}
namespace zor::session {
class View2dData;
}

// The layout cell that hosts one 2D view. It builds the view from the cell's stored description, owns the view and
// the widget that shows it, keeps four rulers, the colour bar and the tags bar in step with the view and its options,
// and turns the view's notifications into events of its own, handled later in the GUI thread.
class HViewFrame : public LayoutItem
{
    Q_OBJECT

public:
    // The events the notification codes post; the ruler requests (codes 0-2) are gathered while one is pending.
    enum EventType {
        AdjustRulersEvent = 1666,
        AdjustTopRulersEvent = 1667,
        AdjustLeftRulersEvent = 1668,
        AdjustRulersIfVisibleEvent = 1669,
        ResizePassEvent = 1670,
        HideWidgetEvent = 1671,
        ShowWidgetEvent = 1672,
        RulerIndicatorEvent = 1673,
        RulerVisibilityEvent = 1674
    };

    // The bits of mRulerFlags.
    enum RulerFlag {
        TopRulerBit = 0x01,
        BottomRulerBit = 0x02,
        LeftRulerBit = 0x04,
        RightRulerBit = 0x08,
        VerticalGridBit = 0x10,
        HorizontalGridBit = 0x20,
        DotsGridBit = 0x40,
        CircularRulerBit = 0x80
    };

    explicit HViewFrame(QWidget* parent = nullptr);
    ~HViewFrame() override;

    HView* view() const { return mView; }
    HViewWidget* viewWidget() const { return mViewWidget; }
    Ruler* topRuler() const { return mTopRuler; }
    Ruler* bottomRuler() const { return mBottomRuler; }
    Ruler* leftRuler() const { return mLeftRuler; }
    Ruler* rightRuler() const { return mRightRuler; }
    PaletteRuler* paletteRuler() const { return mPaletteRuler; }
    HViewInfoBar* infoBar() const { return mInfoBar; }
    QGridLayout* gridLayout() const { return mLayout; }
    int rulerFlags() const { return mRulerFlags; }
    int frameIndex() const { return mFrameIndex; }
    bool showsTagsBar() const { return mShowTagsBar; }

    // The entries the 2D view container turns into analysis bars: the linkable cursor axes of the hosted view, in
    // its order; none without a view.
    QList<zor::cursor::AxisDescriptor> analysisBarItems() const;

    // Takes the view: hands it the widget and the notification entry, watches it and names the view and its file.
    void setView(HView* view);

    // The view factory: builds the view the description asks for in this context, with its decorations.
    void loadViewInfo(StViewInfo* info, const StLayoutContext& context) override;
    void saveViewInfo(StViewInfo* info) override;
    // Once the sheets of a layout document are built: the annotations they made go back into the order their files
    // listed them in when the document was saved, and those that had to take new numbers take them in that order.
    static void restoreAnnotationOrder(const HLayoutDoc& doc);
    void notifyFocusIn() override;
    // Switches the model's options on or off for the view's kind and takes the ruler and grid flags from them.
    void configureViewOptions();

    // Shows the rulers of mRulerFlags and places the tags bar; false without change for a size under 2 pixels.
    virtual bool relayout(int width, int height);

    // The view's notification: posts the event of the code to the frame. Any thread.
    static void ViewNotify(void* frame, void* unused, int code);

    // Rulers.
    void AdjustLeftRulers();
    void AdjustTopRulers();
    // Turns raw limits into the values a ruler shows; sets swapped when it exchanged them (never resets it).
    void AdjustStartStop(int axisKind, float& start, float& stop, bool& swapped);
    // Spans over 60 in become feet, over 1000 mm metres.
    static void escalateRulerUnit(float& start, float& stop, double& scale, int& unitCode);
    bool verticalAxisIsDepth(const zor::config::Config* config) const;
    int encodedAxisReference() const;
    void SetShowHideRulersGrid(int flags);

public Q_SLOTS:
    void AdjustRulers();
    void UpdateViewTagsBar();
    void SlotRulerOptionChanged();
    void SlotEnvelopeOptionChanged();
    void SlotReferenceOptionChanged();
    void slotCursorsChanged(HViewCursor* cursor);
    void SlotViewTagOptionChanged();
    void SlotPaletteOptionChanged();
    void SlotPaletteValueChanged();
    void SlotRefAmplitudeChanged();
    void slotScanParamChanged();
    void slotPaletteThresholdChanged(Ruler::Indicator indicator);
    void slotRulerTicksChanged();
    void refreshRulerIndicator();

protected:
    void customEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The ruler requests gathered while an event is pending.
    enum PendingSide { PendingLeft = 1, PendingTop = 2 };

    // The model of the view, inside the caller's Transaction; null when there is no view or it is missing.
    zor::session::View2dData* findModel() const;
    // The view's file and scan, inside the caller's Transaction; null when missing.
    zor::config::File* findFile() const;
    zor::config::Scan* findScan() const;
    // Brings the cached file, scan and model up to date: a pointer whose parameter went, was removed or renamed is
    // looked up again by name.
    void refreshLookups() const;
    void dropLookups() const;
    void watchLookup(QObject* found) const;
    void adjustRulerPair(bool horizontal);
    // verticalAxisIsDepth for a vertical axis of that kind.
    bool depthAxisFolds(const zor::config::Config* config, int verticalKind) const;
    // The part of loadViewInfo that follows the view's creation.
    void installView(HView* view, StViewInfo* info, const StLayoutContext& context, const QString& title,
                     const QString& referenceCursorName, int scanType);
    void createDecorations();
    void addCalibrationIndicators(int scanType);
    void addMasterCursorTag(int scanType);
    void restoreCursors(StViewInfo* info);
    // The view's cursor of that session-cursor name, or null.
    HViewCursor* viewCursorNamed(const QString& name) const;
    void handOverFocus();
    // The kind and session-cursor name of each view cursor, in list order.
    QList<std::pair<int, QString>> viewCursorEntries() const;

    HView* mView = nullptr;
    HViewWidget* mViewWidget = nullptr;
    Ruler* mTopRuler = nullptr;
    Ruler* mBottomRuler = nullptr;
    Ruler* mLeftRuler = nullptr;
    Ruler* mRightRuler = nullptr;
    HViewInfoBar* mInfoBar = nullptr;
    int mRulerFlags = 0;
    // PendingSide bits of the queued ruler event; 0 when none is queued. Shared with the rendering thread.
    std::atomic<int> mRulersUpdatePending{0};
    zor::param::Breaker* mRulerOptionBreaker = nullptr;
    bool mShowTagsBar = true;
    QGridLayout* mLayout = nullptr;
    PaletteRuler* mPaletteRuler = nullptr;
    QTimer mIndicatorTimer;
    int mFrameIndex = -1;
    // The parameters the rulers read on every adjustment, found by name once (the lookups cost most of a set-up).
    mutable QPointer<zor::config::File> mCachedFile;
    mutable QPointer<zor::config::Scan> mCachedScan;
    mutable QPointer<zor::session::View2dData> mCachedModel;
    mutable QList<QMetaObject::Connection> mLookupWatches;
    // While above 0 the cached set is taken as it stands (inside one Transaction that already checked it).
    int mLookupPins = 0;
};

// The depth below the outer surface after a path a along a beam that enters a cylinder of that radius at that
// angle (radians) to the radius.
double curvedSurfaceDepth(double a, double radius, double angle);
