#include "mainwindow/session_table_model.h"

#include "mainwindow/display_text.h"
#include "mainwindow/session_cell_tips.h"

namespace {

// Qt takes a tooltip that looks like markup as markup: a name such as "<b>x" would not show.
// Lines unwrapped: a path would break at its backslashes.
QVariant RichTip(const QString& plain) {
    if (plain.isEmpty()) return {};
    return QStringLiteral("<p style=\"white-space:pre\">") +
           plain.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}

}  // namespace

SessionTableModel::SessionTableModel(QObject* parent, const VantorTexts& texts)
    : QAbstractTableModel(parent),
      texts_(texts),
      markers_{QPixmap(QStringLiteral(":/vantor/marker-green.png")),
               QPixmap(QStringLiteral(":/vantor/marker-orange.png"))} {}

void SessionTableModel::setRows(std::vector<SessionRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int SessionTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SessionTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SessionTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const SessionRow& row = rows_[static_cast<std::size_t>(index.row())];
    const SessionColumn& column = kSessionColumns[static_cast<std::size_t>(index.column())];
    if (role == Qt::DisplayRole) {
        switch (column.text) {
            case ColumnText::Marker:
                return QString();
            case ColumnText::UserName:
                return FromUserName(row.*column.field);
            case ColumnText::DateTime:
            case ColumnText::Cp936:
                return FromCp936(row.*column.field);
        }
    }
    if (role == Qt::DecorationRole && column.text == ColumnText::Marker) {
        return markers_[row.marker == SessionMarker::Normal ? 0 : 1];
    }
    if (role == Qt::ToolTipRole) {
        switch (index.column()) {
            case Shutdown:
                return RichTip(ShutdownCellTip(row, texts_));
            case User:
                return RichTip(UserCellTip(row, texts_));
            case Status:
                return RichTip(StatusCellTip(row, texts_));
            default:
                return {};
        }
    }
    return {};
}

QVariant SessionTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section < 0 || section >= ColumnCount) return QString();
    return FromCp936(std::string(kSessionColumns[static_cast<std::size_t>(section)].caption));
}
