// UUTILESTDUPLICA ("Utilitario duplicador de Estoque"): the program's work window. At its start
// it opens the database, asks for the access password and shows the operator's establishment;
// then the operator types the origin, the destination and the destination depot and confirms,
// and the window runs the stock duplication with them. It checks each establishment as its
// field is left, and the destination once more before a run; while a run goes on it refuses a
// second confirm and every close, and shows the run's progress in the status bar.
#pragma once

#include <cstdint>
#include <string>

#include <QPointer>

#include "frame/ui/work_window.h"

class QLineEdit;

namespace vx::windows {

class GraphicalButton;
class WSENHA2;

class UUTILESTDUPLICA final : public frame::WorkWindow {
public:
    UUTILESTDUPLICA();
    ~UUTILESTDUPLICA() override;
    UUTILESTDUPLICA(const UUTILESTDUPLICA&) = delete;
    UUTILESTDUPLICA& operator=(const UUTILESTDUPLICA&) = delete;

    std::string name() const override { return "UUTILESTDUPLICA"; }
    std::string objectCode() const override { return "1CY2"; }
    std::string helpName() const override { return "WutilEstDuplica"; }
    QRect designRect() const override { return {45, 375, 11775, 7215}; }
    frame::MenuDefinition& menuDefinition() override;

    // The window's variables.
    std::int16_t origin() const { return m_origin; }
    std::int16_t destination() const { return m_destination; }
    std::int32_t depot() const { return m_depot; }
    std::int16_t establishment() const { return m_establishment; }
    const std::string& fantasyName() const { return m_fantasyName; }

    // The password window it opens at start.
    WSENHA2& passwordWindow();

protected:
    void initVariables() override;                      // vx_Init_all
    void clearStartFlags() override;                    // the start's failure mark
    void fieldStateStep() override;                     // SAV1CY2
    void startEvent() override;                         // U12V1CY2
    void enterEvent() override;                         // U11V1CY2
    void refreshEvent() override;                       // U15V1CY2
    void fieldLeft(std::int16_t fieldNumber) override;  // U13V1CY2, U14V1CY2

private:
    // U13V1CY2 / U14V1CY2: the check of `establishment` after its field `fieldName` was left.
    void checkEstablishment(std::int16_t establishment, const char* message, const char* fieldName);
    // U16V1CY2: whether DEST holds `establishment`.
    bool lookUp(std::int16_t establishment);
    // The duplication with the window's variables, the window busy meanwhile.
    void runDuplication();
    // After a call: back to the front when another window came there and this one is enabled.
    void refocus();

    QLineEdit* m_fantasyNameField = nullptr;    // edtVXVDestfan
    QLineEdit* m_establishmentField = nullptr;  // edtVXVDestcod
    QLineEdit* m_destinationField = nullptr;    // edtVXVDestcodd
    QLineEdit* m_originField = nullptr;         // edtVXVDestcodo
    QLineEdit* m_depotField = nullptr;          // edtVXVMdepcodd
    GraphicalButton* m_enter = nullptr;

    std::string m_fantasyName;         // AV15destFA
    std::int16_t m_establishment = 0;  // AV16destco
    std::int16_t m_destination = 0;    // AV17destco
    std::int16_t m_origin = 0;         // AV18destco
    std::int32_t m_depot = 0;          // AV19mdepco
    std::int16_t m_accessUser = 0;
    std::string m_accessPassword;
    bool m_startFailed = false;

    QPointer<WSENHA2> m_passwordWindow;
};

}  // namespace vx::windows
