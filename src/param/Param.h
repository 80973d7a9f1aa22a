#pragma once

#include "param/DemangleTypeName.h"
#include "param/enums/EnumStrings.h"
#include "ptwutils/lib/Exception.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QVarLengthArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <typeinfo>

class QDomElement;

// Gives a parameter class its type name (its qualified name without "zor::") and its type path (the base class's
// path followed by "[name]"), each built once. Use it inside the class body with the class and its direct base:
//     ZOR_PARAM_TYPE_NAMES(zor::config::Scan, zor::param::Param)
#define ZOR_PARAM_TYPE_NAMES(ThisClass, BaseClass)                                                                     \
public:                                                                                                                \
    static const QString& staticTypeName()                                                                             \
    {                                                                                                                  \
        static const QString name = ::zor::demangleTypeName(typeid(ThisClass).name(), false);                          \
        return name;                                                                                                   \
    }                                                                                                                  \
    static const QString& staticTypePath()                                                                             \
    {                                                                                                                  \
        static const QString path =                                                                                    \
            BaseClass::staticTypePath() + QLatin1Char('[') + staticTypeName() + QLatin1Char(']');                      \
        return path;                                                                                                   \
    }                                                                                                                  \
    QString typeName() const override                                                                                  \
    {                                                                                                                  \
        return staticTypeName();                                                                                       \
    }                                                                                                                  \
    QString typePath() const override                                                                                  \
    {                                                                                                                  \
        return staticTypePath();                                                                                       \
    }

namespace zor::param {

class ParamDoc;
class ParamPrivate;
class TransformStack;
// Handed unchanged along a transform chain (TransformStack.h); zero means no context.
using Context = quintptr;

// A node of the one tree of named parameters. Ownership runs through the children list, not Qt's object tree (the
// QObject parent is always null). Every operation relies on the caller holding the global parameter lock
// (a Transaction guard) unless it says it takes one itself.
class Param : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString objectNameRO READ objectName STORED false)
    Q_PROPERTY(QString helpString READ helpString STORED false)
    Q_PROPERTY(QString helpFile READ helpFile STORED false)
    Q_PROPERTY(bool isValid READ isValid STORED false)
    Q_PROPERTY(bool isUiEnabled READ isUiEnabled STORED false)
    Q_PROPERTY(bool isShown READ isShown STORED false)
    Q_PROPERTY(bool isLocked READ isLocked)
    Q_PROPERTY(QString uiNameShort READ uiNameShort STORED false)
    Q_PROPERTY(QString uiNameLong READ uiNameLong STORED false)
    Q_PROPERTY(QString uiNamePlusContents READ uiNamePlusContents WRITE setUiNamePlusContents STORED false)
    Q_PROPERTY(QStringList dependents READ dependentPaths STORED false)
    Q_PROPERTY(QStringList dependencies READ dependencyPaths STORED false)

