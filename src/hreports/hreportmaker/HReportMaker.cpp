/*
 * Paints an inspection report into a PDF, and turns parameters and broken rules into the texts it
 * shows. beginPainting() must succeed before anything is drawn, and endPainting() closes the
 * document. The drawing functions share currentY, the height reached on the page: images and
 * tables move it down, and most of them call newPage() when the room runs out, which closes the
 * page with a footer and opens the next with a header. Table rows are gathered by addRow() and
 * become text in rowTexts().
 */
#include "hreports/hreportmaker/HReportMaker.h"

#include "config/Config.h"
#include "hreports/hreportmaker/ReportParams.h"
#include "config/Products.h"
#include "config/file/File.h"
#include "config/prefs/Prefs.h"
#include "config/rules/Rule.h"
#include "config/rules/RulesGroup.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/leaf/Leaf.h"
#include "ptwutils/lib/Exception.h"

#include <QBrush>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

using zor::report::makerText;
using zor::report::reportMsg;

using zor::report::cellBrush;
using zor::report::headerBrush;

const QBrush& zor::report::headerBrush()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QBrush brush(QColor(160, 160, 160));
    return brush;
}

const QBrush& zor::report::cellBrush()
{
    static const QBrush brush(QColor(224, 224, 224));
    return brush;
}

namespace {

// Room left under a table at the bottom of a page.
constexpr int bottomMargin = 30;
// Height of the page header; the content of a page starts below it.
constexpr int headerHeight = 76;

} // namespace

// Tells whether the text fits the box, shortening it if needed. Characters are dropped from the
// end one at a time until the rest plus the dots fits, and at least one is kept: "ABCD" is tried
// as "ABC...", "AB..." and "A...". On false the text is unchanged; a text of fewer than two
// characters gives false without being measured.
bool elideToWidth(QString& text, const QRect& box, const QFontMetrics& metrics)
{
    if (text.size() < 2)
        return false;
    if (metrics.boundingRect(text).width() <= box.width())
        return true;
    const QString ellipsis = QStringLiteral("...");
    for (int keep = text.size() - 1; keep >= 1; --keep) {
        const QString shortened = text.left(keep) + ellipsis;
        if (metrics.boundingRect(shortened).width() <= box.width()) {
            text = shortened;
            return true;
        }
    }
    return false;
}

// The painter and the printer are owned here and deleted in the destructor. The fixed pixel sizes
// in the drawing functions count in the printer's screen resolution.
HReportMaker::HReportMaker(const QString& fileId_, const QString& scanName_)
    : painter(new QPainter)
    , printer(new QPrinter(QPrinter::ScreenResolution))
    , font(QStringLiteral("Arial"), 7)
    , fileId(fileId_)
    , scanName(scanName_)
{
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::Letter));
    printer->setFullPage(false);
    printer->setColorMode(QPrinter::Color);
    buildMeasureColumns();
}

HReportMaker::~HReportMaker()
{
    // A painter must be ended before the device it paints on goes away, so the printer is deleted
    // last.
    if (painter->isActive())
        painter->end();
    delete painter;
    delete printer;
}

void HReportMaker::setImages(const QPixmap& layout, const QPixmap& sheet, const QPixmap& view3d, const QPixmap& view3d2)
{
    layoutPixmap = layout;
    sheetPixmap = sheet;
    view3dPixmap = view3d;
    view3dPixmap2 = view3d2;
}

void HReportMaker::setContents(const QList<ReportViewEntry>& views_, const QStringList* annotations_, int sections_)
{
    views = views_;
    // A null pointer keeps the annotations set earlier; it does not clear them.
    if (annotations_)
        annotations = *annotations_;
    sections = sections_;
}

// Starts a document at the top of page 1, without drawing a header. The output name has to be set
// before the painter begins, because the printer opens its output then. On false nothing may be
// drawn.
bool HReportMaker::beginPainting(const QString& path)
{
    currentY = 0;
    pageNumber = 1;
    fileName = path;
    printer->setOutputFileName(path);
    if (!painter->begin(printer))
        return false;
    const int width = pageWidth();
    const int height = pageHeight();
    // The whole page, slightly reduced, 10 pixels in from its top left: everything stays inside the printable area.
    painter->setViewport(QRect(QPoint(10, 10), QPoint(width - 1, height - 1)));
    // The window keeps the full page size, so the drawing code can count in unreduced units: on a
    // page 800 wide, 800 units land on 790 device pixels.
    painter->setWindow(QRect(0, 0, width, height));
    painter->setFont(font);
    return true;
}

