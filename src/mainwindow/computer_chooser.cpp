/*
 * Keeps the computers and the combo box's rows in the same order, so the index the box reports on
 * a choice finds its computer.
 */
#include "mainwindow/computer_chooser.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "mainwindow/display_text.h"

ComputerChooser::ComputerChooser(const VantorTexts& texts, QWidget* parent)
    : QWidget(parent), texts_(texts), caption_(new QLabel(this)), box_(new QComboBox(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    caption_->setBuddy(box_);
    layout->addWidget(caption_);
    layout->addWidget(box_, 1);
    box_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(box_, &QComboBox::activated, this, &ComputerChooser::chosen);
}

void ComputerChooser::setComputers(std::vector<ChosenComputer> computers) {
    computers_ = std::move(computers);
    // The window's texts are filled once it is built, after the chooser.
    caption_->setText(FromCp936(texts_.FComputerCaption));
    const QSignalBlocker quiet(box_);
    box_->clear();
    for (const ChosenComputer& computer : computers_) {
        // The name is joined on after the figures are filled in, so a "%1" within it stays as it
        // is.
        box_->addItem(
            QString::fromUtf8(computer.logs.computer) +
            FromCp936(texts_.FComputerFigures).arg(computer.sessions).arg(computer.totalHours));
    }
    box_->setCurrentIndex(computers_.empty() ? -1 : 0);
}

// The reference holds until the next setComputers; an index of -1 turns into a huge size_t, for
// which at() throws std::out_of_range.
const ChosenComputer& ComputerChooser::computer(int index) const {
    return computers_.at(static_cast<std::size_t>(index));
}
