#pragma once

#include "device/FeaturesSelections.h"

#include <QDomDocument>

namespace zor::config {

class Scan;

// A scan's choices of the settings of the filter stages of the inspection's hardware, one item per stage: those of
// the phased-array circuit for a phased-array scan, of the conventional circuit otherwise.
class FiltersSelections : public device::FeaturesSelections
{
    ZOR_PARAM_TYPE_NAMES(zor::config::FiltersSelections, zor::device::FeaturesSelections)

public:
    FiltersSelections(Scan* scan, const QString& name);
    ~FiltersSelections() override;

    QString elementTypeName() const override;
    QString defaultItemTypeName() const override;
    QList<device::UT::Feature*> features() override;
    // The setting the item stands for, "auto" resolved; null while it cannot be resolved.
    QString selectionValue(param::ParamList::ItemSelection* item) override;
    void notifyDependencyAffected(const param::Param* dependency) override;
    // The stored choice of a stage the selected hardware lacks is kept and saved again, and taken up when the
    // hardware offers the stage: a file opened on other hardware loses none of its choices.
    void fromElement(const QDomElement& element) override;
    QDomElement toElement(param::ParamDoc& document) const override;
    void commit() override;
    void rollback() override;

    // A width item ("N" + suffix) is shown only while its stem item "N" holds a non-default setting, and is back at
    // its default whenever hidden.
    void updateWidthSelections(const QString& suffix);

private:
    Scan* m_scan;
    bool m_phasedArray;
    // The root holds the elements of stages without an item, as loaded last; the committed state beside it.
    QDomDocument m_kept;
    QDomDocument m_committedKept;
};

} // namespace zor::config
