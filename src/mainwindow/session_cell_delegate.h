#pragma once

#include <QStyledItemDelegate>

/// Draws the session list's cells as usual, and gives a cell whose text its column cuts off a
/// tooltip with the whole text (SessionTableModel::WholeTextTipRole); other cells keep their
/// own tooltips.
class SessionCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  private:
    /// Whether the cell at index, drawn with option, shows less than its whole text.
    bool textIsCut(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};
