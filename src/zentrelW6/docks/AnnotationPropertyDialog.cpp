/*
 * Edits the defect zone settings of one file through three parameter views and a combo box for the
 * amplitude mode. The constructor fills the views from the file and sets the combo box from the
 * stored mode; the slot then writes a changed mode back and swaps the amplitude rows. Only the
 * file's id is kept, and the file is looked up again inside a transaction whenever it is needed.
 */
#include "zentrelW6/docks/AnnotationPropertyDialog.h"

#include "commonUI/ParamTreeView.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/inspection/Inspection.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include "ui_AnnotationPropertyDialog.h"

namespace {

// Rows of the amplitude view for combo index 0.
const QStringList dbPaths{QStringLiteral("config/inspection/annotationDbInverted/@"),
                          QStringLiteral("config/inspection/annotationdbAtt/@")};
// Rows of the amplitude view for any other combo index.
const QStringList fshPaths{QStringLiteral("config/inspection/annotationAmplAbsolute/@"),
                           QStringLiteral("config/inspection/annotationMinAmpl/@"),
                           QStringLiteral("config/inspection/annotationMaxAmpl/@")};

} // namespace

AnnotationPropertyDialog::AnnotationPropertyDialog(QWidget* parent, const QString& fileId)
    : QDialog(parent)
    , m_form(std::make_unique<Ui::AnnotationPropertyDialog>())
    , m_fileId(fileId)
{
    // Creates the widgets that m_form points to, so it has to run before the views are put into
    // their layouts. It also connects on_amplDetectionMode_currentIndexChanged by its name:
    // renaming the slot or the combo box would break that link without a compile error.
    m_form->setupUi(this);
    setWindowTitle(tr("Defect Zone"));
    m_bondingView = new ParamTreeView(this, QStringLiteral("Bonding properties"));
    m_bondingView->setRootIsDecorated(false);
    m_bondingView->setFixedHeight(30);
    m_form->bondingView->layout()->addWidget(m_bondingView);
    m_amplitudeView = new ParamTreeView(this, QStringLiteral("Amplitude range properties"));
    m_amplitudeView->setMinimumHeight(90);
    m_amplitudeView->setRootIsDecorated(false);
    m_form->amplRangeLayout->addWidget(m_amplitudeView);
    m_thicknessView = new ParamTreeView(this, QStringLiteral("Thickness range properties"));
    m_thicknessView->setRootIsDecorated(false);
    m_thicknessView->setFixedHeight(60);
    m_form->thicknessRangeView->layout()->addWidget(m_thicknessView);
    // Index 0 is used when there is no file or reading it throws.
    int mode = 0;
    try {
        zor::param::Transaction guard;
        if (zor::config::File* file = fileId.isEmpty() ? nullptr : zor::config::findOpenFile(fileId)) {
            for (ParamTreeView* view : {m_bondingView, m_amplitudeView, m_thicknessView})
                view->setRoot(file, false);
            m_bondingView->setParams({QStringLiteral("config/inspection/bondingRatioReference/@")});
            m_thicknessView->setParams({QStringLiteral("config/inspection/annotationMinDepth/@"),
                                        QStringLiteral("config/inspection/annotationMaxDepth/@")});
            // Any stored mode other than 0 selects index 1, the same two-way split that the slot
            // uses.
            mode = int(file->config().inspection().annotationDefectAmplDef.get().value()) != 0 ? 1 : 0;
        }
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in AnnotationPropertyDialog::AnnotationPropertyDialog : ") +
                       e.message());
    }
    // This runs the slot if the index changes, so m_amplitudeView has to exist by now. With the
    // mode just read from the file, the slot finds nothing to write: a stored 1 gives index 1,
    // which asks for 1 again.
    m_form->amplDetectionMode->setCurrentIndex(mode);
    // The amplitude view is filled even when the index did not change.
    on_amplDetectionMode_currentIndexChanged(m_form->amplDetectionMode->currentIndex());
}

AnnotationPropertyDialog::~AnnotationPropertyDialog() = default;

void AnnotationPropertyDialog::on_amplDetectionMode_currentIndexChanged(int index)
{
    try {
        zor::param::Transaction guard;
        if (zor::config::File* file = m_fileId.isEmpty() ? nullptr : zor::config::findOpenFile(m_fileId)) {
            auto& mode = file->config().inspection().annotationDefectAmplDef;
            const bool wanted = index != 0;
            // Both sides are reduced to zero or non-zero before they are compared, so an unchanged
            // choice causes no write. A locked mode keeps its value.
            if (!mode.isLocked() && (int(mode.get().value()) != 0) != wanted)
                mode.setValue(zor::config::AnnotationDefectDetectModeValue(
                    zor::enums::Inspection::AnnotationDefectDetectMode::E(wanted ? 1 : 0)));
        }
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in AnnotationPropertyDialog::on_amplDetectionMode_"
                                      "currentIndexChanged : ") +
                       e.message());
    }
    // Stands outside the try block, so the rows follow the combo box even when no file was found
    // or the write threw.
    m_amplitudeView->setParams(index == 0 ? dbPaths : fshPaths);
}
