#pragma once

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "device/AgentLocalStorage.h"
#include "device/Device.h"
#include "device/List.h"
#include "device/UT.h"
#include "device/UtList.h"
#include "param/Transaction.h"

#include <QString>
#include <QTemporaryDir>

#include <iostream>
#include <sstream>
#include <string>

namespace zor::config::test {

inline device::UtList& localUts()
{
    return *device::List::localDevice()->ut;
}

// A hardware description added to the local device for the life of the object.
class ExtraUt
{
public:
    ExtraUt(const QString& name, const QString& hwId, enums::Device::Type::E type)
    {
        param::Transaction guard;
        ut = static_cast<device::UT*>(localUts().addNamedChild(name));
        ut->hwId->setValue(BaseType<QString>(hwId));
        ut->type->setValue(param::EnumValueOf<enums::Device::Type>(type));
        // The device layer adds a description whole: its list tells of it once it is filled in.
        localUts().markAffected();
        guard.validateAndCommitOrCancel();
    }
    ~ExtraUt()
    {
        param::Transaction guard;
        localUts().removeChild(ut);
        guard.validateAndCommitOrCancel();
    }
    ExtraUt(const ExtraUt&) = delete;
    ExtraUt& operator=(const ExtraUt&) = delete;

    device::UT* ut;
};

// A storage medium of the local device for the life of the object, with that many free bytes.
class ExtraStorage
{
public:
    ExtraStorage(const QString& name, double freeBytes)
    {
        param::Transaction guard;
        device::Device::StorageList& list = *device::List::localDevice()->storage;
        // Media are built directly: the bracket makes the list tell its selections.
        list.beginModifyChildren();
        storage = new device::Storage(&list, name, name, false);
        list.endModifyChildren();
        storage->available->setValue(datatype::DataSize(freeBytes));
        guard.validateAndCommitOrCancel();
    }
    ~ExtraStorage()
    {
        param::Transaction guard;
        device::List::localDevice()->storage->removeChild(storage);
        guard.validateAndCommitOrCancel();
    }
    ExtraStorage(const ExtraStorage&) = delete;
    ExtraStorage& operator=(const ExtraStorage&) = delete;

    device::Storage* storage;
};

// Points the local device's own "Internal" medium at a temporary folder for the life of the object.
class InternalStorageAt
{
public:
    InternalStorageAt()
    {
        param::Transaction guard;
        storage = device::List::localDevice()->storage->internal();
        m_previous = storage->mountPoint->get().value();
        storage->mountPoint->setValue(BaseType<QString>(folder.path()));
        guard.validateAndCommitOrCancel();
    }
    ~InternalStorageAt()
    {
        param::Transaction guard;
        storage->mountPoint->setValue(BaseType<QString>(m_previous));
        guard.validateAndCommitOrCancel();
    }
    InternalStorageAt(const InternalStorageAt&) = delete;
    InternalStorageAt& operator=(const InternalStorageAt&) = delete;

    QTemporaryDir folder;
    device::Storage* storage;

private:
    QString m_previous;
};

// Takes the local device's "Internal" medium away for the life of the object, then builds it again where it was.
class WithoutInternalStorage
{
public:
    WithoutInternalStorage()
    {
        param::Transaction guard;
        device::Device::StorageList& list = *device::List::localDevice()->storage;
        device::Storage* internal = list.internal();
        m_folder = internal->mountPoint->get().value();
        list.removeChild(internal);
        guard.validateAndCommitOrCancel();
    }
    ~WithoutInternalStorage()
    {
        param::Transaction guard;
        device::agent::LocalStorage::addInternal(m_folder);
        guard.validateAndCommitOrCancel();
    }
    WithoutInternalStorage(const WithoutInternalStorage&) = delete;
    WithoutInternalStorage& operator=(const WithoutInternalStorage&) = delete;

private:
    QString m_folder;
};

// Collects what the log writes to the error stream while it lives.
class ErrorStreamCapture
{
public:
    ErrorStreamCapture()
        : m_previous(std::cerr.rdbuf(m_text.rdbuf()))
    {}
    ~ErrorStreamCapture() { std::cerr.rdbuf(m_previous); }
    std::string text() const { return m_text.str(); }

private:
    std::stringstream m_text;
    std::streambuf* m_previous;
};

// Commits what the change did; answers whether the transaction was valid.
template <class Change>
bool committed(Change change)
{
    param::Transaction guard;
    change();
    return guard.validateAndCommitOrCancel();
}

} // namespace zor::config::test
