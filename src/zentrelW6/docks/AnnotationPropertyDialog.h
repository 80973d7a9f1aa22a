#pragma once

#include <QString>
#include <QWidget>

// The defect-zone settings of a file's annotations, shown in the window's "Defect zone" dock. Empty for now.
class AnnotationPropertyDialog : public QWidget
{
    Q_OBJECT

public:
    AnnotationPropertyDialog(const QString& fileId, QWidget* parent);
    ~AnnotationPropertyDialog() override;

    QString fileId() const { return m_fileId; }

private:
    QString m_fileId;
};
