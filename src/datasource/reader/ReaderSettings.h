/*
 * Tells a reader which storage to read and which frames to take, as a value Qt's meta-type system
 * can carry.
 */
#pragma once

#include "datasource/step/AbstractStepSettings.h"

#include <QList>
#include <QMetaType>
#include <QtGlobal>

namespace zor {
class Storage;
}

namespace zor::datasource {

struct ReaderSettings : public AbstractStepSettings
{
    Storage* storage = nullptr;
    QList<quint32> frameIds; // in the order of reading
};

} // namespace zor::datasource

Q_DECLARE_METATYPE(zor::datasource::ReaderSettings)
