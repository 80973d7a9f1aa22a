#pragma once

#include <QtGlobal>

namespace zor::hcl {

#pragma pack(push, 1)
// The encoder trigger configuration as the session fills it: 55 packed bytes, the power flag and the scan-axis
// and index-axis configurations of 27 bytes each.
struct EncoderTrigConfig
{
    struct Axis
    {
        quint8 enabled = 0;
        quint8 trigger = 0; // non-zero: this axis triggers frames
        quint8 setting = 0;
        qint32 word = 0;
        double value = 0;
        qint32 preset = 0; // thousandths of the axis unit
        qint32 word2 = 0;
        qint32 word3 = 0;
    };

    quint8 power = 0;
    Axis scan;
    Axis index;

    bool anyAxisTriggers() const { return scan.trigger != 0 || index.trigger != 0; }
};
#pragma pack(pop)

static_assert(sizeof(EncoderTrigConfig::Axis) == 27, "an axis configuration is 27 packed bytes");
static_assert(sizeof(EncoderTrigConfig) == 55, "the encoder trigger configuration is 55 packed bytes");

} // namespace zor::hcl
