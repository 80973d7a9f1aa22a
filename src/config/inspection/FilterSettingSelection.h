#pragma once

#include "device/UT.h"
#include "param/leaf/LeafOutput.h"
#include "param/list/ParamListItemSelection.h"
#include "param/list/ParamListT.h"

#include <QDomElement>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace zor::config {

class Scan;

// A scan's choice of one setting of a device filter stage, or "auto": the setting that best fits the frequency of
// the scan's transmit probe. A change asks the session to follow it.
class FilterSettingSelection : public param::ParamListT<device::UT::FilterSetting>::ItemSelection
{
    ZOR_PARAM_TYPE_NAMES(zor::config::FilterSettingSelection,
                         zor::param::ParamListT<zor::device::UT::FilterSetting>::ItemSelection)

public:
    // The setting "auto" stands for, cached; in analysis the name stored at acquisition is kept.
    class AutoSelected : public param::LeafOutput<BaseType<QString>>
    {
        ZOR_PARAM_TYPE_NAMES(zor::config::FilterSettingSelection::AutoSelected,
                             zor::param::LeafOutput<zor::BaseType<QString>>)

    public:
        AutoSelected(FilterSettingSelection* selection, const QString& name);
        ~AutoSelected() override;

        bool recalculate() const override;
        bool isStored() const override { return true; }
        bool isEnabled(const Param* child = nullptr) const override;
        void fromElement(const QDomElement& element) override;
        QDomElement toElement(param::ParamDoc& document) const override;
        void notifyDependencyAffected(const Param* dependency) override;

    private:
        FilterSettingSelection* m_selection;
        Scan* m_scan;
        bool m_busy = false;
        bool m_kept = false;
        QString m_keptName;
    };

    // Low and high cut-off frequencies (Hz) by key; the key's first letter only fixes the order.
    using BandTable = QMap<QString, QPair<double, double>>;

    FilterSettingSelection(param::Param* parent, const QString& name);
    ~FilterSettingSelection() override;

    static const BandTable* legacyFilterBands();
    // The name of the first band in key order that holds the frequency (both ends included); empty when none does.
    static QString legacyBandOf(double hertz);
    // The name of the setting (device::UT::FilterSetting) that best fits the frequency (Hz); null for no settings.
    static QString bestFilterName(double hertz, const QList<param::Param*>& settings);

    // The scan whose filter this is; null outside a scan's filter selections.
    Scan* scan() const;

    using ItemSelection::setValue;
    bool setValue(const TType& name) override;
    WidgetProps widgetProperties() const override;
    int validate(QString& reason) const override;
    QString contentsString() const override;
    ChoiceList enumValues(bool onlyAccepted) const override;
    unsigned elementVersion() const override { return 2; }
    void fromElement(const QDomElement& element) override;
    // Nothing for a volatile stage, which every session sets again.
    QDomElement toElement(param::ParamDoc& document) const override;
    // "Auto: " and the short name of the setting the automatic choice gives; the ordinary text when it names none.
    QString autoText() const;
    // The element with an older file's filter value in today's form.
    QDomElement upgradedElement(const QDomElement& element) const;

    // Makes the class known to the selections' factory; once per process, whoever asks first.
    static void registerClass();

    AutoSelected* autoSelected;
};

} // namespace zor::config
