/*
 * Lays a palette's colour stops out on a 0..1 gradient axis. paletteGradientStops picks the
 * one-sided or the symmetric layout, and both place the stops linearly, drop those outside the
 * axis and put a blended stop at the edge where a segment crosses it. If that yields nothing, the
 * whole axis gets a single colour.
 */
#include "layout/style/PaletteGradientStops.h"

#include <QColor>

#include <cmath>

namespace zor::gui {

namespace {

// x (1 - w) + y w per component, cut towards zero, opaque.
QColor mix(const QColor& x, const QColor& y, double w)
{
    auto part = [w](int a, int b) { return int(a * (1.0 - w) + b * w); };
    return QColor(part(x.red(), y.red()), part(x.green(), y.green()), part(x.blue(), y.blue()), 255);
}

// Places the first stop at a and the last at b. With a = -0.5 and b = 1, stops at 0, 0.5 and 1 go
// to -0.5, 0.25 and 1; the first is replaced by one at 0, mixed two thirds of the way to its
// neighbour. The span must not be zero.
QGradientStops oneSided(const QGradientStops& in, double a, double b)
{
    const int n = in.size();
    const double p0 = in.first().first;
    const double span = in.last().first - p0;
    auto q = [&](int k) { return a + (b - a) * (in.at(k).first - p0) / span; };
    QGradientStops out;
    for (int k = 0; k < n; ++k) {
        const double qk = q(k);
        if (qk < 0.0) {
            if (k + 1 < n) {
                // If the next stop lies exactly on 0 it is added in its own turn, so no blended
                // stop is needed.
                const double next = q(k + 1);
                if (next > 0.0 && next != qk)
                    out.append({0.0, mix(in.at(k).second, in.at(k + 1).second, -qk / std::fabs(qk - next))});
            }
        } else if (qk > 1.0) {
            if (k > 0) {
                const double previous = q(k - 1);
                if (previous < 1.0 && previous != qk)
                    out.append({1.0, mix(in.at(k).second, in.at(k - 1).second, (qk - 1.0) / std::fabs(qk - previous))});
            }
        } else {
            out.append({qk, in.at(k).second});
        }
    }
    return out;
}

QGradientStops symmetricStops(const QGradientStops& in, double a, double b)
{
    QGradientStops l;
    // Different end colours mean a one-directional ramp, which is mirrored about 0.5: stops 0 and
    // 1 become 0, 0.5, 0.5 and 1. Equal end colours are taken as a palette that already covers
    // both sides.
    if (in.first().second != in.last().second) {
        for (const QGradientStop& stop : in) {
            l.append({0.5 + 0.5 * stop.first, stop.second});
            l.prepend({0.5 - 0.5 * stop.first, stop.second});
        }
    } else {
        l = in;
    }
    QGradientStops out;
    int start = 0;
    while (start < l.size() && l.at(start).first < 0.5)
        ++start;
    if (start == l.size())
        return out;
    const double p0 = in.first().first;
    const double span = in.last().first - p0;
    // For input from 0 to 1, the middle 0.5 goes to a / 2 + 0.5 and the end 1 to b / 2 + 0.5. With
    // a = 0.2 and b = 1 that is 0.6 and 1, mirrored below to 0.4 and 0.
    auto p = [&](int j) { return a / 2.0 + 0.5 + (b - a) * (l.at(j).first - p0 - 0.5) / span; };
    for (int j = start; j < l.size(); ++j) {
        const double pj = p(j);
        const QColor& dj = l.at(j).second;
        if (pj < 0.5) {
            if (j + 1 < l.size()) {
                const double next = p(j + 1);
                // The cut at the middle is its own mirror image and is added once, unlike the
                // other stops.
                if (next >= 0.5 && std::fabs(next - pj) > 0.0001)
                    out.append({0.5, mix(dj, l.at(j + 1).second, std::fabs(0.5 - pj) / std::fabs(next - pj))});
            }
        } else if (pj > 1.0) {
            if (j > 0) {
                const double previous = p(j - 1);
                if (previous < 1.0 && previous != pj) {
                    const QColor m = mix(dj, l.at(j - 1).second, (pj - 1.0) / std::fabs(pj - previous));
                    out.append({1.0, m});
                    out.prepend({0.0, m});
                }
            }
        } else {
            // Appending rising positions and prepending their mirrors keeps the result in
            // ascending order.
            out.append({pj, dj});
            out.prepend({1.0 - pj, dj});
        }
    }
    return out;
}

} // namespace

QGradientStops paletteGradientStops(const QGradientStops& stops, double a, double b, bool symmetric)
{
    if (stops.isEmpty())
        return QGradientStops();
    const int n = stops.size();
    QGradientStops out;
    // Equal end positions (a one-stop palette) have no extent to lay out: the single-colour rule below.
    if (stops.last().first != stops.first().first)
        out = symmetric ? symmetricStops(stops, a, b) : oneSided(stops, a, b);
    if (out.isEmpty()) {
        // A symmetric range starting at 1 or above takes the middle stop, index 2 of 5; other
        // cases take the last one.
        const QColor m = (symmetric && a >= 1.0) ? stops.at(n / 2).second : stops.last().second;
        out = {{0.0, m}, {1.0, m}};
    }
    return out;
}

} // namespace zor::gui
