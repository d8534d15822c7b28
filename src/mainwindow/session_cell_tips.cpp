/*
 * Builds the tooltips of the session list's cells from a row and the caption texts, a line for
 * each fact known and an empty string where there is none. Captions and durations go through
 * FromCp936, names and log details through FromUserName, so each part is converted before the two
 * kinds are joined. The functions keep no state and can be called in any order.
 */
#include "mainwindow/session_cell_tips.h"

#include <QStringList>
#include <map>
#include <string_view>

#include "history/time/durations.h"
#include "mainwindow/display_text.h"
#include "refresh/awake_stretches.h"
#include "refresh/hours_minutes_text.h"

namespace {

QString Captioned(const std::string& caption, const std::string& value) {
    return FromCp936(caption) + QLatin1Char(' ') + FromUserName(value);
}

// "登录 1 小时 5 分", "登录 1 小时 5 分以上" where it was signed in longer, "登录时长未知" where
// nothing of it is known.
std::string SignedInText(const AccountSeconds& account, const VantorTexts& texts) {
    // An unknown part with no counted time says nothing about the length; with 3900 seconds
    // counted, it makes them a lower bound instead.
    if (account.unknown && account.seconds <= 0) return texts.FSignedInTip + texts.FUnknownRunTime;
    return texts.FSignedInTip + ' ' +
           HoursMinutesText(account.seconds, texts.FFigureHourUnit, texts.suffixes.minute) +
           (account.unknown ? texts.FAtLeast : std::string());
}

}  // namespace

QString ShutdownCellTip(const SessionRow& row, const VantorTexts& texts) {
    // A clock set back takes precedence: the last-alive note is given only without it.
    if (row.clockSetBack) return FromCp936(texts.FClockSetBackTip);
    return row.shutdownIsLastAlive ? FromCp936(texts.FLastAliveTip) : QString();
}

QString RunTimeCellTip(const SessionRow& row, const VantorTexts& texts) {
    QStringList lines;
    if (row.clockSetBack) lines.push_back(FromCp936(texts.FClockSetBackTip));
    if (row.clock) {
        const int64_t shift = ClockShiftSeconds(*row.clock);
        // The sign picks the caption below, so only the size of the shift is formatted.
        const std::string by = FormatDuration(shift < 0 ? -shift : shift, texts.suffixes);
        // An empty duration text means there is no change worth telling, and the line is left out.
        if (!by.empty()) {
            lines.push_back(FromCp936((shift > 0 ? texts.FClockForwardTip : texts.FClockBackTip) +
                                      by + texts.FClockChangeLeftOut));
        }
    }
    if (row.offSeconds) {
        const std::string off = FormatDuration(*row.offSeconds, texts.suffixes);
        if (!off.empty()) lines.push_back(FromCp936(texts.FOffTimeTip + ' ' + off));
    }
    return lines.join(QLatin1Char('\n'));
}

QString StatusCellTip(const SessionRow& row, const VantorTexts& texts) {
    if (!row.detail) return {};
    const ShutdownDetail& d = *row.detail;
    // The pairs hold references into texts and the row, both of which outlive the loop.
    const std::pair<const std::string&, const std::string&> fields[] = {
        {texts.FDetailProcess, d.process}, {texts.FDetailUser, d.user},
        {texts.FDetailType, d.type},       {texts.FDetailReason, d.reason},
        {texts.FDetailComment, d.comment},
    };
    QStringList lines;
    for (const auto& [caption, value] : fields) {
        if (!value.empty()) lines.push_back(Captioned(caption, value));
    }
    return lines.join(QLatin1Char('\n'));
}

QString UserCellTip(const SessionRow& row, const VantorTexts& texts) {
    QStringList lines;
    // An account on several terminals has one time, told on its first line.
    std::map<std::string_view, const AccountSeconds*> untold;
    for (const AccountSeconds& account : row.signedIn) untold.emplace(account.name, &account);
    for (const SessionUser& user : row.users) {
        QStringList where;
        if (!user.terminal.empty()) where.push_back(Captioned(texts.FUserTerminal, user.terminal));
        if (!user.host.empty()) where.push_back(Captioned(texts.FUserHost, user.host));
        QString line = FromUserName(user.name);
        if (const auto account = untold.find(user.name); account != untold.end()) {
            line += QLatin1Char(' ') + FromCp936(SignedInText(*account->second, texts));
            // Taken out once told: with alice on tty1 and tty2, only the first of her lines
            // carries the time.
            untold.erase(account);
        }
        if (!where.isEmpty()) line += QStringLiteral(" (") + where.join(QStringLiteral(", ")) + ')';
        lines.push_back(line);
    }
    return lines.join(QLatin1Char('\n'));
}

QString WithWholeText(const QString& text, const QString& tip) {
    // A user's tip already starts with the name, so putting the cell's text before it would show
    // it twice.
    if (text.isEmpty() || tip.contains(text)) return tip;
    return tip.isEmpty() ? text : text + QLatin1Char('\n') + tip;
}
