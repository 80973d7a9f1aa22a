/*
 * Hosts one view: it owns the view and its widget, lays rulers and the tags bar around them, and
 * tears them down in a fixed order. Notifications from the view enter through ViewNotify, possibly
 * on the rendering thread, and are posted as events that customEvent carries out. Ruler requests
 * are merged on the way through an atomic set of side bits. The file, scan and model are looked up
 * by name and cached until one of them is renamed, removed or destroyed. Resizes and scan changes
 * both end in relayout.
 */
#include "views/class/HViewFrame.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/Breaker.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/QueuedCall.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/class/HViewInfoBar.h"
#include "views/class/HViewWidget.h"
#include "views/class/PaletteRuler.h"
#include "views/class/ViewFrameNumbers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QPainter>
#include <QResizeEvent>

using namespace zor;

// Only the widget exists after construction; the rulers and bars stay null until a view is
// installed, so the code here that may run earlier checks them for null.
HViewFrame::HViewFrame(QWidget* parent)
    : LayoutItem(parent)
{
    {
        param::Transaction guard;
        mRulerOptionBreaker = new param::Breaker(nullptr, QStringLiteral("rulerOption"), false);
    }
    mLayout = new QGridLayout(this);
    mLayout->setContentsMargins(2, 2, 2, 2);
    mLayout->setSpacing(0);
    setLayout(mLayout);
    mViewWidget = new HViewWidget(this);
    // The picture takes cell (3, 3); the rulers go into the cells next to it, the palette ruler
    // into column 1 and the tags bar into row 0 across six columns.
    mLayout->addWidget(mViewWidget, 3, 3);
    mViewWidget->installEventFilter(this);
    mIndicatorTimer.setInterval(200);
    // Fires once, 200 ms after the last start, so repeated starts within that time give a single
    // refresh.
    mIndicatorTimer.setSingleShot(true);
    connect(&mIndicatorTimer, &QTimer::timeout, this, &HViewFrame::refreshRulerIndicator);
    m_className = QStringLiteral("HViewFrame");
    m_containerClassName = QStringLiteral("LayoutContainerViewData2D");
}

// The order matters: signals and event filters are cut first, then the view is stopped and
// deleted, then its widget, and the breaker last under a Transaction of its own.
HViewFrame::~HViewFrame()
{
    mIndicatorTimer.stop();
    if (mFrameIndex != -1)
        ViewFrameNumbers::release(mFrameIndex);
    setUpdatesEnabled(false);
    disconnect(this, nullptr, nullptr, nullptr);
    // The children that talk to the frame go quiet before the frame is half gone.
    for (QObject* child : children())
        disconnect(child, nullptr, this, nullptr);
    mViewWidget->removeEventFilter(this);
    if (mInfoBar)
        mInfoBar->removeEventFilter(this);
    // The widget must let go of the view before the view is deleted, as it outlives it by a few
    // steps.
    mViewWidget->setView(nullptr);
    dropLookups();
    if (mView) {
        disconnect(mView, nullptr, this, nullptr);
        disconnect(&mView->cursorManager(), nullptr, this, nullptr);
        mView->removeEventFilter(this);
        // The view stops its thread first; its notifications must not reach a frame that is going. No Transaction
        // is open here: the view waits for its thread.
        mView->setFrameNotifier(nullptr);
        // Stopped before the view's own parts go: until it ends, its thread calls the view's virtual functions.
        mView->disconnectDataFeed();
        delete mView;
        mView = nullptr;
    }
    mLayout->removeWidget(mViewWidget);
    delete mViewWidget;
    mViewWidget = nullptr;
    {
        param::Transaction guard;
        delete mRulerOptionBreaker;
        mRulerOptionBreaker = nullptr;
    }
}

QList<cursor::AxisDescriptor> HViewFrame::analysisBarItems() const
{
    return mView ? mView->linkableAxes() : QList<cursor::AxisDescriptor>();
}

// Does not delete a view held before. With null it only clears the pointers and leaves the last
// view and file names in place.
void HViewFrame::setView(HView* view)
{
    dropLookups();
    mView = view;
    mViewWidget->setView(view);
    if (!view)
        return;
    // The callback holds a bare pointer to this frame, which is why the destructor clears it
    // before deleting the view.
    view->setFrameNotifier([this](int code) { ViewNotify(this, nullptr, code); });
    view->setWidget(mViewWidget);
    view->installEventFilter(this);
    m_viewId = view->viewName();
    m_fileId = view->fileKey();
}

