#pragma once

#include <QLabel>
#include <QUrl>

/// A link: shows its caption underlined in blue and asks the desktop to open its target when
/// clicked, or on Enter, Return or Space while it has the focus, which Tab gives it (a dotted
/// frame shows it); once an open succeeds it turns to the visited colour. A failed open says so
/// in a box and changes nothing.
class UrlLabel : public QLabel {
    Q_OBJECT

  public:
    UrlLabel(const QString& caption, const QUrl& target, QWidget* parent = nullptr);

    /// The address a click opens.
    const QUrl& target() const { return target_; }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void open();

    QUrl target_;
};
