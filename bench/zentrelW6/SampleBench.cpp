// The application's main path on a long recording of the built-in sample's kind (20,000 frames of its size, made in
// the set-up from the sample and removed at the end), each beside its yardstick in the same run:
// - opening the data file in the real main window until every view of its sheet has drawn once, beside opening its
//   container (the frame index and the values) and reading the frames that the first pictures need; the same on a
//   recording of 2.5 GB, written once per run when the disk has room and removed at the end;
// - live: the frames per second that reach the views' pictures while the emulated instrument plays the sample's
//   configuration, beside the frames per second the emulator builds with no view;
// - one C-scan pipeline pass over every frame, beside a plain summing pass over the same mapped bytes;
// - recording while one receiver of the frames (as a view's rendering thread) takes 40 ms a frame, beside the same
//   recording with every receiver at the device's rate: memory, frames recorded and the receivers' rates;
// - Save As of the long recording from the window, beside copying its bytes;
// - on the built-in sample's own sheet: a frame step with the analysis bar, a cursor's key step, a gain change, the
//   sectorial view resized and zoomed, each until the last view has painted, beside a whole-window repaint; and the
//   whole-window repaint beside blitting the views' pictures.
// The program's start-up runs once, in a home of its own, on the offscreen platform.
#include "kit/RatioReporter.h"
#include "config/Config.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "device/List.h"
#include "device/Storage.h"
#include "datasource/cumulator/PositionBasedCumulator.h"
#include "datasource/cumulator/StaticCumulator.h"
#include "datasource/extractor/SpaceGatedZoneEnvelopeExtractor.h"
#include "datasource/reader/DuZoziFileReader.h"
#include "datasource/slice/SliceList.h"
#include "datasource/step/PassPool.h"
#include "datasource/step/StepList.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "hcl/Device.h"
#include "hcl/Emu.h"
#include "hcl/FrameData.h"
#include "hcl/ScanHeader.h"
#include "hcl/StoredFrame.h"
#include "layout/core/StLayoutContext.h"
#include "layout/doc/StViewInfo.h"
#include "i3d/box/Box3d.h"
#include "layout/items/LayoutItemModel3D.h"
#include "kit/YardstickRatio.h"
#include "param/Transaction.h"
#include "param/leaf/Leaf.h"
#include "param/leaf/LeafT.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"
#include "ptwutils/lib/QtFillPath.h"
#include "sample/SampleMaker.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Frame.h"
#include "session/Recorder.h"
#include "session/Session.h"
#include "storage/Storage.h"
#include "views/class/HCScan.h"
#include "views/class/HNCView.h"
#include "views/class/HView.h"
#include "views/class/HViewFrame.h"
#include "views/class/HViewWidget.h"
#include "views/class/ViewThread.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/class/merged/HMergedCScan.h"
#include "zentrelW6/Startup.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QSemaphore>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <csignal>
#include <cxxabi.h>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <typeinfo>
#include <vector>

#include <signal.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr int longFrameQty = 20000;
// Room left on the disk beside the long file.
constexpr qint64 spareBytes = qint64(2) << 30;

// Kilobytes of a line of /proc/self/status ("RssAnon:", "RssFile:").
qint64 statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Messages for a user are logged: nobody answers a message box during a measurement.
class BenchMessages : public zor::gui::MessagePresenter
{
public:
    BenchMessages() { zor::gui::MessageQueue::setPresenter(this); }
    ~BenchMessages() override { zor::gui::MessageQueue::setPresenter(nullptr); }
    QObject* activeModalDialog() const override { return nullptr; }
    int present(int, const QString& text, const QString&, const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return zor::gui::MessageQueue::Ok;
    }
};

bool spinUntil(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return done();
}

void closeEverything()
{
    for (ZentrelMainWindow* window : ZentrelMainWindowContainer::instance()->windows())
        delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    zor::param::Transaction guard;
    while (!zor::config::FileList::instance()->children().isEmpty())
        zor::config::FileList::instance()->removeChild();
}

// The built-in sample's data file stretched to many frames: its values, with a configuration whose encoder axis
// holds every frame at 1 mm steps, and its frames repeated in turn, each with its own number and position.
class LongRecording
{
public:
    // The 20,000-frame recording of most benchmarks here.
    static LongRecording& instance()
    {
        static LongRecording recording(longFrameQty, Kind::Long);
        return recording;
    }
    // A recording of about 2.5 GB, made on first use and never kept.
    static LongRecording& large()
    {
        static LongRecording recording(0, Kind::Large);
        return recording;
    }
    // Only the recordings made: asking for the large one here would write it.
    static void release()
    {
        instance().remove();
        if (s_largeMade)
            large().remove();
    }

    bool isValid() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    QString dataPath() const { return m_path.isEmpty() ? QString() : m_path + QStringLiteral("/long.duzozi"); }
    QString configPath() const { return m_path.isEmpty() ? QString() : m_path + QStringLiteral("/long.zudav"); }
    qint64 frameBytes() const { return m_frameBytes; }
    int frameQty() const { return m_frameQty; }

private:
    enum class Kind { Long, Large };

    LongRecording(int frameQty, Kind kind)
        : m_frameQty(frameQty)
        , m_kind(kind)
    {
        const QString base = qEnvironmentVariable("ZOR_BENCH_DIR", QDir::tempPath());
        if (kind == Kind::Large) {
            s_largeMade = true;
            makeLarge(base);
            return;
        }
        // Kept (ZOR_BENCH_KEEP set), the recording stays in a folder of its own and the next run reads it again: a
        // file written anew lies elsewhere in memory each time, which moves the C-scan pass by up to a third
        // between runs (the plain sum far less), so that binaries are compared on one kept file.
        if (qEnvironmentVariableIsSet("ZOR_BENCH_KEEP")) {
            m_path = base + QStringLiteral("/zor-long-recording-kept");
            if (!QDir().mkpath(m_path)) {
                m_error = QStringLiteral("cannot make ") + m_path;
                m_path.clear();
                return;
            }
            if (isKeptRecordingCurrent())
                return;
        } else {
            m_dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/zor-long-recording-XXXXXX"));
            if (!m_dir->isValid()) {
                m_error = QStringLiteral("cannot make a folder under ") + base;
                return;
            }
            m_path = m_dir->path();
        }
        try {
            make();
        } catch (const zor::Exception& e) {
            m_error = e.message();
        }
        if (!m_error.isEmpty()) {
            m_dir.reset();
            m_path.clear();
        }
    }

    // A kept recording of every frame, of the sample's frame size, made after the sample.
    bool isKeptRecordingCurrent()
    {
        const QString sample = QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi");
        if (!QFile::exists(configPath()) || !QFile::exists(dataPath()) ||
            QFileInfo(dataPath()).lastModified() < QFileInfo(sample).lastModified())
            return false;
        try {
            const zor::Storage kept(dataPath(), zor::Storage::ReadOnly);
            const zor::Storage original(sample, zor::Storage::ReadOnly);
            const QList<quint64> ids = original.frameIds();
            if (kept.frameIds().size() != m_frameQty || ids.isEmpty())
                return false;
            m_frameBytes = original.readFrame(ids.first()).size();
            return kept.readFrame(0).size() == m_frameBytes;
        } catch (const zor::Exception&) {
            return false;
        }
    }

    void make()
    {
        zor::Storage sample(QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi"), zor::Storage::ReadOnly);
        const QList<quint64> ids = sample.frameIds();
        if (ids.isEmpty())
            throw zor::Exception(QStringLiteral("the sample holds no frame"), zor::Exception::StorageError);
        QList<QByteArray> frames;
        for (quint64 id : ids)
            frames.append(sample.readFrame(id).toByteArray());
        m_frameBytes = frames.first().size();
        if (m_kind == Kind::Large)
            m_frameQty = int(largeBytes / m_frameBytes);
        const qint64 needed = std::max(m_frameBytes * m_frameQty + spareBytes, m_kind == Kind::Large ? largeFloor : 0);
        const qint64 free = freeBytes(m_path);
        if (free < needed)
            throw zor::Exception(
                QStringLiteral("%1 MB free under %2, %3 MB needed").arg(free >> 20).arg(m_path).arg(needed >> 20),
                zor::Exception::StorageError);

        writeConfiguration();
        const zor::Storage configuration(configPath(), zor::Storage::ReadOnly);
        zor::Storage data(dataPath(), zor::Storage::ReadWriteTruncate);
        const QHash<QString, QVariant> values = sample.values();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            data.setValue(it.key(), it.key() == QLatin1String("config") ? configuration.value(it.key()) : it.value());
        // One frame at a time: nothing but the index grows with the file.
        for (int i = 0; i < m_frameQty; ++i) {
            QByteArray bytes = frames.at(i % frames.size());
            auto* header = reinterpret_cast<uchar*>(bytes.data());
            zor::hcl::ScanHeader::Fields fields = zor::hcl::ScanHeader(header).fields();
            fields.frameNumber = zor::hcl::ScanHeader::frameNumberOfId(quint64(i) + 1);
            fields.scanEncoder = i * 1000;
            zor::hcl::ScanHeader::write(header, fields);
            data.writeFrame(quint64(i), bytes);
        }
        data.close(true);
    }

    static qint64 freeBytes(const QString& path)
    {
        struct statvfs disk;
        if (::statvfs(QFile::encodeName(path).constData(), &disk) != 0)
            return 0;
        return qint64(disk.f_bavail) * qint64(disk.f_frsize);
    }

    // The disk is shared: the large file is written only with room to spare, into a folder named after this
    // process, removed at the end, on an interrupt, and by the next run when this one died.
    void makeLarge(const QString& base)
    {
        removeLargeOfDeadRuns(base);
        const qint64 free = freeBytes(base);
        if (free < largeFloor) {
            m_error = QStringLiteral("%1 MB free under %2, %3 MB wanted before writing a large recording")
                          .arg(free >> 20)
                          .arg(base)
                          .arg(largeFloor >> 20);
            return;
        }
        m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("%1/%2%3-XXXXXX")
                                                    .arg(base, QLatin1String(largePrefix))
                                                    .arg(QCoreApplication::applicationPid()));
        if (!m_dir->isValid()) {
            m_error = QStringLiteral("cannot make a folder under ") + base;
            m_dir.reset();
            return;
        }
        m_path = m_dir->path();
        const QByteArray data = QFile::encodeName(dataPath());
        std::snprintf(s_largeData, sizeof s_largeData, "%s", data.constData());
        std::signal(SIGINT, removeLargeOnSignal);
        std::signal(SIGTERM, removeLargeOnSignal);
        try {
            make();
        } catch (const zor::Exception& e) {
            m_error = e.message();
        }
        if (!m_error.isEmpty())
            remove();
    }

    static void removeLargeOnSignal(int signal)
    {
        if (s_largeData[0] != 0)
            ::unlink(s_largeData);
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }

