#include "fuzz/ProbeFileInput.h"

#include "commonUI/CommonDialog.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "fuzz/ConfigTree.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace zor::fuzz {

namespace {

const QString probeFuzzFile = QStringLiteral("probeFileFuzz");

// Posted failures are let go at once, so that they never pile up.
class DiscardingPresenter : public gui::MessagePresenter
{
public:
    QObject* activeModalDialog() const override { return nullptr; }
    int present(int, const QString&, const QString&, const QString&) override { return gui::MessageQueue::Ok; }
};

// Clicks Yes on every question box that opens.
class YesAnswerer
{
public:
    YesAnswerer()
    {
        timer.setInterval(1);
        // A modal box blocks the load in an event loop of its own, so the answer has to come from
        // a timer which that loop serves. A box without a Yes button is rejected, or the load
        // would not return.
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                    yes->click();
                else
                    box->reject();
            }
        });
        timer.start();
    }

private:
    QTimer timer;
};

struct ProbeFixture
{
    QString probeName;
    param::ParamDoc original;
};

ProbeFixture& probeFixture()
{
    static ProbeFixture fixture = [] {
        ProbeFixture made;
        param::Transaction guard;
        auto* file = new config::File(config::FileList::instance(), probeFuzzFile, QStringLiteral("arvixplus"));
        config::Config& config = file->config();
        // Both lists are emptied first, so that children().first() below is the probe added here.
        while (!config.scans().children().isEmpty())
            config.scans().removeChild();
        while (!config.probes().children().isEmpty())
            config.probes().removeChild();
        config.probes().addNamedChild(QStringLiteral("probe1"), QStringLiteral("config::ProbeMono"));
        config.scans().addNamedChild(QStringLiteral("scan1"), QStringLiteral("config::Conventional"));
        auto* probe = dynamic_cast<config::Probe*>(config.probes().children().first());
        probe->wedge()->type.setValue(config::WedgeTypeValue(enums::Wedge::Type::ANGULAR));
        guard.validateAndCommitOrCancel();
        made.probeName = probe->objectName();
        // Taken after the commit, so that it holds the angular wedge set above.
        made.original = param::ParamDoc(probe, param::ParamDoc::normal, 0);
        return made;
    }();
    return fixture;
}

} // namespace

const char* probeFileInput(const uint8_t* data, size_t size)
{
    ensureConfigTree();
    static DiscardingPresenter presenter;
    gui::MessagePresenter* const previous = gui::MessageQueue::presenter();
    gui::MessageQueue::setPresenter(&presenter);
    // Used as a scope guard that owns nothing: the pointer is only non-null so that the deleter
    // runs, on every return. Events are processed before the presenter changes back, so that
    // failures still queued reach the discarding one. Declared before the transaction below, it
    // runs after that one has closed.
    const std::unique_ptr<void, std::function<void(void*)>> restore(&presenter, [previous](void*) {
        QCoreApplication::processEvents();
        gui::MessageQueue::setPresenter(previous);
    });
    static QTemporaryDir dir;
    ProbeFixture& fixture = probeFixture();
    const QString path = dir.filePath(QStringLiteral("input.utprobe"));
    {
        // The block closes the file, and so flushes it, before the loads read it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return "the input could not be written to a file";
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    {
        // Lives only for the two loads; its timer is gone before the events below are processed.
        const YesAnswerer answerer;
        (void)gui::CommonDialog::loadProbeFile(path, probeFuzzFile, fixture.probeName);
        (void)gui::CommonDialog::loadWedgeFile(path, probeFuzzFile, fixture.probeName);
    }
    QCoreApplication::processEvents();
    param::Transaction guard;
    auto* file = dynamic_cast<config::File*>(config::FileList::instance()->findChild(probeFuzzFile));
    if (!file)
        return "the file is gone";
    config::ProbeList& probes = file->config().probes();
    // Looked up again by name, so no pointer from before the loads is relied on.
    param::Param* probe = probes.findChild(fixture.probeName);
    if (!probe)
        return "the probe is gone";
    QString reason;
    // Must come before the original is applied, which would hide a bad state left by the loads.
    if (!param::Transaction::Validate(reason))
        return "the configuration does not validate after a load";
    try {
        probes.applyDocToChild(fixture.original, probe);
    } catch (const Exception&) {
        return "the probe could not be put back";
    }
    if (!guard.validateAndCommitOrCancel())
        return "the probe put back does not validate";
    return nullptr;
}

void releaseProbeFileInput()
{
    param::Transaction guard;
    if (param::Param* file = config::FileList::instance()->findChild(probeFuzzFile))
        config::FileList::instance()->removeChild(file);
}

} // namespace zor::fuzz
