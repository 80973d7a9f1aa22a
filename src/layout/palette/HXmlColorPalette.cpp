/*
 * Converts palettes between XML and HColorPalette and fills the registry from a folder.
 * loadDirectory runs load on each file, load parses it and passes the first node to fromElement,
 * which resets the palette, checks the root and then reads the stops and the special colours.
 * Saving goes the other way: toElement builds the tree and save writes it. Positions are
 * percentages from -100 to 100 in the file and fractions from 0 to 1 in memory, so both directions
 * must keep the same scaling. Errors travel as zor::Exception; loadDirectory is where they are
 * caught for good, one file at a time.
 */
#include "layout/palette/HXmlColorPalette.h"

#include "layout/palette/GlobalViewPalettes.h"
#include "layout/palette/HColorPalette.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <cmath>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("HXmlColorPalette", text);
}

zor::Exception paletteError(const char* text)
{
    return zor::Exception(tr(text), zor::Exception::StorageError);
}

// Null when the text names no colour.
QColor colorOf(const QString& text)
{
    QColor color;
    // setNamedColor leaves the colour invalid for an unknown name, and both readers test for that
    // instead of catching an error here.
    color.setNamedColor(HXmlColorPalette::normalizeColorName(text));
    return color;
}

void readStops(const QDomElement& root, HColorPalette& palette)
{
    const QString colorTag = QStringLiteral("color");
    const QString posKey = QStringLiteral("pos");
    const QString valueKey = QStringLiteral("value");
    // Stops are appended in document order without sorting, while paletteGradientStops expects
    // ascending positions, so the order of the tags in the file matters.
    for (QDomElement e = root.firstChildElement(colorTag); !e.isNull(); e = e.nextSiblingElement(colorTag)) {
        if (!e.hasAttribute(posKey) || !e.hasAttribute(valueKey))
            throw paletteError("Each <color> tag must have a \"pos\" and a \"value\" in the View Color Palette XML.");
        bool ok = false;
        // The C locale keeps the decimal point fixed, so a file reads the same under every user
        // language.
        const double pos = QLocale::c().toDouble(e.attribute(posKey), &ok);
        if (!ok)
            throw paletteError("In the View Color Palette XML, the \"pos\" attribute of <color> tags is mandatory and "
                               "must be numerical.");
        // "nan" and "inf" read as numbers; neither is a position on the scale.
        if (!std::isfinite(pos) || pos < -100.0 || pos > 100.0)
            throw paletteError("In the View Color Palette XML, the \"pos\" attribute of <color> tags be a value "
                               "between -100 and 100 %FSH.");
        const QColor color = colorOf(e.attribute(valueKey));
        if (!color.isValid())
            throw paletteError("In the View Color Palette XML, the \"value\" attribute of <color> tags be a valid "
                               "color name or must follow the #RRGGBB standard.");
        // Maps percent to fraction: -100 gives 0, -50 gives 0.25, 0 gives 0.5 and 100 gives 1.
        // toElement holds the inverse.
        palette.stops.append(QGradientStop((pos + 100.0) / 200.0, color));
    }
}

// Overwrites just the colours that the file names, so an absent id keeps the default set by
// fromElement. When an id occurs twice the later tag wins. Ids are compared exactly, letter case
// included.
void readSpecialColors(const QDomElement& root, HColorPalette& palette)
{
    const QString specialTag = QStringLiteral("specialcolor");
    const QString idKey = QStringLiteral("id");
    const QString valueKey = QStringLiteral("value");
    for (QDomElement e = root.firstChildElement(specialTag); !e.isNull(); e = e.nextSiblingElement(specialTag)) {
        if (!e.hasAttribute(idKey) || !e.hasAttribute(valueKey))
            throw paletteError(
                "Each <specialcolor> tag must have a \"id\" and a \"value\" in the View Color Palette XML.");
        const QColor color = colorOf(e.attribute(valueKey));
        if (!color.isValid())
            throw paletteError("In the View Color Palette XML, the \"value\" attribute of <specialcolor> tags be a "
                               "valid color name or must follow the #RRGGBB standard.");
        const QString id = e.attribute(idKey);
        if (id == QLatin1String("nodata"))
            palette.noDataColor = color;
        else if (id == QLatin1String("noift"))
            palette.noIftColor = color;
        else if (id == QLatin1String("filtered"))
            palette.filteredColor = color;
        else
            throw paletteError("In the View Color Palette XML, the \"id\" attribute of <specialcolor> tags is "
                               "mandatory and must be nodata, noift or filtered.");
    }
}

} // namespace

QString HXmlColorPalette::normalizeColorName(const QString& text)
{
    // "Dark-Olive Green" becomes "darkolivegreen", and "#FF 80 00" becomes "#ff8000"; the "#" is
    // kept because only hyphens and white space are dropped.
    QString name;
    name.reserve(text.size());
    for (const QChar c : text) {
        if (c != QLatin1Char('-') && !c.isSpace())
            name.append(c);
    }
    return name.toLower();
}

