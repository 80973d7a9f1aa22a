/*
 * Runs the CSV reader over the same bytes twice, with a new buffer, sample vector and document
 * each time, so that nothing carries over between the passes. A refused file is fine, but its
 * sample count is checked too.
 */
#include "fuzz/RefAScanCsvInput.h"

#include "hreports/csv/DataCSVDoc.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QVector>

namespace zor::fuzz {

const char* refAScanCsvInput(const uint8_t* data, size_t size)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    // A first byte of '#' (35) gives column 3; a multiple of 8 repeats column 0.
    const unsigned column = size > 0 ? data[0] % 8 : 0;
    for (const unsigned first : {0u, column}) {
        QBuffer device(&bytes);
        if (!device.open(QIODevice::ReadOnly))
            return "the buffer did not open";
        QVector<signed short> samples;
        session::DataCSVDoc doc(nullptr, 0, 0, 1, first, int(first) + 1, false);
        doc.setAmplitudeVector(&samples);
        const bool read = doc.importFromDevice(device);
        if (samples.size() > session::DataCSVDoc::maxSamples)
            return "more samples than the reader accepts";
        if (read && !bytes.contains("#CSV File Version"))
            return "a file without version row was accepted";
    }
    return nullptr;
}

} // namespace zor::fuzz
