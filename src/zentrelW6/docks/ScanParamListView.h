/*
 * Adapts a file's scan list to ParamListView by overriding its title, list, rows, add and delete
 * steps; loading and saving keep the base's empty versions.
 */
#pragma once

#include "zentrelW6/docks/ParamListView.h"

// The tool box page of the file's scans.
class ScanParamListView : public ParamListView
{
    Q_OBJECT

public:
    ScanParamListView(const QString& fileId, QWidget* parent, const QString& name);
    ~ScanParamListView() override;

protected:
    QString itemTitle(const QString& name) override;
    zor::param::ParamList* itemList() override;
    QStringList itemParams(zor::param::Param* item) override;
    void addItem() override;
    void deleteItem(const QString& name) override;
};
