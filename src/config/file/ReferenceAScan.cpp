/*
 * Converts reference traces between sample vectors and the text kept in a configuration document,
 * and adds such traces to their list. Reading takes two element versions: version 1 holds
 * compressed decimal text in an attribute, version 2 compressed binary samples in a text node.
 * Writing produces version 2 only. The text last read or written is kept with its samples, so that
 * unchanged samples are not compressed again.
 */
#include "config/file/ReferenceAScan.h"

#include "config/file/ReferenceAScanList.h"
#include "param/FactoryT.h"
#include "param/Transaction.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QSet>
#include <QStringList>
#include <QtEndian>

#include <zlib.h>

namespace zor::config {

namespace {

// The comma expression calls instance() for its effect while statics are initialised, and yields
// true only to have a value to store.
[[maybe_unused]] const bool referenceAScanRegistryBuilt = (param::FactoryT<ReferenceAScan>::instance(), true);

// qUncompress grows its buffer without bound when the stored length lies: inflate here, stopping at the limit.
// Empty for corrupt data and for data that expands beyond maxBytes.
QByteArray boundedUncompress(const QByteArray& compressed, int maxBytes)
{
    // The first four bytes are the big-endian length that qCompress puts before the zlib stream;
    // with nothing after them there is nothing to inflate.
    if (compressed.size() <= 4)
        return QByteArray();
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return QByteArray();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData() + 4));
    stream.avail_in = uInt(compressed.size() - 4);
    QByteArray out;
    // The stored length is only a hint: the limit decides.
    const quint32 hinted = qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(compressed.constData()));
    // The smaller value is reserved: a header claiming 4000000000 bytes under a limit of 2097152
    // reserves only 2097152.
    out.reserve(int(qMin<quint32>(hinted, quint32(maxBytes))));
    char chunk[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        const int produced = int(sizeof chunk - stream.avail_out);
        // Checked before appending, so the output never grows past the limit.
        if (out.size() + produced > maxBytes) {
            status = Z_BUF_ERROR;
            break;
        }
        out.append(chunk, produced);
        // Input used up, no output and no end of stream means the data was cut short.
        if (status == Z_OK && produced == 0 && stream.avail_in == 0) {
            status = Z_DATA_ERROR;
            break;
        }
    }
    inflateEnd(&stream);
    // Only a stream inflated to its end counts, its checksum then having matched; partial output
    // is dropped.
    return status == Z_STREAM_END ? out : QByteArray();
}

// Whether the text is bare Base64 of a compressed block whose length header gives that many samples.
bool isPlainText(const QByteArray& base64, int samples)
{
    // Decoding skips characters outside the alphabet, such as line breaks, so text containing them
    // could decode well and still differ from what encodeSamples writes.
    for (const char c : base64) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
              c == '='))
            return false;
    }
    const QByteArray compressed = QByteArray::fromBase64(base64);
    // For 500 samples the header must say 1000. A block of 1001 bytes also decodes to 500 samples,
    // but its header gives it away.
    return compressed.size() > 4 &&
           qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(compressed.constData())) == quint32(samples) * 2;
}

} // namespace

ReferenceAScan::ReferenceAScan(param::Param* parent, const QString& name)
    : ParamT(parent, name)
{}

ReferenceAScan::~ReferenceAScan() = default;

QByteArray ReferenceAScan::encodeSamples(const QVector<short>& samples)
{
    // The buffer may start uninitialised because the loop writes both bytes of each sample.
    QByteArray raw(samples.size() * 2, Qt::Uninitialized);
    auto* out = reinterpret_cast<uchar*>(raw.data());
    for (int i = 0; i < samples.size(); ++i)
        qToLittleEndian<qint16>(samples[i], out + 2 * i);
    // Level 1 favours speed over size.
    return qCompress(raw, 1).toBase64();
}

QVector<short> ReferenceAScan::decodeSamples(const QByteArray& base64)
{
    const QByteArray raw = boundedUncompress(QByteArray::fromBase64(base64), maxSamples * 2);
    // Integer division drops an odd last byte, and refused data gives an empty vector.
    QVector<short> samples(raw.size() / 2);
    const auto* in = reinterpret_cast<const uchar*>(raw.constData());
    for (int i = 0; i < samples.size(); ++i)
        samples[i] = qFromLittleEndian<qint16>(in + 2 * i);
    return samples;
}

