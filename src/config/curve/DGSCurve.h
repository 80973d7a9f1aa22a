#pragma once

#include "config/curve/SizingCurve.h"

#include <memory>

namespace zor {
class DgsCurveData;
}

// The DGS sizing curve of one focal law: its 44 points come from the general DGS diagram, the probe's effective
// diameter and near field, the attenuations and the probe sensitivity measured on one reference echo. Conversions
// answer -1 where they cannot work; messages go to the user in the context "DGSCurve".
class DGSCurve : public SizingCurve
{
public:
    DGSCurve(int focalLaw, const QSharedPointer<zor::CurveData>& data, zor::config::CurveListNotifier* notifier);
    ~DGSCurve() override;

    // Inserts, refits the samples and the sub-curves, tells the list; answers the number of points minus 1.
    int addPoint(double path, int sample, double amplitude) override;
    void computeSubCurve(int level) override;

    double diagramRow(double size) const;
    double gainAtOneNearField(double size) const;
    double pathOfDistance(double distance) const;
    double distanceOfPath(double path) const;
    double diagramColumn(double path, bool report) const;
    double diagramGain(double path, double size, bool report) const;
    double rowGain(double path, int row) const;
    double referenceDsr() const;
    // 1 accepted, 0 ignored (not within 90 % +- 3), -1 refused (with the reason for the user).
    int acceptReferenceEcho(int sample, double amplitude);
    // The 44 diagram points (dB) of a reflector size into out and the reference gain; with commit, the scan's
    // reference gains and gain take it. False, with nothing written, for a refused size or without probe.
    bool buildCurve(Curve& out, double* referenceGain, double size, bool commit);
    // The main curve for the registration level; -1, the curve and the gains kept, when it cannot be built.
    int computeMainCurve();

    double referencePath() const;
    // The point nearest the reference echo's path; -1 without points.
    int referencePointIndex() const;
    const QSharedPointer<zor::DgsCurveData>& dgsData() const;

private:
    void refreshSamples();

    struct Private;
    std::unique_ptr<Private> d;
};
