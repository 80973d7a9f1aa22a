/*
 * Keeps a zoom bar and the options of a 2D view in step, in both directions. A change of the two
 * observed frame options reaches slotParamSysChanged, which loads the bar through showOptions; a
 * change of the bar's interval reaches slotRangeChanged, which stores it through writeOptions and
 * then loads the bar again. Both directions look the model up by file key and view name under a
 * transaction, so setView has to name the view first.
 */
#include "views/class/HZoomViewWidget.h"

#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "session/view/View2dData.h"

#include <cmath>
#include <limits>

HZoomViewWidget::HZoomViewWidget(QWidget* parent)
    : HCumulWidget(parent)
{
    connect(this, &HCumulWidget::insideRectChanged, this, &HZoomViewWidget::slotRangeChanged);
}

HZoomViewWidget::~HZoomViewWidget() = default;

zor::session::View2dData* HZoomViewWidget::viewModel() const
{
    // A ChildNotFoundException from a step of the path becomes null, the same answer as for an
    // entry that is not a View2dData.
    try {
        zor::param::Param* root = zor::param::System::instance();
        zor::param::Param* file = (*(*root)[QStringLiteral("files")])[mFileKey];
        zor::param::Param* views = (*(*file)[QStringLiteral("session")])[QStringLiteral("views")];
        return dynamic_cast<zor::session::View2dData*>((*views)[mViewName]);
    } catch (const zor::param::ChildNotFoundException&) {
        return nullptr;
    }
}

void HZoomViewWidget::setView(const QString& fileKey, const QString& viewName)
{
    mFileKey = fileKey;
    mViewName = viewName;
    {
        zor::param::Transaction guard;
        if (zor::session::View2dData* model = viewModel()) {
            model->options.frameStart.connectAffected(this, SLOT(slotParamSysChanged()));
            model->options.frameRange.connectAffected(this, SLOT(slotParamSysChanged()));
        }
    }
    // The block above has ended its transaction by now; showOptions opens its own.
    slotParamSysChanged();
}

void HZoomViewWidget::slotParamSysChanged()
{
    try {
        showOptions();
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HZoomViewWidget::slotParamSysChanged : ") + e.message());
    }
}

void HZoomViewWidget::showOptions()
{
    zor::param::Transaction guard;
    zor::session::View2dData* model = viewModel();
    if (!model)
        return;
    const qint64 start = model->options.frameStart.get().value();
    const qint64 range = model->options.frameRange.get().value();
    // The range's upper limit counts from the first frame: start 200 with a limit of 800 gives a
    // bar of 1000 frames. The sums are 64-bit and are cut to the int range only when handed to the
    // bar.
    const qint64 frames = start + qint64(model->options.frameRange.max().value());
    setMaximum(int(qMin<qint64>(frames, std::numeric_limits<int>::max())));
    setRectInterval(int(qMin<qint64>(start, std::numeric_limits<int>::max())),
                    int(qMin<qint64>(start + range, std::numeric_limits<int>::max())));
}

void HZoomViewWidget::slotRangeChanged(int start, int end)
{
    try {
        writeOptions(start, end);
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HZoomViewWidget::slotRangeChanged : ") + e.message());
    }
    // Runs after a cancelled, failed or limited write too, so that the bar returns to the stored
    // values instead of keeping the dragged interval.
    slotParamSysChanged();
}

void HZoomViewWidget::writeOptions(int start, int end)
{
    zor::param::Transaction guard;
    zor::session::View2dData* model = viewModel();
    if (!model)
        return;
    zor::session::ViewOptions2dData& options = model->options;
    const qint64 n = qint64(end) - start;
    const double largest = options.zoom.max().value();
    double zoom = options.zoom.get().value();
    // An unchanged length is a pure move: the zoom stays and only the first frame is written.
    if (n != qint64(options.frameRange.get().value())) {
        if (n <= 0) {
            // A zero-length area is the largest zoom; nothing to divide by.
            zoom = largest;
            start = int(options.frameStart.get().value());
        } else {
            // A bar of 1000 frames with an area of 250 gives 400 percent. Above the largest zoom
            // the stored first frame is kept as well, so dragging beyond the limit does not shift
            // the area.
            zoom = 100.0 * maximum() / double(n);
            if (zoom > largest) {
                zoom = largest;
                start = int(options.frameStart.get().value());
            } else if (zoom < 100.0) {
                zoom = 100.0;
            }
        }
    }
    // The sign is tested before the cast, because a negative start would turn into a huge unsigned
    // frame.
    if (!options.frameStart.isLocked() && start >= 0 && unsigned(start) != options.frameStart.get().value())
        options.frameStart.setValue(zor::datatype::Index(unsigned(start)));
    if (!options.zoom.isLocked() && std::fabs(options.zoom.get().value() - zoom) > 1e-9)
        options.zoom.setValue(zor::datatype::Percent(zoom));
    guard.validateAndCommitOrCancel();
}