    // Folders of large recordings whose run no longer lives.
    static void removeLargeOfDeadRuns(const QString& base)
    {
        const QDir dir(base);
        for (const QString& name :
             dir.entryList({QLatin1String(largePrefix) + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool ok = false;
            const qint64 pid = name.mid(int(qstrlen(largePrefix))).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
            if (ok && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH) {
                std::fprintf(stderr, "removing the large recording a dead run left: %s\n", qPrintable(name));
                QDir(dir.filePath(name)).removeRecursively();
            }
        }
    }

    void remove()
    {
        if (m_kind == Kind::Large)
            s_largeData[0] = 0;
        m_dir.reset();
        m_path.clear();
    }

    static constexpr const char* largePrefix = "zor-large-recording-";
    static constexpr qint64 largeBytes = qint64(2500) * 1000 * 1000;
    // Free space asked for before the large file is written.
    static constexpr qint64 largeFloor = qint64(6) << 30;
    static inline bool s_largeMade = false;
    static inline char s_largeData[4096] = {};

    // The sample's set-up over an axis of one frame per millimetre, saved through the configuration classes.
    void writeConfiguration()
    {
        zor::config::File* file = nullptr;
        {
            zor::param::Transaction guard;
            file = new zor::config::File(zor::config::FileList::instance(), QStringLiteral("longRecording"));
        }
        try {
            zor::sample::SampleMaker::configure(file->config());
            {
                zor::param::Transaction guard;
                file->config().encoders().scanAxis.distance.setValue(zor::datatype::Length(m_frameQty - 1));
                QString reason(QLatin1String(""));
                if (!zor::param::Transaction::Validate(reason) || !guard.validateAndCommitOrCancel())
                    throw zor::Exception(QStringLiteral("the long axis was refused: ") + reason,
                                         zor::Exception::StorageError);
            }
            file->saveAs(configPath(), true);
        } catch (...) {
            zor::param::Transaction guard;
            zor::config::FileList::instance()->removeChild(file);
            throw;
        }
        zor::param::Transaction guard;
        zor::config::FileList::instance()->removeChild(file);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    QString m_error;
    qint64 m_frameBytes = 0;
    int m_frameQty = 0;
    Kind m_kind = Kind::Long;
};

bool requireRecording(benchmark::State& state)
{
    if (LongRecording::instance().isValid())
        return true;
    state.SkipWithError(qPrintable(LongRecording::instance().error()));
    return false;
}

// Counts the pictures with data that each view widget is asked to show by its rendering thread (the queued update
// that follows every rendered slice), in the GUI thread, before anything else sees them. A view of frames (the
// C-scan) counts once its pipeline has handed it the cumulated slices; the first pictures of a view, drawn before
// any data came, do not count then.
class PictureCounter : public QObject
{
public:
    PictureCounter()
    {
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, &m_wait, &QEventLoop::quit);
        qApp->installEventFilter(this);
    }
    ~PictureCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall)
            if (auto* widget = qobject_cast<HViewWidget*>(watched))
                if (HView* view = widget->view(); view && view->drawer())
                    if (!dynamic_cast<HNCView*>(view) || !view->storedSliceList().list.slices.isEmpty())
                        if (++pictures[widget] == 1 && m_window && allShown(m_window))
                            m_wait.quit();
        return false;
    }
    // Every view of the window has shown at least one picture.
    bool allShown(QWidget* window) const
    {
        const QList<HViewWidget*> widgets = window->findChildren<HViewWidget*>();
        if (widgets.isEmpty())
            return false;
        for (HViewWidget* widget : widgets)
            if (widget->view() && pictures.value(widget) == 0)
                return false;
        return true;
    }
    // Runs the event loop until every view of the window has shown a picture, woken by the views' own updates
    // rather than polling (a poll took most of the GUI thread); false after `ms`.
    bool waitUntilAllShown(QWidget* window, int ms)
    {
        if (allShown(window))
            return true;
        m_window = window;
        m_deadline.start(ms);
        m_wait.exec();
        m_deadline.stop();
        m_window = nullptr;
        return allShown(window);
    }
    QHash<QObject*, qint64> pictures;

private:
    QEventLoop m_wait;
    QTimer m_deadline;
    QWidget* m_window = nullptr;
};

int viewCount(QWidget* window)
{
    int views = 0;
    for (HViewFrame* frame : window->findChildren<HViewFrame*>())
        views += frame->view() ? 1 : 0;
    return views;
}

// The container's index and values and the first `frames` frames, every byte read; their sum.
quint64 readIndexAndFirstFrames(const QString& path, int frames)
{
    quint64 sum = 0;
    zor::Storage storage(path, zor::Storage::ReadOnly);
    for (int i = 0; i < frames; ++i) {
        const zor::Storage::Frame frame = storage.readFrame(quint64(i));
        const auto* words = reinterpret_cast<const quint64*>(frame.constData());
        for (int w = 0; w < frame.size() / 8; ++w)
            sum += words[w];
    }
    return sum;
}

// A frame's bytes summed as 64-bit words.
inline quint64 sumWords(const char* frame, qint64 size)
{
    quint64 sum = 0;
    const auto* words = reinterpret_cast<const quint64*>(frame);
    for (qint64 w = 0; w < size / 8; ++w)
        sum += words[w];
    return sum;
}

// The yardsticks' bytes: the recording's frames as the benchmark maps them itself, apart from the code it
// measures. A recording made here holds frame i at 32 + i * frame size; the mapping says so when it is made.
class MappedFrames
{
public:
    MappedFrames(const QString& path, qint64 frameBytes, int frames)
        : m_frameBytes(frameBytes)
        , m_length(size_t(zor::Storage::headerSize + frameBytes * frames))
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        void* map = frameBytes > 0 && frames > 0 ? ::mmap(nullptr, m_length, PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
        ::close(fd);
        if (map != MAP_FAILED)
            m_map = static_cast<const char*>(map);
    }
    ~MappedFrames()
    {
        if (m_map)
            ::munmap(const_cast<char*>(m_map), m_length);
    }
    MappedFrames(const MappedFrames&) = delete;
    MappedFrames& operator=(const MappedFrames&) = delete;

    // The frames lie where the container says (its first and last frame compared), outside every timing.
    bool matches(const zor::Storage& storage, int frames) const
    {
        if (!m_map)
            return false;
        for (int i : {0, frames - 1}) {
            const zor::Storage::Frame frame = storage.readFrame(quint64(i));
            if (frame.size() != m_frameBytes || frame != QByteArray::fromRawData(this->frame(i), int(m_frameBytes)))
                return false;
        }
        return true;
    }
    const char* frame(int i) const { return m_map + zor::Storage::headerSize + qint64(i) * m_frameBytes; }
    quint64 sum(int from, int to) const
    {
        quint64 sum = 0;
        for (int i = from; i < to; ++i)
            sum += sumWords(frame(i), m_frameBytes);
        return sum;
    }

private:
    const char* m_map = nullptr;
    qint64 m_frameBytes = 0;
    size_t m_length = 0;
};

// rangeSum(from, to) for one range of `frames` frames per thread of the pass pool, summed.
quint64 sumOnPassThreads(int frames, zor::datasource::PassPool& pool, const std::function<quint64(int, int)>& rangeSum)
{
    const int ranges = pool.threadCount();
    std::vector<quint64> sums(static_cast<size_t>(ranges), 0);
    QSemaphore done;
    for (int r = 0; r < ranges; ++r) {
        pool.threads().start([&, r] {
            sums[size_t(r)] = rangeSum(int(qint64(frames) * r / ranges), int(qint64(frames) * (r + 1) / ranges));
            done.release();
        });
    }
    done.acquire(ranges);
    quint64 sum = 0;
    for (quint64 s : sums)
        sum += s;
    return sum;
}

// The first `frames` mapped frames summed as 64-bit words, one frame range per thread of the pass pool.
quint64 sumFramesOnPassThreads(const MappedFrames& mapped, int frames, zor::datasource::PassPool& pool)
{
    return sumOnPassThreads(frames, pool, [&](int from, int to) { return mapped.sum(from, to); });
}

// The same through the container, as a pass reads: batches of frames into memory each range reuses.
quint64 storageSum(const zor::Storage& storage, int from, int to)
{
    quint64 sum = 0;
    zor::Storage::FrameBatch batch;
    quint64 ids[32];
    for (int first = from; first < to; first += 32) {
        const int n = std::min(32, to - first);
        for (int k = 0; k < n; ++k)
            ids[k] = quint64(first + k);
        storage.readFrames(ids, n, batch);
        for (int k = 0; k < n; ++k)
            if (const char* data = batch.data(k))
                sum += sumWords(data, batch.frameSize());
    }
    return sum;
}

quint64 storageSumOnPassThreads(const zor::Storage& storage, int frames, zor::datasource::PassPool& pool)
{
    return sumOnPassThreads(frames, pool, [&](int from, int to) { return storageSum(storage, from, to); });
}

// Open to first view: the real window opens the recording and every view of its sheet draws once; x_read is its
// time over a plain sum of the bytes of every frame the views' first pictures need (the C-scan's: every frame of its
// index line, here the whole file) from a fresh mapping that the benchmark makes itself, on one thread, timed after
// it; x_read_threads the same over that sum split over the pass pool's threads, as the C-scan's pass is (the goal
// on the large recording: 4 at most). storage_read_threads_ms is the same read through the container, opened
// afresh. firstMs is the run's first opening, which alone reads the program's standard layouts. anonMB is what the
// opening allocated and kept.
// Measured (15 threads, load 10-23, two builds alternated): with every frame read into memory of its own under the
// container's lock, the large recording opened in 1,318-1,704 ms; with its frames mapped and read in batches,
// 442-463 ms, x_read_threads 1.09-1.36 (the long one 244-278 ms against 328-398), anonMB unchanged (81 against 91).
void openToFirstViews(benchmark::State& state, const LongRecording& recording)
{
    const QString path = recording.dataPath();
    qint64 anonGrowthKb = 0;
    qint64 fileGrowthKb = 0;
    int views = 0;
    double openSeconds = 0;
    double firstMs = -1;
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();
        const qint64 anonBefore = statusKb("RssAnon:");
        const qint64 fileBefore = statusKb("RssFile:");
        ZentrelMainWindow* window = ZentrelMainWindowContainer::instance()->createMainWindow();
        window->resize(1280, 960);
        window->show();
        QCoreApplication::processEvents();
        PictureCounter counter;
        state.ResumeTiming();
        QElapsedTimer opening;
        opening.start();
        if (!window->openFile(path) || !counter.waitUntilAllShown(window, 20000)) {
            state.SkipWithError("the long file did not show its views");
            break;
        }
        openSeconds += double(opening.nsecsElapsed()) * 1e-9;
        state.PauseTiming();
        if (firstMs < 0)
            firstMs = double(opening.nsecsElapsed()) * 1e-6;
        views = viewCount(window);
        anonGrowthKb = qMax(anonGrowthKb, statusKb("RssAnon:") - anonBefore);
        fileGrowthKb = qMax(fileGrowthKb, statusKb("RssFile:") - fileBefore);
        closeEverything();
        state.ResumeTiming();
    }
    state.counters["views"] = views;
    state.counters["anonMB"] = double(anonGrowthKb) / 1024.0;
    state.counters["mappedMB"] = double(fileGrowthKb) / 1024.0;
    state.counters["fileMB"] = double(QFileInfo(path).size()) / 1048576.0;
    state.counters["frames"] = recording.frameQty();
    if (state.iterations() > 0 && openSeconds > 0) {
        const int frames = recording.frameQty();
        {
            const zor::Storage storage(path, zor::Storage::ReadOnly);
            if (!MappedFrames(path, recording.frameBytes(), frames).matches(storage, frames)) {
                state.SkipWithError("the recording's frames are not where the yardstick reads them");
                return;
            }
        }
        QElapsedTimer reading;
        reading.start();
        {
            const MappedFrames fresh(path, recording.frameBytes(), frames);
            benchmark::DoNotOptimize(fresh.sum(0, frames));
        }
        const double readSeconds = double(reading.nsecsElapsed()) * 1e-9;
        const double meanSeconds = openSeconds / double(state.iterations());
        state.counters["x_read"] = meanSeconds / readSeconds;
        state.counters["firstMs"] = firstMs;
        state.counters["read_ms"] = readSeconds * 1e3;
        if (zor::datasource::PassPool* pool = zor::datasource::PassPool::installed()) {
            reading.restart();
            {
                const MappedFrames fresh(path, recording.frameBytes(), frames);
                benchmark::DoNotOptimize(sumFramesOnPassThreads(fresh, frames, *pool));
            }
            const double threadsSeconds = double(reading.nsecsElapsed()) * 1e-9;
            state.counters["read_threads_ms"] = threadsSeconds * 1e3;
            state.counters["x_read_threads"] = meanSeconds / threadsSeconds;
            reading.restart();
            {
                const zor::Storage storage(path, zor::Storage::ReadOnly);
                benchmark::DoNotOptimize(storageSumOnPassThreads(storage, frames, *pool));
            }
            state.counters["storage_read_threads_ms"] = double(reading.nsecsElapsed()) * 1e-6;
        }
    }
}

void BM_OpenLongRecordingToFirstViews(benchmark::State& state)
{
    if (requireRecording(state))
        openToFirstViews(state, LongRecording::instance());
}

// The same on a recording of 2.5 GB (goal: within 2x of reading its index and the frames the views draw), written
// once per run when the disk has room and removed at the end.
void BM_OpenLargeRecordingToFirstViews(benchmark::State& state)
{
    const LongRecording& large = LongRecording::large();
    if (!large.isValid()) {
        state.SkipWithError(qPrintable(large.error()));
        return;
    }
    openToFirstViews(state, large);
}

