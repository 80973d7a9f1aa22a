/*
 * Maps class names to plain creator functions and calls them on request. The mutex and the hash
 * exist only between init and deinit, and the other methods test for both before locking. The
 * mutex guards the hash's contents, not its own creation or removal, so init and deinit must not
 * overlap with other calls.
 */
#pragma once

#include "ptwutils/lib/Exception.h"

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>

// The guarded name-to-creator hash behind the item and the container factory; absent until init, absent again
// after deinit. The texts of its failures name the factory and its create operation.
template <class Base>
class LayoutRegistry
{
public:
    using Creator = Base* (*)();

    LayoutRegistry(const char* factoryName, const char* createName, const char* factoryWords)
        : m_factoryName(QString::fromLatin1(factoryName))
        , m_createName(QString::fromLatin1(createName))
        , m_factoryWords(QString::fromLatin1(factoryWords))
    {}

    void init()
    {
        if (m_mutex || m_creators)
            throw zor::Exception(m_factoryName + QStringLiteral("::Init() error: already initialized."),
                                 zor::Exception::Misuse);
        m_mutex = std::make_unique<std::mutex>();
        m_creators = std::make_unique<QHash<QString, Creator>>();
    }

    void deinit()
    {
        // Resetting an empty pointer does nothing, so a repeated deinit is harmless; afterwards
        // init may run again.
        m_creators.reset();
        m_mutex.reset();
    }

    void add(const QString& name, Creator creator)
    {
        if (!m_mutex || !m_creators)
            throw zor::Exception(m_factoryName + QStringLiteral("::Register<") + name +
                                     QStringLiteral(">() error: not initialized."),
                                 zor::Exception::Misuse);
        const std::lock_guard lock(*m_mutex);
        // QHash::insert would silently replace the creator, so a duplicate name is refused and the
        // first registration stays.
        if (m_creators->contains(name))
            throw zor::Exception(m_factoryName + QStringLiteral("::Register<") + name +
                                     QStringLiteral(">(), class name already registered."),
                                 zor::Exception::OlderVersion);
        m_creators->insert(name, creator);
    }

    bool contains(const QString& name) const
    {
        if (!m_mutex || !m_creators)
            return false;
        const std::lock_guard lock(*m_mutex);
        return m_creators->contains(name);
    }

    // The creator runs after the lock is released, so that it may use the factories itself.
    Base* create(const QString& name) const
    {
        Creator creator = nullptr;
        if (m_mutex && m_creators) {
            const std::lock_guard lock(*m_mutex);
            if (!m_creators->isEmpty())
                creator = m_creators->value(name, nullptr);
        }
        // An uninitialised registry, an unknown name and a null creator all end here. The
        // three-argument arg replaces the markers in one pass, so a name containing %2 stays as it
        // is. For the name Plot in the item factory the text starts with
        // LayoutItemFactory::createLayoutItem(class: Plot).
        if (!creator)
            throw zor::Exception(QStringLiteral("%2(class: %1) no such class \"%1\"\nERROR: Make sure class %1 is "
                                                "registered with the %3 during your module init (ex: Layout::Init())")
                                     .arg(name, m_createName, m_factoryWords),
                                 zor::Exception::Misuse);
        return creator();
    }

private:
    const QString m_factoryName;
    const QString m_createName;
    const QString m_factoryWords;
    // Held by pointer, the mutex can be locked from the const methods without being mutable.
    std::unique_ptr<std::mutex> m_mutex;
    std::unique_ptr<QHash<QString, Creator>> m_creators;
};
