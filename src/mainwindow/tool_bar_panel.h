#pragma once

#include <QWidget>

/// The tool bar's ground: a light vertical gradient with a groove along its top and bottom
/// edges. Its buttons and spacers lie over the whole height.
class ToolBarPanel : public QWidget {
    Q_OBJECT

  public:
    explicit ToolBarPanel(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