void HReportMaker::endPainting()
{
    if (painter->isActive())
        painter->end();
}

// Looks the file up anew at each call and throws when the id names no File, so a caller needs a
// handler or must know that the file is open.
zor::config::Config& HReportMaker::config() const
{
    zor::param::Param* files = (*zor::param::System::instance())[zor::param::filesName];
    auto* file = dynamic_cast<zor::config::File*>((*files)[fileId]);
    if (!file)
        throw zor::param::ChildNotFoundException(files, fileId);
    return file->config();
}

int HReportMaker::pageWidth() const
{
    return printer->width();
}

int HReportMaker::pageHeight() const
{
    return printer->height();
}

// Draws the logos, the title and the software line, then moves currentY down by the header height.
// It adds to currentY rather than setting it, so currentY must be 0 for the content to start right
// below the header.
void HReportMaker::drawHeader()
{
    static const QString vendorLogo = QStringLiteral("productBranding:/images/vendor_logo.png");
    const int width = pageWidth();
    const QString title = zor::products::uiName() + QLatin1Char(' ') + reportMsg("Inspection Report");
    QString software;
    QString logoPath;
    {
        zor::param::Transaction guard;
        try {
            zor::param::Param* prefs = zor::param::System::instance()->findChild(QStringLiteral("prefs"));
            if (!prefs)
                throw zor::param::ChildNotFoundException(zor::param::System::instance(), QStringLiteral("prefs"));
            auto* logo = dynamic_cast<zor::param::Leaf*>((*prefs)[QStringLiteral("logo")]);
            // Read before the file is looked up, so a file that is not found costs the software
            // line but not the logo.
            if (logo)
                logoPath = zor::config::Prefs::ReportLogoFile::checkedPath(logo->value().toString());
            zor::param::Param* files = (*zor::param::System::instance())[zor::param::filesName];
            auto* file = dynamic_cast<zor::config::File*>((*files)[fileId]);
            if (!file)
                throw zor::param::ChildNotFoundException(files, fileId);
            // When this is not set the software line stays blank; "N/A" appears only after an
            // exception.
            if (file->config().analysis().get()) {
                software = reportMsg("Software: %1").arg(QCoreApplication::applicationVersion());
                const QString serial = file->frameDataUnitSerial().get();
                if (!serial.isEmpty())
                    software += reportMsg(", Unit serial #: %1").arg(serial);
            }
        } catch (const zor::Exception&) {
            software = reportMsg("Software: N/A, Unit serial #: N/A");
        }
    }
    if (!logoPath.isEmpty() && QFile::exists(logoPath)) {
        // Headers are drawn page after page, so the logo is decoded once and kept with its path. A
        // failed read is kept too, as a null pixmap, and is not tried again until the path
        // changes.
        if (logoPath != headerLogoPath) {
            headerLogoPath = logoPath;
            headerLogo = QPixmap::fromImage(readLogo(logoPath));
        }
        if (!headerLogo.isNull())
            drawPixmapInRect(headerLogo, QRect(QPoint(width - 64, 0), QPoint(width - 1, 63)));
    }
    const QPixmap vendor(vendorLogo);
    if (!vendor.isNull())
        drawPixmapInRect(vendor, QRect(QPoint(0, 0), QPoint(63, 63)));
    const int pointSize = font.pointSize();
    font.setPointSize(18);
    font.setWeight(75);
    painter->setFont(font);
    painter->drawText(QPoint(94, 18 / 2 + 32), title);
    font.setPointSize(9);
    painter->setFont(font);
    painter->drawText(QPoint(0, 74), software);
    // The point size goes back to its former value because footers and tables measure their text
    // with the painter's font.
    font.setPointSize(pointSize);
    painter->setFont(font);
    currentY += headerHeight;
}

