#include "mainwindow/session_column_widths.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The 信息 column's share of the room beyond the layout: it stretches into the rest.
constexpr int kStatusRoom = 150;
constexpr int kShared[] = {session_column::RunTime, session_column::User};

int LayoutWidth(int column) { return kSessionColumns[static_cast<std::size_t>(column)].width; }

bool IsShared(int column) { return std::ranges::find(kShared, column) != std::end(kShared); }

}  // namespace

SessionColumnWidths::SessionColumnWidths(QTableView* list, QString widestStatus)
    : QObject(list), list_(list), widestStatus_(std::move(widestStatus)) {
    for (const int c : kShared) set_[static_cast<std::size_t>(c)] = LayoutWidth(c);
    list_->viewport()->installEventFilter(this);
}

bool SessionColumnWidths::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) share();
    return QObject::eventFilter(watched, event);
}

void SessionColumnWidths::share() {
    // A list not shown yet has no width of its own: its first resize on the screen shares.
    if (!list_->isVisible()) return;
    QHeaderView* columns = list_->horizontalHeader();
    int laidOut = kStatusRoom;
    int sharing = 1;  // the 信息 column takes its share by stretching
    for (int c = 0; c < session_column::Status; ++c) {
        if (columns->isSectionHidden(c)) continue;
        laidOut += LayoutWidth(c);
        if (IsShared(c)) ++sharing;
    }
    const int room = list_->viewport()->width() - laidOut;
    const int extra = std::max(0, room) / sharing;
    // What the 信息 column lacks of its widest text in a list narrower than the layout.
    const int lacking = std::max(0, statusNeed() - (room + kStatusRoom));
    for (const int c : kShared) {
        auto& last = set_[static_cast<std::size_t>(c)];
        const int now = columns->sectionSize(c);
        // Shown again at its layout width, or as last set: not dragged by hand.
        if (columns->isSectionHidden(c) || (now != last && now != LayoutWidth(c))) continue;
        last = LayoutWidth(c) + extra;
        if (c == session_column::User && lacking > 0)
            last = std::max(LayoutWidth(c) - lacking, columns->sectionSizeHint(c));
        columns->resizeSection(c, last);
    }
}

int SessionColumnWidths::statusNeed() const {
    // The style lays a cell's text out with a margin each side and elides it within another;
    // the grid line takes a pixel.
    const int margin =
        list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1;
    return list_->fontMetrics().horizontalAdvance(widestStatus_) + 4 * margin + 1;
}
