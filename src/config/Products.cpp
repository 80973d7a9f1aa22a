/*
 * Reads product profiles from built-in INI resources and serves them as flat key/value maps. A
 * request goes through settings(), which looks in the cache first, checks an unknown identifier
 * against the resource folder, then loads, parses and keeps the map. The name and address getters
 * take the same path for the default product. Values stay text in the map, and toNumber() and
 * toYesNo() interpret them when they are used.
 */
#include "config/Products.h"

#include "ptwutils/lib/Exception.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <map>
#include <memory>
#include <mutex>

namespace zor::products {

const QString defaultId = QStringLiteral("arvixplus");

namespace {

const QString resourceFolder = QStringLiteral(":/products");

QString profilePath(const QString& id)
{
    return QStringLiteral(":/products/%1.ini").arg(id);
}

// Entries are never removed, so a reference handed out stays valid while later profiles are added.
struct Cache
{
    std::mutex mutex;
    std::map<QString, std::unique_ptr<const ProfileMap>> maps;
};

// The cache is allocated once and never deleted, so references from settings() also survive the
// destruction of static objects at exit.
Cache& cache()
{
    static Cache* const instance = new Cache;
    return *instance;
}

[[noreturn]] void throwReadError(const QString& path, const QString& detail)
{
    throw zor::Exception(QStringLiteral("Error reading product file %1, %2").arg(path, detail), zor::Exception::Misuse);
}

QString defaultText(const char* key)
{
    return settings(defaultId).value(QLatin1String(key)).toString();
}

} // namespace

// The lines "[limits]" and "probeQtyMax=4" give the key "limits/probeQtyMax" with the text "4".
// Keys under [General] or ahead of any section get no prefix. Spaces are not trimmed, and a
// repeated key keeps its last value.
ProfileMap parse(const QByteArray& bytes)
{
    ProfileMap map;
    QString section;
    QString text = QString::fromUtf8(bytes);
    // The stream reads through a pointer to text, so text must outlive it.
    QTextStream stream(&text, QIODevice::ReadOnly);
    QString line;
    while (stream.readLineInto(&line)) {
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const int close = line.indexOf(QLatin1Char(']'));
            if (close < 0)
                throw zor::Exception(QStringLiteral("Missing ] at line %1.").arg(line), zor::Exception::Misuse);
            // In "[limits]" the bracket closes at index 7, so six characters are taken; anything
            // after it is ignored.
            section = line.mid(1, close - 1);
            if (section == QLatin1String("General"))
                section.clear();
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            throw zor::Exception(QStringLiteral("Missing = at line %1.").arg(line), zor::Exception::Misuse);
        QString key = line.left(equals);
        if (!section.isEmpty())
            key = section + QLatin1Char('/') + key;
        // Only the first equals sign splits the line: "a=b=c" stores "b=c" under "a".
        map.insert(key, QVariant(line.mid(equals + 1)));
    }
    return map;
}

ProfileMap load(const QString& path)
{
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw zor::Exception(QStringLiteral("Unable to open file %1.").arg(path), zor::Exception::Misuse);
        return parse(file.readAll());
    } catch (const zor::Exception& e) {
        // Open and parse errors both arrive here, and their message becomes the detail after the
        // path; other exception types are reported below with the path alone.
        throwReadError(path, e.message());
    } catch (...) {
        throw zor::Exception(QStringLiteral("Error reading product file %1").arg(path), zor::Exception::Misuse);
    }
}

bool exists(const QString& id)
{
    return availableIds().contains(id);
}

// The lock is held through loading, so threads asking for the same new profile read it once. The
// mutex is not recursive: nothing called from here may call settings() again. A failed load throws
// before the insertion and leaves the cache unchanged.
const ProfileMap& settings(const QString& id)
{
    Cache& c = cache();
    const std::lock_guard lock(c.mutex);
    const auto found = c.maps.find(id);
    if (found != c.maps.end())
        return *found->second;
    const QString path = profilePath(id);
    // An identifier read from a file never names a path of its own choosing.
    if (!availableIds().contains(id))
        throwReadError(
            path,
            zor::Exception(QStringLiteral("Unable to open file %1.").arg(path), zor::Exception::Misuse).message());
    auto map = std::make_unique<const ProfileMap>(load(path));
    // Refers to the map itself, not to the pointer, so it remains valid after the move into the
    // cache.
    const ProfileMap& kept = *map;
    c.maps.emplace(id, std::move(map));
    return kept;
}

QStringList availableIds()
{
    QStringList ids;
    QDirIterator it(resourceFolder, QStringList{QStringLiteral("*.ini")}, QDir::Files);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        // Cuts at the first dot, so "arvixplus.ini" gives "arvixplus".
        ids.append(name.left(name.indexOf(QLatin1Char('.'))));
    }
    return ids;
}

QString uiName()
{
    return defaultText("uiName");
}

QString vendorName()
{
    return defaultText("vendorName");
}

QString applicationName()
{
    return defaultText("applicationName");
}

QString supportAddress()
{
    return defaultText("supportAddress");
}

QString salesAddress()
{
    return defaultText("salesAddress");
}

// Text that is empty, not a whole number or too large for an int gives 0.
int toNumber(const QVariant& value)
{
    return value.toString().toInt();
}

// Empty text, "0" and "false" in any letter case mean no; all other text means yes.
bool toYesNo(const QVariant& value)
{
    const QString text = value.toString();
    return !(text.isEmpty() || text == QLatin1String("0") ||
             text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

} // namespace zor::products
