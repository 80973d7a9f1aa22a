/*
 * Lays out the report options beside a row that shows, picks and removes the header logo. The
 * logo's state is not held in the dialog: it is a file in the logo folder plus the preference that
 * names it, and refreshIconLabel() derives the label from both. The commands that change it are
 * static, so they work without a dialog, and a change of the preference leads back to the label
 * through a connection.
 */
#include "zentrelW6/dialogs/ReportDialog.h"

#include "commonUI/MessageBox.h"
#include "commonUI/ParamTreeView.h"
#include "commonUI/menubuilder/MenuBuilder.h"
#include "config/prefs/Prefs.h"
#include "hreports/hreportmaker/HReportMaker.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "ptwutils/lib/CommitWhole.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

using LogoFile = zor::config::Prefs::ReportLogoFile;

// Null when the preferences do not exist or are not of the config type. The callers open a
// transaction first and keep it while they use the pointer.
LogoFile* logoPref()
{
    auto* prefs = dynamic_cast<zor::config::Prefs*>(zor::param::Prefs::instance());
    return prefs ? &prefs->logo : nullptr;
}

QString logoName()
{
    zor::param::Transaction transaction;
    LogoFile* logo = logoPref();
    return logo ? logo->get().value() : QString();
}

void setLogoName(const QString& name)
{
    zor::param::Transaction transaction;
    if (LogoFile* logo = logoPref())
        logo->setValue(LogoFile::TType(name));
}

// Copies through a temporary file in the target's folder, so that the target is replaced only by a whole copy.
// Copies the file over the target through a temporary file; answers why it failed, empty when the copy is whole.
QString copyReplacing(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    char buffer[64 * 1024];
    for (;;) {
        // A read gives -1 on an error and 0 at the end, so the error is tested first; otherwise a
        // broken read could pass for a finished copy. A file of 150000 bytes arrives as 65536,
        // 65536 and 18928 bytes, then 0.
        const qint64 read = in.read(buffer, sizeof buffer);
        if (read < 0) {
            const QString why = in.errorString();
            out.cancelWriting();
            return why;
        }
        if (read == 0)
            break;
        if (out.write(buffer, read) != read) {
            // Taken before cancelWriting(), which puts an error text of its own in place of the
            // real reason.
            const QString why = out.errorString();
            out.cancelWriting();
            return why;
        }
    }
    // Flushing brings out a failure of still buffered data here, while its reason can be read and
    // the target is untouched.
    if (!out.flush()) {
        const QString why = out.errorString();
        out.cancelWriting();
        // After cancelWriting() a commit does not replace the target; it discards the temporary
        // file.
        out.commit();
        return why;
    }
    if (!zor::io::commitWhole(out))
        return out.errorString();
    return QString();
}

} // namespace

