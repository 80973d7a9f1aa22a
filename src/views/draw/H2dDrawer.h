#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QLine>
#include <QPen>
#include <QVector>
#include <QPoint>
#include <QPolygonF>
#include <QString>
#include <QtGlobal>

#include <mutex>

class QPainter;
class QWidget;

// The drawing surface of one 2D view: an off-screen picture that the rendering thread and the draw callbacks fill
// and that the widget's paint copies out, with a small immediate-mode drawing interface around it. Each drawing
// operation only tries bufferMutex and is refused and logged when it is taken: the view's data-feed lock is what
// keeps the threads apart, so a taken buffer means a call out of the designed order, made visible instead of
// waited on. The "Direct" forms draw on the widget and belong inside its paint event.
class H2dDrawer
{
public:
    H2dDrawer(QWidget* gc, int width, int height);
    ~H2dDrawer();
    H2dDrawer(const H2dDrawer&) = delete;
    H2dDrawer& operator=(const H2dDrawer&) = delete;

    // For the callbacks that write pixels themselves; no guarded operation may be called in between.
    void lock();
    void unlock();

    // These require the caller to hold lock().
    uchar* h2dBits();
    QImage* h2dImage() { return image; }
    QImage* h2dFrameLayer() { return frameLayer; }
    void h2dSetImage(const QImage& newImage);

    int h2dBytesPerPixel() const { return bytesPerPixel; }
    int h2dBufferSize() const { return image->width() * image->height() * bytesPerPixel; }
    void h2dSetMirror(bool horizontal, bool vertical);
    bool h2dMirroredHorizontally() const { return mirrorHorizontal; }
    bool h2dMirroredVertically() const { return mirrorVertical; }
    void h2dSetBackgroundColor(QRgb color) { backgroundColor = color; }
    QRgb& h2dBackgroundColor() { return backgroundColor; }
    // The outermost ring of pixels counts as outside.
    bool h2dContains(const QPoint& point) const;
    QPen h2dPen() const { return pen; }
    QFont h2dFont() const { return font; }

    void h2dClearBuffer();
    // Angles in 1/64 degree.
    void h2dDrawArc(int x, int y, int radius, int startAngle, int endAngle);
    void h2dDrawArcDirect(int x, int y, int radius, int startAngle, int endAngle);
    // The outline of columns x .. x + width - 1 and rows y .. y + height - 1.
    void h2dDrawBox(int x, int y, int width, int height);
    void h2dDrawBoxDirect(int x, int y, int width, int height);
    void h2dMoveTo(int x, int y);
    void h2dDrawLine(int x, int y);
    // The segments with the pen in one painting; the current point stays.
    void h2dDrawLines(const QVector<QLine>& lines);
    void h2dDrawLineDirect(int x, int y);
    void h2dDrawLineDirectSmooth(int x, int y);
    void h2dDrawLineDirectDifference(int x, int y, const QColor& color);
    void h2dDrawPolygons(const QList<QPolygonF>& polygons, const QList<QColor>& colors);
    // Baseline at (x, y); mirrored so that it reads correctly once the picture is shown mirrored left-right.
    void h2dDrawText(int x, int y, const QString& text);
    void h2dDrawText(int x, int y, const char* text);
    void h2dDrawTextDirect(int x, int y, const QString& text);
    void h2dDrawTextDirect(int x, int y, const char* text);
    void h2dMapToGlobal(int x, int y, int& globalX, int& globalY);
    void h2dMapFromGlobal(int x, int y, int& localX, int& localY);
    // Contents undefined until the next h2dClearBuffer.
    void h2dResizeDrawer(QWidget* gc, int width, int height);
    // A width of 1 gives the cosmetic pen; a colour with alpha 0 is opaque.
    void h2dSetPenSettings(QRgb color, quint8 width, bool dashed);
    // The pen's colour, its width and dashes kept.
    void h2dSetForegroundColor(QRgb color);
    void h2dSetPen(const QPen& newPen);
    void h2dSetFont(const QFont& newFont);
    // Width and height -1 draw the whole picture; answers true, also when refused.
    bool h2dBlit(int x, int y, int width, int height, QPainter* painter);

private:
    void setPenSettingsUnlocked(QRgb color, quint8 width, bool dashed);

    QWidget* widget;
    QPen pen;
    int bytesPerPixel = 4;
    quint8 penWidth = 1;
    QRgb penColor = qRgba(255, 255, 255, 0);
    QRgb backgroundColor = 0;
    bool penDashed = false;
    int currentX = 0;
    int currentY = 0;
    QImage* image;
    QImage* frameLayer;
    QFont font;
    std::mutex bufferMutex;
    bool mirrorHorizontal = false;
    bool mirrorVertical = false;
};
