#pragma once

#include "config/scan/AngularCalibrationCurve.h"
#include "views/class/HView.h"

#include <QList>

namespace zor::config {
class ScanPA;
}

// The base of the live calibration-curve views of a phased-array scan: one value per beam, the strongest echo of
// a calibration zone, and per beam its held maximum (the envelope), cleared when the draw steps are rebuilt or the
// master gate is moved on another view. The zone becomes per-beam bucket stripes for the zone extractor.
class HCalibrationCurveView : public HView
{
public:
    ~HCalibrationCurveView() override;

    // One point per beam in beam order: the centres of the beam's first and last buckets in the x-z plane and what
    // the view holds for it. Empty for a scan that is neither sectorial nor linear.
    QList<zor::config::AngularCalibrationCurve::Point> calibrationPoints();
    // The envelope starts again.
    void masterCursorMoved() override;
    // The amplitude rows already grow upwards: the picture is only ever turned left-right, and not even that where
    // the column map runs backwards itself.
    void resize(int width, int height, QWidget* widget = nullptr) override;

protected:
    HCalibrationCurveView(int viewType, const QString& fileKey, const QString& scanKey,
                          const zor::cursor::Axis& horizontalAxis, const zor::cursor::Axis& verticalAxis,
                          const QString& masterCursorName);

    // The amplitude and offset of one beam's point; its geometry is set.
    virtual void fillCalibrationPoint(zor::config::AngularCalibrationCurve::Point& point, int beam) = 0;

    // Both pixel maps reset: one row per amplitude 0 to 32752, one column per beam.
    void clearBuffers() override;
    // A zeroed drawing record, the view's own.
    void createExtendedProperties() override;
    void envelopeHook() override { masterCursorMoved(); }
    void cursorPosToPixel(const zor::session::CursorPos*, int&, int&, bool) override {}
    QPoint dataToPixel(const int&, const int&) override { return QPoint(0, 0); }

    // The zone's buckets for the beams firstBeam to lastBeam into the settings' stripes, one stripe per beam.
    void fillZoneStripes(const zor::param::Transaction& transaction, zor::datasource::ExtractorSettings& settings,
                         int referenceType, double zoneStart, double zoneRange, unsigned firstBeam, unsigned lastBeam,
                         int zoneKind);
    // The scan of the view as a phased-array scan, or null; inside the caller's Transaction.
    zor::config::ScanPA* phasedArrayScan() const;
    // The unit code of an axis: the beam axis of a sectorial scan reads in degrees.
    int beamAxisUnit(const zor::cursor::Axis& axis) const;
    bool isSixteenBits() const { return mDataDims.dataResolution == 1; }
    // One 16-bit value per beam.
    void dataSizeChangedCalibration();
    virtual bool columnsMirroredByMap() const { return false; }
    // The number of values of one data line: one per beam.
    int lineLength() const { return mDataDims.beamCount; }
};
