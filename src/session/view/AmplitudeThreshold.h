#pragma once

#include "session/view/ConvertedPaletteThreshold.h"

#include <QObject>

namespace zor::session {

// A palette threshold in amplitude: an unrectified signal spreads the palette range over both signs.
class AmplitudeThreshold : public ConvertedPaletteThreshold<datatype::Percent>
{
    Q_OBJECT
    ZOR_PARAM_TYPE_NAMES(AmplitudeThreshold, ConvertedPaletteThreshold<datatype::Percent>)

public:
    AmplitudeThreshold(ViewOptions2dData* options, const QString& name, bool isLow);
    ~AmplitudeThreshold() override;

    QString uiNameShort() const override;
    QString uiNameLong() const override;
    QString helpString() const override;
    QString helpFile() const override;
    bool isEnabled(const param::Param* child = nullptr) const override;

    double toThresholdValue(double palettePercent) const override;
    double toPalettePercent(double value) const override;
    virtual TType& storedValue() const;

public Q_SLOTS:
    void slotConnectToScanRef();

protected:
    QString validationText() const override;

private:
    // The lowest amplitude of the palette: minus the scale for an unrectified signal, else 0.
    double lowestAmplitude(double scale) const;
};

} // namespace zor::session
