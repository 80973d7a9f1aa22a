/*
 * Converts one end of a 2D view's palette between palette percent and signal amplitude, supplying
 * the conversions and texts that the base class template calls for. Both conversions take the same
 * scale from the preferences and the same lowest amplitude, which keeps them inverse to each
 * other. The lowest amplitude depends on the scan's rectification, so the slot makes that leaf a
 * dependency, once at construction and again when the view's scan reference changes.
 */
#include "session/view/AmplitudeThreshold.h"

#include "config/scan/Scan.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "session/view/View2dData.h"
#include "session/view/ViewOptions2dData.h"

#include <QCoreApplication>

namespace zor::session {

AmplitudeThreshold::AmplitudeThreshold(ViewOptions2dData* options, const QString& name, bool isLow)
    : ConvertedPaletteThreshold(options, name, isLow)
{
    param::Transaction guard;
    options->view()->scanRefId.connectAffected(this, SLOT(slotConnectToScanRef()));
    // The connection above serves later changes; this call takes in the scan that is already
    // named.
    slotConnectToScanRef();
}

AmplitudeThreshold::~AmplitudeThreshold() = default;

QString AmplitudeThreshold::uiNameShort() const
{
    return QCoreApplication::translate("zor::session::AmplitudeThreshold", "Palette Ampl. %1")
        .arg(mIsLow ? QCoreApplication::translate("zor::session::AmplitudeThreshold", "Low")
                    : QCoreApplication::translate("zor::session::AmplitudeThreshold", "High"));
}

QString AmplitudeThreshold::uiNameLong() const
{
    return uiNameShort();
}

QString AmplitudeThreshold::helpString() const
{
    return QCoreApplication::translate("zor::session::AmplitudeThreshold", "Amplitude of the %1 color of the palette.")
        .arg(mIsLow ? QCoreApplication::translate("zor::session::AmplitudeThreshold", "lowest")
                    : QCoreApplication::translate("zor::session::AmplitudeThreshold", "highest"));
}

QString AmplitudeThreshold::helpFile() const
{
    return QStringLiteral("help/en/view_palette_ampl.html");
}

bool AmplitudeThreshold::isEnabled(const param::Param* /*child*/) const
{
    const auto& mode = mOptions->depthPathMode;
    // A view whose depthPathMode is disabled counts as showing amplitude.
    return mOptions->palettePos.enabled && (!mode.enabled || mode.isAmplitude());
}

AmplitudeThreshold::TType& AmplitudeThreshold::storedValue() const
{
    return ConvertedPaletteThreshold::storedValue();
}

QString AmplitudeThreshold::validationText() const
{
    return QCoreApplication::translate("Parameter::ViewOptions2dData",
                                       "Palette amplitude threshold must be between %1 and %2.")
        .arg(QString::number(min().value(), 'g'), QString::number(max().value(), 'g'));
}

double AmplitudeThreshold::lowestAmplitude(double scale) const
{
    param::Transaction guard;
    const config::Scan* scan = mOptions->view()->scan();
    // The test for a scan comes first, so a view without one is treated as rectified and starts at
    // 0.
    return scan && int(scan->signalRectification.get().value()) == 0 ? -scale : 0.0;
}

double AmplitudeThreshold::toThresholdValue(double palettePercent) const
{
    const double scale = ViewOptions2dData::AmplitudeReferenceScale::preferencesScaleMax();
    const double lowest = lowestAmplitude(scale);
    // With a scale of 200 and an unrectified signal, lowest is -200 and 50 % gives -200 + 50 / 200
    // * 400 = -100. For a rectified signal lowest is 0 and the percent comes out unchanged.
    return lowest + palettePercent / scale * (scale - lowest);
}

double AmplitudeThreshold::toPalettePercent(double value) const
{
    const double scale = ViewOptions2dData::AmplitudeReferenceScale::preferencesScaleMax();
    const double lowest = lowestAmplitude(scale);
    // Undoes toThresholdValue(): with the same numbers, 200 * (-100 + 200) / 400 = 50.
    return scale * (value - lowest) / (scale - lowest);
}

void AmplitudeThreshold::slotConnectToScanRef()
{
    try {
        param::Transaction guard;
        if (config::Scan* scan = mOptions->namedScan())
            addDependency(&scan->signalRectification);
    } catch (const zor::Exception&) {
        // No scan of that name: the next change of the name connects again.
    }
}

} // namespace zor::session