namespace {

// Whether a cached parameter is still in its tree; its going and its renaming drop the cache (refreshLookups).
template <class T>
bool stillFound(const QPointer<T>& cached)
{
    // The guarded pointer turns null on deletion; the second test catches a parameter already
    // taken out but not yet deleted.
    return cached && !cached->isOnDeathRow();
}

} // namespace

// The old watches are disconnected along with the cache, so that a later signal from a dropped
// object cannot clear entries found since.
void HViewFrame::dropLookups() const
{
    for (QMetaObject::Connection& connection : mLookupWatches)
        QObject::disconnect(connection);
    mLookupWatches.clear();
    mCachedFile = nullptr;
    mCachedScan = nullptr;
    mCachedModel = nullptr;
}

void HViewFrame::watchLookup(QObject* found) const
{
    auto* self = const_cast<HViewFrame*>(this);
    // A direct connection drops the cache during the signal itself, so no lookup can use the old
    // name in between.
    mLookupWatches.append(connect(
        found, &QObject::objectNameChanged, self, [self] { self->dropLookups(); }, Qt::DirectConnection));
    mLookupWatches.append(connect(
        found, &QObject::destroyed, self, [self] { self->dropLookups(); }, Qt::DirectConnection));
}

// The file comes first because the session and the scan are reached through it; without a file all
// three stay null. A stale pointer drops the whole set, while a model or scan that was simply not
// found is searched for again on the next call.
void HViewFrame::refreshLookups() const
{
    if (mLookupPins > 0)
        return;
    if (!mView) {
        dropLookups();
        return;
    }
    if (!stillFound(mCachedFile) || (mCachedScan && !stillFound(mCachedScan)) ||
        (mCachedModel && !stillFound(mCachedModel)))
        dropLookups();
    if (!mCachedFile) {
        param::Param* files = (*param::System::instance()).findChild(param::filesName);
        mCachedFile = files ? dynamic_cast<config::File*>(files->findChild(mView->fileKey())) : nullptr;
        if (!mCachedFile)
            return;
        watchLookup(mCachedFile);
    }
    if (!mCachedModel) {
        auto* session = dynamic_cast<session::Session*>(&mCachedFile->session());
        mCachedModel =
            session ? dynamic_cast<session::View2dData*>(session->views.findChild(mView->viewName())) : nullptr;
        if (mCachedModel)
            watchLookup(mCachedModel);
    }
    if (!mCachedScan) {
        mCachedScan = dynamic_cast<config::Scan*>(mCachedFile->config().scans().findChild(mView->scanId()));
        if (mCachedScan)
            watchLookup(mCachedScan);
    }
}

session::View2dData* HViewFrame::findModel() const
{
    refreshLookups();
    return mCachedModel.data();
}

config::File* HViewFrame::findFile() const
{
    refreshLookups();
    return mCachedFile.data();
}

config::Scan* HViewFrame::findScan() const
{
    refreshLookups();
    return mCachedScan.data();
}

void HViewFrame::ViewNotify(void* frame, void*, int code)
{
    auto* self = static_cast<HViewFrame*>(frame);
    int type = 0;
    switch (code) {
    case 0:
    case 1:
    case 2: {
        // One event per burst, adjusting every side any request of the burst asked for.
        const int sides = code == 0 ? PendingLeft | PendingTop : code == 1 ? PendingLeft : PendingTop;
        // Only the request that finds the bits at zero posts an event. If code 1 is followed by
        // code 2 before the event is handled, the bits go from 1 to 3, and the one queued event
        // adjusts both sides.
        if (self->mRulersUpdatePending.fetch_or(sides) != 0)
            return;
        type = code == 0 ? AdjustRulersEvent : code == 1 ? AdjustLeftRulersEvent : AdjustTopRulersEvent;
        break;
    }
    case 4:
        return;
    case 5:
        type = RulerVisibilityEvent;
        break;
    case 6:
        type = ResizePassEvent;
        break;
    case 7:
        type = HideWidgetEvent;
        break;
    case 8:
        type = ShowWidgetEvent;
        break;
    case 9:
        type = RulerIndicatorEvent;
        break;
    default:
        HLogger::error(QStringLiteral("ViewNotify: notification not handled"));
        return;
    }
    // Posted from the rendering thread too.
    zor::sync::postEvent(self, new QEvent(QEvent::Type(type)));
}

