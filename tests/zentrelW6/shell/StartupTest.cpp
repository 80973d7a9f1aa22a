/*
 * Checks the program's start-up and shut-down through the functions of zor::app, from the identity
 * and the logged steps to the help resource, the hand-over to a running instance and the palette
 * question. Tests that start the program up call setIdentity, enterMyFilesPath, initialise and
 * shutDown in that order, inside a temporary Home. Messages are caught by ShownMessages and appear
 * only once the event loop runs. The tests of a second start launch the built program as a child
 * process and listen for it with a SingleInstance of their own.
 */
#include "zentrelW6/Startup.h"

#include "config/file/FileList.h"
#include "device/List.h"
#include "hcl/Hcl.h"
#include "layout/core/LayoutContainerFactory.h"
#include "layout/core/LayoutItemFactory.h"
#include "layout/palette/GlobalViewPalettes.h"
#include "param/System.h"
#include "param/model/Prefs.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/QtFillPath.h"
#include "ptwutils/lib/SingleInstance.h"
#include "session/ViewAppearance.h"
#include "zentrelW6/docks/HelpDisplayDock.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QProcess>
#include <QResource>
#include <QSettings>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QThread>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zor;
using zor::shelltest::Home;
using zor::shelltest::ShownMessages;
using zor::shelltest::spin;

namespace {

QStringList registeredLayoutClasses()
{
    // The names come out in the order of these two lists, not in the order of registration, so the
    // result can be compared with a fixed list. Only classes named here are seen: a newly
    // registered one has to be added here and in the expectation of the start-up test.
    QStringList names;
    for (const char* item : {"HViewFrame", "LayoutItemDefault", "LayoutItemMeasurement", "LayoutItemSummary"})
        if (LayoutItemFactory::isRegistered(QLatin1String(item)))
            names << QLatin1String(item);
    for (const char* container :
         {"LayoutContainer", "LayoutFrame", "LayoutContainerView3D", "LayoutContainerViewData2D"})
        if (LayoutContainerFactory::isRegistered(QLatin1String(container)))
            names << QLatin1String(container);
    return names;
}

} // namespace

TEST(StartupTest, identityNamesTheProgramItsSettingsAndItsBranding)
{
    app::setIdentity();
    EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("ptw"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Zentrel Standard"));
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("3.11.7"));
    EXPECT_FALSE(QCoreApplication::organizationDomain().isEmpty());
    // The prefix leads to the root of the compiled-in resources, which is what lets the
    // "productBranding:" logo path below be found.
    EXPECT_EQ(QDir::searchPaths(QStringLiteral("productBranding")), QStringList{QStringLiteral(":/")});
    // A QSettings made without names takes them from the application, so this shows where every
    // such object stores its values once the identity is set.
    const QSettings defaults;
    EXPECT_EQ(defaults.organizationName(), QStringLiteral("ptw"));
    EXPECT_EQ(defaults.applicationName(), QStringLiteral("Zentrel Standard"));
    EXPECT_TRUE(QFile::exists(QStringLiteral("productBranding:/images/vendor_logo.png")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":viewappearance.ini")));
}

