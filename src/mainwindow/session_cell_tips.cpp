#include "mainwindow/session_cell_tips.h"

#include <QStringList>

#include "history/time/durations.h"
#include "mainwindow/display_text.h"
#include "refresh/awake_stretches.h"

namespace {

QString Captioned(const std::string& caption, const std::string& value) {
    return FromCp936(caption) + QLatin1Char(' ') + FromUserName(value);
}

}  // namespace

QString ShutdownCellTip(const SessionRow& row, const VantorTexts& texts) {
    if (row.clockSetBack) return FromCp936(texts.FClockSetBackTip);
    return row.shutdownIsLastAlive ? FromCp936(texts.FLastAliveTip) : QString();
}

QString RunTimeCellTip(const SessionRow& row, const VantorTexts& texts) {
    QStringList lines;
    if (row.clockSetBack) lines.push_back(FromCp936(texts.FClockSetBackTip));
    if (row.clock) {
        const int64_t shift = ClockShiftSeconds(*row.clock);
        const std::string by = FormatDuration(shift < 0 ? -shift : shift, texts.suffixes);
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
    for (const SessionUser& user : row.users) {
        QStringList where;
        if (!user.terminal.empty()) where.push_back(Captioned(texts.FUserTerminal, user.terminal));
        if (!user.host.empty()) where.push_back(Captioned(texts.FUserHost, user.host));
        QString line = FromUserName(user.name);
        if (!where.isEmpty()) line += QStringLiteral(" (") + where.join(QStringLiteral(", ")) + ')';
        lines.push_back(line);
    }
    return lines.join(QLatin1Char('\n'));
}

QString WithWholeText(const QString& text, const QString& tip) {
    if (text.isEmpty() || tip.contains(text)) return tip;
    return tip.isEmpty() ? text : text + QLatin1Char('\n') + tip;
}
