/*
 * Keeps a one-point cursor's session point, pixel position, hit regions and thickness readings in
 * step. A new cursor first gets a default place; its point is then turned into pixels, from which
 * the hit regions are built. On thickness views, rebuildMeasurementList() creates the reading
 * leaves in the file's pool and calculatePeaks() later finds them there by name, so both must
 * build the names from the short name and the same keys. Session and file objects are reached
 * inside a param::Transaction.
 */
#include "views/draw/HCartesianCursor.h"

#include "config/file/File.h"
#include "config/inspection/MeasValue.h"
#include "config/part/MaterialLossValue.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/ViewAppearance.h"
#include "views/class/HView.h"
#include "views/draw/HLabelDisplay.h"
#include "views/process/ViewLookups.h"

#include <QPainter>

#include <cxxabi.h>

#include <mutex>

using namespace zor;

HCartesianCursor::HCartesianCursor(int layoutId, HView* view, const cursor::MoveProperties& moveProperties,
                                   const enums::CursorType::E& type)
    : HViewCursor(layoutId, view, moveProperties, type, 1, false, QStringLiteral("Cursor"), true)
{
    mTargetHalfSize = int(viewAppearance.targetPixelSize);
}

HCartesianCursor::~HCartesianCursor() = default;

const QStringList& HCartesianCursor::statisticKeys()
{
    // The order is relied on by index: entries 0 to 3 name the thickness leaves and entry 4 the
    // material loss, both where the leaves are created and where they are filled.
    static const QStringList keys{QStringLiteral("Min"), QStringLiteral("Max"), QStringLiteral("Avg"),
                                  QStringLiteral("Cur"), QStringLiteral("ML")};
    return keys;
}

void HCartesianCursor::drawLabels(QPainter* painter)
{
    if (mIsCurrent && viewAppearance.autoShowPosition) {
        for (HLabelDisplay* display : {mHorizontalDisplay, mVerticalDisplay}) {
            if (display)
                display->Draw(painter);
        }
    }
    if (mPeakDisplay)
        mPeakDisplay->Draw(painter);
}

void HCartesianCursor::draw(QPainter* painter)
{
    Q_ASSERT_X(mView != nullptr, "hcartesiancursor", "view != NULL");
    painter->save();
    drawCrossAndTarget(painter);
    drawLabels(painter);
    painter->restore();
}

void HCartesianCursor::updateGeometry()
{
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        // A cursor that already has a place keeps it, so a repeated call does not move it back to
        // the middle; without a point there is nothing to place.
        if (cursor.wasPositioned.get().value() || cursor.pointQty.get().value() == 0)
            return;
        placePointsAtViewFractions(cursor, {QPointF(0.5, 0.5)});
        // The default place counts as placed, so that the new cursor is shown where it was put.
        cursor.wasPositioned.storeDirectly(true);
    } catch (const Exception&) {
        // Without its session cursor the cursor stays as it is.
    }
}

void HCartesianCursor::setPosFromData()
{
    // The Transaction before the cursor's lock, as every holder of both takes them.
    const param::Transaction tree;
    const std::lock_guard locker(cursorMutex());
    // The pixel position is written through the two references. When this fails, the earlier hit
    // regions stay and no repaint is asked for.
    if (!pixelOfPlacedFirstPoint(mPosition.rx(), mPosition.ry()))
        return;
    const int x = mPosition.x();
    const int y = mPosition.y();
    const int s = mTargetHalfSize;
    const int w = mView->viewState().imageWidth;
    const int h = mView->viewState().imageHeight;
    // QPolygon of a QRect closes one pixel beyond right and bottom, so an odd-even hit test takes both edges in.
    const auto box = [](int left, int top, int right, int bottom) {
        return QPolygon(QRect(QPoint(left, top), QPoint(right, bottom)));
    };
    // The bands around the two lines reach 3 pixels to each side, so a thin line can be hit
    // without pointing at it exactly; with x = 100 the vertical one takes 97 to 103.
    setHitRegions({HitRegion{11, box(x - s, y - s, x + s, y + s), 0}, HitRegion{6, box(x - 3, 0, x + 3, h - 1), 0},
                   HitRegion{5, box(0, y - 3, w - 1, y + 3), 0}});
    mView->askForWidgetUpdate();
}

void HCartesianCursor::calculatePeaks(const datasource::SliceList& slices, const int& extractorType,
                                      const int& cumulatorType)
{
    HViewCursor::calculatePeaks(slices, extractorType, cumulatorType);
    if (slices.slices.isEmpty() || !isThicknessView(mView->viewType()))
        return;
    try {
        calculateThickness(slices, cumulatorType);
    } catch (const abi::__forced_unwind&) {
        // The GNU C++ runtime cancels a thread by unwinding it with this exception and aborts the
        // process if a handler swallows it, so it has to pass the catch-all below.
        throw;
    } catch (...) {
        // A cursor, file or scan that went meanwhile: nothing is published this time.
    }
}

