/*
 * Fills a small window with the application's name and version, a logo and a notice that ends in
 * the full licence text. The text comes from a compiled-in resource, so the constructor registers
 * the resource before notice() opens it. Name and version are read from QCoreApplication once, at
 * construction, and have to be set before then.
 */
#include "zentrelW6/dialogs/UtAboutDialog.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QTextBrowser>
#include <QVBoxLayout>

// Q_INIT_RESOURCE must not be used inside a namespace, so this function stands outside the unnamed
// one below. The call makes sure the resources are registered even when they are linked in from a
// static library.
static void registerLicenses()
{
    Q_INIT_RESOURCE(licenses);
}

namespace {

QString notice()
{
    QFile licence(QStringLiteral(":/licenses/LGPL-2.1.txt"));
    // If the resource cannot be opened the notice is still built, with an empty licence block.
    const QString terms = licence.open(QIODevice::ReadOnly) ? QString::fromUtf8(licence.readAll()) : QString();
    // The five texts go into one arg() call, which replaces the markers in a single pass: a
    // percent sign followed by a digit in an inserted text is not taken for another marker. The
    // licence is escaped because it lands inside HTML, where a "<" would otherwise start a tag.
    return QStringLiteral("<p>%1</p><p>%2</p>"
                          "<p style=\"background-color:#d8d8d8\"><b>%3</b></p>"
                          "<p>%4</p><pre style=\"font-size:9pt\">%5</pre>")
        .arg(QCoreApplication::translate(
                 "UtAboutDialog",
                 "Zentrel Standard is the companion software of the Dravik portable ultrasonic flaw detectors: it "
                 "prepares their set-ups and analyses the data they record."),
             QCoreApplication::translate("UtAboutDialog",
                                         "For support, contact Dravik or your local Dravik representative."),
             QCoreApplication::translate("UtAboutDialog", "External Licenses"),
             QCoreApplication::translate("UtAboutDialog",
                                         "This software uses the Qt library under the terms of the GNU Lesser "
                                         "General Public License version 2.1:"),
             terms.toHtmlEscaped());
}

} // namespace

UtAboutDialog::UtAboutDialog(QWidget* parent)
    : QDialog(parent)
{
    registerLicenses();
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("UtAboutDialog"));
    resize(534, 324);
    setWindowTitle(tr("About"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("gridFrame"));
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    frame->setMinimumSize(516, 255);
    layout->addWidget(frame);
    auto* grid = new QGridLayout(frame);
    grid->setObjectName(QStringLiteral("gridLayout"));

    auto* versionLayout = new QVBoxLayout;
    versionLayout->setObjectName(QStringLiteral("versionLayout"));
    // Starts from the margins in force, so that only the top one changes.
    QMargins margins = versionLayout->contentsMargins();
    margins.setTop(10);
    versionLayout->setContentsMargins(margins);
    m_appName = new QLabel(frame);
    m_appName->setObjectName(QStringLiteral("labelAppName"));
    QFont nameFont = m_appName->font();
    nameFont.setPointSize(14);
    nameFont.setBold(true);
    m_appName->setFont(nameFont);
    versionLayout->addWidget(m_appName);
    m_version = new QLabel(tr("Version"), frame);
    m_version->setObjectName(QStringLiteral("labelVersion"));
    QFont versionFont = m_version->font();
    versionFont.setPointSize(11);
    versionFont.setBold(true);
    m_version->setFont(versionFont);
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    versionLayout->addWidget(m_version);
    // Rows and columns left without content take up no height or width of their own; the numbers
    // here only order the cells.
    grid->addLayout(versionLayout, 2, 1);

    m_text = new QTextBrowser(frame);
    m_text->setObjectName(QStringLiteral("textBrowser"));
    QFont textFont = m_text->font();
    textFont.setPointSize(10);
    m_text->setFont(textFont);
    // Links can be followed by mouse or keyboard, but the text cannot be selected, unlike the
    // version label, which allows it for copying.
    m_text->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Sends a clicked link to the desktop's browser; without this the text browser would try to
    // load it in place of the notice.
    m_text->setOpenExternalLinks(true);
    m_text->setHtml(notice());
    grid->addWidget(m_text, 4, 1);

    m_logo = new QLabel(frame);
    m_logo->setObjectName(QStringLiteral("draviklogo"));
    grid->addWidget(m_logo, 4, 0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal, frame);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    grid->addWidget(buttons, 5, 1);
    // The box holds a single button, so any click in it means close.
    connect(buttons, &QDialogButtonBox::clicked, this, &QWidget::close);

    // The prefix is resolved through Qt's directory search paths. When nothing is found the pixmap
    // is null and the label stays blank.
    m_logo->setPixmap(QPixmap(QStringLiteral("productBranding:/images/vendor_logo.png")));
    m_appName->setText(QCoreApplication::applicationName());
    m_version->setText(QStringLiteral("Version ") + QCoreApplication::applicationVersion());
}

UtAboutDialog::~UtAboutDialog() = default;
