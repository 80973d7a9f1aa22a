/*
 * Arranges small tag widgets over a view in a sparse grid, choosing the arrangement from the
 * scan's geometry and the room available. Tags are handed over hidden and stay so until
 * createLayout measures them, picks a layout mode, empties the grid and places indicators, headers
 * and groups in that order. The mode is stored in mLayoutMode, which the size hints read as well,
 * so a change to a mode's placement has to be matched there. Showing a tag can lead to a rebuild
 * in the middle of a pass; a generation counter and a depth counter keep the running pass from
 * touching deleted tags.
 */
#include "views/class/HViewInfoBar.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/LScan.h"
#include "config/scan/SScan.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/Param.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/enums/EnumsScan.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/class/HViewFrame.h"
#include "views/class/HViewTag.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace zor;

namespace {

// Columns and rows from these on stand at the right and bottom edges; the spacers in between push the rest left
// and up.
constexpr int infoBarEdge = 20;
constexpr int infoBarEdgeSpan = 4;

// Turns a missing child into an exception, so that the single catch in evaluateScanProportion
// covers each level of the lookup.
param::Param& infoBarChild(param::Param& parent, const QString& name)
{
    param::Param* child = parent[name];
    if (!child)
        throw param::ChildNotFoundException(name + QStringLiteral(" not found"));
    return *child;
}

} // namespace

// Picks a mode from the path span and the start and stop angles. The tests overlap, so their order
// counts: with a span of 10, angles -45 and 45 meet the conditions for both 0 and 1, and the
// earlier test gives 0. Likewise 0 and 45 give 1, -80 and -40 give 3, 50 and 80 give 2, and -80
// and 80 fall through to 4.
int HViewInfoBar::fanLayoutMode(double span, double a, double b)
{
    if (span < 5)
        return 4;
    if (a > -70 && a < -25 && b < -25)
        return 5;
    if (a > -70 && a < -25)
        return 0;
    if (b > 25 && b < 70 && a > 25)
        return 6;
    if (b > 25 && b < 70)
        return 1;
    // The two tests above took b between 25 and 70, so this one matches a stop angle of 25 or
    // less, such as 60 down to 10.
    if (a > 25 && b < 70)
        return 6;
    if (a > 25)
        return 2;
    // Here a is between -25 and 25, since the earlier tests returned for the rest of its range
    // above -70; 0 down to -40 is an example.
    if (b < -25 && a > -70)
        return 5;
    if (b < -25)
        return 3;
    return 4;
}

// The grid is created without a parent and passes to the widget in setLayout. The indicator strip
// is a member with its own row layout, so it takes up one grid cell however many indicators it
// holds.
HViewInfoBar::HViewInfoBar(QWidget* parent)
    : QWidget(parent)
    , mLayout(new QGridLayout)
    , mIndicatorStrip(this)
    , mIndicatorLayout(new QHBoxLayout(&mIndicatorStrip))
{
    mLayout->setHorizontalSpacing(1);
    mLayout->setVerticalSpacing(1);
    mLayout->setContentsMargins(0, 0, 0, 0);
    auto* right = new QHBoxLayout;
    right->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Fixed));
    mLayout->addLayout(right, 0, infoBarEdge - 1, Qt::AlignLeft);
    auto* down = new QVBoxLayout;
    down->addItem(new QSpacerItem(1, 1, QSizePolicy::Fixed, QSizePolicy::Expanding));
    mLayout->addLayout(down, infoBarEdge - 1, 0, Qt::AlignLeft);
    setLayout(mLayout);

    mIndicatorLayout->setSpacing(1);
    mIndicatorLayout->setContentsMargins(0, 0, 0, 0);

    // With Maximum the size hint is the upper limit, so sizeHint decides how much of the frame the
    // bar may cover.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    // The bar can lie over the whole view, so mouse events must pass through to what is beneath
    // it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

HViewInfoBar::~HViewInfoBar() = default;

