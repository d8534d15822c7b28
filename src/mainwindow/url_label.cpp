#include "mainwindow/url_label.h"

#include <QDesktopServices>
#include <QMouseEvent>

#include "mainwindow/layout_helpers.h"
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
    SetTextColour(this, kUnvisited);
}

void UrlLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        QDesktopServices::openUrl(target_)) {
        SetTextColour(this, kVisited);
    }
    QLabel::mouseReleaseEvent(event);
}
