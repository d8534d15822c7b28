/*
 * Supplies the caption that names Windows above its running time.
 */
#include "mainwindow/uptime_pane_texts.h"

QString UptimeCaption() { return QStringLiteral(" Windows已运行时间:"); }
