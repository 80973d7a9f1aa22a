/*
 * Checks what a scan's element settings show the user and what they write to documents: names,
 * help texts and pages, widget flags, the displayed maximum, and the values a replacement document
 * leaves out. The fixture opens a file, gives it one probe and one L-scan, and keeps a pointer to
 * that scan. The tests read through this pointer inside a Transaction of their own and change no
 * setting.
 */
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/ScanTestKit.h"

#include "param/ParamDoc.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Param;
using zor::param::ParamDoc;
using zor::param::Transaction;

namespace {

class ElementTextsTest : public ::testing::Test
{
protected:
    ElementTextsTest()
        : open(QStringLiteral("elementsFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        // This has to run before scanAt, because scan is taken from the configuration built here,
        // at index 0.
        setUp(config, {QStringLiteral("config::Probe1d")}, {QStringLiteral("config::LScan")});
        scan = scanAt(config, 0);
    }

    // Declared before config: members are initialised in declaration order, and config is a
    // reference obtained through this file.
    const OpenFile open;
    Config& config;
    Scan* scan = nullptr;
};

} // namespace

TEST_F(ElementTextsTest, eachElementSettingHasItsNamesHelpPageAndFlags)
{
    const QString elementPage = QStringLiteral("help/en/scan_first_last_elmt_tx_rx.html");
    const int shortMenu = Param::WP_SHORTMENU_VISIBLE;
    const struct
    {
        // A pointer to the base class lets settings of different types share one table.
        const Param* param;
        const char *shortName, *longName, *help;
        QString page;
        int flags;
    } rows[] = {
        {&scan->firstActiveElementTx, "First Elmt TX", "First Act Elmt TX", "The First element used in Transmission.",
         elementPage, shortMenu},
        {&scan->firstActiveElementRx, "First Elmt RX", "First Act Elmt RX", "The First element used in Reception.",
         elementPage, shortMenu},
        {&scan->lastActiveElementTx, "Last Elmt TX", "Last Act Elmt TX", "The Last element used in Transmission.",
         elementPage, shortMenu},
        {&scan->lastActiveElementRx, "Last Elmt RX", "Last Act Elmt RX", "The Last element used in Reception.",
         elementPage, shortMenu},
        {&scan->activatedElements, "Nb Active Elmt", "Nb Active Elmt",
         "Number of active elements used to create each beam in L-scan. Active elements sweep along array.",
         QStringLiteral("help/en/scan_nb_active_elmt.html"), shortMenu | Param::WP_PLAYMODE_ENABLED},
    };
    Transaction guard;
    for (const auto& r : rows) {
        // The object name labels each failure, so the output tells which of the five settings
        // broke.
        const QString key = r.param->objectName();
        EXPECT_EQ(r.param->uiNameShort(), QLatin1String(r.shortName)) << key.toStdString();
        EXPECT_EQ(r.param->uiNameLong(), QLatin1String(r.longName)) << key.toStdString();
        EXPECT_EQ(r.param->helpString(), QLatin1String(r.help)) << key.toStdString();
        EXPECT_EQ(r.param->helpFile(), r.page) << key.toStdString();
        // The whole flag set is compared, so an extra flag fails as well as a missing one. The
        // active element count is the one row that adds WP_PLAYMODE_ENABLED.
        EXPECT_EQ(int(r.param->widgetProperties()), r.flags) << key.toStdString();
    }
}

TEST_F(ElementTextsTest, elementsAreShownUpTo127WhateverTheirLimit)
{
    Transaction guard;
    const Scan::FirstActiveElementTx* leaves[] = {&scan->firstActiveElementTx, &scan->firstActiveElementRx,
                                                  &scan->lastActiveElementTx, &scan->lastActiveElementRx};
    for (const Scan::FirstActiveElementTx* leaf : leaves)
        EXPECT_EQ(leaf->uiMax().value(), 127u) << leaf->objectName().toStdString();
    // The real limit of the last element differs from 127 in this set-up, which shows that the
    // displayed maximum is not simply a copy of it.
    EXPECT_NE(scan->lastActiveElementTx.max().value(), 127u);
}

TEST_F(ElementTextsTest, replacementDocumentsHoldNoFirstOrLastElement)
{
    Transaction guard;
    for (const Param* leaf :
         std::initializer_list<const Param*>{&scan->firstActiveElementTx, &scan->firstActiveElementRx,
                                             &scan->lastActiveElementTx, &scan->lastActiveElementRx}) {
        const ParamDoc replacement(leaf, ParamDoc::replacement);
        const ParamDoc normal(leaf, ParamDoc::normal);
        // Both documents come from the same leaf. The normal one proves that the searched text
        // appears when a value is written, so its absence from the replacement means something.
        EXPECT_FALSE(replacement.toByteArray().contains("leafValue")) << replacement.toByteArray().constData();
        EXPECT_TRUE(normal.toByteArray().contains("leafValue")) << normal.toByteArray().constData();
    }
    // The whole scan as a replacement: its aperture is left to the scan that takes its place.
    const QByteArray whole = ParamDoc(scan, ParamDoc::replacement).toByteArray();
    for (const char* key :
         {"firstActiveElementTx", "lastActiveElementTx", "firstActiveElementRx", "lastActiveElementRx"})
        EXPECT_FALSE(whole.contains(QByteArray("<") + key + " leafValue")) << key;
}