ReportDialog::ReportDialog(const QString& fileId, QWidget* parent)
    : QDialog(parent)
    , m_fileId(fileId)
{
    setObjectName(QStringLiteral("ReportDialog"));
    setMinimumWidth(450);
    setWindowTitle(tr("Create Report"));

    m_options = new ParamTreeView(this, QStringLiteral("reportoptions"));
    m_options->setMinimumSize(230, 500);
    {
        zor::param::Transaction transaction;
        m_options->setRoot(zor::param::System::instance(), false);
        m_options->setParams(MenuBuilder::menuReport(fileId));
        m_options->setFileId(fileId);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_options);

    auto* logoRow = new QHBoxLayout;
    logoRow->addWidget(new QLabel(tr("Report logo:"), this));
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(2);
    auto* frameLayout = new QHBoxLayout(frame);
    m_logoLabel = new QLabel(frame);
    m_logoLabel->setObjectName(QStringLiteral("logoLabel"));
    m_logoLabel->setFixedSize(100, 100);
    m_logoLabel->setAlignment(Qt::AlignCenter);
    frameLayout->addWidget(m_logoLabel);
    auto* openButton = new QPushButton(QIcon(QStringLiteral(":/icons/menus/file/open.png")), QString(), frame);
    openButton->setObjectName(QStringLiteral("openLogoButton"));
    frameLayout->addWidget(openButton);
    m_deleteButton = new QPushButton(QIcon(QStringLiteral(":/icons/menus/remove.png")), QString(), frame);
    m_deleteButton->setObjectName(QStringLiteral("deleteLogoButton"));
    frameLayout->addWidget(m_deleteButton);
    frameLayout->addStretch();
    logoRow->addWidget(frame);
    layout->addLayout(logoRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* create = new QPushButton(tr("Create Report"), this);
    create->setObjectName(QStringLiteral("createReportButton"));
    create->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(create);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(create, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(openButton, &QPushButton::clicked, this, &ReportDialog::changeIcon);
    connect(m_deleteButton, &QPushButton::clicked, this, &ReportDialog::deleteIcon);

    // The first fill is made by hand, since the connection below reports only later changes.
    refreshIconLabel();
    zor::param::Transaction transaction;
    // Keeps the label in step when the preference changes, also through the static commands.
    // deleteIcon() relies on this, as it does not refresh the label itself.
    if (LogoFile* logo = logoPref())
        logo->connectAffected(this, SLOT(refreshIconLabel()));
}

ReportDialog::~ReportDialog() = default;

void ReportDialog::refreshIconLabel()
{
    const QString path = LogoFile::checkedPath(logoName());
    // Read at the label's size, as the report reads it at its header's.
    const QImage picture = !path.isEmpty() && QFileInfo::exists(path)
                               ? HReportMaker::readLogo(path, m_logoLabel->maximumSize())
                               : QImage();
    // An empty name, a file that is gone and a picture that cannot be read all end in a null
    // image, shown as no logo with nothing to delete.
    if (!picture.isNull()) {
        m_logoLabel->setPixmap(QPixmap::fromImage(picture));
        m_deleteButton->setEnabled(true);
    } else {
        // Setting a text also drops the pixmap the label showed before.
        m_logoLabel->setText(tr("None"));
        m_deleteButton->setEnabled(false);
    }
}

void ReportDialog::deleteIcon()
{
    clearLogo();
}

void ReportDialog::changeIcon()
{
    chooseLogo(this);
    // A new picture with the old one's file name replaces the file but leaves the preference's
    // value the same, so the label is read again here without waiting for a change to be reported.
    refreshIconLabel();
}

void ReportDialog::clearLogo()
{
    // The path is derived from the name in the preference, so the file has to be removed before
    // the name is emptied.
    const QString path = LogoFile::checkedPath(logoName());
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::remove(path);
    setLogoName(QString());
}

void ReportDialog::chooseLogo(QWidget* parent)
{
    const QString chosen =
        QFileDialog::getOpenFileName(parent, tr("Open File"), QString(), tr("Image files (*.png *.bmp *.jpg)"));
    // The file dialog gives an empty string when it is cancelled; the logo then stays as it was.
    if (chosen.isEmpty() || !QFileInfo::exists(chosen))
        return;
    const QString name = QFileInfo(chosen).fileName();
    const QString target = LogoFile::checkedPath(name);
    const QString old = logoName();
    // True when the user picks the very file that already lies in the logo folder, which must not
    // be copied onto itself. Existence is tested first because the canonical path of a missing
    // file is empty.
    const bool inPlace =
        QFileInfo::exists(target) && QFileInfo(chosen).canonicalFilePath() == QFileInfo(target).canonicalFilePath();
    // The old logo goes only once the new one is whole in the folder; a picture already there is kept as it is.
    if (!inPlace) {
        const QString why = copyReplacing(chosen, target);
        if (!why.isEmpty()) {
            zor::gui::MessageBox::error(
                QStringLiteral("Could not import file \"%1\" as the report's logo: %2. The logo stays as it was; "
                               "choose another picture, or free the logo folder \"%3\".")
                    .arg(QDir::toNativeSeparators(chosen), why, QDir::toNativeSeparators(LogoFile::folder())));
            return;
        }
    }
    // With equal names the old path is the new picture's path, and removing it would delete the
    // logo just imported. Going from a.png to b.png removes a.png; going from a.png to another
    // a.png removes nothing.
    if (old != name) {
        const QString oldPath = LogoFile::checkedPath(old);
        if (!oldPath.isEmpty())
            QFile::remove(oldPath);
    }
    // Written last, so that the preference does not name the new picture before it is in the
    // folder.
    setLogoName(name);
}
