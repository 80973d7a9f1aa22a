#pragma once

#include "session/view/ConvertedPaletteThreshold.h"

#include <QObject>

namespace zor::session {

// A palette threshold in depth: the palette range spans the depths between the view's depth limits.
class DepthThreshold : public ConvertedPaletteThreshold<datatype::Length>
{
    Q_OBJECT
    ZOR_PARAM_TYPE_NAMES(DepthThreshold, ConvertedPaletteThreshold<datatype::Length>)

public:
    DepthThreshold(ViewOptions2dData* options, const QString& name, bool isLow);
    ~DepthThreshold() override;

    QString uiNameShort() const override;
    QString uiNameLong() const override;
    QString helpString() const override;
    QString helpFile() const override;
    bool isEnabled(const param::Param* child = nullptr) const override;
    TType step() const override;

    double toThresholdValue(double palettePercent) const override;
    double toPalettePercent(double value) const override;

    // The leaves the depth limits come from, by view kind; null for a kind without. ChildNotFoundException when
    // the data gate names no cursor (or lacks the point).
    param::LeafT<datatype::Position>* lowDepthSource() const;
    param::LeafT<datatype::Position>* highDepthSource() const;
    bool scanFollowsPipeCircumference() const;
    // In internal units, and in display units.
    double lowDepthLimit() const;
    double highDepthLimit() const;
    double lowDepthLimitUi() const;
    double highDepthLimitUi() const;

public Q_SLOTS:
    void slotConnectToScanRef();

protected:
    QString validationText() const override;

private:
    param::LeafT<datatype::Position>* depthSource(bool high) const;
    // Both limits at once: a failure on the way gives 0 and the part's thickness for both.
    void depthLimits(double& low, double& high, bool ui) const;
};

} // namespace zor::session
