#pragma once

#include "hcl/emuwidget/EncoderWidget.h"

#include <QObject>
#include <QPointer>

namespace zor::hcl::emu {

// Creates, shows, refreshes and deletes the emulator's encoder window in the GUI thread. The emulator reaches
// it only by queued calls of its slots, whatever thread it runs in.
class EncoderWidgetController : public QObject
{
    Q_OBJECT

public:
    // The one controller, created by the first call (in the GUI thread) and made known to the emulator.
    static EncoderWidgetController& instance();

    EncoderWidget* widget() const { return m_widget.data(); }

public Q_SLOTS:
    void showWidget();
    void hideWidget();
    void sync();

private:
    EncoderWidgetController() = default;

    QPointer<EncoderWidget> m_widget;
};

} // namespace zor::hcl::emu
