// The two-button message window: the caller sets the texts of the label and the buttons, shows
// it modally and reads which button was pressed from its tag.
#pragma once

#include <array>
#include <string>

#include <QDialog>

class QKeyEvent;
class QLabel;
class QPushButton;

namespace vx::runtime {

class VX_MsgBox : public QDialog {
public:
    explicit VX_MsgBox(QWidget* parent = nullptr);
    VX_MsgBox(const VX_MsgBox&) = delete;
    VX_MsgBox& operator=(const VX_MsgBox&) = delete;

    // The label `M` and the buttons `CM1`(0) (cancel button) and `CM1`(1) (default button).
    QLabel* messageLabel() const { return m_label; }
    QPushButton* button(int index) const { return m_buttons.at(index); }

    // "0" or "1" after a button was pressed (the window is then hidden), "" before.
    const std::string& tag() const { return m_tag; }

protected:
    // Esc presses the cancel button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_label = nullptr;
    std::array<QPushButton*, 2> m_buttons{};
    std::string m_tag;
};

}  // namespace vx::runtime