// The bar becomes the tag's parent and so its owner. Header tags, like indicator tags, are not
// touched by clearTags and stay across rebuilds of the groups.
void HViewInfoBar::addHeaderTag(HViewTag* tag)
{
    if (!tag)
        return;
    tag->setParent(this);
    tag->hide();
    mHeaderTags.append(tag);
}

void HViewInfoBar::addIndicatorTag(HViewTag* tag)
{
    if (!tag)
        return;
    tag->setParent(this);
    tag->hide();
    mIndicatorTags.append(tag);
}

// Nulls are dropped here because the later loops dereference tags without a check. A group left
// empty is still stored and counts in mTagGroups.size(), which is why nonEmptyGroupCount exists.
void HViewInfoBar::addTagGroup(QList<HViewTag*> group)
{
    group.removeAll(nullptr);
    for (HViewTag* tag : qAsConst(group)) {
        tag->setParent(this);
        tag->hide();
    }
    mTagGroups.append(group);
}

void HViewInfoBar::clearTags()
{
    // Marks the groups as changed before a tag is deleted, so that a placement pass further up the
    // call stack stops instead of using its old pointers.
    ++mTagGeneration;
    while (!mTagGroups.isEmpty()) {
        QList<HViewTag*> group = mTagGroups.takeFirst();
        while (!group.isEmpty()) {
            HViewTag* tag = group.takeFirst();
            mLayout->removeWidget(tag);
            // During a pass the tag may be the one whose show() led here, so its deletion has to
            // wait for the event loop.
            if (mPlacingDepth > 0) {
                tag->hide();
                tag->deleteLater();
            } else {
                delete tag;
            }
        }
    }
}

// Runs one full placement pass. The mode must be known before anything is placed, because the
// strip's side and the groups' cells depend on it, and the tags are measured first because the
// mode for view type 1 depends on the cell width.
void HViewInfoBar::createLayout()
{
    ++mPlacingDepth;
    // Lowers the depth on each way out, exceptions included. It is a count and not a flag because
    // a rebuild started by showing a tag can run a second pass inside this one.
    struct Depth
    {
        int& depth;
        ~Depth() { --depth; }
    } depth{mPlacingDepth};
    // Cleared at the start, so that a resize during the pass queues another one.
    mLayoutPending = false;
    updateGeometry();
    setUpdatesEnabled(false);
    const TagCell cell = measureTags();
    mLayoutMode = evaluateScanProportion(width(), height(), cell.width);
    takeTagsOut();
    placeIndicatorStrip(0);
    int column = 0;
    placeHeaderTags(0, column);
    placeTagGroups(0, mHeaderTags.size(), cell.width, cell.height, cell.longest);
    setUpdatesEnabled(true);
}

