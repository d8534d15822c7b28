#include "mainwindow/computer_chooser.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "mainwindow/display_text.h"

ComputerChooser::ComputerChooser(const VantorTexts& texts, QWidget* parent)
    : QWidget(parent), texts_(texts), box_(new QComboBox(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* caption = new QLabel(FromCp936(texts.FComputerCaption), this);
    caption->setBuddy(box_);
    layout->addWidget(caption);
    layout->addWidget(box_, 1);
    box_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(box_, &QComboBox::activated, this, &ComputerChooser::chosen);
}

void ComputerChooser::setComputers(std::vector<ChosenComputer> computers) {
    computers_ = std::move(computers);
    const QSignalBlocker quiet(box_);
    box_->clear();
    for (const ChosenComputer& computer : computers_) {
        box_->addItem(
            QString::fromUtf8(computer.logs.computer) +
            FromCp936(texts_.FComputerFigures).arg(computer.sessions).arg(computer.totalHours));
    }
    box_->setCurrentIndex(computers_.empty() ? -1 : 0);
}

const ChosenComputer& ComputerChooser::computer(int index) const {
    return computers_.at(static_cast<std::size_t>(index));
}