// The yardstick: the container's index and values, the one frame the sectorial view and the A-scan show and
// the frames of the C-scan's first picture (range(0) of them), every byte read.
void BM_OpenLongRecordingIndexAndFirstFrames(benchmark::State& state)
{
    if (!requireRecording(state))
        return;
    const QString path = LongRecording::instance().dataPath();
    const int frames = int(state.range(0));
    quint64 sum = 0;
    for (auto _ : state)
        sum += readIndexAndFirstFrames(path, frames);
    benchmark::DoNotOptimize(sum);
    state.counters["frames"] = frames;
}

zor::datasource::ExtractorGate cScanGate(quint32 start, quint32 end, zor::hcl::Bucket threshold, quint32 detection)
{
    zor::datasource::ExtractorGate g;
    g.enabled = true;
    g.start = start;
    g.end = end;
    g.threshold = threshold;
    g.detection = detection;
    return g;
}

// The C-scan's steps (reader, gated envelope of two gates, soft gain, cumulator of every frame) over the whole
// file, as the C-scan view runs them for its picture.
class CScanPass
{
public:
    // Merged: the merged C-scan's steps instead, the beams spread over `cells` cells (400 as a view 400 pixels high
    // shows one pass, or one a beam as its export), the frames placed by their encoder positions.
    // `travel`: the index travel of a raster the frames belong to, its lines 10 mm apart, the beams' span 1.5 mm;
    // `cells` 0: a cell a beam over the span wherever a line lies, as the merged C-scan cumulates at any size,
    // otherwise the picture's pixels across the index.
    explicit CScanPass(zor::Storage* storage, bool merged = false, quint32 cells = 400, double travel = 0.0)
    {
        using namespace zor::datasource;
        const zor::Storage::Frame first = storage->readFrame(0);
        const zor::hcl::FrameData firstFrame(reinterpret_cast<const uchar*>(first.constData()), first.size());
        const zor::hcl::ScanHeader header(firstFrame.data());
        m_beams = header.beamCount();
        const quint32 samples = header.samplesPerBeam();

        ReaderSettings r;
        r.storage = storage;
        for (int i = 0; i < longFrameQty; ++i)
            r.frameIds.append(quint32(i));
        ExtractorSettings e;
        e.beamCount = m_beams;
        e.dataSize = m_beams * samples;
        e.referenceGate = cScanGate(0, samples / 4, 2000, ExtractorGate::Flank);
        e.dataGate = cScanGate(samples / 4, samples * 7 / 8, 0, ExtractorGate::Peak);
        TransformerSettings t;
        t.softGain = 6.0;
        t.clampMax = 32752;
        t.clampMin = -32752;
        CumulatorSettings c;
        c.sliceCount = longFrameQty;
        if (merged) {
            const double span = 1.5;
            const double whole = span + travel;
            const quint32 across = cells > 0 ? cells : quint32(std::ceil(double(m_beams) * whole / span));
            // The beams' share of the cells, as the merged view's extractor spreads them; a cell a beam takes the
            // beams as they are, as the view does.
            e.resampleWidth = cells > 0 ? quint32(std::trunc(span / whole * cells)) : m_beams;
            e.resample = e.resampleWidth != m_beams;
            c.indexPoints = across;
            c.scanPositions = longFrameQty;
            c.scanOrigin = 0.0;
            c.scanStep = 1.0;
            c.indexStep = travel > 0.0 ? 10.0 : 1.0;
            c.indexLength = travel;
            c.exitSpan = span;
            c.refreshOnProgress = true;
        }

        m_reader = new DuZoziFileReader(nullptr, r);
        m_cumulator = merged ? static_cast<Cumulator*>(new PositionBasedCumulator(nullptr, c))
                             : static_cast<Cumulator*>(new StaticCumulator(nullptr, c));
        m_steps.append(m_reader);
        m_steps.append(new SpaceGatedZoneEnvelopeExtractor(nullptr, e));
        m_steps.append(new SoftGainTransformer(nullptr, t));
        m_steps.append(m_cumulator);
        m_steps.connectSteps();
        QObject::connect(m_cumulator, qOverload<const SliceList&>(&AbstractStepQObject::output),
                         [this](const SliceList& list) { m_slices += list.slices.size(); });
    }

    void run()
    {
        m_cumulator->execute();
        m_reader->execute();
    }
    quint32 beams() const { return m_beams; }
    qint64 slices() const { return m_slices; }
    const zor::datasource::SliceList& sliceList() const { return m_cumulator->sliceList(); }

private:
    zor::datasource::StepList m_steps;
    zor::datasource::DuZoziFileReader* m_reader = nullptr;
    zor::datasource::Cumulator* m_cumulator = nullptr;
    quint32 m_beams = 0;
    qint64 m_slices = 0;
};

// The yardstick: every byte of every frame of the long recording, as the benchmark maps it itself, summed as
// 64-bit words on one thread.
quint64 plainSum(const MappedFrames& mapped)
{
    return mapped.sum(0, longFrameQty);
}

// The long recording mapped for the yardsticks; null, with the benchmark skipped, when its frames lie elsewhere.
std::unique_ptr<MappedFrames> mapLongRecording(benchmark::State& state, const zor::Storage& storage)
{
    const LongRecording& recording = LongRecording::instance();
    auto mapped = std::make_unique<MappedFrames>(recording.dataPath(), recording.frameBytes(), longFrameQty);
    if (mapped->matches(storage, longFrameQty))
        return mapped;
    state.SkipWithError("the recording's frames are not where the yardstick reads them");
    return nullptr;
}

// One C-scan pass over every frame.
void BM_CScanPassOverLongRecording(benchmark::State& state)
{
    if (!requireRecording(state))
        return;
    zor::Storage storage(LongRecording::instance().dataPath(), zor::Storage::ReadOnly);
    CScanPass pass(&storage);
    for (auto _ : state)
        pass.run();
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()) * longFrameQty, benchmark::Counter::kIsRate);
    state.counters["beams"] = pass.beams();
    state.counters["slices"] = double(pass.slices()) / double(state.iterations());
}

// The merged C-scan's pass over every frame against the C-scan's in the same run (x_cscan; the goal is 1.5 at
// most): the placement by encoder positions and the merge by magnitude against one static column per frame.
// Measured (5 repetitions interleaved, load 14-30): 129-158 ms and x_cscan 2.2-3.1 while the extractor rounded,
// allocated and zero-filled for every cell of every frame; with each beam's span of cells worked out once and
// filled 16 bytes at a time into the last frame's slice, 76-96 ms and 1.1-1.6 (median 1.13-1.37).
void BM_MergedCScanPassOverLongRecording(benchmark::State& state)
{
    if (!requireRecording(state))
        return;
    zor::Storage storage(LongRecording::instance().dataPath(), zor::Storage::ReadOnly);
    // Arguments: the cells across the index (0: a cell a beam, as the view cumulates now) and the index travel.
    CScanPass merged(&storage, true, quint32(state.range(0)), double(state.range(1)));
    CScanPass plain(&storage);
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state)
        merged.run();
    ratio.report("cscan", [&] { plain.run(); });
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()) * longFrameQty, benchmark::Counter::kIsRate);
}

void BM_PlainSumOverLongRecording(benchmark::State& state)
{
    if (!requireRecording(state))
        return;
    zor::Storage storage(LongRecording::instance().dataPath(), zor::Storage::ReadOnly);
    const std::unique_ptr<MappedFrames> mapped = mapLongRecording(state, storage);
    if (!mapped)
        return;
    quint64 sum = 0;
    for (auto _ : state)
        sum += plainSum(*mapped);
    benchmark::DoNotOptimize(sum);
    // The same bytes through the container, timed after it.
    QElapsedTimer clock;
    clock.start();
    benchmark::DoNotOptimize(storageSum(storage, 0, longFrameQty));
    state.counters["storage_sum_ms"] = double(clock.nsecsElapsed()) * 1e-6;
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()) * longFrameQty, benchmark::Counter::kIsRate);
}

// The two side by side: each iteration one plain sum and one C-scan pass over the same mapping, in turn first, so
// that a change of the machine's load meets both. The counters hold the fastest of each and their ratio (the
// C-scan's speed as a share of the sum's; the goal is at least 0.5).
// Measured (Release, 20,000 frames of 16.6 KB, 333 MB; shared 15-core machine, load 4-12): sum 14-16 ms, C-scan
// 35-58 ms, ratio 0.28-0.41. With the frames in the cache (ids modulo 32) the pass still takes 23-35 ms, and
// without its gate searches 18-21 ms: the per-frame steps alone cost more than the sum. The two gate searches
// over every beam alone, outside the steps, took 28-34 ms: they stall on the lines of each new frame.
// With the reader asking for the frame two ahead (same kept file, binaries alternated, min of 6-8 runs each,
// load 4-10): sum 13.2-14.1 ms, C-scan 32.1-35.4 ms against 37.2-39.1 before, ratio 0.40-0.43 (0.36-0.38).
// With the samples of short slices inside their payloads (two allocations fewer per frame, one fewer per kept
// slice) and the source beams written at once (8 runs each, load 2.7): sum 12.1-13.1 ms, C-scan 25.7-29.8 ms
// against 30.1-33.5 with the prefetch alone and 34.1-36.4 before it, ratio 0.44-0.48 (0.39-0.42, 0.37-0.39).
// Later found: the compiler had dropped the frame prefetch (a function made only of prefetches counts as one
// without effects; it is now always inlined), and without it the pass takes 52-57 ms. With it working, each gate
// searched over all beams of a frame at once (its window worked out once) and sixteen samples at a time where the
// processor can (one core, 3-6 runs each, load below 1): sum 14.0-15.6 ms, C-scan 25.2-30.3 ms, ratio 0.50-0.58,
// the pass alone with the frames in the cache 18-19 ms against 25-27 before.
void BM_CScanPassAgainstPlainSum(benchmark::State& state)
{
    if (!requireRecording(state))
        return;
    zor::Storage storage(LongRecording::instance().dataPath(), zor::Storage::ReadOnly);
    const std::unique_ptr<MappedFrames> mapped = mapLongRecording(state, storage);
    if (!mapped)
        return;
    CScanPass pass(&storage);
    quint64 sum = plainSum(*mapped);
    pass.run();
    double fastestSum = 0.0;
    double fastestPass = 0.0;
    bool sumFirst = true;
    const auto timed = [](const std::function<void()>& work) {
        QElapsedTimer clock;
        clock.start();
        work();
        return double(clock.nsecsElapsed()) / 1e6;
    };
    for (auto _ : state) {
        const auto sumOnce = [&] {
            const double ms = timed([&] { sum += plainSum(*mapped); });
            fastestSum = fastestSum == 0.0 ? ms : qMin(fastestSum, ms);
        };
        const auto passOnce = [&] {
            const double ms = timed([&] { pass.run(); });
            fastestPass = fastestPass == 0.0 ? ms : qMin(fastestPass, ms);
        };
        if (sumFirst) {
            sumOnce();
            passOnce();
        } else {
            passOnce();
            sumOnce();
        }
        sumFirst = !sumFirst;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["sumMs"] = fastestSum;
    state.counters["cscanMs"] = fastestPass;
    state.counters["ratio"] = fastestPass > 0.0 ? fastestSum / fastestPass : 0.0;
    state.counters["x_plain_sum"] = fastestSum > 0.0 ? fastestPass / fastestSum : 0.0;
}

bool liveUserState(zor::config::File* file, zor::enums::UserState::E state)
{
    zor::param::Transaction guard;
    file->config().userState().setValue(zor::config::UserStateValue(state));
    QString reason(QLatin1String(""));
    return zor::param::Transaction::Validate(reason) && guard.validateAndCommitOrCancel();
}

// The view's own class, also for the views without a meta-object of their own.
QString classNameOf(const HView& view)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(view).name(), nullptr, nullptr, &status),
                                                std::free);
    const QString full =
        status == 0 && name ? QString::fromLatin1(name.get()) : QString::fromLatin1(view.metaObject()->className());
    return full.section(QLatin1String("::"), -1);
}

// What every live or recording pass answers: the frames the session delivered over the measured seconds, what the
// recording holds and says it lost, and the pictures each view (by its class) drew meanwhile.
struct PassFigures
{
    bool ok = false;
    double seconds = 0;
    qint64 delivered = 0;
    qint64 recorded = 0;
    quint64 lost = 0;
    QList<qint64> pictures;
    QStringList names;
};

