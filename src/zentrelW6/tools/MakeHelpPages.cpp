// Writes the help pages of the settings pages: zor_make_help <output folder> <index page> <file>...
// Every configuration or data file is opened, given a view of each kind on each scan and a gate per scan, and every
// row of every settings page of it that names a help page gets that page: the row's name and help text, which hold
// for any file (the window makes the page of a row with its values). The folder receives the pages under their own
// paths and "help.qrc" listing them, for rcc.
#include "commonUI/HelpPage.h"
#include "commonUI/menubuilder/MenuBuilder.h"
#include "commonUI/ModelSortFilter.h"
#include "config/Config.h"
#include "config/ConfigModel.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/model/Model.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/CommitWhole.h"
#include "ptwutils/lib/Exception.h"
#include "sample/SampleProcess.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "session/view/View3dModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSaveFile>

#include <cstdio>
#include <exception>

namespace {

using zor::param::Transaction;

// Help page path -> page, the first row that names it giving it.
using Pages = QMap<QString, QString>;

void collectRows(QAbstractItemModel& model, const QModelIndex& parent, const QString& category, Pages& pages)
{
    if (model.canFetchMore(parent))
        model.fetchMore(parent);
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex row = model.index(r, 0, parent);
        const bool isCategory = row.data(zor::param::Model::MenuCategoryRole).toBool();
        const QString page = row.data(zor::param::Model::HelpFileRole).toString();
        auto* param = row.data(zor::param::Model::ParamRole).value<zor::param::Param*>();
        // A category's help is its own text, not a page.
        const bool isPage = page.endsWith(QLatin1String(".html")) && !page.startsWith(QLatin1Char('<')) &&
                            !page.startsWith(QLatin1Char('/')) && !page.contains(QLatin1String(".."));
        if (param && isPage && !pages.contains(page)) {
            // Rows of several files share a page: it holds what is true of every one of them, the window adds the
            // row's own values.
            zor::gui::HelpRow help;
            help.param = param;
            help.category = isCategory ? QString() : category;
            help.withValues = false;
            Transaction guard;
            pages.insert(page, zor::gui::helpPageHtml(help));
        }
        collectRows(model, row, category.isEmpty() && isCategory && param ? param->uiNameShort() : category, pages);
    }
}

void collectPage(const QString& fileId, const QStringList& entries, Pages& pages)
{
    // Pages of file-relative entries take the file as their root, as the tool box shows them.
    const QString first = entries.value(0);
    const bool fromRoot = first.startsWith(QLatin1String("files/")) || first.startsWith(QLatin1String("prefs/"));
    zor::config::ConfigModel source(nullptr);
    {
        Transaction guard;
        zor::config::File& file = zor::config::openFile(fileId);
        source.setRoot(fromRoot ? static_cast<zor::param::Param*>(zor::param::System::instance()) : &file);
        source.setConfig(&file.config());
    }
    zor::param::ModelSortFilter filter(nullptr, QStringLiteral("helpPages"), &source);
    filter.setParams(entries);
    filter.updateAllRecursive();
    collectRows(filter, QModelIndex(), QString(), pages);
}

