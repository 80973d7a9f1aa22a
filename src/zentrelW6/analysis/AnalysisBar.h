#pragma once

#include <QFrame>

class QDoubleSpinBox;
class QPushButton;
class QSlider;

namespace zor::param {
class Leaf;
}

// A strip under a frame's title bar that shows one numeric leaf as a spin box and a slider, and steps it through
// its range at the preferences' replay frame rate while playing. The subclasses say which leaf.
class AnalysisBar : public QFrame
{
    Q_OBJECT

public:
    AnalysisBar(QWidget* parent, const QString& name, bool showPlayButton);
    ~AnalysisBar() override;

    // The leaf shown, or null; the caller holds a transaction.
    virtual zor::param::Leaf* param();

    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    void setPlayButtonHidden(bool hidden);

    bool isPlaying() const { return m_playTimer != -1; }
    // The play timer's id and the interval it was started with; -1 and 0 while stopped.
    int playTimerId() const { return m_playTimer; }
    int playInterval() const { return m_playInterval; }

    QDoubleSpinBox* spinBox() const { return m_spinBox; }
    QSlider* slider() const { return m_slider; }
    QPushButton* playButton() const { return m_playButton; }

    static constexpr const char* playIcon = ":/icons/menus/play.png";
    static constexpr const char* stopIcon = ":/icons/menus/stop.png";

Q_SIGNALS:
    void signalGotFocus();
    void signalLostFocus();

public Q_SLOTS:
    void slotParamSysChanged();
    void slotSliderMoved();
    void slotSpinBoxChanged();
    void slotStartStopTimer();
    void slotFrameRateParamChanged();

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // The spin box prefix from the leaf's medium UI name, and the leaf's affected() to the refresh; the caller holds
    // a transaction. A missing leaf leaves the bar without either.
    void bindLeaf(zor::param::Leaf* leaf);
    // Called inside the transaction of a write by the user, before the leaf is written.
    virtual void aboutToWrite() {}
    // Narrows the range the leaf's limits give, in the leaf's display unit; true when it did. Inside the
    // transaction of the refresh.
    virtual bool limitRange(double& /*minimum*/, double& /*maximum*/) const { return false; }

private:
    void showLeaf();
    void writeLeaf(bool fromSlider);
    void startPlayTimer();
    void readFrameRate();
    // The leaf's name before the value, shortened with an ellipsis (or left out) where the bar is too narrow for the
    // spin box to hold it beside its widest value: the value is never cut.
    void fitPrefix();

    QPushButton* m_playButton = nullptr;
    double m_frameRate = 8.0;
    QDoubleSpinBox* m_spinBox = nullptr;
    QString m_name;
    QSlider* m_slider = nullptr;
    bool m_highlighted = false;
    int m_playTimer = -1;
    int m_playInterval = 0;
};
