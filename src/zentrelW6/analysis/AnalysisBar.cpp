/*
 * Shows one numeric leaf as a slider and a spin box side by side, with a play button that steps
 * the slider on a timer. A change of the leaf reaches showLeaf, which sets both controls with
 * their signals blocked; a user's move of either control reaches writeLeaf, which writes only the
 * leaf, so the other control follows through the leaf's change. bindLeaf makes that connection and
 * takes the name that fitPrefix shows in front of the number. Playing takes the same path as a
 * user's slider move, and m_playTimer holds -1 while nothing plays.
 */
#include "zentrelW6/analysis/AnalysisBar.h"

#include "config/prefs/Prefs.h"
#include "param/Transaction.h"
#include "param/leaf/LeafT.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/view/ViewOptions.h"
#include "zentrelW6/ZentrelResources.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSlider>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using IntLeaf = zor::param::LeafT<zor::datatype::IntegerIndex>;
using UnsignedOptionLeaf = zor::session::ViewOptions::LeafOption<zor::BaseType<unsigned int>>;
using IndexOptionLeaf = zor::session::ViewOptions::LeafOption<zor::datatype::Index>;
using DoubleLeaf = zor::param::LeafT<zor::datatype::Double>;
using AmplitudeLeaf = zor::param::LeafT<zor::datatype::Amplitude>;

const QString& analysisBarUnsupportedText()
{
    static const QString text = QStringLiteral("Unsupported DataType in Analysis Bar");
    return text;
}

// Whole numbers for the slider: doubles truncated toward zero, everything clamped onto the int range.
int analysisBarSliderInt(double value)
{
    // NaN fails both limit tests below and would reach the cast, where its conversion to int is
    // undefined.
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    // The limits are compared as doubles before the cast, because converting a double outside the
    // int range is undefined: 3e9 gives 2147483647, while -3.7 gives -3.
    if (truncated <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (truncated >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(truncated);
}

zor::config::Prefs::AnalysisReplayFrameRate* analysisBarFrameRateLeaf()
{
    auto* prefs = dynamic_cast<zor::config::Prefs*>(zor::param::Prefs::instance());
    return prefs ? &prefs->analysisReplayFrameRate : nullptr;
}

// The rows of the supported leaves: the value is read through the UI leaf of the class found.
struct AnalysisBarReading
{
    double minimum = 0;
    double maximum = 0;
    double step = 1;
    double value = 0;
    bool show = true;
};

template <class L>
AnalysisBarReading analysisBarRead(L& leaf)
{
    auto* ui = leaf.uiLeaf();
    AnalysisBarReading reading;
    const auto minimum = ui->min().value();
    const auto maximum = ui->max().value();
    reading.minimum = double(minimum);
    reading.maximum = double(maximum);
    reading.step = double(ui->step().value());
    reading.value = double(ui->get().value());
    // The bar is shown only if the range spans more than one: 0 to 1 hides it, 0 to 2 shows it.
    // Whole numbers are widened to 64 bits first, since 0 - 1 in unsigned arithmetic would wrap to
    // a huge span.
    if constexpr (std::is_floating_point_v<decltype(minimum)>)
        reading.show = std::fabs(maximum - minimum) > 1.0;
    else
        reading.show = std::llabs(qint64(maximum) - qint64(minimum)) > 1;
    return reading;
}

} // namespace

AnalysisBar::AnalysisBar(QWidget* parent, const QString& name, bool showPlayButton)
    : QFrame(parent)
{
    zor::gui::initIconResources();
    setObjectName(name);
    setFixedHeight(25);
    setFocusPolicy(Qt::ClickFocus);
    auto* box = new QHBoxLayout(this);
    box->setSpacing(3);
    box->setContentsMargins(2, 2, 2, 2);
    m_spinBox = new QDoubleSpinBox(this);
    // A typed frame is taken once the user confirms it (Return, the focus leaving, the arrows): its prefixes ("2"
    // on the way to "25") move no view, and a box their reads bring up cannot take the Return meant for the bar.
    m_spinBox->setKeyboardTracking(false);
    m_slider = new QSlider(this);
    m_slider->setOrientation(Qt::Horizontal);
    m_playButton = new QPushButton(this);
    m_playButton->setIcon(QIcon(QString::fromLatin1(playIcon)));
    {
        zor::param::Transaction guard;
        if (auto* rate = analysisBarFrameRateLeaf()) {
            m_frameRate = rate->get().value();
            rate->connectAffected(this, SLOT(slotFrameRateParamChanged()));
        }
    }
    box->addWidget(m_spinBox, 0);
    box->addWidget(m_slider, 0);
    box->addWidget(m_playButton, 0);
    if (!showPlayButton)
        m_playButton->hide();
    QPalette black = palette();
    // The disabled colours are left as they are, so a disabled control keeps its own look.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            black.setBrush(group, role, QBrush(Qt::black));
    }
    setPalette(black);
    m_spinBox->setPalette(black);
    m_slider->setPalette(black);
    m_playButton->setPalette(black);
    // Connected after the set-up, so no signal from it can reach writeLeaf while the bar is being
    // built.
    connect(m_slider, &QSlider::valueChanged, this, &AnalysisBar::slotSliderMoved);
    connect(m_spinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &AnalysisBar::slotSpinBoxChanged);
    connect(m_playButton, &QPushButton::clicked, this, &AnalysisBar::slotStartStopTimer);
}

