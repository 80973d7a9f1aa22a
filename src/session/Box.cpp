/*
 * Keeps the measurements of a box as parameter leaves and turns them into the texts of the
 * annotation table. The extents and the area are derived here from the corner points, through
 * coordinateOf, minimumAlong and maximumAlong. The statistics, the drop zone and the peaks are
 * written from outside and carry their own validity, which invalidateResults takes away. The text
 * methods check the box's dimensions or that validity before they format a leaf, and fall back to
 * "--".
 */
#include "session/Box.h"

#include "config/scan/TOFD.h"
#include "param/model/Units.h"
#include "param/Transaction.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zor::session {

namespace {

const QString& boxNoValueText()
{
    static const QString text = QStringLiteral("--");
    return text;
}

// Needs at least four points and a valid position on every point of the list, so one unplaced
// corner turns the extent and centre texts into "--". The numeric methods minimumAlong and
// maximumAlong do not make this check.
bool boxCornersValid(const Box& box)
{
    const auto points = box.point.children();
    if (points.size() < Box::pointCount)
        return false;
    for (int i = 0; i < points.size(); ++i) {
        if (!points.at(i)->isPositionValid())
            return false;
    }
    return true;
}

// A result's display text, "--" while it is not computed.
template <class T>
QString resultText(const Box::Result<T>& leaf)
{
    // hasResult is asked first, so the display leaf is not read for a value that was never written
    // or has been invalidated.
    return leaf.hasResult() ? leaf.uiLeaf()->contentsString() : boxNoValueText();
}

// A peak's leaf text, "--" while the peak is not computed.
QString peakLeafText(const CursorPos& peak, const param::Leaf& leaf)
{
    return peak.isPositionValid() ? leaf.uiLeaf()->contentsString() : boxNoValueText();
}

} // namespace

// The value starts as T() with m_valid false, so a fresh result reads "--" and not a zero that
// looks measured. The uiName pointer is kept without a copy of the text: pass a string literal or
// text that outlives the leaf.
template <class T>
Box::Result<T>::Result(Box* box, const QString& name, const char* uiName)
    : param::LeafRTInput<T>(box, name, T(), true)
    , m_uiName(uiName)
{
    // A result is a measurement: one that is not computed never refuses a transaction.
    this->setCheckState(2);
}

template <class T>
Box::Result<T>::~Result() = default;

template <class T>
QString Box::Result<T>::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::Box", m_uiName);
}

// Writing makes the result valid even when the number is the one already stored. Example: a leaf
// holding 40 is invalidated and 40 is written again; the base reports no change, yet the text goes
// from "--" to 40, so the dependents are marked here and true is returned.
template <class T>
bool Box::Result<T>::setValue(const TType& value)
{
    param::Transaction guard;
    const bool wasValid = m_valid;
    // Set before the base call, so that validate and contentsString see a computed result if they
    // run during the write.
    m_valid = true;
    const bool changed = param::LeafRTInput<T>::setValue(value);
    if (!changed && !wasValid)
        this->markAffected();
    return changed || !wasValid;
}

// Returns 0 with a reason while there is no result, so the base check does not judge a leftover
// number.
template <class T>
int Box::Result<T>::validate(QString& reason) const
{
    if (!m_valid) {
        reason = this->path() + QStringLiteral(" is not computed");
        return 0;
    }
    return param::LeafRTInput<T>::validate(reason);
}

template <class T>
QString Box::Result<T>::contentsString() const
{
    return m_valid ? param::LeafRTInput<T>::contentsString() : boxNoValueText();
}

// The stored number stays in the leaf and just the flag drops, so hasResult must be asked before
// the value is used. A second call in a row marks nothing.
template <class T>
void Box::Result<T>::invalidateResult()
{
    param::Transaction guard;
    if (!m_valid)
        return;
    m_valid = false;
    this->markAffected();
}

