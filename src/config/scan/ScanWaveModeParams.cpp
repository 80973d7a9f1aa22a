// The wave mode of a scan: its choices, its checks against the wedges' critical angles and its stored form.
#include "config/scan/CalibrationStatus.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/wedge/Wedge.h"
#include "math/NumericUtilities.h"
#include "param/ChildNotFoundException.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"

#include <QCoreApplication>
#include <QDomElement>

#include <cmath>

namespace zor::config {

namespace {

constexpr ParamTexts waveModeTexts{
    "Parameter::WaveMode",
    "Wave Mode",
    nullptr,
    "Tells the system which material wave mode to use : Longitudinal (LW) or Shear (SW). Snell's law used accordingly.",
    "help/en/scan_wave_mode.html",
    param::Param::WP_PLAYMODE_ENABLED};

using Paths = QList<QStringList>;

// The selected probes' wedge and the angles of its first item, which decide whether a mode enters the part.
const Paths& wedgePaths()
{
    static const Paths paths{{QStringLiteral("wedge")},
                             {QStringLiteral("wedge"), QStringLiteral("#0"), QStringLiteral("cutAngle")},
                             {QStringLiteral("wedge"), QStringLiteral("#0"), QStringLiteral("criticalAngleLw")},
                             {QStringLiteral("wedge"), QStringLiteral("#0"), QStringLiteral("criticalAngleSw")}};
    return paths;
}

bool isShear(int mode)
{
    return mode == enums::WaveMode::SW_VELOCITY;
}

// The wedges of the receiving, then the transmitting probe; raises when a probe or a wedge is missing.
QList<Wedge*> wedgesOf(const Scan* scan)
{
    return {scan->probeNameRx.item()->wedge(), scan->probeNameTx.item()->wedge()};
}

} // namespace

ZOR_PARAM_TEXTS_DEFINE(Scan::WaveMode, Child, waveModeTexts)

Scan::WaveMode::WaveMode(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    scan->probeNameTx.subscribe(this, wedgePaths());
    scan->probeNameRx.subscribe(this, wedgePaths());
    Part& part = Config::configOf(scan)->part();
    addDependency(&part.longWaveVelocity);
    addDependency(&part.shearWaveVelocity);
}

Scan::WaveMode::~WaveMode()
{
    if (Scan* s = dynamic_cast<Scan*>(parentParam())) {
        param::Transaction guard;
        s->probeNameTx.unsubscribe(this);
        s->probeNameRx.unsubscribe(this);
    }
}

bool Scan::WaveMode::setValue(const TType& value)
{
    param::Transaction guard;
    Scan* s = scan();
    Part& part = Config::configOf(s)->part();
    // The velocity calibration follows the velocity of the mode asked for, whether or not it changes.
    CalibrationStatus& status = s->velocityWizard.velocityCalibrationStatus;
    const bool shear = isShear(int(value.value()));
    status.unwatch(shear ? static_cast<param::Param*>(&part.longWaveVelocity) : &part.shearWaveVelocity);
    status.watch(shear ? static_cast<param::Param*>(&part.shearWaveVelocity) : &part.longWaveVelocity);
    if (int(get().value()) == int(value.value()))
        return false;
    File::requestSessionSync(this);
    return Child::setValue(value);
}

param::Leaf::ChoiceList Scan::WaveMode::enumValues(bool /*onlyInRange*/) const
{
    param::Transaction guard;
    const Part& part = Config::configOf(scan())->part();
    ChoiceList choices = Child::enumValues(false);
    for (Choice& choice : choices) {
        const bool shear = isShear(int(choice.second.value<enums::WaveMode::E>()));
        const param::Leaf* velocity = shear ? static_cast<const param::Leaf*>(&part.shearWaveVelocity)
                                            : static_cast<const param::Leaf*>(&part.longWaveVelocity);
        choice.first = QCoreApplication::translate("List_Member", shear ? "SW %1" : "LW %1")
                           .arg(velocity->uiLeaf()->contentsString());
    }
    return choices;
}

void Scan::WaveMode::notifyDependencyAffected(const Param* dependency)
{
    const Part& part = Config::configOf(scan())->part();
    // New part velocities only ask for a new check of this mode.
    if (dependency == &part.longWaveVelocity || dependency == &part.shearWaveVelocity) {
        markAffected(true);
        return;
    }
    Child::notifyDependencyAffected(dependency);
}

bool Scan::WaveMode::isInRange(const TType& value) const
{
    if (isShear(int(value.value()))) {
        param::Transaction guard;
        try {
            for (const Wedge* wedge : wedgesOf(scan())) {
                if (math::fuzzyCompare(wedge->cutAngle.get().value(), 0.0, 1e-9))
                    return false;
            }
        } catch (const param::ChildNotFoundException&) {
        } catch (const Wedge::WedgeNotFoundException&) {
        }
    }
    return Child::isInRange(value);
}

int Scan::WaveMode::validate(QString& reason) const
{
    const int generic = Child::validate(reason);
    if (generic == 0)
        return 0;
    param::Transaction guard;
    const Scan* s = scan();
    if (!s->isUT())
        return generic;
    const bool shear = isShear(int(get().value()));
    try {
        for (const Wedge* wedge : wedgesOf(s)) {
            const double critical = shear ? wedge->criticalAngleSw.get().value() : wedge->criticalAngleLw.get().value();
            const double cut = wedge->cutAngle.get().value();
            if (cut >= critical || math::fuzzyCompare(cut, critical, 1e-9)) {
                if (!reason.isNull())
                    reason += QCoreApplication::translate("Scan::WaveMode",
                                                          "Using selected wave mode, given the current wedge (%1) "
                                                          "and the part velocities, the refracted beam doesn't "
                                                          "penetrate material.")
                                  .arg(wedge->uiNameShort());
                return 0;
            }
        }
    } catch (const std::exception&) {
        // Without both wedges there is nothing to refract through.
    }
    return generic;
}

QDomElement Scan::WaveMode::toElement(param::ParamDoc& document) const
{
    if (document.role() == param::ParamDoc::replacement)
        return Param::toElement(document);
    return Child::toElement(document);
}

} // namespace zor::config