// Counts the frames the session hands on, in the session's thread: every one, as the recorder is to keep them.
class FrameCounter : public QObject
{
    Q_OBJECT

public:
    qint64 frames = 0;

public Q_SLOTS:
    void take(zor::session::Frame frame) { frames += frame.id() != 0 ? 1 : 0; }
};

// The sample's configuration loaded below a window (which would lock its user state), acquiring on time when asked
// (the emulator's steady pace instead of the encoder's steps). A recording goes into a folder of its own: the
// internal storage's mount point is moved there and put back, and everything is closed, when done.
class LoadedSample
{
public:
    LoadedSample(bool timeBased, bool recording)
    {
        const QString config = m_dir.filePath(QStringLiteral("plate.zudav"));
        if (!QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.zudav"), config))
            return;
        try {
            zor::param::Transaction guard;
            if (recording) {
                zor::device::Storage* internal = zor::device::List::localDevice()->storage->internal();
                m_mountBefore = internal->mountPoint->get().value();
                m_mounted = true;
                internal->mountPoint->setValue(zor::BaseType<QString>(m_dir.path()));
            }
            ZentrelMainWindow::loadFile(config, false);
            file = dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->children().last());
            if (file) {
                session = static_cast<zor::session::Session*>(&file->session());
                if (timeBased)
                    file->config().encoders().setup.setValue(
                        zor::config::EncoderSetupValue(zor::enums::Encoder::Setup::TIME_BASED));
            }
            if (!guard.validateAndCommitOrCancel())
                session = nullptr;
        } catch (const zor::Exception&) {
            session = nullptr;
        }
    }
    ~LoadedSample()
    {
        closeEverything();
        if (!m_mounted)
            return;
        zor::param::Transaction guard;
        zor::device::List::localDevice()->storage->internal()->mountPoint->setValue(
            zor::BaseType<QString>(m_mountBefore));
    }
    LoadedSample(const LoadedSample&) = delete;
    LoadedSample& operator=(const LoadedSample&) = delete;

    QString id() const { return file ? file->objectName() : QString(); }
    quint64 lastFrameId() const
    {
        zor::param::Transaction guard;
        return session->lastFrame().id();
    }
    // Plays or records until the device is there and `arrived` says its first frames came.
    bool start(zor::enums::UserState::E state, const std::function<bool()>& arrived)
    {
        return liveUserState(file, state) && spinUntil([&] { return session->device() && arrived(); }, 15000);
    }
    // Stops; whether the device and the recorder came to rest.
    bool stop(const std::function<void()>& atTheStop = {})
    {
        liveUserState(file, zor::enums::UserState::STOP);
        if (atTheStop)
            atTheStop();
        return spinUntil([&] { return session->deviceIsFree() && !session->recorder().isBusy(); }, 30000);
    }
    // The frames the recording holds, and the ones it says were lost.
    void readRecording(PassFigures& pass) const
    {
        QString recording;
        {
            zor::param::Transaction guard;
            recording = file->tmpRecordingFilePath();
        }
        const zor::Storage stored(recording, zor::Storage::ReadOnly);
        pass.recorded = stored.frameCount();
        pass.lost = stored.value(QLatin1String(zor::session::Recorder::lostFramesKey)).toULongLong();
    }

    zor::config::File* file = nullptr;
    zor::session::Session* session = nullptr;

private:
    QTemporaryDir m_dir;
    QString m_mountBefore;
    bool m_mounted = false;
};

// A window showing the loaded file in the data file's stored sheets, or in that layout dropped into its sheet as
// the views tree drops a layout onto a live file without encoder; given `settleMs` to lay itself out.
ZentrelMainWindow* showSampleSheet(const QString& id, const char* layout, int settleMs)
{
    ZentrelMainWindow* window = ZentrelMainWindowContainer::instance()->createMainWindow();
    window->resize(1280, 960);
    window->show();
    window->setFileId(id);
    if (!layout) {
        const zor::Storage data(QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi"), zor::Storage::ReadOnly);
        window->restoreSheets(data.value(QStringLiteral("sessionLayout")).toByteArray());
    } else if (Sheet* sheet = window->findChildren<Sheet*>().value(0)) {
        StLayoutContext live;
        live.configName = id;
        live.liveConfig = true;
        live.encoderSetup = 0;
        sheet->slotLoadLayout(&sheet->tree().root(), QLatin1String(layout), live);
    }
    spinUntil([] { return false; }, settleMs);
    return window;
}

// The pictures each view of a window draws, counted in its rendering thread as each is done (the views' threads as
// they run when watched: a view may have started a new one before), from the last mark on.
class ViewPictures
{
public:
    void watch(QWidget* window, QStringList& names)
    {
        for (HViewFrame* frame : window->findChildren<HViewFrame*>())
            if (HView* view = frame->view()) {
                auto count = std::make_shared<std::atomic<qint64>>(0);
                m_counts.append(count);
                names.append(classNameOf(*view));
                QObject::connect(
                    view->viewThread(), &ViewThread::displayFrame, &m_receiver, [count] { ++*count; },
                    Qt::DirectConnection);
            }
        mark();
    }
    void mark()
    {
        m_marked.clear();
        for (const auto& count : m_counts)
            m_marked.append(count->load());
    }
    int size() const { return m_counts.size(); }
    qint64 at(int i) const { return m_counts.at(i)->load() - m_marked.at(i); }
    QList<qint64> all() const
    {
        QList<qint64> pictures;
        for (int i = 0; i < size(); ++i)
            pictures.append(at(i));
        return pictures;
    }

private:
    QList<std::shared_ptr<std::atomic<qint64>>> m_counts;
    QList<qint64> m_marked;
    QObject m_receiver;
};

// Each view's pictures per second, as "<class>/s".
void reportViewRates(benchmark::State& state, const PassFigures& pass)
{
    for (int i = 0; i < pass.pictures.size(); ++i)
        state.counters[(pass.names.value(i) + QStringLiteral("/s")).toStdString()] =
            double(pass.pictures.at(i)) / pass.seconds;
}

// Runs the pass once an iteration; false, with the benchmark skipped, when the last one did not run.
template <typename Pass, typename Run>
bool runPasses(benchmark::State& state, Pass& pass, const Run& run, const char* failure)
{
    for (auto _ : state)
        pass = run();
    if (!pass.ok)
        state.SkipWithError(failure);
    return pass.ok;
}

// The sample's configuration playing for a while, shown, when asked, in the data file's sheet or in that layout.
// The frames the session delivered and the pictures each view drew meanwhile, and the frames the session delivered
// that each view had not drawn yet: the most in the first and in the second half of the pass.
struct LivePass : PassFigures
{
    QList<qint64> earlyWaiting;
    QList<qint64> lateWaiting;
    int views = 0;
};

LivePass playTheSample(bool withViews, bool timeBased, int ms, const char* layout = nullptr)
{
    LivePass pass;
    LoadedSample sample(timeBased, false);
    if (!sample.session)
        return pass;
    ZentrelMainWindow* window = withViews ? showSampleSheet(sample.id(), layout, 300) : nullptr;
    ViewPictures pictures;
    if (sample.start(zor::enums::UserState::PLAY, [&] { return sample.lastFrameId() > 0; })) {
        // The first frames start the pipelines; the pace is measured after them.
        spinUntil([] { return false; }, 500);
        if (window)
            pictures.watch(window, pass.names);
        pass.views = pictures.size();
        const quint64 firstId = sample.lastFrameId();
        for (int i = 0; i < pictures.size(); ++i) {
            pass.earlyWaiting.append(0);
            pass.lateWaiting.append(0);
        }
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            spinUntil([] { return false; }, 250);
            const qint64 delivered = qint64(sample.lastFrameId() - firstId);
            QList<qint64>& waiting = timer.elapsed() < ms / 2 ? pass.earlyWaiting : pass.lateWaiting;
            for (int i = 0; i < pictures.size(); ++i)
                waiting[i] = qMax(waiting[i], delivered - pictures.at(i));
        }
        pass.seconds = timer.elapsed() / 1000.0;
        pass.delivered = qint64(sample.lastFrameId() - firstId);
        pass.pictures = pictures.all();
        pass.ok = true;
    }
    liveUserState(sample.file, zor::enums::UserState::STOP);
    if (window)
        window->closeFile();
    return pass;
}

// The yardstick: the emulator plays the sample's configuration into its session, no view listening.
void BM_LiveEmulatorAlone(benchmark::State& state)
{
    LivePass pass;
    if (!runPasses(
            state, pass, [&] { return playTheSample(false, state.range(0) != 0, 5000); }, "the emulator did not play"))
        return;
    state.counters["frames/s"] = double(pass.delivered) / pass.seconds;
}

// The same with the data file's sheet showing it: the pictures each view draws per second, the slowest view's
// counted (a view drops a frame that a newer one has overtaken).
void BM_LiveIntoTheSampleSheet(benchmark::State& state)
{
    LivePass pass;
    if (!runPasses(
            state, pass, [&] { return playTheSample(true, state.range(0) != 0, 5000); }, "the emulator did not play"))
        return;
    state.counters["frames/s"] = double(pass.delivered) / pass.seconds;
    state.counters["views"] = pass.views;
    qint64 slowest = -1;
    qint64 drawing = 0;
    for (qint64 pictures : pass.pictures) {
        if (pictures > 0) {
            ++drawing;
            slowest = slowest < 0 ? pictures : qMin(slowest, pictures);
        }
    }
    state.counters["drawingViews"] = double(drawing);
    state.counters["slowestView/s"] = slowest < 0 ? 0.0 : double(slowest) / pass.seconds;
    reportViewRates(state, pass);
}

// The sample acquiring on time into the scrolling views a live layout of an S-scan, an A-scan, a B-scan and a
// C-scan makes without encoder, for 10 s: the pictures each scrolling view draws per second against the frames the
// session delivers meanwhile (at least 0.95 of them each), and the frames delivered but not drawn yet, which stay
// as few in the second half of the pass as in the first.
void BM_LiveIntoScrollingViews(benchmark::State& state)
{
    LivePass pass;
    if (!runPasses(
            state, pass, [&] { return playTheSample(true, true, 10000, ":/layouts/1pa/1PAV_1AH_1BH_1CV.xml"); },
            "the emulator did not play"))
        return;
    const double delivered = double(pass.delivered) / pass.seconds;
    state.counters["frames/s"] = delivered;
    int scrolling = 0;
    for (int i = 0; i < pass.pictures.size(); ++i) {
        const QString name = pass.names.value(i);
        if (!name.startsWith(QLatin1String("HScrolling")))
            continue;
        ++scrolling;
        const double drawn = double(pass.pictures.at(i)) / pass.seconds;
        state.counters[(name + QStringLiteral("/s")).toStdString()] = drawn;
        state.counters[(name + QStringLiteral("/delivered")).toStdString()] = delivered > 0 ? drawn / delivered : 0;
        state.counters[(name + QStringLiteral(" waitingEarly")).toStdString()] = double(pass.earlyWaiting.at(i));
        state.counters[(name + QStringLiteral(" waitingLate")).toStdString()] = double(pass.lateWaiting.at(i));
    }
    state.counters["scrollingViews"] = scrolling;
    if (scrolling == 0)
        state.SkipWithError("the live layout made no scrolling view");
}

// A receiver of the frames in a thread of its own, as a view's rendering thread is, that takes `delayMs` a frame.
class FrameTaker : public QObject
{
    Q_OBJECT

public:
    explicit FrameTaker(int delayMs)
        : m_delayMs(delayMs)
    {}
    std::atomic<qint64> frames{0};

public Q_SLOTS:
    void take(zor::session::Frame frame)
    {
        if (frame.id() == 0)
            return;
        if (m_delayMs > 0)
            QThread::msleep(unsigned(m_delayMs));
        ++frames;
    }

private:
    const int m_delayMs;
};

struct RecordPass : PassFigures
{
    qint64 slowest = 0;
    qint64 fastest = 0;
    qint64 rssEarlyKb = 0;
    qint64 rssLateKb = 0;
};

