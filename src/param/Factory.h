#pragma once

#include <QString>

#include <memory>

namespace zor::param {

class Param;

// Creates parameters by class name: one factory per base class whose instances can stand in a list.
class Factory
{
public:
    using Creator = Param* (*)(Param* parent, const QString& name);

    explicit Factory(const QString& name);
    virtual ~Factory();
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    // Throws when the class name is already registered; the first entry stays.
    void registerClass(const QString& className, Creator creator);
    // Throws when no creator is registered under the class name; the creator runs outside the mutex.
    Param* newInstance(Param* parent, const QString& name, const QString& className);
    // Null when nothing is registered under the class name.
    Creator creator(const QString& className) const;
    QString name() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace zor::param
