/*
 * Reads a DOM document from bytes or a file and writes it back. Both loads go through parse(),
 * which checks the bytes, builds a separate document and takes it over only once both steps have
 * succeeded; the callers set fileName after that, so an exception leaves content and name as they
 * were. Both writers go through writtenBytes(), which filters a copy and never touches the
 * document itself. Failures are reported as zor::Exception with StorageError.
 */
#include "layout/xml/HXmlDoc.h"

#include "layout/LayoutResources.h"
#include "param/xml/XmlInputGuard.h"
#include "ptwutils/lib/CommitWhole.h"
#include "ptwutils/lib/Exception.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

namespace {

zor::Exception parseError(int line, int column, const QString& message)
{
    return zor::Exception(QCoreApplication::translate("QApplication", "Parse error at line %1, \n column %2:\n%3")
                              .arg(QString::number(line), QString::number(column), message),
                          zor::Exception::StorageError);
}

// Judges a single UTF-16 unit. Surrogates are refused here even when they form a valid pair, so
// the caller has to look at the neighbouring unit itself.
bool isXmlChar(char16_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c <= 0xFFFD);
}

// The text without the characters XML cannot carry (control characters, non-characters, unpaired surrogates); the
// text itself when it holds none.
QString carried(const QString& text, bool& dropped)
{
    // The scan stops at the first unit isXmlChar() refuses, so plain text is returned without
    // building a new string. For "a", U+0001, "b" it stops at 1, keeps "a", skips the control
    // character and appends "b", giving "ab".
    const int n = text.size();
    const QChar* chars = text.constData();
    int i = 0;
    while (i < n && isXmlChar(chars[i].unicode()))
        ++i;
    if (i == n)
        return text;
    QString out = text.left(i);
    for (; i < n; ++i) {
        const char16_t c = chars[i].unicode();
        if (isXmlChar(c)) {
            out += chars[i];
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(chars[i + 1].unicode())) {
            // Both halves of a pair are taken together and the index moves past the low one; met
            // alone in the next round, that half would be left out.
            out += chars[i];
            out += chars[++i];
        }
    }
    dropped = true;
    return out;
}

// Leaves those characters out of every attribute and text below the node; whether it found any.
bool dropUncarried(QDomNode node)
{
    bool dropped = false;
    if (node.isElement()) {
        const QDomNamedNodeMap attributes = node.attributes();
        for (int i = 0; i < attributes.size(); ++i) {
            QDomAttr attribute = attributes.item(i).toAttr();
            // carried() sets the flag but never resets it, so a fresh one is needed for each
            // value.
            bool changed = false;
            const QString value = carried(attribute.value(), changed);
            if (changed)
                attribute.setValue(value);
            dropped = dropped || changed;
        }
    } else if (node.isCharacterData()) {
        QDomCharacterData data = node.toCharacterData();
        bool changed = false;
        const QString value = carried(data.data(), changed);
        if (changed)
            data.setData(value);
        dropped = dropped || changed;
    }
    // The recursive call stands left of the ||, so that every child is visited; the other way
    // round, the first hit would end the cleaning.
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        dropped = dropUncarried(child) || dropped;
    return dropped;
}

// The document as UTF-8 text: a text the user gave (a pasted control character in a cursor's name) is written
// without what XML cannot carry, or the file would not read again.
QByteArray writtenBytes(const QDomDocument& document, int indent)
{
    // QDomDocument copies share their nodes, so a deep clone is needed to keep the cleaning out of
    // the caller's document.
    QDomDocument copy = document.cloneNode(true).toDocument();
    return dropUncarried(copy) ? copy.toByteArray(indent) : document.toByteArray(indent);
}

} // namespace

HXmlDoc::HXmlDoc()
{
    // Every reader of the built-in files starts here.
    zor::layout::initLayoutResources();
}

HXmlDoc::~HXmlDoc() = default;

void HXmlDoc::parse(const QByteArray& bytes)
{
    zor::param::XmlInputGuard::Problem problem;
    if (!zor::param::XmlInputGuard::check(bytes, &problem))
        throw parseError(problem.line, problem.column, problem.message);
    QDomDocument parsed;
    QString message;
    int line = 0;
    int column = 0;
    if (!parsed.setContent(bytes, false, &message, &line, &column))
        throw parseError(line, column, message);
    // The base class operator is named because HXmlDoc deletes its own assignment.
    QDomDocument::operator=(parsed);
}

void HXmlDoc::loadFromBytes(const QByteArray& bytes)
{
    parse(bytes);
    fileName = QLatin1String("");
}

void HXmlDoc::loadFromFile(QFile& file)
{
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw zor::Exception(QCoreApplication::translate("QApplication", "Cannot open file %1:\n%2")
                                 .arg(file.fileName(), file.errorString()),
                             zor::Exception::StorageError);
    const QByteArray bytes = file.readAll();
    // readAll() does not report a failure itself, and close() can reset the error state, so both
    // the state and its text are taken before closing.
    const bool readFailed = file.error() != QFileDevice::NoError;
    const QString readError = file.errorString();
    file.close();
    if (readFailed)
        throw zor::Exception(
            QCoreApplication::translate("QApplication", "Cannot open file %1:\n%2").arg(file.fileName(), readError),
            zor::Exception::StorageError);
    parse(bytes);
    fileName = file.fileName();
}

void HXmlDoc::saveToFile(QFile& file)
{
    // The QFile passed in lends its name and is not opened here.
    QSaveFile out(file.fileName());
    auto failed = [&](const QString& reason) {
        return zor::Exception(
            QCoreApplication::translate("QApplication", "Error writing to file %1:\n%2").arg(file.fileName(), reason),
            zor::Exception::StorageError);
    };
    if (!out.open(QIODevice::WriteOnly))
        throw failed(out.errorString());
    const QByteArray bytes = writtenBytes(*this, 4);
    if (out.write(bytes) != bytes.size()) {
        // The reason is read first because cancelWriting() puts an error of its own in its place.
        const QString reason = out.errorString();
        out.cancelWriting();
        throw failed(reason);
    }
    if (!zor::io::commitWhole(out))
        throw failed(out.errorString());
    fileName = file.fileName();
}

QByteArray HXmlDoc::toByteArray() const
{
    return writtenBytes(*this, 1);
}
