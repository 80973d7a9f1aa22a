#pragma once

#include "datasource/slice/SliceList.h"
#include "hreports/csv/CSVDoc.h"

namespace zor::config {

// The depth of the thickness echo of each beam of a phased-array scan, as a grid: one row per slice at its scan
// position, one column per beam at its x position at the start path. Positions stay in millimetres; depths follow
// the unit system.
class ThicknessCSVDoc : public CSVDoc
{
    Q_OBJECT

public:
    explicit ThicknessCSVDoc(QWidget* parent);
    // The two numbers of the top view (its depth origin and scale) are not used.
    ThicknessCSVDoc(QWidget* parent, const datasource::SliceList& slices, double depthOrigin, double depthScale);
    ~ThicknessCSVDoc() override;

protected:
    void build(QSaveFile& file) override;
    void exportFrame() override;

private:
    datasource::SliceList m_slices;
    bool m_imperial = false;
};

} // namespace zor::config