void HReportMaker::drawFooter(bool isEnd)
{
    QString page = reportMsg("Page %1").arg(pageNumber);
    if (isEnd)
        page += QLatin1Char(' ') + reportMsg("(End)");
    const QFontMetrics metrics = painter->fontMetrics();
    const int line = metrics.height();
    const int width = pageWidth();
    const int height = pageHeight();
    // The page number is measured first and set against the right edge; the file name gets what is
    // left.
    const int pageLeft = width - metrics.horizontalAdvance(page) - 1;
    painter->drawText(QPoint(pageLeft, height - line - 1), page);
    // A long name is shortened in its middle to the room left of the page number, a blank apart.
    const int room = pageLeft - metrics.horizontalAdvance(QLatin1Char(' '));
    painter->drawText(QPoint(0, height - line - 1),
                      metrics.elidedText(QFileInfo(fileName).fileName(), Qt::ElideMiddle, std::max(room, 0)));
}

// The footer has to come first, while the old page and its number are still current. currentY is
// reset before the header, which adds its height to it.
void HReportMaker::newPage()
{
    drawFooter(false);
    printer->newPage();
    ++pageNumber;
    currentY = 0;
    drawHeader();
}

// Draws at the current height without starting a new page. The image takes the page width unless
// that makes it taller than 475, when the height is held there and the width follows. On a page
// 800 wide, an image of 1000 by 500 becomes 800 by 400, while a square one becomes 475 by 475,
// centred.
void HReportMaker::drawSheetImage(const QPixmap& pixmap)
{
    if (pixmap.isNull())
        return;
    const int width = pageWidth();
    float drawnHeight = float(width) * float(pixmap.height()) / float(pixmap.width());
    float drawnWidth = float(width);
    if (drawnHeight > 475.0f) {
        drawnHeight = 475.0f;
        drawnWidth = float(width) / (float(width) * float(pixmap.height()) / float(pixmap.width())) * 475.0f;
    }
    painter->drawPixmap(QRect(int((float(width) - drawnWidth) / 2), currentY, int(drawnWidth), int(drawnHeight)),
                        pixmap);
    currentY = int(float(currentY) + drawnHeight);
}

// The width is fixed at 400 and the height follows: 800 by 600 pixels are drawn 300 high, and
// currentY moves by 310 with the gaps. After a page break the upper gap is gone. An image too tall
// even for a new page is still drawn there.
void HReportMaker::drawImage(const QPixmap& pixmap)
{
    if (pixmap.isNull())
        return;
    const int drawnHeight = int(double(pixmap.height()) / pixmap.width() * 400);
    currentY += 5;
    if (drawnHeight + 4 >= pageHeight() - currentY - bottomMargin)
        newPage();
    painter->drawPixmap(QRect((pageWidth() - 400) / 2, currentY, 400, drawnHeight), pixmap);
    currentY += drawnHeight + 5;
}

// Both images share one top edge and get half the page width each. The taller one decides on the
// page break and on how far currentY moves; a null image counts as height 0 and leaves its half
// blank.
void HReportMaker::drawImagePair(const QPixmap& left, const QPixmap& right)
{
    if (left.isNull() && right.isNull())
        return;
    const int half = pageWidth() / 2;
    const auto heightOf = [half](const QPixmap& pixmap) {
        return pixmap.isNull() ? 0 : int(double(pixmap.height()) / pixmap.width() * half);
    };
    const int leftHeight = heightOf(left);
    const int rightHeight = heightOf(right);
    const int larger = std::max(leftHeight, rightHeight);
    currentY += 5;
    if (larger + 4 >= pageHeight() - currentY - bottomMargin)
        newPage();
    if (!left.isNull())
        painter->drawPixmap(QRect(0, currentY, half, leftHeight), left);
    if (!right.isNull())
        painter->drawPixmap(QRect(half, currentY, half, rightHeight), right);
    currentY += larger + 5;
}

