// What one acquisition of a scan costs: its beams and the averaging of their repetitions.
#include "config/Config.h"
#include "config/inspection/Inspection.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"

#include <QCoreApplication>

namespace zor::config {

namespace {

constexpr ParamTexts beamQtyTexts{"Parameter::BeamQty",
                                  "Beam Qty.",
                                  "Number of Beams",
                                  "Number of ultrasound beams making for your scan. Same as number of focal laws. Try "
                                  "to keep between 100 and 300 per scan.",
                                  "help/en/scan_beams_qty.html",
                                  -1};
constexpr ParamTexts averagingTexts{
    "Parameter::Averaging",        "Averaging", "Signal Averaging", "Number of A-Scan waveforms used for averaging.",
    "help/en/scan_averaging.html", -1};

} // namespace

ZOR_PARAM_TEXTS_DEFINE(Scan::BeamQty, Child, beamQtyTexts)
ZOR_PARAM_NAMES_DEFINE(Scan::Averaging, Child, averagingTexts)

QString Scan::Averaging::helpString() const
{
    return QCoreApplication::translate(averagingTexts.context, averagingTexts.help);
}

QString Scan::Averaging::helpFile() const
{
    return QCoreApplication::translate(averagingTexts.context, averagingTexts.page);
}

Scan::Averaging::WidgetProps Scan::Averaging::widgetProperties() const
{
    param::Transaction guard;
    // Triggered by the pulse rate, the acquisition cannot change its averaging while it plays.
    const Inspection::EncoderTrigger* trigger = Config::configOf(scan())->inspection().encoderTrigger;
    if (trigger && int(trigger->get().value()) == enums::Encoder::Trigger::PRF)
        return WidgetProps(WP_SHORTMENU_VISIBLE);
    return WidgetProps(WP_SHORTMENU_VISIBLE | WP_PLAYMODE_ENABLED);
}

int Scan::Averaging::averagingOf(unsigned quantity)
{
    // A loaded 0, refused only later, would have no lowest set bit.
    if (quantity < 1u)
        quantity = 1u;
    int k = 0;
    while (!(quantity & 1u)) {
        quantity >>= 1;
        ++k;
    }
    return k < enums::Scan::Averaging::_E_COUNT ? k : -1;
}

} // namespace zor::config
