#pragma once

#include "zentrelW6/docks/ParamListView.h"

// The tool box page of the file's probes, loaded from and saved to probe files.
class ProbeParamListView : public ParamListView
{
    Q_OBJECT

public:
    ProbeParamListView(const QString& fileId, QWidget* parent, const QString& name);
    ~ProbeParamListView() override;

protected:
    QString itemTitle(const QString& name) override;
    zor::param::ParamList* itemList() override;
    QStringList itemParams(zor::param::Param* item) override;
    void loadItem(const QString& name) override;
    void saveItem(const QString& name) override;
    void addItem() override;
    void deleteItem(const QString& name) override;
};
