// The attributes a parameter reads from its element: the version, dependents and the UI attributes.
#include "param/Param.h"
#include "param/TestParams.h"
#include "param/Transaction.h"

#include <QDomDocument>
#include <QDomElement>

#include <gtest/gtest.h>

using namespace zor::param;
using zor::param::testkit::countOf;
using zor::param::testkit::StderrCapture;

namespace {

// Covers how a parameter reads its XML attributes: static calls read and write the version number,
// and applyAttributes takes the rest from an element. The fixture's element() builds a small
// document whose top element carries the role, and each test sets attributes on the child and
// applies them to a Param. Depending on that role, the UI attributes are taken over or ignored,
// and dependents named in a document from outside are not linked. The fixture keeps one
// transaction open while a test body runs.
QString identityOf(const Param* p)
{
    return QString::number(reinterpret_cast<quintptr>(p), 16);
}

// A document with a top element in the given role and one element below it.
class AttributesTest : public ::testing::Test
{
protected:
    // Each call starts a new document, so attributes set for an earlier case cannot leak into the
    // next. A null role writes no docrole at all.
    QDomElement element(const QString& role = QStringLiteral("extended"))
    {
        document = QDomDocument(QStringLiteral("NorrelParameters"));
        QDomElement top = document.createElement(QStringLiteral("top"));
        if (!role.isNull())
            top.setAttribute(QStringLiteral("docrole"), role);
        document.appendChild(top);
        QDomElement child = document.createElement(QStringLiteral("p"));
        // The child has to hang below the top element: applyAttributes is given only the child,
        // yet its result depends on the role stored on top.
        top.appendChild(child);
        return child;
    }
    QDomDocument document;
    // As a fixture member the guard outlives the locals of a test body, so the parameters are
    // destroyed while the transaction is still open.
    Transaction guard;
};

} // namespace

TEST_F(AttributesTest, versionAttributeDefaultsToOneAndLogsWhatItCannotRead)
{
    QDomElement e = element();
    {
        // The block ends this capture before the next one starts, which keeps the silent reads
        // apart from the one that must log.
        StderrCapture capture;
        EXPECT_EQ(Param::versionAttribute(e), 1u);
        e.setAttribute(QStringLiteral("ver"), QStringLiteral("7"));
        EXPECT_EQ(Param::versionAttribute(e), 7u);
        EXPECT_EQ(capture.take(), "");
    }
    e.setAttribute(QStringLiteral("ver"), QStringLiteral("abc"));
    StderrCapture capture;
    EXPECT_EQ(Param::versionAttribute(e), 1u);
    const std::string err = capture.take();
    EXPECT_EQ(countOf(err, "ERROR "), 1);
    EXPECT_NE(err.find("could not resolve version attribute of DOM element\n"), std::string::npos);
}

TEST_F(AttributesTest, setVersionAttributeWritesVer)
{
    QDomElement e = element();
    Param::setVersionAttribute(e, 12);
    EXPECT_EQ(e.attribute(QStringLiteral("ver")), QStringLiteral("12"));
}

TEST_F(AttributesTest, widgetPropertiesAreReadAsKeyNames)
{
    struct Case
    {
        QString text;
        int expected;
    };
    // One unknown key spoils the whole value: WP_UNLOCKED next to a bad name gives -1, not the bit
    // of WP_UNLOCKED. An absent attribute gives 0.
    const Case cases[] = {
        {QStringLiteral("WP_UNLOCKED|WP_ACTION"), 257},
        {QStringLiteral("WP_ALWAYS_ENABLED"), 95},
        {QStringLiteral("WP_UNLOCKED|WP_NO_SUCH_KEY"), -1},
        {QStringLiteral("WP_NO_SUCH_KEY"), -1},
        {QStringLiteral(""), 0},
        {QString(), 0},
    };
    for (const Case& k : cases) {
        // A new parameter for each case, so that flags from the case before cannot pass for a
        // result.
        Param p(nullptr, QStringLiteral("p"));
        QDomElement e = element();
        if (!k.text.isNull())
            e.setAttribute(QStringLiteral("widgetProperties"), k.text);
        p.applyAttributes(e);
        EXPECT_EQ(int(p.widgetProperties()), k.expected) << k.text.toStdString();
    }
}