void HXmlColorPalette::fromElement(const QDomElement& root, HColorPalette& palette)
{
    // Everything is reset before the first check, because loadDirectory passes the same object for
    // file after file; without this, stops would pile up and special colours would carry over from
    // the previous palette.
    palette.name = QString();
    palette.stops.clear();
    palette.noDataColor = QColor(Qt::red);
    palette.noIftColor = QColor(Qt::yellow);
    palette.filteredColor = QColor(Qt::black);
    // A null element has an empty tag name and is refused here as well. The letter case is ignored
    // for the root only; the child tags must be lower case.
    if (root.tagName().toLower() != QLatin1String("colorpalette"))
        throw paletteError("The View Color Palette XML must have the <ColorPalette> tag at top-level.");
    if (!root.hasAttribute(QStringLiteral("name")))
        throw paletteError("The View Color Palette XML must have a \"name\" attribute.");
    palette.name = root.attribute(QStringLiteral("name"));
    try {
        readStops(root, palette);
        readSpecialColors(root, palette);
    } catch (const zor::Exception&) {
        // A fault can come after some stops have been appended, so the half-read palette is
        // emptied before the error goes on. The special colours may still hold values read before
        // the fault.
        palette.name = QString();
        palette.stops.clear();
        throw;
    }
}

QDomElement HXmlColorPalette::toElement(QDomDocument& doc, const HColorPalette& palette)
{
    QDomElement root = doc.createElement(QStringLiteral("ColorPalette"));
    root.setAttribute(QStringLiteral("name"), palette.name);
    root.setAttribute(QStringLiteral("version"), QStringLiteral("1"));
    for (const QGradientStop& stop : palette.stops) {
        QDomElement color = doc.createElement(QStringLiteral("color"));
        // The inverse of the scaling in readStops: 0.25 is written as -50. Six significant digits
        // are kept, so a position such as 1/3 comes back rounded, from -33.3333.
        color.setAttribute(QStringLiteral("pos"), QString::number(stop.first * 200.0 - 100.0, 'g', 6));
        color.setAttribute(QStringLiteral("value"), stop.second.name(QColor::HexRgb));
        root.appendChild(color);
    }
    const std::pair<const char*, QColor> specials[] = {
        {"nodata", palette.noDataColor}, {"noift", palette.noIftColor}, {"filtered", palette.filteredColor}};
    for (const auto& special : specials) {
        QDomElement color = doc.createElement(QStringLiteral("specialcolor"));
        color.setAttribute(QStringLiteral("id"), QLatin1String(special.first));
        color.setAttribute(QStringLiteral("value"), special.second.name(QColor::HexRgb));
        root.appendChild(color);
    }
    return root;
}

void HXmlColorPalette::save(const HColorPalette& palette, const QString& fileName)
{
    // Starts from a fresh document so that a root left by an earlier load or save is not written
    // too. This has to precede toElement, which creates its nodes in the document they are then
    // appended to.
    QDomDocument::operator=(QDomDocument(QStringLiteral("ColorPalette")));
    appendChild(toElement(*this, palette));
    QFile file(fileName);
    try {
        saveToFile(file);
    } catch (const zor::Exception& e) {
        throw zor::Exception(tr("HXmlColorPalette error: %1").arg(e.message()), zor::Exception::StorageError);
    }
}

void HXmlColorPalette::load(HColorPalette& palette, const QString& fileName)
{
    QFile file(fileName);
    // Only a failure to read the file gets the prefix; a refusal by fromElement leaves with its
    // own text. When reading fails, the palette has not been touched yet and still holds what the
    // caller passed in.
    try {
        loadFromFile(file);
    } catch (const zor::Exception& e) {
        throw zor::Exception(tr("HXmlColorPalette error: %1").arg(e.message()), zor::Exception::StorageError);
    }
    // A comment or processing instruction ahead of the root leaves no element here.
    fromElement(firstChild().toElement(), palette);
}

void HXmlColorPalette::loadDirectory(const QString& folder, bool readOnly)
{
    HXmlColorPalette reader;
    // The sorting decides which of two files with the same palette name wins, so it must stay
    // independent of the order the file system reports.
    const QStringList names =
        QDir(folder).entryList(QStringList{QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    QMap<QString, HColorPalette>& registry = globalViewPalettes();
    HColorPalette palette;
    for (const QString& name : names) {
        const QString path = folder + QDir::separator() + name;
        try {
            reader.load(palette, path);
        } catch (const zor::Exception& e) {
            HLogger::error(QStringLiteral("Unreadable palette \"%1\": %2").arg(path, e.message()));
            // The shared palette may be empty or still hold the previous file's data at this
            // point, so it must not reach the registry.
            continue;
        }
        palette.readOnly = readOnly;
        palette.fileName = path;
        // In a writable folder the first palette of a name stays, whereas a read-only one replaces
        // whatever is registered under its name. The built-in folder therefore has to be loaded
        // before the user's, or it would overwrite the user's palettes of the same name.
        if (!readOnly && registry.contains(palette.name)) {
            HLogger::warn(
                QStringLiteral("An existing palette has the same name of \"%1\": %2").arg(path, palette.name));
            continue;
        }
        registry.insert(palette.name, palette);
    }
}
