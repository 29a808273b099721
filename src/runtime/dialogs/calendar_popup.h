// The month-view pop-up of date fields: opens beside its field on the field's date (today when
// the text is not a date) and hands back the day clicked, written with the field's picture.
#pragma once

#include <string>
#include <string_view>

#include <QDialog>

#include "runtime/dates/date_time.h"

class QCalendarWidget;

namespace vx::runtime {

// The borderless calendar window holding the month view `VXMonthView`.
class FVXCalendar : public QDialog {
public:
    explicit FVXCalendar(QWidget* parent = nullptr);
    FVXCalendar(const FVXCalendar&) = delete;
    FVXCalendar& operator=(const FVXCalendar&) = delete;

    // Places the window beside `control`: its left at the control's right edge and its top at
    // the control's top; on the control's left when it would leave the screen on the right,
    // above the control's top when it would leave it at the bottom.
    void placeBeside(const QWidget* control);

    QCalendarWidget* monthView() const { return m_monthView; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCalendarWidget* m_monthView = nullptr;  // VXMonthView
};

// The calendar date shared by every opening of the pop-up (it outlives the window).
DateTime calendarDate();
void setCalendarDate(DateTime date);

// Reads `dateText` with `picture` (today when it is not a date), opens the calendar beside
// `control` (may be nullptr) and answers the shared date written with `picture`: the day
// clicked, or the date it started from when the calendar was closed without a click (Esc).
std::string PopupCalendar(std::string_view dateText, std::string_view picture,
                          const QWidget* control);

}  // namespace vx::runtime
