#include "fuzz/ViewRecordInput.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "fuzz/ConfigTree.h"
#include "layout/core/LayoutItemFactory.h"
#include "layout/doc/StViewInfo.h"
#include "layout/items/LayoutItemSummary.h"
#include "param/Transaction.h"
#include "param/xml/XmlInputGuard.h"
#include "ptwutils/lib/Exception.h"
#include "session/RegisterClasses.h"
#include "session/Session.h"
#include "views/class/HViewFactory.h"
#include "views/class/HViewFrame.h"
#include "views/class/TestView.h"

#include <QApplication>
#include <QByteArray>
#include <QDomDocument>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <memory>

namespace zor::fuzz {

namespace {

const QString recordFileKey = QStringLiteral("viewRecordFuzz");

session::Session* recordSession()
{
    static session::Session* owner = nullptr;
    if (owner)
        return owner;
    session::registerClasses();
    ensureConfigTree();
    param::Transaction guard;
    auto* file = new config::File(config::FileList::instance(), recordFileKey, QString());
    config::Config& config = file->config();
    while (!config.scans().children().isEmpty())
        config.scans().removeChild();
    config.probes().addNamedChild(QStringLiteral("probe"), QStringLiteral("config::Probe1d"));
    config.scans().addNamedChild(QStringLiteral("scan"), QStringLiteral("config::SScan"));
    guard.validateAndCommitOrCancel();
    // Every commit touching the configuration would otherwise walk it for a newer stamp and take a document of it
    // for the undo history, which no record reads.
    param::Transaction::suspendUndoOnBranch(&config, true, false);
    owner = dynamic_cast<session::Session*>(&file->session());
    return owner;
}

std::pair<int, int> sessionCounts(session::Session* session)
{
    param::Transaction guard;
    int views = 0;
    for (param::Param* view : session->views.children())
        views += view->isOnDeathRow() ? 0 : 1;
    int cursors = 0;
    for (param::Param* cursor : session->cursors.children())
        cursors += cursor->isOnDeathRow() ? 0 : 1;
    return {views, cursors};
}

} // namespace

namespace {

// The types whose class is not built get a test view while the record loads, as they will once it is; the others
// their own class.
class TestViewsForEveryRow
{
public:
    TestViewsForEveryRow()
    {
        HViewFactory::setCreatorOverride([](int type, const QString& fileKey, const QString& scan,
                                            const QString& master) -> HView* {
            if (HViewFactory::titleSource(type, 0).isEmpty())
                return nullptr;
            return new views::test::TestView(fileKey, {}, false, type, cursor::Axis(), cursor::Axis(), master, scan);
        });
    }
    ~TestViewsForEveryRow() { HViewFactory::setCreatorOverride(nullptr); }
};

// How much of a record a run reads: the tests' replay shows every view and reads every cursor entry; the fuzzer
// neither paints nor takes more than a few entries, each of which runs the same code while a view's cost grows with
// the square of its cursors, and builds the summary of the bench's file once: no record changes its configuration,
// and the summary's text, built and laid out, is a fifth of a run.
struct Depth
{
    bool show;
    int cursorEntries;
    bool summaryOnce;
};

// The same record loaded into the file summary, which the factory creates by name: it binds to the file it names or
// to none, builds, and saves its own fields over the record's.
const char* checkSummary(StViewInfo& info, const StLayoutContext& context, const Depth& depth)
{
    if (!LayoutItemFactory::isRegistered(QStringLiteral("LayoutItemSummary"))) {
        try {
            LayoutItemFactory::Init();
        } catch (const Exception&) {
            // Initialised already by whoever runs the input.
        }
        LayoutItemFactory::Register<LayoutItemSummary>(QStringLiteral("LayoutItemSummary"));
    }
    std::unique_ptr<LayoutItem> item(LayoutItemFactory::createLayoutItem(QStringLiteral("LayoutItemSummary")));
    auto* summary = qobject_cast<LayoutItemSummary*>(item.get());
    if (!summary)
        return "the factory made no summary";
    info.className = QStringLiteral("LayoutItemSummary");
    summary->loadViewInfo(&info, context);
    static QPointer<config::File> builtFor;
    static QString built;
    if (!depth.summaryOnce || !summary->file() || summary->file() != builtFor) {
        summary->setHtml(summary->buildHtml());
        builtFor = summary->file();
        built = summary->summaryHtml();
    }
    if (summary->file() && built.isEmpty())
        return "a summary bound to a file shows nothing";
    const QString options = info.options.toString();
    summary->saveViewInfo(&info);
    if (info.scanId != 0 || !info.noDataCursor || info.className != QLatin1String("LayoutItemSummary"))
        return "the saved summary record lost its own fields";
    if (info.options.toString() != options)
        return "saving the summary changed the record's options";
    return nullptr;
}

const char* loadRecord(const uint8_t* data, size_t size, const Depth& depth)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || size < 6)
        return nullptr;
    session::Session* session = recordSession();
    if (!session)
        return "no session to load into";

