#pragma once

#include <QWidget>

#include <memory>

namespace zor::hcl::emu {

namespace Ui {
class EncoderWidget;
}

// The tool window in which the user moves the emulator's encoders by hand: a slider and a spin box per axis, in
// micrometres, written straight into the bound emulator positions. It remembers where it was and whether it
// was minimised.
class EncoderWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* positionKey = "hcl/emu/encoderwidget/pos";
    static constexpr const char* minimisedKey = "hcl/emu/encoderwidget/min";

    explicit EncoderWidget(QWidget* parent = nullptr);
    ~EncoderWidget() override;

public Q_SLOTS:
    // Shows the bound positions; controls of an unbound axis are disabled. Writes nothing back, so a position
    // beyond the slider's range is shown as it is.
    void sync();

protected Q_SLOTS:
    void setScanAxis(int value);
    void setIndexAxis(int value);

private:
    std::unique_ptr<Ui::EncoderWidget> m_ui;
};

} // namespace zor::hcl::emu
