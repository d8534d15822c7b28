/*
 * Gives a tooltip with the whole text to cells whose text does not fit. helpEvent sends tooltip
 * requests through textIsCut, which measures the text the base class would draw; a cut cell takes
 * its tip from the model's WholeTextTipRole. Every other event goes on to the base class.
 */
#include "mainwindow/session_cell_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include "mainwindow/session_table_model.h"

bool SessionCellDelegate::textIsCut(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    if (cell.text.isEmpty()) return false;
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
    // The style keeps a margin each side of the text, as it does when it elides.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // Both margins come off the width: a rectangle of 100 pixels with a margin of 3 holds text up
    // to 94 pixels wide.
    return cell.fontMetrics.horizontalAdvance(cell.text) > textRect.width() - 2 * margin;
}

bool SessionCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip && index.isValid() && textIsCut(option, index)) {
        const QString tip = index.data(SessionTableModel::WholeTextTipRole).toString();
        QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
