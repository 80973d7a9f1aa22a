#pragma once

#include "param/ParamT.h"

#include <QByteArray>
#include <QVector>

namespace zor::config {

// A stored A-scan trace kept with a configuration for comparison with the live or recorded signal. Its display
// name is its short UI name; its samples are stored as Base64 of the Qt-compressed little-endian 16-bit values.
class ReferenceAScan : public param::ParamT<QVector<short>>
{
    ZOR_PARAM_TYPE_NAMES(ReferenceAScan, param::ParamT<QVector<short>>)

public:
    // More decoded samples than this are refused as undecodable.
    static constexpr int maxSamples = 1 << 20;

    ReferenceAScan(param::Param* parent, const QString& name);
    ~ReferenceAScan() override;

    // The stored text of samples, and back; undecodable text gives no samples.
    static QByteArray encodeSamples(const QVector<short>& samples);
    static QVector<short> decodeSamples(const QByteArray& base64);
    static QVector<short> decodeLegacySamples(const QByteArray& base64);

    void fromElement(const QDomElement& element) override;
    QDomElement toElement(param::ParamDoc& document) const override;
    bool isStored() const override;
    unsigned elementVersion() const override;

private:
    // The text last written or read for these samples: saving and undo snapshots write the same samples many
    // times, and compressing them is most of the cost. Used under the parameter lock only.
    mutable QVector<short> m_textSamples;
    mutable QByteArray m_text;
};

} // namespace zor::config
