#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>
#include <algorithm>

/// Puts a child at a fixed place, left and top within its parent, at the given width and
/// height, grown to what the child's text needs where they are too small for it, so that a CJK
/// fallback font, wider and taller than Arial, is never cut off.
inline void PlaceFixed(QWidget* child, int left, int top, int width, int height) {
    const QSize needed = child->sizeHint();
    child->setGeometry(left, top, std::max(width, needed.width()),
                       std::max(height, needed.height()));
}

/// Gives a label or link its own text colour.
inline void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    widget->setPalette(p);
}
