/*
 * Compares what is built into the program under ":/" with tables written out by hand: icons, the
 * window mark, view defaults, view layouts, palettes, translations and a few static lists. The
 * tests share no state; the resource tests call initShellResources() before opening a path, and
 * the window icon test calls setIdentity() instead, so none relies on another having run. Folder
 * counts back up the name-by-name loops, so a surplus file fails as well as a missing one. The
 * layout test goes furthest: viewsOfName() turns a file name into expected view counts, collect()
 * takes the real counts from the XML, and the two maps must be equal.
 */
#include "layout/doc/HLayoutDoc.h"
#include "ptwutils/lib/Exception.h"
#include "zentrelW6/ShellTables.h"
#include "zentrelW6/Startup.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/ZentrelResources.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMap>
#include <QMetaType>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// A file that can't be opened or parsed gives a document without a root element. Attributes of a
// null element read as empty strings, so callers see a failed comparison, not a crash.
QDomDocument domOf(const QString& path)
{
    QFile file(path);
    QDomDocument doc;
    if (file.open(QIODevice::ReadOnly))
        doc.setContent(&file);
    return doc;
}

// Compares channel by channel, limits included: with the default 30, a wanted 255 accepts 225 and
// up. The pixel must also be nearly opaque, so a transparent one is never near anything; the alpha
// of the wanted colour is ignored.
bool near(QRgb pixel, QRgb wanted, int tolerance = 30)
{
    return qAbs(qRed(pixel) - qRed(wanted)) <= tolerance && qAbs(qGreen(pixel) - qGreen(wanted)) <= tolerance &&
           qAbs(qBlue(pixel) - qBlue(wanted)) <= tolerance && qAlpha(pixel) > 200;
}

// Counts whole QRgb values, alpha included, so one colour at two opacities counts as two. A null
// image has no rows and gives 0.
int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

} // namespace

TEST(ShellResourcesTest, everyIconOfTheShellIsAPictureOfItsOwn)
{
    zor::gui::initShellResources();
    // The key is a folder below :/icons and the value a space-separated list of base names.
    // Adjacent literals are joined by the compiler, so each continued piece needs its trailing
    // space: without it "part" and "preferences" would become one name.
    const QMap<QString, QString> icons = {
        {"tabs", "3dcubes calibration code cursor device encode geometry inspection measure measurement part "
                 "preferences probe report scan scans view wedge wizard"},
        {"menus", "add arrowdown arrowup backward cancel dot duplicate edit exit forward help_manual invalid ok pause "
                  "play preference rec remove stop"},
        {"menus/cursors", "addangular addangularbox addcartesian addframeextractor addfreehand addgate addhyperbolic "
                          "addrectangularbox deletecursor link linkarrows unlink"},
        {"menus/file", "close new open openrecent openreference reportcsv reportpdf reportpng save saveas"},
        {"menus/layouts", "addhorizonsplitter addverticalsplitter deletearea"},
        {"menus/measurements", "addannotations annotations annotationscolumn deleteannotations"},
        {"menus/prefs", "toggleblackwhite toggleunits"},
        {"menus/scans", "A_scan B_scan D_scan end mergedtop top"},
        {"menus/views", "bottomruler circularruler depthval dotsgrid fixedaspectratio horizontalgrid leftruler palette "
                        "paletteeditor paletteposition partoverlay rightruler rotation ruler-100_100 ruler0_100 rulers "
                        "showaxises showdimensions showelements showexitpoints showscan showscanaxis showviewtag "
                        "showwedge showwireframe topruler triggeredby verticalgrid zoomin zoomout"},
        {"windows", "closeItem maximizeItem unmaximizeItem"},
        {"zoom", "zoom_down zoom_left zoom_right zoom_up"},
    };
    int menus = 0;
    // Holds the raw bytes of the files, so two icons that are copies of one file collapse into one
    // entry.
    QSet<QByteArray> pictures;
    for (auto it = icons.begin(); it != icons.end(); ++it) {
        for (const QString& name : it.value().split(QLatin1Char(' '))) {
            const QString path = QStringLiteral(":/icons/%1/%2.png").arg(it.key(), name);
            const QImage image(path);
            // A missing or undecodable picture ends the whole test here, because the size and
            // colour checks below need a real image.
            ASSERT_FALSE(image.isNull()) << qPrintable(path);
            // The invalid mark is the value delegate's narrow 9 x 18 sign beside a value.
            if (name == QLatin1String("invalid"))
                EXPECT_EQ(image.size(), QSize(9, 18)) << qPrintable(path);
            else
                EXPECT_GE(image.width(), 16) << qPrintable(path);
            // Antialiased or shaded artwork has many colours; an empty tile, or a flat one with a
            // single plain shape, has one or two and fails.
            EXPECT_GT(distinctColours(image), 2) << qPrintable(path) << " is blank";
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            pictures.insert(file.readAll());
            // The prefix also matches the subfolders such as "menus/file", so the total covers the
            // menus folder and all those listed beneath it.
            menus += it.key().startsWith(QLatin1String("menus")) ? 1 : 0;
        }
    }
    // 19 names directly in menus, then 12 cursors, 10 file, 3 layouts, 4 measurements, 2 prefs, 6
    // scans and 30 views make 86. A new menu icon must be added to the table and to this number.
    EXPECT_EQ(menus, 86);
    // The loop has shown that the 19 names listed for tabs exist; the equal count shows that the
    // folder holds nothing else.
    EXPECT_EQ(QDir(QStringLiteral(":/icons/tabs")).entryList(QDir::Files).size(), 19);
    // The pictograms on a shared tile: the add icon's plus is white at the centre on the menu colour.
    const QImage add = QImage(QStringLiteral(":/icons/menus/add.png")).convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(near(add.pixel(16, 16), qRgb(255, 255, 255))) << std::hex << add.pixel(16, 16);
    EXPECT_TRUE(near(add.pixel(5, 5), qRgb(0x3d, 0x7f, 0x4a))) << std::hex << add.pixel(5, 5);
    // Left of the plus on its middle row: white here would mean that the bar runs out to the
    // tile's edge.
    EXPECT_FALSE(near(add.pixel(5, 16), qRgb(255, 255, 255)));
    // The table names 112 icons, so up to 12 may repeat the picture of another one before this
    // fails.
    EXPECT_GE(pictures.size(), 100) << "icons are told apart by their pictures";
    // Addressed by some places, deliberately not built in.
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/images/undock.bmp")));
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/images/logo.png")));
}