void HCartesianCursor::calculateThickness(const datasource::SliceList& slices, const int& cumulatorType)
{
    param::Transaction guard;
    session::Cursor& cursor = sessionCursor();
    config::File& file = view::viewFile(mView->viewDataDims());
    if (!cursor.wasPositioned.get().value() || cursor.pointQty.get().value() == 0)
        return;
    // Types 1 and 3 pick the slice of the cursor's own frame, counted from the view's first: frame
    // 120 in a view starting at 100 is slice 20. Type 2 reads slice 0, and other types publish no
    // thickness. A frame outside the slices leaves the thickness readings untouched.
    int index = 0;
    if (cumulatorType == 1 || cumulatorType == 3) {
        index = cursor.point[0u]->scanFrame() - mView->viewDataDims().firstFrame;
        if (index < 0 || index >= slices.slices.size()) {
            setPeakUT(false, false, nullptr, 0, 0, 0, 0, 0.0, 0.0);
            return;
        }
    } else if (cumulatorType != 2) {
        return;
    }
    const datasource::Slice& slice = slices.slices.at(index);
    const QString n = cursor.shortName.get().value();
    config::File::MeasurementsPool& pool = file.measurementsPool();
    // The cast gives null for a leaf that is absent or of another type, so each pointer is tested
    // before use and the remaining readings are still published.
    MeasValue* values[4] = {};
    for (int i = 0; i < 4; ++i)
        values[i] = dynamic_cast<MeasValue*>(pool.findChild(n + statisticKeys().at(i)));
    auto* loss = dynamic_cast<MaterialLossValue*>(pool.findChild(n + statisticKeys().at(4)));
    const datasource::SliceData& data = slice.payload();
    // A slice without data, or one whose positions refer to no samples, has nothing to divide: all five readings
    // are marked as without data and keep their values.
    if (slice.isNull() || data.samplesPerBeam <= 0) {
        for (MeasValue* value : values) {
            if (value)
                value->setNoData(true);
        }
        if (loss)
            loss->setNoData(true);
        return;
    }
    config::Scan& scan = view::viewScan(mView->viewDataDims());
    const bool reference = mView->hasReferenceGate();
    const double factor = scan.rangePath.get().value();
    const double offset = reference ? 0.0 : double(scan.startPath.get().value());
    const double count = double(data.samplesPerBeam);
    // Scales a sample index to a path length: sample 250 of 500 with a range of 40 and a start of
    // 10 gives 30. With a reference gate the start is left out, giving 20.
    const auto thickness = [&](qint32 sample) { return double(quint32(sample)) / count * factor + offset; };
    const qint32 positions[3] = {data.minThickness, data.maxThickness, data.meanThickness};
    for (int i = 0; i < 3; ++i) {
        if (!values[i])
            continue;
        // A position other than 0 counts as data by itself. Position 0 may be a real first sample,
        // so there the slice's own flag decides.
        values[i]->setNoData(positions[i] != 0 ? false : data.noThickness);
        values[i]->setValue(datatype::Length(thickness(positions[i])));
    }
    if (values[3])
        values[3]->setNoData(data.noThickness);
    if (loss)
        loss->setNoData(data.noThickness);
    // The current thickness and the loss keep their last values here, already marked as without
    // data.
    if (data.noThickness)
        return;
    const double current = thickness(data.thickness);
    if (values[3])
        values[3]->setValue(datatype::Length(current));
    if (!loss)
        return;
    if (reference) {
        loss->setNoData(true);
    } else {
        const double nominal = mView->partThickness();
        // A nominal 10 with a current 8 gives 20 percent, and a current 12 gives -20. A nominal of
        // 0 gives 0 instead of a division by zero.
        loss->setValue(datatype::Percent(nominal != 0.0 ? (nominal - current) / nominal * 100.0 : 0.0));
    }
}

void HCartesianCursor::rebuildMeasurementList()
{
    HViewCursor::rebuildMeasurementList();
    if (!isThicknessView(mView->viewType()))
        return;
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        const QString n = cursor.shortName.get().value();
        config::File::MeasurementsPool& pool = view::viewFile(mView->viewDataDims()).measurementsPool();
        static const QString down = QString(QChar(0x21D3));
        const QString uiNames[4] = {n + QStringLiteral(" Min ") + down, n + QStringLiteral(" Max ") + down,
                                    n + QStringLiteral(" Avg ") + down, n + QStringLiteral(" Cur ") + down};
        pool.beginModifyChildren();
        // For a short name C1 the first leaf is stored as C1Min, the name calculateThickness()
        // looks up, and shown as "C1 Min" with the arrow.
        for (int i = 0; i < 4; ++i)
            mMeasurementLeaves.append(new MeasValue(&pool, n + statisticKeys().at(i), uiNames[i]));
        mMeasurementLeaves.append(
            new MaterialLossValue(&pool, n + statisticKeys().at(4), n + QStringLiteral(" Mat Loss")));
        pool.endModifyChildren();
    } catch (const Exception&) {
        return;
    }
    // Sorting has its own transaction and handler, after the leaves are complete: if it fails,
    // they stay in the pool unsorted.
    try {
        param::Transaction guard;
        view::viewFile(mView->viewDataDims()).measurementsPool().sortChildren();
    } catch (const Exception&) {
        // The file went meanwhile.
    }
}
