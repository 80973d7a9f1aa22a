#pragma once

#include <QtGlobal>

#include <array>

namespace zor::flc {

// Element activation masks: words 0..3 transmit, 4..7 receive; bit n % 32 of word n / 32 is element n.
struct ElementMasks
{
    static constexpr int WordsPerSide = 4;
    static constexpr int MaskedElements = WordsPerSide * 32;

    // Whether element e of a side (0 transmit, 1 receive) may be active. Elements beyond the
    // words of a side are not covered by the mask and are never masked off.
    bool allows(int side, quint32 element) const
    {
        if (element >= quint32(MaskedElements))
            return true;
        return (words[side * WordsPerSide + element / 32] >> (element % 32)) & 1u;
    }

    quint32* data() { return words.data(); }
    const quint32* data() const { return words.data(); }

    std::array<quint32, 2 * WordsPerSide> words{};
};

} // namespace zor::flc