TEST(ShellResourcesTest, theWindowIconIsTheProgramsMarkInThreeSizes)
{
    // Has to come before windowIcon() is read, as the icon belongs to the application and not to a
    // window created here.
    zor::app::setIdentity();
    const QIcon icon = QApplication::windowIcon();
    // List equality includes the order, so the sizes must be reported from small to large.
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {256, 256}}));
    const QImage mark = icon.pixmap(256, 256).toImage().convertToFormat(QImage::Format_ARGB32);
    // The sample points below are fixed coordinates in a 256 x 256 picture. At any other size they
    // would hit different parts of the mark, so the test stops here.
    ASSERT_EQ(mark.size(), QSize(256, 256));
    EXPECT_TRUE(near(mark.pixel(128, 82), qRgb(255, 255, 255))) << "the Z's top bar";
    EXPECT_TRUE(near(mark.pixel(128, 40), qRgb(0x1e, 0x5a, 0xb4))) << "the disc";
    EXPECT_TRUE(near(mark.pixel(128, 11), qRgb(0x14, 0x96, 0xa0))) << "the ring";
    EXPECT_EQ(qAlpha(mark.pixel(2, 2)), 0) << "a round mark";
    const QImage small = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    // At 16 pixels the white strokes blend with the disc around them. The tolerance of 90 accepts
    // channels from 165 up, and either of two neighbouring rows will do, as the stroke may fall on
    // one or the other.
    EXPECT_TRUE(near(small.pixel(8, 8), qRgb(255, 255, 255), 90) || near(small.pixel(8, 7), qRgb(255, 255, 255), 90));
    // The vendor logo is the same mark, under both names.
    QFile branded(QStringLiteral("productBranding:/images/vendor_logo.png"));
    // "productBranding:" is a prefix resolved through QDir's search paths, while ":/" goes
    // straight to the built-in resources.
    QFile plain(QStringLiteral(":/images/vendor_logo.png"));
    // Both files must open before they are compared: two failed reads would give two empty arrays,
    // which are equal.
    ASSERT_TRUE(branded.open(QIODevice::ReadOnly) && plain.open(QIODevice::ReadOnly));
    EXPECT_EQ(branded.readAll(), plain.readAll());
    const QImage logo =
        QImage(QStringLiteral("productBranding:/images/vendor_logo.png")).convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(near(logo.pixel(48, 31), qRgb(255, 255, 255)));
    // 30, 90, 180 is the disc colour tested above as 0x1e, 0x5a, 0xb4.
    EXPECT_TRUE(near(logo.pixel(48, 15), qRgb(30, 90, 180)));
}