// The template bodies live in this source file, so other sources link against these
// instantiations. A Result of a further type needs its own line here.
template class Box::Result<datatype::Amplitude>;
template class Box::Result<datatype::Percent>;
template class Box::Result<datatype::Gain>;
template class Box::Result<datatype::Area>;
template class Box::Result<datatype::Position>;

// Both coordinate sets of the corners are inputs, because coordinateOf reads scan and index from
// the world position but depth from the scan position. The points must exist by now; the Cursor
// base constructor has added them.
Box::Extent::Extent(Box* box, const QString& name, int dimension)
    : LeafOutput(box, name, true)
    , m_dimension(dimension)
{
    param::Transaction guard;
    for (CursorPos* position : box->points()) {
        for (int axis = 0; axis < 3; ++axis) {
            addInput(&position->worldPos.coordinate(axis));
            addInput(&position->scanCoordinateLeaf(axis));
        }
    }
}

Box::Extent::~Extent() = default;

// The result does not depend on the order in which the corners were placed: corners at 30 and 10
// give 30 - 10 = 20. Without a Box as parent nothing is stored and false is returned.
bool Box::Extent::recalculate() const
{
    const auto* box = dynamic_cast<const Box*>(const_cast<Extent*>(this)->parentParam());
    if (!box)
        return false;
    storedValue() = TType(box->maximumAlong(m_dimension) - box->minimumAlong(m_dimension));
    return true;
}

// The inputs are the addresses of the three extent leaves, so those members must be constructed
// before the area.
Box::Area::Area(Box* box, const QString& name)
    : LeafOutput(box, name, true)
{
    param::Transaction guard;
    addInput(&box->boxDeltaScan);
    addInput(&box->boxDeltaIndex);
    addInput(&box->boxDeltaDepth);
}

Box::Area::~Area() = default;

QString Box::Area::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::Box", "Area");
}

// Reads the corners directly; the extent leaves serve to make the area stale. Corners from 10 to
// 30 along the first dimension and from 5 to 12 along the second give 20 * 7 = 140.
bool Box::Area::recalculate() const
{
    const auto* box = dynamic_cast<const Box*>(const_cast<Area*>(this)->parentParam());
    if (!box)
        return false;
    const auto extent = [box](int dimension) { return box->maximumAlong(dimension) - box->minimumAlong(dimension); };
    storedValue() = TType(extent(box->firstDimension()) * extent(box->secondDimension()));
    return true;
}

// The base receives four points and no lock in the scan area, and has created the points before
// the Extent members look for them. QT_TRANSLATE_NOOP leaves the names untranslated; uiNameShort
// translates them when asked.
Box::Box(param::ParamList* parent, const QString& name, int layoutId, enums::CursorType::E type,
         const cursor::MoveProperties& moveProperties, const QString& ownerView)
    : Cursor(parent, name, layoutId, type, moveProperties, ownerView, pointCount, false)
    , boxMaxValue(this, QStringLiteral("boxMaxValue"), QT_TRANSLATE_NOOP("Parameter::Box", "Max"))
    , boxMinValue(this, QStringLiteral("boxMinValue"), QT_TRANSLATE_NOOP("Parameter::Box", "Min"))
    , boxMeanValue(this, QStringLiteral("boxMeanValue"), QT_TRANSLATE_NOOP("Parameter::Box", "Mean"))
    , boxStandardDeviation(this, QStringLiteral("boxStandardDeviation"),
                           QT_TRANSLATE_NOOP("Parameter::Box", "Standard Deviation"))
    , boxBondingRatio(this, QStringLiteral("boxBondingRatio"), QT_TRANSLATE_NOOP("Parameter::Box", "Bonding Ratio"))
    , boxMaxRefDbValue(this, QStringLiteral("BoxMaxRefDbValue"), QT_TRANSLATE_NOOP("Parameter::Box", "Max dB Ref"))
    , dbDropArea(this, QStringLiteral("dbDropArea"), QT_TRANSLATE_NOOP("Parameter::Box", "dB Drop Area"))
    , dbDropScan1(this, QStringLiteral("dbDropScan1"), QT_TRANSLATE_NOOP("Parameter::Box", "dB Drop Scan 1"))
    , dbDropScan2(this, QStringLiteral("dbDropScan2"), QT_TRANSLATE_NOOP("Parameter::Box", "dB Drop Scan 2"))
    , dbDropIndex1(this, QStringLiteral("dbDropIndex1"), QT_TRANSLATE_NOOP("Parameter::Box", "dB Drop Index 1"))
    , dbDropIndex2(this, QStringLiteral("dbDropIndex2"), QT_TRANSLATE_NOOP("Parameter::Box", "dB Drop Index 2"))
    , dbDropDepth1(this, QStringLiteral("dbDropDepth1"), QT_TRANSLATE_NOOP("Parameter::Box", "dB Drop Depth 1"))
    , dbDropDepth2(this, QStringLiteral("dbDropDepth2"), QT_TRANSLATE_NOOP("Parameter::Box", "dB Drop Depth 2"))
    , maxDepthValue(this, QStringLiteral("maxDepthValue"))
    , maxPeak(this, QStringLiteral("maxPeak"))
    , minPeak(this, QStringLiteral("minPeak"))
    , boxDeltaScan(this, QStringLiteral("boxDeltaScan"), SCAN)
    , boxDeltaIndex(this, QStringLiteral("boxDeltaIndex"), INDEX)
    , boxDeltaDepth(this, QStringLiteral("boxDeltaDepth"), DEPTH)
    , boxArea(this, QStringLiteral("boxArea"))
{}

