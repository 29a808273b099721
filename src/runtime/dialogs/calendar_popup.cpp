// The month-view pop-up of date fields.
#include "runtime/dialogs/calendar_popup.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "runtime/dates/date_functions.h"

namespace vx::runtime {

namespace {

// Starts as the empty date and survives between openings. PopupCalendar seeds it, a click replaces
// it, and its final value is what gets written back.
DateTime g_calendarDate;

DateTime fromQDate(const QDate& date) {
    // A whole day number, with no time fraction.
    return DateTime(static_cast<double>(daysFromCivil(date.year(), date.month(), date.day())));
}

QDate toQDate(DateTime date) {
    int year = 0;
    int month = 0;
    int day = 0;
    // The cast truncates toward zero, which drops the time part on both sides of day 0 because
    // below it the time is subtracted: -1.25 gives day -1.
    civilFromDays(static_cast<std::int64_t>(date.serial()), year, month, day);
    return QDate(year, month, day);
}

}  // namespace

DateTime calendarDate() {
    return g_calendarDate;
}

void setCalendarDate(DateTime date) {
    g_calendarDate = date;
}

FVXCalendar::FVXCalendar(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_monthView = new QCalendarWidget(this);
    m_monthView->setObjectName("VXMonthView");
    m_monthView->installEventFilter(this);
    layout->addWidget(m_monthView);
    connect(m_monthView, &QCalendarWidget::clicked, this, [this](const QDate& date) {
        g_calendarDate = fromQDate(date);
        accept();
    });
}

void FVXCalendar::placeBeside(const QWidget* control) {
    if (control == nullptr) {
        return;
    }
    // Sizes the window first so that width() and height() below are its real extent.
    adjustSize();
    const QPoint topLeft = control->mapToGlobal(QPoint(0, 0));
    const QScreen* screen = control->screen();
    const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1 << 15, 1 << 15);
    int left = topLeft.x() + control->width();
    int top = topLeft.y();
    // QRect::right() is left + width - 1, hence the +1. For a control at x 1800 that is 100 wide,
    // a 300-wide window on a 1920-wide screen would end at 2200, so it moves to 1500.
    if (left + width() > area.right() + 1) {
        left = topLeft.x() - width();
    }
    if (top + height() > area.bottom() + 1) {
        top = topLeft.y() - height();
    }
    move(left, top);
}

void FVXCalendar::showEvent(QShowEvent* event) {
    resize(m_monthView->sizeHint());
    const QDate shared = toQDate(g_calendarDate);
    // The empty date (year 100) and any year outside 1601 to 9999 show today instead.
    const bool shown = shared.isValid() && shared.year() >= 1601 && shared.year() <= 9999;
    m_monthView->setSelectedDate(shown ? shared : QDate::currentDate());
    QDialog::showEvent(event);
}

bool FVXCalendar::eventFilter(QObject* watched, QEvent* event) {
    // Esc in the month view closes the calendar without a change.
    if (watched == m_monthView && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

std::string PopupCalendar(std::string_view dateText, std::string_view picture,
                          const QWidget* control) {
    std::int16_t errorFlag = 0;
    g_calendarDate = ParseDateWithPicture(dateText, picture, DateTime::empty(), errorFlag);
    if (errorFlag != 0) {
        g_calendarDate = fromQDate(QDate::currentDate());
    }
    FVXCalendar window(QApplication::activeWindow());
    window.placeBeside(control);
    // Esc, or closing without a click, leaves g_calendarDate at the date it was seeded with.
    window.exec();
    return DateToText(g_calendarDate, picture);
}

}  // namespace vx::runtime