TEST(ShellResourcesTest, theViewAppearanceDefaultsAreTheSixteenValues)
{
    zor::gui::initShellResources();
    ASSERT_TRUE(QFile::exists(QStringLiteral(":viewappearance.ini")));
    QFile file(QStringLiteral(":viewappearance.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // Keys are kept as "section/key" and values as plain text. A key that occurs twice keeps its
    // last value and counts once in the size check.
    QMap<QString, QString> ini;
    QString section;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split('\n')) {
        // Trimming also removes a carriage return left by the split at '\n', which would otherwise
        // end up in the value.
        const QString line = raw.trimmed();
        // For "[cursor]", 8 characters long, mid(1, 6) gives "cursor". Later lines belong to that
        // section until the next header; a line with neither a bracket in front nor an equals sign
        // is dropped. The value is all that follows the first '=', so it may contain further ones.
        if (line.startsWith('['))
            section = line.mid(1, line.size() - 2);
        else if (line.contains('='))
            ini[section + '/' + line.section('=', 0, 0)] = line.section('=', 1);
    }
    const QList<QPair<const char*, const char*>> values = {
        {"general/amplitudeAxisBackgroundColor", "5397971"},
        {"general/xAxisBackgroundColor", "12866259"},
        {"general/yAxisBackgroundColor", "14510874"},
        {"general/zAxisBackgroundColor", "1714909"},
        {"general/metalPathAxisBackgroundColor", "5223712"},
        {"general/focalLawAxisBackgroundColor", "14865457"},
        {"general/gridColor", "9668744"},
        {"cursor/targetPixelSize", "5"},
        {"cursor/targetStyle", "1"},
        {"cursor/lineWidth", "1"},
        {"cursor/autoShowPosition", "true"},
        {"envelope/lineWidth", "2"},
        {"envelope/lineColor", "16711680"},
        {"aScan/lineWidth", "1"},
        {"aScan/lineColor", "65280"},
        {"aScan/lineHighContrastColor", "0"},
    };
    // Equal sizes together with the lookups below make this an exact match: an additional key in
    // the file fails here, a missing one below.
    EXPECT_EQ(ini.size(), values.size());
    for (const auto& [key, value] : values)
        EXPECT_EQ(ini.value(QLatin1String(key)).toStdString(), value) << key;
}

TEST(ShellResourcesTest, theDefaultViewLayoutsAreTheElevenOneViewLayouts)
{
    zor::gui::initShellResources();
    // One expected layout file. The options and cursors are compared in document order, and a
    // cursor type is listed once for each cursor, so two gates appear as "gate" twice.
    struct Case
    {
        const char* file;
        const char* name;
        const char* type;
        QStringList options; // beyond the rulers
        QStringList cursors;
    };
    const QString left = QStringLiteral("orientation=Horizontal Left");
    const QString amplitude = QStringLiteral("depthPathMode=Amplitude Mode");
    // The display names are not unique: 1AH.xml and 1CONVH.xml are both "Default A" and differ in
    // the view type. A lookup by name alone would not tell them apart.
    const Case cases[] = {
        {"1AH.xml", "Default A", "ascan", {left}, {"gate", "gate"}},
        {"1BV.xml", "Default B", "bscan", {left}, {}},
        {"1CONVH.xml", "Default A", "conventional", {left}, {"gate", "gate"}},
        {"1CSCANH.xml", "Default C", "cscan", {left, amplitude}, {}},
        {"1ENDH.xml", "Default End", "endview", {left, amplitude}, {}},
        {"1MERGEDCSCANH.xml", "Default MC", "mergedcscan", {left, amplitude}, {}},
        {"1MERGEDTOPH.xml", "Default MTop", "mergedtopview", {left, amplitude}, {}},
        {"1PAV.xml", "Default PA", "sscan", {left, "circularRuler=true", "palettePos=Right"}, {"angular"}},
        {"1THICKNESSB.xml", "Default B-LOG", "thicknessbscan", {left}, {}},
        {"1TOPH.xml", "Default Top", "topview", {left, amplitude}, {}},
        {"TOFDV.xml",
         "Default TOFD",
         "tofdview",
         {"orientation=Vertical Top", "palettePos=Top"},
         {"hyperbolic", "hyperbolic"}},
    };
    EXPECT_EQ(QDir(QStringLiteral(":/default_view_layouts")).entryList(QDir::Files).size(), 11);
    for (const Case& c : cases) {
        const QString path = QStringLiteral(":/default_view_layouts/") + QLatin1String(c.file);
        HLayoutDoc doc;
        // The program's own loader must accept the file; the checks after it read the XML
        // separately through domOf(), so they don't depend on what the loader keeps.
        EXPECT_NO_THROW(doc.load(path)) << c.file;
        const QDomElement root = domOf(path).documentElement();
        EXPECT_EQ(root.attribute("name"), QLatin1String(c.name)) << c.file;
        EXPECT_EQ(root.attribute("version"), "1") << c.file;
        // An absent attribute also reads as empty, so the description may be left out or present
        // without text.
        EXPECT_EQ(root.attribute("desc"), "") << c.file;
        // A missing level yields a null element, and the calls after it yield null again. Any gap
        // in window, sheet or row therefore shows up as an empty tag name in the next check.
        const QDomElement row = root.firstChildElement("window").firstChildElement("sheet").firstChildElement();
        EXPECT_EQ(row.tagName(), "row") << c.file;
        EXPECT_EQ(row.attribute("height"), "100") << c.file;
        const QDomElement view = row.firstChildElement("view");
        EXPECT_EQ(view.attribute("type"), QLatin1String(c.type)) << c.file;
        EXPECT_EQ(view.attribute("width"), "100") << c.file;
        QStringList options;
        for (QDomElement o = view.firstChildElement("options").firstChildElement(); !o.isNull();
             o = o.nextSiblingElement())
            options << o.tagName() + "=" + o.attribute("leafValue");
        // The two rulers come first in each file, followed by the options of the case. 1PAV.xml
        // must give topRuler, leftRuler, orientation, circularRuler and palettePos in just this
        // order; reordering the options in a file breaks the test.
        EXPECT_EQ(options, QStringList({"topRuler=true", "leftRuler=true"}) + c.options) << c.file;
        QStringList cursors;
        // Only cursors directly under the view are visited, and other children between them are
        // skipped.
        for (QDomElement k = view.firstChildElement("cursor"); !k.isNull(); k = k.nextSiblingElement("cursor"))
            cursors << k.attribute("type");
        EXPECT_EQ(cursors, c.cursors) << c.file;
    }
}

TEST(ShellResourcesTest, theBuiltInPalettesAreTheTwentyOfTheTable)
{
    zor::gui::initShellResources();
    struct Case
    {
        const char* file;
        const char* name;
        const char* special; // nodata noift filtered
    };
    // Colours may be written as names or as #rrggbb, since both sides are brought to one form
    // before they are compared.
    const Case cases[] = {
        {"3levelthreshold.xml", "3-level Threshold", "red #000080 #888888"},
        {"3levelthresholdInverted.xml", "3-level Threshold Inverted", "red #000080 #888888"},
        {"abfamp.xml", "ABF Amplitude", "red yellow black"},
        {"abfampInverted.xml", "ABF Amplitude Inverted", "red yellow #ffffff"},
        {"aeronautic.xml", "Aeronautic", "red yellow black"},
        {"aeronauticInverted.xml", "Aeronautic Inverted", "red yellow #ffffff"},
        {"cubiclaw.xml", "Cubic Law", "red yellow black"},
        {"cubiclawInverted.xml", "Cubic Law Inverted", "red yellow black"},
        {"fireice.xml", "Fire Ice", "red yellow #888888"},
        {"fireiceInverted.xml", "Fire Ice Inverted", "red yellow #888888"},
        {"grayscale.xml", "Grayscale", "red yellow black"},
        {"grayscaleInverted.xml", "Grayscale Inverted", "red yellow white"},
        {"rainbow.xml", "Rainbow", "red yellow #888888"},
        {"rainbowInverted.xml", "Rainbow Inverted", "red yellow #888888"},
        {"spectrum.xml", "Spectrum", "red yellow black"},
        {"spectrumInverted.xml", "Spectrum Inverted", "red yellow black"},
        {"thermal.xml", "Thermal", "red yellow black"},
        {"thermalInverted.xml", "Thermal Inverted", "red yellow #ffffff"},
        {"tofd.xml", "TOFD", "red yellow #888888"},
        {"tofdInverted.xml", "TOFD Inverted", "red yellow #888888"},
    };
    EXPECT_EQ(QDir(QStringLiteral(":/palettes")).entryList(QDir::Files).size(), 20);
    for (const Case& c : cases) {
        const QDomElement root = domOf(QStringLiteral(":/palettes/") + QLatin1String(c.file)).documentElement();
        // Without a root element there is nothing to compare, and the test ends at the first such
        // palette.
        ASSERT_FALSE(root.isNull()) << c.file;
        EXPECT_EQ(root.attribute("name"), QLatin1String(c.name)) << c.file;
        EXPECT_EQ(root.attribute("version"), "1") << c.file;
        QStringList special;
        QMap<QString, QString> byId;
        // name() turns each colour into lower-case #rrggbb, so "white" in the table matches
        // "#ffffff" in a file.
        for (QDomElement e = root.firstChildElement("specialcolor"); !e.isNull();
             e = e.nextSiblingElement("specialcolor"))
            byId[e.attribute("id")] = QColor(e.attribute("value")).name();
        // Fetches the colours in the order used by the table, whatever their order in the file. An
        // id that is absent adds an empty entry, which makes the joined strings differ.
        for (const char* id : {"nodata", "noift", "filtered"})
            special << byId.value(QLatin1String(id));
        QStringList wanted;
        for (const QString& colour : QString::fromLatin1(c.special).split(' '))
            wanted << QColor(colour).name();
        // For the 3-level palettes both strings read "#ff0000 #000080 #888888". Joining them shows
        // all three colours in one failure message.
        EXPECT_EQ(special.join(' ').toStdString(), wanted.join(' ').toStdString()) << c.file;
    }
}

namespace {

struct NameView
{
    int count;
    QString type;
};

// The views a standard layout's name promises, and its 3D view.
QMap<QString, int> viewsOfName(const QString& name, bool* with3d)
{
    // The keys are the upper-case kinds that the expression below can capture, one for one. A kind
    // added to only one of the two would either be unreadable or be counted under an empty type.
    static const QMap<QString, QString> types = {
        {"PA", "sscan"},    {"A", "ascan"},           {"B", "bscan"},      {"BLOG", "thicknessbscan"},
        {"C", "cscan"},     {"MC", "mergedcscan"},    {"TOP", "topview"},  {"MTOP", "mergedtopview"},
        {"END", "endview"}, {"CONV", "conventional"}, {"TOFD", "tofdview"}};
    // Captures the count and the kind; the direction and one closing digit are accepted but not
    // used. "1CH2" gives 1 and "C", "3AHV" gives 3 and "A". The anchors force the whole part to
    // match, so "1BLOGH" can't be taken for a B view with a remainder.
    static const QRegularExpression part(
        QStringLiteral("^(\\d+)(PA|MTOP|TOP|MC|BLOG|END|CONV|TOFD|A|B|C)(HV|H|V)?\\d?$"));
    QMap<QString, int> views;
    *with3d = false;
    const QStringList parts = name.split('_');
    for (int i = 0; i < parts.size(); ++i) {
        const QString p = parts.at(i);
        if (p == "3DVIEW") {
            *with3d = true;
            continue;
        }
        // These parts add no views and must be skipped before the match, which would report them
        // as unreadable. A bare 2 or 3 counts as a variant number only at the end of the name:
        // "4PAV_2" is still four sscan views.
        if (p == "2BOX" || p == "2Gate" || ((p == "2" || p == "3") && i == parts.size() - 1))
            continue;
        // Upper-casing lets the mixed-case "1BLogH" be read like "1BLOGH". The fixed words above
        // are compared in their exact case.
        const QRegularExpressionMatch m = part.match(p.toUpper());
        if (!m.hasMatch()) {
            // Records a failure without ending the test, so the remaining parts and layouts are
            // still checked.
            ADD_FAILURE() << "unreadable part " << qPrintable(p) << " of " << qPrintable(name);
            continue;
        }
        // Adds instead of assigning, because a kind may occur twice: "1PAV_1AH_1ENDV_1ENDV"
        // promises two endview views.
        views[types.value(m.captured(2))] += m.captured(1).toInt();
    }
    return views;
}

// Walks the nested rows and columns below node and adds to the caller's counters without resetting
// them, so they must start at zero. Faults in the layout go to problems as text, which lets the
// caller report them together with the path.
void collect(const QDomElement& node, QMap<QString, int>& views, int& views3d, QStringList& problems)
{
    for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == "view") {
            // A 3D view is recognised by its class, not its type. It stays out of the per-type
            // counts and needs no rulers.
            if (e.attribute("class") == "LayoutItemModel3D") {
                ++views3d;
            } else {
                views[e.attribute("type")] += 1;
                for (const char* ruler : {"topRuler", "leftRuler"})
                    if (e.firstChildElement("options").firstChildElement(QLatin1String(ruler)).attribute("leafValue") !=
                        "true")
                        problems << QStringLiteral("view %1 without %2").arg(e.attribute("id"), ruler);
            }
        } else if (e.tagName() == "row" || e.tagName() == "col") {
            // A row is measured by its height and a column by its width. A missing or non-integer
            // value converts to 0 and is reported as out of range.
            const int size = e.attribute(e.tagName() == "row" ? "height" : "width").toInt();
            if (size < 1 || size > 100)
                problems << e.tagName() + " of size " + QString::number(size);
            // Recursion follows rows and columns only; elements with other tags are passed over
            // along with their contents.
            collect(e, views, views3d, problems);
        }
    }
}

} // namespace

