#pragma once

#include "param/enums/EnumStrings.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace zor::io {
class FileAccessor;
}

namespace zor::param {

class Param;

// One branch of the parameter tree as parameter XML, with the role it was written in and the branch's modification
// stamp at the time. A value: copies share the DOM tree.
class ParamDoc : public QDomDocument
{
public:
    // What toElement writes; on reading only the "docrole" written in the document counts.
    enum RoleE : int { unknown = 0, normal = 1, extended = 2, replacement = 3, debug = 4, _E_COUNT };
    ZOR_ENUM_STRINGS(RoleE, roleNames)

    // Asks the user for a file name; an empty answer means cancelled. Installed by the user interface, since the
    // parameter library has no widgets; without one a null file name is refused.
    using FileDialog = QString (*)(bool forSaving, const QString& caption, const QString& filter);
    static void setFileDialog(FileDialog dialog);

    ParamDoc();
    ParamDoc(const QDomDocument& document, quint64 stamp);
    explicit ParamDoc(const Param* top, RoleE role = normal, quint64 stamp = 0);
    explicit ParamDoc(const QString& fileName);
    ParamDoc(const QString& declarationName, const QString& fileName);
    ParamDoc(const ParamDoc& other);
    ParamDoc& operator=(const ParamDoc& other);
    virtual ~ParamDoc();

    void set(const Param* top, RoleE role);
    QString rootName() const;

    // Applies the first element to the parameter (its tag is not compared with the name), nested in the caller's
    // transaction: on an exception the changes made so far stay there for the caller to cancel.
    void applyTo(Param* top) const;
    // For documents from outside: applies the whole document or nothing. In a transaction of its own when the
    // thread holds none, committed when it validates (the answer) and cancelled otherwise; nested in the caller's,
    // which it cancels when applying throws. Exceptions pass on after the rollback.
    bool applyWhole(Param* top, QString* reason = nullptr) const;

    bool operator==(const QDomDocument& other) const;
    bool operator!=(const QDomDocument& other) const { return !(*this == other); }

    ParamDoc& fromByteArray(const QByteArray& bytes);
    void load(const QString& fileName);
    virtual void save(const QSharedPointer<io::FileAccessor>& accessor);
    virtual void save(const QSharedPointer<io::FileAccessor>& accessor, const QString& fileName);

    // The document as UTF-8 text with attributes in a fixed order, so that the same tree gives the same bytes in
    // every process; indent < 0 writes no line breaks at all. Hides QDomDocument's hash-ordered writers.
    QByteArray toByteArray(int indent = 1) const;
    QString toString(int indent = 1) const;

    static QString resolveFileName(const QString& fileName);
    static RoleE roleOf(const QDomDocument& document);
    static RoleE roleOf(const QDomNode& node);
    static QString roleName(RoleE role);

    QDomElement findElement(const QString& tagName, const QString& attributeName) const;
    ParamDoc& removeAttributes(const QStringList& names, QDomElement element = QDomElement());

    const Param* topParam() const { return m_top; }
    RoleE role() const { return m_role; }
    void setRole(RoleE role) { m_role = role; }
    quint64 modificationStamp() const { return m_stamp; }

    // Whether identities ("dependentsAddr") in the element's document may be followed: only while a replacement
    // snapshot built by this process is being applied by the thread that applies it.
    static bool honoursIdentities(const QDomElement& element);

private:
    const Param* m_top = nullptr;
    RoleE m_role = normal;
    quint64 m_stamp = 0;
    // Built from a parameter by this process, not parsed or wrapped.
    bool m_builtHere = false;
};

} // namespace zor::param

Q_DECLARE_METATYPE(zor::param::ParamDoc::RoleE)