public:
    enum WidgetProp {
        WP_NONE = 0,
        WP_UNLOCKED = 1,
        WP_SHORTMENU_VISIBLE = 2,
        WP_PLAYMODE_ENABLED = 4,
        WP_RECMODE_ENABLED = 8,
        WP_PAUSEMODE_ENABLED = 16,
        WP_LIVE_UPDATED = 32,
        WP_ANALYSISMODE_ENABLED = 64,
        WP_STOPMODE_DISABLED = 128,
        WP_ACTION = 256,
        WP_MENU_CATEGORY = 512,
        WP_ALL_LIVEMODES_ENABLED = WP_PLAYMODE_ENABLED | WP_RECMODE_ENABLED | WP_PAUSEMODE_ENABLED,
        WP_ALWAYS_ENABLED = WP_UNLOCKED | WP_SHORTMENU_VISIBLE | WP_ALL_LIVEMODES_ENABLED | WP_ANALYSISMODE_ENABLED
    };
    Q_DECLARE_FLAGS(WidgetProps, WidgetProp)
    Q_FLAG(WidgetProps)

    enum LockState { NOT_SET = 0, LOCKED = 1, UNLOCKED = 2 };
    Q_ENUM(LockState)

    enum TypeE : int { NONE = 0, CONFIG, GROUP, LIST, LEAF, INPUT, OUTPUT, RUNTIME, DEP_FWDER, _E_COUNT };
    Q_ENUM(TypeE)
    // Display names of TypeE, indexed by value.
    ZOR_ENUM_STRINGS(TypeE, typeNames)

    class BadCastException;
    template <class T>
    class BadCastExceptionT;

    explicit Param(Param* parent = nullptr, const QString& name = QString());
    ~Param() override;

    // Tree
    void setParentParam(Param* newParent);
    void detachFromParent();
    QList<Param*>& children();
    const QList<Param*>& children() const;
    Param* parentParam();
    const Param* parentParam() const;
    Param* root();                            // takes the lock
    const Param* root() const;                // takes the lock
    unsigned depth(unsigned start = 0) const; // takes the lock
    bool isSelfOrDescendantOf(const Param* other) const;
    void moveChildToEnd(const Param& child);

    // Lookup
    // The direct child of that name; never null, raises ChildNotFoundException. Misses are remembered too.
    Param* operator[](const QString& name);
    Param* findChild(const QString& name, int depth = 0) const;
    Param* nearest(const QString& name, int depth = 0);
    template <class T>
    T* nearest(const QString& name, int depth = 0);
    template <class T>
    T* parent();
    // Consumes the components from the front; null when one fails. Takes the lock.
    Param* resolvePath(QStringList& components);
    static Param* findByPath(const QString& path); // takes the lock
    // Drops the remembered lookup of that name; a null name (or a dying parameter) drops all of them.
    void forgetCachedChild(const QString& name);

    // Paths and names (both take the lock)
    QString path() const;
    QString relativePath(const Param* from) const;
    static bool isValidName(const QString& name);
    static bool isValidPath(const QString& path);

    // UI texts and flags
    void setUiName(const QString& name);
    void setUiTextKey(const QString& key);
    QString uiTextKey() const;
    QString defaultUiName() const;
    void setShown(bool shown);
    LockState lockState() const;
    void setLockState(LockState state);
    quint64 unlockForCurrentTransaction();
    bool isLocked() const;
    int checkState() const;
    void setCheckState(int state);
    bool isCheckEnabled() const;
    bool isValid() const;

    // Transaction flags
    bool isAffected() const;
    bool isDying() const;
    bool isOnDeathRow() const;
    bool isInAffectedList() const; // takes the lock
    void clearAffectedFlag();

    // Dependencies (all take the lock)
    void addDependency(Param* other);
    void ensureDependency(Param* other);
    void removeDependency(Param* other);
    // Whether other is one of its own dependencies (not through others).
    bool dependsOn(const Param* other) const;
    void clearDependencies();
    void clearDependents();
    QSet<Param*> dependencies() const;
    // The same without building a set, for walking them.
    using DependencyList = QVarLengthArray<Param*, 16>;
    DependencyList dependencyList() const;
    QSet<Param*> dependents() const;
    QStringList dependencyPaths() const;
    QStringList dependentPaths() const;

    // Notifications; markAffected requires an open transaction owned by the calling thread.
    void markAffected(bool localOnly = false);
    void emitAffectedOnce();
    void emitAffectedRecursiveOnce();
    // Queued and unique connections: receivers run after the lock is released; a second identical one is refused.
    bool connectAffected(const QObject* receiver, const char* method);
    bool connectAffectedRecursive(const QObject* receiver, const char* method);

    // Modification stamps
    static quint64 nextModificationStamp();
    void setModificationStamp(quint64 stamp);
    quint64 lastModified(bool recursive, bool storedOnly) const;

    // Element helpers
    static unsigned versionAttribute(const QDomElement& element);
    static void setVersionAttribute(QDomElement& element, quint64 version);
    // The check that every load of an element into this parameter makes first: VersionException when the element's
    // version is not one it may load.
    void checkElementVersion(unsigned loaded) const;
    void applyAttributes(const QDomElement& element); // takes the lock
    // The widget flags as the "widgetProperties" attribute writes them: names joined by "|".
    static QString widgetPropertiesText(WidgetProps properties);
    // An identity that names this parameter in documents of this process only (never an address).
    quint64 identity() const;

    static const QString& staticTypeName();
    static const QString& staticTypePath();

    // Virtual operations
    virtual QString uiNameShort() const;
    virtual QString uiNameLong() const;
    virtual QString uiNameMedium() const;
    virtual WidgetProps widgetProperties() const;
    // Element form (parameter XML): applies an element to this parameter and its subtree, and builds the element
    // for a document and its role. Both take the lock.
    virtual void fromElement(const QDomElement& element);
    virtual QDomElement toElement(ParamDoc& document) const;
    virtual bool isValid(QString& reason) const;                // takes the lock
    virtual bool isEnabled(const Param* child = nullptr) const; // takes the lock
    virtual bool isShown() const;
    virtual bool isUiEnabled() const;
    virtual QString helpFile() const;
    virtual QString helpString() const;
    virtual int valueMetaType() const;
    virtual QVariant value() const;
    virtual bool setValue(const QVariant& value);
    virtual QString uiNamePlusContents() const;
    virtual TypeE type() const;
    virtual bool isStored() const;
    virtual QString contentsPrefix() const;
    virtual void notifyDependencyAffected(const Param* dependency);
    virtual int validate(QString& reason) const;
    virtual bool areChildrenValid(QString& reason) const;
    virtual void childAdded(Param* child);
    virtual void childRemoved(Param* child);
    virtual void rollback();
    virtual void commit();
    virtual void putOnDeathRow();
    virtual void leaveDeathRow();
    virtual void prepareToDie();
    virtual QString typeName() const;
    virtual QString typePath() const;
    virtual unsigned elementVersion() const;
    // The coordinate frame of this parameter: the root answers the identity stack, any other its parent's.
    virtual TransformStack transform(Context context) const;

Q_SIGNALS:
    void affected();
    void affectedRecursive();

private:
    void setUiNamePlusContents(const QString& text);
    [[noreturn]] void throwHasNoParent() const;
    QString nearestCastPrefix(const QString& className, const QString& name, const Param* found) const;

    ParamPrivate* d;
};

// A relative of the wrong class (severity 5, with a back-trace).
class Param::BadCastException : public zor::Exception
{
public:
    BadCastException(const Param* object, const QString& className, const QString& prefix, const QString& suffix);
};

// The failed cast to one particular class, so that a handler can catch just that one.
template <class T>
class Param::BadCastExceptionT : public Param::BadCastException
{
public:
    using BadCastException::BadCastException;
};

template <class T>
T* Param::nearest(const QString& name, int depth)
{
    Param* found = nearest(name, depth);
    if (T* cast = dynamic_cast<T*>(found))
        return cast;
    const QString& className = T::staticTypeName();
    throw BadCastExceptionT<T>(found, className, nearestCastPrefix(className, name, found), QString());
}

template <class T>
T* Param::parent()
{
    Param* p = parentParam();
    if (!p)
        throwHasNoParent();
    return static_cast<T*>(p);
}

} // namespace zor::param

Q_DECLARE_OPERATORS_FOR_FLAGS(zor::param::Param::WidgetProps)
