#include "session/RegisterClasses.h"

#include "config/file/File.h"
#include "param/FactoryT.h"
#include "session/Frame.h"
#include "session/Session.h"
#include "session/View.h"

#include <QMetaType>

namespace zor::session {

namespace {

param::Param* createSession(config::File* file, const QString& name)
{
    return new Session(file, name);
}

} // namespace

void registerClasses()
{
    static const bool registered = [] {
        qRegisterMetaType<Frame>("zor::session::Frame");
        // The views list creates its items by class name.
        param::FactoryT<View>::instance();
        config::File::setSessionCreator(&createSession);
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace zor::session