// The sample's configuration, time based, recorded for `ms` while three receivers take the frames, the first of
// them `slowMs` a frame.
RecordPass recordTheSample(int slowMs, int ms)
{
    RecordPass pass;
    LoadedSample sample(true, true);
    zor::session::Session* session = sample.session;
    if (!session)
        return pass;
    QThread threads[3];
    FrameTaker takers[3] = {FrameTaker(slowMs), FrameTaker(0), FrameTaker(0)};
    FrameCounter counter;
    session->connectNewFrame(&counter, SLOT(take(zor::session::Frame)));
    for (int i = 0; i < 3; ++i) {
        takers[i].moveToThread(&threads[i]);
        threads[i].start();
        session->connectNewFrame(&takers[i], SLOT(take(zor::session::Frame)));
    }
    if (sample.start(zor::enums::UserState::RECORD, [&] { return counter.frames > 0; })) {
        QElapsedTimer timer;
        timer.start();
        // Past the start: the pipelines, the container and the queues have what they keep.
        spinUntil([] { return false; }, 1000);
        pass.rssEarlyKb = statusKb("RssAnon:");
        spinUntil([] { return false; }, ms - 1000);
        pass.rssLateKb = statusKb("RssAnon:");
        pass.seconds = timer.elapsed() / 1000.0;
        pass.slowest = takers[0].frames.load();
        pass.fastest = std::min(takers[1].frames.load(), takers[2].frames.load());
        pass.ok = sample.stop();
        pass.delivered = counter.frames;
        sample.readRecording(pass);
    }
    liveUserState(sample.file, zor::enums::UserState::STOP);
    for (int i = 0; i < 3; ++i) {
        session->disconnectNewFrame(&takers[i], SLOT(take(zor::session::Frame)));
        threads[i].quit();
        threads[i].wait();
    }
    session->disconnectNewFrame(&counter, SLOT(take(zor::session::Frame)));
    return pass;
}

// Live without the emulator's pacing: the sample's configuration, time based, built as fast as the ring takes its
// frames for `ms`, recorded, and shown in the data file's sheet. The frames per second the session delivered, the
// recorder kept and each view drew (a view drops a frame a newer one has overtaken; the recorder drops none).
struct UnpacedPass : PassFigures
{
    double wholeSeconds = 0;
    qint64 deliveredInAll = 0;
};

UnpacedPass liveUnpaced(int ms)
{
    UnpacedPass pass;
    LoadedSample sample(true, true);
    zor::session::Session* session = sample.session;
    if (!session)
        return pass;
    ZentrelMainWindow* window = showSampleSheet(sample.id(), nullptr, 300);
    FrameCounter counter;
    session->connectNewFrame(&counter, SLOT(take(zor::session::Frame)));
    ViewPictures pictures;
    zor::hcl::Emu::setUnpaced(true);
    QElapsedTimer whole;
    whole.start();
    if (sample.start(zor::enums::UserState::RECORD, [&] { return counter.frames > 0; })) {
        // The first frames start the pipelines; the rates are measured after them.
        spinUntil([] { return false; }, 500);
        pictures.watch(window, pass.names);
        const qint64 firstDelivered = counter.frames;
        QElapsedTimer timer;
        timer.start();
        spinUntil([] { return false; }, ms);
        pass.seconds = timer.elapsed() / 1000.0;
        pass.delivered = counter.frames - firstDelivered;
        pass.pictures = pictures.all();
        pass.ok = sample.stop([&] {
            zor::hcl::Emu::setUnpaced(false);
            pass.wholeSeconds = whole.elapsed() / 1000.0;
        });
        sample.readRecording(pass);
        pass.deliveredInAll = counter.frames;
    }
    zor::hcl::Emu::setUnpaced(false);
    liveUserState(sample.file, zor::enums::UserState::STOP);
    session->disconnectNewFrame(&counter, SLOT(take(zor::session::Frame)));
    window->closeFile();
    return pass;
}

// Five seconds unpaced (goal: at least 1,000 frames/s of the sample's 31 x 256 frames delivered and recorded).
void BM_LiveUnpaced(benchmark::State& state)
{
    UnpacedPass pass;
    if (!runPasses(
            state, pass, [&] { return liveUnpaced(5000); }, "the unpaced recording did not run"))
        return;
    state.counters["delivered/s"] = double(pass.delivered) / pass.seconds;
    // Over the whole recording, from the start to the stop: every frame delivered is to be kept.
    state.counters["recorded/s"] = pass.wholeSeconds > 0 ? double(pass.recorded) / pass.wholeSeconds : 0.0;
    state.counters["not_recorded"] = double(pass.deliveredInAll - pass.recorded);
    state.counters["lost"] = double(pass.lost);
    reportViewRates(state, pass);
}

// Recording the sample for 10 s; the argument is the slow receiver's time a frame (0: the yardstick, every receiver
// at the device's rate). Memory stays flat, the fast receivers keep the device's rate and every frame is recorded.
void BM_RecordWithASlowReceiver(benchmark::State& state)
{
    RecordPass pass;
    if (!runPasses(
            state, pass, [&] { return recordTheSample(int(state.range(0)), 10000); }, "the recording did not run"))
        return;
    state.counters["frames/s"] = double(pass.delivered) / pass.seconds;
    state.counters["fastReceiver/s"] = double(pass.fastest) / pass.seconds;
    state.counters["slowReceiver/s"] = double(pass.slowest) / pass.seconds;
    state.counters["recorded"] = double(pass.recorded);
    state.counters["delivered"] = double(pass.delivered);
    state.counters["lost"] = double(pass.lost);
    state.counters["rssGrowthMB"] = double(pass.rssLateKb - pass.rssEarlyKb) / 1024.0;
}

// The long recording opened in the real window, every view of its sheet drawn once; null, with the benchmark
// skipped and everything closed, when it does not open.
ZentrelMainWindow* openLongRecordingWindow(benchmark::State& state, PictureCounter& counter)
{
    ZentrelMainWindow* window = ZentrelMainWindowContainer::instance()->createMainWindow();
    window->resize(1280, 960);
    window->show();
    QCoreApplication::processEvents();
    if (!window->openFile(LongRecording::instance().dataPath()) || !counter.waitUntilAllShown(window, 20000)) {
        state.SkipWithError("the long file did not open");
        closeEverything();
        return nullptr;
    }
    return window;
}

// The sample's configuration recording on time at the product's highest frame rate into a sheet of an S-scan, an
// A-scan, a C-scan and a 3D Live View (the live layout dropped as onto a file without encoder), the emulated probe
// pushed one step along the scan axis every 10 ms so that the Live View has somewhere new to draw it. Answers the
// frames delivered and recorded, the pictures each view drew (the 3D cell's finished renders), the 3D cell's paints
// and the anonymous memory at every second.
struct LiveRecordPass : PassFigures
{
    double targetRate = 0;
    qint64 acquired = 0;
    double displayRate = 0;
    // Milliseconds of one render of each 3D cell's unchanged scene, after the pass.
    QList<double> renderMs;
    // Paint events of each 3D cell: its renders and the paints that only show the last one.
    QList<qint64> paints3d;
    QList<qint64> rssKb;
};

// Counts the renders a VTK window finishes.
struct RenderCounter
{
    explicit RenderCounter(vtkRenderWindow* window)
        : window(window)
        , command(vtkSmartPointer<vtkCallbackCommand>::New())
    {
        command->SetClientData(&renders);
        command->SetCallback([](vtkObject*, unsigned long, void* data, void*) { ++*static_cast<qint64*>(data); });
        window->AddObserver(vtkCommand::EndEvent, command);
    }
    ~RenderCounter() { window->RemoveObserver(command); }

    vtkRenderWindow* window;
    vtkSmartPointer<vtkCallbackCommand> command;
    qint64 renders = 0;
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    std::atomic<qint64> paints{0};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

LiveRecordPass recordLiveAtTheHighestRate(int ms)
{
    LiveRecordPass pass;
    LoadedSample sample(true, true);
    zor::config::File* file = sample.file;
    zor::session::Session* session = sample.session;
    if (!session)
        return pass;
    {
        // The product's highest rate: the last of its rates.
        zor::param::Transaction guard;
        zor::config::Inspection::MaxFrameRate* rate = file->config().inspection().maxFrameRate;
        const QList<double> rates = rate->rates();
        if (!rates.isEmpty())
            rate->setValue(zor::datatype::Frequency(rates.last()));
        if (!guard.validateAndCommitOrCancel())
            return pass;
    }
    {
        zor::param::Transaction guard;
        pass.targetRate = file->config().inspection().maxEffectiveFrameRate.get().value();
    }
    ZentrelMainWindow* window = showSampleSheet(sample.id(), ":/layouts/1pa/1PAV_1AV_1CV_3DVIEW.xml", 500);
    const QScreen* screen = window->screen();
    const double refresh = screen && screen->refreshRate() > 1.0 ? screen->refreshRate() : 60.0;
    FrameCounter counter;
    session->connectNewFrame(&counter, SLOT(take(zor::session::Frame)));
    ViewPictures pictures;
    QObject receiver;
    std::vector<std::unique_ptr<PaintCounter>> paints;
    std::vector<std::unique_ptr<RenderCounter>> renders;
    QList<zor::i3d::Box3d*> boxes;
    int scanTicks = 0;
    QTimer push;
    QObject::connect(&push, &QTimer::timeout, &receiver, [&] {
        scanTicks = scanTicks > 20000 ? 0 : scanTicks + 10;
        if (zor::hcl::Device* device = session->device())
            device->setEncoderPositions(&scanTicks, nullptr);
    });
    if (sample.start(zor::enums::UserState::RECORD, [&] { return counter.frames > 0; })) {
        push.start(10);
        // The first frames start the pipelines; the rates are measured after them.
        spinUntil([] { return false; }, 500);
        pictures.watch(window, pass.names);
        for (LayoutItemModel3D* cell : window->findChildren<LayoutItemModel3D*>())
            for (zor::i3d::Box3d* box : cell->findChildren<zor::i3d::Box3d*>())
                if (box->isVisible()) {
                    boxes.append(box);
                    paints.push_back(std::make_unique<PaintCounter>());
                    box->installEventFilter(paints.back().get());
                    renders.push_back(std::make_unique<RenderCounter>(box->renderWindow()));
                    pass.names.append(QStringLiteral("3D"));
                }
        pictures.mark();
        const qint64 firstDelivered = counter.frames;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            spinUntil([] { return false; }, 1000);
            pass.rssKb.append(statusKb("RssAnon:"));
        }
        pass.seconds = timer.elapsed() / 1000.0;
        pass.delivered = counter.frames - firstDelivered;
        pass.pictures = pictures.all();
        for (const auto& render : renders)
            pass.pictures.append(render->renders);
        for (const auto& paint : paints)
            pass.paints3d.append(paint->paints.load());
        renders.clear();
        push.stop();
        pass.ok = sample.stop();
        {
            // Every frame the device completed, up to the stop.
            zor::param::Transaction guard;
            pass.acquired = qint64(session->lastFrame().id());
        }
        sample.readRecording(pass);
        // The yardstick of the 3D cell: its unchanged scene rendered again and shown, nothing else running (a grab
        // without a request only shows the last frame).
        for (zor::i3d::Box3d* box : boxes) {
            const auto renderOnce = [&] {
                box->refreshView();
                box->grabBoxImage();
            };
            renderOnce();
            QElapsedTimer render;
            render.start();
            for (int i = 0; i < 10; ++i)
                renderOnce();
            pass.renderMs.append(render.nsecsElapsed() / 1e7);
        }
    }
    push.stop();
    liveUserState(file, zor::enums::UserState::STOP);
    for (LayoutItemModel3D* cell : window->findChildren<LayoutItemModel3D*>())
        for (zor::i3d::Box3d* box : cell->findChildren<zor::i3d::Box3d*>())
            for (const auto& paint : paints)
                box->removeEventFilter(paint.get());
    pass.displayRate = qMin(refresh, pass.seconds > 0 ? double(pass.delivered) / pass.seconds : 0.0);
    session->disconnectNewFrame(&counter, SLOT(take(zor::session::Frame)));
    window->closeFile();
    return pass;
}

