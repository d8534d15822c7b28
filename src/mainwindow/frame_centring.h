#pragma once

#include <QRect>
#include <functional>

class QWidget;

/// Centres the top-level window on area() by its frame, title bar and borders included, when
/// it is first shown, made smaller first where the frame would not fit in area. Where the frame is
/// not known yet at that moment (an X11 window manager frames the window only after it is mapped),
/// it is centred again as soon as the frame becomes known. area is asked each time it is needed.
void CentreByFrame(QWidget* window, std::function<QRect()> area);
