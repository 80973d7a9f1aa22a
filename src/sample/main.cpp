// Writes the program's built-in sample into a folder: zor_make_sample <folder> [<base name> [tofd]]; "tofd" records
// the TOFD sample instead.
#include "config/Config.h"
#include "config/file/FileList.h"
#include "config/prefs/Prefs.h"
#include "device/List.h"
#include "hcl/Hcl.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "sample/SampleMaker.h"
#include "sample/SampleProcess.h"
#include "sample/TofdSample.h"
#include "session/RegisterClasses.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    // Comes first because QCoreApplication::arguments() needs a live application object.
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("zor_make_sample"));
    QCoreApplication::setApplicationName(QStringLiteral("zor_make_sample"));
    const QStringList args = QCoreApplication::arguments();
    // The word counts only as the third argument: any other word there, like a wrong number of
    // arguments, ends in the usage text and exit code 2.
    const bool tofd = args.size() == 4 && args.at(3) == QLatin1String("tofd");
    if (args.size() < 2 || args.size() > 4 || (args.size() == 4 && !tofd)) {
        std::fprintf(stderr, "usage: zor_make_sample <folder> [<base name> [tofd]]\n");
        return 2;
    }
    try {
        // Declared before the maker, so it is destroyed after it and the parameter tree outlives
        // the maker. Inside the try block, so that a failed start-up is reported and ends in exit
        // code 1.
        const zor::sample::SampleProcess process;
        zor::sample::SampleMaker maker(
            args.at(1), args.size() > 2 ? args.at(2) : QLatin1String(zor::sample::SampleMaker::defaultBaseName),
            tofd ? zor::sample::TofdSample::setup() : zor::sample::SampleMaker::plateSetup());
        maker.make();
        // Only the two paths go to standard output, one per line; messages go to standard error,
        // so a calling script can read the paths directly.
        std::printf("%s\n%s\n", qPrintable(maker.configPath()), qPrintable(maker.dataPath()));
        return 0;
    } catch (const zor::Exception& e) {
        std::fprintf(stderr, "zor_make_sample: %s\n", qPrintable(e.message()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zor_make_sample: %s\n", e.what());
    }
    return 1;
}
