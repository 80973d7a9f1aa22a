/*
 * Reads layout files into entries, describes each by the scans its first sheet shows, and picks
 * those that fit a filter. The constructor fills the entries through readFolder, which calls
 * describe on each loaded layout; apply then runs matches over them and keeps its own copies of
 * the fitting ones, sorted by name. fillFromFile builds the filter from an open file, and accepts
 * puts a single document through the same describe and matches steps. Entries of built-in folders
 * are shared between filters behind a mutex, while entries of other folders belong to the filter
 * that read them.
 */
#include "layout/filter/HLayoutFilter.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/inspection/EncodersConfig.h"
#include "config/scan/LScan.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"
#include "param/enums/EnumsScan.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMultiMap>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace {

using ScanType = zor::enums::Scan::Type;

// Views of another class are skipped both when a layout is described and when it is matched, so
// they never exclude a layout.
const QString viewFrameClass = QStringLiteral("HViewFrame");

bool isOneOf(int type, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), type) != values.end();
}

bool isSectorialView(int t)
{
    return isOneOf(t, {0, 17});
}
bool isLinearView(int t)
{
    return t == 9;
}
bool isTofdView(int t)
{
    return isOneOf(t, {27, 31});
}
bool isBScanView(int t)
{
    return isOneOf(t, {2, 3, 4, 5, 6, 18, 24});
}
bool isDScanView(int t)
{
    return isOneOf(t, {8, 22, 26});
}
bool isCScanView(int t)
{
    return isOneOf(t, {7, 19, 25, 36, 40});
}
bool isMergedTopOrEndView(int t)
{
    return isOneOf(t, {37, 38, 41, 42});
}
// The groups overlap: 4, 5 and 6 are B-scan views as well, and 36 and 40 are also C-scan views.
// Such a view has to pass the tests of both its groups in matches.
bool isThicknessView(int t)
{
    return isOneOf(t, {4, 5, 6});
}
bool isMergedCScanView(int t)
{
    return isOneOf(t, {36, 40});
}

// Null when the document has no window or its first window is empty. The pointer leads into the
// document, so it is valid only while that document lives unchanged.
const QList<StViewInfo*>* firstSheetViews(const HLayoutDoc& doc)
{
    if (doc.windows.isEmpty() || doc.windows[0].isEmpty())
        return nullptr;
    return &doc.windows[0][0].views;
}

int entryScanCount(const HLayoutDoc& doc)
{
    return doc.configFiles.isEmpty() ? 0 : doc.configFiles[0].scanCount;
}

// How many scans of each kind there are, whatever their order. Sectorial and linear scans share
// one count, so a layout made for one also suits the other.
struct Mix
{
    int pa = 0;
    int conv = 0;
    int tofd = 0;
    bool operator==(const Mix& other) const { return pa == other.pa && conv == other.conv && tofd == other.tofd; }
};

// Looks at no more than the six array places. For example {SECTORIAL, LINEAR, TOFD} with a count
// of 3 gives pa 2, conv 0, tofd 1; a scan of some other kind is not counted.
Mix mixOf(const std::array<int, HLayoutFilter::maxScans>& types, int count)
{
    Mix mix;
    for (int i = 0; i < std::min(count, HLayoutFilter::maxScans); ++i) {
        if (types[i] == ScanType::SECTORIAL || types[i] == ScanType::LINEAR)
            ++mix.pa;
        else if (types[i] == ScanType::CONVENTIONAL)
            ++mix.conv;
        else if (types[i] == ScanType::TOFD)
            ++mix.tofd;
    }
    return mix;
}

} // namespace

// The tolerance of 1e-12 only absorbs rounding, so 0.1 is not zero. A conventional scan without
// focal laws, and any other kind of scan, gives false.
bool HLayoutFilter::beamsAtZero(const zor::config::Scan& scan)
{
    const int type = scan.type.get().value();
    if (type == ScanType::LINEAR) {
        const auto* linear = dynamic_cast<const zor::config::LScan*>(&scan);
        return linear && std::abs(linear->angle.get().value()) <= 1e-12;
    }
    if (type == ScanType::CONVENTIONAL) {
        const auto& laws = scan.focalLawList.get();
        return !laws.isEmpty() && std::abs(laws.first().rx.refractedAngleDeg) <= 1e-12;
    }
    return false;
}

