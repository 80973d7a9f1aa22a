/*
 * Takes the program from its arguments to the event loop and back down. run() sets the identity
 * and the paths, then either hands its file to an instance already running and ends, or
 * initialises, opens the first window and executes. The order matters: relative arguments are
 * resolved before the working folder changes, and initialise() reads the MyFilesPath property that
 * enterMyFilesPath() sets. The parameter tree is built from the root down, and shutDown() destroys
 * its branches before the root.
 */
#include "zentrelW6/Startup.h"

#include "commonUI/MessageBox.h"
#include "config/Config.h"
#include "config/file/FileList.h"
#include "config/prefs/Prefs.h"
#include "datasource/step/PassPool.h"
#include "device/List.h"
#include "hcl/Hcl.h"
#include "hcl/emuwidget/EncoderWidgetController.h"
#include "layout/LayoutResources.h"
#include "layout/core/LayoutContainerFactory.h"
#include "layout/core/LayoutItemFactory.h"
#include "layout/core/StLayoutContext.h"
#include "layout/palette/HXmlColorPalette.h"
#include "layout/style/UiPalettes.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/value/Transform.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/MessageQueue.h"
#include "ptwutils/lib/QtFileAccessor.h"
#include "ptwutils/lib/QtFillPath.h"
#include "ptwutils/lib/SingleInstance.h"
#include "session/RegisterClasses.h"
#include "session/ViewAppearance.h"
#include "session/view/PaletteMonitor.h"
#include "zentrelW6/Layout.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/ZentrelResources.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QResource>
#include <QSharedPointer>
#include <QStandardPaths>
#include <QSurfaceFormat>
#include <QThread>

#include <QVTKOpenGLNativeWidget.h>

#include <algorithm>

#include <cstdio>

namespace zor::app {

namespace {

// Held from the preferences load until the end of the shut-down.
QSharedPointer<io::FileAccessor>& prefsAccessor()
{
    // Built at the first call and returned by reference, so initialise() can assign it and
    // shutDown() can empty it.
    static QSharedPointer<io::FileAccessor> accessor;
    return accessor;
}

void logStep(const char* text)
{
    HLogger::infof("thread:\"%s\" - %s", HLogger::threadName(), text);
}

} // namespace

// Keeps the count between 1 and 4: 16 cores give 4, 2 give 2, and a count of 0 gives 1.
int softwareRasterThreads(int cores)
{
    return std::clamp(cores, 1, 4);
}

// Call this before the QApplication is constructed, as Qt expects of the default surface format. A
// value of LP_NUM_THREADS already in the environment wins over the computed one.
void prepareOpenGl()
{
    // llvmpipe starts one thread per core and every draw of a 3D view waits for all of them: a cell-sized view
    // renders in a fraction of the time with four, and a loaded machine no longer stalls it (the live benchmark).
    if (!qEnvironmentVariableIsSet("LP_NUM_THREADS"))
        qputenv("LP_NUM_THREADS", QByteArray::number(softwareRasterThreads(QThread::idealThreadCount())));
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
}

// Shows the question as a modal box and returns the role of the button clicked. The made buttons
// are kept in the same order as question.buttons, so an index in one list is valid in the other:
// if the second button is clicked, indexOf() gives 1 and the role comes from
// question.buttons.at(1).
int askPaletteQuestion(const session::PaletteMonitor::Question& question)
{
    gui::MessageBox box(QMessageBox::Icon(question.icon), question.title, question.text, QMessageBox::NoButton,
                        question.flags);
    QList<QAbstractButton*> buttons;
    for (const session::PaletteMonitor::Question::Button& button : question.buttons) {
        QAbstractButton* made = button.standardButton != 0
                                    ? box.addButton(QMessageBox::StandardButton(button.standardButton))
                                    : box.addButton(button.text, QMessageBox::ButtonRole(button.role));
        // A standard button arrives with its own caption, which the question's text replaces.
        made->setText(button.text);
        buttons.append(made);
    }
    // An index outside the list, such as a negative one, leaves the choice of default button to
    // the box.
    if (question.defaultButton >= 0 && question.defaultButton < buttons.size())
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.at(question.defaultButton)));
    box.exec();
    const int clicked = buttons.indexOf(box.clickedButton());
    // A click that matches none of the made buttons, or no click at all, gives index -1 and so
    // noRole.
    return clicked < 0 ? session::PaletteMonitor::noRole : question.buttons.at(clicked).role;
}

