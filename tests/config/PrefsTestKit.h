#pragma once

#include "config/ConfigEnvironment.h"
#include "config/prefs/Prefs.h"
#include "param/ParamDoc.h"
#include "param/System.h"
#include "param/Transaction.h"

#include <QByteArray>
#include <QString>

namespace zor::config::test {

// The process's preferences, built by the test environment as the application builds them.
inline Prefs& appPrefs()
{
    return *static_cast<Prefs*>(param::Prefs::instance());
}

// A preferences branch of its own, named "prefs" under a holder of the root, so that it finds the local device as
// the process's branch does. Gone with the object.
class ScratchPrefs
{
public:
    explicit ScratchPrefs(const QString& holderName = QStringLiteral("scratch"))
    {
        param::Transaction guard;
        holder = new param::Param(param::System::instance(), holderName);
        prefs = new Prefs(holder, QStringLiteral("prefs"));
    }
    ~ScratchPrefs()
    {
        param::Transaction guard;
        delete holder;
    }
    ScratchPrefs(const ScratchPrefs&) = delete;
    ScratchPrefs& operator=(const ScratchPrefs&) = delete;

    param::Param* holder;
    Prefs* prefs;
};

// What savePrefs stores for the branch.
inline QByteArray documentOf(const param::Param& branch)
{
    param::Transaction guard;
    return param::ParamDoc(const_cast<param::Param*>(&branch), param::ParamDoc::normal, 0).toByteArray(1);
}

// Applies a stored document in one transaction; answers whether it committed.
inline bool applyDocument(const QByteArray& bytes, param::Param& branch)
{
    param::Transaction guard;
    param::ParamDoc doc;
    doc.fromByteArray(bytes);
    doc.applyTo(&branch);
    return guard.validateAndCommitOrCancel();
}

// Commits what the change did; answers whether the transaction was valid.
template <class Change>
bool commit(Change change)
{
    param::Transaction guard;
    change();
    return guard.validateAndCommitOrCancel();
}

} // namespace zor::config::test
