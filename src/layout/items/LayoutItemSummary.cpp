/*
 * Builds an HTML summary of one open file's configuration and shows it in a read-only text view.
 * Changes in the followed file, its recording date, its configuration, the language or the unit
 * system only mark the text as stale and ask for a repaint; the next paint rebuilds it, so several
 * changes in a row cost one build. The page starts with validation errors, goes on with warnings
 * from broken rules and ends with one section per topic, each written by its own method. Text
 * taken from the model is escaped before it reaches the small HTML helpers, which insert it
 * unchanged. The builders open their own transactions inside the one that spans the whole build.
 */
#include "layout/items/LayoutItemSummary.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/part/Weld.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/rules/GeneralRulesGroup.h"
#include "config/scan/LScan.h"
#include "config/scan/SScan.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/scan/ScanMono.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgeAngular.h"
#include "config/wedge/WedgeFlat.h"
#include "config/wedge/WedgeNone.h"
#include "layout/doc/StViewInfo.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/leaf/Leaf.h"
#include "param/model/Prefs.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QEvent>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QUrl>
#include <QVBoxLayout>

#include <typeinfo>

using zor::param::Transaction;

namespace {

// The tree marks in front of an entry: U+251C when more entries follow, U+2514 for the last one.
const QChar branchMark(0x251C);
const QChar lastMark(0x2514);

// The 1-based element number that the display companion of a stored index holds.
QString elementNumber(const zor::param::Leaf& leaf)
{
    return QString::number(leaf.uiLeaf()->value().toUInt());
}

// Gives the stored number that the summaries branch on, not the display text. A value that does
// not convert comes out as 0, which the probe, wedge and scan summaries treat as a case of its
// own.
int storedValue(const zor::param::Leaf& leaf)
{
    Transaction guard;
    return leaf.value().toInt();
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

LayoutItemSummary::LayoutItemSummary(QWidget* parent)
    : LayoutItem(parent)
{
    m_textView = new QTextEdit(this);
    auto* layout = new QVBoxLayout;
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textView);
    // Hands the layout, created without a parent, over to this widget.
    setLayout(layout);

    m_textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_textView->setReadOnly(true);
    m_textView->setAlignment(Qt::AlignHCenter);
    // Focus goes to the text view and not to this cell, so the filter is how the cell learns that
    // it became the active one.
    m_textView->installEventFilter(this);

    m_className = QStringLiteral("LayoutItemSummary");
    m_containerClassName = QStringLiteral("LayoutFrame");
    m_title = tr("Summary");
    // Makes the first paint build the text even if no change has been reported.
    m_needsUpdate = true;

    {
        // These two connections belong to the preferences and not to a file, so disconnectFile
        // leaves them in place. They are needed because the summary holds translated labels and
        // formatted values with units.
        Transaction guard;
        zor::param::Param* prefs = (*zor::param::System::instance())[QStringLiteral("prefs")];
        (*prefs)[QStringLiteral("language")]->connectAffected(this, SLOT(callUpdate()));
        (*prefs)[QStringLiteral("unitSystem")]->connectAffected(this, SLOT(callUpdate()));
    }
    // Passes focus given to the cell on to the text view, where the event filter picks it up.
    setFocusProxy(m_textView);
}

LayoutItemSummary::~LayoutItemSummary() = default;

// Cheap enough to be called for each changed parameter: Qt merges repeated update() requests. A
// hidden cell is not painted, so the flag keeps the rebuild pending until it is shown.
void LayoutItemSummary::callUpdate()
{
    m_needsUpdate = true;
    update();
}

// Null is allowed and leaves an empty summary. The old file must be disconnected first, since
// m_followedFile is the only link to it and is overwritten here.
void LayoutItemSummary::setFile(zor::config::File* file)
{
    disconnectFile();
    m_followedFile = file;
    if (file) {
        try {
            Transaction guard;
            file->connectAffected(this, SLOT(callUpdate()));
            file->dateOfRecording().connectAffected(this, SLOT(callUpdate()));
            // The recursive connection reaches the parameters below the configuration, so a change
            // to a single scan or wedge value also marks the text as stale.
            file->config().connectAffectedRecursive(this, SLOT(callUpdate()));
        } catch (const zor::param::ChildNotFoundException&) {
            HLogger::error(QStringLiteral("Config not found in ItemSummary"));
            // Clears the text at once and returns without asking for a rebuild.
            m_textView->setText(QString());
            m_summaryHtml.clear();
            return;
        }
    }
    callUpdate();
}

void LayoutItemSummary::disconnectFile()
{
    try {
        Transaction guard;
        // The pointer can be null when no file is followed; then there is nothing to disconnect.
        if (zor::config::File* file = m_followedFile.data()) {
            // With null for signal and slot, Qt removes all connections from this sender to the
            // cell, so the signals need not be named.
            QObject::disconnect(file, nullptr, this, nullptr);
            QObject::disconnect(&file->dateOfRecording(), nullptr, this, nullptr);
            QObject::disconnect(&file->config(), nullptr, this, nullptr);
        }
    } catch (const zor::Exception&) {
        HLogger::error(QStringLiteral("Old config not found in ItemSummary"));
    }
    // Runs after a failure too, so the old file is no longer followed in either case.
    m_followedFile = nullptr;
}

void LayoutItemSummary::loadViewInfo(StViewInfo* info, const StLayoutContext& context)
{
    LayoutItem::loadViewInfo(info, context);
    // The name from the context wins over the one saved in the view record: with "B" in the
    // context and "A" in the record, the cell follows B. The name is kept even if that file is not
    // open.
    m_fileId = context.configName.isEmpty() ? info->configName : context.configName;
    if (m_fileId.isEmpty()) {
        HLogger::warn(QStringLiteral("A summary cell names no file: it stays empty"));
        return;
    }
    Transaction guard;
    try {
        zor::param::Param* files = (*zor::param::System::instance())[QStringLiteral("files")];
        // An entry of another class turns into null here, and setFile then shows an empty summary.
        setFile(dynamic_cast<zor::config::File*>((*files)[m_fileId]));
    } catch (const zor::param::ChildNotFoundException&) {
        // A layout naming a file that is not open shows nothing.
    }
}

void LayoutItemSummary::saveViewInfo(StViewInfo* info)
{
    info->scanId = 0;
    // Written from the stored name and not from the followed file, so a layout saved while its
    // file is closed still names it.
    info->configName = m_fileId;
    info->className = QStringLiteral("LayoutItemSummary");
    info->subType = m_subType;
    info->noDataCursor = true;
}

bool LayoutItemSummary::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textView && event->type() == QEvent::FocusIn)
        notifyFocusIn();
    // The event is only observed here; the base class decides whether it goes on to the text view.
    return LayoutItem::eventFilter(watched, event);
}