// Recording live at the highest rate into the S-scan, A-scan, C-scan and 3D sheet, 8 s by default, 30 s (or any
// other number) with ZOR_LIVE_SECONDS. Goals: every frame delivered recorded, none lost; each view's pictures per
// second at least 0.9 of the display rate (the frames delivered per second, at most the screen's refresh rate);
// the anonymous memory flat from the second second to the last (rssGrowthMB).
void BM_LiveRecordAtTheHighestRate(benchmark::State& state)
{
    const int seconds =
        qEnvironmentVariableIsSet("ZOR_LIVE_SECONDS") ? qEnvironmentVariableIntValue("ZOR_LIVE_SECONDS") : 8;
    LiveRecordPass pass;
    if (!runPasses(
            state, pass, [&] { return recordLiveAtTheHighestRate(qMax(seconds, 3) * 1000); },
            "the live recording did not run"))
        return;
    state.counters["targetRate"] = pass.targetRate;
    state.counters["delivered/s"] = double(pass.delivered) / pass.seconds;
    state.counters["displayRate"] = pass.displayRate;
    state.counters["acquired"] = double(pass.acquired);
    state.counters["recorded"] = double(pass.recorded);
    state.counters["not_recorded"] = double(pass.acquired - pass.recorded);
    state.counters["lost"] = double(pass.lost);
    double slowest = -1;
    for (int i = 0; i < pass.pictures.size(); ++i) {
        const double share = pass.displayRate > 0 ? double(pass.pictures.at(i)) / pass.seconds / pass.displayRate : 0;
        state.counters[(pass.names.value(i) + QStringLiteral("/display")).toStdString()] = share;
        slowest = slowest < 0 ? share : qMin(slowest, share);
    }
    // The most pictures a second the renderer allows the 3D cell, and its paints against that.
    const int first3d = pass.pictures.size() - pass.renderMs.size();
    for (int i = 0; i < pass.renderMs.size(); ++i) {
        const double ceiling = pass.renderMs.at(i) > 0 ? 1000.0 / pass.renderMs.at(i) : 0.0;
        state.counters["3D renderMs"] = pass.renderMs.at(i);
        state.counters["3D paints/display"] =
            pass.displayRate > 0 ? double(pass.paints3d.value(i)) / pass.seconds / pass.displayRate : 0;
        state.counters["3D/renderCeiling"] =
            ceiling > 0 ? double(pass.pictures.value(first3d + i)) / pass.seconds / qMin(ceiling, pass.displayRate) : 0;
    }
    state.counters["views"] = pass.pictures.size();
    state.counters["slowestView/display"] = qMax(slowest, 0.0);
    if (pass.rssKb.size() >= 2) {
        state.counters["rssGrowthMB"] = double(pass.rssKb.last() - pass.rssKb.at(1)) / 1024.0;
        std::fprintf(stderr, "RssAnon each second (MB):");
        for (qint64 kb : pass.rssKb)
            std::fprintf(stderr, " %.1f", double(kb) / 1024.0);
        std::fprintf(stderr, "\n");
    }
}

// Save As of the long recording from the real window, each time to a new name beside it (the one saved before is
// removed once the file shown has moved on); x_copy is its time over copying the same bytes with QFile::copy,
// timed after it (goal: within 1.5x).
void BM_SaveAsLongRecording(benchmark::State& state)
{
    if (!requireRecording(state))
        return;
    QTemporaryDir dir(QFileInfo(LongRecording::instance().dataPath()).absolutePath() + QStringLiteral("/saveXXXXXX"));
    if (!dir.isValid()) {
        state.SkipWithError("no folder for the saved copies");
        return;
    }
    PictureCounter counter;
    ZentrelMainWindow* window = openLongRecordingWindow(state, counter);
    if (!window)
        return;
    int saved = 0;
    QString previous;
    double saveSeconds = 0;
    for (auto _ : state) {
        const QString target = dir.filePath(QStringLiteral("saved%1.duzozi").arg(saved++));
        QElapsedTimer saving;
        saving.start();
        if (!window->saveFileTo(QFileInfo(target), window->fileId())) {
            state.SkipWithError("the Save As failed");
            break;
        }
        saveSeconds += double(saving.nsecsElapsed()) * 1e-9;
        state.PauseTiming();
        if (!previous.isEmpty())
            QFile::remove(previous);
        previous = target;
        state.ResumeTiming();
    }
    closeEverything();
    if (state.iterations() > 0 && saveSeconds > 0 && !previous.isEmpty()) {
        const QString copy = dir.filePath(QStringLiteral("copy.duzozi"));
        QElapsedTimer copying;
        copying.start();
        const bool copied = QFile::copy(previous, copy);
        const double copySeconds = double(copying.nsecsElapsed()) * 1e-9;
        QFile::remove(copy);
        const double perSave = saveSeconds / double(state.iterations());
        state.counters["fileMB"] = double(QFileInfo(previous).size()) / 1048576.0;
        state.counters["save_ms"] = perSave * 1e3;
        if (copied)
            state.counters["x_copy"] = perSave / copySeconds;
    }
}

// Times how long a change takes to reach the views of a window: from the change to the last new picture of a view
// (or paint of one), once no rendering thread is busy and nothing came for a while (that quiet tail is not counted).
// Woken by the views' own updates and a timer, never by polling.
class SheetSettle : public QObject
{
public:
    explicit SheetSettle(QWidget* window)
        : m_window(window)
    {
        m_quiet.setSingleShot(true);
        m_deadline.setSingleShot(true);
        connect(&m_quiet, &QTimer::timeout, this, [this] {
            if (settled())
                m_wait.quit();
            else
                m_quiet.start(quietMs);
        });
        connect(&m_deadline, &QTimer::timeout, this, [this] {
            m_timedOut = true;
            m_wait.quit();
        });
        qApp->installEventFilter(this);
    }
    ~SheetSettle() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A view's new picture reaches the GUI thread as the queued update its rendering thread sends (the blit
        // that follows is measured by the whole-window repaint); a view drawn by the GUI thread alone is painted.
        if ((event->type() == QEvent::Paint || event->type() == QEvent::MetaCall) && m_clock.isValid())
            if (auto* widget = qobject_cast<HViewWidget*>(watched); widget && widget->window() == m_window) {
                m_lastPaintNs = m_clock.nsecsElapsed();
                m_painted.insert(widget);
                m_quiet.start(quietMs);
            }
        return false;
    }

    // Runs `change`, then the event loop until the views are settled: every widget of `mustPaint` (at least one
    // view when empty) painted, no rendering thread busy, no paint for a while. The seconds from the change to the
    // last view's paint; negative when that took more than 5 s.
    double time(const std::function<void()>& change, const QList<HViewWidget*>& mustPaint = {})
    {
        m_mustPaint = mustPaint;
        m_painted.clear();
        m_timedOut = false;
        m_lastPaintNs = -1;
        m_clock.start();
        change();
        m_quiet.start(quietMs);
        m_deadline.start(5000);
        m_wait.exec();
        m_quiet.stop();
        m_deadline.stop();
        m_clock.invalidate();
        return m_timedOut || m_lastPaintNs < 0 ? -1.0 : double(m_lastPaintNs) * 1e-9;
    }
    // The view widgets painted during the last change.
    int paintedViews() const { return m_painted.size(); }

private:
    static constexpr int quietMs = 40;

    bool settled() const
    {
        if (m_painted.isEmpty() || anyRendering())
            return false;
        for (HViewWidget* widget : m_mustPaint)
            if (!m_painted.contains(widget))
                return false;
        return true;
    }

    bool anyRendering() const
    {
        for (HViewWidget* widget : m_window->findChildren<HViewWidget*>())
            if (widget->view() && widget->view()->isRendering())
                return true;
        return false;
    }

    QWidget* m_window;
    QEventLoop m_wait;
    QTimer m_quiet;
    QTimer m_deadline;
    QElapsedTimer m_clock;
    qint64 m_lastPaintNs = -1;
    bool m_timedOut = false;
    QSet<QWidget*> m_painted;
    QList<HViewWidget*> m_mustPaint;
};

// The built-in sample open in the real window, in a copy of its own, its views drawn once.
class OpenedSampleSheet
{
public:
    OpenedSampleSheet()
    {
        const QString copy = m_dir.filePath(QStringLiteral("plate.duzozi"));
        if (!m_dir.isValid() || !QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi"), copy))
            return;
        m_window = ZentrelMainWindowContainer::instance()->createMainWindow();
        m_window->resize(1280, 960);
        m_window->show();
        QCoreApplication::processEvents();
        PictureCounter counter;
        if (!m_window->openFile(copy) || !counter.waitUntilAllShown(m_window, 20000))
            return;
        // Whatever the opening left to do, outside the measurements.
        spinUntil([] { return false; }, 300);
        m_ok = true;
    }
    ~OpenedSampleSheet() { closeEverything(); }
    OpenedSampleSheet(const OpenedSampleSheet&) = delete;
    OpenedSampleSheet& operator=(const OpenedSampleSheet&) = delete;

    bool isOpen() const { return m_ok; }
    ZentrelMainWindow* window() const { return m_window; }
    QList<HViewWidget*> views() const
    {
        QList<HViewWidget*> widgets;
        for (HViewWidget* widget : m_window->findChildren<HViewWidget*>())
            if (widget->view())
                widgets.append(widget);
        return widgets;
    }
    template <typename View>
    HViewWidget* viewOf() const
    {
        for (HViewWidget* widget : views())
            if (dynamic_cast<View*>(widget->view()))
                return widget;
        return nullptr;
    }
    // The first analysis bar of a cursor over one of the axes.
    AnalysisBarCursor* barOver(std::initializer_list<zor::enums::Axis::E> axes) const
    {
        for (AnalysisBarCursor* bar : m_window->findChildren<AnalysisBarCursor*>())
            for (zor::enums::Axis::E axis : axes)
                if (bar->descriptor().axis == axis && bar->isVisibleTo(m_window))
                    return bar;
        return nullptr;
    }
    zor::config::Scan* scan() const
    {
        zor::param::Transaction guard;
        auto* file = dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->findChild(m_window->fileId()));
        if (!file || file->config().scans().children().isEmpty())
            return nullptr;
        return static_cast<zor::config::Scan*>(file->config().scans().children().first());
    }

private:
    QTemporaryDir m_dir;
    ZentrelMainWindow* m_window = nullptr;
    bool m_ok = false;
};

// The sample's gate G1 of the long recording's sheet, both ends moved along the sound path as its view cursor writes
// them while dragged.
struct DraggedGate
{
    zor::session::Cursor* gate = nullptr;
    double start = 0;
    double stop = 0;

    explicit DraggedGate(const QString& fileId)
    {
        zor::param::Transaction guard;
        auto* file = dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->findChild(fileId));
        auto* session = file ? dynamic_cast<zor::session::Session*>(&file->session()) : nullptr;
        if (!session)
            return;
        for (zor::param::Param* child : session->cursors.children())
            if (auto* cursor = dynamic_cast<zor::session::Cursor*>(child);
                cursor && cursor->shortName.get().value() == QLatin1String("G1") && cursor->pointQty.get().value() == 2)
                gate = cursor;
        if (gate) {
            start = gate->point[0u]->metalPathLeaf().get().value();
            stop = gate->point[1u]->metalPathLeaf().get().value();
        }
    }
    // One step of the drag, `by` along the sound path from where it started.
    void moveBy(double by)
    {
        zor::param::Transaction guard;
        gate->point[1u]->metalPathLeaf().setValue(zor::datatype::TravelLength(stop + by));
        gate->point[0u]->metalPathLeaf().setValue(zor::datatype::TravelLength(start + by));
        guard.validateAndCommitOrCancel();
    }
};

// The gate drag's yardstick: every byte of every frame, as the benchmark maps them itself, summed as 64-bit words,
// the frames cut into one range per thread of the pass pool, as the C-scan's pass cuts them.
quint64 plainSumOnPassThreads(const MappedFrames& mapped, zor::datasource::PassPool& pool)
{
    return sumFramesOnPassThreads(mapped, longFrameQty, pool);
}

// The application's pass pool with range(0) threads (0: the machine's cores) while it lives, then as it was.
class PassThreads
{
public:
    explicit PassThreads(const benchmark::State& state)
        : m_pool(zor::datasource::PassPool::installed())
        , m_before(m_pool ? m_pool->threadCount() : 0)
    {
        if (m_pool)
            m_pool->setThreadCount(int(state.range(0)));
    }
    ~PassThreads()
    {
        if (m_pool)
            m_pool->setThreadCount(m_before);
    }
    PassThreads(const PassThreads&) = delete;
    PassThreads& operator=(const PassThreads&) = delete;