TEST_F(AttributesTest, extendedRoleCarriesTheUiAttributes)
{
    Param p(nullptr, QStringLiteral("p"));
    QDomElement e = element();
    e.setAttribute(QStringLiteral("trIndex"), QStringLiteral("digitalFir"));
    e.setAttribute(QStringLiteral("isShown"), QStringLiteral("false"));
    p.applyAttributes(e);
    EXPECT_EQ(p.uiTextKey(), QStringLiteral("digitalFir"));
    EXPECT_EQ(p.uiNameShort(), QStringLiteral("Digital Filter"));
    EXPECT_EQ(p.helpFile(), QStringLiteral("help/en/scan_filter.html"));
    EXPECT_FALSE(p.isShown());

    // Applied to the same parameter, so this also shows what an absent attribute resets. Without
    // trIndex the key and the help file go, and the short name comes from uiName.
    QDomElement named = element();
    named.setAttribute(QStringLiteral("uiName"), QStringLiteral("Own Name"));
    // The comparison is case-sensitive: "FALSE" does not hide the parameter, while "false" did
    // above.
    named.setAttribute(QStringLiteral("isShown"), QStringLiteral("FALSE"));
    p.applyAttributes(named);
    EXPECT_TRUE(p.uiTextKey().isNull()) << "an absent trIndex clears the key";
    EXPECT_TRUE(p.helpFile().isEmpty());
    EXPECT_EQ(p.uiNameShort(), QStringLiteral("Own Name"));
    EXPECT_TRUE(p.isShown());
}

TEST_F(AttributesTest, otherRolesLeaveTheUiAttributesAlone)
{
    // The null role stands for a document without docrole. In all three cases the flags stay 0 and
    // the short name falls back to the object name.
    for (const QString& role : {QString(), QStringLiteral("normal"), QStringLiteral("debug")}) {
        Param p(nullptr, QStringLiteral("p"));
        QDomElement e = element(role);
        e.setAttribute(QStringLiteral("widgetProperties"), QStringLiteral("WP_ACTION"));
        e.setAttribute(QStringLiteral("isShown"), QStringLiteral("false"));
        e.setAttribute(QStringLiteral("uiName"), QStringLiteral("Ignored"));
        p.applyAttributes(e);
        EXPECT_EQ(int(p.widgetProperties()), 0);
        EXPECT_TRUE(p.isShown());
        EXPECT_EQ(p.uiNameShort(), QStringLiteral("p"));
    }
}

// Identities are followed only while this process applies a replacement snapshot of its own (ParamDocTest): a
// document from anywhere else that names live parameters links nothing.
TEST_F(AttributesTest, dependentsAddrInADocumentFromOutsideLinksNothing)
{
    Param p(nullptr, QStringLiteral("p"));
    Param dependent(nullptr, QStringLiteral("dependent"));
    QDomElement e = element(QStringLiteral("replacement"));
    // Both forms are tried, the raw address and the identity in hexadecimal, and both belong to a
    // live parameter, so a lookup that trusted either would link it.
    const QStringList identities{identityOf(&dependent), QString::number(dependent.identity(), 16)};
    e.setAttribute(QStringLiteral("dependentsAddr"), identities.join(QLatin1Char(',')));
    const quint64 before = p.lastModified(false, false);
    p.applyAttributes(e);
    EXPECT_TRUE(p.dependents().isEmpty());
    EXPECT_EQ(p.lastModified(false, false), before);
    EXPECT_FALSE(p.isAffected());
}

TEST_F(AttributesTest, noDependentsLeavesStampAndMarkAlone)
{
    Param p(nullptr, QStringLiteral("p"));
    QDomElement e = element(QStringLiteral("replacement"));
    // Splitting this text leaves only empty entries. With nothing to link, the parameter must not
    // count as modified.
    e.setAttribute(QStringLiteral("dependentsAddr"), QStringLiteral(",,"));
    const quint64 before = p.lastModified(false, false);
    p.applyAttributes(e);
    EXPECT_EQ(p.lastModified(false, false), before);
    EXPECT_FALSE(p.isAffected());
}
