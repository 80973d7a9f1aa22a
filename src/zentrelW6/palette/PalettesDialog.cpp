/*
 * Lets the user edit a palette, its ramp and three special colours, picked from a list filled from
 * the registry. The list, the scale box and the ramp editor act on each other through signals, so
 * code that only wants to correct the list blocks its signals meanwhile. The private object holds
 * the widgets and the state of the palette shown: its name, its file and whether it is read-only.
 * Picking another palette, starting a new one and closing pass through maybeSave() and go on only
 * when it returns true. The ramp's modified flag decides whether that question is asked and
 * whether the title bears a star.
 */
#include "zentrelW6/palette/PalettesDialog.h"

#include "layout/palette/GlobalViewPalettes.h"
#include "layout/palette/HColorPalette.h"
#include "zentrelW6/palette/PaletteColor.h"
#include "zentrelW6/palette/PalettesDialogPrivate.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

PalettesDialog::ColorButton::ColorButton(QWidget* parent)
    : QToolButton(parent)
{
    // Before setColor(), which draws its pixmap to the button's current size.
    resize(iconSize());
    setContentsMargins(0, 0, 0, 0);
    setColor(Qt::white);
}

PalettesDialog::ColorButton::~ColorButton() = default;

void PalettesDialog::ColorButton::setColor(const QColor& value)
{
    color = value;
    // At least one pixel each way, since a painter cannot open on an empty pixmap.
    QPixmap pixmap(qMax(1, width() - 1), qMax(1, height() - 1));
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setPen(Qt::black);
        painter.setBrush(QBrush(value, Qt::SolidPattern));
        // The outline is drawn one pixel beyond a rectangle's right and bottom, so the rectangle
        // is shrunk to keep it inside the pixmap.
        painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    }
    setIcon(QIcon(pixmap));
}

PalettesDialogPrivate::PalettesDialogPrivate(PalettesDialog* dialog)
    : q(dialog)
{}

// Rebuilds the list as the new-palette entry at 0, a separator at 1 and the registry's palettes
// from 2 on, in key order. Other methods rely on these places. Choosing the current entry
// afterwards is the caller's task.
void PalettesDialogPrivate::fillPaletteList()
{
    // Clearing and filling move the current entry; unblocked, that would run
    // onPalettesComboChanged() and could ask about unsaved changes. The earlier state is put back
    // at the end, as the caller may have blocked the signals itself.
    const bool wasBlocked = paletteCombo->blockSignals(true);
    paletteCombo->clear();
    paletteCombo->addItem(QStringLiteral("-- ") + tr("New Palette") + QStringLiteral(" --"), QString());
    paletteCombo->insertSeparator(1);
    const QIcon builtIn(QStringLiteral("productBranding:/images/vendor_logo.png"));
    const QMap<QString, HColorPalette>& registry = globalViewPalettes();
    for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
        // The text is the translated name, while the item's data keeps the registry key, so that
        // look-ups do not depend on the language.
        const QString text = QCoreApplication::translate("List_Member", it.key().toUtf8().constData());
        if (it->readOnly)
            paletteCombo->addItem(builtIn, text, it.key());
        else
            paletteCombo->addItem(text, it.key());
    }
    paletteCombo->blockSignals(wasBlocked);
}

int PalettesDialogPrivate::entryOf(const QString& name) const
{
    // Starts behind the new-palette entry and the separator. The comparison is with the stored
    // key, not the text shown; -1 means that no entry has it.
    for (int i = 2; i < paletteCombo->count(); ++i) {
        if (paletteCombo->itemData(i).toString() == name)
            return i;
    }
    return -1;
}

QString PalettesDialogPrivate::shownDisplayName() const
{
    // An empty shownName stands for the new palette, which then goes by the text of entry 0.
    return shownName.isEmpty() ? paletteCombo->itemText(0) : shownName;
}

namespace {

// Colours mirrored about the middle; two stops never are, and positions do not count.
bool isSymmetric(const QGradientStops& stops)
{
    const int n = stops.size();
    if (n == 2)
        return false;
    // Compares pairs from the outside in: for red, yellow, green, yellow, red it checks 0 with 4
    // and 1 with 3, and the middle stop needs no partner.
    for (int i = 0; i < n / 2; ++i) {
        if (stops[i].second != stops[n - 1 - i].second)
            return false;
    }
    return true;
}

} // namespace

