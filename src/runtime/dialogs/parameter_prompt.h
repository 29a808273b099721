// The parameter prompt of procedures started by hand: one row per parameter (a text box, or a
// drop-down list for the choice of output "Screen", "Printer", "File"), "OK" and "Cancel".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vx::runtime {

// Parameter types and kinds of a prompt row.
inline constexpr std::int16_t kParameterNumeric = 0;
inline constexpr std::int16_t kParameterDate = 1;
inline constexpr std::int16_t kParameterCharacter = 2;
inline constexpr std::int16_t kParameterOutputChoice = 1;  // kind: a drop-down of outputs

// The part of `list` before its first "|"; that part and the "|" are removed from `list`
// (without a "|" the whole text is answered and `list` becomes empty).
std::string NextListItem(std::string& list);

// One row of the prompt as the window builds it.
struct ParameterRow {
    std::int16_t type = kParameterCharacter;
    std::int16_t length = 0;
    std::string prompt;
    std::string value;
    std::string picture;
    std::int16_t kind = 0;
};

// The prompt window.
class AskDia2 : public QDialog {
public:
    AskDia2(const std::string& title, const std::vector<ParameterRow>& rows,
            QWidget* parent = nullptr);
    AskDia2(const AskDia2&) = delete;
    AskDia2& operator=(const AskDia2&) = delete;

    // The text box of row `index` (from 0), nullptr for an output choice.
    QLineEdit* textBox(int index) const { return m_boxes.at(index); }
    // The drop-down of row `index`, nullptr for a text box.
    QComboBox* choiceList(int index) const { return m_lists.at(index); }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // The value of row `index` as typed or chosen ("SCR", "PRN", "FIL" for an output choice).
    std::string rowValue(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<ParameterRow> m_rows;
    std::vector<QLineEdit*> m_boxes;
    std::vector<QComboBox*> m_lists;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// Asks for `count` parameters; the parallel vectors hold row i at index i (from 0): type
// (numeric, date, character), maximum length, prompt text (for an output choice: label and the
// three entries separated by "|"), value in and out, picture, kind. "OK" copies every value
// back and sets `resultFlag` to 0; "Cancel" or closing the window keeps the values and sets it
// to -1. Rows missing from a shorter vector take empty defaults.
void AskParameters(std::int16_t count, const std::string& title,
                   const std::vector<std::int16_t>& types, const std::vector<std::int16_t>& lengths,
                   const std::vector<std::string>& prompts, std::vector<std::string>& values,
                   const std::vector<std::string>& pictures, const std::vector<std::int16_t>& kinds,
                   std::int16_t& resultFlag);

}  // namespace vx::runtime
