/*
 * Turns a numeric view type into a view object, its title or an answer on whether it can be built.
 * HViewFrame::loadViewInfo first maps the type of the stored description to the load context, then
 * passes the mapped number to create and titleSource, so both read the same row of one table. In
 * create, an installed override is asked first and the table second, with rowKind deciding between
 * building and logging. The table and the override are function-local statics, which exist from
 * their first use.
 */
#include "views/class/HViewFactory.h"

#include "ptwutils/lib/HLogger.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HDScan.h"
#include "views/class/HEndView.h"
#include "views/class/HNCSScan.h"
#include "views/class/HTopView.h"
#include "views/class/HView.h"
#include "views/class/calibration/HSensitivityCurveView.h"
#include "views/class/encoded/HCScanEnc.h"
#include "views/class/encoded/HDScanEncScrolling.h"
#include "views/class/encoded/HEndViewEnc.h"
#include "views/class/encoded/HTopViewEnc.h"
#include "views/class/calibration/HTcgCalibCurveView.h"
#include "views/class/calibration/HWedgeAngleCurveView.h"
#include "views/class/calibration/HWedgeDelayCurveView.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/class/merged/HMergedCScan.h"
#include "views/class/merged/HMergedCScanEnc.h"
#include "views/class/merged/HMergedTopView.h"
#include "views/class/scrolling/HScrollingBScan.h"
#include "views/class/scrolling/HScrollingCScan.h"
#include "views/class/scrolling/HScrollingEnd.h"
#include "views/class/scrolling/HScrollingTOFDScan.h"
#include "views/class/scrolling/HScrollingTop.h"
#include "views/class/thickness/HThicknessBScan.h"
#include "views/class/thickness/HThicknessBScanEnc.h"
#include "views/class/thickness/HThicknessBScanScrolling.h"
#include "views/class/tofd/HTOFDView.h"
#include "views/class/tofd/HTOFDViewEnc.h"

#include <QMap>

namespace {

// Gives every view class the one signature a Creator needs. The type number is unnamed because the
// row has already chosen the class. A class used here must have a constructor taking the three
// strings in this order. The object comes from plain new, so whoever receives it has to delete it;
// HViewFrame does so in its destructor.
template <class View>
HView* makeView(int, const QString& fileKey, const QString& scanName, const QString& masterCursorName)
{
    return new View(fileKey, scanName, masterCursorName);
}

// One table entry. The title is a plain literal that HViewFrame translates later, so the row does
// not depend on the language in force when the table is first built.
struct FactoryRow
{
    const char* title;
    // Null until the view class is built.
    HViewFactory::Creator creator;
};

const QMap<int, FactoryRow>& factoryRows()
{
    // Several numbers may share a class or a title: 0 and 9 both build HSLScan, and 4, 5 and 6
    // carry one title over three classes. A number that mapViewTypeToContext can return needs a
    // row here, or the mapped view is refused.
    static const QMap<int, FactoryRow> rows = {
        {0, {"S-Scan View", &makeView<zor::view::HSLScan>}},
        {1, {"A-Scan View", &makeView<HAScan>}},
        {4, {"Thickness B-Scan View", &makeView<HThicknessBScan>}},
        {5, {"Thickness B-Scan View", &makeView<HThicknessBScanEnc>}},
        {6, {"Thickness B-Scan View", &makeView<HThicknessBScanScrolling>}},
        {7, {"C-Scan View", &makeView<HCScan>}},
        {8, {"B-Scan View", &makeView<HDScan>}},
        {9, {"L-Scan View", &makeView<zor::view::HSLScan>}},
        {14, {"Top View", &makeView<HTopView>}},
        {16, {"End View", &makeView<HEndView>}},
        {17, {"Non-Corrected View", &makeView<HNCSScan>}},
        {19, {"C-Scan View", &makeView<HScrollingCScan>}},
        {20, {"End View", &makeView<HScrollingEnd>}},
        {21, {"Top View", &makeView<HScrollingTop>}},
        {22, {"D-Scan View", &makeView<HScrollingBScan>}},
        {23, {"TOFD View", &makeView<HScrollingTOFDScan>}},
        {25, {"C-Scan View", &makeView<HCScanEnc>}},
        {26, {"Encoded D-Scan View", &makeView<HDScanEncScrolling>}},
        {27, {"Encoded TOFD View", &makeView<HTOFDViewEnc>}},
        {28, {"Encoded Top View", &makeView<HTopViewEnc>}},
        {29, {"Encoded End View", &makeView<HEndViewEnc>}},
        {30, {"A-Scan View", &makeView<HAScan>}},
        {31, {"TOFD View", &makeView<HTOFDView>}},
        {36, {"Merged C-Scan View", &makeView<HMergedCScan>}},
        {37, {"Merged Top View", &makeView<HMergedTopView>}},
        {40, {"Merged C-Scan View", &makeView<HMergedCScanEnc>}},
        {43, {"Sensitivity Curve View", &makeView<HSensitivityCurveView>}},
        {44, {"TCG Calibration Curve View", &makeView<HTcgCalibCurveView>}},
        {45, {"Wedge Delay Curve View", &makeView<HWedgeDelayCurveView>}},
        {46, {"Wedge Angle Curve View", &makeView<HWedgeAngleCurveView>}},
    };
    return rows;
}

// Numbers that have no row but still count as known, so that create reports them as not
// implemented rather than unsupported. When one of them gets a row, rowKind finds the row first
// and this list no longer matters for it.
bool namedNotImplemented(int type)
{
    switch (type) {
    case 10:
    case 11:
    case 12:
    case 13:
    case 15:
    case 38:
    case 39:
    case 41:
    case 42:
        return true;
    default:
        return false;
    }
}

// Holds the override inside a function, so setting it during static initialisation elsewhere finds
// it constructed. An empty function tests false, which create takes as no override.
HViewFactory::Creator& creatorOverride()
{
    static HViewFactory::Creator creator;
    return creator;
}

} // namespace

