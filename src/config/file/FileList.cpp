/*
 * Keeps the process-wide pointer to the list of open files and finds a file by its id. The lookups
 * do not use that pointer: they go through the root of the parameter tree, where openFile throws
 * and findOpenFile answers null.
 */
#include "config/file/FileList.h"

#include "param/ChildNotFoundException.h"
#include "param/System.h"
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
    // Only the registered list clears the pointer, so destroying another instance leaves it valid.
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
    // The destructor already clears the pointer, and deleting null does nothing, so a second call
    // is harmless.
    delete fileListInstance;
    fileListInstance = nullptr;
}

FileList* FileList::instance()
{
    return fileListInstance;
}

File& openFile(const QString& fileId)
{
    if (!param::System::exists())
        throw param::ChildNotFoundException(QStringLiteral("no parameter tree holds the file \"%1\"").arg(fileId));
    param::Param* files = (*param::System::instance())[param::filesName];
    // A child that is not a File casts to null and counts as not found.
    auto* file = dynamic_cast<File*>((*files)[fileId]);
    if (!file)
        throw param::ChildNotFoundException(files, fileId);
    return *file;
}

File* findOpenFile(const QString& fileId)
{
    if (!param::System::exists())
        return nullptr;
    param::Param* files = param::System::instance()->findChild(param::filesName);
    return files ? dynamic_cast<File*>(files->findChild(fileId)) : nullptr;
}

} // namespace zor::config
