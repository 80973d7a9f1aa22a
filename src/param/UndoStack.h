#pragma once

#include "param/ParamDoc.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QtGlobal>

namespace zor::param {

class Param;

namespace transactionPrivate {

// The committed states of one undo-enabled branch, newest first; never empty while it exists. Touched only by the
// thread that owns the transaction.
class UndoStack : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxSnapshots = 25;

    explicit UndoStack(Param* branch);
    ~UndoStack() override;

    // A snapshot of the branch as it is now; dropped when it equals the newest one (no signal then).
    void record(quint64 stamp);
    // Records when the branch's stored state is newer than the newest recorded one.
    void catchUp();
    void reset();

    bool suspended = false;
    quint64 stamp = 0;
    Param* branch = nullptr;
    QList<ParamDoc> snapshots;

Q_SIGNALS:
    void stackChanged(zor::param::Param* branch);
};

// The commit's recording step: one snapshot at most per stack whose branch holds an affected parameter.
void recordUndoAtCommit(const QSet<Param*>& affected);

} // namespace transactionPrivate

} // namespace zor::param
