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
    if (role == Qt::DisplayRole) return cellText(row, index.column());
    if (role == Qt::DecorationRole && index.column() == Marker) {
        return markers_[row.marker == SessionMarker::Normal ? 0 : 1];
    }
    return {};
}

QString SessionTableModel::cellText(const SessionRow& row, int column) const {
    switch (column) {
        case Boot:
            return FromCp936(row.boot);
        case Shutdown:
            return FromCp936(row.shutdown);
        case RunTime:
            return FromCp936(row.runTime);
        case User:
            return FromUserName(row.user);
        case Status:
            return FromCp936(row.status);
        default:
            return {};
    }
}

QVariant SessionTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const auto& captions = SessionColumnCaptions();
    if (section < 0 || section >= static_cast<int>(captions.size())) return QString();
    return FromCp936(captions[static_cast<std::size_t>(section)]);
}
