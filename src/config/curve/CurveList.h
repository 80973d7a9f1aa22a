#pragma once

#include "config/curve/CurveListNotifier.h"
#include "param/Param.h"

#include <QSharedPointer>

#include <memory>

class Curve;

namespace zor {
class CurveData;
class CurveProxy;
} // namespace zor

namespace zor::config {

class CalibrationStatus;
class CurveFactory;
class CurveListObject;
class Scan;

// The calibration curves of a scan, one per focal law, as one parameter: stored, committed and rolled back with
// the configuration; and the split table that the acquisition reads: 1024 blocks (one per focal law) of 16 records
// of 13 bytes. Changes of the scan only set flags; the next accessor brings the curves up to date once.
class CurveList : public param::Param, public CurveListNotifier
{
    ZOR_PARAM_TYPE_NAMES(CurveList, param::Param)

public:
    static constexpr int blockSize = 16 * 13;
    static constexpr int splitTableSize = 1024 * blockSize;

    CurveList(Scan* parent, const QString& name, CalibrationStatus* calibrationStatus,
              const QSharedPointer<zor::CurveData>& data, const QSharedPointer<CurveFactory>& factory);
    ~CurveList() override;

    // Param
    void fromElement(const QDomElement& element) override;
    QDomElement toElement(param::ParamDoc& document) const override;
    QVariant value() const override;
    void notifyDependencyAffected(const param::Param* dependency) override;
    void rollback() override;
    void commit() override;
    unsigned elementVersion() const override;

    // CurveListNotifier
    void pointAdded(int focalLaw) override;
    void pointMoved(int focalLaw, int index) override;
    void pointRemoved(int focalLaw) override;

    // The split table, cleared first; the sizing lists fill it.
    virtual const uchar* gainTable();
    virtual void refresh();
    virtual void recomputeSamples();
    virtual bool isCalibrated() const = 0;

    void update();
    bool hasCurve(unsigned focalLaw);
    QSharedPointer<zor::CurveProxy> curve(unsigned focalLaw);
    QSharedPointer<Curve> sizingCurve(unsigned focalLaw);
    // Gives the focal law a real curve of its own and marks the list modified.
    QSharedPointer<zor::CurveProxy> curveForEdit(unsigned focalLaw);
    bool isEmpty() const;
    void clear();
    void removeCurve(unsigned focalLaw);
    bool isOnlyCurve(unsigned focalLaw) const;
    uchar* gainTableData();

    CalibrationStatus* calibrationStatus() const;
    const QSharedPointer<zor::CurveData>& data() const { return m_data; }
    CurveListObject& object() const { return *m_object; }

protected:
    Scan* scan() const;
    void markModified();
    bool interpolationOn() const;
    // The focal laws the tables hold: those of the scan, at most 1024.
    unsigned tableLaws() const;
    // The curve of every entry, real and interpolated, in ascending focal law.
    QList<QSharedPointer<Curve>> entryCurves() const;

private:
    // After a load: the interpolated laws from the loaded curves.
    void interpolateLoadedCurves();

    QSharedPointer<zor::CurveData> m_data;
    std::unique_ptr<CurveListObject> m_object;
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace zor::config
