/*
 * Answers how many probes and scans a file may hold and whether their number may change. Each
 * question goes through limit(), which picks a key from the file's mode and its product profile
 * and converts the text found there. The answers then combine that number with the current item
 * count or the analysis flag, which refuses changes when set.
 */
#include "config/ProductLimits.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/probe/ProbeList.h"
#include "config/Products.h"
#include "config/scan/ScanList.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"

namespace zor::products {

namespace {

config::Config& configOfFile(const QString& fileId)
{
    return config::openFile(fileId).config();
}

} // namespace

// For probes, a simultaneous product or a file in PA_UT mode reads "limits/probeQtyTotalMax";
// otherwise the mode's text is joined to "limits" and the key ends in "/probeQtyMax".
int limit(const QString& fileId, const QString& modeKey, const QString& totalKey)
{
    param::Transaction guard;
    const config::Config& config = configOfFile(fileId);
    const ProfileMap& map = config.productMap().get();
    const bool simultaneous = toYesNo(map.value(QStringLiteral("limits/simultaneousPAUT")));
    const int mode = int(config.paut().get().value());
    QString key;
    if (simultaneous || mode == enums::PAUT::PA_UT)
        key = QStringLiteral("limits/") + totalKey;
    else
        key = QStringLiteral("limits") + PAUTValue(enums::PAUT::E(mode)).toString() + QLatin1Char('/') + modeKey;
    // A missing key converts to 0, which makes canAddProbe() and canAddScan() refuse.
    return toNumber(map.value(key));
}

int maxProbeQty(const QString& fileId)
{
    return limit(fileId, QStringLiteral("probeQtyMax"), QStringLiteral("probeQtyTotalMax"));
}

int maxScanQty(const QString& fileId)
{
    return limit(fileId, QStringLiteral("scanQtyMax"), QStringLiteral("scanQtyTotalMax"));
}

// The comparison is strict: with a limit of 4, a file with three probes may gain one and a file
// with four may not.
bool canAddProbe(const QString& fileId)
{
    param::Transaction guard;
    const int most = maxProbeQty(fileId);
    const config::Config& config = configOfFile(fileId);
    if (config.probes().children().size() < most)
        return !bool(config.analysis().get());
    return false;
}

bool canAddScan(const QString& fileId)
{
    param::Transaction guard;
    const int most = maxScanQty(fileId);
    const config::Config& config = configOfFile(fileId);
    if (config.scans().children().size() < most)
        return !bool(config.analysis().get());
    return false;
}

// A limit of exactly 1 leaves nothing to adjust, so the analysis flag is not consulted then.
bool probeQtyAdjustable(const QString& fileId)
{
    if (maxProbeQty(fileId) == 1)
        return false;
    param::Transaction guard;
    return !bool(configOfFile(fileId).analysis().get());
}

bool scanQtyAdjustable(const QString& fileId)
{
    if (maxScanQty(fileId) == 1)
        return false;
    param::Transaction guard;
    return !bool(configOfFile(fileId).analysis().get());
}

} // namespace zor::products
