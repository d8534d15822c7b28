#include "mainwindow/session_column_widths.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <iterator>

namespace {

// The 信息 column's share of the room beyond the layout: it stretches into the rest.
constexpr int kStatusRoom = 150;
constexpr int kShared[] = {session_column::RunTime, session_column::User};

int LayoutWidth(int column) { return kSessionColumns[static_cast<std::size_t>(column)].width; }

bool IsShared(int column) { return std::ranges::find(kShared, column) != std::end(kShared); }

}  // namespace

SessionColumnWidths::SessionColumnWidths(QTableView* list) : QObject(list), list_(list) {
    for (const int c : kShared) set_[static_cast<std::size_t>(c)] = LayoutWidth(c);
    list_->viewport()->installEventFilter(this);
}

bool SessionColumnWidths::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) share();
    return QObject::eventFilter(watched, event);
}

void SessionColumnWidths::share() {
    QHeaderView* columns = list_->horizontalHeader();
    int laidOut = kStatusRoom;
    int sharing = 1;  // the 信息 column takes its share by stretching
    for (int c = 0; c < session_column::Status; ++c) {
        if (columns->isSectionHidden(c)) continue;
        laidOut += LayoutWidth(c);
        if (IsShared(c)) ++sharing;
    }
    const int extra = std::max(0, list_->viewport()->width() - laidOut) / sharing;
    for (const int c : kShared) {
        auto& last = set_[static_cast<std::size_t>(c)];
        const int now = columns->sectionSize(c);
        // Shown again at its layout width, or as last set: not dragged by hand.
        if (columns->isSectionHidden(c) || (now != last && now != LayoutWidth(c))) continue;
        last = LayoutWidth(c) + extra;
        columns->resizeSection(c, last);
    }
}
