#pragma once

#include "layout/xml/HXmlDoc.h"

#include <QDomElement>
#include <QString>

struct HColorPalette;

// Reader and writer of palette files (one palette per file, root "ColorPalette" in any letter case) and the loader
// of a folder of them into the registry. Failures are zor::Exception of level 4.
class HXmlColorPalette : public HXmlDoc
{
public:
    // Reads every field but readOnly and fileName, which the caller sets.
    void load(HColorPalette& palette, const QString& fileName);
    void save(const HColorPalette& palette, const QString& fileName);

    // The reader proper, on an element already parsed; a refused element leaves no name and no stops.
    static void fromElement(const QDomElement& root, HColorPalette& palette);
    // The writer proper: the root element built in doc, not appended.
    static QDomElement toElement(QDomDocument& doc, const HColorPalette& palette);

    // Loads every "*.xml" file of the folder (sorted by name ignoring case) into globalViewPalettes(); logs and
    // skips a file it cannot read, and a palette of a writable folder whose name is registered already.
    static void loadDirectory(const QString& folder, bool readOnly);

    // Removes every "-" and blank and lower-cases the rest, for QColor::setNamedColor.
    static QString normalizeColorName(const QString& text);
};
