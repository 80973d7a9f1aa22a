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
    QSaveFile out(file.fileName());
    auto failed = [&](const QString& reason) {
        return zor::Exception(
            QCoreApplication::translate("QApplication", "Error writing to file %1:\n%2").arg(file.fileName(), reason),
            zor::Exception::StorageError);
    };
    if (!out.open(QIODevice::WriteOnly))
        throw failed(out.errorString());
    const QByteArray bytes = QDomDocument::toByteArray(4);
    if (out.write(bytes) != bytes.size()) {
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
    return QDomDocument::toByteArray(1);
}
