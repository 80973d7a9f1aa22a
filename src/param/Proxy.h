#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace zor::param {

class Model;
class Param;

// The mirror of one parameter's row in a Model: its child proxies are its QObject children, created only when a
// view asks for the rows below it.
class Proxy : public QObject
{
    Q_OBJECT

public:
    // Thrown by checkedTarget when the parameter is gone.
    class Exception
    {
    public:
        Exception();
        QStringList backtrace;
    };

    Proxy(Param* target, QObject* parent, Model* model);
    ~Proxy() override;

    Param* target() const { return m_target.data(); }
    bool hasTarget() const { return !m_target.isNull(); }
    Param* checkedTarget() const;
    bool isPopulated() const { return m_populated; }

    void populate();
    void depopulate();

public Q_SLOTS:
    void update();

private:
    QPointer<Param> m_target;
    Model* m_model;
    bool m_populated = false;
};

} // namespace zor::param
