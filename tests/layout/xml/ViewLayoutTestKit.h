#pragma once

#include "layout/doc/HLayoutDoc.h"
#include "ptwutils/lib/Exception.h"

#include <QByteArray>
#include <QString>

namespace zor::layouttest {

// Reads layout XML bytes into the document; the refusal's message without the byte-array prefix, or a null text.
inline QString readInto(HLayoutDoc& doc, const QByteArray& bytes)
{
    try {
        doc.loadFromByteArray(bytes);
    } catch (const zor::Exception& e) {
        const QString prefix = QStringLiteral("Error loading layout from byte array:\n\n");
        return e.message().startsWith(prefix) ? e.message().mid(prefix.size()) : QStringLiteral("?") + e.message();
    }
    return QString();
}

// A one-window, one-sheet layout around the sheet's content.
inline QByteArray sheetLayout(const QByteArray& sheet, const QByteArray& after = QByteArray())
{
    return "<ViewLayout version=\"1\" name=\"n\" desc=\"\"><window><sheet name=\"s\">" + sheet + "</sheet></window>" +
           after + "</ViewLayout>";
}

inline const StViewInfo* viewOf(const HLayoutDoc& doc, int sheet = 0, int view = 0)
{
    return doc.windows.at(0).at(sheet).views.at(view);
}

} // namespace zor::layouttest
