#pragma once

#include <QObject>
#include <QPointer>
#include <QtGlobal>

#include <atomic>
#include <mutex>

namespace zor::hcl::emu {

// What the emulator and its encoder window share: for each axis the emulator position the window writes, or
// none, under one recursive lock, and the window's controller, which the emulator reaches only by queued calls
// by slot name. Without a controller (no window library in the program) those calls are dropped.
class EncoderBinding
{
public:
    using Position = std::atomic<qint32>;

    static std::recursive_mutex& mutex();

    // With mutex() held.
    static Position* scanAxis();
    static Position* indexAxis();
    static void setScanAxis(Position* position);
    static void setIndexAxis(Position* position);

    static void setController(QObject* controller);
    static QObject* controller();
    // Queues a call of the controller's slot (showWidget, hideWidget, sync).
    static void invoke(const char* slot);
};

} // namespace zor::hcl::emu