Box::~Box()
{
    param::Transaction guard;
}

int Box::classType() const
{
    return enums::Cursors::Type::BOX;
}

// Codes outside 0 to 2 are pulled to the nearest end: 5 becomes 2 and -1 becomes 0.
void Box::setDimensions(int first, int second)
{
    param::Transaction guard;
    m_dimensions[0] = std::clamp(first, 0, 2);
    m_dimensions[1] = std::clamp(second, 0, 2);
    // The dimensions are plain integers and no inputs of the area, so changing them has to make it
    // stale by hand.
    boxArea.invalidate();
}

// The world axes run against the dimension codes: scan (0) reads world axis 1 and index (1) reads
// world axis 0. A code other than these two counts as depth.
double Box::coordinateOf(const CursorPos& position, int dimension)
{
    switch (dimension) {
    case SCAN:
        // A TOFD scan sees along the scan axis only the frames: a point stands at its frame's scan position, as its
        // views draw it, not at the pair's centre ahead of it.
        if (dynamic_cast<const config::TOFD*>(position.scanOrNull()))
            return position.scanEncoder();
        return position.computedCoordinate(0, 1);
    case INDEX:
        return position.computedCoordinate(0, 0);
    default:
        return position.scanCoordinate(2);
    }
}

// The search starts at infinity so that the first point wins. Without points it is still infinite
// at the end and 0.0 is returned. A NaN coordinate loses the comparison in std::min and is
// skipped.
double Box::minimumAlong(int dimension) const
{
    double found = std::numeric_limits<double>::infinity();
    const auto points = point.children();
    for (int i = 0; i < points.size(); ++i)
        found = std::min(found, coordinateOf(*points.at(i), dimension));
    return std::isfinite(found) ? found : 0.0;
}

double Box::maximumAlong(int dimension) const
{
    double found = -std::numeric_limits<double>::infinity();
    const auto points = point.children();
    for (int i = 0; i < points.size(); ++i)
        found = std::max(found, coordinateOf(*points.at(i), dimension));
    return std::isfinite(found) ? found : 0.0;
}

