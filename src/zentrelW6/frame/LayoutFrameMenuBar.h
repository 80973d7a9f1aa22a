#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The title bar of a layout frame: the undock mark, the title, a maximise and a close button over a gradient that
// turns blue while the frame is the active cell.
class LayoutFrameMenuBar : public QWidget
{
    Q_OBJECT

public:
    LayoutFrameMenuBar(QWidget* parent, const QString& name);
    ~LayoutFrameMenuBar() override;

    void setText(const QString& text);
    QString text() const;
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    void enableCloseButton();

    QLabel* titleLabel() const { return m_titleLabel; }
    QPushButton* minMaxButton() const { return m_minMaxButton; }
    QPushButton* closeButton() const { return m_closeButton; }

    static constexpr const char* undockImage = ":/images/undock.bmp";
    static constexpr const char* maximizeIcon = ":/icons/windows/maximizeItem.png";
    static constexpr const char* unmaximizeIcon = ":/icons/windows/unmaximizeItem.png";
    static constexpr const char* closeIcon = ":/icons/windows/closeItem.png";

Q_SIGNALS:
    void signalMinMaxEvent();
    void signalCloseEvent(bool force);

public Q_SLOTS:
    void setMaximized(bool maximized);
    void minMaxButtonPressed();
    void closeButtonPressed();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_titleLabel = nullptr;
    QPushButton* m_minMaxButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    bool m_highlighted = false;
};
