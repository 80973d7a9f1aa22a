#pragma once

#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/palette/PalettesDialog.h"

#include <QCoreApplication>
#include <QGradientStops>
#include <QString>

struct HColorPalette;
class PaletteColor;
class QComboBox;
class QPushButton;
class QStatusBar;

// The widgets and the working copy of the palette editor: the ramp and the special colours of the palette shown,
// its name, file and whether it may be stored in place.
class PalettesDialogPrivate
{
    Q_DECLARE_TR_FUNCTIONS(PalettesDialogPrivate)

public:
    explicit PalettesDialogPrivate(PalettesDialog* dialog);
    PalettesDialogPrivate(const PalettesDialogPrivate&) = delete;
    PalettesDialogPrivate& operator=(const PalettesDialogPrivate&) = delete;

    // Entry 0 the new palette, a separator, then every registered palette in key order; makes no entry current.
    void fillPaletteList();
    void showPalette(const HColorPalette& palette);
    void resetToNewPalette();

    // Builds the palette from the editor under name and writes it to fileName; throws zor::Exception on failure.
    HColorPalette savePalette(const QString& name);
    // name when no palette of that name is registered, else the first free copy name of its base.
    QString uniqueName(const QString& name) const;
    // The first of base (Copy n), (Copy n+1), ... that is no registered name.
    QString copyName(const QString& base, int n) const;

    // The list entry of a palette name (item data), -1 when it has none.
    int entryOf(const QString& name) const;
    // The name the palette shown carries when written: its own, or the new-palette entry's text.
    QString shownDisplayName() const;
    // The ramp as stored: over the whole -100..100 scale, mirrored when edited on "0-100".
    QGradientStops storedStops();

    // The user's palette folder, "/" separated.
    static QString paletteFolder();
    // The file base name of a palette name: without the characters file names refuse, never hidden, never empty.
    static QString fileBaseName(const QString& name);
    // The name without a trailing " (Copy)" or " (Copy n)".
    static QString baseName(const QString& name);

    PalettesDialog* q;
    zor::gui::Actions actions;
    PaletteColor* ramp = nullptr;
    QComboBox* paletteCombo = nullptr;
    QComboBox* scaleCombo = nullptr;
    QStatusBar* statusBar = nullptr;
    PalettesDialog::ColorButton* noDataButton = nullptr;
    PalettesDialog::ColorButton* noIftButton = nullptr;
    PalettesDialog::ColorButton* filteredButton = nullptr;
    bool readOnly = true;
    QString fileName;
    // The registered name of the palette shown; empty for the new palette. Save writes under it, whichever entry
    // the list shows while it asks.
    QString shownName;
    QPushButton* renameButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* saveAsButton = nullptr;
    QPushButton* closeButton = nullptr;
};
