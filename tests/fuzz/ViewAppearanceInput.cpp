/*
 * Writes the bytes to a file in a temporary folder, loads that file into two fresh records and
 * compares them field by field, so a load whose result depends on more than the file's content
 * shows up as a difference.
 */
#include "fuzz/ViewAppearanceInput.h"

#include "session/ViewAppearance.h"

#include <QFile>
#include <QTemporaryDir>

#include <tuple>

namespace zor::fuzz {

const char* viewAppearanceInput(const uint8_t* data, size_t size)
{
    // One folder serves every call in the process; Truncate below drops what a longer earlier
    // input would leave behind the new one.
    static QTemporaryDir dir;
    if (!dir.isValid())
        return "no temporary folder";
    const QString path = dir.filePath(QStringLiteral("appearance.ini"));
    {
        // The block ends the QFile's life before the loads: its destructor closes the file and so
        // flushes the buffered bytes that both loads read.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return "cannot write the input";
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    ViewAppearance first;
    first.load(path);
    ViewAppearance second;
    second.load(path);
    const auto fields = [](const ViewAppearance& a) {
        return std::make_tuple(a.targetPixelSize, a.targetStyle, a.cursorLineWidth, a.autoShowPosition,
                               a.aScanLineWidth, a.aScanLineColor, a.aScanLineHighContrastColor, a.envelopeLineWidth,
                               a.envelopeLineColor, a.amplitudeAxisBackgroundColor, a.xAxisBackgroundColor,
                               a.yAxisBackgroundColor, a.zAxisBackgroundColor, a.metalPathAxisBackgroundColor,
                               a.focalLawAxisBackgroundColor, a.gridColor);
    };
    if (fields(first) != fields(second))
        return "two loads of one file differ";
    return nullptr;
}

} // namespace zor::fuzz
