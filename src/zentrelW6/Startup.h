#pragma once

#include <QString>
#include <QStringList>

#include "session/view/PaletteMonitor.h"

namespace zor {
class SingleInstance;
}

class ZentrelMainWindow;

// The program's start-up and shut-down, step by step, so that tests can drive them in-process; main runs them in
// order (run).
namespace zor::app {

// The single-instance id of the program.
inline const QString instanceId = QStringLiteral("zentrel_dravik");
inline const QString organisationDomain = QStringLiteral("ptw.invalid");

// The palette monitor's questions, shown as the program's message box: answers the role of the button clicked
// (No when the box is closed otherwise). Installed by setIdentity.
int askPaletteQuestion(const session::PaletteMonitor::Question& question);
// The rasteriser threads the program asks of software OpenGL on a machine of that many cores: at most 4.
int softwareRasterThreads(int cores);
// Before the application makes its first surface: the 3D views' OpenGL context format, and the rasteriser threads
// of software OpenGL (Mesa's llvmpipe reads LP_NUM_THREADS; hardware drivers ignore it) unless the user set them.
void prepareOpenGl();
// Organisation, domain, the "productBranding" search path, application name, window icon and version, and the
// built-in resources of the static libraries.
void setIdentity();
// Registers "../resources/help.rcc" (from the current directory), else the application folder's "help.rcc"; when
// neither exists, posts a Critical message and answers false.
bool registerHelpResource();
// The user's documents folder followed by "/My Zentrel Files".
QString myFilesPath();
// Creates the files folder when missing, makes it the current directory and the property "MyFilesPath".
void enterMyFilesPath();
// The arguments with every one after the program name but "--force" made absolute against the folder: the program
// moves into its files folder before it reads them, and a running instance that takes the file over has a folder
// of its own.
QStringList withAbsoluteFiles(QStringList arguments, const QString& folder);
// Removes every "--force" and answers whether there was one.
bool takeForce(QStringList& arguments);
// When no "--force" was given and another instance runs: prints the notice, hands it the first argument after the
// program name (or an empty text) and answers true: this process is then done. Removes "--force" otherwise.
bool handOverToRunningInstance(SingleInstance& channel, QStringList& arguments);
// Everything between the hand-over and the first window: logger level, palettes, translators, hardware layer,
// parameter trees, class and layout factories, preferences and view appearance.
void initialise();
void ParamSysInit();
void ParamSysDeInit();
// The file named after the program name, or a null text.
QString fileToOpen(const QStringList& arguments);
// Asks the window container for the first window, which opens the file.
ZentrelMainWindow* openFirstWindow(const QStringList& arguments);
// Everything after the event loop, in reverse order of the dependencies.
void shutDown();
// The whole program: the application object, start-up, event loop, shut-down; answers the exit code.
int run(int argc, char** argv);

} // namespace zor::app
