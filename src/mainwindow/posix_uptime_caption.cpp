/*
 * Supplies the caption shown before the uptime on the list page.
 */
#include "mainwindow/uptime_pane_texts.h"

QString UptimeCaption() { return QStringLiteral(" 系统已运行时间:"); }
