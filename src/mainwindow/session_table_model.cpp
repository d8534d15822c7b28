#include "mainwindow/session_table_model.h"

#include "mainwindow/display_text.h"

SessionTableModel::SessionTableModel(QObject* parent)
    : QAbstractTableModel(parent),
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
    return {};
}

QVariant SessionTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section < 0 || section >= ColumnCount) return QString();
    return FromCp936(std::string(kSessionColumns[static_cast<std::size_t>(section)].caption));
}
