/*
 * Keeps an off-screen image with a pen, a font and a current point, and offers drawing calls that
 * paint either into that image or straight onto the widget. Guarded calls try bufferMutex first
 * and return without effect when it is held, while h2dBits and h2dSetImage rely on the caller
 * having used lock(). Both families of line calls share one current point, set by h2dMoveTo and
 * moved on by each single line drawn. Mirroring is applied by h2dBlit on a copy, which is why
 * h2dDrawText flips its text beforehand.
 */
#include "views/draw/H2dDrawer.h"

#include "ptwutils/lib/HLogger.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <mutex>

namespace {

// Takes the drawer's mutex only when it is free; a refusal is logged with the operation's text.
class DrawerTryGuard
{
public:
    // m_mutex must be declared before m_locked, as members are initialised in that order.
    // std::mutex is not recursive, so a thread that already holds it must not build a guard on it:
    // trying the lock again from the owning thread is undefined behaviour.
    DrawerTryGuard(std::mutex& mutex, const char* refusal)
        : m_mutex(mutex)
        , m_locked(mutex.try_lock())
    {
        if (!m_locked)
            HLogger::error(QString::fromLatin1(refusal));
    }
    ~DrawerTryGuard()
    {
        if (m_locked)
            m_mutex.unlock();
    }
    DrawerTryGuard(const DrawerTryGuard&) = delete;
    DrawerTryGuard& operator=(const DrawerTryGuard&) = delete;

    explicit operator bool() const { return m_locked; }

private:
    std::mutex& m_mutex;
    const bool m_locked;
};

} // namespace

