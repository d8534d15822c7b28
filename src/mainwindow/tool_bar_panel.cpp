/*
 * Paints a vertical gradient over the whole widget, then a two-pixel groove along the top and
 * bottom edges in the palette's colours.
 */
#include "mainwindow/tool_bar_panel.h"

#include <QLinearGradient>
#include <QPainter>

ToolBarPanel::ToolBarPanel(QWidget* parent) : QWidget(parent) {}

void ToolBarPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, QColor(0xfd, 0xfe, 0xff));
    ground.setColorAt(1, QColor(0xd9, 0xe4, 0xf1));
    painter.fillRect(rect(), ground);

    // A groove is a shadow line over a highlight line.
    const QColor shadow = palette().color(QPalette::Mid);
    const QColor light = palette().color(QPalette::Light);
    const int right = width() - 1;
    painter.setPen(shadow);
    painter.drawLine(0, 0, right, 0);
    // At a height of 40 the bottom groove takes row 38 for the shadow and row 39 for the
    // highlight.
    painter.drawLine(0, height() - 2, right, height() - 2);
    painter.setPen(light);
    painter.drawLine(0, 1, right, 1);
    painter.drawLine(0, height() - 1, right, height() - 1);
}
