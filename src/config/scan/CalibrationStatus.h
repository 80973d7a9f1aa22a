#pragma once

#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafTEnum.h"
#include "param/ParamList.h"
#include "param/Watcher.h"

#include <QList>
#include <QStringList>

namespace zor::config {

class Scan;

using CalibrationStatusValue = param::EnumValueOf<enums::CalibrationStatus>;

// The state of one calibration of a scan ("None", "Partial", "Failure", "Accepted"). Its guard watches every setting
// the calibration depends on; a change of one of them, stamped after the calibration was last accepted, puts the
// status back to "None". With the automatic guard the status also follows the extra settings that a curved pipe
// geometry brings in.
class CalibrationStatus : public param::LeafInput<CalibrationStatusValue>
{
    ZOR_PARAM_TYPE_NAMES(CalibrationStatus, param::LeafInput<CalibrationStatusValue>)

public:
    using Paths = QList<QStringList>;
    using Selection = param::ParamList::ItemSelection;

    CalibrationStatus(param::Param* parent, const QString& name, bool automaticGuard = false);
    ~CalibrationStatus() override;

    unsigned elementVersion() const override;

    bool hasAutomaticGuard() const { return m_automaticGuard; }
    const param::Watcher& guard() const { return m_guard; }

    void watch(param::Param* watched);
    void unwatch(param::Param* watched);
    // Watches those items below whatever item the selection holds, and the selection itself.
    void watchSelectionItems(Selection* selection, const Paths& paths);
    void unwatchSelectionItems(Selection* selection, const Paths& paths);
    // Forgets the selection and every item path watched through it.
    void detachGuard(Selection* selection);

    // Adds the curved-geometry watches that apply now; never removes any.
    virtual void refreshGuard();
    // The scan whose calibration this is; null when the status is not under a scan.
    virtual Scan* owner() const;

    // Leaf
    using LeafInput::setValue;
    bool setValue(const TType& value) override;
    void notifyDependencyAffected(const param::Param* dependency) override;
    void fromElement(const QDomElement& element) override;

protected:
    // The scan that many levels above the status (1: the parent).
    Scan* scanAbove(int levels) const;

private:
    void updateAutomaticWatches();
    void watchPart(Scan* scan, bool on);
    void watchProbeOffsets(Scan* scan, bool on);

    param::Watcher m_guard;
    const bool m_automaticGuard;
    bool m_partWatched = false;
    bool m_probeOffsetWatched = false;
};

} // namespace zor::config