// New QImage memory is uninitialised, so the picture needs h2dClearBuffer or h2dSetImage before
// its first blit. RGB32 takes four bytes per pixel, in step with bytesPerPixel.
H2dDrawer::H2dDrawer(QWidget* gc, int width, int height)
    : widget(gc)
    , pen(QBrush(Qt::black), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
    , image(new QImage(width, height, QImage::Format_RGB32))
    , frameLayer(new QImage(width, height, QImage::Format_RGB32))
{
    Q_ASSERT(gc);
}

H2dDrawer::~H2dDrawer()
{
    // Only a probe for a lock still held at the end. It is released at once, because a std::mutex
    // must not be destroyed while locked.
    if (bufferMutex.try_lock())
        bufferMutex.unlock();
    else
        HLogger::error(QStringLiteral("~H2dDrawer() MUTEX LOCKED"));
    delete image;
    delete frameLayer;
}

void H2dDrawer::lock()
{
    bufferMutex.lock();
}

void H2dDrawer::unlock()
{
    bufferMutex.unlock();
}

uchar* H2dDrawer::h2dBits()
{
    return image->bits();
}

// The image also takes over the size and format of newImage, so h2dContains and h2dBufferSize
// follow it; frameLayer keeps its own size.
void H2dDrawer::h2dSetImage(const QImage& newImage)
{
    // Implicitly shared: the first write into either image detaches it, so this stays a copy without paying for
    // one each frame, and the image pointer stays valid.
    *image = newImage;
}

void H2dDrawer::h2dSetMirror(bool horizontal, bool vertical)
{
    mirrorHorizontal = horizontal;
    mirrorVertical = vertical;
}

bool H2dDrawer::h2dContains(const QPoint& point) const
{
    // For an image 10 pixels wide, x from 1 to 8 is inside, while 0 and 9 are not.
    return point.x() > 0 && point.x() < image->width() - 1 && point.y() > 0 && point.y() < image->height() - 1;
}

void H2dDrawer::h2dClearBuffer()
{
    DrawerTryGuard guard(bufferMutex, "h2dClearBuffer() MUTEX LOCKED");
    if (!guard)
        return;
    // RGB32 expects its unused top byte to be 0xFF, so a background colour given without alpha is
    // made opaque before the fill.
    const QRgb fill = backgroundColor | 0xFF000000u;
    image->fill(fill);
    frameLayer->fill(fill);
}

void H2dDrawer::h2dDrawArc(int x, int y, int radius, int startAngle, int endAngle)
{
    DrawerTryGuard guard(bufferMutex, "h2dDrawArc() MUTEX LOCKED");
    if (!guard)
        return;
    QPainter painter(image);
    painter.setPen(pen);
    // Qt counts arc angles in 1/16 degree and takes a span, not an end angle. A quarter circle
    // from 0 to 5760 thus becomes start 0 and span 1440.
    painter.drawArc(x - radius, y - radius, 2 * radius, 2 * radius, startAngle / 4, (endAngle - startAngle) / 4);
}

void H2dDrawer::h2dDrawArcDirect(int x, int y, int radius, int startAngle, int endAngle)
{
    DrawerTryGuard guard(bufferMutex, "h2dDrawArcDirect() MUTEX LOCKED");
    if (!guard)
        return;
    QPainter painter(widget);
    painter.setPen(pen);
    painter.drawArc(x - radius, y - radius, 2 * radius, 2 * radius, startAngle / 4, (endAngle - startAngle) / 4);
}

void H2dDrawer::h2dDrawBox(int x, int y, int width, int height)
{
    DrawerTryGuard guard(bufferMutex, "h2dDrawBox() MUTEX LOCKED");
    if (!guard)
        return;
    QPainter painter(image);
    painter.setPen(pen);
    // With a thin pen drawRect covers one column and one row more than the size it is given. For x
    // = 10 and width = 5 it gets 4 and outlines columns 10 to 14.
    painter.drawRect(x, y, width - 1, height - 1);
}

void H2dDrawer::h2dDrawBoxDirect(int x, int y, int width, int height)
{
    DrawerTryGuard guard(bufferMutex, "h2dDrawBoxDirect() MUTEX LOCKED");
    if (!guard)
        return;
    QPainter painter(widget);
    painter.setPen(pen);
    painter.drawRect(x, y, width - 1, height - 1);
}

void H2dDrawer::h2dMoveTo(int x, int y)
{
    DrawerTryGuard guard(bufferMutex, "h2dMoveTo() MUTEX LOCKED");
    if (!guard)
        return;
    currentX = x;
    currentY = y;
}

void H2dDrawer::h2dDrawLine(int x, int y)
{
    DrawerTryGuard guard(bufferMutex, "h2dDrawLine() MUTEX LOCKED");
    if (!guard)
        return;
    QPainter painter(image);
    painter.setPen(pen);
    painter.drawLine(currentX, currentY, x, y);
    // The end becomes the next start, so one h2dMoveTo followed by several calls draws a connected
    // line. A refused call leaves the point where it was.
    currentX = x;
    currentY = y;
}

void H2dDrawer::h2dDrawLines(const QVector<QLine>& lines)
{
    DrawerTryGuard guard(bufferMutex, "h2dDrawLines() MUTEX LOCKED");
    if (!guard || lines.isEmpty())
        return;
    QPainter painter(image);
    painter.setPen(pen);
    painter.drawLines(lines);
}

void H2dDrawer::h2dDrawLineDirect(int x, int y)
{
    DrawerTryGuard guard(bufferMutex, "h2dDrawLineDirect() MUTEX LOCKED");
    if (!guard)
        return;
    QPainter painter(widget);
    painter.setPen(pen);
    painter.drawLine(currentX, currentY, x, y);
    currentX = x;
    currentY = y;
}

void H2dDrawer::h2dDrawLineDirectSmooth(int x, int y)
{
    DrawerTryGuard guard(bufferMutex, "h2dDrawLineDirect() MUTEX LOCKED");
    if (!guard)
        return;
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setOpacity(0.75);
    painter.setPen(pen);
    painter.drawLine(currentX, currentY, x, y);
    currentX = x;
    currentY = y;
}

void H2dDrawer::h2dDrawLineDirectDifference(int x, int y, const QColor& color)
{
    DrawerTryGuard guard(bufferMutex, "h2dDrawLineDirectDifference() MUTEX LOCKED");
    if (!guard)
        return;
    QPainter painter(widget);
    QPen differencePen(pen);
    differencePen.setColor(color);
    painter.setPen(differencePen);
    // Each channel becomes the absolute difference of line and background, which keeps the line
    // visible on varied content: a white line over a channel value of 200 gives 55. The colour
    // goes into a copy of the pen, so later calls keep the drawer's own.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.drawLine(currentX, currentY, x, y);
    currentX = x;
    currentY = y;
}

void H2dDrawer::h2dDrawPolygons(const QList<QPolygonF>& polygons, const QList<QColor>& colors)
{
    DrawerTryGuard guard(bufferMutex, "h2dDrawPolygons() MUTEX LOCKED");
    if (!guard)
        return;
    QPainter painter(image);
    // One colour per polygon; a polygon without its colour is not drawn.
    const int count = qMin(polygons.size(), colors.size());
    for (int i = 0; i < count; ++i) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // Only the brush is set here; the outline comes from the painter's default pen, not from
        // the drawer's. Odd-even filling leaves doubly covered areas of a self-crossing polygon
        // empty.
        painter.setBrush(QBrush(colors[i], Qt::SolidPattern));
        painter.drawPolygon(polygons[i], Qt::OddEvenFill);
    }
}

