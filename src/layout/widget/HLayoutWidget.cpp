/*
 * Draws a layout as a small sketch: nested rectangles for the splitter tree, with an optional
 * highlight and short labels. setLayoutDoc stores an adapted copy of the document, and paintLayout
 * walks its tree through drawNode, on the widget itself or on a pixmap. At each leaf, drawNode
 * looks up the view by id, labelText composes its text and drawLabel fits it into the cell. Only a
 * single-sheet document is drawn in detail; any other shows as an empty frame.
 */
#include "layout/widget/HLayoutWidget.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "layout/doc/LayoutTables.h"
#include "param/Transaction.h"
#include "param/enums/EnumsScan.h"
#include "param/enums/EnumsView.h"
#include "ptwutils/lib/Exception.h"
#include "session/ViewTypeWords.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

const QColor paHighlight(0, 182, 222);
const QColor utHighlight(36, 168, 52);

QColor highlightOfFirstFile()
{
    // The transaction stays open until the function returns, so the file's parameters are read
    // inside it.
    zor::param::Transaction transaction;
    try {
        zor::config::File* file = zor::config::File::defaultFile();
        if (file && file->config().paut().get().value() == zor::enums::PAUT::UT)
            return utHighlight;
    } catch (const zor::Exception&) {
        // No file open.
    }
    // Reached for a file that is not UT, for a null file and after an exception alike.
    return paHighlight;
}

// The share of `extent` of the first child; halves when the sizes give no split.
int firstPart(int extent, const HLayoutDoc::SplitterNode& node)
{
    double sum = 0;
    for (const HLayoutDoc::SplitterChild& child : node.children)
        sum += child.size;
    if (sum <= 0)
        return extent / 2;
    // With an extent of 150 and sizes 1 and 2 the first part is 50. All children count in the sum,
    // so the result is a true share only when the node has two.
    return int(std::trunc(double(extent) * node.children[0].size / sum));
}

} // namespace

HLayoutWidget::HLayoutWidget(QWidget* parent)
    : QWidget(parent)
    , m_labelFont(QStringLiteral("Square721 bdex bt"))
{
    // paintLayout draws outlines without a background, so Qt has to fill the widget from its
    // palette first. Pixmaps are filled in paintOnPixmap instead.
    setAutoFillBackground(true);
    clear();
}

HLayoutWidget::~HLayoutWidget() = default;

void HLayoutWidget::clear()
{
    // Zero stands for no current layout: nothing is highlighted and paintLayout does not ask for
    // the open file.
    m_currentLayoutUUID = 0;
    m_layoutDoc.clear();
    update();
}

void HLayoutWidget::setLayoutDoc(const HLayoutDoc& doc, zor::config::Config* config)
{
    // The changes below apply to this copy, so the caller's document stays as it was and layoutDoc
    // returns the adapted one.
    m_layoutDoc = doc;
    if (m_layoutDoc.isSingleSheet()) {
        // drawNode draws two children of a node at most, so the tree is made binary up front. The
        // indices rely on isSingleSheet.
        m_layoutDoc.windows[0][0].root.makeBinary();
        if (config) {
            // Without a config the scan ids stay as the document has them; with one, the remapping
            // runs inside a transaction.
            zor::param::Transaction transaction;
            m_layoutDoc.remapScanIds(0, config);
        }
    }
    update();
}

HLayoutDoc HLayoutWidget::layoutDoc() const
{
    return m_layoutDoc;
}

void HLayoutWidget::setShowLabels(bool show)
{
    m_showLabels = show;
}

void HLayoutWidget::setCurrentLayoutUUID(uint id)
{
    m_currentLayoutUUID = id;
    update();
}

void HLayoutWidget::paintEvent(QPaintEvent*)
{
    paintLayout(this);
}

void HLayoutWidget::mousePressEvent(QMouseEvent* event)
{
    emit clicked(this);
    // Ignoring the event lets Qt pass it on to the parent widget, so a container can react to the
    // click too. The double click does the same.
    event->ignore();
}

void HLayoutWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit doubleClicked(this);
    event->ignore();
}

void HLayoutWidget::paintOnPixmap(QPixmap* pixmap)
{
    // A null pixmap has no surface to paint on, so it is left alone.
    if (!pixmap || pixmap->isNull())
        return;
    pixmap->fill(palette().color(QPalette::Active, QPalette::Base));
    paintLayout(pixmap);
}

