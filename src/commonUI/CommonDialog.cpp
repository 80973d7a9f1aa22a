/*
 * Runs the dialogs that add, copy and delete probes and scans, and loads and saves probe and wedge
 * files. Adding and deleting share one routine each, driven by a table for probes and one for
 * scans. Parameters are read in a short Transaction, which is closed before the user is asked
 * something; afterwards a new Transaction looks the items up again by file id and name, since they
 * may have changed meanwhile. An Exception in these operations ends in the log and in an empty
 * name or false, and file errors also reach the user.
 */
#include "commonUI/CommonDialog.h"

#include "commonUI/InputDialog.h"
#include "commonUI/MessageBox.h"
#include "config/Config.h"
#include "config/PAUT.h"
#include "config/ProductLimits.h"
#include "config/Products.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgePosition.h"
#include "param/ChildNotFoundException.h"
#include "param/ParamDoc.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/QtFileAccessor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QMap>
#include <QSharedPointer>
#include <QStringList>

#include <cerrno>
#include <memory>

#include <sys/stat.h>

namespace zor::gui {

namespace {

using param::Transaction;

// Called with a Transaction open, and fetched again in the next one: callers do not keep the
// reference while a dialog is up.
config::Config& dialogConfigOf(const QString& fileId)
{
    return config::openFile(fileId).config();
}

// What adding and deleting differ in between probes and scans.
struct ItemKind
{
    // The translation context; the texts below stay untranslated literals until tr() looks them up
    // in it.
    const char* context;
    // The highest type number, itself included: with five types it is 4, and dialogAdd tries 0 to
    // 4.
    int lastType;
    // Types up to this one are phased-array types.
    int lastPhasedArrayType;
    const char* newLabel;
    const char* title;
    const char* full;
    const char* onlyOne;
    const char* confirmation;
    const char* addSignature;
    const char* deleteSignature;
    // These functions receive the parameter base class and cast to the concrete item, so the items
    // given to them must come from this kind's own list.
    param::ParamList& (*list)(config::Config&);
    bool (*accepts)(param::Param& item, int type);
    void (*setType)(param::Param& item, int type);
    QString (*typeName)(int type);
    bool (*canAdd)(const QString& fileId);

