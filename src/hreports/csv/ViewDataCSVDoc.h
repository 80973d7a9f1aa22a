#pragma once

#include "datasource/slice/SliceList.h"
#include "hreports/csv/CSVDoc.h"

namespace zor::config {

// What a 2D view shows, one row per slice: amplitudes in percent of full screen height. Two-dimensional slices
// (with frame numbers) get a row of frame numbers on top, one-dimensional ones the unit system, an optional depth
// axis and "#Frame,Ampl.".
class ViewDataCSVDoc : public CSVDoc
{
    Q_OBJECT

public:
    explicit ViewDataCSVDoc(QWidget* parent);
    ViewDataCSVDoc(QWidget* parent, const datasource::SliceList& slices, bool withDepthAxis);
    ~ViewDataCSVDoc() override;

    // The cell of one sample: empty above full scale, else its percent computed in single precision.
    static QString amplitudeText(qint16 sample);

protected:
    void build(QSaveFile& file) override;
    void exportFrame() override;

private:
    void writeFrameNumbers();
    void writeDepthAxis();

    datasource::SliceList m_slices;
    bool m_withDepthAxis = false;
    bool m_imperial = false;
};

} // namespace zor::config