namespace {

// The caller owns the returned entries. The root's own files come first, then those of its direct
// sub-folders; deeper folders are not visited. A file that fails to load is logged and skipped, so
// one bad file does not hide the others.
QList<HLayoutFilter::Entry*> readFolder(const QString& root)
{
    QList<HLayoutFilter::Entry*> entries;
    QStringList folders = QDir(root).entryList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    folders.prepend(QStringLiteral("."));
    for (const QString& folder : folders) {
        const QDir dir(QDir::cleanPath(root + QLatin1Char('/') + folder));
        const QFileInfoList files =
            dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& file : files) {
            // The unique_ptr frees the entry on both continue paths; release() hands it over only
            // once it is loaded and described.
            auto entry = std::make_unique<HLayoutFilter::Entry>();
            try {
                if (file.size() > HLayoutFilter::maxFileBytes)
                    throw zor::Exception(QStringLiteral("The file is larger than 1 MiB."),
                                         zor::Exception::StorageError);
                entry->doc.load(file.filePath());
            } catch (const zor::Exception& e) {
                HLogger::error(
                    QStringLiteral("Layout file %1 failed to load properly: %2").arg(file.fileName(), e.message()));
                continue;
            }
            if (entry->doc.type == HLayoutDoc::WorkspaceLayout) {
                HLogger::error(
                    QStringLiteral("Layout file %1 can't be loaded: WorkspaceLayout is not supported by HLayoutFilter")
                        .arg(entry->doc.fileName));
                continue;
            }
            // matches relies on this description, so it has to be made before the entry is handed
            // out.
            HLayoutFilter::describe(*entry);
            entries.append(entry.release());
        }
    }
    return entries;
}

// The layouts compiled into the program never change while it runs: each of their folders is read once (about
// 300 files, most of the time of opening a file otherwise), and every filter of that folder shares what was read.
class BuiltInLayouts
{
public:
    ~BuiltInLayouts()
    {
        for (const QList<HLayoutFilter::Entry*>& entries : qAsConst(m_folders))
            qDeleteAll(entries);
    }
    // The lock is held while the folder is read, so a second thread asking for it waits instead of
    // reading it again. The entries stay owned by this object; callers must not delete or change
    // them.
    QList<HLayoutFilter::Entry*> folder(const QString& root)
    {
        const std::lock_guard locker(m_mutex);
        auto it = m_folders.find(root);
        if (it == m_folders.end())
            it = m_folders.insert(root, readFolder(root));
        return it.value();
    }

private:
    std::mutex m_mutex;
    QHash<QString, QList<HLayoutFilter::Entry*>> m_folders;
};

// Qt resource paths begin with ":/".
bool isBuiltIn(const QString& root)
{
    return root.startsWith(QLatin1String(":/"));
}

} // namespace

HLayoutFilter::HLayoutFilter(const QString& root)
{
    if (root.isEmpty())
        return;
    if (isBuiltIn(root)) {
        static BuiltInLayouts builtIn;
        // The path is cleaned because it is the cache key: ":/a/" and ":/a" then share one set of
        // entries.
        m_entries = builtIn.folder(QDir::cleanPath(root));
        // Without this the destructor would delete entries that other filters of the folder still
        // use.
        m_ownsEntries = false;
        return;
    }
    m_entries = readFolder(root);
}

HLayoutFilter::~HLayoutFilter()
{
    // The offered layouts are this filter's own copies, so they are freed even when the entries
    // are shared.
    clearLayouts();
    if (m_ownsEntries)
        qDeleteAll(m_entries);
}

void HLayoutFilter::clearLayouts()
{
    qDeleteAll(m_layouts);
    m_layouts.clear();
}

// Each scan starts as conventional and changes only when a view on the first sheet shows another
// kind; if several do for one scan, the last wins. With two scans and one view of subtype 17 on
// scan 1, the kinds become CONVENTIONAL, SECTORIAL.
void HLayoutFilter::describe(Entry& entry)
{
    FilterInfo& info = entry.info;
    info = FilterInfo();
    info.type = entry.doc.type;
    info.scanCount = entryScanCount(entry.doc);
    // Keeps both the loop and the scanId check below inside the array, also for a negative count
    // or one above six.
    const int described = std::clamp(info.scanCount, 0, maxScans);
    for (int i = 0; i < described; ++i)
        info.scanTypes[i] = ScanType::CONVENTIONAL;
    const QList<StViewInfo*>* views = firstSheetViews(entry.doc);
    if (!views)
        return;
    for (const StViewInfo* view : *views) {
        if (view->className != viewFrameClass || view->scanId < 0 || view->scanId >= described)
            continue;
        if (isSectorialView(view->subType))
            info.scanTypes[view->scanId] = ScanType::SECTORIAL;
        else if (isLinearView(view->subType))
            info.scanTypes[view->scanId] = ScanType::LINEAR;
        else if (isTofdView(view->subType))
            info.scanTypes[view->scanId] = ScanType::TOFD;
    }
}