void setIdentity()
{
    gui::initShellResources();
    QCoreApplication::setOrganizationName(QStringLiteral("ptw"));
    QCoreApplication::setOrganizationDomain(organisationDomain);
    // The prefix must be known before the icon files below are added, since their names are
    // resolved through it to the resource root.
    QDir::setSearchPaths(QStringLiteral("productBranding"), {QStringLiteral(":/")});
    QCoreApplication::setApplicationName(QStringLiteral("Zentrel Standard"));
    QIcon icon;
    for (const char* size : {"16x16", "32x32", "256x256"})
        icon.addFile(
            QStringLiteral("productBranding:/application_icons/zentrellogo-square-%1.png").arg(QLatin1String(size)));
    QApplication::setWindowIcon(icon);
    QCoreApplication::setApplicationVersion(QStringLiteral("3.11.7"));
    gui::MessageBox::installQueuePresenter();
    session::PaletteMonitor::setQuestionHook(&askPaletteQuestion);
}

// The first path is relative to the working folder, so this has to run before enterMyFilesPath()
// changes it. If neither place has the file, a message is posted and run() carries on, as it does
// not use the result.
bool registerHelpResource()
{
    if (QResource::registerResource(QStringLiteral("../resources/help.rcc")))
        return true;
    if (QResource::registerResource(QCoreApplication::applicationDirPath() + QStringLiteral("/help.rcc")))
        return true;
    gui::MessageBox::postMessage(
        QMessageBox::Critical,
        QCoreApplication::translate("main", "Could not find help.rcc in application directory."));
    return false;
}

QString myFilesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/My Zentrel Files");
}

void enterMyFilesPath()
{
    const QString path = myFilesPath();
    // Made before it becomes current, so that a first start works in it too; a failure is met again at step 12.
    QDir().mkpath(path);
    QDir::setCurrent(path);
    qApp->setProperty("MyFilesPath", path);
}

// Resolves the file arguments against the folder the program was started in. Started in /data,
// "a/../b" becomes /data/b, while an absolute path is only cleaned. Index 0, the program's name,
// is skipped.
QStringList withAbsoluteFiles(QStringList arguments, const QString& folder)
{
    const QDir start(folder);
    for (int i = 1; i < arguments.size(); ++i) {
        // An empty argument stays empty; made absolute, it would turn into the folder itself.
        if (arguments.at(i) != QLatin1String("--force") && !arguments.at(i).isEmpty())
            arguments[i] = QDir::cleanPath(start.absoluteFilePath(arguments.at(i)));
    }
    return arguments;
}

// Removes every occurrence, so that a file given after the option moves to index 1, where the
// later steps look for it.
bool takeForce(QStringList& arguments)
{
    return arguments.removeAll(QStringLiteral("--force")) > 0;
}

bool handOverToRunningInstance(SingleInstance& channel, QStringList& arguments)
{
    // takeForce() stands first so that the option is stripped from the caller's list in every
    // case. When it was present, the running instance is not even looked for.
    if (takeForce(arguments) || !channel.isRunning())
        return false;
    std::fputs("Another instance of Zentrel is running.\nActivating existing Zentrel window.\n", stdout);
    std::fflush(stdout);
    // Only the first file is passed on; without one the message is an empty string.
    channel.sendMessage(arguments.size() > 1 ? arguments.at(1) : QString(), 2000);
    return true;
}

// The root comes first because the device list, the files and the preferences are created as its
// children.
void ParamSysInit()
{
    param::System::create();
    param::Transform::createSystemNullTransform();
    param::Param* root = param::System::instance();
    device::List::create(root, param::devName);
    config::FileList::createInstance(root, param::filesName);
    config::Prefs::createInstance(root, param::prefsName);
}

void ParamSysDeInit()
{
    device::List::destroy();
    config::FileList::destroyInstance();
    param::Prefs::destroy();
    param::Transform::destroySystemNullTransform();
    param::Transaction guard;
    // The root goes last, after the branches above were destroyed, and inside the Transaction.
    delete param::System::instance();
}

