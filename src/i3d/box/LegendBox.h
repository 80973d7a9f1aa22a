#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace zor::i3d {

// The legend of a 3D box: one line per entry, an optional coloured dot and a text. Never shown as a window: the box
// renders it into an image that its overlay draws in the view's top-right corner.
class LegendBox : public QWidget
{
    Q_OBJECT

public:
    explicit LegendBox(QWidget* parent = nullptr);
    ~LegendBox() override;

    // The colour word picks ":/icons/3dview/circle_<colour>.png"; a word without an icon leaves the dot cell empty.
    void addItem(const QString& text, const QString& colour);
    void clear();
    void retranslate();
    void setDarkLabels(bool dark);

    int lineCount() const { return m_texts.size(); }
    const QList<QLabel*>& textLabels() const { return m_textLabels; }
    QGridLayout* grid() const { return m_grid; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QString> m_texts;
    QList<QLabel*> m_textLabels;
    QGridLayout* m_grid;
};

} // namespace zor::i3d