// Returns the layout mode for the current view and scan. View type 1 is decided by available width
// alone, other types by scan angles and then orientation. When a lookup throws, the result is 0, a
// single column down the left side.
int HViewInfoBar::evaluateScanProportion(int width, int height, int cellWidth)
{
    Q_UNUSED(height)
    try {
        param::Transaction guard;
        auto* frame = qobject_cast<HViewFrame*>(parentWidget());
        HView* view = frame ? frame->view() : nullptr;
        if (!view)
            throw param::ChildNotFoundException(QStringLiteral("The info bar's frame hosts no view"));
        if (!param::System::exists())
            throw param::ChildNotFoundException(QStringLiteral("No parameter tree"));
        param::Param& files = infoBarChild(*param::System::instance(), param::filesName);
        auto* file = dynamic_cast<config::File*>(&infoBarChild(files, frame->fileId()));
        if (!file)
            throw param::ChildNotFoundException(frame->fileId() + QStringLiteral(" is not a file"));
        auto* scan = dynamic_cast<config::Scan*>(&infoBarChild(file->config().scans(), view->scanId()));
        if (!scan)
            throw param::ChildNotFoundException(view->scanId() + QStringLiteral(" is not a scan"));
        auto& session = static_cast<session::Session&>(file->session());
        auto* model = dynamic_cast<session::View2dData*>(&infoBarChild(session.views, view->viewName()));
        if (!model)
            throw param::ChildNotFoundException(view->viewName() + QStringLiteral(" is not a 2D view"));

        if (view->viewType() == 1) {
            const int spacing = mLayout->horizontalSpacing();
            int longest = 0;
            for (const QList<HViewTag*>& group : qAsConst(mTagGroups))
                longest = std::max(longest, int(group.size()));
            const int nonEmpty = nonEmptyGroupCount();
            // With a cell width of 81, spacing 1 and a longest group of 4 this is 81 * 4 + 3 =
            // 327. If 400 pixels are free, each group gets its own line (8); with 300, a single
            // non-empty group wraps (4) and several fill columns of four (7).
            const int lineWidth = mTagGroups.isEmpty() ? -spacing : cellWidth * longest + spacing * (longest - 1);
            if (lineWidth < width - indicatorStripWidth())
                return 8;
            return nonEmpty == 1 ? 4 : 7;
        }

        int mode = 4;
        const int kind = int(scan->type.get().value());
        if (kind == enums::Scan::Type::SECTORIAL || kind == enums::Scan::Type::LINEAR) {
            const double span = std::abs(scan->startPath.get().value() - scan->stopPath.get().value());
            double a = 0;
            double b = 0;
            if (auto* sectorial = dynamic_cast<config::SScan*>(scan)) {
                a = sectorial->effectiveStartAngle.get().value();
                b = sectorial->effectiveStopAngle.get().value();
            } else if (auto* linear = dynamic_cast<config::LScan*>(scan)) {
                // A linear scan has one angle, so both limits are equal and fanLayoutMode can give
                // 2 to 6 but not 0 or 1: 45 gives 6, -45 gives 5 and 0 gives 4.
                a = b = linear->angle.get().value();
            }
            mode = fanLayoutMode(span, a, b);
        }
        if (int(model->options.orientation.get().value()) == 1)
            mirroredLayoutMode(mode);
        return mode;
    } catch (const Exception& e) {
        HLogger::warn(QStringLiteral("Exception received in HViewInfoBar::evaluateScanProportion : ") + e.message());
        return 0;
    }
}

// Modes 4, 7 and 8 fill lines from the top and need just the height of their rows. The others also
// use the right or bottom edge and therefore ask for the parent's full size.
QSize HViewInfoBar::sizeHint() const
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return QWidget::sizeHint();
    if (mLayoutMode == 4 || mLayoutMode == 7 || mLayoutMode == 8)
        return QSize(parent->width(), heightForWidth(parent->width()));
    return parent->size();
}

int HViewInfoBar::heightForWidth(int width) const
{
    const TagCell cell = measureTags();
    const int strip = indicatorStripWidth();
    // Less than one cell of room would make columns zero and the divisions below fail, so one row
    // is returned instead.
    if (width < strip || width - strip < cell.width)
        return cell.height;
    const int columns = (width - strip) / cell.width;
    switch (mLayoutMode) {
    case 7:
        // Matches placeTagGroups, which starts a new column after four rows.
        return std::min(cell.longest, 4) * cell.height;
    case 8:
        return nonEmptyGroupCount() * cell.height;
    case 4:
        if (mTagGroups.size() == 1) {
            // Whole rows: a group shorter than a line still needs one.
            const int rows = std::max(1, (cell.longest + columns - 1) / columns);
            return rows * cell.height;
        }
        // With several groups an exact fit gets one more row: 8 tags in 4 columns give 3 rows
        // here, while the single-group branch gives 2.
        return int(std::trunc(double(cell.longest) / columns + 1.0)) * cell.height;
    default:
        return height();
    }
}

// Swaps left and right: 0 with 1, 2 with 3, 5 with 6; other modes stay as they are. The new mode
// is written to the argument and the former one is returned.
int HViewInfoBar::mirroredLayoutMode(int& mode)
{
    const int old = mode;
    switch (mode) {
    case 0:
        mode = 1;
        break;
    case 1:
        mode = 0;
        break;
    case 2:
        mode = 3;
        break;
    case 3:
        mode = 2;
        break;
    case 5:
        mode = 6;
        break;
    case 6:
        mode = 5;
        break;
    default:
        break;
    }
    return old;
}

