/*
 * Builds the content of an empty cell, a logo above an italic hint, and sets the class names of
 * the item and of its container.
 */
#include "zentrelW6/frame/LayoutItemDefault.h"

#include "zentrelW6/frame/ApplicationPalette.h"
#include "zentrelW6/ZentrelResources.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

LayoutItemDefault::LayoutItemDefault(QWidget* parent)
    : LayoutItem(parent)
{
    zor::gui::initIconResources();
    auto* box = new QVBoxLayout(this);
    m_textLabel = new QLabel(tr("Drag-and-drop view here ..."), this);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setWordWrap(true);
    m_textLabel->setPalette(zor::gui::applicationPaletteRoles());
    QFont font = m_textLabel->font();
    font.setItalic(true);
    // One point smaller than the label's inherited font, so a 9-point font gives an 8-point hint.
    font.setPointSize(font.pointSize() - 1);
    m_textLabel->setFont(font);
    m_logoLabel = new QLabel(this);
    m_logoLabel->setPixmap(QPixmap(QString::fromLatin1(logoImage)));
    m_logoLabel->setAlignment(Qt::AlignCenter);
    // This stretch and the one after the text share the spare height equally, which keeps logo and
    // hint together in the middle.
    box->addStretch();
    box->addWidget(m_logoLabel);
    box->addWidget(m_textLabel);
    box->addStretch();
    m_className = QStringLiteral("LayoutItemDefault");
    m_containerClassName = QStringLiteral("LayoutFrame");
}

LayoutItemDefault::~LayoutItemDefault() = default;
