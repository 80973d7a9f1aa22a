#include "config/rules/BeamformerEncoderMaxSpeed.h"

#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "math/NumericUtilities.h"
#include "param/model/DisplayUnits.h"
#include "param/Transaction.h"
#include "param/model/Units.h"

#include <QCoreApplication>

namespace zor::config {

BeamformerEncoderMaxSpeed::BeamformerEncoderMaxSpeed(param::Param* parent, const QString& name)
    : Rule(parent, name)
{
    param::Transaction guard;
    Config& config = configuration();
    addDependency(&config.inspection().encodingSpeedPhysicMax);
    addDependency(&config.encoders().scanAxis.encodingSpeedBFMax);
}

BeamformerEncoderMaxSpeed::~BeamformerEncoderMaxSpeed() = default;

bool BeamformerEncoderMaxSpeed::isFollowed(double physical, double beamformer)
{
    return physical <= beamformer || math::fuzzyCompare(physical, beamformer, 1e-9);
}

QString BeamformerEncoderMaxSpeed::message(double beamformerMax, bool imperial)
{
    // mm/µs to m/s, or to in/s.
    const double shown = imperial ? beamformerMax * param::displayunits::inchPerMm * 1000000 : beamformerMax * 1000;
    const QString symbol = datatype::unitSymbol(imperial ? datatype::InchPerSecond : datatype::MetrePerSecond, true);
    return QCoreApplication::translate("BeamformerEncoderMaxSpeed", "Encoder precision cannot be guaranteed over %1.")
        .arg(QString::number(shown, 'f', 2) + symbol);
}

bool BeamformerEncoderMaxSpeed::recalculate() const
{
    const Config& config = configuration();
    const double physical = config.inspection().encodingSpeedPhysicMax.get().value();
    const double beamformer = config.encoders().scanAxis.encodingSpeedBFMax.get().value();
    storedValue() = BaseType<bool>(isFollowed(physical, beamformer));
    return true;
}

QStringList BeamformerEncoderMaxSpeed::messages() const
{
    param::Transaction guard;
    const double beamformer = configuration().encoders().scanAxis.encodingSpeedBFMax.get().value();
    return {message(beamformer, param::displayunits::isImperial(this))};
}

} // namespace zor::config
