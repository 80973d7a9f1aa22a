// Runs in an executable of its own: the registries before and after the one Config::Init of the process. The tests
// run alone or together, in the order of this file.
#include "config/Config.h"
#include "config/file/FileList.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/wedge/Wedge.h"
#include "config/part/Weld.h"
#include "device/List.h"
#include "hcl/Hcl.h"
#include "param/FactoryT.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace zor::config;
using zor::param::Factory;
using zor::param::FactoryT;
using zor::param::Param;
using zor::param::Transaction;

namespace {

// The scan, probe, wedge and weld names share one list, so each registry is also asked for classes
// of the other families and must refuse them.
QStringList familyNames()
{
    return {"config::Scan",
            "config::SScan",
            "config::LScan",
            "config::Conventional",
            "config::TOFD",
            "config::Probe",
            "config::Probe1d",
            "config::Probe2d",
            "config::ProbeMono",
            "config::ProbeMonoCircular",
            "config::ProbeMonoSquare",
            "config::ProbeMonoRound",
            "config::Wedge",
            "config::WedgeNone",
            "config::WedgeFlat",
            "config::WedgeAngular",
            "config::Weld",
            "config::WeldSingleV",
            "config::WeldCustomUJ"};
}

// Tells whether the factory can create the class, and on refusal also checks the exception's
// severity and text. What is made hangs under a temporary root that is declared after the guard,
// so it is destroyed while the transaction is still open.
bool makes(Factory& factory, const QString& name)
{
    Transaction guard;
    auto root = std::make_unique<Param>(nullptr, QStringLiteral("root"));
    try {
        factory.newInstance(root.get(), QStringLiteral("made"), name);
        return true;
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.severity(), 5);
        // Only the start of the message is compared, so more text may follow. %2 appears twice:
        // for "config::SScan" the text has "class: config::SScan" and ends with no such class
        // "config::SScan".
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("FactoryT<%1>::newInstance(parent:root, new object "
                                                          "name:made, class: %2) no such class \"%2\"")
                                               .arg(factory.name(), name)));
        return false;
    }
}

// A file that notes the order in which its list lets the files go.
class RecordingFile : public File
{
public:
    // The list is held by reference and must outlive the file.
    RecordingFile(Param* parent, const QString& name, QStringList& removed)
        : File(parent, name, QStringLiteral("arvixplus"))
        , m_removed(removed)
    {}
    // The name is noted before the base class does its work, so the entries follow the order of
    // the calls. The base call is needed for the file to be let go at all.
    void putOnDeathRow() override
    {
        m_removed << objectName();
        File::putOnDeathRow();
    }

private:
    QStringList& m_removed;
};

// The one Init of the process, for the tests that need the classes.
void initOnce()
{
    // A function-local static runs Init on the first call and skips it afterwards. A repeated
    // direct call throws, as the registration test shows.
    static const bool done = (Config::Init(), true);
    (void)done;
}

} // namespace

// This has to run before any test that calls initOnce, because registration stays in force for the
// rest of the process. Its place at the top of the file secures that as long as the tests are not
// shuffled.
TEST(ConfigInitTest, beforeInitOnlyTheWeldRegistryMakesItsOwnClass)
{
    Factory* families[] = {&FactoryT<Scan>::instance(), &FactoryT<Probe>::instance(), &FactoryT<Wedge>::instance()};
    for (Factory* factory : families) {
        for (const QString& name : familyNames())
            EXPECT_FALSE(makes(*factory, name)) << factory->name().toStdString() << " " << name.toStdString();
    }
    // The expected answer is itself a comparison: true for "config::Weld" and false for the other
    // names, including derived ones such as "config::WeldSingleV".
    for (const QString& name : familyNames())
        EXPECT_EQ(makes(FactoryT<Weld>::instance(), name), name == QLatin1String("config::Weld")) << name.toStdString();
}

TEST(ConfigInitTest, initRegistersTheFamiliesAndTheProfilesOnce)
{
    initOnce();
    // A scan is only made inside a configuration: its class is registered.
    EXPECT_NE(FactoryT<Scan>::instance().creator(QStringLiteral("config::Conventional")), nullptr);
    EXPECT_TRUE(makes(FactoryT<Wedge>::instance(), QStringLiteral("config::Wedge")));
    EXPECT_TRUE(makes(FactoryT<Weld>::instance(), QStringLiteral("config::WeldCustomUJ")));
    // A path starting with ":/" lies in Qt's resource system, so the profile can be found only
    // while its resource is registered. The last test checks that DeInit takes it away again.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/products/arvixplus.ini")));
    // Init is called directly here, since initOnce would skip it. The expected message names a
    // class registered twice, and the ADD_FAILURE line is reached only if nothing was thrown.
    try {
        Config::Init();
        ADD_FAILURE() << "a second Init went through";
    } catch (const zor::Exception& e) {
        EXPECT_EQ(
            e.message(),
            QStringLiteral("ParamFactory::Register<config::WeldAsymetricalDoubleV>(), class name already registered."));
        EXPECT_EQ(e.severity(), 3);
    }
}

// This test should stay last: DeInit is not undone, and initOnce will not run Init again in the
// same process.
TEST(ConfigInitTest, deInitRemovesEveryOpenFileTheLastOneFirstAndReleasesTheProfiles)
{
    initOnce();
    // Declared before the tree is built, so the directory is removed only after the clean-up at
    // the end of the test.
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    zor::hcl::init();
    // The root must exist before the device list and the file list, which both take it as their
    // parent.
    zor::param::System::create();
    Param* root = zor::param::System::instance();
    zor::device::List::create(root, QStringLiteral("dev"));
    FileList* files = FileList::createInstance(root, QStringLiteral("files"));
    QStringList removed;
    QStringList destroyed;
    {
        Transaction guard;
        for (const char* name : {"first", "second", "third"}) {
            auto* file = new RecordingFile(files, QLatin1String(name), removed);
            // The lambda copies the pointer to a string literal, which stays valid after the loop
            // moves on.
            QObject::connect(file, &QObject::destroyed, [&destroyed, name] { destroyed << QLatin1String(name); });
        }
    }
    Config::DeInit();
    EXPECT_EQ(removed, (QStringList{"third", "second", "first"}));
    // Only the order of removal is fixed, third to first. Sorting leaves the order of the actual
    // destruction open and checks just that each file is gone when DeInit returns.
    destroyed.sort();
    EXPECT_EQ(destroyed, (QStringList{"first", "second", "third"}));
    // The list itself survives DeInit, which is why it can still be asked for its children and has
    // to be destroyed separately below.
    EXPECT_TRUE(files->children().isEmpty());
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/products/arvixplus.ini")));

    FileList::destroyInstance();
    zor::device::List::destroy();
    {
        Transaction guard;
        delete zor::param::System::instance();
    }
    zor::hcl::cleanup();
    qputenv("HOME", oldHome);
}
