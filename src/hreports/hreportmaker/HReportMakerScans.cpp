// Which scans and probes a report covers, in index order, and which kinds of acquisition it shows.
#include "hreports/hreportmaker/HReportMaker.h"

#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "hreports/hreportmaker/ReportParams.h"
#include "param/Transaction.h"
#include "param/leaf/Leaf.h"
#include "ptwutils/lib/Exception.h"

namespace {

// Gives an empty text when the named entry is not a leaf.
QString selectionText(zor::param::Param* scan, const char* name)
{
    auto* leaf = dynamic_cast<zor::param::Leaf*>((*scan)[QLatin1String(name)]);
    return leaf ? leaf->value().toString() : QString();
}

// Moves the names to the target by the index of the item each names in the list, smallest first (front first among
// equal indexes).
void appendByIndex(QStringList names, zor::param::Param* list, QStringList& target)
{
    // Works on its own copy of the names, taking one out per round. Names A, B, C with indexes 2,
    // 0, 2 come out as B, A, C. The index is compared as unsigned, so a negative one sorts last.
    while (!names.isEmpty()) {
        int best = 0;
        unsigned bestIndex = 0;
        for (int i = 0; i < names.size(); ++i) {
            const auto index = unsigned(zor::report::intValue((*(*list)[names.at(i)])[QStringLiteral("index")]));
            if (i == 0 || index < bestIndex) {
                best = i;
                bestIndex = index;
            }
        }
        target.append(names.takeAt(best));
    }
}

} // namespace

bool HReportMaker::collectScansAndProbes()
{
    zor::param::Transaction guard;
    try {
        zor::config::Config& conf = config();
        zor::param::Param* scanList = &conf.scans();
        QStringList scans;
        QStringList probes;
        // A set scanName limits the report to that scan and its transmitting and receiving probes;
        // otherwise every scan in the list is covered.
        if (!scanName.isEmpty()) {
            zor::param::Param* scan = (*scanList)[scanName];
            scans.append(scanName);
            probes.append(selectionText(scan, "probeNameTx"));
            probes.append(selectionText(scan, "probeNameRx"));
        } else {
            for (zor::param::Param* scan : scanList->children()) {
                // Types 0 and 1 count as phased array, 2 and 3 as conventional; another value sets
                // neither flag, but the scan is still listed.
                const int kind = zor::report::intValue((*scan)[QStringLiteral("type")]);
                if (kind == 0 || kind == 1)
                    hasPhasedArrayScan = true;
                else if (kind == 2 || kind == 3)
                    hasConventionalScan = true;
                scans.append(scan->objectName());
                probes.append(selectionText(scan, "probeNameTx"));
                probes.append(selectionText(scan, "probeNameRx"));
            }
        }
        // One probe may both transmit and receive, or serve several scans, and would otherwise be
        // listed repeatedly.
        scans.removeDuplicates();
        probes.removeDuplicates();
        // The member lists are first touched here, so an exception while gathering the names
        // leaves both as they were.
        appendByIndex(probes, &conf.probes(), probeNames);
        appendByIndex(scans, scanList, scanNames);
        isEncoded = conf.encoders().setup.isEncoded();
        userState = zor::report::intValue(&conf.userState());
        return true;
    } catch (const zor::Exception&) {
        return false;
    }
}
