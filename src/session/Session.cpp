/*
 * Keeps the acquisition device in step with the file. syncStateSteps() reads a Plan from the
 * parameters under their lock, then obtains, configures, starts, pauses or stops the device and
 * begins or ends the recording. The device's signals come back as queued calls: a status change
 * leads to syncState(), a completed frame to prepareAndSendNewFrame(). A frame goes to the
 * recorder first and then through sendFrame() to the receivers, by a posted event in the session's
 * own thread and by a Mailbox in other threads. m_receiverMutex guards the list of receivers,
 * m_frameMutex the last frame and the rate.
 */
#include "session/Session.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "config/scan/Scan.h"
#include "config/scan/SoundPath.h"
#include "config/scan/ScanList.h"
#include "config/scan/ScanSamplingMath.h"
#include "device/UT.h"
#include "hcl/Device.h"
#include "hcl/EncoderTrigConfig.h"
#include "hcl/Hcl.h"
#include "hcl/ScanAcqConfig.h"
#include "hcl/ScanBaseConfig.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/MessageQueue.h"
#include "ptwutils/lib/QueuedCall.h"
#include "session/Recorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>

#include <cmath>
#include <deque>
#include <mutex>
#include <limits>

namespace zor::session {

namespace {

QString sessionText(const char* text)
{
    return QCoreApplication::translate("zor::session::Session", text);
}

// A frame on its way to the receivers of the session's own thread.
class FrameEvent : public QEvent
{
public:
    explicit FrameEvent(const Frame& frame)
        : QEvent(QEvent::Type(Session::frameEventType))
        , frame(frame)
    {}

    // A copy, since the event is delivered after the sender's frame may have gone out of scope.
    const Frame frame;
};

// The text of a failure without the back-trace that a severity-5 exception carries.
QString withoutBacktrace(const QString& message)
{
    const int cut = message.indexOf(QStringLiteral("\nBacktrace:"));
    return cut < 0 ? message : message.left(cut);
}

// "1slot(args)" -> the receiver's method, or an invalid one.
QMetaMethod slotOf(const QObject* receiver, const char* slot)
{
    // Qt's SLOT() and SIGNAL() put the digit 1 or 2 before the signature. It is skipped below, and
    // the rest is normalised because indexOfMethod() compares the text exactly.
    if (!receiver || !slot || (slot[0] != '1' && slot[0] != '2'))
        return QMetaMethod();
    const QByteArray normalized = QMetaObject::normalizedSignature(slot + 1);
    const int index = receiver->metaObject()->indexOfMethod(normalized.constData());
    return index < 0 ? QMetaMethod() : receiver->metaObject()->method(index);
}

quint16 clampedDelay(double ticks)
{
    // Negative delays and NaN become 0; the negated comparison catches both.
    if (!(ticks > 0.0))
        return 0;
    // Rounds to the nearest tick and stops at 4095: 12.5 gives 13 and 5000 gives 4095. The limit
    // also keeps the cast to 16 bits in range.
    return quint16(std::min(4095.0, std::floor(ticks + 0.5)));
}

} // namespace

// The frames waiting for a receiver of another thread: at most the newest data frame and an end frame, in the order
// they came, so that a receiver that falls behind takes the newest frame and still sees each acquisition end.
struct Session::Mailbox
{
    // A standard mutex, which the thread sanitizer sees (Qt is not built for it).
    std::mutex mutex;
    std::deque<Frame> pending;
    // True while a drain() is on its way to the receiver or running there, so that no second one
    // is posted.
    bool posted = false;
    // Set when the receiver disconnects. A drain() already posted shares the box, finds this flag
    // and hands over nothing.
    bool closed = false;

    void put(const Frame& frame)
    {
        const bool end = frame.id() == 0;
        // A frame of the same kind as the newest one waiting replaces it, and a second end in a
        // row adds nothing. With 5 waiting, 6 leaves [6], an end gives [6, 0], and 7 gives [6, 0,
        // 7], which is cut to [0, 7] below.
        if (!pending.empty() && (pending.back().id() == 0) == end) {
            if (!end)
                pending.back() = frame;
        } else {
            pending.push_back(frame);
        }
        while (pending.size() > 2)
            pending.pop_front();
    }

    // The receiver's thread: hands it the waiting frames until none is left.
    static void drain(const std::shared_ptr<Mailbox>& box, QObject* object, const QMetaMethod& method)
    {
        for (;;) {
            Frame frame;
            {
                const std::lock_guard<std::mutex> locker(box->mutex);
                if (box->closed || box->pending.empty()) {
                    // Cleared under the mutex under which the box was found empty. A frame put in
                    // later sees the flag down and posts a new call, so none is left lying.
                    box->posted = false;
                    return;
                }
                frame = box->pending.front();
                box->pending.pop_front();
            }
            try {
                // Already in the receiver's thread, so a direct call is right. The mutex is
                // released by now, which lets the session put in newer frames while the slot runs.
                method.invoke(object, Qt::DirectConnection, Q_ARG(zor::session::Frame, frame));
            } catch (const std::exception& e) {
                HLogger::error(QStringLiteral("Exception received in session::Session::deliver: ") +
                               QString::fromLocal8Bit(e.what()));
            }
        }
    }
};

// What the device is to do, read from the file under the lock and applied without it.
struct Session::Plan
{
    struct ScanConfig
    {
        hcl::ScanBaseConfig base;
        hcl::ScanAcqConfig acquisition;
    };