void HLayoutFilter::fillFromFile(FilterInfo& info, const QString& fileName)
{
    zor::param::Transaction transaction;
    zor::config::File& file = zor::config::openFile(fileName);
    zor::config::Config& config = file.config();
    // Reset only after the file was found, so a failed lookup leaves the caller's description as
    // it was.
    info = FilterInfo();
    info.analysis = file.isAnalysis();
    info.encoderSetup = int(config.encoders().setup.get().value());
    info.bScanViews = true;
    info.dScanViews = info.encoderSetup == zor::enums::Encoder::Setup::SCAN_AND_INDEX_AXES;
    const auto& scans = config.scans().children();
    info.scanCount = scans.size();
    info.type = info.scanCount == 1 ? HLayoutDoc::SingleScanLayout : HLayoutDoc::MultiScanLayout;
    for (int i = 0; i < scans.size(); ++i) {
        const auto* scan = dynamic_cast<const zor::config::Scan*>(scans[i]);
        if (!scan)
            continue;
        // Scans past the sixth keep no kind, but the loop still visits them in search of a
        // zero-degree beam.
        if (i < maxScans)
            info.scanTypes[i] = scan->type.get().value();
        if (!info.zeroDegreeScan && beamsAtZero(*scan))
            info.zeroDegreeScan = true;
    }
}

// Cheap tests on counts and kinds come first, then each view of the first sheet can veto the
// layout. A layout without a first sheet is decided by the counts and kinds alone.
bool HLayoutFilter::matches(const Entry& entry, const FilterInfo& filter)
{
    const int n = entryScanCount(entry.doc);
    // The description holds six scans; beyond that nothing is known of the mix.
    if (n > maxScans || filter.scanCount > maxScans || entry.info.scanCount > maxScans)
        return false;
    if (filter.type == HLayoutDoc::MultiScanLayout && n == 1)
        return false;
    if (filter.type == HLayoutDoc::SingleScanLayout && n > 1)
        return false;
    if (filter.scanCount > 0 && entry.info.scanCount != filter.scanCount)
        return false;
    // Kinds are compared as counts, not by place: a file with LINEAR, TOFD fits a layout with
    // TOFD, SECTORIAL, as both give pa 1 and tofd 1.
    if (!(mixOf(filter.scanTypes, filter.scanCount) == mixOf(entry.info.scanTypes, n)))
        return false;

    const QList<StViewInfo*>* views = firstSheetViews(entry.doc);
    if (!views)
        return true;
    if (!(filter.bScanViews && filter.dScanViews)) {
        for (const StViewInfo* view : *views) {
            if (view->className != viewFrameClass)
                continue;
            if (isBScanView(view->subType) && !filter.bScanViews)
                return false;
            if (isDScanView(view->subType) && !filter.dScanViews)
                return false;
        }
    }
    const int filterScans = std::clamp(filter.scanCount, 0, maxScans);
    const bool sectorialInFilter = std::find(filter.scanTypes.begin(), filter.scanTypes.begin() + filterScans,
                                             int(ScanType::SECTORIAL)) != filter.scanTypes.begin() + filterScans;
    for (const StViewInfo* view : *views) {
        if (view->className != viewFrameClass)
            continue;
        const int t = view->subType;
        // One sectorial scan in the file is enough to rule out every layout with a C-scan view,
        // even if that view belongs to another scan.
        if (isCScanView(t) && sectorialInFilter)
            return false;
        if (isMergedTopOrEndView(t) &&
            (filter.encoderSetup != zor::enums::Encoder::Setup::SCAN_AND_INDEX_AXES || !filter.analysis))
            return false;
        if (isThicknessView(t) && !filter.zeroDegreeScan)
            return false;
        if (isMergedCScanView(t) && filter.encoderSetup != zor::enums::Encoder::Setup::SCAN_AND_INDEX_AXES)
            return false;
    }
    return true;
}

// Documents that are not single-sheet are refused up front, since matches judges the first sheet
// only. The document is copied into a temporary entry and is not changed.
bool HLayoutFilter::accepts(const HLayoutDoc& doc, const FilterInfo& filter)
{
    if (!doc.isSingleSheet())
        return false;
    Entry entry;
    entry.doc = doc;
    describe(entry);
    return matches(entry, filter);
}

// Deletes the layouts of the previous call, so pointers taken from layouts() must not be kept
// across it. A workspace filter therefore leaves the list empty.
void HLayoutFilter::apply(FilterInfo filter)
{
    clearLayouts();
    if (filter.type == HLayoutDoc::WorkspaceLayout) {
        HLogger::error(QStringLiteral("filter.type == WorkspaceLayout is not supported as a filter"));
        return;
    }
    // Among equal names the entry read later comes first.
    QMultiMap<QString, const Entry*> byName;
    for (const Entry* entry : qAsConst(m_entries)) {
        if (matches(*entry, filter))
            byName.insert(entry->doc.name, entry);
    }
    // The map sorts with QString's own comparison, which is case-sensitive: "Zone" comes before
    // "axial".
    for (auto it = byName.constBegin(); it != byName.constEnd(); ++it)
        m_layouts.append(new HLayoutDoc(it.value()->doc));
}
