#pragma once

#include <QInputDialog>
#include <QLineEdit>

class QValidator;

namespace zor::gui {

// The program's one-value dialog: a QInputDialog that can hand its line edit a validator.
class InputDialog : public QInputDialog
{
    Q_OBJECT

public:
    explicit InputDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~InputDialog() override;

    // Sets the validator on every line edit directly under the dialog; the dialog does not own it.
    void setValidator(const QValidator* validator);

    // A null string when cancelled.
    static QString getText(QWidget* parent, const QString& title, const QString& label,
                           const QValidator* validator = nullptr, QLineEdit::EchoMode mode = QLineEdit::Normal,
                           const QString& text = QString(), bool* ok = nullptr,
                           Qt::WindowFlags flags = Qt::WindowFlags(), Qt::InputMethodHints hints = Qt::ImhNone);
    // The given value when cancelled, even outside [min, max].
    static int getInt(QWidget* parent, const QString& title, const QString& label, int value = 0, int min = -2147483647,
                      int max = 2147483647, int step = 1, bool* ok = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());
    static double getDouble(QWidget* parent, const QString& title, const QString& label, double value = 0,
                            double min = -2147483647, double max = 2147483647, int decimals = 1, bool* ok = nullptr,
                            Qt::WindowFlags flags = Qt::WindowFlags());
    // The initial text (the item at current, else empty) when cancelled.
    static QString getItem(QWidget* parent, const QString& title, const QString& label, const QStringList& items,
                           int current = 0, bool editable = true, bool* ok = nullptr,
                           Qt::WindowFlags flags = Qt::WindowFlags());

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

} // namespace zor::gui