// The extents and boxArea are left alone, since they follow the corners and not the box views.
void Box::invalidateResults()
{
    param::Transaction guard;
    boxMaxValue.invalidateResult();
    boxMinValue.invalidateResult();
    boxMeanValue.invalidateResult();
    boxStandardDeviation.invalidateResult();
    boxBondingRatio.invalidateResult();
    boxMaxRefDbValue.invalidateResult();
    dbDropArea.invalidateResult();
    // Goes through the three dimensions and not just the box's current two, so a drop zone written
    // before setDimensions changed them does not stay valid.
    for (int dimension = 0; dimension < 3; ++dimension) {
        dropLeaf(dimension, 0)->invalidateResult();
        dropLeaf(dimension, 1)->invalidateResult();
    }
    maxDepthValue.invalidate();
    maxPeak.invalidate();
    minPeak.invalidate();
}

// A `which` of 0 selects the first corner's leaf, another value the second. The pointer refers to
// a member of the box, so it is never null and must not outlive the box.
Box::Result<datatype::Position>* Box::dropLeaf(int dimension, int which)
{
    switch (dimension) {
    case SCAN:
        return which == 0 ? &dbDropScan1 : &dbDropScan2;
    case INDEX:
        return which == 0 ? &dbDropIndex1 : &dbDropIndex2;
    default:
        return which == 0 ? &dbDropDepth1 : &dbDropDepth2;
    }
}

const Box::Result<datatype::Position>* Box::dropLeaf(int dimension, int which) const
{
    return const_cast<Box*>(this)->dropLeaf(dimension, which);
}

// With dimensions scan and depth, corners (10, 3) and (25, 8) store dbDropScan1 = 10, dbDropScan2
// = 25, dbDropDepth1 = 3 and dbDropDepth2 = 8. The leaves of the remaining dimension keep their
// state.
void Box::setDropZone(const QPointF& corner1, const QPointF& corner2)
{
    param::Transaction guard;
    dropLeaf(m_dimensions[0], 0)->setValue(datatype::Position(corner1.x()));
    dropLeaf(m_dimensions[0], 1)->setValue(datatype::Position(corner2.x()));
    dropLeaf(m_dimensions[1], 0)->setValue(datatype::Position(corner1.y()));
    dropLeaf(m_dimensions[1], 1)->setValue(datatype::Position(corner2.y()));
}

QString Box::extentText(const Extent& extent, int dimension) const
{
    param::Transaction guard;
    if (!hasDimension(dimension) || !boxCornersValid(*this))
        return boxNoValueText();
    return extent.uiLeaf()->contentsString();
}

QString Box::centerText(int dimension) const
{
    param::Transaction guard;
    if (!hasDimension(dimension) || !boxCornersValid(*this))
        return boxNoValueText();
    // The centre in the display unit of the extent along that dimension.
    const Extent& extent = dimension == SCAN ? boxDeltaScan : dimension == INDEX ? boxDeltaIndex : boxDeltaDepth;
    const param::Leaf* shown = extent.uiLeaf();
    // Computed in millimetres from the corners; the extent leaf lends its unit and decimals alone.
    // Corners at 0 and 50.8 give 25.4, shown as 1 when the unit is inches.
    const double centre = 0.5 * (minimumAlong(dimension) + maximumAlong(dimension));
    const bool inches = shown->unit() == datatype::Inch;
    return QString::number(inches ? centre / 25.4 : centre, 'f', shown->decimals()) +
           datatype::unitSymbol(shown->unit(), true);
}

QString Box::dropText(int dimension, int which) const
{
    param::Transaction guard;
    if (!hasDimension(dimension))
        return boxNoValueText();
    const Result<datatype::Position>* leaf = dropLeaf(dimension, which);
    return resultText(*leaf);
}

// Both ends must be computed, as a difference with a leftover number would look like a
// measurement.
QString Box::dropDeltaText(int dimension) const
{
    param::Transaction guard;
    if (!hasDimension(dimension))
        return boxNoValueText();
    const Result<datatype::Position>* first = dropLeaf(dimension, 0);
    const Result<datatype::Position>* second = dropLeaf(dimension, 1);
    if (!first->hasResult() || !second->hasResult())
        return boxNoValueText();
    const param::Leaf* shownFirst = first->uiLeaf();
    const param::Leaf* shownSecond = second->uiLeaf();
    // Taken from the display leaves, so it needs no unit conversion here. It keeps its sign: 12
    // and 20.5 give 8.5, the reverse gives -8.5.
    const double delta = shownSecond->value().toDouble() - shownFirst->value().toDouble();
    return QString::number(delta, 'f', shownFirst->decimals()) + datatype::unitSymbol(shownFirst->unit(), true);
}