void HViewFrame::customEvent(QEvent* event)
{
    zor::sync::receivePosted();
    switch (int(event->type())) {
    case RulerVisibilityEvent:
        SetShowHideRulersGrid(mRulerFlags);
        break;
    case AdjustRulersEvent:
    case AdjustTopRulersEvent:
    case AdjustLeftRulersEvent: {
        // Cleared first: a request raised during the adjustment queues a new event.
        int sides = mRulersUpdatePending.exchange(0);
        // No bits are left when the event did not come through ViewNotify or an earlier one
        // already took them; the event's own type then says which sides to adjust.
        if (sides == 0)
            sides = event->type() == AdjustRulersEvent       ? PendingLeft | PendingTop
                    : event->type() == AdjustLeftRulersEvent ? PendingLeft
                                                             : PendingTop;
        if (sides == (PendingLeft | PendingTop))
            AdjustRulers();
        else if (sides == PendingLeft)
            AdjustLeftRulers();
        else
            AdjustTopRulers();
        SlotPaletteValueChanged();
        break;
    }
    case AdjustRulersIfVisibleEvent:
        // A hidden frame skips the work; its rulers are adjusted by relayout on a later resize.
        if (isVisible()) {
            AdjustRulers();
            SlotPaletteValueChanged();
        }
        break;
    case ResizePassEvent:
        if (mView)
            mView->widgetShown();
        break;
    case HideWidgetEvent:
        mViewWidget->setVisible(false);
        break;
    case ShowWidgetEvent:
        mViewWidget->setVisible(true);
        break;
    case RulerIndicatorEvent:
        refreshRulerIndicator();
        break;
    default:
        break;
    }
}

bool HViewFrame::relayout(int width, int height)
{
    if (width < 2 || height < 2)
        return false;
    setUpdatesEnabled(false);
    const std::pair<Ruler*, int> rulers[] = {{mTopRuler, TopRulerBit},
                                             {mBottomRuler, BottomRulerBit},
                                             {mLeftRuler, LeftRulerBit},
                                             {mRightRuler, RightRulerBit}};
    for (const auto& [ruler, bit] : rulers) {
        // The rulers are null until the decorations are created, and a resize may come before
        // that.
        if (!ruler)
            continue;
        if (mView && (mRulerFlags & bit))
            ruler->setVisible(true);
        else
            ruler->hideRuler();
    }
    if (mInfoBar) {
        // Modes 4, 7 and 8 give the bar its own row above the picture; the others lay it in the
        // picture's cell. Adding a widget that is already in the layout moves it.
        const int mode = mInfoBar->evaluateScanProportion(mViewWidget->width(), height, 0);
        if (mode != 4 && mode != 7 && mode != 8)
            mLayout->addWidget(mInfoBar, 3, 3);
        else
            mLayout->addWidget(mInfoBar, 0, 0, 1, 6);
    }
    UpdateViewTagsBar();
    AdjustRulers();
    setUpdatesEnabled(true);
    return true;
}

void HViewFrame::resizeEvent(QResizeEvent* event)
{
    setUpdatesEnabled(false);
    QWidget::resizeEvent(event);
    if (mView)
        relayout(event->size().width(), event->size().height());
    setUpdatesEnabled(true);
}

void HViewFrame::paintEvent(QPaintEvent* event)
{
    {
        // This block closes the painter before the base class paints, since a widget takes one
        // active painter at a time.
        param::Transaction guard;
        QPainter painter(this);
        // Opaque black for the dark interface (0), opaque white for the light one (1).
        auto* prefs = param::Prefs::instance();
        const bool light = prefs && prefs->uiPalette() && int(prefs->uiPalette()->get()) == 1;
        painter.setBrush(light ? Qt::white : Qt::black);
        // The corner is inclusive and the outline adds one pixel: for a width of 100 the corner is
        // 98, the rectangle is 99 wide and the drawing covers all 100.
        painter.drawRect(QRect(QPoint(0, 0), QPoint(width() - 2, height() - 2)));
    }
    QFrame::paintEvent(event);
}

void HViewFrame::handOverFocus()
{
    mViewWidget->setFocus(HViewWidget::frameFocusReason);
    if (mView)
        m_cursorId = mView->cursorManager().currentCursorName();
}

void HViewFrame::focusInEvent(QFocusEvent* event)
{
    // Done before the base handler, so that the current cursor's name is up to date when it runs.
    handOverFocus();
    LayoutItem::focusInEvent(event);
}

void HViewFrame::notifyFocusIn()
{
    handOverFocus();
    LayoutItem::notifyFocusIn();
}

void HViewFrame::slotScanParamChanged()
{
    if (!mInfoBar)
        return;
    // Read before the new evaluation, so the comparison is with the mode in force; the costly
    // relayout runs only when the mode differs.
    const int mode = mInfoBar->layoutMode();
    if (mInfoBar->evaluateScanProportion(width(), height(), 0) != mode)
        relayout(width(), height());
}
