#pragma once

#include "hreports/csv/CSVDoc.h"

namespace zor::param {
class Param;
}

namespace zor::config {

// The set-up of an open file: the inspection, the part with its material, every probe with its wedges and one or
// all scans. Every enabled leaf is a row of the names of the groups above it, its name, its value and unit; every
// group a title row; single-child groups and computed outputs are left out.
class ConfigCSVDoc : public CSVDoc
{
    Q_OBJECT

public:
    // The scan index is a position in the scan list, -1 for every scan.
    ConfigCSVDoc(QWidget* parent, int scanIndex);
    explicit ConfigCSVDoc(QWidget* parent);
    ~ConfigCSVDoc() override;

    // The rows of one parameter and, below it, of its children; the prefix lists the groups above, each followed by
    // a comma. Under the caller's transaction.
    void writeParam(param::Param* parameter, const QString& prefix);
    // Writes into the file the rows written from now on (golden tests of the row forms).
    void setOutput(QSaveFile* file) { writer.setFile(file); }

protected:
    void build(QSaveFile& file) override;
    void exportFrame() override;

private:
    void addPrefixCells(const QString& prefix);
    void writeChildren(param::Param* parameter);
};

} // namespace zor::config
