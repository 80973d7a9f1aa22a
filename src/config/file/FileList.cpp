#include "config/file/FileList.h"

#include "param/Transaction.h"

namespace zor::config {

namespace {
FileList* fileListInstance = nullptr;
} // namespace

FileList::FileList(param::Param* parent, const QString& name)
    : ParamListT(parent, name)
{}

FileList::~FileList()
{
    if (fileListInstance == this)
        fileListInstance = nullptr;
}

FileList* FileList::createInstance(param::Param* parent, const QString& name)
{
    param::Transaction guard;
    fileListInstance = new FileList(parent, name);
    return fileListInstance;
}

void FileList::destroyInstance()
{
    param::Transaction guard;
    delete fileListInstance;
    fileListInstance = nullptr;
}

FileList* FileList::instance()
{
    return fileListInstance;
}

} // namespace zor::config
