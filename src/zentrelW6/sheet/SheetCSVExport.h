#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;

// The CSV export command of a sheet: a dialog that chooses between the set-up of the window's file and its recorded
// data (scan, frames, focal laws, amplitudes or raw values), remembered in the preference "csvMode", then the file.
class SheetCSVExport : public QDialog
{
    Q_OBJECT

public:
    struct Choice
    {
        bool configuration = true;
        bool raw = false;
        int scan = -1;
        // Zero-based first values, one-based last ones as shown (the end, exclusive, of a zero-based range).
        int firstFrame = 0;
        int lastFrame = 0;
        int firstFocalLaw = 0;
        int lastFocalLaw = -1;
    };

    // Reads the file's frames, scans and beams and the preference; the file must be open.
    SheetCSVExport(QWidget* sheet, const QString& fileId);
    ~SheetCSVExport() override;

    // The whole command for the file of the sheet's window: nothing without a file or when cancelled.
    static void run(QWidget* sheet, const QString& fileId);
    // Why a data export of the choice cannot be made (a range whose first value comes after its last); empty
    // when it can.
    static QString rangeProblem(const Choice& choice);
    // Writes the chosen document; false, told to the user, when it could not be written or its range is reversed.
    static bool exportTo(QWidget* parent, const QString& fileId, const Choice& choice, const QString& path);

    // Stands in for the file dialog (tests): answers the chosen name, empty for cancel.
    using FileDialog = QString (*)(QWidget* parent, const QString& caption, const QString& start,
                                   const QString& filter);
    static void setFileDialog(FileDialog dialog);

    Choice choice() const;
    // Export: a range that cannot be exported keeps the dialog open with its entries and says why under them.
    void accept() override;
    // The reason of the last refused Export; hidden until then.
    QLabel* problemLabel() const { return m_problem; }
    bool hasData() const { return m_hasData; }
    int frames() const { return m_frames; }
    int beams() const { return m_beams; }
    const QString& proposedName() const { return m_proposedName; }

    QRadioButton* configurationButton() const { return m_configuration; }
    QRadioButton* dataButton() const { return m_data; }
    QGroupBox* dataOptions() const { return m_options; }
    QComboBox* formatBox() const { return m_format; }
    QComboBox* scanBox() const { return m_scans; }
    QSpinBox* frameFromBox() const { return m_frameFrom; }
    QSpinBox* frameToBox() const { return m_frameTo; }
    // Null when the file has no scan.
    QSpinBox* lawFromBox() const { return m_lawFrom; }
    QSpinBox* lawToBox() const { return m_lawTo; }

private:
    void readFile(const QString& fileId);
    void buildWidgets(int mode);

    bool m_hasData = false;
    int m_frames = -1;
    int m_beams = -1;
    QString m_proposedName;
    QList<QPair<QString, int>> m_scanEntries;

    QRadioButton* m_configuration = nullptr;
    QRadioButton* m_data = nullptr;
    QGroupBox* m_options = nullptr;
    QComboBox* m_format = nullptr;
    QComboBox* m_scans = nullptr;
    QSpinBox* m_frameFrom = nullptr;
    QSpinBox* m_frameTo = nullptr;
    QSpinBox* m_lawFrom = nullptr;
    QSpinBox* m_lawTo = nullptr;
    QLabel* m_problem = nullptr;
};
