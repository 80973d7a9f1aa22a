#pragma once

#include "param/Param.h"
#include "param/Watcher.h"

#include <QString>

namespace zor::param {

// The base of the computed values that are not leaves. The inputs are the dependencies of the embedded watcher
// ("inputWatcher_" + name); a change of one that gets through it makes the output dirty and notifies the output's
// dependents, and the value is recalculated only when it is read (refresh) or validated. An output is never
// enabled, so it is neither shown nor edited, and it carries no value in parameter XML.
class OutputBase : public Param
{
    Q_OBJECT
    ZOR_PARAM_TYPE_NAMES(OutputBase, Param)

public:
    OutputBase(Param* parent, const QString& name);
    ~OutputBase() override;

    void addInput(Param* input);
    void removeInput(Param* input);
    // Declares the input unless the output already depends on it itself.
    void ensureInput(Param* input);
    // Every input valid (asked without a reason), stopping at the first that is not; true without inputs.
    bool inputsValid() const;
    // Recalculates when dirty and every input is valid; after a success only later input changes make it dirty.
    // Runs inside the caller's transaction.
    void refresh() const;

    bool isDirty() const { return m_dirty; }
    // Why the last recalculation failed, when the recalculation said so; null otherwise.
    const QString& failureText() const { return m_failureText; }
    const Watcher& inputWatcher() const { return m_inputWatcher; }
    Watcher& inputWatcher() { return m_inputWatcher; }

    // Param
    bool isEnabled(const Param* child = nullptr) const override;
    TypeE type() const override;
    void notifyDependencyAffected(const Param* dependency) override;
    // Refuses while the value cannot be recalculated: the failure text, else the inputs' reasons, else a message
    // that names the output.
    int validate(QString& reason) const override;

    // Computes the value from the inputs; false when it cannot be done now (it may then set the failure text).
    virtual bool recalculate() const = 0;

protected:
    void setFailureText(const QString& text) const { m_failureText = text; }
    void setDirty() const { m_dirty = true; }

private:
    mutable QString m_failureText;
    mutable bool m_dirty = true;
    // Re-armed by the const refresh.
    mutable Watcher m_inputWatcher;
};

} // namespace zor::param
