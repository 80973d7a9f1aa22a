#include "fuzz/CurveListInput.h"

#include "config/Config.h"
#include "config/Curve.h"
#include "config/CurveData.h"
#include "config/CurveListObject.h"
#include "config/CurveProxy.h"
#include "config/File.h"
#include "config/FileList.h"
#include "config/Prefs.h"
#include "config/ProbeList.h"
#include "config/Scan.h"
#include "config/ScanList.h"
#include "device/List.h"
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

// The tree the application builds, once for a process that has none (the fuzzer's); the tests bring their own.
void ensureTree()
{
    if (param::System::exists())
        return;
    HLogger::setRunTimeLevel(HLogger::Fatal);
    hcl::init();
    param::System::create();
    param::Param* root = param::System::instance();
    device::List::create(root, QStringLiteral("dev"));
    config::FileList::createInstance(root, QStringLiteral("files"));
    config::Prefs::createInstance(root, QStringLiteral("prefs"));
    config::Config::Init();
}

// One file with a sectorial scan over an array probe, kept for the process.
config::Scan* fuzzScan()
{
    static config::Scan* scan = nullptr;
    if (scan)
        return scan;
    Transaction guard;
    auto* file = new config::File(config::FileList::instance(), QStringLiteral("curveFuzz"), QString());
    config::Config& config = file->config();
    while (!config.scans().children().isEmpty())
        config.scans().removeChild();
    config.probes().addNamedChild(QStringLiteral("probe"), QStringLiteral("config::Probe1d"));
    config.scans().addNamedChild(QStringLiteral("scan"), QStringLiteral("config::SScan"));
    scan = config.scans()[0u];
    scan->dacInterpolate.setValue(BaseType<bool>(true));
    guard.validateAndCommitOrCancel();
    return scan;
}

QByteArray listXml(config::DACCurveList& list)
{
    Transaction guard;
    ParamDoc doc(&list, ParamDoc::replacement);
    return doc.toByteArray(-1);
}

const char* checkCurves(config::DACCurveList& list)
{
    Transaction guard;
    list.update();
    const unsigned beams = unsigned(std::max(list.data()->beamQty(), 0));
    for (unsigned law : list.object().focalLaws()) {
        if (law >= config::CurveListObject::maxFocalLaws)
            return "a curve lies on a focal law beyond the tables";
        const QSharedPointer<zor::CurveProxy> entry = list.object().curve(law);
        if (entry->interpolated && law >= beams)
            return "a focal law beyond the scan's was interpolated";
        const QList<Curve::Point>& points = entry->curve->points;
        if (!entry->interpolated && points.size() > Curve::maxPoints)
            return "a real curve holds more points than a file can give back";
        for (int i = 1; i < points.size(); ++i) {
            if (!entry->interpolated && points.at(i - 1).sample >= points.at(i).sample)
                return "the points of a real curve are out of sample order";
        }
    }
    return nullptr;
}

// A refusal (an exception) is a clear answer too; the transaction then undoes what was read.
void load(config::DACCurveList& list, const QDomElement& element)
{
    Transaction guard;
    try {
        list.fromElement(element);
    } catch (const zor::Exception&) {
        Transaction::cancel();
        return;
    }
    guard.validateAndCommitOrCancel();
}

} // namespace

const char* curveListInput(const uint8_t* data, size_t size)
{
    ensureTree();
    config::Scan* scan = fuzzScan();
    config::DACCurveList& list = scan->dacCurveList;
    QDomDocument empty;
    empty.setContent(QByteArray("<dacCurveList ver=\"5\"/>"));
    load(list, empty.documentElement());

    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QDomDocument doc;
    if (!doc.setContent(bytes)) {
        empty.setContent(QByteArray("<dacCurveList ver=\"5\"><curve focallaw=\"1\"><point><path>20</path>"
                                    "<value>50</value></point></curve></dacCurveList>"));
        load(list, empty.documentElement());
        const QByteArray before = listXml(list);
        load(list, QDomElement());
        return listXml(list) == before ? nullptr : "a null element changed the curves";
    }
    load(list, doc.documentElement());
    if (const char* problem = checkCurves(list))
        return problem;
    QDomDocument written;
    if (!written.setContent(listXml(list)))
        return "the list wrote no XML";
    load(list, written.documentElement());
    return checkCurves(list);
}

} // namespace zor::fuzz