TEST(StartupTest, startUpLogsItsStepsInOrderAndBuildsWhatTheWindowsNeed)
{
    // The files folder is worked out from HOME, so the temporary home must be in place before
    // enterMyFilesPath.
    Home home;
    app::setIdentity();
    app::enterMyFilesPath();
    // Stored before initialise, whose INFO lines are checked below.
    QSettings().setValue(QLatin1String(HLogger::settingsKey), 2);
    ::testing::internal::CaptureStdout();
    app::initialise();
    // The capture ends before the first check, so a failing check can print its message and the
    // log.
    const std::string log = ::testing::internal::GetCapturedStdout();

    // Only lines carrying this thread's name are kept, so lines in another form may stand between
    // the steps without failing the test. The kept ones must match exactly, in number and order.
    const QStringList steps = shelltest::stepLines(log, HLogger::threadName());
    // The choice of Qt's drawing paths made before the application existed, logged once the log's level is known.
    EXPECT_EQ(steps, (QStringList{"STARTING INIT...", QtFillPath::describe(), "HCL INIT...", "STEP 2 ParamSys init",
                                  "ZentrelW6: Loading preferences ..."}))
        << log;
    EXPECT_NE(log.find("INFO \n\n\nthread:"), std::string::npos) << "three line breaks before the first step";

    const QString files = QDir(home.path()).filePath(QStringLiteral("Documents/My Zentrel Files"));
    EXPECT_EQ(qApp->property("MyFilesPath").toString(), files);
    EXPECT_EQ(QDir::currentPath(), files);
    EXPECT_TRUE(QDir(files + QStringLiteral("/db/palettes")).exists());
    // Stops the test here if the system is missing, since the loop below goes through its
    // instance.
    ASSERT_TRUE(param::System::exists());
    QStringList trees;
    for (param::Param* child : param::System::instance()->children())
        trees << child->objectName();
    // The comparison is exact: a tree added to the start-up, or another order of creation, has to
    // be entered here.
    EXPECT_EQ(trees, (QStringList{"dev", "files", "prefs"}));
    EXPECT_TRUE(hcl::isInitialized());
    EXPECT_EQ(registeredLayoutClasses(),
              (QStringList{"HViewFrame", "LayoutItemDefault", "LayoutItemMeasurement", "LayoutItemSummary",
                           "LayoutContainer", "LayoutFrame", "LayoutContainerView3D", "LayoutContainerViewData2D"}));
    EXPECT_EQ(QApplication::startDragDistance(), 10);
    EXPECT_FALSE(QCoreApplication::testAttribute(Qt::AA_DontShowIconsInMenus));
    EXPECT_TRUE(globalViewPalettes().contains(QStringLiteral("Rainbow")));
    EXPECT_EQ(viewAppearance.gridColor, 9668744);
    // removeTranslator answers true only for a translator that was installed, so removing the two
    // is itself the proof that start-up installed them.
    EXPECT_TRUE(QCoreApplication::removeTranslator(&param::Prefs::Language::qtTranslator()));
    EXPECT_TRUE(QCoreApplication::removeTranslator(&param::Prefs::Language::appTranslator()));

    ::testing::internal::CaptureStdout();
    app::shutDown();
    const std::string down = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(shelltest::stepLines(down, HLogger::threadName()), (QStringList{"DeInit() paramsys", "Finished."}))
        << down;
    // What initialise was seen to build above must be gone again: the parameter system, the HCL
    // and every layout class asked for.
    EXPECT_FALSE(param::System::exists());
    EXPECT_FALSE(hcl::isInitialized());
    EXPECT_TRUE(registeredLayoutClasses().isEmpty());
}

TEST(StartupTest, softwareOpenGlGetsAtMostFourRasteriserThreadsUnlessTheUserSetThem)
{
    // The core count is held between 1 and 4: 0 cores still give one thread, 3 give 3, and 15 or
    // 64 give 4.
    for (const auto& [cores, threads] : {std::pair{0, 1}, {1, 1}, {3, 3}, {4, 4}, {15, 4}, {64, 4}})
        EXPECT_EQ(app::softwareRasterThreads(cores), threads) << cores;
    const QByteArray before = qgetenv("LP_NUM_THREADS");
    // Kept beside the value because qgetenv answers the same empty array for an unset variable and
    // an empty one, and the end of the test has to restore the right one of the two.
    const bool wasSet = qEnvironmentVariableIsSet("LP_NUM_THREADS");
    qunsetenv("LP_NUM_THREADS");
    app::prepareOpenGl();
    EXPECT_EQ(qgetenv("LP_NUM_THREADS"), QByteArray::number(app::softwareRasterThreads(QThread::idealThreadCount())));
    // The 3D views' core profile, never Qt's OpenGL 2 default.
    EXPECT_GE(QSurfaceFormat::defaultFormat().majorVersion(), 3);
    // 7 lies above the limit of 4, so it can only survive if prepareOpenGl leaves a variable that
    // is already set alone.
    qputenv("LP_NUM_THREADS", "7");
    app::prepareOpenGl();
    EXPECT_EQ(qgetenv("LP_NUM_THREADS"), QByteArray("7"));
    if (wasSet)
        qputenv("LP_NUM_THREADS", before);
    else
        qunsetenv("LP_NUM_THREADS");
}