// Several resizes before the event loop runs lead to one queued pass. createLayout is called by
// name, so it has to stay invokable under that name.
void HViewInfoBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!mLayoutPending) {
        mLayoutPending = true;
        QMetaObject::invokeMethod(this, "createLayout", Qt::QueuedConnection);
    }
}

// The cell is as large as the widest and the tallest tag plus spacing: tags of 60x18 and 80x20
// with spacing 1 give 81x21. Indicator tags are left out because they stand in their own strip,
// measured by indicatorStripWidth.
HViewInfoBar::TagCell HViewInfoBar::measureTags() const
{
    int width = 0;
    int height = 0;
    auto measure = [&](const HViewTag* tag) {
        width = std::max(width, tag->width());
        height = std::max(height, tag->height());
    };
    for (const HViewTag* tag : mHeaderTags)
        measure(tag);
    TagCell cell;
    for (const QList<HViewTag*>& group : mTagGroups) {
        for (const HViewTag* tag : group)
            measure(tag);
        cell.longest = std::max(cell.longest, int(group.size()));
    }
    cell.width = width + mLayout->horizontalSpacing();
    cell.height = height + mLayout->verticalSpacing();
    return cell;
}

int HViewInfoBar::indicatorStripWidth() const
{
    int width = 0;
    for (const HViewTag* tag : mIndicatorTags)
        width += tag->width() + mLayout->horizontalSpacing();
    return width;
}

int HViewInfoBar::nonEmptyGroupCount() const
{
    return int(std::count_if(mTagGroups.cbegin(), mTagGroups.cend(),
                             [](const QList<HViewTag*>& group) { return !group.isEmpty(); }));
}

void HViewInfoBar::takeTagsOut()
{
    // Each pass places every tag anew; a tag kept from the last one would stand in two cells.
    mLayout->removeWidget(&mIndicatorStrip);
    for (HViewTag* tag : qAsConst(mIndicatorTags))
        mIndicatorLayout->removeWidget(tag);
    for (HViewTag* tag : qAsConst(mHeaderTags))
        mLayout->removeWidget(tag);
    for (const QList<HViewTag*>& group : qAsConst(mTagGroups)) {
        for (HViewTag* tag : group)
            mLayout->removeWidget(tag);
    }
}

void HViewInfoBar::placeIndicatorStrip(int row)
{
    const bool left = mLayoutMode == 0 || mLayoutMode == 3 || mLayoutMode == 5;
    mLayout->addWidget(&mIndicatorStrip, row, left ? 0 : infoBarEdge, Qt::AlignLeft);
    for (HViewTag* tag : qAsConst(mIndicatorTags)) {
        mIndicatorLayout->addWidget(tag);
        tag->show();
    }
}

// Advances the caller's column past the last header tag.
void HViewInfoBar::placeHeaderTags(int row, int& column)
{
    for (HViewTag* tag : qAsConst(mHeaderTags)) {
        mLayout->addWidget(tag, row, column, Qt::AlignLeft);
        ++column;
        tag->show();
    }
}

// show() can run other code at once, including a rebuild of the groups, so the caller checks the
// generation again before it uses the next tag.
void HViewInfoBar::place(HViewTag* tag, int row, int column, int columnSpan, Qt::Alignment alignment)
{
    mLayout->addWidget(tag, row, column, 1, columnSpan, alignment);
    tag->show();
}

