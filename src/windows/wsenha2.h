// WSENHA2 ("Senha de Acesso"): the modal window that asks for the access password and hands
// what was typed back to its caller, which does the checking. The password shows as "*"s in
// white; the user number shown is always 0.
#pragma once

#include <cstdint>
#include <string>

#include "frame/ui/work_window.h"

class QLabel;
class QLineEdit;

namespace vx::windows {

class GraphicalButton;

class WSENHA2 final : public frame::WorkWindow {
public:
    WSENHA2();
    ~WSENHA2() override;
    WSENHA2(const WSENHA2&) = delete;
    WSENHA2& operator=(const WSENHA2&) = delete;

    // Displays the window and waits until it closes; then `frAV8usr2` and `frAV7senha2` hold
    // the user number (0) and the password typed when it was confirmed, or their own values
    // when it was left with Esc or closed with the main window. Returns 0. While the window is
    // displayed a second call returns 0 at once and leaves its arguments alone.
    std::int16_t VXObjDsp(std::int16_t& frAV8usr2, std::string& frAV7senha2);

    std::string name() const override { return "WSENHA2"; }
    std::string objectCode() const override { return "772"; }
    std::string helpName() const override { return "Wsenha2"; }
    QRect designRect() const override { return {45, 315, 7365, 2685}; }
    frame::MenuDefinition& menuDefinition() override;

protected:
    bool isModal() const override { return true; }
    void initVariables() override;
    void fieldStateStep() override;  // SAV772
    void displayStep() override;     // DSV772
    void startEvent() override;      // U12V772
    void enterEvent() override;      // U11V772
    void refreshEvent() override;    // U13V772
    void fieldSaved(std::int16_t fieldNumber) override;
    void ownKeys(std::int16_t& keyCode, std::int16_t shift) override;

private:
    // Shows the password upper-cased, in white.
    void showPassword();

    QLineEdit* m_password = nullptr;  // edtVXVSenha
    QLineEdit* m_user = nullptr;      // edtVXVUsr
    GraphicalButton* m_enter = nullptr;

    std::int16_t m_frAV8usr2 = 0;
    std::string m_frAV7senha2;
    std::string m_AV5senha;
    std::int16_t m_userNumber = 0;
};

}  // namespace vx::windows
