#pragma once

#include <QVector>
#include <QtGlobal>

namespace zor::hcl {

// The channel words of one beam for transmission or reception, one per channel of a multiplexer bank:
// bits 0-11 the delay in clock ticks, bits 12-14 the bank, bit 15 set when the channel is used.
class ChannelTable
{
public:
    static constexpr quint16 delayMask = 0x0FFF;
    static constexpr quint16 usedBit = 0x8000;

    ChannelTable() = default;
    explicit ChannelTable(int channels)
        : m_words(channels, 0)
    {}

    int size() const { return m_words.size(); }
    quint16 word(int channel) const { return m_words.value(channel); }
    void setWord(int channel, quint16 word)
    {
        if (channel >= 0 && channel < m_words.size())
            m_words[channel] = word;
    }
    const QVector<quint16>& words() const { return m_words; }

    void clear() { m_words.fill(0); }

    // Marks element a of an aperture wired over channelsPerBank channels; the delay is left as it is.
    void use(int element, int channelsPerBank)
    {
        if (element < 0 || channelsPerBank <= 0 || channelsPerBank > m_words.size())
            return;
        quint16& w = m_words[element % channelsPerBank];
        const quint16 bank = quint16((element / channelsPerBank) & 7);
        w = quint16((w & ~0x7000) | (bank << 12) | usedBit);
    }

    quint16 maxDelay() const
    {
        quint16 largest = 0;
        for (quint16 w : m_words)
            largest = qMax<quint16>(largest, w & delayMask);
        return largest;
    }

private:
    QVector<quint16> m_words;
};

} // namespace zor::hcl