// Loads a palette into the widgets and records its name, file and read-only state for later
// saving. A ramp that is not symmetric is shown whole on the two-sided scale with the choice
// locked, since half of it could not stand for the rest.
void PalettesDialogPrivate::showPalette(const HColorPalette& palette)
{
    QGradientStops stops = palette.stops;
    if (!isSymmetric(stops)) {
        // If this changes the entry, onScaleComboxChanged() first converts the ramp still in the
        // editor; setRamp() below then replaces it.
        scaleCombo->setCurrentIndex(1);
        scaleCombo->setEnabled(false);
    } else {
        scaleCombo->setEnabled(true);
        // On the one-sided scale only the upper half is handed over, and setRamp() spreads it:
        // stops at 0.5, 0.75 and 1 come to stand at 0, 0.5 and 1. The registry's palette is
        // untouched, as stops is a copy.
        if (scaleCombo->currentIndex() == 0)
            stops.erase(
                std::remove_if(stops.begin(), stops.end(), [](const QGradientStop& s) { return s.first < 0.5; }),
                stops.end());
    }
    ramp->setRamp(stops, scaleCombo->currentIndex() == 1);
    noDataButton->setColor(palette.noDataColor);
    noIftButton->setColor(palette.noIftColor);
    filteredButton->setColor(palette.filteredColor);
    readOnly = palette.readOnly;
    saveButton->setEnabled(!readOnly);
    renameButton->setEnabled(!readOnly);
    renameButton->setVisible(!readOnly);
    fileName = palette.fileName;
    shownName = palette.name;
}

void PalettesDialogPrivate::resetToNewPalette()
{
    // A new palette has nothing to be stored over: read-only disables Save and makes maybeSave()
    // turn to saveAs().
    readOnly = true;
    saveButton->setEnabled(false);
    renameButton->setEnabled(false);
    renameButton->setVisible(false);
    scaleCombo->setEnabled(true);
    // Blocked: the question, if any, was asked by the caller.
    const bool wasBlocked = paletteCombo->blockSignals(true);
    paletteCombo->setCurrentIndex(0);
    paletteCombo->blockSignals(wasBlocked);
    // The scale chosen by the user is kept. The three-stop ramp is the right half of the five-stop
    // one: green, yellow and red at 0.5, 0.75 and 1, stretched to 0, 0.5 and 1.
    const bool bipolar = scaleCombo->currentIndex() == 1;
    const QGradientStops stops =
        bipolar
            ? QGradientStops{{0.0, Qt::red}, {0.25, Qt::yellow}, {0.5, Qt::green}, {0.75, Qt::yellow}, {1.0, Qt::red}}
            : QGradientStops{{0.0, Qt::green}, {0.5, Qt::yellow}, {1.0, Qt::red}};
    ramp->setRamp(stops, bipolar);
    noDataButton->setColor(QColor(QStringLiteral("black")));
    noIftButton->setColor(QColor(QStringLiteral("yellow")));
    filteredButton->setColor(QColor(QStringLiteral("red")));
    // Marks the new palette as the one shown, for shownDisplayName() and for going back to entry 0
    // when a change is cancelled.
    shownName.clear();
}

