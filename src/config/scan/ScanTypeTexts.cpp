#include "config/scan/Scan.h"
#include "param/Transaction.h"

#include <QCoreApplication>

namespace zor::config {

namespace {

using P = param::Param;
constexpr int typeShortMenu = P::WP_SHORTMENU_VISIBLE;

constexpr const char* scanTypePage = "help/en/scan_type.html";
constexpr const char* probePage = "help/en/scan_probe_tx_probe_rx.html";

constexpr ParamTexts scanTypeTexts{"Parameter::Type", nullptr,
                                   "Scan Type",       "Defines which specific type of scan this is.",
                                   scanTypePage,      typeShortMenu};
constexpr ParamTexts userScanTypeTexts{
    "Parameter::UserScanType", "Type", nullptr, "Defines the specific type of scan.", scanTypePage, -1};
constexpr ParamTexts pitchCatchTexts{"Parameter::PitchCatch",
                                     "Pitch-Catch",
                                     "Pitch and Catch",
                                     "Are the probes used in pitch-and-catch?",
                                     "help/en/scan_pitch_catch.html",
                                     -1};
constexpr ParamTexts probeNameTxTexts{
    "Parameter::ProbeNameTx", nullptr, nullptr, "The transmit probe used for this scan.", probePage, typeShortMenu};
constexpr ParamTexts probeNameRxTexts{
    "Parameter::ProbeNameRx", "Probe RX", nullptr, "The receive probe used for this scan.", probePage, typeShortMenu};
constexpr ParamTexts itemSelectionTexts{"Parameter::ItemSelection", "Scan",  nullptr,
                                        "Select a scan.",           nullptr, typeShortMenu | P::WP_PLAYMODE_ENABLED};

} // namespace

// The type's short name is the generic type leaf's.
QString Scan::Type::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::LeafType", "Type");
}

QString Scan::Type::uiNameLong() const
{
    return QCoreApplication::translate(scanTypeTexts.context, scanTypeTexts.longName);
}

ZOR_PARAM_HELP_DEFINE(Scan::Type, LeafType, scanTypeTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::UserScanType, Child, userScanTypeTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::PitchCatch, BaseClass, pitchCatchTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::ProbeNameRx, ProbeNameAbstract, probeNameRxTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::ItemSelection, param::ParamListT<Scan>::ItemSelection, itemSelectionTexts)

// The transmit probe's label says whether it also receives; it follows pitch-and-catch.
Scan::ProbeNameTx::ProbeNameTx(Scan* scan, const QString& name)
    : ProbeNameAbstract(scan, name)
{
    param::Transaction guard;
    addDependency(&scan->pitchCatch);
}

Scan::ProbeNameTx::~ProbeNameTx() = default;

QString Scan::ProbeNameTx::uiNameShort() const
{
    param::Transaction guard;
    const auto* scan = static_cast<const Scan*>(const_cast<ProbeNameTx*>(this)->parentParam());
    return bool(scan->pitchCatch.get()) ? QCoreApplication::translate(probeNameTxTexts.context, "Probe TX")
                                        : QCoreApplication::translate(probeNameTxTexts.context, "Probe TX/RX");
}

QString Scan::ProbeNameTx::uiNameLong() const
{
    return uiNameShort();
}

QString Scan::ProbeNameTx::uiNameMedium() const
{
    return uiNameShort();
}

ZOR_PARAM_HELP_DEFINE(Scan::ProbeNameTx, ProbeNameAbstract, probeNameTxTexts)

} // namespace zor::config
