#include "session/ViewAppearance.h"

#include "ptwutils/lib/HLogger.h"

#include <QFileInfo>
#include <QSettings>
#include <QVariant>

ViewAppearance viewAppearance;

// Q_INIT_RESOURCE must be used outside any namespace.
static bool registerViewAppearanceResource()
{
    Q_INIT_RESOURCE(viewappearance);
    return true;
}

namespace {

// The settings of the file, or of nothing when it cannot be read whole: every key then reads its fallback.
class ViewAppearanceSource
{
public:
    explicit ViewAppearanceSource(const QString& fileName)
    {
        const QFileInfo info(fileName);
        if (!info.exists() || !info.isFile() || !info.isReadable())
            return;
        if (info.size() > ViewAppearance::maxFileSize) {
            HLogger::warn(QStringLiteral("View appearance file too large, using the defaults: ") + fileName);
            return;
        }
        // A malformed line loses only its own key. QSettings reports a format error on the first parse of a file
        // only (a second object on the same file reuses the cached parse), so the status is not consulted.
        QSettings settings(fileName, QSettings::IniFormat);
        for (const QString& key : settings.allKeys())
            m_values.insert(key, settings.value(key));
    }

    QVariant value(const QString& key, const QVariant& fallback) const { return m_values.value(key, fallback); }

private:
    QVariantMap m_values;
};

} // namespace

void ViewAppearance::load(const QString& fileName)
{
    static const bool registered = registerViewAppearanceResource();
    Q_UNUSED(registered)
    const ViewAppearanceSource source(fileName);
    auto readUInt = [&](const char* key, unsigned fallback) {
        return source.value(QString::fromLatin1(key), fallback).toUInt();
    };
    auto readInt = [&](const char* key, int fallback) {
        return source.value(QString::fromLatin1(key), fallback).toInt();
    };
    targetPixelSize = readUInt("cursor/targetPixelSize", 5);
    targetStyle = readUInt("cursor/targetStyle", 1);
    cursorLineWidth = readUInt("cursor/lineWidth", 1);
    autoShowPosition = source.value(QStringLiteral("cursor/autoShowPosition"), true).toBool();
    aScanLineWidth = readUInt("aScan/lineWidth", 1);
    aScanLineColor = readInt("aScan/lineColor", 65280);
    aScanLineHighContrastColor = readInt("aScan/lineHighContrastColor", 0);
    envelopeLineWidth = readInt("envelope/lineWidth", 2);
    envelopeLineColor = readInt("envelope/lineColor", 65280);
    amplitudeAxisBackgroundColor = readInt("amplitudeAxisBackgroundColor", 5397971);
    xAxisBackgroundColor = readInt("xAxisBackgroundColor", 12866259);
    yAxisBackgroundColor = readInt("yAxisBackgroundColor", 14510874);
    zAxisBackgroundColor = readInt("zAxisBackgroundColor", 1714909);
    metalPathAxisBackgroundColor = readInt("metalPathAxisBackgroundColor", 5223712);
    focalLawAxisBackgroundColor = readInt("focalLawAxisBackgroundColor", 14865457);
    gridColor = readInt("gridColor", 9668744);
}
