/*
 * Supplies ParamListView with the scans of one file: the list, the titles and the rows from
 * MenuBuilder, with adding and deleting handed to CommonDialog.
 */
#include "zentrelW6/docks/ScanParamListView.h"

#include "commonUI/CommonDialog.h"
#include "commonUI/menubuilder/MenuBuilder.h"
#include "config/Config.h"
#include "config/file/FileList.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"

ScanParamListView::ScanParamListView(const QString& fileId, QWidget* parent, const QString& name)
    : ParamListView(fileId, parent, name)
{
    // Load and Save stay hidden, as this class overrides neither loadItem nor saveItem; Add and
    // Delete appear only for a file that is not an analysis.
    bindToFile(false, true);
}

ScanParamListView::~ScanParamListView() = default;

zor::param::ParamList* ScanParamListView::itemList()
{
    zor::param::Transaction guard;
    return &zor::config::openFile(fileId()).config().scans();
}

QString ScanParamListView::itemTitle(const QString& name)
{
    zor::param::Transaction guard;
    return (*itemList())[name]->uiNameShort();
}

QStringList ScanParamListView::itemParams(zor::param::Param* item)
{
    auto* scan = dynamic_cast<zor::config::Scan*>(item);
    return scan ? MenuBuilder::menuScan(scan) : QStringList();
}

void ScanParamListView::addItem()
{
    const QString added = zor::gui::CommonDialog::addScan(this, fileId());
    if (added.isEmpty())
        return;
    // Brings the stored names up to date, without which selectItem could miss the new scan.
    slotListChanged();
    selectItem(added);
}

void ScanParamListView::deleteItem(const QString& name)
{
    zor::gui::CommonDialog::deleteScan(this, fileId(), name);
}