AnalysisBar::~AnalysisBar()
{
    if (m_playTimer != -1)
        killTimer(m_playTimer);
    // The children go after this body: none of their last signals may reach the half-destroyed bar.
    m_slider->disconnect(this);
    m_spinBox->disconnect(this);
    m_playButton->disconnect(this);
}

zor::param::Leaf* AnalysisBar::param()
{
    // With no leaf, showLeaf leaves the controls as they are and writeLeaf returns before writing.
    return nullptr;
}

void AnalysisBar::bindLeaf(zor::param::Leaf* leaf)
{
    if (!leaf)
        return;
    m_name = leaf->uiNameMedium();
    // The whole name, also where the bar shortens it.
    m_spinBox->setToolTip(m_name);
    fitPrefix();
    leaf->connectAffected(this, SLOT(slotParamSysChanged()));
}

void AnalysisBar::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void AnalysisBar::setPlayButtonHidden(bool hidden)
{
    m_playButton->setHidden(hidden);
}

void AnalysisBar::slotParamSysChanged()
{
    try {
        showLeaf();
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in AnalysisBar::slotParamSysChanged : ") + e.message());
    }
}

void AnalysisBar::showLeaf()
{
    // Blocked so that the set calls below do not come back through writeLeaf as user input. The
    // earlier state is kept and restored, so a block set by someone outside survives.
    const bool sliderBlocked = m_slider->blockSignals(true);
    const bool spinBlocked = m_spinBox->blockSignals(true);
    bool show = true;
    try {
        zor::param::Transaction guard;
        zor::param::Leaf* leaf = param();
        if (leaf) {
            AnalysisBarReading reading;
            bool known = false;
            // The value type narrows the search and the casts find the exact leaf class; a leaf of
            // a listed type but another class leaves known false, and the controls stay untouched.
            switch (leaf->valueMetaType()) {
            case QMetaType::Int:
                if (auto* found = dynamic_cast<IntLeaf*>(leaf)) {
                    reading = analysisBarRead(*found);
                    known = true;
                }
                break;
            case QMetaType::UInt:
                if (auto* found = dynamic_cast<UnsignedOptionLeaf*>(leaf)) {
                    reading = analysisBarRead(*found);
                    known = true;
                } else if (auto* index = dynamic_cast<IndexOptionLeaf*>(leaf)) {
                    reading = analysisBarRead(*index);
                    known = true;
                }
                break;
            case QMetaType::Double:
                if (auto* found = dynamic_cast<DoubleLeaf*>(leaf)) {
                    reading = analysisBarRead(*found);
                    known = true;
                } else if (auto* amplitude = dynamic_cast<AmplitudeLeaf*>(leaf)) {
                    reading = analysisBarRead(*amplitude);
                    known = true;
                }
                break;
            default:
                HLogger::error(analysisBarUnsupportedText());
                break;
            }
            if (known) {
                if (limitRange(reading.minimum, reading.maximum))
                    reading.show = std::fabs(reading.maximum - reading.minimum) > 1.0;
                show = reading.show;
                // Range before value, as both controls clamp a value to the range they have at
                // that moment: 50 put into an old range of 0 to 10 would end as 10.
                m_slider->setRange(analysisBarSliderInt(reading.minimum), analysisBarSliderInt(reading.maximum));
                m_slider->setSingleStep(analysisBarSliderInt(reading.step));
                m_slider->setValue(analysisBarSliderInt(reading.value));
                m_spinBox->setMinimum(reading.minimum);
                m_spinBox->setSingleStep(reading.step);
                m_spinBox->setMaximum(reading.maximum);
                m_spinBox->setValue(reading.value);
                m_spinBox->setDecimals(0);
                // The new range may need wider numbers, which leaves less room for the name.
                fitPrefix();
            }
        }
    } catch (...) {
        // Without this an exception would leave both controls mute; after the rethrow
        // slotParamSysChanged logs a zor::Exception.
        m_slider->blockSignals(sliderBlocked);
        m_spinBox->blockSignals(spinBlocked);
        throw;
    }
    // Hides the whole bar when the range is too small and brings it back once it grows; becoming
    // visible runs fitPrefix through showEvent.
    setVisible(show);
    m_slider->blockSignals(sliderBlocked);
    m_spinBox->blockSignals(spinBlocked);
}