PalettesDialog::PalettesDialog(QWidget* parent, const QString& objectName)
    : QDialog(parent)
    , d(new PalettesDialogPrivate(this))
{
    setObjectName(objectName);
    setWindowTitle(tr("Palette Editor"));

    auto* menuBar = new QMenuBar(this);
    QMenu* fileMenu = menuBar->addMenu(tr("&File"));
    struct MenuAction
    {
        const char* name;
        const char* text;
        const char* icon;
        QKeySequence::StandardKey shortcut;
    };
    // QT_TR_NOOP only marks the texts for translation; tr() in the loop below looks them up.
    const MenuAction menuActions[] = {
        {"file_newPalette", QT_TR_NOOP("&New Palette"), ":/icons/menus/file/new.png", QKeySequence::New},
        {"file_importPalette", QT_TR_NOOP("&Import Palette"), ":/icons/menus/file/open.png", QKeySequence::Open},
        {"file_exportPalette", QT_TR_NOOP("&Export Palette"), ":/icons/menus/file/save.png", QKeySequence::Save},
        {"file_close", QT_TR_NOOP("&Close"), ":/icons/menus/exit.png", QKeySequence::Quit},
    };
    for (const MenuAction& entry : menuActions)
        d->actions.addAction(QLatin1String(entry.name), QLatin1String(entry.icon), tr(entry.text),
                             QKeySequence(entry.shortcut), QString(), 0, true, false, false);
    QAction* newAction = d->actions.action(QStringLiteral("file_newPalette"));
    QAction* importAction = d->actions.action(QStringLiteral("file_importPalette"));
    QAction* exportAction = d->actions.action(QStringLiteral("file_exportPalette"));
    QAction* closeAction = d->actions.action(QStringLiteral("file_close"));
    connect(newAction, &QAction::triggered, this, &PalettesDialog::slotNewPaletteBtn);
    connect(importAction, &QAction::triggered, this, &PalettesDialog::slotImportPaletteBtn);
    connect(exportAction, &QAction::triggered, this, &PalettesDialog::slotExportPaletteBtn);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    fileMenu->addAction(newAction);
    fileMenu->addSeparator();
    fileMenu->addAction(importAction);
    fileMenu->addAction(exportAction);
    fileMenu->addSeparator();
    fileMenu->addAction(closeAction);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(menuBar);

    auto* paletteRow = new QHBoxLayout();
    paletteRow->setContentsMargins(5, 5, 5, 5);
    paletteRow->addWidget(new QLabel(PalettesDialogPrivate::tr("Palette Name:"), this));
    d->paletteCombo = new QComboBox(this);
    d->paletteCombo->setEditable(false);
    d->paletteCombo->setInsertPolicy(QComboBox::NoInsert);
    d->fillPaletteList();
    paletteRow->addWidget(d->paletteCombo);
    d->renameButton = new QPushButton(PalettesDialogPrivate::tr("Rename..."), this);
    paletteRow->addWidget(d->renameButton);
    paletteRow->addStretch(1);
    paletteRow->addWidget(new QLabel(PalettesDialogPrivate::tr("Scale:"), this));
    d->scaleCombo = new QComboBox(this);
    // The order matters: the entry number is passed to setScaleMode() as its mode, 0 for one-sided
    // and 1 for two-sided.
    d->scaleCombo->addItem(QIcon(QStringLiteral(":/icons/menus/views/ruler0_100.png")), QStringLiteral("0-100"));
    d->scaleCombo->addItem(QIcon(QStringLiteral(":/icons/menus/views/ruler-100_100.png")), QStringLiteral("100-0-100"));
    paletteRow->addWidget(d->scaleCombo);
    layout->addLayout(paletteRow);

    auto* editorRow = new QHBoxLayout();
    editorRow->setContentsMargins(2, 2, 2, 2);
    editorRow->setSpacing(2);
    auto* specials = new QGroupBox(this);
    auto* grid = new QGridLayout(specials);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    d->noDataButton = new ColorButton(specials);
    d->noIftButton = new ColorButton(specials);
    d->filteredButton = new ColorButton(specials);
    // The context named here has to be the one that PalettesDialogPrivate::tr() searches in the
    // loop below, or the labels stay untranslated.
    const std::pair<const char*, ColorButton*> rows[] = {
        {QT_TRANSLATE_NOOP("PalettesDialogPrivate", "No Data"), d->noDataButton},
        {QT_TRANSLATE_NOOP("PalettesDialogPrivate", "No IFT"), d->noIftButton},
        {QT_TRANSLATE_NOOP("PalettesDialogPrivate", "Filtered"), d->filteredButton},
    };
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(PalettesDialogPrivate::tr(rows[row].first), specials), row, 0);
        grid->addWidget(rows[row].second, row, 1);
    }
    editorRow->addWidget(specials);
    // Made without a parent; adding the row to the dialog's layout gives it one. It holds no stops
    // until resetToNewPalette() runs.
    d->ramp = new PaletteColor(nullptr, 100, 0);
    editorRow->addWidget(d->ramp);
    layout->addLayout(editorRow);
    layout->addStretch(1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Raised);
    layout->addWidget(line);

    auto* buttonRow = new QHBoxLayout();
    buttonRow->setContentsMargins(5, 5, 5, 5);
    buttonRow->addStretch(1);
    d->saveButton = new QPushButton(PalettesDialogPrivate::tr("Save"), this);
    d->saveAsButton = new QPushButton(PalettesDialogPrivate::tr("Save As..."), this);
    d->closeButton = new QPushButton(PalettesDialogPrivate::tr("Close"), this);
    buttonRow->addWidget(d->saveButton);
    buttonRow->addWidget(d->saveAsButton);
    buttonRow->addWidget(d->closeButton);
    layout->addLayout(buttonRow);
    d->statusBar = new QStatusBar(this);
    layout->addWidget(d->statusBar);

    connect(d->renameButton, &QPushButton::clicked, this, &PalettesDialog::slotRenameBtn);
    connect(d->saveButton, &QPushButton::clicked, this, &PalettesDialog::slotSaveBtn);
    connect(d->saveAsButton, &QPushButton::clicked, this, &PalettesDialog::slotSaveAsBtn);
    connect(d->closeButton, &QPushButton::clicked, this, &QWidget::close);

    // Needs the combo boxes, colour buttons, push buttons and ramp editor, so it comes after all
    // of them are made.
    d->resetToNewPalette();

    // Connected last, so that building and the first reset leave the title as it is.
    connect(d->scaleCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PalettesDialog::onScaleComboxChanged);
    connect(d->paletteCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PalettesDialog::onPalettesComboChanged);
    for (ColorButton* button : {d->noDataButton, d->noIftButton, d->filteredButton})
        connect(button, &QToolButton::clicked, this, &PalettesDialog::onSpecialColorButtonClicked);
    connect(d->ramp, &PaletteColor::rampChanged, this, &PalettesDialog::onPaletteChanged);
}