void LayoutItemSummary::paintEvent(QPaintEvent* event)
{
    // buildHtml clears the flag before it starts, so the repaint caused by the new text does not
    // lead to another build.
    if (m_needsUpdate)
        setHtml(buildHtml());
    // Calls QFrame directly and so bypasses whatever LayoutItem does in its own paint handler.
    QFrame::paintEvent(event);
}

void LayoutItemSummary::setHtml(const QString& text)
{
    m_textView->setHtml(text);
    // Keeps the markup as it was passed in; reading it back from the text view would give Qt's
    // rewritten version.
    m_summaryHtml = text;
}

// QTextEdit guesses whether the text is plain or rich, so m_summaryHtml may hold plain text after
// this call. The text lasts until a paint finds m_needsUpdate set and builds the summary again.
void LayoutItemSummary::setText(const QString& text)
{
    m_textView->setText(text);
    m_summaryHtml = text;
}

// Replaces only what the text view shows; m_summaryHtml keeps the last summary.
void LayoutItemSummary::showPreview(const QString& imageFile)
{
    m_textView->clear();
    QImage image(imageFile);
    const int width = m_textView->width();
    // A narrower image keeps its size, whatever its height. In a view 400 wide, an image of 389 or
    // more is fitted into 388 by the view's height less 12, with its proportions kept.
    if (image.width() >= width - 11)
        image = image.scaled(width - 12, m_textView->height() - 12, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QUrl url(QStringLiteral("mydata://preview.png"));
    QTextDocument* document = m_textView->document();
    // The address is only a key into the document's own resources. The image is registered under
    // it before it is inserted, and the format must carry the same name for the document to find
    // it.
    document->addResource(QTextDocument::ImageResource, url, image);
    QTextCursor cursor = document->rootFrame()->lastCursorPosition();
    QTextImageFormat format;
    format.setName(url.toString());
    cursor.insertImage(format);
}

QString LayoutItemSummary::htmlTitle(const QString& title)
{
    return QStringLiteral("<big><font color='#AAAAAA'>%1</font></big><br>").arg(title);
}

QString LayoutItemSummary::htmlItem(bool last, const QString& text)
{
    // Passing both arguments in one arg() call fills both places at once, so a percent sequence
    // inside the text is not mistaken for a place marker.
    return QStringLiteral("%1&nbsp;%2<br>").arg(last ? lastMark : branchMark, text);
}

QString LayoutItemSummary::htmlSubItem(bool last, const QString& text)
{
    return QStringLiteral("&nbsp;&nbsp;&nbsp;%1&nbsp;<i>%2</i><br>").arg(last ? lastMark : branchMark, text);
}

QString LayoutItemSummary::htmlError(const QString& text)
{
    return QStringLiteral("<font color=\"#FF3333\"><B>&nbsp;!&nbsp;%1</B></font><br>").arg(text);
}

QString LayoutItemSummary::htmlWarning(const QString& text)
{
    // The light palette (value 1, dark text) takes a darker yellow than the dark palette.
    int palette = 0;
    {
        // The transaction covers only the palette lookup. Without preferences the value stays 0
        // and the brighter yellow is used.
        Transaction guard;
        if (zor::param::Prefs* prefs = zor::param::Prefs::instance())
            palette = int(prefs->uiPalette()->get().value());
    }
    if (palette == 1)
        return QStringLiteral("<font color=\"#CCCC00\">&nbsp;!&nbsp;%1</font><br>").arg(text);
    return QStringLiteral("<font color=\"#FFFF00\">&nbsp;!&nbsp;%1</font><br>").arg(text);
}

QString LayoutItemSummary::buildHtml()
{
    QString html;
    Transaction guard;
    // Cleared before the work, so a build that ends early is not repeated at each paint; the next
    // reported change starts a new one.
    m_needsUpdate = false;
    zor::config::File* file = m_followedFile.data();
    if (!file)
        return html;
    try {
        zor::config::Config& config = file->config();
        QString reason;
        // An invalid product id ends the build: the page then shows this one error and no
        // sections.
        if (!config.productId().isValid(reason))
            return html + htmlError(escaped(reason));

        // Runs one validation and adds a line such as "Scan 2: reason" when it fails. The reason
        // string is shared by all checks and is emptied first, so that text from an earlier check
        // cannot show up under a later label.
        auto check = [&](const QString& label, const auto& isValid) {
            reason.clear();
            if (!isValid(reason))
                html += htmlError(escaped(label + QStringLiteral(": ") + reason));
        };
        check(tr("Inspection"), [&](QString& r) { return config.inspection().isValid(r); });
        check(tr("Weld"), [&](QString& r) { return config.part().weld()->isValid(r); });
        check(tr("Encoder"), [&](QString& r) { return config.encoders().isValid(r); });
        check(tr("Probe"), [&](QString& r) { return config.probes().validateList(false, r); });
        check(tr("Scan"), [&](QString& r) { return config.scans().validateList(false, r); });
        // The order of these lists gives the numbers on the page: the same i + 1 is used in the
        // errors, the warnings and the sections, so "Probe 2" means the same probe in each.
        const QList<zor::param::Param*> probes = config.probes().children();
        const QList<zor::param::Param*> scans = config.scans().children();
        for (int i = 0; i < probes.size(); ++i)
            check(tr("Probe / Wedge %1").arg(i + 1), [&](QString& r) { return probes[i]->isValid(r); });
        for (int i = 0; i < scans.size(); ++i)
            check(tr("Scan %1").arg(i + 1), [&](QString& r) { return scans[i]->isValid(r); });

        // Rules that concern the whole file come first and without a prefix, then those of each
        // probe and each scan, looked up by object name and labelled with the number.
        QStringList messages = brokenRuleMessages(true, QString(), QString());
        for (int i = 0; i < probes.size(); ++i) {
            const QString prefix = tr("Probe %1").arg(i + 1) + QStringLiteral(": ");
            for (const QString& message : brokenRuleMessages(false, probes[i]->objectName(), QString()))
                messages << prefix + message;
        }
        for (int i = 0; i < scans.size(); ++i) {
            const QString prefix = tr("Scan %1").arg(i + 1) + QStringLiteral(": ");
            for (const QString& message : brokenRuleMessages(false, QString(), scans[i]->objectName()))
                messages << prefix + message;
        }
        for (const QString& message : qAsConst(messages))
            html += htmlWarning(escaped(message));

        QString name = escaped(file->get().fileName());
        // The name is already escaped at this point, so the angle brackets around the substitute
        // text are written as entities by hand.
        if (name.isEmpty())
            name = QStringLiteral("&lt;") + escaped(tr("New File")) + QStringLiteral("&gt;");
        html += htmlTitle(tr("File Name")) + htmlItem(true, name);
        html += htmlTitle(tr("Inspection")) + inspectionSummary(&config.inspection());
        html += htmlTitle(tr("Part")) + partSummary(&config.part());
        if (config.encoders().setup.isEncoded())
            html += htmlTitle(tr("Encoder")) + encoderSummary(&config.encoders());
        html += htmlTitle(tr("Probe / Wedge"));
        // An entry that is not a probe becomes null, for which probeSummary returns an empty
        // string; the numbering of the others does not shift. The scans below work the same way.
        for (int i = 0; i < probes.size(); ++i)
            html += probeSummary(dynamic_cast<zor::config::Probe*>(probes[i]), i + 1);
        html += htmlTitle(tr("Scan"));
        for (int i = 0; i < scans.size(); ++i)
            html += scanSummary(dynamic_cast<zor::config::Scan*>(scans[i]), i + 1);
    } catch (const zor::Exception&) {
        // A missing child, or a probe without wedge: the summary keeps what it had built.
    }
    return html;
}

// Answers one question per call: general wins over a probe name, and a probe name over a scan
// name. With general false and both names empty the list stays empty. The broken rules are fetched
// anew each time, so a file with 2 probes and 3 scans asks for them 1 + 2 + 3 = 6 times per build.
QStringList LayoutItemSummary::brokenRuleMessages(bool general, const QString& probeName, const QString& scanName)
{
    QStringList messages;
    zor::config::File* file = m_followedFile.data();
    if (!file)
        return messages;
    Transaction guard;
    const QList<zor::config::Rule*> broken = file->rules().brokenRules();
    for (const zor::config::Rule* rule : broken) {
        if (general)
            messages << rule->messages();
        else if (!probeName.isEmpty())
            messages << rule->probeMessages(probeName);
        else if (!scanName.isEmpty())
            messages << rule->scanMessages(scanName);
    }
    return messages;
}

QString LayoutItemSummary::inspectionSummary(zor::config::Inspection* inspection)
{
    Transaction guard;
    // The result of fileOf is used unchecked, so the inspection must belong to a file. In analysis
    // a date line follows, which is why the frame size is then not marked as the last entry.
    const bool analysis = zor::config::File::fileOf(inspection)->isAnalysis();
    QString html =
        htmlItem(!analysis, escaped(tr("%1 per frame").arg(inspection->frameSize.uiLeaf()->contentsString())));
    if (analysis) {
        const QString date = zor::config::File::fileOf(inspection)->dateOfRecording().uiLeaf()->contentsString();
        html += htmlItem(true, escaped(tr("Date: %1").arg(date)));
    }
    return html;
}

QString LayoutItemSummary::partSummary(zor::config::Part* part)
{
    Transaction guard;
    // Takes the second word of the short name as the label: "a b" gives "b", and a name of one
    // word gives an empty label.
    const QString lw = part->longWaveVelocity.uiNameShort().section(QLatin1Char(' '), 1, 1);
    const QString sw = part->shearWaveVelocity.uiNameShort().section(QLatin1Char(' '), 1, 1);
    return htmlItem(true, escaped(tr("Velocity ( %1: %2, %3: %4 )")
                                      .arg(lw, part->longWaveVelocity.uiLeaf()->contentsString(), sw,
                                           part->shearWaveVelocity.uiLeaf()->contentsString())));
}

QString LayoutItemSummary::encoderSummary(zor::config::EncodersConfig* encoders)
{
    Transaction guard;
    // An invalid setup adds nothing, so the section consists of its title alone.
    if (!encoders->setup.isValid())
        return QString();
    // The stored number goes straight into the text: 2 is shown as "2D Encoded".
    const QString d = QString::number(storedValue(encoders->setup));
    const zor::config::Config* config = zor::config::Config::configOf(encoders);
    // In analysis the expected file size is left out.
    if (config->analysis().get())
        return htmlItem(true, escaped(tr("%1D Encoded").arg(d)));
    return htmlItem(true, escaped(tr("%1D Encoded ( Expected File Size : %2 )")
                                      .arg(d, config->inspection().encodedFileSize.uiLeaf()->contentsString())));
}

QString LayoutItemSummary::probeSummary(zor::config::Probe* probe, int number)
{
    QString html;
    if (!probe)
        return html;
    Transaction guard;
    const QString model = probe->model.uiLeaf()->contentsString();
    const int userType = storedValue(probe->userType);
    const QString n = QString::number(number);
    const QString frequency = probe->frequency.uiLeaf()->contentsString();
    QString line;
    // Type 0 is listed with one element count and type 1 with two. Other types are listed only if
    // the probe is mono; the rest return an empty string and get no wedge line either.
    if (userType == 0)
        line =
            tr("Probe %1 ( 1D, %2 Elements, %3 )").arg(n, probe->nbElementsDim1->uiLeaf()->contentsString(), frequency);
    else if (userType == 1)
        line = tr("Probe %1 ( 2D, %2x%3 Elements, %4 )")
                   .arg(n, probe->nbElementsDim1->uiLeaf()->contentsString(),
                        probe->nbElementsDim2->uiLeaf()->contentsString(), frequency);
    else if (probe->isMono())
        line = tr("Probe %1 ( %2, %3 )").arg(n, probe->userType.uiLeaf()->contentsString(), frequency);
    else
        return html;
    // The probe line closes its branch only when no model line follows. The wedge lines come below
    // as indented sub-entries and do not count here.
    html += htmlItem(model.isEmpty(), escaped(line));
    if (!model.isEmpty())
        html += htmlItem(true, escaped(tr("Model ( %1 )").arg(model)));
    html += wedgeSummary(probe->wedge(), number);
    return html;
}

QString LayoutItemSummary::wedgeSummary(zor::config::Wedge* wedge, int number)
{
    QString html;
    if (!wedge)
        return html;
    try {
        Transaction guard;
        const int type = storedValue(wedge->type);
        const QString n = QString::number(number);
        QString line;
        // The casts in the cases discard their result. They are there to throw std::bad_cast when
        // the wedge's class does not match its stored type, before fields are read on a wrong
        // assumption.
        switch (type) {
        case 0:
            (void)dynamic_cast<zor::config::WedgeNone&>(*wedge);
            // Returns at once, so no model line is added.
            return htmlSubItem(true, escaped(tr("No Wedge")));
        case 2:
            (void)dynamic_cast<zor::config::WedgeFlat&>(*wedge);
            line = tr("Wedge %1 ( Flat, %2 )").arg(n, wedge->contactSurface.uiLeaf()->contentsString());
            break;
        case 1: {
            (void)dynamic_cast<zor::config::WedgeAngular&>(*wedge);
            const zor::config::Probe* probe = wedge->probe();
            // A mono probe is described by the refracted angle and the x offset. Other probes, and
            // a wedge without a probe, show the cut angle.
            if (probe && probe->isMono())
                line = tr("Wedge %1 ( Angular, %2, %3 %4, %5 %6 )")
                           .arg(n, wedge->contactSurface.uiLeaf()->contentsString(),
                                wedge->refractedAngle.uiNameShort(), wedge->refractedAngle.uiLeaf()->contentsString(),
                                wedge->xOffset.uiNameShort(), wedge->xOffset.uiLeaf()->contentsString());
            else
                line = tr("Wedge %1 ( Angular, %2, %3 %4 )")
                           .arg(n, wedge->contactSurface.uiLeaf()->contentsString(), wedge->cutAngle.uiNameShort(),
                                wedge->cutAngle.uiLeaf()->contentsString());
            break;
        }
        default:
            return html;
        }
        const QString model = wedge->model.uiLeaf()->contentsString();
        html += htmlSubItem(model.isEmpty(), escaped(line));
        if (!model.isEmpty())
            html += htmlSubItem(true, escaped(tr("Model ( %1 )").arg(model)));
    } catch (const std::bad_cast&) {
        // Nothing of a mismatched wedge is shown, whereas scanSummary keeps what it had built.
        return QString();
    }
    return html;
}

QString LayoutItemSummary::scanSummary(zor::config::Scan* scan, int number)
{
    QString html;
    if (!scan)
        return html;
    try {
        Transaction guard;
        const int kind = storedValue(scan->type);
        const QString n = QString::number(number);
        const QString userType = scan->userType.uiLeaf()->contentsString();
        // Prepared before the switch because each known kind of scan shows this line.
        const QString pathLine =
            tr("Path ( Start %1, Range %2, %3 )")
                .arg(scan->startPath.uiLeaf()->contentsString(), scan->rangePath.uiLeaf()->contentsString(),
                     scan->subSamplingSelector.uiLeaf()->contentsString());
        const QString tx1 = elementNumber(scan->firstActiveElementTx);
        const QString tx2 = elementNumber(scan->lastActiveElementTx);
        const QString rx1 = elementNumber(scan->firstActiveElementRx);
        const QString rx2 = elementNumber(scan->lastActiveElementRx);
        // Uses the mark for "more follows", since the filter entries after the switch come later
        // and the last of them closes the branch.
        auto sub = [&](const QString& text) { html += htmlSubItem(false, escaped(text)); };
        switch (kind) {
        case 2:
        case 3:
            (void)dynamic_cast<zor::config::ScanMono&>(*scan);
            html += htmlItem(true, escaped(tr("Scan %1 ( %2 )").arg(n, userType)));
            sub(pathLine);
            break;
        case 0: {
            // The cast comes before the first line is added, so a mismatch leaves the whole scan
            // out, filters included.
            auto& sscan = dynamic_cast<zor::config::SScan&>(*scan);
            const QString focalisation = sscan.focalisation.uiLeaf()->contentsString();
            // Focalisation 4 shows the focus offset and the depth resolution. The other values
            // show the focal distance in the heading and the angular resolution with the angles.
            if (storedValue(sscan.focalisation) == 4) {
                html += htmlItem(true, escaped(tr("Scan %1 ( %3, %2)").arg(n, focalisation, userType)));
                sub(tr("Focusing ( focalOffset %1, resolution %2)")
                        .arg(sscan.focusOffset.uiLeaf()->contentsString(),
                             sscan.depthResolution.uiLeaf()->contentsString()));
                sub(tr("Angle ( Start %1, Stop %2)")
                        .arg(sscan.effectiveStartAngle.uiLeaf()->contentsString(),
                             sscan.effectiveStopAngle.uiLeaf()->contentsString()));
            } else {
                // The place markers are not in argument order: the user type, third argument, is
                // printed before the focalisation, second argument.
                html += htmlItem(
                    true, escaped(tr("Scan %1 ( %3, %2 %4 )")
                                      .arg(n, focalisation, userType, sscan.focalDistance.uiLeaf()->contentsString())));
                sub(tr("Angle ( Start %1, Stop %2, Resolution %3 )")
                        .arg(sscan.effectiveStartAngle.uiLeaf()->contentsString(),
                             sscan.effectiveStopAngle.uiLeaf()->contentsString(),
                             sscan.angularResolution.uiLeaf()->contentsString()));
            }
            sub(tr("Elements Used ( TX %1-%2, RX %3-%4 )").arg(tx1, tx2, rx1, rx2));
            sub(pathLine);
            break;
        }
        case 1: {
            auto& lscan = dynamic_cast<zor::config::LScan&>(*scan);
            html += htmlItem(
                true,
                escaped(tr("Scan %1 ( %2, %3 )").arg(n, userType, lscan.focalDistance.uiLeaf()->contentsString())));
            sub(tr("Angle ( Angle %1, %2 )")
                    .arg(lscan.angle.uiLeaf()->contentsString(),
                         lscan.doubleResolution.get() ? tr("Double Resolution") : tr("Standard Resolution")));
            sub(tr("Element Used ( TX %1-%2, RX %3-%4 )").arg(tx1, tx2, rx1, rx2));
            sub(pathLine);
            break;
        }
        default:
            break;
        }
        // Reached for an unknown kind too, so such a scan shows its filters without a heading
        // line.
        const QList<zor::param::Param*>& filters = scan->filtersSelections.children();
        for (int i = 0; i < filters.size(); ++i) {
            const auto* leaf = dynamic_cast<const zor::param::Leaf*>(filters[i]);
            // A filter that is not a leaf is still listed, with empty parentheses.
            const QString value = leaf ? leaf->contentsString() : QString();
            // With two filters, i = 0 gets the branch mark and i = 1 the closing one.
            html += htmlSubItem(i + 1 == filters.size(), escaped(filters[i]->uiNameShort() + QStringLiteral(" (") +
                                                                 value + QStringLiteral(")")));
        }
    } catch (const std::bad_cast&) {
        // A scan of another class than its kind: what was built stands (nothing, for the scan's own cast).
    }
    return html;
}
