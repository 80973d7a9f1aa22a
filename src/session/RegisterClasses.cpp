/*
 * Registers the frame type with Qt, the two view data classes with the factory of views, and
 * createSession() with config::File, which calls it for a new session.
 */
#include "session/RegisterClasses.h"

#include "config/file/File.h"
#include "param/FactoryT.h"
#include "session/Frame.h"
#include "session/Session.h"
#include "session/view/View.h"
#include "session/view/View2dData.h"
#include "session/view/View3dModel.h"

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
    // C++ runs the initialiser of a local static once, and a thread that calls meanwhile waits
    // until it is done.
    static const bool registered = [] {
        qRegisterMetaType<Frame>("zor::session::Frame");
        // The views list creates its items by class name.
        param::FactoryT<View>& views = param::FactoryT<View>::instance();
        views.registerClass(View2dData::staticTypeName(), &param::createParam<View2dData>);
        views.registerClass(View3dModel::staticTypeName(), &param::createParam<View3dModel>);
        config::File::setSessionCreator(&createSession);
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace zor::session
