#pragma once

#include <QWidget>
#include <vector>

#include "mainwindow/several_logs.h"
#include "refresh/vantor_texts.h"

class QComboBox;
class QLabel;

/// The 计算机 chooser above the list while several logs are shown: a combo box of every
/// computer with its figures, "PC-01（12 次，共 340 小时）".
class ComputerChooser : public QWidget {
    Q_OBJECT

  public:
    /// texts: the window's, read once it lists computers.
    explicit ComputerChooser(const VantorTexts& texts, QWidget* parent = nullptr);

    /// Lists computers, the first chosen, without telling chosen.
    void setComputers(std::vector<ChosenComputer> computers);
    /// The computer at index of the list; index within it.
    const ChosenComputer& computer(int index) const;
    QComboBox* box() const { return box_; }

  signals:
    /// The user chose the computer at index.
    void chosen(int index);

  private:
    const VantorTexts& texts_;
    QLabel* caption_;
    QComboBox* box_;
    std::vector<ChosenComputer> computers_;
};
