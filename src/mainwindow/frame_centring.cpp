#include "mainwindow/frame_centring.h"

#include <QEvent>
#include <QMargins>
#include <QObject>
#include <QWidget>

namespace {

/// Watches the window from its first show until it has been centred with its frame known.
class FrameCentring : public QObject {
  public:
    FrameCentring(QWidget* window, std::function<QRect()> area)
        : QObject(window), window_(window), area_(std::move(area)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        if (event->type() == QEvent::Show && !shown_) {
            shown_ = true;
            centre();
        } else if (shown_ && (event->type() == QEvent::Move || event->type() == QEvent::Paint) &&
                   frameMargins() != margins_) {
            // An X11 window manager frames the window before it is first painted, often without
            // moving its client area, so that no Move comes.
            centre();
        }
        return false;
    }

  private:
    QMargins frameMargins() const {
        const QRect frame = window_->frameGeometry();
        const QRect client = window_->geometry();
        return {client.left() - frame.left(), client.top() - frame.top(),
                frame.right() - client.right(), frame.bottom() - client.bottom()};
    }

    void centre() {
        margins_ = frameMargins();
        const QRect area = area_();
        const QSize frameExtra = window_->frameGeometry().size() - window_->size();
        const QSize fits = window_->size().boundedTo(area.size() - frameExtra);
        if (fits != window_->size()) window_->resize(fits);
        QRect frame(QPoint(0, 0), window_->size() + frameExtra);
        frame.moveCenter(area.center());
        window_->move(frame.topLeft());  // a window's position is that of its frame
        // Margins of zero may mean that the frame comes later. On a platform without frames
        // they stay zero, and the watch stays idle.
        if (!margins_.isNull()) {
            window_->removeEventFilter(this);
            deleteLater();
        }
    }

    QWidget* window_;
    std::function<QRect()> area_;
    QMargins margins_;
    bool shown_ = false;
};

}  // namespace

void CentreByFrame(QWidget* window, std::function<QRect()> area) {
    new FrameCentring(window, std::move(area));
}