    QString tr(const char* text) const { return QCoreApplication::translate(context, text); }
};

// Initialised by position, so a field added to or moved in ItemKind has to be changed here and in
// scanKind at the same place; many neighbours are plain strings, and the compiler would accept
// them swapped.
const ItemKind probeKind = {
    "HProbeContent",
    enums::Probe::UserType::_E_COUNT - 1,
    enums::Probe::UserType::PHASED_ARRAY_2D,
    "New %1 Probe",
    "Create new probe",
    "Reached maximum probe quantity.",
    "Cannot delete the only probe left.",
    "Are you sure you want to delete Probe \"%1\"?",
    "QString zor::gui::CommonDialog::addProbe(QWidget*, QString)",
    "bool zor::gui::CommonDialog::deleteProbe(QWidget*, QString, QString)",
    [](config::Config& config) -> param::ParamList& { return config.probes(); },
    [](param::Param& item, int type) {
        // A cast to a reference: an item of another class raises std::bad_cast instead of being
        // passed over.
        auto& probe = dynamic_cast<config::Probe&>(item);
        return probe.userType.isInRange(config::ProbeUserTypeValue(enums::Probe::UserType::E(type)));
    },
    [](param::Param& item, int type) {
        dynamic_cast<config::Probe&>(item).userType.setValue(
            config::ProbeUserTypeValue(enums::Probe::UserType::E(type)));
    },
    [](int type) { return config::ProbeUserTypeValue(enums::Probe::UserType::E(type)).toUiString(); },
    &products::canAddProbe,
};

// The limit at LINEAR_PC relies on the order of the enumerators. One inserted before it counts as
// a phased-array type, one added after it does not.
const ItemKind scanKind = {
    "HScanContent",
    enums::Scan::UserType::_E_COUNT - 1,
    enums::Scan::UserType::LINEAR_PC,
    "New %1 Scan",
    "Create new scan",
    "Reached maximum scan quantity.",
    "Cannot delete the only scan left.",
    "Are you sure you want to delete Scan \"%1\"?",
    "QString zor::gui::CommonDialog::addScan(QWidget*, QString)",
    "bool zor::gui::CommonDialog::deleteScan(QWidget*, QString, QString)",
    [](config::Config& config) -> param::ParamList& { return config.scans(); },
    [](param::Param& item, int type) {
        auto& scan = dynamic_cast<config::Scan&>(item);
        return scan.userType.isInRange(config::ScanUserTypeValue(enums::Scan::UserType::E(type)));
    },
    [](param::Param& item, int type) {
        dynamic_cast<config::Scan&>(item).userType.setValue(config::ScanUserTypeValue(enums::Scan::UserType::E(type)));
    },
    [](int type) { return config::ScanUserTypeValue(enums::Scan::UserType::E(type)).toUiString(); },
    &products::canAddScan,
};

bool dialogTypeAllowed(const QString& fileId, int type, int lastPhasedArrayType)
{
    Transaction guard;
    const config::Config& config = dialogConfigOf(fileId);
    // A product that allows both techniques at once accepts every type, and the mode is not looked
    // at.
    if (products::toYesNo(config.productMap().get().value(QStringLiteral("limits/simultaneousPAUT"))))
        return true;
    const int mode = int(config.paut().get().value());
    // The limit itself still counts as phased array. For probes, PHASED_ARRAY_2D is refused in UT
    // mode, while the type numbered one higher is refused in PA mode; a mode that is neither
    // refuses nothing.
    const bool phasedArray = type <= lastPhasedArrayType;
    if (phasedArray)
        return mode != enums::PAUT::UT;
    return mode != enums::PAUT::PA;
}

// The refusal of the open Transaction's changes, empty when they validate; the changes are committed or cancelled.
QString dialogCommit(Transaction& guard)
{
    QString reason;
    // Asked before the commit, because the commit only answers yes or no and the reason would be
    // lost.
    const bool valid = Transaction::Validate(reason);
    if (guard.validateAndCommitOrCancel())
        return QString();
    // Callers take an empty string for success, so a refusal that comes without a reason still
    // gets a text.
    return valid || reason.isEmpty() ? QStringLiteral("The change was refused.") : reason;
}

// Works in three steps: collect the choices under a Transaction, let the user pick with none open,
// then create the item under a new one. The result is the object name of the new item, or empty
// when the user cancels, the list is full, nothing can be offered or the change fails.
QString dialogAdd(const ItemKind& kind, QWidget* parent, const QString& fileId,
                  bool (*typeAllowed)(const QString&, int))
{
    const QString signature = QString::fromLatin1(kind.addSignature);
    // The labels keep the order of the list shown, and the map leads from a chosen label back to
    // what it stands for.
    QStringList labels;
    QMap<QString, QString> values;
    try {
        bool full = false;
        {
            Transaction guard;
            param::ParamList& list = kind.list(dialogConfigOf(fileId));
            // Two limits apply, the list's own maximum and that of the product; reaching either
            // one ends the attempt.
            full = unsigned(list.children().size()) >= list.maxQty() || !kind.canAdd(fileId);
        }
        if (full) {
            MessageBox::postMessage(QMessageBox::Warning, kind.tr(kind.full));
            return QString();
        }
        Transaction guard;
        param::ParamList& list = kind.list(dialogConfigOf(fileId));
        // The first item serves as a sample that is asked which types are in range; it is not
        // changed.
        param::Param* first = list.children().isEmpty() ? nullptr : list.children().first();
        for (int type = 0; type <= kind.lastType; ++type) {
            // Without an item the product's limits and the type filter alone decide.
            if (first && !kind.accepts(*first, type))
                continue;
            if (!typeAllowed(fileId, type))
                continue;
            const QString label = kind.tr(kind.newLabel).arg(kind.typeName(type));
            labels.append(label);
            // The plus sign tells a new type from a copy: type 3 is stored as "+3", a copy as the
            // bare object name of its source.
            values.insert(label, QLatin1Char('+') + QString::number(type));
        }
        for (param::Param* item : list.children()) {
            const QString label = kind.tr("Copy %1").arg(item->uiNameLong());
            labels.append(label);
            values.insert(label, item->objectName());
        }
    } catch (const Exception& e) {
        HLogger::error(signature + QStringLiteral(" : ") + e.message());
        return QString();
    }
    if (labels.isEmpty())
        return QString();

    // On the heap so that it can be destroyed right after the answer is read, before the list is
    // changed.
    auto dialog = std::make_unique<InputDialog>(parent);
    dialog->setOption(QInputDialog::UseListViewForComboBoxItems, true);
    dialog->setComboBoxItems(labels);
    dialog->setLabelText(kind.tr(kind.title));
    dialog->setWindowTitle(kind.tr(kind.title));
    dialog->setTextValue(labels.first());
    // The dialog's layout would fit its minimum to its contents again on every show.
    if (QLayout* layout = dialog->layout())
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    dialog->setMinimumWidth(600);
    const int result = dialog->exec();
    const QString chosen = dialog->textValue();
    dialog.reset();
    // Zero is the dialog's rejected result. The text must also be one of the labels offered, as it
    // is the key to the stored value.
    if (result == 0 || chosen.isEmpty() || !values.contains(chosen))
        return QString();

    QString created;
    QString refusal;
    try {
        Transaction guard;
        // The list is looked up again, because the earlier reference dates from before the dialog,
        // and the file may have changed while it was open.
        param::ParamList& list = kind.list(dialogConfigOf(fileId));
        param::Param* item = list.addNewItem();
        created = item->objectName();
        const QString value = values.value(chosen);
        if (value.startsWith(QLatin1Char('+'))) {
            // The setter may replace the item: it is found by name afterwards.
            kind.setType(*item, value.mid(1).toInt());
        } else {
            // The source may have been deleted while the dialog was open.
            param::Param* source = list.findChild(value);
            if (!source)
                throw param::ChildNotFoundException(list.path() + QStringLiteral(" has no item ") + value);
            // Copies by way of a document: the source is written into one, which is then applied
            // to the new item.
            list.applyDocToChild(param::ParamDoc(source, param::ParamDoc::normal, 0), item);
        }
        refusal = dialogCommit(guard);
    } catch (const Exception& e) {
        HLogger::error(signature + QStringLiteral(" : ") + e.message());
        return QString();
    }
    // Shown only now that the Transaction is closed. The name in created is not returned, since
    // its item was not committed.
    if (!refusal.isEmpty()) {
        MessageBox::postMessage(QMessageBox::Warning, refusal);
        return QString();
    }
    return created;
}

// First reads the label and the count, then asks, then removes in a second Transaction. True only
// when the removal was committed.
bool dialogDelete(const ItemKind& kind, const QString& fileId, const QString& name)
{
    const QString signature = QString::fromLatin1(kind.deleteSignature);
    QString shown;
    int count = 0;
    try {
        Transaction guard;
        param::ParamList& list = kind.list(dialogConfigOf(fileId));
        param::Param* item = list.findChild(name);
        // Covers an item that was already gone before the question; the same test is made again
        // after it.
        if (!item)
            throw param::ChildNotFoundException(list.path() + QStringLiteral(" has no item ") + name);
        shown = item->uiNameLong();
        count = list.children().size();
    } catch (const Exception& e) {
        HLogger::error(signature + QStringLiteral(" : ") + e.message());
        return false;
    }
    // The last item of a list cannot be deleted, and the user is told so without being asked to
    // confirm.
    if (count <= 1) {
        MessageBox::postMessage(QMessageBox::Warning, kind.tr(kind.onlyOne));
        return false;
    }
    // No is the preselected button, and an answer other than Yes keeps the item, closing the box
    // included.
    if (MessageBox::question(kind.tr(kind.confirmation).arg(shown), QString(), QMessageBox::No) != QMessageBox::Yes)
        return false;
    QString refusal;
    try {
        Transaction guard;
        param::ParamList& list = kind.list(dialogConfigOf(fileId));
        // Found by name a second time, as the pointer from the first Transaction may no longer be
        // valid after the question.
        param::Param* item = list.findChild(name);
        if (!item)
            throw param::ChildNotFoundException(list.path() + QStringLiteral(" has no item ") + name);
        list.removeChild(item);
        refusal = dialogCommit(guard);
    } catch (const Exception& e) {
        HLogger::error(signature + QStringLiteral(" : ") + e.message());
        return false;
    }
    if (!refusal.isEmpty()) {
        MessageBox::postMessage(QMessageBox::Warning, refusal);
        return false;
    }
    return true;
}

// ---- Probe and wedge files

QString filesTr(const char* text)
{
    return QCoreApplication::translate("HModuleManager", text);
}

// Needs an open Transaction around the call and the use of the reference. The cast gives null both
// for an unknown name and for a child of another class, so either one throws.
config::Probe& dialogProbeOf(const QString& fileId, const QString& probeName)
{
    config::ProbeList& probes = dialogConfigOf(fileId).probes();
    auto* probe = dynamic_cast<config::Probe*>(probes.findChild(probeName));
    if (!probe)
        throw param::ChildNotFoundException(probes.path() + QStringLiteral(" has no probe ") + probeName);
    return *probe;
}

// The list position plus one.
QString dialogProbeNumber(const config::Probe& probe)
{
    return QString::number(int(probe.index.get().value()) + 1);
}

// Yes for a wedge whose model is one of the integrated ones.
QMessageBox::StandardButton dialogDefaultAnswer(const config::Wedge& wedge)
{
    // Only preselects a button of the question; the user still decides whether the wedge is
    // included.
    return wedge.model.get().value().startsWith(QLatin1String("T1-")) ? QMessageBox::Yes : QMessageBox::No;
}

// Removes direct children of that name, however many there are, and does nothing when there are
// none. The element is passed by value, but a QDomElement refers to the shared node, so the
// caller's document changes.
void dialogRemoveChild(QDomElement parent, const QString& name)
{
    QDomElement child = parent.firstChildElement(name);
    while (!child.isNull()) {
        // Taken before the removal, since a removed node has no siblings left to go on from.
        const QDomElement next = child.nextSiblingElement(name);
        parent.removeChild(child);
        child = next;
    }
}

// Needs only the document and no parameter, which lets the save methods close their Transaction
// before the slow part.
void dialogWrite(param::ParamDoc& doc, const QString& path)
{
    doc.save(QSharedPointer<io::FileAccessor>(new io::QtFileAccessor), path);
}

// The applied document must also validate: a refusal rolls it back and is a failure.
void dialogApply(param::ParamList& list, const param::ParamDoc& doc, param::Param& item)
{
    // Nested in the Transaction of the caller, which has just looked up the list and the item.
    Transaction guard;
    try {
        list.applyDocToChild(doc, &item);
    } catch (const Exception&) {
        // Nothing of the file stays applied.
        Transaction::cancel();
        throw;
    }
    // Outside the try block, because dialogCommit has already cancelled a refused change. Throwing
    // gives callers one failure path for an unreadable file and for refused values.
    const QString refusal = dialogCommit(guard);
    if (!refusal.isEmpty())
        throw Exception(refusal, Exception::StorageError);
}

// A probe or wedge file that the reader refused before its contents: the words say which file and why, the
// reader's text goes to the details.
class FileRefused : public Exception
{
public:
    // Derives from Exception, so the load methods must catch it first; a handler for Exception
    // placed before it would replace these words with the general text about a corrupted file.
    FileRefused(const QString& words, const QString& detail)
        : Exception(words, Exception::StorageError)
        , m_detail(detail)
    {}
    QString detail() const { return m_detail; }

private:
    QString m_detail;
};

// Refuses what the reader of a probe or wedge file (kind: "probe" or "wedge") cannot take as one: a file that is not
// there or may not be read, a special file, a configuration or data file, before the file is parsed.
void dialogCheckReadable(const QString& path, const QString& kindWords)
{
    const QFileInfo info(path);
    const QString name = info.absoluteFilePath();
    struct stat kind = {};
    // Follows symbolic links, so a link is judged by its target. If it fails for another reason
    // than a missing file, such as a folder that may not be searched, the check goes on and the
    // attempt to open reports the cause.
    const bool known = ::stat(QFile::encodeName(name).constData(), &kind) == 0;
    if (!known && errno == ENOENT)
        throw FileRefused(filesTr("\"%1\" cannot be found.").arg(name), QStringLiteral("no such file"));
    // Asked of the system: the file's own permissions hide its kind from QFileInfo.
    if (known && !S_ISREG(kind.st_mode))
        throw FileRefused(filesTr("\"%1\" is not a file that can be opened: it is a folder, a pipe, a device or "
                                  "another special file.")
                              .arg(name),
                          QStringLiteral("not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Saved at once, since building the message may make calls that overwrite errno.
        const int error = errno;
        throw FileRefused(error == EACCES || error == EPERM
                              ? filesTr("\"%1\" cannot be read: permission denied.").arg(name)
                              : filesTr("\"%1\" cannot be read: %2.").arg(name, file.errorString()),
                          file.errorString());
    }
    // The container of configuration and data files starts with its mark.
    const QByteArray head = file.read(8);
    if (head == QByteArray::fromHex("a33dfa861e94e4d1") || head == QByteArray::fromHex("414da9cad2eb8465"))
        throw FileRefused(
            filesTr("\"%1\" is a Zentrel Standard configuration or data file, not a %2 file: open it with "
                    "File > Open File.")
                .arg(name, kindWords),
            QStringLiteral("the file starts with the container's mark"));
}

// Refuses a parsed document that holds something else than one probe or wedge: a whole configuration, or a value
// that is no number where the leaf would drop it and apply the rest.
void dialogCheckDocument(const param::ParamDoc& doc, const QString& path, const QString& kindWords)
{
    const QString name = QFileInfo(path).absoluteFilePath();
    const QDomElement top = doc.documentElement();
    // Either sign is enough, the name of the top element or a direct child that holds probes or
    // scans.
    if (top.tagName() == QLatin1String("config") || !top.firstChildElement(QStringLiteral("probes")).isNull() ||
        !top.firstChildElement(QStringLiteral("scans")).isNull())
        throw FileRefused(filesTr("\"%1\" holds a whole configuration, not a %2: open it with File > Open File, or "
                                  "choose a %2 file.")
                              .arg(name, kindWords),
                          QStringLiteral("the document's element is \"%1\"").arg(top.tagName()));
    // A list used as a stack visits the whole document without recursion, so deep nesting in a
    // file does not use up the call stack.
    QList<QDomElement> pending{top};
    while (!pending.isEmpty()) {
        const QDomElement element = pending.takeLast();
        // Trimmed and lowered for the comparison only: " NaN " is found as "nan", while the
        // message quotes the value as written. An element without the attribute gives an empty
        // string, which is not in the list.
        const QString value = element.attribute(QStringLiteral("leafValue")).trimmed().toLower();
        static const QStringList notNumbers{
            QStringLiteral("nan"),      QStringLiteral("+nan"),      QStringLiteral("-nan"),
            QStringLiteral("inf"),      QStringLiteral("+inf"),      QStringLiteral("-inf"),
            QStringLiteral("infinity"), QStringLiteral("+infinity"), QStringLiteral("-infinity")};
        // The message can promise that nothing was applied because the load methods run this check
        // before dialogApply.
        if (notNumbers.contains(value))
            throw FileRefused(filesTr("\"%1\" is damaged: its value \"%2\" of \"%3\" is not a number. Nothing "
                                      "of the file was applied.")
                                  .arg(name, element.attribute(QStringLiteral("leafValue")), element.tagName()),
                              QStringLiteral("leafValue=\"%1\" in <%2>")
                                  .arg(element.attribute(QStringLiteral("leafValue")), element.tagName()));
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            pending.append(child);
    }
}

// Returns false so that a handler can log, inform and fail in one statement. The user sees the
// general text, with the exception's message as the details.
bool dialogLoadFailed(const char* signature, const char* text, const char* title, const QString& message)
{
    HLogger::error(QString::fromLatin1(signature) + QStringLiteral(" load exception: ") + message);
    MessageBox::postMessage(QMessageBox::Critical, filesTr(text), filesTr(title), message);
    return false;
}

// The exception's words are already translated and name the file, so they are shown as they are in
// place of the general text; the log gets both the words and the detail.
bool dialogRefused(const char* signature, const char* title, const FileRefused& e)
{
    HLogger::error(QString::fromLatin1(signature) + QStringLiteral(" load exception: ") + e.message() +
                   QStringLiteral(" (") + e.detail() + QLatin1Char(')'));
    MessageBox::postMessage(QMessageBox::Critical, e.message(), filesTr(title), e.detail());
    return false;
}

// The same text serves as message and as window title.
bool dialogSaveFailed(const char* signature, const char* text, const QString& message)
{
    HLogger::error(QString::fromLatin1(signature) + QStringLiteral(" save exception: ") + message);
    MessageBox::postMessage(QMessageBox::Critical, filesTr(text), filesTr(text), message);
    return false;
}

} // namespace

// The type filter is passed as a function pointer, so the dialog offers just the types that
// canAddProbeType allows.
QString CommonDialog::addProbe(QWidget* parent, const QString& fileId)
{
    return dialogAdd(probeKind, parent, fileId, &CommonDialog::canAddProbeType);
}

QString CommonDialog::addScan(QWidget* parent, const QString& fileId)
{
    return dialogAdd(scanKind, parent, fileId, &CommonDialog::canAddScanType);
}

bool CommonDialog::deleteProbe(QWidget*, const QString& fileId, const QString& probeName)
{
    return dialogDelete(probeKind, fileId, probeName);
}

bool CommonDialog::deleteScan(QWidget*, const QString& fileId, const QString& scanName)
{
    return dialogDelete(scanKind, fileId, scanName);
}

// During dialogAdd this runs with a Transaction already open and opens another inside it; called
// on its own, it has just the one.
bool CommonDialog::canAddProbeType(const QString& fileId, int type)
{
    return dialogTypeAllowed(fileId, type, probeKind.lastPhasedArrayType);
}

bool CommonDialog::canAddScanType(const QString& fileId, int type)
{
    return dialogTypeAllowed(fileId, type, scanKind.lastPhasedArrayType);
}

// Checks the file, parses it, checks the contents, removes what must not be loaded and only then
// changes the probe. A file refused on the way leaves the parameters as they were.
bool CommonDialog::loadProbeFile(const QString& path, const QString& fileId, const QString& probeName)
{
    static const char* const signature = "bool zor::gui::CommonDialog::loadProbeFile(QString, QString, QString)";
    static const char* const text = "The file may be corrupted or does not contain information on a probe.";
    static const char* const title = "Error loading probe data";
    try {
        // Before the parser, which would report a folder or a configuration file only as
        // unreadable contents.
        dialogCheckReadable(path, filesTr("probe"));
        param::ParamDoc doc(path);
        dialogCheckDocument(doc, path, filesTr("probe"));
        QDomElement top = doc.documentElement();
        QString holderName;
        QString connectorName;
        QString number;
        QMessageBox::StandardButton answer = QMessageBox::No;
        {
            // Names, number and default answer are copied out here, so the question below needs no
            // Transaction.
            Transaction guard;
            config::Probe& probe = dialogProbeOf(fileId, probeName);
            // A probe without a holder has no name to offer, so the usual element name is looked
            // for instead.
            holderName = probe.wedgeHolder ? probe.wedgeHolder->objectName() : QStringLiteral("wedge");
            connectorName = probe.connector.objectName();
            number = dialogProbeNumber(probe);
            answer = dialogDefaultAnswer(*probe.wedge());
        }
        // A connector belongs to the instrument the probe was saved on.
        dialogRemoveChild(top, connectorName);
        const QDomElement holder = top.firstChildElement(holderName);
        // Without a wedge in the file there is nothing to ask.
        if (!holder.isNull()) {
            // An empty model names no wedge either.
            const QString stored = holder.firstChildElement()
                                       .firstChildElement(QStringLiteral("model"))
                                       .attribute(QStringLiteral("leafValue"));
            const QString modelName = stored.isEmpty() ? filesTr("unidentified") : stored;
            const auto reply = MessageBox::question(
                filesTr("Also load wedge \"%1\"?\n(this will overwrite the current wedge %2)").arg(modelName, number),
                filesTr("File also contains a wedge..."), answer);
            // Another answer than Yes takes the wedge out of the document, so what is applied
            // holds the probe alone.
            if (reply != QMessageBox::Yes)
                dialogRemoveChild(top, holderName);
        }
        Transaction guard;
        // Looked up again after the question; a probe deleted in the meantime throws here and is
        // reported as a failed load.
        config::Probe& probe = dialogProbeOf(fileId, probeName);
        dialogApply(dialogConfigOf(fileId).probes(), doc, probe);
    } catch (const FileRefused& e) {
        return dialogRefused(signature, title, e);
    } catch (const Exception& e) {
        return dialogLoadFailed(signature, text, title, e.message());
    }
    return true;
}

bool CommonDialog::saveProbeFile(const QString& path, const QString& fileId, const QString& probeName)
{
    static const char* const signature = "bool zor::gui::CommonDialog::saveProbeFile(QString, QString, QString)";
    static const char* const text = "Error saving probe data";
    try {
        QString number;
        QMessageBox::StandardButton answer = QMessageBox::No;
        bool noWedge = false;
        {
            Transaction guard;
            config::Probe& probe = dialogProbeOf(fileId, probeName);
            number = dialogProbeNumber(probe);
            const config::Wedge& wedge = *probe.wedge();
            answer = dialogDefaultAnswer(wedge);
            // Without a wedge the question is skipped, and withWedge stays false.
            noWedge = int(wedge.type.get().value()) == enums::Wedge::Type::NONE;
        }
        bool withWedge = false;
        if (!noWedge) {
            withWedge = MessageBox::question(filesTr("Is wedge %1 integrated?").arg(number),
                                             filesTr("Save probe %1").arg(number), answer) == QMessageBox::Yes;
        }
        // Declared outside the block because it is filled under the Transaction and written after
        // it.
        std::unique_ptr<param::ParamDoc> doc;
        {
            Transaction guard;
            config::Probe& probe = dialogProbeOf(fileId, probeName);
            doc = std::make_unique<param::ParamDoc>(&probe, param::ParamDoc::normal, 0);
            QDomElement top = doc->documentElement();
            // The position of the wedge and the connector are left out in every case, the wedge
            // only when the user did not call it integrated.
            dialogRemoveChild(top, probe.wedgePos->objectName());
            if (!withWedge)
                dialogRemoveChild(top, probe.wedge()->parentParam()->objectName());
            dialogRemoveChild(top, probe.connector.objectName());
        }
        // Written with no Transaction open: the file system may be slow.
        dialogWrite(*doc, path);
    } catch (const Exception& e) {
        return dialogSaveFailed(signature, text, e.message());
    }
    return true;
}

// Replaces the probe's current wedge without asking. Unlike a probe file, the document is applied
// whole, so it can stay const.
bool CommonDialog::loadWedgeFile(const QString& path, const QString& fileId, const QString& probeName)
{
    static const char* const signature = "bool zor::gui::CommonDialog::loadWedgeFile(QString, QString, QString)";
    static const char* const text = "The file may be corrupted or does not contain information on a wedge.";
    static const char* const title = "Error loading wedge data";
    try {
        // Read before the Transaction: no file is read under the parameter lock.
        dialogCheckReadable(path, filesTr("wedge"));
        const param::ParamDoc doc(path);
        dialogCheckDocument(doc, path, filesTr("wedge"));
        Transaction guard;
        config::Probe& probe = dialogProbeOf(fileId, probeName);
        config::Wedge* wedge = probe.wedge();
        // The holder is the list and the wedge its child, which is the pair dialogApply expects.
        dialogApply(*probe.wedgeHolder, doc, *wedge);
    } catch (const FileRefused& e) {
        return dialogRefused(signature, title, e);
    } catch (const Exception& e) {
        return dialogLoadFailed(signature, text, title, e.message());
    }
    return true;
}

bool CommonDialog::saveWedgeFile(const QString& path, const QString& fileId, const QString& probeName)
{
    static const char* const signature = "bool zor::gui::CommonDialog::saveWedgeFile(QString, QString, QString)";
    static const char* const text = "Error saving wedge data";
    try {
        std::unique_ptr<param::ParamDoc> doc;
        {
            Transaction guard;
            // The wedge goes into the document complete, with nothing removed, and the document is
            // written after the Transaction is closed.
            doc =
                std::make_unique<param::ParamDoc>(dialogProbeOf(fileId, probeName).wedge(), param::ParamDoc::normal, 0);
        }
        dialogWrite(*doc, path);
    } catch (const Exception& e) {
        return dialogSaveFailed(signature, text, e.message());
    }
    return true;
}

} // namespace zor::gui