TEST(StartupTest, theFilesFolderIsTheDocumentsFolderFollowedByMyZentrelFiles)
{
    Home home;
    // The home was swapped just before, so the path has to follow the HOME in force at the call.
    EXPECT_EQ(app::myFilesPath(), home.path() + QStringLiteral("/Documents/My Zentrel Files"));
}

namespace {

// The start-up runs once per process (the class factories register once): one case per test.
void expectStartUpMessages(bool helpBesideTheLaunchFolder, bool filesFolderIsAFile, const QStringList& wanted)
{
    Home home;
    app::setIdentity();
    // Installed before the first call that may raise a message, so that each one is collected and
    // no modal box waits for a click.
    ShownMessages shown;
    // The launch folder holds ../resources/help.rcc, or nothing.
    QDir(home.path()).mkpath(QStringLiteral("run/launch"));
    // Both folders are made in every case, so the presence of help.rcc is the only difference
    // between them.
    QDir(home.path()).mkpath(QStringLiteral("run/resources"));
    if (helpBesideTheLaunchFolder)
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZOR_HELP_RCC), home.path() + "/run/resources/help.rcc"));
    // The help is looked up relative to the current folder: from run/launch, ../resources/help.rcc
    // is the copy made above. Registration therefore has to come before enterMyFilesPath, which
    // changes the current folder.
    ASSERT_TRUE(QDir::setCurrent(home.path() + QStringLiteral("/run/launch")));
    const bool registered = app::registerHelpResource();
    EXPECT_EQ(registered, helpBesideTheLaunchFolder);
    // Checked in both directions: the page can be read after a successful registration and must
    // not be there after a failed one. An earlier registration left in the process would break the
    // second case.
    EXPECT_EQ(QFile::exists(QStringLiteral(":/help/en/index.html")), registered);
    const QString files = home.path() + QStringLiteral("/Documents/My Zentrel Files");
    if (filesFolderIsAFile) {
        QDir(home.path()).mkpath(QStringLiteral("Documents"));
        // A plain file under the folder's name makes it impossible to create anything below that
        // path, so the palette folder must fail.
        QFile blocker(files);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    app::enterMyFilesPath();
    app::initialise();
    EXPECT_TRUE(shown.messages.isEmpty()) << "shown before the event loop";
    // The condition never holds, so the loop runs its full 100 ms and a surplus message is caught
    // as well as the wanted ones.
    spin([&] { return false; }, 100);
    QStringList got;
    // One line per message, as icon, text and title: an empty title leaves a bar at the end, as in
    // "3|Could not find help.rcc in application directory.|". Text and title are filled in by one
    // call, so a percent sign in the text is not taken for a place marker.
    for (const shelltest::Shown& m : shown.messages)
        got << QStringLiteral("%1|%2|%3").arg(m.icon).arg(m.text, m.title);
    QStringList expected = wanted;
    // The home's path differs from run to run, so the callers write <files> where the message
    // names the files folder.
    expected.replaceInStrings(QStringLiteral("<files>"), files);
    // Joining the lines compares number, order and wording at once, and plain strings are printed
    // readably on failure.
    EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    app::shutDown();
}

} // namespace

TEST(StartupTest, withTheHelpBesideTheLaunchFolderNothingIsShown)
{
    // The help is found and the folder can be made, so the empty list demands silence.
    expectStartUpMessages(true, false, {});
}