void H2dDrawer::h2dDrawText(int x, int y, const QString& text)
{
    DrawerTryGuard guard(bufferMutex, "h2dDrawText() MUTEX LOCKED");
    if (!guard)
        return;
    if (!mirrorHorizontal) {
        QPainter painter(image);
        painter.setPen(pen);
        painter.setFont(font);
        painter.drawText(x, y, text);
        return;
    }
    // The text is painted upright into a transparent sprite, cut to the rectangle it covers and
    // flipped, so that the flip in h2dBlit makes it readable again. Text larger than 100 by 100
    // pixels is cropped by the sprite.
    QImage sprite(100, 100, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    QRect drawn;
    {
        // The scope ends this painter before the sprite is copied.
        QPainter spritePainter(&sprite);
        spritePainter.setPen(pen);
        spritePainter.setFont(font);
        spritePainter.drawText(QRect(0, 0, 100, 100), Qt::AlignCenter, text, &drawn);
    }
    const QImage mirrored = sprite.copy(drawn.intersected(sprite.rect())).mirrored(true, false);
    QPainter painter(image);
    // drawImage wants the top edge while y is the baseline, hence the step up by the font's
    // ascent. With an ascent of 12 and y = 50 the sprite starts at row 38.
    painter.drawImage(x, y - QFontMetrics(font).ascent(), mirrored);
}

void H2dDrawer::h2dDrawText(int x, int y, const char* text)
{
    h2dDrawText(x, y, QString::fromLatin1(text));
}

void H2dDrawer::h2dDrawTextDirect(int x, int y, const QString& text)
{
    DrawerTryGuard guard(bufferMutex, "h2dDrawTextDirect() MUTEX LOCKED");
    if (!guard)
        return;
    QPainter painter(widget);
    painter.setPen(pen);
    painter.setFont(font);
    painter.drawText(x, y, text);
}

void H2dDrawer::h2dDrawTextDirect(int x, int y, const char* text)
{
    h2dDrawTextDirect(x, y, QString::fromLatin1(text));
}

void H2dDrawer::h2dMapToGlobal(int x, int y, int& globalX, int& globalY)
{
    DrawerTryGuard guard(bufferMutex, "h2dMapToGlobal() MUTEX LOCKED");
    if (!guard)
        return;
    // On refusal both outputs keep what the caller put in them, so they should be initialised
    // before the call. The same holds for h2dMapFromGlobal.
    const QPoint global = widget->mapToGlobal(QPoint(x, y));
    globalX = global.x();
    globalY = global.y();
}

void H2dDrawer::h2dMapFromGlobal(int x, int y, int& localX, int& localY)
{
    DrawerTryGuard guard(bufferMutex, "h2dMapFromGlobal() MUTEX LOCKED");
    if (!guard)
        return;
    const QPoint local = widget->mapFromGlobal(QPoint(x, y));
    localX = local.x();
    localY = local.y();
}

void H2dDrawer::h2dResizeDrawer(QWidget* gc, int width, int height)
{
    DrawerTryGuard guard(bufferMutex, "h2dResizeDrawer() MUTEX LOCKED");
    if (!guard)
        return;
    widget = gc;
    // Pointers obtained earlier from h2dImage, h2dFrameLayer or h2dBits dangle after this and must
    // be fetched again.
    delete image;
    delete frameLayer;
    image = new QImage(width, height, QImage::Format_RGB32);
    frameLayer = new QImage(width, height, QImage::Format_RGB32);
}

// Takes no lock: the callers already hold bufferMutex through their guard, and a second attempt
// from the same thread is not allowed. The raw values are stored beside the pen so that
// h2dSetForegroundColor can change the colour alone.
void H2dDrawer::setPenSettingsUnlocked(QRgb color, quint8 width, bool dashed)
{
    penColor = color;
    penWidth = width;
    penDashed = dashed;
    // Qt treats a pen of width 0 as cosmetic: it stays one pixel wide under any painter scaling.
    pen.setWidth(width == 1 ? 0 : width);
    pen.setStyle(dashed ? Qt::DashLine : Qt::SolidLine);
    QColor penRgba = QColor::fromRgba(color);
    if (penRgba.alpha() == 0)
        penRgba.setAlpha(255);
    pen.setColor(penRgba);
}

void H2dDrawer::h2dSetPenSettings(QRgb color, quint8 width, bool dashed)
{
    DrawerTryGuard guard(bufferMutex, "h2dSetPenSettings() MUTEX LOCKED");
    if (!guard)
        return;
    setPenSettingsUnlocked(color, width, dashed);
}

void H2dDrawer::h2dSetForegroundColor(QRgb color)
{
    DrawerTryGuard guard(bufferMutex, "h2dSetForegroundColor() MUTEX LOCKED");
    if (!guard)
        return;
    setPenSettingsUnlocked(color, penWidth, penDashed);
}

void H2dDrawer::h2dSetPen(const QPen& newPen)
{
    DrawerTryGuard guard(bufferMutex, "h2dSetPenSettings() MUTEX LOCKED");
    if (!guard)
        return;
    // Only colour, width and dashing are taken over. Any style other than Qt::DashLine becomes
    // solid, and cap and join stay as the constructor set them.
    setPenSettingsUnlocked(newPen.color().rgba(), quint8(newPen.width()), newPen.style() == Qt::DashLine);
}

void H2dDrawer::h2dSetFont(const QFont& newFont)
{
    DrawerTryGuard guard(bufferMutex, "h2dSetFont() MUTEX LOCKED");
    if (!guard)
        return;
    font = newFont;
}

bool H2dDrawer::h2dBlit(int x, int y, int width, int height, QPainter* painter)
{
    DrawerTryGuard guard(bufferMutex, "h2dBlit() MUTEX LOCKED");
    if (!guard)
        return true;
    const bool mirrored = mirrorHorizontal || mirrorVertical;
    // Unmirrored, this is a cheap shared handle; mirrored, a full flipped copy is made for each
    // blit. The flip comes before the cut below: of a 400-pixel-wide picture flipped left to
    // right, a width of 100 shows the stored columns 399 down to 300.
    const QImage source = mirrored ? image->mirrored(mirrorHorizontal, mirrorVertical) : *image;
    if (width == -1 && height == -1)
        painter->drawImage(x, y, source);
    else
        painter->drawImage(x, y, source, 0, 0, width, height);
    return true;
}
