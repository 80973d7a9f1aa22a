#pragma once

#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafRTInput.h"
#include "session/CursorPos.h"

namespace zor::session {

// The peak of a cursor: a position with its reference amplitude, the reference level in dB, the equivalent
// reflector size and the AWS rating. A value that cannot be computed (a zero amplitude, no DGS curve) is invalid and
// reads "--".
class Peak : public CursorPos
{
    ZOR_PARAM_TYPE_NAMES(Peak, CursorPos)

public:
    // A computed dB value that may have none.
    class GainValue : public param::LeafOutput<datatype::Gain>
    {
        ZOR_PARAM_TYPE_NAMES(Peak::GainValue, param::LeafOutput<datatype::Gain>)

    public:
        GainValue(param::Param* parent, const QString& name, Peak* peak);
        ~GainValue() override;
        int validate(QString& reason) const override;
        QString contentsString() const override;

    protected:
        // A non-finite value is stored as it is and makes the leaf invalid.
        bool store(double value) const;
        Peak* peak() const { return m_peak; }

    private:
        Peak* m_peak;
    };

    class RefAmplitude : public param::LeafRTInput<datatype::Percent>
    {
        ZOR_PARAM_TYPE_NAMES(Peak::RefAmplitude, param::LeafRTInput<datatype::Percent>)

    public:
        using LeafRTInput::LeafRTInput;
        using LeafRTInput::setValue;
        ~RefAmplitude() override;
        QString uiNameShort() const override;
    };

    // 20 log10(|reference amplitude| / 100).
    class RefDb : public GainValue
    {
        ZOR_PARAM_TYPE_NAMES(Peak::RefDb, GainValue)

    public:
        RefDb(Peak* peak, const QString& name);
        ~RefDb() override;
        QString uiNameShort() const override;
        bool recalculate() const override;
    };

    // The size of the disc reflector whose DGS gain equals the reference level; invalid without a DGS curve.
    class Ers : public param::LeafOutput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(Peak::Ers, param::LeafOutput<datatype::Length>)

    public:
        Ers(Peak* peak, const QString& name);
        ~Ers() override;
        QString uiNameShort() const override;
        int validate(QString& reason) const override;
        QString contentsString() const override;
        bool recalculate() const override;

    private:
        Peak* m_peak;
        mutable bool m_valid = false;
    };

    // One AWS rating: a indication level, b reference level, c attenuation factor, d indication rating.
    class AwsValue : public GainValue
    {
        ZOR_PARAM_TYPE_NAMES(Peak::AwsValue, GainValue)

    public:
        AwsValue(param::Param* parent, const QString& name, Peak* peak, char which);
        ~AwsValue() override;
        QString uiNameShort() const override;
        bool recalculate() const override;

    private:
        char m_which;
    };

    class Aws : public param::Param
    {
        ZOR_PARAM_TYPE_NAMES(Peak::Aws, param::Param)

    public:
        Aws(Peak* peak, const QString& name);
        ~Aws() override;
        TypeE type() const override;

        AwsValue a;
        AwsValue b;
        AwsValue c;
        AwsValue d;
    };

    explicit Peak(param::Param* parent = nullptr, const QString& name = QString());
    ~Peak() override;

    // The scan inputs of the ratings, read now; false when the peak has no scan.
    struct ScanLevels
    {
        double gain = 0.0;
        double gainRef = 0.0;
        double refAmplitude = 0.0;
    };
    bool scanLevels(ScanLevels& levels) const;

    RefAmplitude refAmplitude;
    RefDb refDb;
    Ers ers;
    Aws aws;
};

} // namespace zor::session
