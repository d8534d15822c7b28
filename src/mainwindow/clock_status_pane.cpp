/*
 * Shows the date and time as label text, rewritten by showNow at each timeout of ticker_. The time
 * pattern is worked out once, in the constructor, and must be set before the first showNow.
 */
#include "mainwindow/clock_status_pane.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

ClockStatusPane::ClockStatusPane(QWidget* parent) : QLabel(parent) {
    // Qt's long time format carries the time-zone name, which a clock pane leaves out.
    timeFormat_ = QLocale::system()
                      .timeFormat(QLocale::LongFormat)
                      .remove(QRegularExpression(QStringLiteral("t+")))
                      .trimmed();
    connect(&ticker_, &QTimer::timeout, this, &ClockStatusPane::showNow);
    ticker_.start(500);
    // The first timeout comes after 500 ms; until then the pane would be empty.
    showNow();
}

void ClockStatusPane::showNow() {
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    setText(locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
            locale.toString(now.time(), timeFormat_));
}