    // A plan that was not filled in asks for a stop, so it starts nothing.
    int state = enums::UserState::STOP;
    QString utName;
    QVector<ScanConfig> scans;
    hcl::EncoderTrigConfig encoders{};
    int trigMode = 5;
    float srf = 0.0f;
};

Session::Session(config::File* parent, const QString& name)
    : Param(parent, name)
    , enabled(this, QStringLiteral("enabled"), BaseType<bool>(true))
    , encoderPos(this, QStringLiteral("encoderPos"))
    , cursors(this, QStringLiteral("cursors"))
    , annotations(this, QStringLiteral("annotations"))
    , views(this, QStringLiteral("views"))
    , m_file(parent)
    , m_recorder(nullptr, &Recorder::dispose)
{
    param::Transaction guard;
    // Without a file there is nothing to follow: no slot is connected, and syncStateSteps()
    // returns at once.
    if (m_file) {
        m_file->config().userState().connectAffected(this, SLOT(syncState()));
        enabled.connectAffected(this, SLOT(syncState()));
        config::EncodersConfig& encoders = m_file->config().encoders();
        encoders.scanAxis.resetPosition.connectAffected(this, SLOT(resetEncoderPositions()));
        encoders.indexAxis.resetPosition.connectAffected(this, SLOT(resetEncoderPositions()));
    }
}

Session::~Session()
{
    param::Transaction guard;
    // Nothing here waits for another thread: the lock is held.
    if (m_device) {
        try {
            // First of all, so that no signal of the device reaches a session that is being taken
            // apart.
            m_device->disconnect(this);
            if (m_acquiring) {
                m_device->stopTrig();
                m_device->releaseReader();
            }
            // Handed back without waiting until it is idle. Its next holder may find it still
            // stopping, which syncStateSteps() allows for.
            m_device->release();
        } catch (const std::exception& e) {
            HLogger::error(QStringLiteral("Exception received in session::Session::~Session: ") +
                           QString::fromLocal8Bit(e.what()));
        }
        m_device = nullptr;
    }
    // The deleter is Recorder::dispose(), which does not wait for the recorder's thread; that
    // thread may itself be waiting for the lock held here.
    m_recorder.reset();
}

param::Param::TypeE Session::type() const
{
    return GROUP;
}

Cursor* Session::cursorByName(const QString& name)
{
    param::Transaction guard;
    // An annotation takes precedence over a cursor of the same name.
    if (annotations.hasChild(name))
        return annotations[name];
    return cursors[name];
}

bool Session::connectNewFrame(QObject* receiver, const char* slot)
{
    const QMetaMethod method = slotOf(receiver, slot);
    if (!method.isValid())
        return false;
    const std::lock_guard locker(m_receiverMutex);
    for (const Receiver& known : m_receivers) {
        // Connecting the same slot twice does not deliver a frame twice.
        if (known.object == receiver && known.method == method) {
            // A receiver that connects again (a restarted thread) is handed the next frame whatever became of a
            // call posted to it before; a second drain finds nothing to do.
            if (known.mailbox) {
                const std::lock_guard<std::mutex> boxLocker(known.mailbox->mutex);
                known.mailbox->posted = false;
            }
            return true;
        }
    }
    Receiver added{QPointer<QObject>(receiver), method, nullptr};
    // The route is settled here: a receiver of the session's own thread gets no mailbox and is
    // called from event(). Moving the object to another thread later does not change it, so it
    // must be in its final thread when it connects.
    if (receiver->thread() != thread())
        added.mailbox = std::make_shared<Mailbox>();
    m_receivers.append(added);
    return true;
}

bool Session::disconnectNewFrame(QObject* receiver, const char* slot)
{
    const QMetaMethod method = slotOf(receiver, slot);
    if (!method.isValid())
        return false;
    const std::lock_guard locker(m_receiverMutex);
    for (int i = 0; i < m_receivers.size(); ++i) {
        const Receiver& known = m_receivers.at(i);
        if (known.object == receiver && known.method == method) {
            if (known.mailbox) {
                const std::lock_guard<std::mutex> boxLocker(known.mailbox->mutex);
                // The box outlives its entry in the list, as a posted drain() holds it too.
                // Closing it stops further frames, but a call already under way is not waited for.
                known.mailbox->closed = true;
                known.mailbox->pending.clear();
            }
            m_receivers.remove(i);
            return true;
        }
    }
    return false;
}

Frame Session::lastFrame() const
{
    const std::lock_guard locker(m_frameMutex);
    return m_lastFrame;
}

double Session::acquisitionRate() const
{
    const std::lock_guard locker(m_frameMutex);
    return m_rate.rate();
}

bool Session::deviceIsFree() const
{
    param::Transaction guard;
    // A session without a device counts as free.
    return !m_device || m_device->status() == hcl::Device::Idle;
}

void Session::setPulsersEnabled(bool on)
{
    if (m_device)
        m_device->setPulsersEnabled(on);
}

int Session::userState() const
{
    param::Transaction guard;
    return m_file ? int(m_file->config().userState().get().value()) : int(enums::UserState::STOP);
}

void Session::setUserStateStop()
{
    if (!m_file)
        return;
    param::Transaction guard;
    config::Config::UserState& state = m_file->config().userState();
    // Writes just on a real change, and leaves a locked state as it is.
    if (!state.isLocked() && state.get().value() != enums::UserState::STOP)
        state.setValue(config::UserStateValue(enums::UserState::STOP));
}

void Session::setSuspended(bool suspended)
{
    // Stopped in both directions, so lifting the suspension does not resume an acquisition by
    // itself; the user has to start it again.
    setUserStateStop();
    // The change reaches this session's syncState later; the device stops now.
    stopAcquisition();
    {
        param::Transaction guard;
        if (!enabled.isLocked())
            enabled.setValue(BaseType<bool>(!suspended));
    }
    // stopAcquisition() keeps the device held; this call sees the STOP state and releases it.
    syncState();
}

void Session::requestSyncState(bool /*force*/)
{
    const int state = userState();
    const bool recorderBusy = m_recorder && m_recorder->isBusy();
    // With a free device there is nothing to interrupt, and no sync is needed while a state other
    // than STOP is set or the recorder is still busy. In the other cases the device is stopped and
    // a queued syncState() starts it again with the current parameters if the state asks for it.
    if (deviceIsFree() && (state != enums::UserState::STOP || recorderBusy))
        return;
    m_busy = true;
    stopAcquisition();
    m_busy = false;
    QMetaObject::invokeMethod(this, "syncState", Qt::QueuedConnection);
}

void Session::followSetUp()
{
    if (!m_acquiring || !m_device || !m_file) {
        requestSyncState();
        return;
    }
    bool keepRecording = false;
    try {
        Plan plan;
        readPlan(plan);
        // Gain, reference amplitude and the like reach the views and the file, not the device.
        if (m_applied && plan.state != enums::UserState::STOP && sameDeviceSetUp(plan, *m_applied))
            return;
        // The recording outlives the restart just when it is running and still wanted. If the plan
        // cannot be read, the flag stays false, and the queued syncState() meets the same
        // parameters and reports the failure to the user.
        keepRecording = m_recording && plan.state == enums::UserState::RECORD;
    } catch (const zor::Exception& e) {
        HLogger::warn(QStringLiteral("session::Session::followSetUp: ") + e.message());
    }
    m_busy = true;
    stopAcquisition(keepRecording);
    m_busy = false;
    QMetaObject::invokeMethod(this, "syncState", Qt::QueuedConnection);
}

bool Session::sameDeviceSetUp(const Plan& a, const Plan& b)
{
    const auto sameAxis = [](const hcl::EncoderTrigConfig::Axis& x, const hcl::EncoderTrigConfig::Axis& y) {
        // The presets follow the encoders' current positions.
        return x.enabled == y.enabled && x.trigger == y.trigger && x.value == y.value;
    };
    // Equal scan counts are established here, before the loop below uses one index for both lists.
    // The state is not compared; the caller looks at it.
    if (a.utName != b.utName || a.trigMode != b.trigMode || a.srf != b.srf || a.scans.size() != b.scans.size() ||
        a.encoders.power != b.encoders.power || !sameAxis(a.encoders.scan, b.encoders.scan) ||
        !sameAxis(a.encoders.index, b.encoders.index))
        return false;
    for (int i = 0; i < a.scans.size(); ++i) {
        const hcl::ScanBaseConfig& x = a.scans.at(i).base;
        const hcl::ScanBaseConfig& y = b.scans.at(i).base;
        const hcl::ScanAcqConfig& p = a.scans.at(i).acquisition;
        const hcl::ScanAcqConfig& q = b.scans.at(i).acquisition;
        // The beam counts must match before the beams are compared one by one; the order of && and
        // || here and the early return guarantee it.
        if (x.clockFrequency != y.clockFrequency || x.sampleCount != y.sampleCount || x.decimation != y.decimation ||
            x.beams.size() != y.beams.size() || p.start != q.start || p.firingsPerBeam != q.firingsPerBeam ||
            p.minimumBeamPeriod != q.minimumBeamPeriod)
            return false;
        for (int l = 0; l < x.beams.size(); ++l) {
            if (x.beams.at(l).transmit.words() != y.beams.at(l).transmit.words() ||
                x.beams.at(l).receive.words() != y.beams.at(l).receive.words())
                return false;
        }
    }
    return true;
}

void Session::syncState()
{
    // The steps can change the user state, which is connected to this very slot. A call that
    // arrives while they run returns at once and is not made up for later.
    if (m_syncing)
        return;
    m_syncing = true;
    try {
        syncStateSteps();
    } catch (const zor::Exception& e) {
        failed(e.message());
    } catch (const std::exception& e) {
        failed(QString::fromLocal8Bit(e.what()));
    }
    // Reached after a failure too, since both handlers above swallow the exception; otherwise one
    // error would block all later syncs.
    m_syncing = false;
}

void Session::failed(const QString& text)
{
    HLogger::error(QStringLiteral("Exception received in session::Session::syncState: ") + text);
    const QString message = withoutBacktrace(text);
    // The user reads the plain message and finds the back-trace in the details. For
    // "Failed\nBacktrace: x" the message is "Failed" and the details are "Backtrace: x"; the 1
    // skips the line break.
    gui::postMessage(gui::MessageQueue::Critical, message, QString(),
                     message == text ? QString() : text.mid(message.size() + 1));
    // The acquisition ends before the device is given back. The state goes to STOP, so that the
    // next sync does not run into the same failure. An exception on this way is logged and goes no
    // further.
    try {
        stopAcquisition();
        releaseDevice();
        endKeptRecording();
        setUserStateStop();
    } catch (const std::exception& e) {
        HLogger::error(QStringLiteral("Exception received in session::Session::syncState: ") +
                       QString::fromLocal8Bit(e.what()));
    }
}

void Session::handleAsyncHclError(QString text)
{
    gui::postMessage(gui::MessageQueue::Critical,
                     sessionText("Acquisition hardware error occured.\nContact support with the detailed information "
                                 "below."),
                     QString(), text);
}

void Session::resetEncoderPositions()
{
    if (!m_file)
        return;
    {
        param::Transaction guard;
        config::EncodersConfig& encoders = m_file->config().encoders();
        // Axis 0 is the scan axis and 1 the index axis, here and in m_resetTo and m_resetPending.
        for (int axis = 0; axis < 2; ++axis) {
            config::EncodersConfig::Encoder& encoder = encoders.encoder(axis == 1);
            if (!encoder.resetPosition.get().value())
                continue;
            // A breaker is reset by its consumer; the reset tells nobody.
            encoder.resetPosition.setValue(BaseType<bool>(false));
            // Rounded to whole thousandths: 12.5 becomes 12500. The next line clamps to the range
            // of int, because casting a larger double is undefined.
            const double to = std::floor(encoder.resetPositionTo.get().value() * 1000.0 + 0.5);
            m_resetTo[axis] = int(std::max(-2147483648.0, std::min(2147483647.0, to)));
            m_resetPending[axis] = true;
        }
    }
    // A running device takes the positions now, with null for an axis that is not reset. Otherwise
    // they stay pending, and readPlan() puts them into the presets of the next start.
    if (m_device && m_acquiring) {
        m_device->setEncoderPositions(m_resetPending[0] ? &m_resetTo[0] : nullptr,
                                      m_resetPending[1] ? &m_resetTo[1] : nullptr);
        m_resetPending[0] = m_resetPending[1] = false;
    }
}

void Session::readPlan(Plan& plan) const
{
    param::Transaction guard;
    const config::Config& config = m_file->config();
    plan.state = int(config.userState().get().value());
    // A suspended session, an analysis file and analysis mode all count as STOP, whatever the user
    // state says. The plan then ends here, with no device name and no scans.
    if (!enabled.get().value() || m_file->isAnalysis() || config.analysis().get().value())
        plan.state = enums::UserState::STOP;
    if (plan.state == enums::UserState::STOP)
        return;
    const device::UT* ut = config::Inspection::selectedDevice(&config.inspection());
    plan.utName = ut->objectName();

    for (param::Param* item : config.scans().children()) {
        const auto* scan = static_cast<const config::Scan*>(item);
        Plan::ScanConfig entry;
        const int clock = int(scan->acquisitionFreqSelect.get().value());
        const double frequency = config::sampling::clockFrequency(clock);
        const unsigned subSampling = std::max(1u, unsigned(scan->subSampling.get().value()));
        const unsigned samples = scan->samplesPerBeam.get().value();
        entry.base.clockFrequency = clock;
        // The scan's samples per beam are the digitised ones; the device keeps one in every sub-sampling of them,
        // which gives the scan's buckets per beam that the views read.
        entry.base.sampleCount = samples;
        // The device is told how many samples to skip: a sub-sampling of 1 gives 0, 4 gives 3, and
        // from 256 on it stays at 255.
        entry.base.decimation = quint8(std::min(255u, subSampling - 1));
        // Before a device is obtained 16 channels are assumed; syncStateSteps() reads the plan
        // again once it knows the device.
        const int channels = m_device ? m_device->activeChannelQty() : 16;
        const QVector<flc::FocalLawTxRx>& laws = scan->focalLawList.get();
        const QVector<flc::FocalLawDelayTxRx>& delays = scan->focalLawDelays.get();
        for (int l = 0; l < laws.size(); ++l) {
            hcl::BeamConfig beam;
            beam.transmit = hcl::ChannelTable(channels);
            beam.receive = hcl::ChannelTable(channels);
            for (int side = 0; side < 2; ++side) {
                hcl::ChannelTable& table = side == 0 ? beam.transmit : beam.receive;
                const QVector<flc::ElementLaw>& elements = laws.at(l).half(side).elements;
                // The list of delays may be shorter than the list of laws; a law beyond its end
                // has no delays.
                const QVector<flc::ElementDelay>* elementDelays =
                    l < delays.size() ? &delays.at(l).half(side).delays : nullptr;
                for (int e = 0; e < elements.size(); ++e) {
                    if (!elements.at(e).active)
                        continue;
                    table.use(e, channels);
                    // Stays 0 for an element whose delay is missing or not valid. A delay of 100
                    // ns makes 40 ticks on the transmit side and, with a clock of 100 MHz, 10
                    // ticks on the receive side.
                    double ns = 0.0;
                    if (elementDelays && e < elementDelays->size() && elementDelays->at(e).valid)
                        ns = elementDelays->at(e).delay;
                    // Transmit delays count 2.5 ns ticks, receive delays clock ticks.
                    const quint16 delay = clampedDelay(side == 0 ? ns / 2.5 : ns * frequency * 1e-9);
                    // Elements beyond the channel count wrap around: with 16 channels, element 20
                    // uses channel 4.
                    const int channel = e % channels;
                    // Replaces the delay bits alone, so the other bits of the channel's word are
                    // kept.
                    table.setWord(channel, quint16((table.word(channel) & ~hcl::ChannelTable::delayMask) | delay));
                }
            }
            entry.base.beams.append(beam);
        }
        // The digitiser starts at the start path's time of flight.
        entry.acquisition.start = config::SoundPath::of(*scan).startSample();
        // The averaging value is an exponent held between 0 and 5: 3 gives 8 firings per beam, and
        // the most is 32.
        entry.acquisition.firingsPerBeam = 1u << std::min(5, std::max(0, int(scan->averaging.get().value())));
        const double prf = scan->prf.get().value();
        // A rate of 1000 gives a period of 0.001. Zero, negative, NaN or infinite rates leave the
        // default period in place.
        if (prf > 0.0 && std::isfinite(prf))
            entry.acquisition.minimumBeamPeriod = 1.0 / prf;
        plan.scans.append(entry);
    }

    const config::EncodersConfig& encoders = config.encoders();
    const bool encoded = encoders.setup.isEncoded();
    int scanPosition = 0;
    int indexPosition = 0;
    // The presets start from the current encoder positions, so a restart goes on where the
    // encoders stand. A pending reset replaces the position of its axis below.
    if (m_device)
        m_device->encoderPositions(&scanPosition, &indexPosition);
    if (m_resetPending[0])
        scanPosition = m_resetTo[0];
    if (m_resetPending[1])
        indexPosition = m_resetTo[1];
    auto fillAxis = [&](hcl::EncoderTrigConfig::Axis& axis, const config::EncodersConfig::Encoder& encoder,
                        int position, bool triggers) {
        // An axis counts just in an encoded set-up. The calls below let the scan axis trigger but
        // not the index axis.
        axis.enabled = encoded && encoder.isEnabled(nullptr) ? 1 : 0;
        axis.trigger = axis.enabled && triggers ? 1 : 0;
        axis.value = encoder.resolution.get().value();
        axis.preset = position;
    };
    fillAxis(plan.encoders.scan, encoders.scanAxis, scanPosition, true);
    fillAxis(plan.encoders.index, encoders.indexAxis, indexPosition, false);
    plan.encoders.power = encoded ? 1 : 0;

    if (encoded) {
        const config::Inspection& inspection = config.inspection();
        const bool prfTrigger =
            inspection.encoderTrigger && int(inspection.encoderTrigger->get().value()) == enums::Encoder::Trigger::PRF;
        plan.trigMode = prfTrigger ? 4 : 3;
    } else {
        const double rate = config.inspection().maxFrameRate ? config.inspection().maxFrameRate->get().value() : 0.0;
        // A rate above 0 and up to 100000 selects mode 1 with that rate. Zero, which also stands
        // for a missing setting, and anything higher select mode 5.
        if (rate > 0.0 && rate <= 100000.0) {
            plan.trigMode = 1;
            plan.srf = float(rate);
        } else {
            plan.trigMode = 5;
        }
    }
}

void Session::obtainDevice(const QString& utName)
{
    hcl::Device* device = hcl::devices().value(utName, nullptr);
    if (!device) {
        throw zor::Exception(sessionText("Could not obtain the acquisition device: ") + utName +
                                 sessionText(" HCL interface not found"),
                             zor::Exception::Misuse);
    }
    QString holder;
    {
        // The name is read under the lock, which is released before the device is asked.
        param::Transaction guard;
        holder = m_file->objectName();
    }
    try {
        device->hold(holder);
    } catch (const zor::Exception& e) {
        throw zor::Exception(sessionText("Could not obtain the acquisition device: ") + withoutBacktrace(e.message()),
                             zor::Exception::Misuse);
    }
    // Set after hold() has succeeded, so a refusal leaves the session without a device and with
    // nothing to release.
    m_device = device;
    // Queued, so that the slots run from the session's event loop and not in the middle of a
    // device call. releaseDevice() cuts all three connections.
    connect(device, SIGNAL(statusChanged(zor::hcl::Device::Status)), this, SLOT(syncState()), Qt::QueuedConnection);
    connect(device, SIGNAL(error(QString)), this, SLOT(handleAsyncHclError(QString)), Qt::QueuedConnection);
    connect(device, SIGNAL(latestCompletedFrameIdChanged(quint64)), this, SLOT(prepareAndSendNewFrame()),
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

void Session::releaseDevice()
{
    if (!m_device)
        return;
    hcl::Device* device = m_device;
    // Cleared before the device is called, so that anything that leads back here finds no device.
    // The signals are cut before the release, whose status changes no longer concern this session.
    m_device = nullptr;
    device->disconnect(this);
    device->release();
}

void Session::syncStateSteps()
{
    // The steps compare m_device, m_acquiring, m_paused and m_recording with the plan and do just
    // what is missing, so calling them again without a change does nothing.
    if (!m_file)
        return;
    // A device that ended on its own; a recording goes on with its next start.
    if (m_acquiring && m_device && m_device->status() == hcl::Device::Idle) {
        finishAcquisition(true);
        m_endedOnItsOwn = true;
    }

    Plan plan;
    readPlan(plan);
    if (plan.state == enums::UserState::STOP) {
        // A stop by the user also forgets the restarts counted so far.
        m_endedOnItsOwn = false;
        m_restarts = 0;
        stopAcquisition();
        releaseDevice();
        // Needed besides the stop above: a recording kept over a device's own end has no
        // acquisition left to end it.
        endKeptRecording();
        return;
    }
    if (m_endedOnItsOwn) {
        m_endedOnItsOwn = false;
        // Counts ends without a frame in between, since prepareAndSendNewFrame() sets the count
        // back with each frame it reads. After maxRestarts restarts the next such end gives up.
        if (++m_restarts > maxRestarts) {
            // Taken before releaseDevice() clears m_device, because the message at the end still
            // needs it.
            const QString name = m_device ? m_device->objectName() : plan.utName;
            HLogger::error(QStringLiteral("session::Session: the device %1 ended on its own %2 times in a row")
                               .arg(name)
                               .arg(m_restarts));
            m_restarts = 0;
            releaseDevice();
            endKeptRecording();
            setUserStateStop();
            gui::postMessage(gui::MessageQueue::Critical,
                             sessionText("The acquisition device %1 stopped on its own %2 times in a row. The "
                                         "acquisition is stopped.")
                                 .arg(name)
                                 .arg(maxRestarts + 1));
            return;
        }
        HLogger::warn(QStringLiteral("session::Session: the device %1 ended on its own; starting it again (%2 of %3)")
                          .arg(plan.utName)
                          .arg(m_restarts)
                          .arg(maxRestarts));
    }
    // Another device was chosen: the old one is stopped and given back before the new one is
    // obtained.
    if (m_device && m_device->objectName() != plan.utName) {
        stopAcquisition();
        releaseDevice();
    }
    if (!m_device) {
        obtainDevice(plan.utName);
        // The channel tables follow the device's channels.
        plan = Plan();
        // readPlan() appends to the list of scans, so it needs the empty plan made above; with the
        // old one every scan would be set up twice.
        readPlan(plan);
        // The parameters were not locked between the two readings, so the state may have turned to
        // STOP meanwhile.
        if (plan.state == enums::UserState::STOP) {
            releaseDevice();
            return;
        }
    }
    if (!m_acquiring) {
        // Still ending an acquisition (its last holder's, or a stop that outlasted the wait): it refuses a start
        // until it is idle, and the status change that says so syncs again.
        if (m_device->status() == hcl::Device::Stopping)
            return;
        configureAndStart(plan);
    }

    // Pausing applies to a started acquisition, so even a session that begins in PAUSE is
    // configured and started first. The return leaves m_recording alone: going from RECORD to
    // PAUSE and back continues the same recording.
    if (plan.state == enums::UserState::PAUSE) {
        if (!m_paused) {
            m_device->pauseTrig();
            m_paused = true;
        }
        return;
    }
    if (m_paused) {
        m_device->resumeTrig();
        m_paused = false;
    }
    const bool record = plan.state == enums::UserState::RECORD;
    if (record && !m_recording) {
        // Made at the first recording and used again for later ones.
        if (!m_recorder) {
            m_recorder.reset(new Recorder(m_file));
            connect(m_recorder.get(), &Recorder::framesTaken, this, &Session::recorderProgressed, Qt::QueuedConnection);
        }
        m_recording = true;
        m_recordedFrameSize = m_device->frameSize();
        // The recorder may hold back no more frames than the device's buffer has slots.
        m_recorder->setCapacity(m_device->bufferFrameQty());
        m_recorder->requestBegin();
    } else if (!record && m_recording) {
        m_recording = false;
        m_recorder->requestEnd();
    }
}

void Session::endKeptRecording()
{
    // Does nothing without a recording, so the ways of stopping can call it freely. The flag is
    // cleared first, so the end is asked for once.
    if (!m_recording)
        return;
    m_recording = false;
    if (m_recorder)
        m_recorder->requestEnd();
}

void Session::configureAndStart(const Plan& plan)
{
    hcl::Device& device = *m_device;
    // The device may still hold the scans of an earlier start; the new ones would be added to
    // them.
    device.clearScans();
    for (int i = 0; i < plan.scans.size(); ++i) {
        const int index = device.addScan(plan.scans.at(i).base);
        device.setScanConfig(index, plan.scans.at(i).acquisition);
    }
    device.setEncoderTrigConfig(plan.encoders);
    // Cleared after the plan has been handed over, so a reset is not applied a second time at the
    // next start.
    if (m_resetPending[0] || m_resetPending[1]) {
        // The presets carry the reset positions.
        m_resetPending[0] = m_resetPending[1] = false;
    }
    device.setTrigMode(plan.trigMode);
    if (plan.trigMode == 1)
        device.setSrf(plan.srf);
    {
        // sendFrame() and acquisitionRate() use the rate under the same mutex.
        const std::lock_guard locker(m_frameMutex);
        m_rate.reset();
        m_rate.setFactor(device.referenceClockPeriod());
    }
    m_trigMode = plan.trigMode;
    // The next frame asked for is this number plus one, so an acquisition is read from id 1 on.
    m_lastSentId = 0;
    m_paused = false;
    // Kept for followSetUp(), which compares later plans with it.
    m_applied.reset(new Plan(plan));
    if (m_recording && m_recorder) {
        m_recorder->setCapacity(device.bufferFrameQty());
        // Frames of another size cannot join the recording's container: a new recording takes them.
        if (device.frameSize() != m_recordedFrameSize) {
            HLogger::info(QStringLiteral("session::Session: the frame size went from %1 to %2 bytes; a new recording "
                                         "begins")
                              .arg(m_recordedFrameSize)
                              .arg(device.frameSize()));
            m_recordedFrameSize = device.frameSize();
            m_recorder->requestEnd();
            m_recorder->requestBegin();
        }
    }
    device.beginTrig();
    // Set after beginTrig(), so an exception above leaves the session not acquiring, and failed()
    // goes straight to the release of the device.
    m_acquiring = true;
    // One acquisition follows each released frame; the first needs its own trigger.
    if (m_trigMode == 1)
        device.softwareTrig();
}

void Session::stopAcquisition(bool keepRecording)
{
    if (!m_acquiring || !m_device)
        return;
    m_device->stopTrig();
    // The end frame goes out before the wait, so receivers learn of the end without the delay.
    finishAcquisition(keepRecording);
    QElapsedTimer waited;
    waited.start();
    // Blocks the calling thread for up to idleTimeoutMs, looking every millisecond. A device that
    // takes longer is left stopping; syncStateSteps() then holds back the next start until its
    // status changes.
    while (m_device->status() != hcl::Device::Idle && waited.elapsed() < idleTimeoutMs)
        QThread::msleep(1);
    if (m_device->status() != hcl::Device::Idle) {
        HLogger::warn(QStringLiteral("session::Session: the device %1 did not become idle within %2 ms")
                          .arg(m_device->objectName())
                          .arg(idleTimeoutMs));
    }
}

void Session::finishAcquisition(bool keepRecording)
{
    if (!m_acquiring)
        return;
    // Cleared first: the loop in prepareAndSendNewFrame() tests it, and a slot that reacts to the
    // end frame finds the acquisition over and cannot end it twice.
    m_acquiring = false;
    m_paused = false;
    if (!keepRecording)
        endKeptRecording();
    // Id 0 with empty data marks the end for every receiver.
    sendFrame(Frame(0, hcl::FrameData(), this, m_device));
    m_device->releaseReader();
}

void Session::updateReaderPosition()
{
    // The frames the recorder has not stored are the last ones handed to it.
    const quint64 held = m_recording && m_recorder ? quint64(m_recorder->queued()) : 0;
    // With 10 as the last id sent and 3 frames still queued, the position becomes 7, so the slots
    // of 8 to 10 stay untouched. The test keeps the unsigned difference from wrapping.
    if (m_lastSentId > held)
        m_device->setReaderPosition(m_lastSentId - held);
}

void Session::recorderProgressed()
{
    if (!m_recorder)
        return;
    // Before the count is read: a frame stored after this point announces itself again, so no
    // progress goes unnoticed.
    m_recorder->progressSeen();
    if (m_acquiring && m_device && m_device->status() == hcl::Device::Running)
        updateReaderPosition();
}

void Session::prepareAndSendNewFrame()
{
    if (!m_acquiring || !m_device)
        return;
    if (m_device->status() != hcl::Device::Running) {
        // The end of the acquisition arrives as id 0 from a device that stops, here on its own: every stop asked
        // for ends the acquisition first.
        if (m_device->latestCompletedFrameId() == 0) {
            finishAcquisition(true);
            m_endedOnItsOwn = true;
            QMetaObject::invokeMethod(this, "syncState", Qt::QueuedConnection);
        }
        return;
    }
    const quint64 latest = m_device->latestCompletedFrameId();
    // One call catches up on all frames completed so far, as several may have finished since the
    // last one. m_acquiring is tested again each time because a slot run by sendFrame() may stop
    // the acquisition.
    while (m_acquiring && m_lastSentId < latest) {
        const quint64 id = m_lastSentId + 1;
        const hcl::FrameData data = m_device->frame(id);
        if (data.isNull()) {
            // Overwritten before it could be read: the next ones follow.
            m_lastSentId = id;
            if (m_recording && m_recorder)
                m_recorder->countLost(1);
            continue;
        }
        const Frame frame(id, data, this, m_device);
        m_lastSentId = id;
        m_restarts = 0;
        // Before the reader position moves: once queued, the frame counts as held and its slot is
        // kept. The other way round the device could overwrite it before it is stored.
        if (m_recording && m_recorder)
            m_recorder->enqueue(frame);
        updateReaderPosition();
        // The next software trigger follows once the reader has moved on, and still before the
        // receivers get this frame.
        if (m_trigMode == 1 && m_device->status() == hcl::Device::Running)
            m_device->softwareTrig();
        sendFrame(frame);
    }
}

void Session::sendFrame(const Frame& frame)
{
    const hcl::FrameData* record = frame.rawFrame();
    bool positionsChanged = false;
    double scan = 0.0;
    double index = 0.0;
    {
        const std::lock_guard locker(m_frameMutex);
        m_lastFrame.setHasSuccessor();
        // An end frame does not replace the last data frame, so lastFrame() still gives a picture
        // after a stop. It is taken just when there was no frame at all.
        if (frame.id() != 0 || m_lastFrame.isNull())
            m_lastFrame = frame;
        if (frame.id() != 0 && record->isValid()) {
            m_rate.add(record->frameInterval());
            scan = record->scanAxisPosition();
            index = record->indexAxisPosition();
            // The first valid frame counts as a change whatever its positions are; afterwards an
            // exact comparison spares the parameters an update when nothing moved.
            positionsChanged = !m_positionsKnown || scan != m_lastScan || index != m_lastIndex;
        }
    }
    if (positionsChanged) {
        m_lastScan = scan;
        m_lastIndex = index;
        m_positionsKnown = true;
        encoderPos.setActualPositions(scan, index);
    }
    {
        const std::lock_guard locker(m_receiverMutex);
        // Backwards, so that removing an entry does not shift the ones still to be looked at.
        for (int i = m_receivers.size() - 1; i >= 0; --i) {
            if (!m_receivers.at(i).object)
                m_receivers.remove(i);
        }
        // One event serves all receivers of the session's own thread; deliverDirect() spreads it
        // to them.
        bool direct = false;
        for (const Receiver& receiver : qAsConst(m_receivers)) {
            QObject* object = receiver.object.data();
            if (!receiver.mailbox) {
                direct = direct || object;
                continue;
            }
            if (!object)
                continue;
            const std::lock_guard<std::mutex> boxLocker(receiver.mailbox->mutex);
            receiver.mailbox->put(frame);
            // While a call is under way the frame just joins the box. The posted call shares
            // ownership of the box, so it may outlast the connection.
            if (!receiver.mailbox->posted) {
                receiver.mailbox->posted = true;
                // Dropped by Qt with the receiver.
                zor::sync::invokeQueued(object, [box = receiver.mailbox, object, method = receiver.method] {
                    Mailbox::drain(box, object, method);
                });
            }
        }
        if (direct)
            zor::sync::postEvent(this, new FrameEvent(frame));
    }
    // Emitted with neither mutex held, so a directly connected slot may connect or disconnect
    // receivers.
    emit newFrame(frame);
}

bool Session::event(QEvent* event)
{
    if (event->type() != QEvent::Type(frameEventType))
        return Param::event(event);
    zor::sync::receivePosted();
    // The type number alone does not prove the class; an event of another class with the same
    // number goes to the base.
    auto* frameEvent = dynamic_cast<FrameEvent*>(event);
    if (!frameEvent)
        return Param::event(event);
    deliverDirect(frameEvent->frame);
    return true;
}

void Session::deliverDirect(const Frame& frame)
{
    QVector<Receiver> receivers;
    {
        const std::lock_guard locker(m_receiverMutex);
        // A receiver deleted while it was connected is dropped, never called.
        for (int i = m_receivers.size() - 1; i >= 0; --i) {
            if (!m_receivers.at(i).object)
                m_receivers.remove(i);
        }
        // The slots are called from a copy with the mutex released, so a slot may connect or
        // disconnect, itself included. A receiver disconnected during this round can still get
        // this frame.
        receivers = m_receivers;
    }
    for (const Receiver& receiver : receivers) {
        QObject* object = receiver.object.data();
        // The guarded pointer is read just before the call, as an earlier slot of this round may
        // have deleted the object. Receivers with a mailbox were served by sendFrame().
        if (!object || receiver.mailbox)
            continue;
        try {
            receiver.method.invoke(object, Qt::DirectConnection, Q_ARG(zor::session::Frame, frame));
        } catch (const std::exception& e) {
            HLogger::error(QStringLiteral("Exception received in session::Session::deliverDirect: ") +
                           QString::fromLocal8Bit(e.what()));
        }
    }
}

} // namespace zor::session