    zor::datasource::PassPool* pool() const { return m_pool; }
    int count() const { return m_pool ? m_pool->threadCount() : 1; }

private:
    zor::datasource::PassPool* m_pool;
    int m_before;
};

// The long recording made and the application's pass pool installed; the benchmark skipped otherwise.
bool requireRecordingAndPool(benchmark::State& state, const PassThreads& threads)
{
    if (!requireRecording(state))
        return false;
    if (!threads.pool())
        state.SkipWithError("no pass pool installed");
    return threads.pool() != nullptr;
}

// A gate dragged on the A-scan of the long recording, the C-scan's pass on range(0) threads of the application's
// pass pool (0: the machine's cores): each step's own time in the GUI thread (the drag must never wait for the
// C-scan), the time until the C-scan shows the gate's new place (the iteration's time; x_plain_sum sets it against
// the plain sum on as many threads, the goal is 3 at most), and how many C-scan pictures ten quick steps cost (the
// newest request wins: one or two, not ten). Beside them, timed after the drag, the plain sum's milliseconds on the
// pass's threads and on one thread, and the container's read of the same frames on the pass's threads.
// Measured (15 threads, load 10-23, two builds alternated on one kept file): with every frame read into memory of
// its own under the container's lock, 153-173 ms on 15 threads and 126-129 ms on one; with the frames mapped and
// read in batches, 25-38 ms (x_plain_sum 2.0-2.2) and 70-90 ms (1.8-1.9). The C-scan pass on one thread went from
// 122-128 ms to 72-75 ms (x_plain_sum 1.9-2.2).
void BM_GateDragOnLongRecording(benchmark::State& state)
{
    const PassThreads threads(state);
    if (!requireRecordingAndPool(state, threads))
        return;
    PictureCounter counter;
    ZentrelMainWindow* window = openLongRecordingWindow(state, counter);
    if (!window)
        return;
    spinUntil([] { return false; }, 300);
    DraggedGate drag(window->fileId());
    HViewWidget* map = nullptr;
    for (HViewWidget* widget : window->findChildren<HViewWidget*>())
        if (dynamic_cast<HCScan*>(widget->view()))
            map = widget;
    if (!drag.gate || !map) {
        state.SkipWithError("the long file's sheet has no gate G1 or no C-scan");
        closeEverything();
        return;
    }
    SheetSettle settle(window);
    double stepSeconds = 0;
    double pictureSeconds = 0;
    int steps = 0;
    for (auto _ : state) {
        const double by = steps % 2 == 0 ? 0.5 : 0.0;
        QElapsedTimer step;
        const double picture = settle.time(
            [&] {
                step.start();
                drag.moveBy(by);
                stepSeconds += double(step.nsecsElapsed()) * 1e-9;
            },
            {map});
        ++steps;
        if (picture < 0) {
            state.SkipWithError("the C-scan did not show the moved gate within 5 s");
            break;
        }
        state.SetIterationTime(picture);
        pictureSeconds += picture;
    }
    // Ten steps at once, then the pictures the C-scan drew for them.
    qint64 before = counter.pictures.value(map);
    settle.time(
        [&] {
            for (int i = 1; i <= 10; ++i)
                drag.moveBy(0.05 * i);
        },
        {map});
    const qint64 tenStepPictures = counter.pictures.value(map) - before;
    drag.moveBy(0.0);
    settle.time([] {}, {map});
    closeEverything();
    if (steps == 0)
        return;
    zor::Storage storage(LongRecording::instance().dataPath(), zor::Storage::ReadOnly);
    const std::unique_ptr<MappedFrames> mapped = mapLongRecording(state, storage);
    if (!mapped)
        return;
    const auto timedMs = [](const std::function<quint64()>& sum) {
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(sum());
        return double(clock.nsecsElapsed()) * 1e-6;
    };
    state.counters["threads"] = threads.count();
    state.counters["step_ms"] = stepSeconds / steps * 1e3;
    state.counters["cscan_ms"] = pictureSeconds / steps * 1e3;
    // Twice each, the second counted: the first maps the pages.
    for (int round = 0; round < 2; ++round) {
        state.counters["sum_ms"] = timedMs([&] { return plainSumOnPassThreads(*mapped, *threads.pool()); });
        state.counters["sum1_ms"] = timedMs([&] { return plainSum(*mapped); });
        state.counters["storage_sum_ms"] =
            timedMs([&] { return storageSumOnPassThreads(storage, longFrameQty, *threads.pool()); });
    }
    state.counters["pictures_for_10_steps"] = double(tenStepPictures);
}

// The yardstick of the gate drag: the plain sum over every frame on range(0) threads of the pass pool.
void BM_PlainSumOnPassThreads(benchmark::State& state)
{
    const PassThreads threads(state);
    if (!requireRecordingAndPool(state, threads))
        return;
    zor::Storage storage(LongRecording::instance().dataPath(), zor::Storage::ReadOnly);
    const std::unique_ptr<MappedFrames> mapped = mapLongRecording(state, storage);
    if (!mapped)
        return;
    quint64 sum = 0;
    for (auto _ : state)
        sum += plainSumOnPassThreads(*mapped, *threads.pool());
    benchmark::DoNotOptimize(sum);
    state.counters["threads"] = threads.count();
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()) * longFrameQty, benchmark::Counter::kIsRate);
}

// One repaint of a widget and all it holds, as an expose or a dock change asks for, into the window's backing store.
void repaintWholeWindow(QWidget* widget)
{
    widget->repaint();
}

// What a change cost, per iteration: the settle times' mean and worst in milliseconds and the views painted
// (at least), beside a whole-window repaint of the same sheet timed after it.
void reportSettle(benchmark::State& state, const std::vector<double>& seconds, int views, int painted, QWidget* window)
{
    if (seconds.empty())
        return;
    double sum = 0;
    double worst = 0;
    for (double s : seconds) {
        sum += s;
        worst = std::max(worst, s);
    }
    const double mean = sum / double(seconds.size());
    QElapsedTimer repaint;
    repaint.start();
    int repaints = 0;
    do {
        repaintWholeWindow(window);
        ++repaints;
    } while (repaints < 5 || repaint.nsecsElapsed() < 50'000'000);
    const double repaintSeconds = double(repaint.nsecsElapsed()) * 1e-9 / repaints;
    state.counters["mean_ms"] = mean * 1e3;
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["views"] = views;
    state.counters["painted_views"] = painted;
    state.counters["x_repaint"] = repaintSeconds > 0 ? mean / repaintSeconds : 0.0;
}

// Times `change(i)` for every iteration on the opened sample's sheet, `views` of whose views must paint.
template <typename Change>
void timeSheetChanges(benchmark::State& state, OpenedSampleSheet& sheet, Change&& change,
                      const QList<HViewWidget*>& mustPaint)
{
    SheetSettle settle(sheet.window());
    std::vector<double> seconds;
    int painted = 0;
    int i = 0;
    for (auto _ : state) {
        const double s = settle.time([&] { change(i++); }, mustPaint);
        if (s < 0) {
            state.SkipWithError("the views were not all painted within 5 s");
            return;
        }
        painted = settle.paintedViews();
        state.SetIterationTime(s);
        seconds.push_back(s);
    }
    reportSettle(state, seconds, sheet.views().size(), painted, sheet.window());
}

// The sectorial view of the opened sheet, focused; null, with the benchmark skipped, without one.
HViewWidget* focusedSectorial(benchmark::State& state, const OpenedSampleSheet& sheet)
{
    HViewWidget* fan = sheet.isOpen() ? sheet.viewOf<zor::view::HSLScan>() : nullptr;
    if (!fan) {
        state.SkipWithError("the sample's sheet has no sectorial view");
        return nullptr;
    }
    fan->setFocus();
    return fan;
}

// One key step, back and forth, sent to a view widget as a user presses and releases it.
void keyStep(QWidget* widget, int i)
{
    const int key = i % 2 == 0 ? Qt::Key_Right : Qt::Key_Left;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

// The frame stepped back and forth by a key step on the C-scan: the sectorial view and the A-scan show the new frame
// (goal 16 ms).
void BM_SheetFrameStep(benchmark::State& state)
{
    OpenedSampleSheet sheet;
    HViewWidget* map = sheet.isOpen() ? sheet.viewOf<HCScan>() : nullptr;
    HViewWidget* fan = sheet.isOpen() ? sheet.viewOf<zor::view::HSLScan>() : nullptr;
    if (!map || !fan) {
        state.SkipWithError("the sample's sheet has no C-scan or no sectorial view");
        return;
    }
    map->setFocus();
    timeSheetChanges(state, sheet, [&](int i) { keyStep(map, i); }, {fan});
}

// The sectorial view's cursor moved by one key step, back and forth: its readings and the views that follow it
// (goal 16 ms).
void BM_SheetCursorKeyStep(benchmark::State& state)
{
    OpenedSampleSheet sheet;
    HViewWidget* fan = focusedSectorial(state, sheet);
    if (!fan)
        return;
    timeSheetChanges(state, sheet, [&](int i) { keyStep(fan, i); }, {fan});
}

// The scan's software gain changed by 1 dB and back in analysis: the sheet redrawn (goal 16 ms).
void BM_SheetGainChange(benchmark::State& state)
{
    OpenedSampleSheet sheet;
    zor::config::Scan* scan = sheet.isOpen() ? sheet.scan() : nullptr;
    if (!scan) {
        state.SkipWithError("the sample did not open");
        return;
    }
    double base = 0;
    {
        zor::param::Transaction guard;
        base = scan->softwareGain.get().value();
    }
    timeSheetChanges(
        state, sheet,
        [&](int i) {
            zor::param::Transaction guard;
            scan->softwareGain.setValue(zor::datatype::Gain(i % 2 == 0 ? base + 1.0 : base));
            guard.validateAndCommitOrCancel();
        },
        sheet.views());
}

// The sectorial view's frame resized and the view zoomed one step: the first new picture (goal 2 frame periods).
void BM_SheetSectorialResize(benchmark::State& state)
{
    OpenedSampleSheet sheet;
    HViewWidget* fan = focusedSectorial(state, sheet);
    if (!fan)
        return;
    const QSize size = sheet.window()->size();
    timeSheetChanges(state, sheet, [&](int i) { sheet.window()->resize(i % 2 == 0 ? size - QSize(80, 60) : size); },
                     {fan});
}

void BM_SheetSectorialZoom(benchmark::State& state)
{
    OpenedSampleSheet sheet;
    HViewWidget* fan = focusedSectorial(state, sheet);
    if (!fan)
        return;
    timeSheetChanges(state, sheet,
                     [&](int i) {
                         QKeyEvent press(QEvent::KeyPress, i % 2 == 0 ? Qt::Key_Plus : Qt::Key_Minus,
                                         Qt::ControlModifier);
                         QCoreApplication::sendEvent(fan, &press);
                     },
                     {fan});
}

// A repaint of the sample's sheet beside blitting its views' pictures, already grabbed, into a picture of the
// repainted area (goal: within 2x); the argument: 0 the whole window, 1 the sheet's tab alone (the window's tool
// bars, docks and their texts are most of the whole window's time).
void BM_SheetWholeWindowRepaint(benchmark::State& state)
{
    OpenedSampleSheet sheet;
    if (!sheet.isOpen()) {
        state.SkipWithError("the sample did not open");
        return;
    }
    QWidget* area =
        state.range(0) == 0 ? static_cast<QWidget*>(sheet.window()) : sheet.window()->tabWidget()->currentWidget();
    if (!area) {
        state.SkipWithError("the window shows no sheet");
        return;
    }
    QList<QPair<QPoint, QImage>> pictures;
    for (HViewWidget* widget : sheet.views())
        pictures.append({widget->mapTo(sheet.window(), QPoint(0, 0)), widget->grab().toImage()});
    QImage target(sheet.window()->size(), QImage::Format_RGB32);
    const auto blit = [&] {
        QPainter painter(&target);
        for (const auto& picture : qAsConst(pictures))
            painter.drawImage(picture.first, picture.second);
    };
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state)
        repaintWholeWindow(area);
    ratio.report("blit", blit);
    state.counters["views"] = pictures.size();
}

