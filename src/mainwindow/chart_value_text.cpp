#include "mainwindow/chart_value_text.h"

#include <QLocale>

QString ChartValueText(double value) {
    // English is the locale whose group and decimal marks the pattern spells out.
    QString text = QLocale(QLocale::English, QLocale::UnitedStates).toString(value, 'f', 3);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    if (text == u"-0") text = QStringLiteral("0");
    return text;
}
