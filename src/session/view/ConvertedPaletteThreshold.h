#pragma once

#include "param/leaf/LeafOutput.h"

namespace zor::session {

class ViewOptions2dData;

// One end of a 2D view's palette range shown in the unit the view extracts: computed from the range leaf
// ("lowThreshold" or "highThreshold"), written back into it.
template <class T>
class ConvertedPaletteThreshold : public param::LeafOutput<T>
{
    ZOR_PARAM_TYPE_NAMES(ConvertedPaletteThreshold<T>, param::LeafOutput<T>)

public:
    using TType = T;
    using param::LeafOutput<T>::setValue;

    ConvertedPaletteThreshold(ViewOptions2dData* options, const QString& name, bool isLow);
    ~ConvertedPaletteThreshold() override;

    // Publishes a reference to the threshold in the file's measurements pool.
    virtual void createMeasurementReference(int viewNumber);
    virtual double toThresholdValue(double palettePercent) const = 0;
    virtual double toPalettePercent(double value) const = 0;

    bool isLow() const { return mIsLow; }
    ViewOptions2dData* options() const { return mOptions; }
    // "lowThreshold" or "highThreshold".
    param::LeafT<datatype::Percent>& rangeLeaf() const;

    // Param
    bool isEnabled(const param::Param* child = nullptr) const override;
    bool isUiEnabled() const override;
    param::Param::WidgetProps widgetProperties() const override;
    QString contentsPrefix() const override;
    int validate(QString& reason) const override;
    void commit() override;
    void rollback() override;

    // LeafT
    bool setValue(const TType& value) override;
    TType max() const override;
    // Computed at every read: the span follows cursor points, scans and parts no dependency names.
    TType get() const override;
    TType min() const override;

    // LeafOutput
    bool recalculate() const override;

protected:
    // The validation text with its limits.
    virtual QString validationText() const = 0;

    ViewOptions2dData* mOptions;
    bool mIsLow;

private:
    // A write that cannot be converted (a span of zero, a value that is not finite) refuses the transaction.
    bool m_refusedWrite = false;
};

// The view's part of a measurement threshold's name: from a title "first: ... | second", "second first";
// empty for an A-scan or without a view.
QString paletteThresholdViewPrefix(const ViewOptions2dData* options);

extern template class ConvertedPaletteThreshold<datatype::Length>;
extern template class ConvertedPaletteThreshold<datatype::Percent>;

} // namespace zor::session
