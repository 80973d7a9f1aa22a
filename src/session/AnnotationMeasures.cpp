/*
 * Ties each measurement preference to the function that gets its text from a box, and supplies the
 * owner view's title and the cursor type's name. The table only pairs pointers: no text is
 * computed until a caller invokes a row's function on a box.
 */
#include "session/AnnotationMeasures.h"

#include "param/enums/EnumsView.h"
#include "session/Box.h"
#include "session/view/View.h"

namespace zor::session {

// The rows point into the given preferences, which must therefore outlive the returned vector. The
// lambdas capture nothing, as they must to convert to the plain function pointer of
// AnnotationMeasure; whatever a column needs has to come from the box.
std::vector<AnnotationMeasure> annotationMeasures(config::Prefs::AnnotationPrefs& prefs)
{
    // The rows follow in three groups, cursor position, measurements, then defect zone. Their
    // order is the column order, so moving or inserting a row shifts the columns after it.
    auto& position = prefs.cursorPosPrefs;
    auto& measures = prefs.cursorMeasPrefs;
    auto& zone = prefs.defectZonePrefs;
    return {
        {&position.cursorPosDeltaScanPref, [](const Box& b) { return b.deltaScanText(); }},
        {&position.cursorPosDeltaIndexPref, [](const Box& b) { return b.deltaIndexText(); }},
        {&position.cursorPosDeltaDepthPref, [](const Box& b) { return b.deltaDepthText(); }},
        // The area of any box is a number, never "--", in the display unit as the other columns.
        {&position.cursorPosAreaPref, [](const Box& b) { return b.boxArea.uiLeaf()->contentsString(); }},
        {&position.cursorPosCenterScanPref, [](const Box& b) { return b.centerScanText(); }},
        {&position.cursorPosCenterIndexPref, [](const Box& b) { return b.centerIndexText(); }},
        {&position.cursorPosCenterDepthPref, [](const Box& b) { return b.centerDepthText(); }},
        {&position.cursorPosCenterTrueDepthPref, [](const Box& b) { return b.centerTrueDepthText(); }},
        {&measures.defectMaxPref, [](const Box& b) { return b.maxText(); }},
        {&measures.defectMaxRefDbPref, [](const Box& b) { return b.maxRefDbText(); }},
        {&measures.defectMinPref, [](const Box& b) { return b.minText(); }},
        {&measures.defectMeanPref, [](const Box& b) { return b.meanText(); }},
        {&measures.defectDepthPref, [](const Box& b) { return b.depthText(); }},
        {&measures.defectTrueDepthPref, [](const Box& b) { return b.trueDepthText(); }},
        {&measures.defectMaxDPref, [](const Box& b) { return b.maxDepthText(); }},
        {&measures.defectMinDPref, [](const Box& b) { return b.minDepthText(); }},
        {&measures.defectStandardDevPref, [](const Box& b) { return b.standardDeviationText(); }},
        {&measures.defectBondingPref, [](const Box& b) { return b.bondingRatioText(); }},
        {&zone.defectZoneScan1Pref, [](const Box& b) { return b.dbDropScan1Text(); }},
        {&zone.defectZoneScan2Pref, [](const Box& b) { return b.dbDropScan2Text(); }},
        {&zone.defectZoneDeltaScanPref, [](const Box& b) { return b.dbDropDeltaScanText(); }},
        {&zone.defectZoneIndex1Pref, [](const Box& b) { return b.dbDropIndex1Text(); }},
        {&zone.defectZoneIndex2Pref, [](const Box& b) { return b.dbDropIndex2Text(); }},
        {&zone.defectZoneDeltaIndexPref, [](const Box& b) { return b.dbDropDeltaIndexText(); }},
        {&zone.defectZoneDepth1Pref, [](const Box& b) { return b.dbDropDepth1Text(); }},
        {&zone.defectZoneDepth2Pref, [](const Box& b) { return b.dbDropDepth2Text(); }},
        {&zone.defectZoneDeltaDepthPref, [](const Box& b) { return b.dbDropDeltaDepthText(); }},
        {&zone.defectZoneAreaPref, [](const Box& b) { return b.dbDropAreaText(); }},
    };
}

QString annotationViewTitle(const Box& box)
{
    // The lookup can fail in two ways, with a null item or with an Exception, and both end in the
    // empty title below. Exceptions of other types pass through to the caller.
    try {
        if (const View* view = box.ownerView.item())
            return view->title.get().value();
    } catch (const Exception&) {
    }
    return QString();
}

// The range check guards the index into the strings table; _E_COUNT itself is already outside. A
// type of -1, for example, gives "enums::CursorType::E::-1(BAD)".
QString cursorTypeName(int type)
{
    return type >= 0 && type < enums::CursorType::_E_COUNT
               ? QString(enums::CursorType::strings[type])
               : QStringLiteral("%1::%2(BAD)").arg(QStringLiteral("enums::CursorType::E")).arg(type);
}

} // namespace zor::session
