/*
 * Builds the legend as a two-column grid, one row per entry with a dot in column 0 and a text in
 * column 1. The untranslated texts and their labels sit in two lists of equal order, so a row
 * number finds both, and a language change or a new label colour works on the existing rows. Any
 * change to one list has to be made to the other.
 */
#include "i3d/box/LegendBox.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>

// Q_INIT_RESOURCE must be used outside any namespace.
static bool registerI3dIcons()
{
    Q_INIT_RESOURCE(i3d_icons);
    return true;
}

namespace zor::i3d {

namespace {

QString translated(const QString& text)
{
    return QCoreApplication::translate("InspectionBox", text.toLocal8Bit().constData());
}

} // namespace

LegendBox::LegendBox(QWidget* parent)
    : QWidget(parent)
    , m_grid(new QGridLayout)
{
    // A static local runs its initialiser once, so the icons are registered when the first legend
    // is built and not again for later ones.
    static const bool registered = registerI3dIcons();
    (void)registered;
    setLayout(m_grid);
    QPalette p = palette();
    p.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::transparent, Qt::SolidPattern));
    setPalette(p);
    m_grid->setSpacing(1);
    m_grid->setContentsMargins(2, 2, 2, 2);
}

LegendBox::~LegendBox() = default;

void LegendBox::addItem(const QString& text, const QString& colour)
{
    m_texts.append(text);
    // The text is appended first, so the third entry gets row 2.
    const int row = m_texts.size() - 1;
    auto* dot = new QLabel;
    dot->setPixmap(QPixmap(QStringLiteral(":/icons/3dview/circle_") + colour + QStringLiteral(".png")));
    auto* label = new QLabel(translated(m_texts.at(row)));
    m_textLabels.append(label);
    m_grid->addWidget(dot, row, 0);
    m_grid->addWidget(label, row, 1);
}

void LegendBox::clear()
{
    // The labels only: the grid stays and the next line is row 0 again.
    const QList<QWidget*> children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The grid is a child object but no widget, so the search leaves it out.
    for (QWidget* child : children)
        delete child;
    m_textLabels.clear();
    m_texts.clear();
}

void LegendBox::retranslate()
{
    for (int i = 0; i < m_texts.size(); ++i)
        m_textLabels.at(i)->setText(translated(m_texts.at(i)));
}

void LegendBox::setDarkLabels(bool dark)
{
    // Labels added after this call have no sheet of their own; it has to be called again once the
    // legend is refilled.
    const QString sheet =
        dark ? QStringLiteral("QLabel { color : black; }") : QStringLiteral("QLabel { color : white; }");
    for (int i = 0; i < m_texts.size(); ++i)
        m_textLabels.at(i)->setStyleSheet(sheet);
}

void LegendBox::paintEvent(QPaintEvent*)
{
    // Transparent: only the labels draw.
}

} // namespace zor::i3d
