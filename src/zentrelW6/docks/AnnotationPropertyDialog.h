#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class ParamTreeView;
namespace Ui {
class AnnotationPropertyDialog;
}

// "Defect Zone": the settings of a file's inspection that say how an annotation's defect zone is found (bonding
// reference, amplitude range in dB or in %FSH, thickness range), edited in place. The window's "Defect zone" dock
// shows it.
class AnnotationPropertyDialog : public QDialog
{
    Q_OBJECT

public:
    AnnotationPropertyDialog(QWidget* parent, const QString& fileId);
    ~AnnotationPropertyDialog() override;

    QString fileId() const { return m_fileId; }
    ParamTreeView* bondingView() const { return m_bondingView; }
    ParamTreeView* amplitudeView() const { return m_amplitudeView; }
    ParamTreeView* thicknessView() const { return m_thicknessView; }

private Q_SLOTS:
    void on_amplDetectionMode_currentIndexChanged(int index);

private:
    std::unique_ptr<Ui::AnnotationPropertyDialog> m_form;
    ParamTreeView* m_bondingView = nullptr;
    ParamTreeView* m_amplitudeView = nullptr;
    ParamTreeView* m_thicknessView = nullptr;
    QString m_fileId;
};
