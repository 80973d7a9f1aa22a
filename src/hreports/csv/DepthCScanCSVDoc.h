#pragma once

#include "datasource/slice/SliceList.h"
#include "hreports/csv/CSVDoc.h"

namespace zor::config {

// The depth of the measured echo of each point of a C-scan, one row per slice: the distance between the reference
// and the data gate positions scaled to the range path, plus the start path when asked.
class DepthCScanCSVDoc : public CSVDoc
{
    Q_OBJECT

public:
    explicit DepthCScanCSVDoc(QWidget* parent);
    DepthCScanCSVDoc(QWidget* parent, const datasource::SliceList& slices, bool addStartPath);
    ~DepthCScanCSVDoc() override;

    void setAddStartPath(bool on) { m_addStartPath = on; }

protected:
    void build(QSaveFile& file) override;
    void exportFrame() override;

private:
    datasource::SliceList m_slices;
    bool m_addStartPath = false;
    quint32 m_bucketsPerBeam = 0;
    double m_rangePath = 0;
    double m_startPath = 0;
};

} // namespace zor::config