QString Box::deltaScanText() const
{
    return extentText(boxDeltaScan, SCAN);
}

QString Box::deltaIndexText() const
{
    return extentText(boxDeltaIndex, INDEX);
}

QString Box::deltaDepthText() const
{
    return extentText(boxDeltaDepth, DEPTH);
}

QString Box::centerScanText() const
{
    return centerText(SCAN);
}

QString Box::centerIndexText() const
{
    return centerText(INDEX);
}

QString Box::centerDepthText() const
{
    return centerText(DEPTH);
}

QString Box::centerTrueDepthText() const
{
    return centerText(DEPTH);
}

QString Box::maxText() const
{
    param::Transaction guard;
    return resultText(boxMaxValue);
}

QString Box::maxRefDbText() const
{
    param::Transaction guard;
    return resultText(boxMaxRefDbValue);
}

QString Box::minText() const
{
    param::Transaction guard;
    return resultText(boxMinValue);
}

QString Box::meanText() const
{
    param::Transaction guard;
    return resultText(boxMeanValue);
}

// When neither peak is valid this still returns maxDepthValue, so callers check isPositionValid
// themselves.
const Peak& Box::maximumPeak() const
{
    // A view of depths keeps its maximum in maxPeak, a view of amplitudes in maxDepthValue.
    return maxPeak.isPositionValid() ? maxPeak : maxDepthValue;
}

QString Box::depthText() const
{
    param::Transaction guard;
    const Peak& peak = maximumPeak();
    return peakLeafText(peak, peak.scanPos.zScan);
}

QString Box::trueDepthText() const
{
    param::Transaction guard;
    const Peak& peak = maximumPeak();
    return peak.isPositionValid() ? peak.trueDepthString.get().value() : boxNoValueText();
}

// Unlike depthText, this does not look at maxPeak: it reads "--" when the maximum is kept there
// alone.
QString Box::maxDepthText() const
{
    param::Transaction guard;
    return peakLeafText(maxDepthValue, maxDepthValue.scanPos.zScan);
}

QString Box::minDepthText() const
{
    param::Transaction guard;
    return peakLeafText(minPeak, minPeak.scanPos.zScan);
}

QString Box::standardDeviationText() const
{
    param::Transaction guard;
    return resultText(boxStandardDeviation);
}

QString Box::bondingRatioText() const
{
    param::Transaction guard;
    return resultText(boxBondingRatio);
}

// The suffixes 1 and 2 follow corner1 and corner2 of setDropZone, so the first value is not
// necessarily the smaller.
QString Box::dbDropScan1Text() const
{
    return dropText(SCAN, 0);
}

QString Box::dbDropScan2Text() const
{
    return dropText(SCAN, 1);
}

QString Box::dbDropIndex1Text() const
{
    return dropText(INDEX, 0);
}

QString Box::dbDropIndex2Text() const
{
    return dropText(INDEX, 1);
}

QString Box::dbDropDepth1Text() const
{
    return dropText(DEPTH, 0);
}

QString Box::dbDropDepth2Text() const
{
    return dropText(DEPTH, 1);
}

QString Box::dbDropDeltaScanText() const
{
    return dropDeltaText(SCAN);
}

QString Box::dbDropDeltaIndexText() const
{
    return dropDeltaText(INDEX);
}

QString Box::dbDropDeltaDepthText() const
{
    return dropDeltaText(DEPTH);
}

// This area is a result of its own and is not derived from the drop corners; setDropZone does not
// write it.
QString Box::dbDropAreaText() const
{
    param::Transaction guard;
    return resultText(dbDropArea);
}

} // namespace zor::session
