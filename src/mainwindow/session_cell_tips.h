#pragma once

#include <QString>

#include "refresh/session_rows.h"
#include "refresh/vantor_texts.h"

/// The tooltips of the session list's cells as plain text, one item a line; empty where a cell
/// has none. The captions come from texts, the names and the detail as the log gave them
/// (FromUserName).

/// The shutdown cell: for a last-alive time, that it is the last time the system was known to
/// run; for a shutdown earlier than its boot, that the clock was set back.
QString ShutdownCellTip(const SessionRow& row, const VantorTexts& texts);

/// The run-time cell, a line each: for a shutdown earlier than its boot, that the clock was set
/// back; for a session whose clock was changed by more than a second in all, which way and by
/// how much, and that the change is no run time; then how long the computer was off before the
/// session, where known and longer than a second.
QString RunTimeCellTip(const SessionRow& row, const VantorTexts& texts);

/// The status cell: why the session ended, each field of the detail that is not empty after its
/// caption (进程, 用户, 类型, 原因, 注释).
QString StatusCellTip(const SessionRow& row, const VantorTexts& texts);

/// The user cell: every user, oldest first, with the terminal and the host where given, and on
/// the first line of each account its signed-in time in the session where the log tells it
/// ("alice 登录 1 小时 5 分 (终端: tty1)"; "以上" after a time it was signed in longer).
QString UserCellTip(const SessionRow& row, const VantorTexts& texts);

/// The tooltip of a cell whose text the column cuts off: the whole text, then the cell's own
/// tooltip; the tooltip alone when it already holds the text (a user's name).
QString WithWholeText(const QString& text, const QString& tip);
