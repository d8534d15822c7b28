/*
 * Serves the session list to a view from one of two stores: rows filled in beforehand, or compact
 * rows expanded against the session list when they are asked for. Loading either store empties the
 * other inside a model reset, and the session list pointer tells which one is in use. data()
 * fetches its row through rowAt and then picks text, marker or tooltip by role, with the column
 * table deciding how a text is decoded.
 */
#include "mainwindow/session_table_model.h"

#include "mainwindow/display_text.h"
#include "mainwindow/session_cell_tips.h"

namespace {

// Qt takes a tooltip that looks like markup as markup: a name such as "<b>x" would not show.
// Lines unwrapped: a path would break at its backslashes.
QVariant RichTip(const QString& plain) {
    // An empty tip gives an invalid QVariant, so that no tooltip appears; the paragraph tags alone
    // would make one. Escaping comes before the line breaks are put in, or their tags would be
    // escaped too.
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
    sessions_ = nullptr;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<CompactRow>().swap(compact_);
    shownRow_ = SIZE_MAX;
    endResetModel();
}

void SessionTableModel::setSessions(const TSessionList& sessions, std::vector<CompactRow> rows,
                                    char timeSeparator) {
    beginResetModel();
    std::vector<SessionRow>().swap(rows_);
    sessions_ = &sessions;
    compact_ = std::move(rows);
    timeSeparator_ = timeSeparator;
    // No row has this index, so the next rowAt expands afresh even when it asks for the row shown
    // before the reset.
    shownRow_ = SIZE_MAX;
    endResetModel();
}

int SessionTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return static_cast<int>(sessions_ != nullptr ? compact_.size() : rows_.size());
}

// With compact rows the reference is to the one shared shown_, so it holds only until another row
// is asked for: rowAt(3) overwrites what rowAt(2) returned.
const SessionRow& SessionTableModel::rowAt(int row) const {
    const auto i = static_cast<std::size_t>(row);
    if (sessions_ == nullptr) return rows_[i];
    if (shownRow_ != i) {
        ExpandRow((*sessions_)[i], compact_[i], texts_, timeSeparator_, shown_);
        shownRow_ = i;
    }
    return shown_;
}

int SessionTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString SessionTableModel::displayText(const SessionRow& row, int column) const {
    const SessionColumn& c = kSessionColumns[static_cast<std::size_t>(column)];
    switch (c.text) {
        case ColumnText::Marker:
            return QString();
        case ColumnText::UserName:
            return FromUserName(row.*c.field);
        case ColumnText::DateTime:
        case ColumnText::Cp936:
            return FromCp936(row.*c.field);
    }
    return QString();
}

QString SessionTableModel::plainTip(const SessionRow& row, int column) const {
    switch (column) {
        case Shutdown:
            return ShutdownCellTip(row, texts_);
        case RunTime:
            return RunTimeCellTip(row, texts_);
        case User:
            return UserCellTip(row, texts_);
        case Status:
            return StatusCellTip(row, texts_);
        default:
            return QString();
    }
}

QVariant SessionTableModel::data(const QModelIndex& index, int role) const {
    // An index out of range or with a parent ends here, since rowAt and the column table are read
    // without checks of their own.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const SessionRow& row = rowAt(index.row());
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return displayText(row, column);
        case Qt::DecorationRole:
            if (kSessionColumns[static_cast<std::size_t>(column)].text != ColumnText::Marker) {
                return {};
            }
            return markers_[row.marker == SessionMarker::Normal ? 0 : 1];
        case Qt::ToolTipRole:
            return RichTip(plainTip(row, column));
        case WholeTextTipRole:
            return RichTip(WithWholeText(displayText(row, column), plainTip(row, column)));
        default:
            return {};
    }
}

QVariant SessionTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section < 0 || section >= ColumnCount) return QString();
    return FromCp936(std::string(kSessionColumns[static_cast<std::size_t>(section)].caption));
}
