/*
 * Makes a label work as a link. The mouse and key handlers both lead to open, which recolours the
 * label only if OpenUrlOrSay reports success; paintEvent draws the focus frame over the finished
 * label.
 */
#include "mainwindow/url_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "mainwindow/layout_helpers.h"
#include "mainwindow/url_opening.h"
#include "mainwindow/vantor_fonts.h"

namespace {

const QColor kUnvisited(0, 0, 255);
const QColor kVisited(130, 95, 70);

}  // namespace

UrlLabel::UrlLabel(const QString& caption, const QUrl& target, QWidget* parent)
    : QLabel(caption, parent), target_(target) {
    QFont font = LayoutFont(11, false, QStringLiteral("Verdana"));
    font.setUnderline(true);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    // TabFocus leaves the mouse out, so a click does not move the focus here.
    setFocusPolicy(Qt::TabFocus);
    SetTextColour(this, kUnvisited);
}

void UrlLabel::open() {
    if (OpenUrlOrSay(window(), target_)) SetTextColour(this, kVisited);
}

void UrlLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The release must fall inside the label, so a press can be called off by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) open();
    QLabel::mouseReleaseEvent(event);
}

void UrlLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            open();
            // Skipping the base class leaves the event accepted, so the key does not go on to the
            // parent widget.
            return;
        default:
            QLabel::keyPressEvent(event);
    }
}

void UrlLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}
