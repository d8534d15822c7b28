#pragma once

#include <QLabel>
#include <QUrl>

/// A link: shows its caption underlined in blue and asks the desktop to open its target when
/// clicked; once an open succeeds it turns to the visited colour. A failed open changes nothing.
class UrlLabel : public QLabel {
    Q_OBJECT

  public:
    UrlLabel(const QString& caption, const QUrl& target, QWidget* parent = nullptr);

    /// The address a click opens.
    const QUrl& target() const { return target_; }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QUrl target_;
};
