/*
 * Turns the input into a palette, lays it out as gradients, then writes it as XML and sends that
 * text through the same reader. Every helper answers null or a literal naming the first broken
 * rule. Null from the reader covers a good palette and a refusal alike, so the read flag has to be
 * looked at after each null.
 */
#include "fuzz/PaletteInput.h"

#include "layout/palette/HColorPalette.h"
#include "layout/palette/HXmlColorPalette.h"
#include "layout/style/PaletteGradientStops.h"
#include "ptwutils/lib/Exception.h"

#include <QByteArray>
#include <QDomDocument>

#include <cmath>
#include <exception>

namespace zor::fuzz {

namespace {

// Null with `read` set for a palette read, null with it unset for a clean refusal.
const char* readPalette(const QByteArray& bytes, HColorPalette& palette, bool& read)
{
    // Cleared first because the second read gets the flag still true from the first; a refused
    // rewrite would otherwise pass for a read one.
    read = false;
    HXmlColorPalette reader;
    try {
        reader.loadFromBytes(bytes);
        HXmlColorPalette::fromElement(reader.firstChild().toElement(), palette);
    } catch (const zor::Exception&) {
        if (!palette.name.isEmpty() || !palette.stops.isEmpty())
            return "a refused palette kept a name or stops";
        return nullptr;
    } catch (const std::exception&) {
        return "the read threw something else than a zor::Exception";
    }
    read = true;
    for (const QGradientStop& stop : palette.stops) {
        // Both comparisons are false for NaN, so only isfinite stops it.
        if (!std::isfinite(stop.first) || stop.first < 0.0 || stop.first > 1.0)
            return "a stop lies outside the scale";
        if (!stop.second.isValid())
            return "a stop has an invalid colour";
    }
    return nullptr;
}

const char* badGradient(const QGradientStops& stops)
{
    // A palette without stops is a legal read and has nothing to lay out.
    if (stops.isEmpty())
        return nullptr;
    for (double a : {0.0, -1.0, 0.25, 2.0}) {
        for (bool symmetric : {false, true}) {
            const QGradientStops out = zor::gui::paletteGradientStops(stops, a, a + 1.0, symmetric);
            if (out.isEmpty())
                return "a palette gave no gradient stops";
            for (const QGradientStop& stop : out) {
                if (!std::isfinite(stop.first) || stop.first < -1e-9 || stop.first > 1.0 + 1e-9)
                    return "a gradient stop lies outside the axis";
            }
        }
    }
    return nullptr;
}

} // namespace

const char* paletteInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    HColorPalette palette;
    bool read = false;
    if (const char* problem = readPalette(bytes, palette, read))
        return problem;
    if (!read)
        return nullptr;
    if (const char* problem = badGradient(palette.stops))
        return problem;

    QDomDocument doc(QStringLiteral("ColorPalette"));
    doc.appendChild(HXmlColorPalette::toElement(doc, palette));
    HColorPalette back;
    if (const char* problem = readPalette(doc.toByteArray(4), back, read))
        return problem;
    // The first read may refuse; here the bytes are the writer's own, so a refusal is an error.
    if (!read)
        return "the written palette is refused";
    if (back.name != palette.name)
        return "the written palette reads back with another name";
    // Equal sizes are needed before the loop, which indexes both lists by the count of one.
    if (back.stops.size() != palette.stops.size())
        return "the written palette reads back with other stops";
    for (int i = 0; i < back.stops.size(); ++i) {
        // The tolerance covers the writer's rounding: 1/3 written as 0.333333 comes back about
        // 3.3e-7 off and passes.
        if (std::fabs(back.stops[i].first - palette.stops[i].first) > 1e-6)
            return "a written stop reads back at another position";
        // rgb() reports alpha as opaque, so the comparison covers red, green and blue only.
        if (back.stops[i].second.rgb() != palette.stops[i].second.rgb())
            return "a written stop reads back with another colour";
    }
    if (back.noDataColor.rgb() != palette.noDataColor.rgb() || back.noIftColor.rgb() != palette.noIftColor.rgb() ||
        back.filteredColor.rgb() != palette.filteredColor.rgb())
        return "the written special colours read back otherwise";
    return nullptr;
}

} // namespace zor::fuzz
