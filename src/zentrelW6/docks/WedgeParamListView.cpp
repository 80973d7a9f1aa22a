/*
 * Presents the wedges of an open file through its list of probes: the items handed to the
 * ParamListView base are probes, and the title, the page and the file transfer of an entry each
 * start from a probe's name or object. A probe whose wedge can't be found stays in the list under
 * the title "None", with an empty page. On a list change the wedge holders of the probes are
 * hooked to the same slot, so a change in a holder refreshes the view as a change of the list
 * does.
 */
#include "zentrelW6/docks/WedgeParamListView.h"

#include "commonUI/CommonDialog.h"
#include "commonUI/menubuilder/MenuBuilder.h"
#include "config/Config.h"
#include "config/file/FileList.h"
#include "config/probe/ProbeList.h"
#include "param/list/PolyParamHolder.h"
#include "param/Transaction.h"
#include "zentrelW6/ShellTables.h"
#include "ptwutils/lib/Exception.h"

#include <QFileDialog>

WedgeParamListView::WedgeParamListView(const QString& fileId, QWidget* parent, const QString& name)
    : ParamListView(fileId, parent, name)
{
    bindToFile(true, false);
}

WedgeParamListView::~WedgeParamListView() = default;

// The transaction covers the lookup alone. The returned pointer outlives it, so the methods here
// that read through the list open a transaction of their own first.
zor::param::ParamList* WedgeParamListView::itemList()
{
    zor::param::Transaction guard;
    return &zor::config::openFile(fileId()).config().probes();
}

QString WedgeParamListView::itemTitle(const QString& name)
{
    zor::param::Transaction guard;
    auto* probe = dynamic_cast<zor::config::Probe*>((*itemList())[name]);
    if (!probe)
        return tr("None");
    try {
        return probe->wedge()->uiNameShort();
    } catch (const zor::config::Wedge::WedgeNotFoundException&) {
        return tr("None");
    }
}

QStringList WedgeParamListView::itemParams(zor::param::Param* item)
{
    auto* probe = dynamic_cast<zor::config::Probe*>(item);
    if (!probe)
        return {};
    try {
        // Called for its exception alone: a missing wedge has to show before the menu is built
        // from the probe.
        probe->wedge();
    } catch (const zor::config::Wedge::WedgeNotFoundException&) {
        // A probe without a wedge: an empty page, browsing goes on.
        return {};
    }
    return MenuBuilder::menuWedge(probe);
}

void WedgeParamListView::slotListChanged()
{
    try {
        zor::param::Transaction guard;
        for (zor::param::Param* item : itemList()->children())
            if (auto* probe = dynamic_cast<zor::config::Probe*>(item); probe && probe->wedgeHolder)
                probe->wedgeHolder->connectAffected(this, SLOT(slotListChanged()));
    } catch (const zor::Exception&) {
        // Not open: the base keeps the view as it is.
    }
    // Reached whether or not the holders could be hooked, because the refresh itself is the base's
    // work.
    ParamListView::slotListChanged();
}

void WedgeParamListView::loadItem(const QString& name)
{
    const QString fileName = QFileDialog::getOpenFileName(
        this, tr("Load file"), databaseFolder(zor::gui::wedgeDatabaseFolder), QStringLiteral("*.utwedge;;*"));
    if (!fileName.isEmpty())
        zor::gui::CommonDialog::loadWedgeFile(fileName, fileId(), name);
}

void WedgeParamListView::saveItem(const QString& name)
{
    const QString fileName = QFileDialog::getSaveFileName(
        this, tr("Save file"), databaseFolder(zor::gui::wedgeDatabaseFolder), QStringLiteral("*.utwedge"));
    if (!fileName.isEmpty())
        zor::gui::CommonDialog::saveWedgeFile(withSuffix(fileName, QStringLiteral(".utwedge")), fileId(), name);
}
