#pragma once

#include "param/LeafInput.h"
#include "param/LeafTEnum.h"

namespace zor::config {

// The encoder set-up of a configuration and its two axes.
class EncodersConfig : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(EncodersConfig, param::Param)

public:
    class Setup : public param::LeafInput<param::EnumValueOf<enums::Encoder::Setup>>
    {
        ZOR_PARAM_TYPE_NAMES(EncodersConfig::Setup, param::LeafInput<param::EnumValueOf<enums::Encoder::Setup>>)

    public:
        using LeafInput::LeafInput;

        // "Scan Axis Only" and "Scan & Index Axes" are encoded, "Time Based" is not.
        bool isEncoded() const;
    };

    // One encoder axis: "scanAxis" or "indexAxis".
    class Encoder : public param::Param
    {
        ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder, param::Param)

    public:
        class Step : public param::LeafInput<datatype::Length>
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::Step, param::LeafInput<datatype::Length>)

        public:
            using LeafInput::LeafInput;
        };

        Encoder(EncodersConfig* owner, const QString& name, int axis);
        ~Encoder() override;

        TypeE type() const override;
        int axis() const { return m_axis; }

    private:
        const int m_axis;

    public:
        Step step;
    };

    EncodersConfig(param::Param* parent, const QString& name);
    ~EncodersConfig() override;

    TypeE type() const override;

    Setup setup;
    Encoder scanAxis;
    Encoder indexAxis;
};

} // namespace zor::config
