#pragma once

#include <QMap>
#include <QPair>
#include <QString>

namespace zor::config {

// A scan's choice of one setting of a device filter feature. For now it carries the band table through which older
// configurations' automatic filter choices are converted.
class FilterSettingSelection
{
public:
    // Low and high cut-off frequencies (Hz) by key; the key's first letter only fixes the order.
    using BandTable = QMap<QString, QPair<double, double>>;

    static const BandTable* legacyFilterBands();
    // The name of the first band in key order that holds the frequency (both ends included); empty when none does.
    static QString legacyBandOf(double hertz);
};

} // namespace zor::config
