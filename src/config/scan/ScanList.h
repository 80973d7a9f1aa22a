#pragma once

#include "config/scan/Scan.h"
#include "param/list/ParamListT.h"

namespace zor::config {

// The scans of a configuration, created through the scan registry; a new item is a sectorial scan. The product
// bounds how many scans of each family it holds, and whether phased-array and mono-element scans may coexist.
class ScanList : public param::ParamListT<Scan>
{
    ZOR_PARAM_TYPE_NAMES(ScanList, param::ParamListT<Scan>)

public:
    ScanList(param::Param* parent, const QString& name);
    ~ScanList() override;

    void notifyDependencyAffected(const Param* dependency) override;
    void commit() override;
    void rollback() override;
    bool validateList(bool checkItems, QString& reason) const override;

private:
    unsigned productMaximum() const;

    unsigned m_committedMaxQty;
};

} // namespace zor::config