TEST(StartupTest, withoutHelpOneCriticalMessageWithoutTitleIsShown)
{
    // An empty title: the program's message box shows its own name there.
    expectStartUpMessages(false, false, {"3|Could not find help.rcc in application directory.|"});
}

TEST(StartupTest, aPaletteFolderThatCannotBeMadeIsShownAsAnErrorAndStartUpGoesOn)
{
    // The help is supplied here so that the folder's error is the only message.
    expectStartUpMessages(true, true,
                          {"3|Error while creating palette directory:\nCould not create directory "
                           "<files>/db/palettes/.|Error"});
    // Built-in palettes are still there.
    EXPECT_TRUE(globalViewPalettes().contains(QStringLiteral("Rainbow")));
}

TEST(StartupTest, theBuildPutsTheProjectsHelpBesideTheProgram)
{
    EXPECT_TRUE(QFile::exists(QStringLiteral(ZOR_HELP_RCC)));
    ASSERT_TRUE(QResource::registerResource(QStringLiteral(ZOR_HELP_RCC)));
    QFile page(QStringLiteral(":/help/en/index.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("Zentrel Standard"));
    // A registration lasts for the whole process, so it is taken back for whatever runs after this
    // test.
    QResource::unregisterResource(QStringLiteral(ZOR_HELP_RCC));
}

// Every page the build ships reads its signs as written: a degree or micro sign of the page's text is shown as
// itself in the help dock, never as the two characters of its UTF-8 bytes.
TEST(StartupTest, theShippedHelpPagesShowTheirSignsAsWritten)
{
    ASSERT_TRUE(QResource::registerResource(QStringLiteral(ZOR_HELP_RCC)));
    HelpDisplayDock dock(nullptr, QStringLiteral("HelpDisplayDock"));
    int pages = 0;
    // Counts pairs of page and sign: a page that writes both signs adds 2.
    int signed_ = 0;
    for (QDirIterator it(QStringLiteral(":/"), {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        // The search starts at the root of all resources, so pages that do not belong to the help
        // are passed over.
        if (!path.contains(QLatin1String("/help/en/")))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
        const QString written = QString::fromUtf8(file.readAll());
        // The dock takes the path without its leading ":/", so ":/help/en/index.html" is handed
        // over as "help/en/index.html".
        dock.setHtml(path.mid(2));
        const QString shown = dock.browser()->toPlainText();
        ++pages;
        // The degree sign is stored as the bytes C2 B0. Read one byte at a time they become U+00C2
        // and the sign, so the stray U+00C2 gives the mistake away; U+00CE does the same for Greek
        // letters such as mu (CE BC), and U+FFFD stands for bytes that could not be decoded. A
        // page may therefore not use these three characters itself.
        EXPECT_FALSE(shown.contains(QChar(0x00C2)) || shown.contains(QChar(0x00CE)) || shown.contains(QChar(0xFFFD)))
            << qPrintable(path + ": " + shown);
        for (const QChar sign : {QChar(0x00B0), QChar(0x00B5)}) {
            // Only the raw source is searched, so a page that writes the sign as an HTML entity is
            // not counted here.
            if (written.contains(sign)) {
                ++signed_;
                EXPECT_TRUE(shown.contains(sign)) << qPrintable(path + ": " + shown);
            }
        }
    }
    QResource::unregisterResource(QStringLiteral(ZOR_HELP_RCC));
    // Without these two counts the test would pass when the loop found no page or no sign to
    // check.
    EXPECT_GT(pages, 50);
    EXPECT_GT(signed_, 0) << "some page writes a degree or micro sign";
}

TEST(StartupTest, forceAnywhereStartsANewInstanceAndIsNeverTheFile)
{
    Home home;
    SingleInstance running(app::instanceId);
    // Another instance has to be really listening, and the channel has to see it. Otherwise
    // handOverToRunningInstance could answer false for want of a partner, and the cases would
    // prove nothing about --force.
    ASSERT_TRUE(running.isListening());
    SingleInstance channel(app::instanceId);
    ASSERT_TRUE(channel.isRunning());
    struct Case
    {
        QStringList arguments;
        QString file;
    };
    const Case cases[] = {
        {{"zentrelW6", "--force"}, QString()},
        {{"zentrelW6", "--force", "a.zudav"}, "a.zudav"},
        {{"zentrelW6", "a.zudav", "--force"}, "a.zudav"},
        {{"zentrelW6", "--force", "--force", "b.duzozi", "--force"}, "b.duzozi"},
    };
    for (const Case& c : cases) {
        // A copy, because the call removes every --force from the list it is given, while the
        // failure texts need the arguments as they were. The last case shrinks from five entries
        // to "zentrelW6" and "b.duzozi", whose second entry is then the file.
        QStringList arguments = c.arguments;
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(app::handOverToRunningInstance(channel, arguments)) << qPrintable(c.arguments.join(' '));
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_FALSE(arguments.contains(QStringLiteral("--force")));
        EXPECT_EQ(app::fileToOpen(arguments), c.file) << qPrintable(c.arguments.join(' '));
        // QString compares a null string equal to an empty one, so the line above cannot tell "no
        // file" from an empty name.
        EXPECT_EQ(app::fileToOpen(arguments).isNull(), c.file.isNull());
    }
    // The case of "--force" alone: an empty first window.
    QStringList alone{"zentrelW6", "--force"};
    // Called directly this time, without any hand-over to another instance.
    app::takeForce(alone);
    EXPECT_TRUE(app::fileToOpen(alone).isNull());
}

TEST(StartupTest, aSecondStartPrintsTheNoticeHandsOverItsFirstArgumentAndReturnsZero)
{
    struct Case
    {
        QStringList arguments;
        QString message;
    };
    // A start without arguments still sends a message, an empty one, and of two files only the
    // first is passed on.
    const Case cases[] = {
        {{}, QString()},
        {{"/data/weld.duzozi"}, "/data/weld.duzozi"},
        {{"/data/a.zudav", "/data/b.zudav"}, "/data/a.zudav"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh home, declared before the instance so that it outlives it.
        Home home;
        SingleInstance running(app::instanceId);
        ASSERT_TRUE(running.isListening());
        QSignalSpy received(&running, &SingleInstance::messageReceived);
        QProcess second;
        // Read after Home has changed HOME and TMPDIR, so the child inherits the temporary folders
        // and meets the instance listening here, not one of the user's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child needs no display of its own.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(ZOR_PROGRAM), c.arguments);
        ASSERT_TRUE(second.waitForStarted(5000));
        // The listening instance lives in this thread and needs its events handled, so a blocking
        // wait for the child could hold up the very hand-over that the child is busy with.
        ASSERT_TRUE(spin([&] { return second.state() == QProcess::NotRunning; }, 20000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        // The whole output is compared, so any further line the child prints fails the test.
        EXPECT_EQ(second.readAllStandardOutput(),
                  QByteArray("Another instance of Zentrel is running.\nActivating existing Zentrel window.\n"));
        // The child may be gone before its message has been handled here, so the signal is waited
        // for too.
        ASSERT_TRUE(spin([&] { return received.count() == 1; }));
        EXPECT_EQ(received.at(0).at(0).toString(), c.message);
    }
}

TEST(StartupTest, fileArgumentsAreMadeAbsoluteAgainstTheStartFolderAndForceIsLeftAlone)
{
    struct Case
    {
        QStringList arguments;
        QStringList expected;
    };
    // The paths are worked out against the given folder: "../up/a.zudav" seen from /start/here
    // becomes /start/up/a.zudav. The program's own name in first place stays as it is, and so does
    // a path that is already absolute.
    const Case cases[] = {
        {{"zentrelW6"}, {"zentrelW6"}},
        {{"zentrelW6", "plate.duzozi"}, {"zentrelW6", "/start/here/plate.duzozi"}},
        {{"zentrelW6", "../up/a.zudav", "--force"}, {"zentrelW6", "/start/up/a.zudav", "--force"}},
        {{"zentrelW6", "--force", "./sub/b.duzozi"}, {"zentrelW6", "--force", "/start/here/sub/b.duzozi"}},
        {{"zentrelW6", "/data/weld.duzozi"}, {"zentrelW6", "/data/weld.duzozi"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::withAbsoluteFiles(c.arguments, QStringLiteral("/start/here")), c.expected)
            << qPrintable(c.arguments.join(' '));
}

TEST(StartupTest, aRelativeFileOfASecondStartIsHandedOverAsTheAbsolutePathOfItsStartFolder)
{
    Home home;
    QTemporaryDir start;
    ASSERT_TRUE(start.isValid());
    SingleInstance running(app::instanceId);
    ASSERT_TRUE(running.isListening());
    QSignalSpy received(&running, &SingleInstance::messageReceived);
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    // Only the child starts in this folder. The test process stays in its own, so a bare
    // "weld.duzozi" would mean another place to the receiver.
    second.setWorkingDirectory(start.path());
    second.start(QStringLiteral(ZOR_PROGRAM), {QStringLiteral("weld.duzozi")});
    ASSERT_TRUE(second.waitForStarted(5000));
    ASSERT_TRUE(spin([&] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(spin([&] { return received.count() == 1; }));
    EXPECT_EQ(received.at(0).at(0).toString(), QDir(start.path()).absoluteFilePath(QStringLiteral("weld.duzozi")));
}

TEST(StartupTest, thePaletteMonitorAsksThroughTheProgramsMessageBox)
{
    app::setIdentity();
    using Question = session::PaletteMonitor::Question;
    const Question question{4,
                            QStringLiteral("Apply palette"),
                            QStringLiteral("Apply the palette \"Thermal\" to every amplitude view?"),
                            {{QStringLiteral("Yes"), session::PaletteMonitor::yesRole, 0x00004000},
                             {QStringLiteral("Yes, and set as Default"), session::PaletteMonitor::applyRole, 0},
                             {QStringLiteral("No"), session::PaletteMonitor::noRole, 0x00010000}},
                            2,
                            Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint};
    QStringList seen;
    QString defaultText;
    int inked = 0;
    // Set up before the question is asked, because askPaletteQuestion does not return until the
    // box is answered: the timer fires inside the box's own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen << box->windowTitle() << box->text();
        QAbstractButton* apply = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            seen << button->text();
            if (button->text() == QStringLiteral("Yes, and set as Default"))
                apply = button;
        }
        // Read while the box is open; the default button is the one that Return presses.
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        // The picture has to be taken before the click, which closes the box. Pixels with a grey
        // value below 80 count as dark, so an unpainted or evenly light box gives none.
        const QImage shot = box->grab().toImage();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                inked += qGray(shot.pixel(x, y)) < 80 ? 1 : 0;
        ASSERT_NE(apply, nullptr);
        // Ends the box's event loop, upon which the call below returns the role of this button.
        apply->click();
    });
    EXPECT_EQ(app::askPaletteQuestion(question), session::PaletteMonitor::applyRole);
    // Title, text and three buttons make at least five entries.
    ASSERT_GE(seen.size(), 5);
    EXPECT_EQ(seen.mid(0, 2), (QStringList{"Apply palette", "Apply the palette \"Thermal\" to every amplitude view?"}));
    // The buttons are looked up without regard to order, since a message box arranges them by the
    // platform's style.
    EXPECT_TRUE(seen.contains("Yes") && seen.contains("No") && seen.contains("Yes, and set as Default"));
    EXPECT_EQ(defaultText, QStringLiteral("No"));
    EXPECT_GT(inked, 100) << "the question is drawn";

    // Closed without a button: no.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(app::askPaletteQuestion(question), session::PaletteMonitor::noRole);
}
