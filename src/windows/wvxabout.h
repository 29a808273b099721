// WVXABOUT ("SISTEMAS CORPORATIVOS"): the modal about window: who made the program and how to
// reach its support, with the version label of the build. "Menu Fiscal" shows only for the
// fiscal modules and does nothing; Enter does not close the window, Esc does.
#pragma once

#include <cstdint>
#include <string>

#include "frame/ui/work_window.h"

class QPushButton;

namespace vx::windows {

class GraphicalButton;

class WVXABOUT final : public frame::WorkWindow {
public:
    WVXABOUT();
    ~WVXABOUT() override;
    WVXABOUT(const WVXABOUT&) = delete;
    WVXABOUT& operator=(const WVXABOUT&) = delete;

    std::string name() const override { return "WVXABOUT"; }
    std::string objectCode() const override { return "1I2"; }
    std::string helpName() const override { return "Wvxabout"; }
    QRect designRect() const override { return {45, 375, 8430, 4470}; }
    frame::MenuDefinition& menuDefinition() override;

    // The module name read at start ("MODULO").
    const std::string& moduleName() const { return m_module; }

protected:
    bool isModal() const override { return true; }
    std::int16_t extraMenuSlots() const override { return 1; }
    void addOwnOptions(frame::VXMenuBar& menuBar) override;
    void initVariables() override;
    bool ownCommand(const std::string& id) override;
    void startEvent() override;  // U13V1I2
    void enterEvent() override;  // the window has none: Vx_Enter_exec refreshes
    void ownKeys(std::int16_t& keyCode, std::int16_t shift) override;

private:
    // U12V1I2: the "Menu Fiscal" event, which does nothing.
    void menuFiscalEvent() {}

    QPushButton* m_menuFiscal = nullptr;  // Btn_menufiscal
    std::string m_module;
};

}  // namespace vx::windows
