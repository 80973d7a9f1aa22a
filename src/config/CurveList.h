#pragma once

#include "param/Param.h"

#include <QByteArray>

namespace zor::config {

class CalibrationStatus;

// The calibration curves of a scan, one per focal law, and the split table that the acquisition reads: 1024 blocks
// (one per focal law) of 16 records of 13 bytes.
class CurveList : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(CurveList, param::Param)

public:
    static constexpr int splitTableSize = 1024 * 16 * 13;

    CurveList(param::Param* parent, const QString& name, CalibrationStatus* status);
    ~CurveList() override;

    unsigned elementVersion() const override;

    // The split table, cleared first; the sizing lists fill it.
    virtual const uchar* gainTable() const;
    CalibrationStatus* calibrationStatus() const { return m_calibrationStatus; }

private:
    CalibrationStatus* m_calibrationStatus;
    mutable QByteArray m_splitTable;
};

} // namespace zor::config