QImage HReportMaker::readLogo(const QString& path, const QSize& box)
{
    QImageReader reader(path);
    // Asked for before decoding, so that an oversized image can be refused without reading its
    // pixels. An image whose format does not tell its size is refused as well.
    const QSize size = reader.size();
    // What is shown of the logo is its box: an image that declares more than 16 M pixels would be decoded whole
    // first, as large as its header claims.
    constexpr qint64 maxPixels = 16 * 1024 * 1024;
    if (!size.isValid() || box.isEmpty() || qint64(size.width()) * size.height() > maxPixels)
        return QImage();
    // Very flat images would round to a height of 0: 4000 by 10 scaled into 64 by 64 gives 64 by
    // 0, which is raised to 64 by 1.
    reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

// Fits the pixmap into the box with its proportions kept, enlarging a small one, and centres it:
// 100 by 50 in a box of 64 by 64 is drawn 64 by 32, 16 below the top.
void HReportMaker::drawPixmapInRect(const QPixmap& pixmap, const QRect& box)
{
    if (pixmap.isNull())
        return;
    const QSize scaled = pixmap.size().scaled(box.size(), Qt::KeepAspectRatio);
    const QRect target(box.left() + (box.width() - scaled.width()) / 2,
                       box.top() + (box.height() - scaled.height()) / 2, scaled.width(), scaled.height());
    painter->drawPixmap(target, pixmap);
}

void HReportMaker::drawTableRow(const QList<QStringList>& columns, const QList<int>& widths, int row, int x, int top,
                                bool centred, bool shadeHeader)
{
    const QFontMetrics metrics = painter->fontMetrics();
    const int line = metrics.height();
    const int flags = centred ? int(Qt::AlignVCenter | Qt::AlignHCenter) : int(Qt::AlignVCenter);
    int left = x;
    for (int c = 0; c < columns.size(); ++c) {
        // A column shorter than the table yields an empty text here; below the header its cell is
        // still painted, so the grid has no holes.
        QString text = columns.at(c).value(row);
        int cellWidth = widths.at(c);
        const bool header = row == 0;
        if (header) {
            // An empty heading belongs to the heading on its left, which is widened over it. With
            // widths 40 and 30 and the second heading empty, the first cell is 40 + 30 + 1 = 71
            // wide, the 1 being the gap between columns.
            if (text.isEmpty()) {
                left += widths.at(c) + 1;
                continue;
            }
            for (int next = c + 1; next < columns.size() && columns.at(next).value(0).isEmpty(); ++next)
                cellWidth += widths.at(next) + 1;
        }
        const QRect cell(QPoint(left, top), QPoint(left + cellWidth - 1, top + line + 3));
        painter->fillRect(cell, header && shadeHeader ? headerBrush() : cellBrush());
        elideToWidth(text, cell, metrics);
        painter->drawText(cell, flags, text);
        left += widths.at(c) + 1;
    }
}

// Draws the table from *y down, over several pages if needed; row 0 of the columns is the header.
// A width of 0 keeps the natural column widths, another value is shared out among them. On return
// *y and *height describe only the part on the last page, not the whole table.
bool HReportMaker::drawTable(QList<QStringList>& columns, int width, int* height, int x, int* y, bool centred,
                             bool shadeHeader)
{
    *height = 0;
    if (columns.isEmpty())
        return true;
    const QFontMetrics metrics = painter->fontMetrics();
    const int line = metrics.height();
    const int rowHeight = line + 5;
    int rows = 0;
    QList<int> widths;
    for (const QStringList& column : columns) {
        rows = std::max(rows, int(column.size()));
        int widest = 0;
        for (const QString& text : column)
            if (!text.isEmpty())
                widest = std::max(widest, metrics.horizontalAdvance(text));
        widths.append(widest + 5);
    }
    if (rows == 0)
        return true;
    if (width != 0) {
        const int count = widths.size();
        // One pixel is kept free between neighbouring columns: three columns in a width of 600
        // share 598.
        const int room = width - count + 1;
        qint64 total = 0;
        for (int natural : widths)
            total += natural;
        // A table too wide for the page whose first column is wider than all the others (a cursor's long name the
        // user gave) leaves the readings beside it the room they need, up to half the table, and the name the rest.
        const qint64 others = total - widths.at(0);
        const bool capFirst = total > room && count > 1 && others > 0 && widths.at(0) > others;
        // With a room of 600 and natural widths 900, 100 and 50, the first column gets 450 and the
        // others keep 100 and 50. If the others needed 500 together, they would share 300 and the
        // first would get 300.
        const int first = int(std::max<qint64>(room / 2, room - others));
        int used = 0;
        for (int c = 0; c < count; ++c) {
            if (c == count - 1) {
                // The last column takes what rounding down left over, so the table fills its width
                // exactly: a room of 100 for three equal columns gives 33, 33 and 34.
                widths[c] = room - used;
            } else if (capFirst) {
                widths[c] = c == 0 ? first : int(qint64(room - first) * widths.at(c) / others);
                used += widths.at(c);
            } else {
                widths[c] = total > 0 ? int(qint64(room) * widths.at(c) / total) : 0;
                used += widths.at(c);
            }
        }
    }
    const int bottom = pageHeight() - bottomMargin;
    // A table that fits a new page starts one; a taller one starts here when its header and a row fit, and goes on
    // over the next pages with its header row repeated on each.
    const bool fitsNewPage = rows * rowHeight <= bottom - headerHeight;
    if (bottom - *y < rows * rowHeight && (fitsNewPage || bottom - *y < 2 * rowHeight)) {
        newPage();
        *y = currentY;
    }
    int top = *y;
    int segmentTop = top;
    for (int row = 0; row < rows; ++row) {
        // Breaks only when more than one row stands in this segment. A page therefore never ends
        // with the header alone, and the loop moves on by at least one row per page.
        if (row > 0 && top + rowHeight > bottom && segmentTop < top - rowHeight) {
            if (currentY < top)
                currentY = top;
            newPage();
            top = currentY;
            segmentTop = top;
            drawTableRow(columns, widths, 0, x, top, centred, shadeHeader);
            top += rowHeight;
        }
        drawTableRow(columns, widths, row, x, top, centred, shadeHeader);
        top += rowHeight;
    }
    *height = top - segmentTop;
    // currentY is only moved down, so a short table drawn beside a taller one does not pull it
    // back up.
    if (currentY < top)
        currentY = top;
    *y = top - *height;
    return true;
}

// Null and hidden parameters are left out, and a row with none remaining is not added. The row
// refers to the parameters themselves and their texts are made later, in rowTexts(), so they must
// still exist then.
void HReportMaker::addRow(ReportTable* table, const QString& label, zor::param::Param* p1, zor::param::Param* p2,
                          zor::param::Param* p3, zor::param::Param* p4)
{
    ReportRow row;
    row.label = label;
    for (zor::param::Param* param : {p1, p2, p3, p4})
        if (param && param->isShown())
            row.params.push_back(param);
    if (!row.params.empty())
        table->push_back(std::move(row));
}

bool HReportMaker::rowTexts(const ReportRow& row, QString* values, QString* label)
{
    QStringList texts;
    for (zor::param::Param* param : row.params) {
        auto* leaf = dynamic_cast<zor::param::Leaf*>(param);
        if (leaf && leaf->isEnumerable()) {
            // The current value may be missing from the choices; it is then shown as unavailable.
            const zor::param::Leaf::ChoiceList choices = leaf->enumValues(true);
            const QVariant value = leaf->value();
            if (zor::param::Leaf::indexOfChoice(choices, value) >= 0)
                texts.append(zor::param::Leaf::translatedListMember(choices, value));
            else
                texts.append(QCoreApplication::translate("Parameter::ParamList", "N/A",
                                                         "text shown when item is unavailable in the choice list"));
        } else if (leaf) {
            texts.append(leaf->contentsString());
        } else {
            // A parameter that is not a leaf has no text but keeps its place in the joined list,
            // so the values after it do not move up.
            texts.append(QString());
        }
    }
    *values = texts.join(QStringLiteral(", "));
    *label = row.label;
    if (label->isEmpty() && !row.params.empty())
        *label = row.params.front()->uiNameMedium();
    // Values are joined first, as in "10, 20", so this applies only when the whole text is empty.
    // A row with neither label nor values stays blank.
    if (!label->isEmpty() && values->isEmpty())
        *values = reportMsg("N/A");
    return true;
}

// Collects the messages of the broken rules, each ended by a semicolon, as in "A;B;". The first
// choice that applies wins: general messages, then those of the probe, then those of the scan.
// With none of the three given the text is empty, as it is when no rule is broken. The scanName
// used here is the argument, which hides the member.
QString HReportMaker::brokenRulesText(zor::config::RulesGroup* group, bool general, const QString& probeName,
                                      const QString& scanName)
{
    QString text;
    zor::param::Transaction guard;
    for (zor::config::Rule* rule : group->brokenRules()) {
        QStringList messages;
        if (general)
            messages = rule->messages();
        else if (!probeName.isEmpty())
            messages = rule->probeMessages(probeName);
        else if (!scanName.isEmpty())
            messages = rule->scanMessages(scanName);
        for (const QString& message : messages)
            text += message + QLatin1Char(';');
    }
    return text;
}
