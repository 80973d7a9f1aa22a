#pragma once

#include "zentrelW6/docks/ParamListView.h"

// The tool box page of the file's probes' wedges, loaded from and saved to wedge files.
class WedgeParamListView : public ParamListView
{
    Q_OBJECT

public:
    WedgeParamListView(const QString& fileId, QWidget* parent, const QString& name);
    ~WedgeParamListView() override;

public Q_SLOTS:
    void slotListChanged() override;

protected:
    QString itemTitle(const QString& name) override;
    zor::param::ParamList* itemList() override;
    QStringList itemParams(zor::param::Param* item) override;
    void loadItem(const QString& name) override;
    void saveItem(const QString& name) override;
};