TEST(ShellResourcesTest, theStandardLayoutsAreTheTableAndEachShowsWhatItsNameSays)
{
    zor::gui::initShellResources();
    // The key is a folder below :/layouts and names the scans the layouts are made for; the value
    // lists the file names without extension. The names also serve as input to viewsOfName(), so a
    // new layout has to follow that naming.
    const QMap<QString, QString> table = {
        {"1conv", "1AH 1AH_1BH 1AH_1BH_1CH_3DVIEW 1AH_1BH_1CH_3DVIEW_2 1AH_1BH_1CV 1AH_1BH_1MCV 1AH_1BH_3DVIEW_2 "
                  "1AH_1BH_3DVIEW_3 1AH_1BLogH_1CH_3DVIEW 1AH_1BV 1AH_1BV_1CV_3DVIEW 1AH_1BV_1MCH 1AH_1BV_3DVIEW "
                  "1AH_1MCH 1AH_2CH 1AH_3DVIEW 1AV_1MCV 1BH"},
        {"1conv_1tofd", "1CONVH_1AV_1TOFDH 1CONVV_1AH_1TOFDV"},
        {"1pa", "1PAV 1PAV_1AH 1PAV_1AH_1BH_1CH 1PAV_1AH_1BH_1CH_1TOPH 1PAV_1AH_1BH_1CV 1PAV_1AH_1BH_1ENDV "
                "1PAV_1AH_1BH_1MCH 1PAV_1AH_1BH_1MCH_1MTOPH 1PAV_1AH_1BH_1TOPH_1ENDH 1PAV_1AH_1BH_1TOPV "
                "1PAV_1AH_1BH_1TOPV_1ENDV 1PAV_1AH_1BH_2CH 1PAV_1AH_1BH_2CH2 1PAV_1AH_1BH_2MCH 1PAV_1AH_1BLOGH "
                "1PAV_1AH_1BLOGH_1CH 1PAV_1AH_1BLOGH_1CH2 1PAV_1AH_1BLOGH_1MCH 1PAV_1AH_1BLOGH_1MCH2 1PAV_1AH_1BLOGV "
                "1PAV_1AH_1BV 1PAV_1AH_1CH_1MCH 1PAV_1AH_1CV 1PAV_1AH_1ENDV 1PAV_1AH_1ENDV_1ENDV 1PAV_1AH_1MCV "
                "1PAV_1AH_1MTOPV 1PAV_1AH_1TOPH_1ENDH_3DVIEW 1PAV_1AH_1TOPV 1PAV_1AH_1TOPV_1ENDV "
                "1PAV_1AH_1TOPV_1MTOPV 1PAV_1AH_1TOPV_1TOPV 1PAV_1AH_2BLOGH 1PAV_1AH_2CV 1PAV_1AH_3DVIEW 1PAV_1AV "
                "1PAV_1AV_1BH 1PAV_1AV_1BH_1CH 1PAV_1AV_1BH_1ENDH 1PAV_1AV_1BH_1TOPH 1PAV_1AV_1BLOGH 1PAV_1AV_1BV "
                "1PAV_1AV_1BV_1MCH 1PAV_1AV_1BV_1TOPH_1ENDH 1PAV_1AV_1BV_3DVIEW 1PAV_1AV_1CH 1PAV_1AV_1CV_1MCH "
                "1PAV_1AV_1CV_3DVIEW 1PAV_1AV_1ENDH 1PAV_1AV_1ENDH_1ENDH 1PAV_1AV_1TOPH 1PAV_1AV_1TOPH_1ENDH "
                "1PAV_1AV_1TOPH_1TOPH 1PAV_1AV_1TOPH_1TOPH_2BOX 1PAV_1AV_1TOPV_3DVIEW 1PAV_1AV_2CH "
                "1PAV_1AV_2CH_2Gate 1PAV_1ENDH 1PAV_1ENDV 1PAV_1TOPH 1PAV_1TOPH_1ENDH 1PAV_1TOPH_1TOPH_2BOX "
                "1PAV_1TOPV 1PAV_1TOPV_1ENDH 1PAV_1TOPV_1ENDV 1PAV_3AHV 1PAV_3AHV_1CH 1PAV_3AHV_1TOPV "
                "1PAV_3AHV_3DVIEW"},
        {"1pa_1conv", "1PAV_1AH_1BH_1CONVV 1PAV_1AH_1CH_1BH_1CONVV 1PAV_1AH_1CONVH 1PAV_1AH_1CONVV "
                      "1PAV_1AV_1CV_1BV_1CONVV 1PAV_1AV_2BV_1CONVV 1PAV_1ENDH_1BH_1CONVH 1PAV_1ENDH_1BV_1CONVV "
                      "1PAV_1TOPH_1BH_1CONVH 1PAV_1TOPH_1BV_1CONVV"},
        {"1pa_1conv_1tofd", "1PAV_1AH_1CONVV_1TOFDV 1PAV_1CONVV_1TOFDH"},
        {"1pa_1tofd", "1PAV_1AH_1AV_1TOFDH 1PAV_1BH_1AH_1TOFDV 1PAV_1ENDH_1AH_1TOFDV 1PAV_1TOPH_1AH_1TOFDV "
                      "1PAV_1TOPH_1ENDV_1AH_1TOFDV 1PAV_2AH_1BV_1TOFDV 1PAV_2AH_1TOFDV 1PAV_2AH_1TOPH_1BV_1TOFDV "
                      "1PAV_2AH_1TOPH_1ENDV_1TOFDV 1PAV_2AV_1TOFDH"},
        {"1pa_2conv", "1PAV_1AH_1BH_2CONVV 1PAV_1AH_2CONVV 1PAV_1AH_3BH_2CONVH"},
        {"1pa_2tofd", "1PAV_1AH_1BH_2AV_2TOFDH 1PAV_1AH_2AV_2TOFDH"},
        {"1tofd", "1AH_1TOFDV 1AH_1TOFDV_3DVIEW 1AV_1TOFDH 1AV_1TOFDH_3DVIEW 1TOFD"},
        {"2conv", "2AH_2BH_2MCH 2AH_2MCH 2CONVH 2CONVH_2BH 2CONVH_2BLOGH 2CONVH_2CH 2CONVH_3DVIEW 2CONVV 2CONVV_2BV "
                  "2CONVV_3DVIEW"},
        {"2pa", "2PAV 2PAV_2AH 2PAV_2AH_1BLOGV 2PAV_2AH_1CH_1BLOGH 2PAV_2AH_1CV 2PAV_2AH_2BH 2PAV_2AH_2BLOGH "
                "2PAV_2AH_2CH 2PAV_2AH_2ENDH 2PAV_2AH_2TOPH 2PAV_2AH_4TOPH 2PAV_2AV_2CH 2PAV_2AV_2CH_2 2PAV_2AV_2MCH "
                "2PAV_2AV_2MCH_2 2PAV_2TOPH_2ENDH 2PAV_4TOPH"},
        {"2pa_1conv", "2PAV_1CONV 2PAV_2AH_1CONV 2PAV_2AH_2BH_1CONVV 2PAV_2AV_1BH_1CONVH 2PAV_2AV_1CONVH "
                      "2PAV_2AV_2ENDH_1CONVV 2PAV_2AV_2TOPH_1CONVV"},
        {"2pa_1conv_1tofd", "2PAV_1CONVV_1TOFDV"},
        {"2pa_1tofd", "2PAV_1AH_1TOFDV 2PAV_1AV_1TOFDH 2PAV_2AH_1AH_1TOFDV_2 2PAV_2AV_1AH_1TOFDV"},
        {"2pa_2conv", "2PAV_2AH_2CONVV 2PAV_2AV_2CONVV_2 2PAV_2AV_2CONVV_2BV 2PAV_2BH_2CONVV 2PAV_2BV_2CONVV_2 "
                      "2PAV_2BV_2CONVV_2BV 2PAV_2CONVV 2PAV_2CONVV_2BV"},
        {"2pa_2tofd", "2PAV_2AH_2AV_2TOFDH 2PAV_2AH_2AV_2TOFDH_2 2PAV_2AV_2TOFDH 2PAV_2BH_2AV_2TOFDH"},
        {"2tofd", "2AH_2TOFDV_3DVIEW 2AV_2TOFDH 2AV_2TOFDH_3DVIEW"},
        {"3pa", "3PAV 3PAV_1AH_3BH 3PAV_2AH_2BH_1TOPH_1ENDH 3PAV_2AH_2BV_1TOP_1END 3PAV_2AH_2BV_2TOP "
                "3PAV_2AH_3BH_1TOPH 3PAV_3AH 3PAV_3AH_1BH 3PAV_3AH_1BH_2BV 3PAV_3AH_2BH_1TOPH 3PAV_3AH_3BH "
                "3PAV_3AH_3BLOGH 3PAV_3BH 3PAV_3TOPH_3ENDH"},
        {"3pa_1conv", "3PAV_1CONV 3PAV_1CONV_2"},
        {"3pa_1conv_1tofd", "3PAV_1BV_1CONVH_1TOFDH 3PAV_1CONVH_1TOFDH"},
        {"3pa_1tofd", "3PAV_1TOFDV"},
        {"3pa_2conv", "3PAV_1BV_2CONVV 3PAV_2CONVV"},
        {"3pa_2tofd", "3PAV_1BV_2TOFDH 3PAV_2TOFDH"},
        {"4pa", "4PAV 4PAV_2 4PAV_4AH_4BH 4PAV_4AH_4BV 4PAV_4AH_4TOPV 4PAV_4AV 4PAV_4BV 4PAV_4BV_2"},
        {"4pa_1conv", "4PAV_1BV_1CONVV 4PAV_1CONVV"},
        {"4pa_1conv_1tofd", "4PAV_1BV_1CONVV_1TOFDV 4PAV_1CONVV_1TOFDV"},
        {"4pa_1tofd", "4PAV_1TOFDV 4PAV_2BH_1TOFDV"},
        {"4pa_2conv", "4PAV_1BV_2CONVV 4PAV_2CONVV"},
        {"4pa_2tofd", "4PAV_2BH_2TOFDV 4PAV_2TOFDV"},
        {"5pa", "5PAV 5PAV_1BV"},
        {"5pa_1conv", "5PAV_1BV_1CONVV 5PAV_1CONVV"},
        {"5pa_1tofd", "5PAV_1BV_1TOFDV 5PAV_1TOFDV"},
        {"6pa", "6PAV 6PAV_1BV"},
    };
    const QDir root(QStringLiteral(":/layouts"));
    // Compared as ordered lists: QMap returns its keys in ascending order and QDir lists by name.
    EXPECT_EQ(root.entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList(table.keys()));
    int files = 0;
    for (auto it = table.begin(); it != table.end(); ++it) {
        const QString folder = it.key();
        QStringList wanted = it.value().split(' ');
        QStringList present = QDir(root.filePath(folder)).entryList({"*.xml"}, QDir::Files);
        present.replaceInStrings(".xml", "");
        // Both lists are sorted by the same rule, since the table's own order and QDir's order
        // need not agree, notably for mixed-case names such as 1AH_1BLogH_1CH_3DVIEW.
        std::sort(wanted.begin(), wanted.end());
        std::sort(present.begin(), present.end());
        EXPECT_EQ(present, wanted) << qPrintable(folder);
        // The folder's scans: phased-array, conventional and TOFD counts.
        QMap<int, int> kinds;
        // "2pa_1conv_1tofd" becomes {0: 2, 2: 1, 3: 1}. The keys are the scan type numbers used
        // for the comparison with the document further down. The count is a single digit, so a
        // folder for ten or more scans would need another way to read it.
        for (const QString& word : folder.split('_')) {
            const int count = word.left(1).toInt();
            kinds[word.endsWith("pa") ? 0 : word.endsWith("conv") ? 2 : 3] = count;
        }
        for (const QString& name : wanted) {
            ++files;
            const QString path = root.filePath(folder + "/" + name + ".xml");
            HLayoutDoc doc;
            // A zor::Exception is turned into a failure carrying its message, and the loop moves
            // on, so one bad layout doesn't hide the results of the others.
            try {
                doc.load(path);
            } catch (const zor::Exception& e) {
                ADD_FAILURE() << qPrintable(path) << ": " << qPrintable(e.message());
                continue;
            }
            const QDomElement layout = domOf(path).documentElement();
            EXPECT_FALSE(layout.attribute("name").isEmpty()) << qPrintable(path);
            bool with3d = false;
            // "1PAV_1AH_1TOPH_1ENDH_3DVIEW" promises one each of sscan, ascan, topview and
            // endview, and sets with3d.
            const QMap<QString, int> promised = viewsOfName(name, &with3d);
            QMap<QString, int> views;
            int views3d = 0;
            QStringList problems;
            collect(layout.firstChildElement("window").firstChildElement("sheet"), views, views3d, problems);
            // Map equality works both ways: a view that the name doesn't mention fails just like a
            // promised one that is absent.
            EXPECT_EQ(views, promised) << qPrintable(path);
            EXPECT_EQ(views3d, with3d ? 1 : 0) << qPrintable(path);
            EXPECT_TRUE(problems.isEmpty()) << qPrintable(path) << ": " << qPrintable(problems.join(", "));
            // The scans the views show are the folder's scans, by kind.
            ASSERT_EQ(doc.configFiles.size(), 1);
            // The assertion above guards the index 0 used next. Types 0 and 1 are counted together
            // under 0, the key that "pa" has in kinds.
            QMap<int, int> shown;
            for (int type : doc.configFiles[0].scanTypes)
                shown[type == 1 ? 0 : type] += 1;
            // The scans are tied to the folder and not to the file name, so all layouts in one
            // folder must use the same number of scans of each kind.
            EXPECT_EQ(shown, kinds) << qPrintable(path);
        }
    }
    // Counts the names in the table, including layouts that failed to load. Together with the
    // folder count below it catches an entry lost from the table itself, which the loop could not
    // notice.
    EXPECT_EQ(files, 224);
    EXPECT_EQ(table.size(), 33);
    // The display name of the example in the table.
    EXPECT_EQ(domOf(":/layouts/1pa/1PAV_1AH_1BLOGH.xml").documentElement().attribute("name"), "PA-A-BLog");
}