void AnalysisBar::slotSliderMoved()
{
    try {
        writeLeaf(true);
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in AnalysisBar::slotSliderMoved : ") + e.message());
    }
}

void AnalysisBar::slotSpinBoxChanged()
{
    try {
        writeLeaf(false);
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in AnalysisBar::slotSpinBoxChanged : ") + e.message());
    }
}

void AnalysisBar::writeLeaf(bool fromSlider)
{
    zor::param::Transaction guard;
    zor::param::Leaf* leaf = param();
    if (!leaf)
        return;
    aboutToWrite();
    const double typed = m_spinBox->value();
    // A slider move reads the slider, as the spin box still shows the old number then; a spin box
    // change reads the spin box for the same reason.
    const int whole = fromSlider ? m_slider->value() : analysisBarSliderInt(typed);
    switch (leaf->valueMetaType()) {
    case QMetaType::Int:
        if (auto* found = dynamic_cast<IntLeaf*>(leaf))
            found->uiLeaf()->setValue(zor::datatype::IntegerIndex(whole));
        break;
    case QMetaType::UInt: {
        // A negative number cannot be an unsigned value: the leaf's lowest.
        const unsigned value = whole < 0 ? 0u : unsigned(whole);
        if (auto* found = dynamic_cast<UnsignedOptionLeaf*>(leaf))
            found->uiLeaf()->setValue(zor::BaseType<unsigned int>(value));
        else if (auto* index = dynamic_cast<IndexOptionLeaf*>(leaf))
            index->uiLeaf()->setValue(zor::datatype::Index(value));
        break;
    }
    case QMetaType::Double: {
        // A double leaf takes the typed number untruncated; only the whole-number leaves use the
        // int above.
        const double value = fromSlider ? double(m_slider->value()) : typed;
        if (auto* found = dynamic_cast<DoubleLeaf*>(leaf))
            found->uiLeaf()->setValue(zor::datatype::Double(value));
        else if (auto* amplitude = dynamic_cast<AmplitudeLeaf*>(leaf))
            amplitude->uiLeaf()->setValue(zor::datatype::Amplitude(value));
        break;
    }
    default:
        HLogger::error(analysisBarUnsupportedText());
        break;
    }
}

void AnalysisBar::startPlayTimer()
{
    // A rate of 25 gives 40 ms and 30 gives 33 ms, the fraction cut off; zero or a negative rate
    // falls back to one step a second.
    m_playInterval = m_frameRate > 0 ? int(1000.0 / m_frameRate) : 1000;
    // A running timer must be killed before this, because its id is overwritten here.
    m_playTimer = startTimer(m_playInterval);
}

void AnalysisBar::slotStartStopTimer()
{
    if (m_playTimer == -1) {
        startPlayTimer();
        // The icon shows what the next click will do, not the present state.
        m_playButton->setIcon(QIcon(QString::fromLatin1(stopIcon)));
    } else {
        killTimer(m_playTimer);
        m_playTimer = -1;
        m_playInterval = 0;
        m_playButton->setIcon(QIcon(QString::fromLatin1(playIcon)));
    }
}

void AnalysisBar::readFrameRate()
{
    zor::param::Transaction guard;
    if (auto* rate = analysisBarFrameRateLeaf())
        m_frameRate = rate->get().value();
}

