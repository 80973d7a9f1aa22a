#pragma once

#include "views/class/encoded/HStripeViewEnc.h"

// The encoded top view of a phased-array file: the measuring box projected onto the index (X) direction as one
// line of bucket stripes per encoder position. A moved box or gate level reruns the measure update.
class HTopViewEnc : public HStripeViewEnc
{
    Q_OBJECT

public:
    HTopViewEnc(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HTopViewEnc() override;

    QList<zor::cursor::AxisDescriptor> linkableAxes() const override;
    void subscribeToParamSys() override;

protected:
    // The end view's: the projection onto depth (Z).
    HTopViewEnc(int viewType, const QString& fileKey, const QString& scanId, const QString& masterCursorName);

    void computeIndexScale() override;
    void horizontalLimits(float& start, float& end) const override;
    void verticalLimits(float& start, float& end) const override;
    void cursorPosToPixel(const zor::session::CursorPos* position, int& x, int& y, bool raw = false) override;
    QPoint dataToPixel(const int& column, const int& row) override;
    void addColouringCallback() override;

    bool isEndView() const { return mViewType == 29; }

private:
    void projectionAxisLimits(float& start, float& end) const;
};
