#pragma once

#include "param/Param.h"

namespace zor::param {

// The name of the root and of its three trees: the open files, the devices and the preferences.
const QString rootName = QStringLiteral("System");
const QString filesName = QStringLiteral("files");
const QString devName = QStringLiteral("dev");
const QString prefsName = QStringLiteral("prefs");

// The process root "System"; absolute paths start below it.
class System : public Param
{
    Q_OBJECT
    ZOR_PARAM_TYPE_NAMES(System, Param)

public:
    // Builds the root inside a transaction guard; once per process, before any other parameter of the tree.
    static void create();
    static bool exists();
    static System* instance();

    // Delivers the application's pending deferred deletions first, then destroys the tree.
    ~System() override;

private:
    System();
};

} // namespace zor::param
