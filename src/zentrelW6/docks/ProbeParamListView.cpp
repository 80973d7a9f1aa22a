/*
 * Supplies ParamListView with the probes of one file: the list, the title of a probe and the rows
 * MenuBuilder gives for it. Loading, saving, adding and deleting are handed to CommonDialog, with
 * file dialogs first where a probe file has to be chosen.
 */
#include "zentrelW6/docks/ProbeParamListView.h"

#include "commonUI/CommonDialog.h"
#include "commonUI/menubuilder/MenuBuilder.h"
#include "config/Config.h"
#include "config/file/FileList.h"
#include "config/probe/ProbeList.h"
#include "param/Transaction.h"
#include "zentrelW6/ShellTables.h"

#include <QFileDialog>

ProbeParamListView::ProbeParamListView(const QString& fileId, QWidget* parent, const QString& name)
    : ParamListView(fileId, parent, name)
{
    // Called here and not in the base constructor because it runs itemList and the other
    // overrides, which virtual calls reach only once the base part is built.
    bindToFile(true, true);
}

ProbeParamListView::~ProbeParamListView() = default;

zor::param::ParamList* ProbeParamListView::itemList()
{
    zor::param::Transaction guard;
    // A file that is not open throws here; bindToFile and slotListChanged catch it.
    return &zor::config::openFile(fileId()).config().probes();
}

QString ProbeParamListView::itemTitle(const QString& name)
{
    zor::param::Transaction guard;
    return (*itemList())[name]->uiNameShort();
}

QStringList ProbeParamListView::itemParams(zor::param::Param* item)
{
    auto* probe = dynamic_cast<zor::config::Probe*>(item);
    return probe ? MenuBuilder::menuProbe(probe) : QStringList();
}

void ProbeParamListView::loadItem(const QString& name)
{
    const QString fileName = QFileDialog::getOpenFileName(
        this, tr("Load file"), databaseFolder(zor::gui::probeDatabaseFolder), QStringLiteral("*.utprobe;;*"));
    // A cancelled dialog returns an empty name, and the probe stays untouched.
    if (!fileName.isEmpty())
        zor::gui::CommonDialog::loadProbeFile(fileName, fileId(), name);
}

void ProbeParamListView::saveItem(const QString& name)
{
    const QString fileName = QFileDialog::getSaveFileName(
        this, tr("Save file"), databaseFolder(zor::gui::probeDatabaseFolder), QStringLiteral("*.utprobe"));
    if (!fileName.isEmpty())
        zor::gui::CommonDialog::saveProbeFile(withSuffix(fileName, QStringLiteral(".utprobe")), fileId(), name);
}

void ProbeParamListView::addItem()
{
    const QString added = zor::gui::CommonDialog::addProbe(this, fileId());
    if (added.isEmpty())
        return;
    // The names are rebuilt first because selectItem ignores a name it does not find among them.
    slotListChanged();
    selectItem(added);
}

void ProbeParamListView::deleteItem(const QString& name)
{
    zor::gui::CommonDialog::deleteProbe(this, fileId(), name);
}
