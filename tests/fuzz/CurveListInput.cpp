/*
 * Loads bytes as a DAC, TCG or DGS curve list of one scan and checks the rules its curves have to
 * keep. The scan is built on the first input and reused, so each input first empties the list it
 * is going to use. XML input is loaded, checked, written out, loaded again from that writing and
 * checked once more. Other input tests instead that a null element leaves a known curve alone.
 * Reading and changing the lists happens inside a Transaction, which each helper opens for itself.
 */
#include "fuzz/CurveListInput.h"

#include "config/Config.h"
#include "config/curve/Curve.h"
#include "config/curve/CurveData.h"
#include "config/curve/CurveListObject.h"
#include "config/curve/CurveProxy.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/prefs/Prefs.h"
#include "config/probe/ProbeList.h"
#include "config/scan/SScan.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "device/List.h"
#include "fuzz/ConfigTree.h"
#include "hcl/Hcl.h"
#include "param/ParamDoc.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QDomDocument>
#include <QDomElement>

#include <algorithm>

namespace zor::fuzz {

namespace {

using param::ParamDoc;
using param::Transaction;

// One file with a sectorial scan over an array probe, kept for the process.
config::Scan* fuzzScan()
{
    // Building a configuration is costly, so the pointer outlives the call; the file belongs to
    // the FileList and has to stay open for as long as inputs run.
    static config::Scan* scan = nullptr;
    if (scan)
        return scan;
    Transaction guard;
    auto* file = new config::File(config::FileList::instance(), QStringLiteral("curveFuzz"), QString());
    config::Config& config = file->config();
    // The test needs a scan of known type at index 0, so whatever scans the new file came with go
    // first.
    while (!config.scans().children().isEmpty())
        config.scans().removeChild();
    config.probes().addNamedChild(QStringLiteral("probe"), QStringLiteral("config::Probe1d"));
    config.scans().addNamedChild(QStringLiteral("scan"), QStringLiteral("config::SScan"));
    scan = config.scans()[0u];
    // Four laws: every curve of the list holds 8192 samples a level, and interpolation fills one per law; more laws
    // would multiply the work per input without reading the list any differently.
    if (auto* sectorial = dynamic_cast<config::SScan*>(scan)) {
        // Steps of 1 from 40 to 43 give the four laws 40, 41, 42 and 43.
        sectorial->angularResolution.setValue(datatype::Angle(1));
        sectorial->startAngle.setValue(datatype::Angle(40));
        sectorial->stopAngleUser.setValue(datatype::Angle(43));
    }
    // With interpolation on, the list also fills laws that have no curve of their own, which
    // checkCurves tells apart by their interpolated flag.
    scan->dacInterpolate.setValue(BaseType<bool>(true));
    scan->tcg.interpolate.setValue(BaseType<bool>(true));
    // The setup has to be committed before the scan is handed out, since the later loads open and
    // may cancel transactions of their own.
    guard.validateAndCommitOrCancel();
    // Each commit would otherwise walk the whole configuration for its undo snapshot, which no input reads.
    Transaction::suspendUndoOnBranch(&config, true, false);
    return scan;
}

QByteArray listXml(config::CurveList& list)
{
    Transaction guard;
    ParamDoc doc(&list, ParamDoc::replacement);
    return doc.toByteArray(-1);
}

// Returns the first broken rule, or null. Interpolated curves are held only to the range of laws;
// point count, order and gains are checked on real curves, the ones that come from the input.
const char* checkCurves(config::CurveList& list, bool tcg)
{
    Transaction guard;
    list.update();
    // No data or a negative count becomes zero beams, so that the unsigned comparison below cannot
    // wrap and accept every law.
    const unsigned beams = list.data() ? unsigned(std::max(list.data()->beamQty(), 0)) : 0u;
    for (unsigned law : list.object().focalLaws()) {
        // This comes before the law is used to look up its curve, so a number beyond the tables is
        // reported and not used as an index.
        if (law >= config::CurveListObject::maxFocalLaws)
            return "a curve lies on a focal law beyond the tables";
        const QSharedPointer<zor::CurveProxy> entry = list.object().curve(law);
        if (entry->interpolated && law >= beams)
            return "a focal law beyond the scan's was interpolated";
        const QList<Curve::Point>& points = entry->curve->points;
        if (!entry->interpolated && points.size() > Curve::maxPoints)
            return "a real curve holds more points than a file can give back";
        for (int i = 1; i < points.size(); ++i) {
            // Equal samples fail too: 10, 20, 20 is reported just like 10, 20, 15, because each
            // point must lie beyond the one before it.
            if (!entry->interpolated && points.at(i - 1).sample >= points.at(i).sample)
                return "the points of a real curve are out of sample order";
        }
        if (tcg && !entry->interpolated) {
            double minGain = 0;
            double maxGain = 0;
            list.data()->gainRange(law, &minGain, &maxGain);
            // Rounding to tenths may pass an end by half a tenth.
            const double slack = 0.05 + 1e-9;
            for (const Curve::Point& p : points) {
                // The test is written as a negated "inside" so that a NaN gain, for which both
                // comparisons are false, is reported. The min and max allow a range given with its
                // ends in either order.
                if (!(p.amplitude >= std::min(minGain, maxGain) - slack &&
                      p.amplitude <= std::max(minGain, maxGain) + slack))
                    return "a loaded TCG gain lies outside the law's gain range";
            }
        }
    }
    return nullptr;
}

// A refusal (an exception) is a clear answer too; the transaction then undoes what was read.
void load(config::CurveList& list, const QDomElement& element)
{
    Transaction guard;
    try {
        list.fromElement(element);
    } catch (const zor::Exception&) {
        // Cancelling takes back what was read before the exception, so a half-read list does not
        // reach the checks.
        Transaction::cancel();
        return;
    }
    guard.validateAndCommitOrCancel();
}

} // namespace

const char* curveListInput(const uint8_t* data, size_t size)
{
    ensureConfigTree();
    config::Scan* scan = fuzzScan();
    QDomDocument doc;
    const bool isXml = doc.setContent(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    // The root's name chooses the list: TCG, DGS, else DAC.
    const QString root = isXml ? doc.documentElement().tagName() : QString();
    const bool tcg = root == QLatin1String("tcgCurveList");
    // Input that is no XML has an empty root name and so ends up with the DAC list, the one the
    // fixed curve below is written for.
    config::CurveList& list = tcg ? static_cast<config::CurveList&>(scan->tcgCurveList)
                              : root == QLatin1String("dgsCurveList")
                                  ? static_cast<config::CurveList&>(scan->dgsCurveList)
                                  : static_cast<config::CurveList&>(scan->dacCurveList);
    QDomDocument empty;
    empty.setContent(QByteArray("<dacCurveList ver=\"5\"/>"));
    // Clears what the previous input left; otherwise a result would depend on the order of inputs
    // and could not be repeated from one input alone.
    load(list, empty.documentElement());

    if (!isXml) {
        empty.setContent(QByteArray("<dacCurveList ver=\"5\"><curve focallaw=\"1\"><point><path>20</path>"
                                    "<value>50</value></point></curve></dacCurveList>"));
        // A curve has to be there first, since on an empty list a null element that wiped
        // everything would go unnoticed.
        load(list, empty.documentElement());
        const QByteArray before = listXml(list);
        load(list, QDomElement());
        return listXml(list) == before ? nullptr : "a null element changed the curves";
    }
    load(list, doc.documentElement());
    // A refused document also gets here, with the list as it was after the clearing.
    if (const char* problem = checkCurves(list, tcg))
        return problem;
    QDomDocument written;
    if (!written.setContent(listXml(list)))
        return "the list wrote no XML";
    // The list must be able to read its own writing without breaking the rules; the two texts are
    // not compared, only the rules are checked again.
    load(list, written.documentElement());
    return checkCurves(list, tcg);
}

} // namespace zor::fuzz