void HLayoutWidget::renderToPixmap(const HLayoutDoc& doc, zor::config::Config* config, QPixmap* pixmap,
                                   const QPalette& palette, bool showLabels)
{
    // The temporary widget is never shown; it just carries the palette and the document through
    // the same drawing code. Its current id is still 0 from the constructor, so these pictures
    // have no highlight.
    HLayoutWidget widget(nullptr);
    widget.setPalette(palette);
    widget.setLayoutDoc(doc, config);
    widget.setShowLabels(showLabels);
    widget.paintOnPixmap(pixmap);
}

void HLayoutWidget::paintLayout(QPaintDevice* device)
{
    QPainter painter(device);
    painter.setPen(
        QPen(palette().color(QPalette::Active, QPalette::Text), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    const int height = device->height();
    const int width = device->width();
    // A centred box with sides 3:2 over the full height: a device of 400 by 200 gives left 50,
    // width 299 and height 199. The 1 is taken off because drawRect with a one-pixel pen covers
    // one pixel more than the rectangle's width and height.
    const QRect box(int(std::trunc((width - 1.5 * height) * 0.5)), 0, int(std::trunc(1.5 * height)) - 1, height - 1);
    if (m_layoutDoc.isSingleSheet()) {
        // Looked up once per painting, so the recursion in drawNode does not open a transaction
        // for every cell.
        m_highlight = m_currentLayoutUUID != 0 ? highlightOfFirstFile() : QColor();
        drawNode(painter, m_layoutDoc.windows[0][0].root, box);
    } else {
        painter.drawRect(box);
    }
    painter.end();
}

// Divides the rectangle among the children of a split node and calls itself for each; a node
// without children is a cell. A split node with a single child shows as a bare frame.
void HLayoutWidget::drawNode(QPainter& painter, const HLayoutDoc::SplitterNode& node, const QRect& rect)
{
    if (!node.children.isEmpty()) {
        painter.drawRect(rect);
        if (node.children.size() < 2)
            return;
        if (node.direction == HLayoutDoc::VERTICAL_DIR) {
            // The second child takes what the first leaves, so truncation loses no pixel: a height
            // of 101 in equal shares becomes 50 and 51.
            const int first = firstPart(rect.height(), node);
            drawNode(painter, node.children[0].node, QRect(rect.left(), rect.top(), rect.width(), first));
            drawNode(painter, node.children[1].node,
                     QRect(rect.left(), rect.top() + first, rect.width(), rect.height() - first));
        } else if (node.direction == HLayoutDoc::HORIZONTAL_DIR) {
            const int first = firstPart(rect.width(), node);
            drawNode(painter, node.children[0].node, QRect(rect.left(), rect.top(), first, rect.height()));
            drawNode(painter, node.children[1].node,
                     QRect(rect.left() + first, rect.top(), rect.width() - first, rect.height()));
        }
        return;
    }
    // The fill comes before the outline, which would otherwise be painted over.
    if (m_currentLayoutUUID != 0 && uint(node.id) == m_currentLayoutUUID)
        painter.fillRect(rect, m_highlight);
    painter.drawRect(rect);
    if (!m_showLabels)
        return;
    const StViewInfo* view = nullptr;
    // The loop does not stop at a match, so the last view with this id supplies the label.
    for (const StViewInfo* candidate : m_layoutDoc.windows[0][0].views)
        if (candidate->id == node.id)
            view = candidate;
    if (!view)
        return;
    const QString text = labelText(*view);
    if (!text.isEmpty())
        drawLabel(painter, text, rect);
}

// Composes the label from up to three parts in a fixed order: the kind of view, the mark of the
// depth or amplitude mode, and the scan number. A sectorial view of scan 0 in amplitude mode reads
// "S%1" in a multi-scan layout. The result may be empty, and drawNode then skips drawLabel.
QString HLayoutWidget::labelText(const StViewInfo& view) const
{
    QString text;
    const QHash<QString, QString>& itemLabels = layoutItemLabels();
    const bool isItem = itemLabels.contains(view.className);
    if (isItem) {
        const QString base = view.className == QLatin1String("LayoutItemModel3D") && view.subType == 2
                                 ? QStringLiteral("Plan")
                                 : itemLabels.value(view.className);
        if (!base.isEmpty())
            text = QCoreApplication::translate("HLayoutWidget", base.toUtf8().constData());
    } else if (view.subType == 0) {
        // A scan id missing from the table, or a scan of another type, adds no letter; the mode
        // mark and the number can still follow.
        const auto& types = m_layoutDoc.configFiles[0].scanTypes;
        const auto found = types.constFind(view.scanId);
        if (found != types.constEnd() && found.value() == zor::enums::Scan::Type::SECTORIAL)
            text = QCoreApplication::translate("HLayoutWidget", "S");
        else if (found != types.constEnd() && found.value() == zor::enums::Scan::Type::LINEAR)
            text = QCoreApplication::translate("HLayoutWidget", "L");
    } else if (view.subType > 0) {
        const QVector<QString>& labels = zor::session::view2dTypeShortLabels();
        // The sub-type comes from the document, so it is checked against the table before it is
        // used as an index.
        if (view.subType < labels.size() && !labels[view.subType].isEmpty())
            text = QCoreApplication::translate("HLayoutWidget", labels[view.subType].toUtf8().constData());
    }
    if (!view.options.isNull()) {
        const QDomNodeList modes =
            view.options.documentElement().elementsByTagName(QLatin1String(viewOptionKey::depthPathMode));
        if (!modes.isEmpty()) {
            // The mode is stored as a word, so it is compared with the enum's list of names and
            // not with a number. Only the first matching element counts.
            const QString mode = modes.at(0).toElement().attribute(QStringLiteral("leafValue"));
            const QStringList& names = zor::enums::viewoptions::DepthAmplitude::strings.list();
            if (mode == names[zor::enums::viewoptions::DepthAmplitude::DEPTH_MODE])
                text += depthModeMark;
            else if (mode == names[zor::enums::viewoptions::DepthAmplitude::AMPLITUDE_MODE])
                text += QLatin1Char('%');
        }
    }
    // Scan ids count from 0 and the label from 1; -1 means that the view has no scan.
    if (!isItem && m_layoutDoc.type == HLayoutDoc::MultiScanLayout && view.scanId != -1)
        text += QString::number(view.scanId + 1);
    return text;
}

// Starts at 12 points or less and shrinks to 2 at the smallest until the text fits. Wide and
// square cells get one line, tall ones a column with one letter per row, and text that still does
// not fit is left out. The text must not be empty, since the column branch reads its first letter.
void HLayoutWidget::drawLabel(QPainter& painter, const QString& text, const QRect& rect)
{
    const int width = rect.width();
    const int height = rect.height();
    int pointSize = std::min({width, height, 12});
    if (pointSize <= 0)
        return;
    QFont font(m_labelFont);
    // Measures through the painter, so the metrics match the device's resolution. It also leaves
    // the font set on the painter, which means the size measured last is the one drawn.
    const auto metricsAt = [&](int size) {
        font.setPointSize(size);
        painter.setFont(font);
        return painter.fontMetrics();
    };
    QFontMetrics metrics = metricsAt(pointSize);
    if (width >= height) {
        while (pointSize > 2 && (metrics.height() > height || metrics.horizontalAdvance(text) > width))
            metrics = metricsAt(--pointSize);
        const int textWidth = metrics.horizontalAdvance(text);
        if (textWidth > width || metrics.height() > height)
            return;
        // drawText takes the baseline, hence the ascent: in a cell 30 high, a line of height 16
        // and ascent 12 has its baseline 7 + 12 = 19 below the top.
        painter.drawText(rect.left() + (width - textWidth) / 2,
                         rect.top() + (height - metrics.height()) / 2 + metrics.ascent(), text);
        return;
    }
    const int count = text.size();
    while (pointSize > 2 && (metrics.height() * count >= height || metrics.horizontalAdvance(text[0]) >= width))
        metrics = metricsAt(--pointSize);
    const int column = metrics.height() * count;
    if (column > height)
        return;
    // The shrinking loop looked at the first letter's width only. All letters are checked before
    // any is drawn, so a column appears whole or not at all.
    for (int i = 0; i < count; ++i) {
        const int charWidth = metrics.horizontalAdvance(text[i]);
        if (charWidth > width)
            return;
    }
    // Each letter is centred by its own width and the column as a whole: two rows of 16 in a
    // height of 60 start 14 and 30 below the top.
    for (int i = 0; i < count; ++i) {
        const int charWidth = metrics.horizontalAdvance(text[i]);
        painter.drawText(rect.left() + (width - charWidth) / 2,
                         rect.top() + (height - column) / 2 + i * metrics.height() + metrics.ascent(),
                         QString(text[i]));
    }
}
