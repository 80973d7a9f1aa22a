#pragma once

#include "config/inspection/EncodersConfig.h"
#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafRTInput.h"
#include "param/Param.h"

namespace zor::config {
class Config;
}

namespace zor::session {

// The encoder positions of the session (the last frame's) or of one view: the actual positions the frames report
// and the positions of the nearest frame of the encoder grid, with the translation that puts the scan at them.
class EncoderPos : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(EncoderPos, param::Param)

public:
    // The rounded position of one axis: the nearest frame of its grid, clamped to the grid's frames; the actual
    // position itself off a file, or while the set-up leaves the axis out.
    class Rounded : public param::LeafOutput<datatype::Position>
    {
        ZOR_PARAM_TYPE_NAMES(EncoderPos::Rounded, param::LeafOutput<datatype::Position>)

    public:
        Rounded(EncoderPos* owner, const QString& name, bool indexAxis);
        ~Rounded() override;

        bool recalculate() const override;

    private:
        EncoderPos* m_owner;
        bool m_indexAxis;
    };

    // A translation by (rounded index, rounded scan, 0) in front of the encoding-area transform.
    class Matrix : public config::EncodersConfig::ContextMatrix
    {
        ZOR_PARAM_TYPE_NAMES(EncoderPos::Matrix, config::EncodersConfig::ContextMatrix)

    public:
        Matrix(EncoderPos* owner, const QString& name);
        ~Matrix() override;

        bool recalculate() const override;
        const config::Config* config() const override;

    private:
        EncoderPos* m_owner;
    };

    EncoderPos(param::Param* parent, const QString& name);
    ~EncoderPos() override;

    // Both actual positions in one transaction.
    void setActualPositions(double scan, double index);

    TypeE type() const override;

    // The configuration of the file above; null off a file.
    const config::Config* config() const;

    param::LeafRTInput<datatype::Position> scanAxisActual;
    param::LeafRTInput<datatype::Position> indexAxisActual;
    Rounded scanAxisRounded;
    Rounded indexAxisRounded;
    Matrix posTransfoMatrix;
};

} // namespace zor::session