// A 2D view of every kind on every scan, the 3D view and a gate per scan, as the layouts make them.
QStringList addViewsAndGates(zor::config::File& file, QStringList& cursors)
{
    QStringList views;
    Transaction guard;
    auto& session = dynamic_cast<zor::session::Session&>(file.session());
    int n = 0;
    for (zor::param::Param* item : file.config().scans().children()) {
        auto* scan = dynamic_cast<zor::config::Scan*>(item);
        if (!scan)
            continue;
        for (int kind = 0; kind < zor::enums::View2dType::_E_COUNT; ++kind) {
            const QString name = QStringLiteral("helpView%1").arg(n++);
            try {
                auto* view = new zor::session::View2dData(&session.views, name);
                view->viewType.setValue(zor::session::View2dData::View2dTypeValue(zor::enums::View2dType::E(kind)));
                view->scanRefId.setValue(zor::BaseType<QString>(scan->objectName()));
                view->setScan(scan);
                views << name;
            } catch (const zor::Exception& e) {
                std::fprintf(stderr, "zor_make_help: no view of kind %d: %s\n", kind, qPrintable(e.message()));
            }
        }
        const QString gate = QStringLiteral("helpGate%1").arg(cursors.size());
        new zor::session::Gate(&session.cursors, gate, -1, zor::enums::CursorType::GATE, zor::cursor::MoveProperties(),
                               views.last());
        cursors << gate;
    }
    new zor::session::View3dModel(&session.views, QStringLiteral("helpView3d"));
    views << QStringLiteral("helpView3d");
    guard.validateAndCommitOrCancel();
    return views;
}

void collectFile(const QString& path, int number, Pages& pages)
{
    const QString fileId = QStringLiteral("helpFile%1").arg(number);
    zor::config::File* file = nullptr;
    {
        Transaction guard;
        file = new zor::config::File(zor::config::FileList::instance(), fileId);
    }
    file->load(path, true);
    QStringList cursors;
    const QStringList views = addViewsAndGates(*file, cursors);
    QList<QStringList> lists{MenuBuilder::menuReport(fileId),  MenuBuilder::menuInspection(fileId),
                             MenuBuilder::menuPart(fileId),    MenuBuilder::menuGeometry(fileId),
                             MenuBuilder::menuEncoder(fileId), MenuBuilder::menuMeasures(fileId),
                             MenuBuilder::menuPreferences()};
    {
        Transaction guard;
        for (zor::param::Param* item : file->config().probes().children())
            if (auto* probe = dynamic_cast<zor::config::Probe*>(item))
                lists << MenuBuilder::menuProbe(probe) << MenuBuilder::menuWedge(probe);
        for (zor::param::Param* item : file->config().scans().children())
            if (auto* scan = dynamic_cast<zor::config::Scan*>(item))
                lists << MenuBuilder::menuScan(scan);
    }
    for (const QString& view : views)
        lists << MenuBuilder::menuView(fileId, view);
    for (const QString& cursor : cursors)
        lists << MenuBuilder::menuCursor(fileId, cursor);
    for (const QStringList& entries : lists)
        collectPage(fileId, entries, pages);
}

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !zor::io::commitWhole(file))
        throw zor::Exception(QStringLiteral("Cannot write ") + path, zor::Exception::StorageError);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("zor_make_help"));
    QCoreApplication::setApplicationName(QStringLiteral("zor_make_help"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: zor_make_help <output folder> <index page> <file>...\n");
        return 2;
    }
    try {
        Pages pages;
        {
            const zor::sample::SampleProcess process;
            for (int i = 3; i < args.size(); ++i)
                collectFile(args.at(i), i, pages);
        }
        const QString out = args.at(1);
        QFile index(args.at(2));
        if (!index.open(QIODevice::ReadOnly))
            throw zor::Exception(QStringLiteral("Cannot read ") + args.at(2), zor::Exception::StorageError);
        pages.insert(QStringLiteral("help/en/index.html"), QString::fromUtf8(index.readAll()));
        QByteArray qrc = "<RCC>\n    <qresource prefix=\"/\">\n";
        for (auto page = pages.cbegin(); page != pages.cend(); ++page) {
            write(out + QLatin1Char('/') + page.key(), page.value().toUtf8());
            qrc += "        <file>" + page.key().toUtf8() + "</file>\n";
        }
        qrc += "    </qresource>\n</RCC>\n";
        write(out + QStringLiteral("/help.qrc"), qrc);
        std::printf("zor_make_help: %d pages\n", int(pages.size()));
    } catch (const zor::Exception& e) {
        std::fprintf(stderr, "zor_make_help: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zor_make_help: %s\n", e.what());
        return 1;
    }
    return 0;
}
