#pragma once

#include <QColor>
#include <QDialog>
#include <QString>
#include <QToolButton>

#include <functional>

class PalettesDialogPrivate;
class QCloseEvent;

// The palette editor: looks through every registered palette, edits the ramp and the three special colours of one,
// and stores it as a user palette, exports it or imports a palette file. The registry changes only when a palette is
// stored or imported; palettesChanged tells the views which stored palette to read again.
class PalettesDialog : public QDialog
{
    Q_OBJECT

public:
    // A swatch of one special colour inside a one-pixel black frame.
    class ColorButton : public QToolButton
    {
    public:
        explicit ColorButton(QWidget* parent);
        ~ColorButton() override;
        void setColor(const QColor& color);

        QColor color;
    };

    // The file questions of Export and Import: (parent, title, folder, filter) to the chosen path, empty when
    // cancelled. QFileDialog's unless replaced (tests answer them); an empty function restores it.
    using FileQuestion =
        std::function<QString(QWidget* parent, const QString& title, const QString& folder, const QString& filter)>;
    static void setFileQuestions(FileQuestion saveQuestion, FileQuestion openQuestion);

    PalettesDialog(QWidget* parent, const QString& objectName);
    ~PalettesDialog() override;

    // Makes current the entry showing exactly that text; nothing changes when none does.
    void selectPalette(const QString& name);
    // Asks whether to store edited stops; false when the user cancels.
    bool maybeSave();
    // Stores the edited palette under name, in place (keepFile) or in a new file of the palette folder.
    void storePalette(const QString& name, bool keepFile);

    PalettesDialogPrivate* privatePart() const { return d; }

Q_SIGNALS:
    void palettesChanged(QString name);
    // A stored palette now goes by another name: whatever named the old one follows.
    void paletteRenamed(QString from, QString to);

public Q_SLOTS:
    void onScaleComboxChanged(int index);
    void onPalettesComboChanged(int index);
    void onSpecialColorButtonClicked();
    void onPaletteChanged();
    void slotNewPaletteBtn();
    void slotImportPaletteBtn();
    void slotExportPaletteBtn();
    void slotRenameBtn();
    void slotSaveBtn();
    void slotSaveAsBtn();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Save As; false when the name question is cancelled.
    bool saveAs();
    // Copies the chosen file into the palette folder, reads and registers it; throws on a refused file.
    void importFile(const QString& chosen, QString& target, bool& copied);

    PalettesDialogPrivate* d;
};
