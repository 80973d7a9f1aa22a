#pragma once

// Private record of a parameter; for the parameter core's own sources only.

#include "param/Param.h"

#include <QByteArray>
#include <QCache>
#include <QList>
#include <QSet>
#include <QString>

namespace zor::param {

class ParamPrivate
{
public:
    QList<Param*> children;
    Param* parent = nullptr;
    QString uiTextKey;
    QByteArray helpString;
    QByteArray helpFile;
    QByteArray uiName;
    mutable QString defaultUiNameCache;
    bool shown = true;
    Param::WidgetProps widgetProperties;
    bool affected = false;
    bool dying = false;
    bool onDeathRow = false;
    QSet<Param*> dependents;
    QSet<Param*> dependencies;
    // Cells hold the child found, or null for a remembered miss.
    QCache<QString, Param*> childCache{100};
    quint64 affectedSerial = 0;
    quint64 affectedRecursiveSerial = 0;
    quint64 modificationStamp = Param::nextModificationStamp();
    Param::LockState lockState = Param::NOT_SET;
    int checkState = 0;
    quint64 unlockSerial = 0;
    // Names the parameter in documents of this process ("dependentsAddr"); unique for the life of the process.
    quint64 identity = 0;
};

} // namespace zor::param