// Walks the groups with a running row and column that carry over from group to group, except in
// mode 8. In the modes that use the bottom edge, row stays a plain count from the start and
// infoBarEdge is added when a tag is placed.
void HViewInfoBar::placeTagGroups(int row, int column, int cellWidth, int cellHeight, int longest)
{
    const int rowsAvailable = cellHeight > 0 ? height() / cellHeight : 0;
    const int columnsAvailable = cellWidth > 0 ? (width() - indicatorStripWidth()) / cellWidth : 0;
    const int mode = mLayoutMode;
    const bool headerTags = column >= 1;

    switch (mode) {
    case 0:
    case 1:
    case 5:
    case 6:
    case 7:
        // Headers and indicators take up row 0, so the groups begin one row below them.
        if (headerTags || !mIndicatorTags.isEmpty()) {
            row = 1;
            column = 0;
        }
        break;
    case 8:
        if (headerTags) {
            // With a strip of 42, one header, a longest group of 4 and cells of 81 this is 42 + 5
            // * 81 = 447: at a width of 500 the groups share the header's row, at 400 they start
            // below it.
            const int line = indicatorStripWidth() + (mHeaderTags.size() + longest) * cellWidth;
            if (line <= width()) {
                row = 0;
                column = 1;
            } else {
                row = 1;
                column = 0;
            }
        }
        break;
    case 2:
    case 3:
        row = 0;
        column = 0;
        break;
    default:
        break;
    }

    const int startRow = row;
    const int startColumn = column;
    // The groups of this pass; a rebuild while a tag is shown ends the pass (see mTagGeneration).
    const QList<QList<HViewTag*>> groups = mTagGroups;
    const quint64 generation = mTagGeneration;
    // Empty groups count here too. Three groups give 1, so the first goes to one side and the
    // other two to the opposite corner.
    const int half = int(groups.size()) / 2;
    int placedGroups = 0;
    for (int k = 0; k < groups.size() && generation == mTagGeneration; ++k) {
        const QList<HViewTag*>& group = groups.at(k);
        if (group.isEmpty())
            continue;
        // One line per group: an empty group takes none, as the bar's height counts only the others.
        if (mode == 8) {
            row = startRow + placedGroups++;
            column = startColumn;
        }
        // Checked once per group: in the single-column modes a group that starts within the limit
        // is placed whole. Tags beyond it must be hidden explicitly, as an earlier pass may have
        // shown them.
        if (row > rowsAvailable) {
            for (HViewTag* tag : group) {
                if (generation != mTagGeneration)
                    return;
                tag->hide();
            }
            continue;
        }
        for (HViewTag* tag : group) {
            if (generation != mTagGeneration)
                return;
            switch (mode) {
            case 0:
                place(tag, row++, column, 1, Qt::AlignLeft);
                break;
            case 1:
                place(tag, row++, infoBarEdge, infoBarEdgeSpan, Qt::AlignRight);
                break;
            case 2:
                place(tag, infoBarEdge + row++, column, 1, Qt::AlignLeft);
                break;
            case 3:
                place(tag, infoBarEdge + row++, infoBarEdge, infoBarEdgeSpan, Qt::AlignRight);
                break;
            case 5:
                // Subtracting half makes up for the rows the first half used. With four groups of
                // one tag, starting at row 0, the first two take rows 0 and 1 on the left and the
                // others rows 20 and 21 on the right.
                if (k < half)
                    place(tag, row, 0, 1, Qt::AlignLeft);
                else
                    place(tag, infoBarEdge - half + row, infoBarEdge, infoBarEdgeSpan, Qt::AlignLeft);
                ++row;
                break;
            case 6:
                if (k < half)
                    place(tag, row, infoBarEdge, infoBarEdgeSpan, Qt::AlignLeft);
                else
                    place(tag, infoBarEdge - half + row, 0, 1, Qt::AlignLeft);
                ++row;
                break;
            case 7:
                if (column < columnsAvailable) {
                    place(tag, row, column, 1, Qt::AlignLeft);
                    ++row;
                    // Starting at row 1, tags fill rows 1 to 4 before the next column begins at
                    // row 1 again.
                    if (row > startRow + 3) {
                        ++column;
                        row = startRow;
                    }
                } else {
                    tag->hide();
                }
                break;
            case 4:
            case 8:
            default:
                if (column < columnsAvailable) {
                    place(tag, row, column++, 1, Qt::AlignLeft);
                } else {
                    // The line is full, so the tag wraps to column 0 of the next row, or is hidden
                    // if no row is left.
                    ++row;
                    if (row <= rowsAvailable) {
                        column = 0;
                        place(tag, row, column++, 1, Qt::AlignLeft);
                    } else {
                        tag->hide();
                    }
                }
                break;
            }
        }
    }
}