void initialise()
{
    HLogger::loadRunTimeLevel();
    HLogger::infof("\n\n\nthread:\"%s\" - STARTING INIT...", HLogger::threadName());
    QtFillPath::logChoice();
    gui::initUiPalettes();
    // The palettes built into the resources are loaded before those in the user's folder.
    HXmlColorPalette::loadDirectory(QStringLiteral(":/palettes"), true);
    const QString files = qApp->property("MyFilesPath").toString();
    HXmlColorPalette::loadDirectory(files + QStringLiteral("/db/palettes"), false);
    const QString paletteFolder = files + QStringLiteral("/db/palettes/");
    if (!QDir().mkpath(paletteFolder))
        gui::MessageBox::postMessage(
            QMessageBox::Critical,
            QCoreApplication::translate("main", "Error while creating palette directory:\n") +
                QCoreApplication::translate("main", "Could not create directory %1.").arg(paletteFolder),
            QCoreApplication::translate("main", "Error"));
    QCoreApplication::setAttribute(Qt::AA_DontShowIconsInMenus, false);
    // Sources and tr() are UTF-8 under Qt 5: no codec to set.
    QCoreApplication::installTranslator(&param::Prefs::Language::qtTranslator());
    // Qt searches the translator installed last first, so the application's texts take precedence
    // over Qt's own.
    QCoreApplication::installTranslator(&param::Prefs::Language::appTranslator());
    logStep("HCL INIT...");
    hcl::init();
    // The emulated device's encoder window, built and shown in this thread when an encoded acquisition starts.
    hcl::emu::EncoderWidgetController::instance();
    logStep("STEP 2 ParamSys init");
    ParamSysInit();
    session::registerClasses();
    config::Config::Init();
    // Both factories must be ready before Layout::Init() registers its classes with them.
    LayoutItemFactory::Init();
    LayoutContainerFactory::Init();
    Layout::Init();
    StLayoutContext::registerMetaType();
    QApplication::setStartDragDistance(10);
    logStep("ZentrelW6: Loading preferences ...");
    prefsAccessor() = QSharedPointer<io::FileAccessor>(new io::QtFileAccessor);
    {
        // The Transaction covers the lookup and the load, and ends before the view appearance is
        // read.
        param::Transaction guard;
        auto* prefs = dynamic_cast<param::Prefs*>((*param::System::instance())[param::prefsName]);
        if (prefs)
            prefs->load(prefsAccessor());
    }
    // A failure here is reported to the user, and the start continues.
    try {
        viewAppearance.load(QStringLiteral(":viewappearance.ini"));
    } catch (const Exception& e) {
        gui::MessageBox::postMessage(
            QMessageBox::Critical,
            QCoreApplication::translate("main", "Error loading view apperance file. : %1").arg(e.message()));
    }
}

QString fileToOpen(const QStringList& arguments)
{
    return arguments.size() > 1 ? arguments.at(1) : QString();
}

ZentrelMainWindow* openFirstWindow(const QStringList& arguments)
{
    return ZentrelMainWindowContainer::instance()->createMainWindow(fileToOpen(arguments));
}

// Runs after the event loop has ended. The palette monitor and the debug window go while the
// parameter tree still exists, and the factories follow the tree. The logger closes after the last
// message, and the file accessor is released once the preferences that were loaded through it are
// gone.
void shutDown()
{
    logStep("DeInit() paramsys");
    delete session::PaletteMonitor::instance();
    ZentrelMainWindowContainer::instance()->deleteDebugWindow();
    config::Config::DeInit();
    hcl::cleanup();
    ParamSysDeInit();
    LayoutContainerFactory::Deinit();
    LayoutItemFactory::Deinit();
    logStep("Finished.");
    HLogger::shutdown();
    prefsAccessor().reset();
}

int run(int argc, char** argv)
{
    QApplication application(argc, argv);
    SingleInstance channel(instanceId);
    setIdentity();
    registerHelpResource();
    QStringList arguments = withAbsoluteFiles(QCoreApplication::arguments(), QDir::currentPath());
    enterMyFilesPath();
    // Returns before initialise(), so there is nothing for shutDown() to undo on this path.
    if (handOverToRunningInstance(channel, arguments))
        return 0;
    ZentrelMainWindowContainer::instance()->setInstanceChannel(&channel);
    // The threads that the views' analysis passes share while the program runs.
    datasource::PassPool passPool;
    // The pool is a local declared before initialise() and so outlives shutDown().
    datasource::PassPool::install(&passPool);
    initialise();
    openFirstWindow(arguments);
    logStep("STARTING EXEC...");
    const int result = QApplication::exec();
    shutDown();
    // The channel is a local of this function, so the container lets go of its pointer before the
    // channel is destroyed on return.
    ZentrelMainWindowContainer::instance()->setInstanceChannel(nullptr);
    return result;
}

} // namespace zor::app