TEST(ShellResourcesTest, theTwentyTranslationsLoad)
{
    zor::gui::initShellResources();
    // Ten languages times two catalogues make the twenty files.
    for (const char* code : {"en_US", "de", "es", "fr", "hu", "it", "pt", "ru", "sk", "zh_CN"}) {
        for (const char* kind : {"qt_", "translations_"}) {
            const QString path = QStringLiteral(":/translations/") + QLatin1String(kind) + QLatin1String(code);
            // QTranslator::load() tries shorter names when the exact one is absent, for instance
            // "qt_zh" for "qt_zh_CN". Only this check, with the suffix spelled out, proves that
            // the file for the full code is there.
            EXPECT_TRUE(QFile::exists(path + ".qm")) << qPrintable(path);
            QTranslator translator;
            EXPECT_TRUE(translator.load(path)) << qPrintable(path);
        }
    }
}

TEST(ShellResourcesTest, theStaticTablesAreThereBeforeTheStartUp)
{
    // This list and the icon paths below are read before initShellResources() is called: they must
    // hold their values from static initialisation alone.
    EXPECT_EQ(zor::gui::preferenceDialogKeys,
              (QStringList{"language/@", "unitSystem/@", "defaultPalette/@", "defaultDepthPalette/@",
                           "analysisReplayFrameRate/@", "dateFormat/@", "uiPalette/@", "annotationTrueDepthMode/@"}));
    const QStringList icons = {zor::gui::measurementIcon, zor::gui::wedgeIcon, zor::gui::probeIcon,
                               zor::gui::geometryIcon,    zor::gui::codeIcon,  zor::gui::deviceIcon,
                               zor::gui::encoderIcon,     zor::gui::scanIcon,  zor::gui::model3dIcon,
                               zor::gui::partIcon};
    // The order follows the list above, and the file names don't always repeat the constant's
    // name: encoderIcon is encode.png and model3dIcon is 3dcubes.png.
    EXPECT_EQ(icons, (QStringList{":/icons/tabs/measurement.png", ":/icons/tabs/wedge.png", ":/icons/tabs/probe.png",
                                  ":/icons/tabs/geometry.png", ":/icons/tabs/code.png", ":/icons/tabs/device.png",
                                  ":/icons/tabs/encode.png", ":/icons/tabs/scan.png", ":/icons/tabs/3dcubes.png",
                                  ":/icons/tabs/part.png"}));
    // Needed only from here on, because the loop opens the paths that were compared as plain text
    // until now.
    zor::gui::initShellResources();
    for (const QString& icon : icons)
        EXPECT_TRUE(QFile::exists(icon)) << qPrintable(icon);
    // Both folders end in a slash, so a file name can be appended directly.
    EXPECT_EQ(zor::gui::wedgeDatabaseFolder, "/db/wedge/");
    EXPECT_EQ(zor::gui::probeDatabaseFolder, "/db/probe/");
    // A fatal check, because the next two lines dereference the pointer.
    ASSERT_NE(ZentrelMainWindowContainer::instance(), nullptr);
    // The container must exist without any window and without a parent object. A test in the same
    // process that leaves a window in it would make this one fail.
    EXPECT_TRUE(ZentrelMainWindowContainer::instance()->windows().isEmpty());
    EXPECT_EQ(ZentrelMainWindowContainer::instance()->parent(), nullptr);
}
