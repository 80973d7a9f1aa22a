// The texts, display ceiling and stored form of a scan's element settings.
#include "config/scan/Scan.h"
#include "param/ParamDoc.h"

#include <QCoreApplication>

namespace zor::config {

namespace {

using P = param::Param;

constexpr ParamTexts firstTxTexts{"Parameter::FirstActiveElementTx",
                                  "First Elmt TX",
                                  "First Act Elmt TX",
                                  "The First element used in Transmission.",
                                  "help/en/scan_first_last_elmt_tx_rx.html",
                                  P::WP_SHORTMENU_VISIBLE};
// The page and the flags are the transmit side's.
constexpr ParamTexts firstRxTexts{"Parameter::FirstActiveElementRx",      "First Elmt RX", "First Act Elmt RX",
                                  "The First element used in Reception.", nullptr,         -1};
constexpr ParamTexts activatedTexts{
    "Parameter::ActivatedElements",
    "Nb Active Elmt",
    nullptr,
    "Number of active elements used to create each beam in L-scan. Active elements sweep along array.",
    "help/en/scan_nb_active_elmt.html",
    P::WP_SHORTMENU_VISIBLE | P::WP_PLAYMODE_ENABLED};

// Context shared by the three texts of LastActiveElementId, which are put together at run time
// rather than held in a ParamTexts.
constexpr const char* lastContext = "Parameter::LastActiveElementId";

} // namespace

// The receive side names FirstActiveElementTx where the others name Child: the null page and the
// -1 of its texts are answered there.
ZOR_PARAM_TEXTS_DEFINE(Scan::FirstActiveElementTx, Child, firstTxTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::FirstActiveElementRx, FirstActiveElementTx, firstRxTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::ActivatedElements, Child, activatedTexts)

Scan::FirstActiveElementTx::TType Scan::FirstActiveElementTx::uiMax() const
{
    // A fixed ceiling for display: the probe's own element count is not consulted.
    return TType(127u);
}

QDomElement Scan::FirstActiveElementTx::toElement(param::ParamDoc& document) const
{
    // A replacing scan takes its aperture from its own probe.
    if (document.role() == param::ParamDoc::replacement)
        return Param::toElement(document);
    // Every other role is written by Child; the replacement above goes straight to Param and
    // bypasses Child's version.
    return Child::toElement(document);
}

QString Scan::LastActiveElementId::uiNameShort() const
{
    // Side and sentence are translated separately in one context, so a translation needs "Last
    // Elmt %1" as well as "RX" and "TX"; the receive side reads "Last Elmt RX".
    const bool rx = m_side == enums::Side::RX_SIDE;
    return QCoreApplication::translate(lastContext, "Last Elmt %1")
        .arg(QCoreApplication::translate(lastContext, rx ? "RX" : "TX"));
}

QString Scan::LastActiveElementId::uiNameLong() const
{
    const bool rx = m_side == enums::Side::RX_SIDE;
    return QCoreApplication::translate(lastContext, "Last Act Elmt %1")
        .arg(QCoreApplication::translate(lastContext, rx ? "RX" : "TX"));
}

QString Scan::LastActiveElementId::helpString() const
{
    // The help spells the side out, so "Reception" and "Transmission" need translations of their
    // own.
    const bool rx = m_side == enums::Side::RX_SIDE;
    return QCoreApplication::translate(lastContext, "The Last element used in %1.")
        .arg(QCoreApplication::translate(lastContext, rx ? "Reception" : "Transmission"));
}

QString Scan::LastActiveElementId::helpFile() const
{
    // The qualified call takes the transmit page for both sides, as first and last element share
    // one page.
    return FirstActiveElementTx::helpFile();
}

Scan::LastActiveElementId::WidgetProps Scan::LastActiveElementId::widgetProperties() const
{
    return FirstActiveElementTx::widgetProperties();
}

} // namespace zor::config