PalettesDialog::~PalettesDialog()
{
    delete d;
}

void PalettesDialog::selectPalette(const QString& name)
{
    const int index = d->paletteCombo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Leaves out -1 for no match as well as the new-palette entry and the separator. A change of
    // entry runs onPalettesComboChanged(), with its question about unsaved changes.
    if (index >= 2)
        d->paletteCombo->setCurrentIndex(index);
}

// The Close button and the menu's Close both call close() and so arrive here; ignoring the event
// keeps the dialog open.
void PalettesDialog::closeEvent(QCloseEvent* event)
{
    if (maybeSave())
        event->accept();
    else
        event->ignore();
}

void PalettesDialog::onScaleComboxChanged(int /*index*/)
{
    d->ramp->setScaleMode(d->scaleCombo->currentIndex());
}

void PalettesDialog::onPalettesComboChanged(int index)
{
    // The combo box reports -1 when it has no current entry.
    if (index < 0)
        return;
    // Both are read before maybeSave(): saving may refill the list, so that index names another
    // palette, and may change the modified flag.
    const QString name = d->paletteCombo->itemData(index).toString();
    const bool wasModified = d->ramp->isModified();
    if (!maybeSave()) {
        // The list goes back to the palette still in the editor.
        const int shown = d->shownName.isEmpty() ? 0 : d->entryOf(d->shownName);
        // Blocked, or going back would enter this slot again and repeat the question.
        const bool wasBlocked = d->paletteCombo->blockSignals(true);
        d->paletteCombo->setCurrentIndex(shown < 0 ? 0 : shown);
        d->paletteCombo->blockSignals(wasBlocked);
        return;
    }
    if (index == 0) {
        d->resetToNewPalette();
        return;
    }
    if (wasModified) {
        // After a discard the flag is still set. It is cleared before the entry changes below, so
        // that the question is not asked twice, and the signal takes the star off the title.
        d->ramp->setModified(false);
        Q_EMIT d->ramp->rampChanged();
        // A store refilled the list: the chosen palette may stand at another entry now.
        const int chosen = d->entryOf(name);
        if (chosen >= 0 && chosen != d->paletteCombo->currentIndex()) {
            // This enters the slot again with the right index and an unmodified ramp; that inner
            // call shows the palette, so nothing is left to do here.
            d->paletteCombo->setCurrentIndex(chosen);
            return;
        }
    }
    const auto found = globalViewPalettes().constFind(name);
    if (found == globalViewPalettes().cend())
        return;
    d->showPalette(*found);
}

void PalettesDialog::onSpecialColorButtonClicked()
{
    // One slot serves the three colour buttons and finds the clicked one through sender(), which
    // is null when the slot is called directly.
    auto* button = dynamic_cast<ColorButton*>(sender());
    if (!button)
        return;
    const QColor chosen = QColorDialog::getColor(button->color, this);
    // An invalid colour means that the colour dialog was cancelled.
    if (chosen.isValid())
        button->setColor(chosen);
}

// Runs on rampChanged(), so a change of the modified flag shows in the title only once that signal
// follows it.
void PalettesDialog::onPaletteChanged()
{
    setWindowTitle(d->ramp->isModified() ? tr("Palette Editor") + QStringLiteral(" *") : tr("Palette Editor"));
}

void PalettesDialog::slotNewPaletteBtn()
{
    if (maybeSave())
        d->resetToNewPalette();
}

// True means that the caller may replace or close the palette. Discarding leaves the modified flag
// set; a caller that stays open clears it, as resetToNewPalette() does through setRamp().
bool PalettesDialog::maybeSave()
{
    if (!d->ramp->isModified())
        return true;
    QMessageBox box;
    box.setText(tr("The palette has been modified."));
    box.setInformativeText(tr("Do you want to save your changes?"));
    QPushButton* discard = box.addButton(tr("&Discard Changes"), QMessageBox::DestructiveRole);
    box.addButton(tr("&Cancel"), QMessageBox::RejectRole);
    QPushButton* save = box.addButton(tr("&Save"), QMessageBox::AcceptRole);
    box.setIcon(QMessageBox::Question);
    box.setDefaultButton(save);
    box.exec();
    if (box.clickedButton() == discard)
        return true;
    // Anything but Save counts as Cancel here, including closing the box with Escape.
    if (box.clickedButton() != save)
        return false;
    // A built-in or the new palette has no file of its own to store into: it gets a new one, or the question is
    // cancelled with the name.
    if (d->readOnly)
        return saveAs();
    slotSaveBtn();
    return true;
}
