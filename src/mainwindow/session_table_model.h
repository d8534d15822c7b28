#pragma once

#include <QAbstractTableModel>
#include <QPixmap>
#include <cstddef>
#include <vector>

#include "refresh/session_columns.h"
#include "refresh/session_rows.h"
#include "refresh/vantor_texts.h"

/// The rows of the session list as a table of the columns of kSessionColumns. Never sorted:
/// row i is history record i.
class SessionTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    using enum session_column::Index;
    static constexpr int ColumnCount = session_column::Count;
    /// The tooltip of a cell that its column cuts off (WithWholeText), as rich text.
    static constexpr int WholeTextTipRole = Qt::UserRole + 1;

    /// texts gives the tooltips' captions and must outlive the model.
    explicit SessionTableModel(QObject* parent = nullptr,
                               const VantorTexts& texts = DefaultVantorTexts());

    /// Replaces every row.
    void setRows(std::vector<SessionRow> rows);
    /// Replaces every row: row i is sessions[i], which CompleteSessions completed into rows[i]
    /// with timeSeparator, its texts made again (ExpandRow) as the row is shown, so that a long
    /// list holds its records once. sessions must stay as they are while the rows are shown.
    void setSessions(const TSessionList& sessions, std::vector<CompactRow> rows,
                     char timeSeparator);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    /// Column texts for DisplayRole; the green (Normal) or orange (Abnormal) marker for
    /// DecorationRole of the first column; for ToolTipRole, the tooltips of the shutdown, run
    /// time, user and status cells (session_cell_tips.h) as rich text, so that a name is shown
    /// as it is; for WholeTextTipRole the same with the cell's whole text first.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    const SessionRow& rowAt(int row) const;
    QString displayText(const SessionRow& row, int column) const;
    QString plainTip(const SessionRow& row, int column) const;

    const VantorTexts& texts_;
    std::vector<SessionRow> rows_;            ///< setRows's
    const TSessionList* sessions_ = nullptr;  ///< setSessions's, with compact_
    std::vector<CompactRow> compact_;
    char timeSeparator_ = ':';
    /// The row of sessions_ last shown, made again only for another: a view asks for each
    /// column and role of a row in turn.
    mutable SessionRow shown_;
    mutable std::size_t shownRow_ = SIZE_MAX;
    QPixmap markers_[2];
};
