/*
 * Connects the window's controls to the positions held by EncoderBinding. sync() carries positions
 * to the controls, and the two setters carry values back. Each takes the binding's mutex before it
 * fetches a position pointer and holds it while using the pointer, which is fetched anew each time
 * and not kept.
 */
#include "hcl/emuwidget/EncoderWidget.h"

#include "hcl/EncoderBinding.h"
#include "ui_EncoderWidget.h"

#include <QPoint>
#include <QSettings>
#include <QSignalBlocker>

#include <mutex>

namespace zor::hcl::emu {

namespace {

// The caller holds the binding's mutex. A null position disables both controls and leaves their
// last values showing.
void showAxis(EncoderBinding::Position* position, QSlider* slider, QSpinBox* spin)
{
    slider->setEnabled(position != nullptr);
    spin->setEnabled(position != nullptr);
    if (!position)
        return;
    const int value = position->load();
    // Both controls are blocked before either is set: setValue() clamps to the control's range and
    // would otherwise announce the clamped value.
    const QSignalBlocker blockSpin(spin);
    const QSignalBlocker blockSlider(slider);
    spin->setValue(value);
    slider->setValue(value);
}

} // namespace

EncoderWidget::EncoderWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::EncoderWidget>())
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::Tool);
    QSettings settings;
    move(settings.value(QLatin1String(positionKey), QPoint(0, 0)).toPoint());
    // showMinimized() makes the window visible during construction, so
    // EncoderWidgetController::showWidget() then returns before its activation step.
    if (settings.value(QLatin1String(minimisedKey), false).toBool())
        showMinimized();
    sync();
}

EncoderWidget::~EncoderWidget()
{
    QSettings settings;
    settings.setValue(QLatin1String(positionKey), pos());
    settings.setValue(QLatin1String(minimisedKey), isMinimized());
}

void EncoderWidget::sync()
{
    const std::lock_guard locker(EncoderBinding::mutex());
    showAxis(EncoderBinding::scanAxis(), m_ui->scanSlider, m_ui->scanSpin);
    showAxis(EncoderBinding::indexAxis(), m_ui->indexSlider, m_ui->indexSpin);
}

void EncoderWidget::setScanAxis(int value)
{
    const std::lock_guard locker(EncoderBinding::mutex());
    // A value for an unbound axis is dropped.
    if (EncoderBinding::Position* position = EncoderBinding::scanAxis())
        position->store(value);
}

void EncoderWidget::setIndexAxis(int value)
{
    const std::lock_guard locker(EncoderBinding::mutex());
    if (EncoderBinding::Position* position = EncoderBinding::indexAxis())
        position->store(value);
}

} // namespace zor::hcl::emu