QVector<short> ReferenceAScan::decodeLegacySamples(const QByteArray& base64)
{
    // "-32768," is the longest piece: seven bytes a sample.
    const QByteArray text = boundedUncompress(QByteArray::fromBase64(base64), maxSamples * 7);
    const QStringList pieces = QString::fromLatin1(text).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QVector<short> samples;
    // The byte limit alone does not bound the count: short pieces such as "1," need two bytes
    // each, so 7340032 bytes could hold 3670016 of them.
    if (pieces.size() > maxSamples)
        return samples;
    samples.reserve(pieces.size());
    for (const QString& piece : pieces) {
        bool ok = false;
        const int v = piece.toInt(&ok, 10);
        // A bad piece becomes 0 instead of being left out, so later samples keep their position:
        // "12,abc,40000,-7" gives 12, 0, 0, -7.
        samples.append(ok && v >= -32768 && v <= 32767 ? short(v) : short(0));
    }
    return samples;
}

void ReferenceAScan::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    Param::fromElement(element);
    if (element.isNull())
        return;
    const unsigned version = versionAttribute(element);
    // Starting from the present samples means that an element of any other version leaves them
    // unchanged.
    QVector<short> samples = get();
    if (version == 1)
        samples = decodeLegacySamples(element.attribute(QStringLiteral("values")).toLatin1());
    else if (version == 2) {
        const QByteArray text = element.firstChild().nodeValue().toLatin1();
        samples = decodeSamples(text);
        // The stored text stands for these samples when it holds nothing beside them: the Base64 alphabet only
        // and a length header that tells the truth.
        if (!samples.isEmpty() && isPlainText(text, samples.size())) {
            // Samples and text are stored as a pair, since toElement trusts the text only while
            // the samples beside it equal the current ones.
            m_textSamples = samples;
            m_text = text;
        } else {
            m_text.clear();
        }
    }
    setValue(samples);
    setUiName(element.attribute(QStringLiteral("uiNameShort")));
}

QDomElement ReferenceAScan::toElement(param::ParamDoc& document) const
{
    param::Transaction guard;
    // A trace without samples yields a null element, so there is nothing to append to the
    // document.
    if (get().isEmpty())
        return QDomElement();
    QDomElement element = Param::toElement(document);
    element.setAttribute(QStringLiteral("uiNameShort"), uiNameShort());
    // Nothing clears the kept text when the value changes; this comparison is what detects it, so
    // it must stay.
    if (m_text.isEmpty() || m_textSamples != get()) {
        m_text = encodeSamples(get());
        m_textSamples = get();
    }
    element.appendChild(document.createTextNode(QString::fromLatin1(m_text)));
    return element;
}

bool ReferenceAScan::isStored() const
{
    return true;
}

// Stands for the text-node form that toElement writes and the version 2 branch of fromElement
// reads; a new format needs a new number and its own branch there.
unsigned ReferenceAScan::elementVersion() const
{
    return 2;
}

ReferenceAScanList::ReferenceAScanList(param::Param* parent, const QString& name, unsigned minQty, unsigned maxQty)
    : ParamListT(parent, name, minQty, maxQty)
{}

ReferenceAScanList::~ReferenceAScanList() = default;

QString ReferenceAScanList::addReferenceAScan(const QString& displayName, const QVector<short>& samples)
{
    param::Transaction guard;
    const unsigned count = unsigned(Param::children().size());
    // Refused with the list's own quantity text, before an item is made.
    if (count >= maxQty())
        setQty(count + 1);
    auto* item = static_cast<ReferenceAScan*>(addNewItem());
    item->setUiName(displayName);
    item->setValue(samples);
    // Answers the object name and not the display name, which this overload does not check for
    // duplicates.
    return item->objectName();
}

QString ReferenceAScanList::addReferenceAScan(const QVector<short>& samples)
{
    param::Transaction guard;
    QSet<QString> names;
    for (const param::Param* item : Param::children())
        names.insert(item->uiNameShort());
    const QString pattern = QCoreApplication::translate("List_Member", "Reference %1");
    // Counting starts after the present quantity and moves past names in use: with "Reference 1"
    // and "Reference 3" in the list, 3 is taken and the new one becomes "Reference 4".
    int n = Param::children().size() + 1;
    while (names.contains(pattern.arg(n)))
        ++n;
    return addReferenceAScan(pattern.arg(n), samples);
}

bool ReferenceAScanList::isStored() const
{
    return true;
}

} // namespace zor::config
