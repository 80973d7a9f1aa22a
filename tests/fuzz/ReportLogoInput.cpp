#include "fuzz/ReportLogoInput.h"

#include "hreports/hreportmaker/HReportMaker.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace zor::fuzz {

const char* reportLogoInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    // No suffix: the reader tells the format from the bytes, as it does for a logo named after another format.
    const QString path = dir.filePath(QStringLiteral("logo"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            return "the input file could not be written";
    }
    const QImage logo = HReportMaker::readLogo(path);
    if (logo.isNull())
        return nullptr;
    if (logo.width() < 1 || logo.height() < 1 || logo.width() > 64 || logo.height() > 64)
        return "the logo does not fit the header's box";
    return nullptr;
}

} // namespace zor::fuzz