// Each group of cases holds the numbers of one kind of view, and the results lie in the same
// group, so mapping a mapped type again in the same context changes nothing. For example, type 7
// in a live context with encoderSetup 0 gives column 1 and becomes 19; with encoderSetup 1 it
// becomes 25, and in analysis it stays 7.
int HViewFactory::mapViewTypeToContext(int type, const StLayoutContext& context)
{
    // Column 0 analysis, 1 live without encoders, 2 live with encoders.
    const int column = !context.liveConfig ? 0 : context.encoderSetup <= 0 ? 1 : 2;
    const auto pick = [column](int analysis, int live, int encoded) {
        return column == 0 ? analysis : column == 1 ? live : encoded;
    };
    switch (type) {
    case 2:
    case 3:
    case 8:
    case 18:
    case 22:
    case 24:
    case 26:
        return pick(8, 22, 26);
    case 4:
    case 5:
    case 6:
        return pick(4, 6, 5);
    case 7:
    case 19:
    case 25:
        return pick(7, 19, 25);
    case 14:
    case 21:
    case 28:
        return pick(14, 21, 28);
    case 16:
    case 20:
    case 29:
        return pick(16, 20, 29);
    case 23:
    case 27:
    case 31:
        return pick(31, 23, 27);
    case 36:
    case 40:
        // The live column repeats 36, so without encoders a live merged C-scan uses the same class
        // as analysis.
        return pick(36, 36, 40);
    default:
        // Types outside the groups, such as 0 or 1, are the same in every context; unknown numbers
        // also pass through and are judged later by rowKind.
        return type;
    }
}

HViewFactory::RowKind HViewFactory::rowKind(int type)
{
    const auto row = factoryRows().constFind(type);
    if (row != factoryRows().constEnd())
        return row->creator ? Implemented : NotImplemented;
    return namedNotImplemented(type) ? NotImplemented : Unsupported;
}

QString HViewFactory::titleSource(int type, int scanType)
{
    // The row of type 0 serves sectorial and linear scans with one class, so only the title
    // depends on the scan type. Other types ignore it.
    if (type == 0 && scanType == 1)
        return QStringLiteral("L-Scan View");
    const auto row = factoryRows().constFind(type);
    return row != factoryRows().constEnd() ? QString::fromLatin1(row->title) : QString();
}

HView* HViewFactory::create(int type, const QString& fileKey, const QString& scanName, const QString& masterCursorName)
{
    // A null answer from the override is not a failure: it hands the type on to the table, so an
    // override may handle just the types it knows.
    if (creatorOverride()) {
        if (HView* view = creatorOverride()(type, fileKey, scanName, masterCursorName))
            return view;
    }
    switch (rowKind(type)) {
    case Implemented:
        // The lookup cannot miss, since Implemented is returned only for a row with a creator.
        return factoryRows()[type].creator(type, fileKey, scanName, masterCursorName);
    case NotImplemented:
        HLogger::fatalf("thread:\"%s\" - ASSERT: view type not implemented yet in %s", HLogger::threadName(),
                        "virtual void HViewFrame::loadViewInfo(StViewInfo*, const StLayoutContext&)");
        return nullptr;
    case Unsupported:
        break;
    }
    HLogger::errorf("thread:\"%s\" - Unsupported View", HLogger::threadName());
    return nullptr;
}

// Replaces the previous override; passing an empty Creator goes back to the table alone.
void HViewFactory::setCreatorOverride(Creator creator)
{
    creatorOverride() = std::move(creator);
}
