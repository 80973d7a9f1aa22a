#pragma once

#include <QString>

class HView;
class QObject;

namespace zor::datasource {
struct ExtractorGate;
struct ExtractorSettings;
} // namespace zor::datasource

namespace zor::param {
class Watcher;
}

namespace zor::session {
class Gate;
class View2dData;
} // namespace zor::session

// What the thickness B-scans share: their two gates (the data gate, the master cursor, and the optional reference
// gate), the "Show B-Scan" option and the four line colours. Two watchers, owned here, call the receiver's
// reconnectGatesOptions() when a gate or a line option changes and changingBScanViewMode() when "Show B-Scan" does.
class ThicknessLines
{
public:
    ThicknessLines(HView* view, QObject* receiver);
    ~ThicknessLines();
    ThicknessLines(const ThicknessLines&) = delete;
    ThicknessLines& operator=(const ThicknessLines&) = delete;

    // Watches the gates' windows, levels and triggers, the two selections, "Show B-Scan" and the line colours;
    // answers whether a reference gate is set. Inside the caller's Transaction.
    bool watchGates(zor::session::View2dData& model);
    // Reads "Show B-Scan"; inside the caller's Transaction.
    bool readShowBScan(zor::session::View2dData& model);
    bool showBScan() const { return mShowBScan; }
    // The gates, the current beam and the Depth/Amp mode into the settings, the line colours into colours (current,
    // minimum, maximum, average); inside the caller's Transaction.
    void fillExtractorSettings(zor::session::View2dData& model, zor::datasource::ExtractorSettings& settings,
                               int colours[4]) const;

    // The view's model found and its gates watched again, logging a failure; whether a reference gate is set
    // (`fallback` when the model cannot be read).
    bool rewatchGates(bool fallback);
    // "Show B-Scan" read again, the view's draw chain rebuilt under its data-feed lock and new settings queued.
    void showBScanChanged();
    // fillExtractorSettings on the view's model in a Transaction of its own; a missing child leaves the rest.
    void fillViewSettings(zor::datasource::ExtractorSettings& settings, int colours[4]) const;

    // A line option's colour as 0xRRGGBB: -1 for "None", black for a name that is no colour.
    static int lineColour(const QString& name);
    // The data gate, or null when the master cursor is not a gate.
    static zor::session::Gate* dataGate(zor::session::View2dData& model);
    // The reference gate, or null when the selection holds its default or is not a gate.
    static zor::session::Gate* referenceGate(zor::session::View2dData& model);

private:
    static void fillGate(zor::datasource::ExtractorGate& gate, zor::session::Gate* source);

    HView* mView;
    zor::param::Watcher* mGateWatcher = nullptr;
    zor::param::Watcher* mBscanColoringWatcher = nullptr;
    bool mShowBScan = true;
};