    StViewInfo info;
    info.className = QStringLiteral("HViewFrame");
    info.configName = recordFileKey;
    info.subType = int(data[0]) - 5;
    info.scanId = int(int8_t(data[1]));
    const int flags = data[2];
    info.noDataCursor = flags & 1;
    info.dataCursor = int(int8_t(data[3]));
    info.referenceCursor = int(int8_t(data[4]));
    StLayoutContext context;
    context.liveConfig = flags & 2;
    context.encoderSetup = (flags & 4) ? 1 : 0;
    size_t at = 6;
    const int entries = std::min(int(data[5]), depth.cursorEntries);
    for (int i = 0; i < entries && at + 1 < size; ++i, at += 2) {
        auto* entry = new StCursorInfo;
        entry->type = int(int8_t(data[at]));
        entry->id = int(int8_t(data[at + 1]));
        info.cursors.append(entry);
    }
    if ((flags & 8) && at < size) {
        const QByteArray text(reinterpret_cast<const char*>(data + at), int(size - at));
        param::XmlInputGuard::Problem refusal;
        // The layout reader hands over documents it parsed through the same guard.
        if (param::XmlInputGuard::check(text, &refusal))
            info.options.setContent(text);
    }

    const std::pair<int, int> before = sessionCounts(session);
    const TestViewsForEveryRow views;
    try {
        auto frame = std::make_unique<HViewFrame>();
        frame->resize(160, 120);
        frame->loadViewInfo(&info, context);
        const int mapped = HViewFactory::mapViewTypeToContext(info.subType, context);
        const bool refused = HViewFactory::titleSource(mapped, 0).isEmpty() || info.scanId < -1 || info.scanId > 0;
        if (frame->view() && refused)
            return "a refused record made a view";
        if (!frame->view() && !refused)
            return "an acceptable record made no view";
        if (frame->view()) {
            if (depth.show) {
                frame->show();
                QCoreApplication::processEvents();
            }
            StViewInfo saved;
            frame->saveViewInfo(&saved);
            if (saved.subType != info.subType)
                return "the saved record lost the requested type";
            if (saved.options.isNull())
                return "the saved record has no options";
        }
    } catch (const Exception&) {
        // A record naming no file or scan leaves to the layout tree, which keeps the sheet usable.
    } catch (const std::exception&) {
        return "a standard exception left the load";
    }
    QCoreApplication::processEvents();
    if (sessionCounts(session) != before)
        return "the frame left views or cursors behind";
    if (flags & 16)
        context.configName = recordFileKey;
    return checkSummary(info, context, depth);
}

} // namespace

const char* viewRecordInput(const uint8_t* data, size_t size)
{
    return loadRecord(data, size, Depth{true, 255, false});
}

const char* viewRecordInputQuick(const uint8_t* data, size_t size)
{
    return loadRecord(data, size, Depth{false, 4, true});
}

} // namespace zor::fuzz
