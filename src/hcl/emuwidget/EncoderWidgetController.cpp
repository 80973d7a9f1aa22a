#include "hcl/emuwidget/EncoderWidgetController.h"

#include "hcl/emuwidget/EncoderWidget.h"
#include "hcl/EncoderBinding.h"

#include <QApplication>

namespace zor::hcl::emu {

EncoderWidgetController& EncoderWidgetController::instance()
{
    // Never deleted: a window that still exists at exit is not deleted through it either.
    static EncoderWidgetController* controller = [] {
        auto* created = new EncoderWidgetController;
        EncoderBinding::setController(created);
        return created;
    }();
    return *controller;
}

void EncoderWidgetController::showWidget()
{
    if (!m_widget)
        m_widget = new EncoderWidget;
    if (m_widget->isVisible())
        return;
    // Comes up without taking the keyboard focus from the user's window.
    QWidget* active = QApplication::activeWindow();
    m_widget->show();
    if (active)
        active->activateWindow();
}

void EncoderWidgetController::hideWidget()
{
    if (!m_widget)
        return;
    m_widget->deleteLater();
    m_widget = nullptr;
}

void EncoderWidgetController::sync()
{
    if (m_widget)
        m_widget->sync();
}

} // namespace zor::hcl::emu
