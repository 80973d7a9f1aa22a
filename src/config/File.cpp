#include "config/File.h"

#include "config/Config.h"
#include "param/FactoryT.h"
#include "param/Transaction.h"

#include <QDomElement>

namespace zor::config {

namespace {

[[maybe_unused]] const bool registryBuilt = (param::FactoryT<File>::instance(), true);

} // namespace

File::MeasurementsPool::MeasurementsPool(param::Param* parent, const QString& name)
    : ParamListT(parent, name)
{
    setCheckState(2);
}

File::MeasurementsPool::~MeasurementsPool() = default;

bool File::MeasurementsPool::validateList(bool /*checkItems*/, QString& /*reason*/) const
{
    return true;
}

void File::MeasurementsPool::fromElement(const QDomElement& /*element*/) {}

File::NotOnFileException::NotOnFileException(const QString& path)
    : zor::Exception(QStringLiteral("config::File::fileOf(%1) is not on a file in the tree").arg(path),
                     zor::Exception::MissingParent)
{}

File::NotOnFileException::~NotOnFileException() = default;

File::File(param::Param* parent, const QString& name, const QString& productId)
    : ParamT(parent, name)
{
    param::Transaction guard;
    m_misc = new param::ParamList(this, QStringLiteral("misc"));
    m_measurementsPool = new MeasurementsPool(this, QStringLiteral("measurementsPool"));
    m_layout = new param::ParamT<QByteArray>(this, QStringLiteral("layout"));
    m_sessionLayout = new param::ParamT<QByteArray>(this, QStringLiteral("sessionLayout"));
    m_config = new Config(this, QStringLiteral("config"), productId);
    m_constructed = true;
}

File::~File()
{
    param::Transaction guard;
    delete m_config;
}

File* File::fileOf(param::Param* param)
{
    param::Transaction guard;
    for (param::Param* p = param; p; p = p->parentParam()) {
        if (auto* file = dynamic_cast<File*>(p))
            return file;
    }
    throw NotOnFileException(param ? param->path() : QStringLiteral("NULL"));
}

const File* File::fileOf(const param::Param* param)
{
    return fileOf(const_cast<param::Param*>(param));
}

void File::requestSessionSync(param::Param* param)
{
    try {
        const File* file = fileOf(param);
        if (!file->m_constructed)
            return;
        // The session that re-synchronises with the device joins the file with the session library.
    } catch (const NotOnFileException&) {
    }
}

} // namespace zor::config