// The sample's C-scan exported to CSV as its context menu does (the whole document: header, axes, every value),
// beside writing the numbers of the same slices with one fprintf each (goal: within 3x).
void BM_SampleCScanCsvExport(benchmark::State& state)
{
    OpenedSampleSheet sheet;
    HViewWidget* widget = sheet.isOpen() ? sheet.viewOf<HCScan>() : nullptr;
    if (!widget) {
        state.SkipWithError("the sample's sheet has no C-scan");
        return;
    }
    auto* cscan = static_cast<HCScan*>(widget->view());
    const zor::datasource::SliceList slices = cscan->storedSliceList().list;
    QTemporaryDir dir;
    const QString exported = dir.filePath(QStringLiteral("cscan.csv"));
    const QByteArray yardstickName = dir.filePath(QStringLiteral("cscan-yardstick.csv")).toLocal8Bit();
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state)
        cscan->exportToCSV(exported);
    ratio.report("fprintf", [&] {
        FILE* out = std::fopen(yardstickName.constData(), "w");
        if (!out)
            return;
        for (int k = 0; k < slices.slices.size(); ++k) {
            const zor::datasource::Slice& slice = slices.slices.at(k);
            std::fprintf(out, "%d", k);
            for (quint32 i = 0; i < slice.count(); ++i) {
                // A cell without data is empty, as in the export.
                const qint16 sample = slice.at(i);
                if (sample > 32752)
                    std::fputc(',', out);
                else
                    std::fprintf(out, ",%g", double(float(sample) * 200.0f / 32752.0f));
            }
            std::fputc('\n', out);
        }
        std::fclose(out);
    });
    QFile file(exported);
    state.counters["rows"] = file.open(QIODevice::ReadOnly) ? double(file.readAll().count('\n')) : 0.0;
    state.counters["slices"] = slices.slices.size();
    // Both files hold the same numbers: their sizes say so.
    state.counters["kB"] = double(QFileInfo(exported).size()) / 1024.0;
    state.counters["yardstick_kB"] = double(QFileInfo(QString::fromLocal8Bit(yardstickName)).size()) / 1024.0;
}

// The merged C-scan of the long recording, its view on a frame of its own (500 x 400) over the loaded file.
class MergedCScanOfLongRecording
{
public:
    MergedCScanOfLongRecording()
    {
        {
            zor::param::Transaction guard;
            m_file = new zor::config::File(zor::config::FileList::instance(), QStringLiteral("mergedExport"));
        }
        try {
            m_file->load(LongRecording::instance().dataPath(), true);
        } catch (const zor::Exception& e) {
            m_error = e.message();
            return;
        }
        StViewInfo info;
        info.className = QStringLiteral("HViewFrame");
        info.subType = 36;
        info.scanId = 0;
        info.configName = m_file->objectName();
        m_frame = std::make_unique<HViewFrame>();
        m_frame->loadViewInfo(&info, StLayoutContext());
        m_frame->resize(500, 400);
        m_frame->show();
        QCoreApplication::processEvents();
        m_view = dynamic_cast<HMergedCScan*>(m_frame->view());
        if (!m_view) {
            m_error = QStringLiteral("no merged C-scan");
            return;
        }
        if (!liveUserState(m_file, zor::enums::UserState::PLAY)) {
            m_error = QStringLiteral("the file does not play");
            return;
        }
        m_view->resumeDrawing();
        m_view->updateParamSysState();
        QCoreApplication::processEvents();
        m_view->applyPendingResize();
        // The picture's own pass over the file, outside the measurements.
        spinUntil([] { return false; }, 1500);
    }
    ~MergedCScanOfLongRecording()
    {
        m_frame.reset();
        QCoreApplication::processEvents();
        zor::param::Transaction guard;
        zor::config::FileList::instance()->removeChild(m_file);
    }
    MergedCScanOfLongRecording(const MergedCScanOfLongRecording&) = delete;
    MergedCScanOfLongRecording& operator=(const MergedCScanOfLongRecording&) = delete;

    const QString& error() const { return m_error; }
    HMergedCScan* view() const { return m_error.isEmpty() ? m_view : nullptr; }

private:
    zor::config::File* m_file = nullptr;
    std::unique_ptr<HViewFrame> m_frame;
    HMergedCScan* m_view = nullptr;
    QString m_error;
};

// A CSV document's cells: each a number or a text (empty for a cell without data).
struct CsvCell
{
    bool number = false;
    double value = 0.0;
    QByteArray text;
};

QVector<QVector<CsvCell>> csvCells(const QString& path)
{
    QVector<QVector<CsvCell>> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    for (const QByteArray& line : file.readAll().split('\n')) {
        QVector<CsvCell> row;
        for (const QByteArray& text : line.split(',')) {
            CsvCell cell;
            cell.value = text.toDouble(&cell.number);
            if (!cell.number)
                cell.text = text;
            row.append(cell);
        }
        rows.append(row);
    }
    // The last line break leaves an empty line after it.
    if (!rows.isEmpty() && rows.last().size() == 1 && rows.last().first().text.isEmpty())
        rows.removeLast();
    return rows;
}

// The merged C-scan's CSV export of the long recording as its menu runs it (its own pass at one cell per beam,
// then the document), beside the same pass in the bench's steps followed by writing the exported document again
// with one fprintf a number (x_pass_fprintf; the goal is 2 at most).
// Measured (20,001 rows, 640,034 numbers, 5.2 MB; 5 repetitions interleaved, load 14-30): 243-504 ms,
// x_pass_fprintf 0.95-2.05, median 1.20-1.46.
void BM_MergedCScanCsvExportOfLongRecording(benchmark::State& state)
{
    if (!requireRecording(state))
        return;
    MergedCScanOfLongRecording merged;
    HMergedCScan* view = merged.view();
    if (!view) {
        state.SkipWithError(qPrintable(merged.error()));
        return;
    }
    zor::Storage storage(LongRecording::instance().dataPath(), zor::Storage::ReadOnly);
    const zor::Storage::Frame first = storage.readFrame(0);
    const quint32 beams =
        zor::hcl::ScanHeader(
            zor::hcl::FrameData(reinterpret_cast<const uchar*>(first.constData()), first.size()).data())
            .beamCount();
    CScanPass pass(&storage, true, beams);
    QTemporaryDir dir;
    const QString exported = dir.filePath(QStringLiteral("merged.csv"));
    const QByteArray yardstickName = dir.filePath(QStringLiteral("merged-yardstick.csv")).toLocal8Bit();
    view->exportToCSV(exported);
    const QVector<QVector<CsvCell>> document = csvCells(exported);
    if (document.isEmpty()) {
        state.SkipWithError("the merged export wrote nothing");
        return;
    }
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state)
        view->exportToCSV(exported);
    ratio.report("pass_fprintf", [&] {
        pass.run();
        FILE* out = std::fopen(yardstickName.constData(), "w");
        if (!out)
            return;
        for (const QVector<CsvCell>& row : document) {
            for (int c = 0; c < row.size(); ++c) {
                if (c > 0)
                    std::fputc(',', out);
                const CsvCell& cell = row.at(c);
                if (cell.number)
                    std::fprintf(out, "%g", cell.value);
                else
                    std::fputs(cell.text.constData(), out);
            }
            std::fputc('\n', out);
        }
        std::fclose(out);
    });
    qint64 numbers = 0;
    for (const QVector<CsvCell>& row : document)
        numbers += std::count_if(row.cbegin(), row.cend(), [](const CsvCell& cell) { return cell.number; });
    state.counters["rows"] = document.size();
    state.counters["numbers"] = double(numbers);
    state.counters["slices"] = pass.sliceList().slices.size();
    // Both files hold the same document: their sizes say so.
    state.counters["kB"] = double(QFileInfo(exported).size()) / 1024.0;
    state.counters["yardstick_kB"] = double(QFileInfo(QString::fromLocal8Bit(yardstickName)).size()) / 1024.0;
}

// The views' exports' check of the frames they cover, over the long recording's 20,000 frames (none damaged):
// batches read in place, only the headers walked, beside a readFrame and a form check a frame, as the exports read
// them before (x_read_each; the goal is well below 1).
// Measured (20,000 frames of 16.6 KB, load 9-13): 0.52-0.60 ms, x_read_each 0.046-0.053 (the former way about 11 ms,
// an fstat and a lookup under the lock a frame).
void BM_DamagedFrameCheckOverLongRecording(benchmark::State& state)
{
    if (!requireRecording(state))
        return;
    const zor::Storage storage(LongRecording::instance().dataPath(), zor::Storage::ReadOnly);
    qint64 found = 0;
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state)
        found += zor::hcl::firstDamagedFrame(storage, 0, std::numeric_limits<quint64>::max());
    ratio.report("read_each", [&] {
        QList<quint64> ids = storage.frameIds();
        std::sort(ids.begin(), ids.end());
        for (const quint64 id : ids) {
            const zor::Storage::Frame frame = storage.readFrame(id);
            if (!frame.isEmpty() &&
                !zor::hcl::FrameData(reinterpret_cast<const uchar*>(frame.constData()), frame.size()).hasRecordForm())
                break;
        }
    });
    benchmark::DoNotOptimize(found);
    state.counters["damaged"] = double(found) / double(std::max<qint64>(state.iterations(), 1));
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()) * longFrameQty, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_OpenLongRecordingToFirstViews)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_OpenLargeRecordingToFirstViews)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenLongRecordingIndexAndFirstFrames)
    ->Unit(benchmark::kMillisecond)
    ->Arg(1)
    ->Arg(longFrameQty)
    ->UseRealTime();
BENCHMARK(BM_CScanPassOverLongRecording)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainSumOverLongRecording)->Unit(benchmark::kMillisecond)->UseRealTime();
ZOR_BENCH_YARDSTICK(BM_CScanPassOverLongRecording, BM_PlainSumOverLongRecording, "plain_sum");
// 400 pixels of a view over one pass and over a three-line raster (travel 20 mm), against a cell a beam for both.
BENCHMARK(BM_MergedCScanPassOverLongRecording)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ArgNames({"cells", "travel"})
    ->Args({400, 0})
    ->Args({0, 0})
    ->Args({400, 20})
    ->Args({0, 20});
BENCHMARK(BM_CScanPassAgainstPlainSum)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_GateDragOnLongRecording)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1);
BENCHMARK(BM_PlainSumOnPassThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->ArgName("threads")->Arg(0)->Arg(1);
ZOR_BENCH_YARDSTICK(BM_GateDragOnLongRecording, BM_PlainSumOnPassThreads, "plain_sum");
BENCHMARK(BM_SaveAsLongRecording)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SheetFrameStep)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);
BENCHMARK(BM_SheetCursorKeyStep)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);
BENCHMARK(BM_SheetGainChange)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_SheetSectorialResize)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_SheetSectorialZoom)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_SheetWholeWindowRepaint)->Unit(benchmark::kMillisecond)->ArgName("sheetOnly")->Arg(0)->Arg(1);
BENCHMARK(BM_LiveEmulatorAlone)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->ArgName("timeBased")
    ->Arg(0)
    ->Arg(1);
BENCHMARK(BM_LiveIntoTheSampleSheet)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->ArgName("timeBased")
    ->Arg(0)
    ->Arg(1);
BENCHMARK(BM_LiveIntoScrollingViews)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_LiveUnpaced)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_SampleCScanCsvExport)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MergedCScanCsvExportOfLongRecording)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_DamagedFrameCheckOverLongRecording)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LiveRecordAtTheHighestRate)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_RecordWithASlowReceiver)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->ArgName("slowMs")
    ->Arg(0)
    ->Arg(40);

} // namespace

int main(int argc, char** argv)
{
    zor::QtFillPath::choose(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A home of the run's own: settings, files folder and the single-instance lock never meet the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    // The 3D cells' surfaces as the program's own start makes them.
    zor::app::prepareOpenGl();
    QApplication app(argc, argv);
    // The C-scan's passes on the threads of one pool, as the program's start makes it.
    zor::datasource::PassPool passPool;
    zor::datasource::PassPool::install(&passPool);
    zor::app::setIdentity();
    zor::app::enterMyFilesPath();
    zor::app::initialise();
    const BenchMessages messages;
    benchmark::Initialize(&argc, argv);
    zor::bench::runSpecifiedBenchmarksWithRatios();
    closeEverything();
    LongRecording::release();
    zor::app::shutDown();
    return 0;
}

#include "SampleBench.moc"
