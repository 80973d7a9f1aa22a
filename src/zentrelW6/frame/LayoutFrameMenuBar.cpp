/*
 * Draws a cell's title bar and turns clicks on it into two signals, one to toggle the maximised
 * state and one to close, leaving the action itself to the receiver. The maximise icon does not
 * change on the click: it follows setMaximized, which the owner calls. The close button disables
 * itself when pressed and stays so until enableCloseButton is called. The highlight is a plain
 * flag that paintEvent reads to choose the gradient's end colour.
 */
#include "zentrelW6/frame/LayoutFrameMenuBar.h"

#include "zentrelW6/frame/ApplicationPalette.h"
#include "zentrelW6/ZentrelResources.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

LayoutFrameMenuBar::LayoutFrameMenuBar(QWidget* parent, const QString& name)
    : QWidget(parent)
{
    // The icon resources are registered before the pixmap and icons below are built from their
    // resource paths.
    zor::gui::initIconResources();
    setObjectName(name);
    setFixedHeight(18);
    setFocusPolicy(Qt::ClickFocus);
    setPalette(zor::gui::applicationPaletteRoles());
    auto* box = new QHBoxLayout(this);
    box->setSpacing(0);
    box->setContentsMargins(0, 0, 0, 0);

    auto* undock = new QLabel(this);
    undock->setPixmap(QPixmap(QString::fromLatin1(undockImage)));
    m_titleLabel = new QLabel(this);
    m_titleLabel->setVisible(true);
    m_titleLabel->setFocusPolicy(Qt::ClickFocus);
    m_titleLabel->setFocusProxy(this);
    // A press and drag on the title are the bar's, which the cell moves by: the label's text control would keep
    // the moves.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_minMaxButton = new QPushButton(QIcon(QString::fromLatin1(maximizeIcon)), QString(), this);
    m_closeButton = new QPushButton(QIcon(QString::fromLatin1(closeIcon)), QString(), this);
    for (QPushButton* button : {m_minMaxButton, m_closeButton}) {
        button->setFlat(true);
        button->setFocusPolicy(Qt::ClickFocus);
        button->setFixedSize(18, 18);
    }
    box->addWidget(undock);
    box->addWidget(m_titleLabel);
    box->addStretch();
    box->addWidget(m_minMaxButton);
    box->addWidget(m_closeButton);

    connect(m_closeButton, &QPushButton::clicked, this, &LayoutFrameMenuBar::closeButtonPressed);
    connect(m_minMaxButton, &QPushButton::clicked, this, &LayoutFrameMenuBar::minMaxButtonPressed);
    setAcceptDrops(false);
}

LayoutFrameMenuBar::~LayoutFrameMenuBar()
{
    // The buttons go after this body: their last signals must not reach the half-destroyed bar.
    m_closeButton->disconnect(this);
    m_minMaxButton->disconnect(this);
}

void LayoutFrameMenuBar::setText(const QString& text)
{
    m_titleLabel->setText(text);
}

QString LayoutFrameMenuBar::text() const
{
    return m_titleLabel->text();
}

void LayoutFrameMenuBar::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    // Only schedules a repaint; the new colour appears when paintEvent next runs.
    update();
}

void LayoutFrameMenuBar::enableCloseButton()
{
    m_closeButton->setEnabled(true);
}

void LayoutFrameMenuBar::setMaximized(bool maximized)
{
    m_minMaxButton->setIcon(QIcon(QString::fromLatin1(maximized ? unmaximizeIcon : maximizeIcon)));
}

void LayoutFrameMenuBar::minMaxButtonPressed()
{
    setFocus(Qt::OtherFocusReason);
    Q_EMIT signalMinMaxEvent();
}

void LayoutFrameMenuBar::closeButtonPressed()
{
    // Disabled before the signal goes out, so a second click cannot send another request while the
    // first is being handled. If the view stays open, enableCloseButton has to be called or the
    // button remains dead.
    m_closeButton->setEnabled(false);
    Q_EMIT signalCloseEvent(false);
}

void LayoutFrameMenuBar::mouseDoubleClickEvent(QMouseEvent*)
{
    Q_EMIT signalMinMaxEvent();
}

void LayoutFrameMenuBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Runs from the bottom left corner to the top right one, from the window colour to blue or
    // gray.
    QLinearGradient gradient(QPointF(0, height()), QPointF(width(), 0));
    gradient.setColorAt(0, QApplication::palette().color(QPalette::Window));
    gradient.setColorAt(1, m_highlighted ? QColor(Qt::blue) : QColor(Qt::gray));
    painter.setBrush(gradient);
    // The outline pen adds one pixel to the right and below: in a bar 200 wide and 18 high, a 199
    // by 17 rectangle keeps the whole border visible.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}