void AnalysisBar::slotFrameRateParamChanged()
{
    try {
        readFrameRate();
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in AnalysisBar::slotFrameRateParamChanged : ") + e.message());
        // A failed read leaves the old rate, and a running timer goes on unchanged.
        return;
    }
    // A running timer keeps its interval, so a new rate needs a new timer: going from 25 to 10
    // replaces 40 ms by 100 ms. A stopped bar uses the new rate at its next start.
    if (m_playTimer != -1) {
        killTimer(m_playTimer);
        startPlayTimer();
    }
}

void AnalysisBar::timerEvent(QTimerEvent* event)
{
    if (m_playTimer == -1 || event->timerId() != m_playTimer) {
        QFrame::timerEvent(event);
        return;
    }
    // 64-bit, since adding a step near the top of the int range would overflow an int.
    qint64 next = qint64(m_slider->value()) + m_slider->singleStep();
    // Past the end, play starts again at the minimum: in 1 to 10 with step 4 it shows 1, 5, 9,
    // then 13 is too far and 1 follows.
    if (next > m_slider->maximum())
        next = m_slider->minimum();
    // Signals are not blocked here, so valueChanged carries the step into the leaf through
    // slotSliderMoved.
    m_slider->setValue(int(next));
    event->accept();
}

// An accepted mouse event stops here; an ignored one would go on to the parent widget. The release
// and move handlers do the same.
void AnalysisBar::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void AnalysisBar::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void AnalysisBar::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void AnalysisBar::focusInEvent(QFocusEvent* event)
{
    Q_EMIT signalGotFocus();
    QFrame::focusInEvent(event);
}

void AnalysisBar::focusOutEvent(QFocusEvent* event)
{
    Q_EMIT signalLostFocus();
    QFrame::focusOutEvent(event);
}

void AnalysisBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    fitPrefix();
}

void AnalysisBar::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    fitPrefix();
}

void AnalysisBar::fitPrefix()
{
    if (m_name.isEmpty())
        return;
    const QFontMetrics metrics(m_spinBox->fontMetrics());
    // The spin box's text at the ends of its range, as its minimum size counts it.
    const auto textWidth = [&](const QString& prefix) {
        int widest = 0;
        for (const double value : {m_spinBox->minimum(), m_spinBox->maximum()}) {
            QString text = m_spinBox->textFromValue(value);
            text.truncate(18);
            widest =
                std::max(widest, metrics.horizontalAdvance(prefix + text + m_spinBox->suffix() + QLatin1Char(' ')));
        }
        return widest;
    };
    // The frame and arrows of the spin box around its text.
    const int chrome = std::max(0, m_spinBox->minimumSizeHint().width() - textWidth(m_spinBox->prefix()));
    const QLayout* box = layout();
    const int spacing = box ? std::max(0, box->spacing()) : 0;
    // What remains for the spin box once margins, gaps, the slider's minimum and a shown play
    // button are taken off: 300 - 4 - (3 + 80) - (3 + 30) leaves 180.
    int room = contentsRect().width();
    if (box)
        room -= box->contentsMargins().left() + box->contentsMargins().right();
    room -= spacing + m_slider->minimumSizeHint().width();
    if (!m_playButton->isHidden())
        room -= spacing + m_playButton->sizeHint().width();
    const QString dash = QStringLiteral(" - ");
    // With a room of 180, a chrome of 30, a number of 40 and a dash of 15, the name may take 95
    // pixels.
    const int forName = room - chrome - textWidth(QString()) - metrics.horizontalAdvance(dash);
    QString prefix;
    // A bar not laid out yet keeps the whole name.
    if (!isVisible() || metrics.horizontalAdvance(m_name) <= forName) {
        prefix = m_name + dash;
    } else {
        const QString elided = metrics.elidedText(m_name, Qt::ElideRight, forName);
        // An ellipsis alone names nothing.
        if (elided.size() > 1)
            prefix = elided + dash;
    }
    // A new prefix changes the spin box's size hint and so asks for a new layout; leaving an equal
    // one alone spares that on each resize.
    if (prefix != m_spinBox->prefix())
        m_spinBox->setPrefix(prefix);
}

void AnalysisBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Runs from the bottom left corner to the top right one, white turning into blue while
    // highlighted and into gray otherwise.
    QLinearGradient gradient(QPointF(0, height()), QPointF(width(), 0));
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, m_highlighted ? Qt::blue : Qt::gray);
    painter.setBrush(gradient);
    painter.drawRect(0, 0, width(), height());
}
