#pragma once

#include "config/scan/Scan.h"

#include <QObject>
#include <QVector>

class HView;

namespace zor::datasource {
class StepCreator;
struct ExtractorSettings;
} // namespace zor::datasource

namespace zor::param {
class Watcher;
}

// Keeps the gate fields of a C-scan's extractor settings in step with its two gates: the data gate (the master
// cursor) and the optional reference gate. Choosing other gates rewires the options watcher; moving or editing a
// watched gate, or switching the Depth/Amp mode, requests new pipeline settings, after the Transaction.
class HCScanExtractionSettingsHandler : public QObject
{
    Q_OBJECT

public:
    explicit HCScanExtractionSettingsHandler(HView* view);
    ~HCScanExtractionSettingsHandler() override;

    void subscribe();
    // Inside the settings update's Transaction.
    void fillExtractorSettings(const zor::datasource::StepCreator* creator,
                               zor::datasource::ExtractorSettings& settings);

    // Whether the first beam starts to the right of where the last one ends; an empty list is not reversed.
    static bool beamsReversed(const QVector<zor::config::Scan::InterExitPoint>& exits);

Q_SIGNALS:
    void signalUpdateViewThreadSettingsProxy();

public Q_SLOTS:
    void reconnectGatesOptions();
    void updateViewThreadSettingsProxy();

private:
    HView* mView;
    zor::param::Watcher* mCScanGateWatcher = nullptr;
    zor::param::Watcher* mCScanGateOptionsWatcher = nullptr;
};
