/*
 * Holds the window's wording in one table, filled by MakeTexts and handed out by
 * DefaultVantorTexts. The Chinese texts are written as code page 936 bytes in hex escapes, so they
 * do not depend on the encoding of the source, and the comment beside each gives its reading.
 * Callers join many of these pieces directly to numbers and to each other, so a leading or
 * trailing space or colon is part of the layout.
 */
#include "refresh/vantor_texts.h"

namespace {

VantorTexts MakeTexts() {
    // A member added to VantorTexts but not assigned here would stay an empty string and show as
    // nothing.
    VantorTexts t;
    t.FHomePageUrl = kHomePageUrl;
    // Built from the home page member, so that one has to be assigned first.
    t.FUpdateUrl = t.FHomePageUrl + "/vantor.html";
    t.suffixes.day = " \xCC\xEC";                                       // " 天"
    // The space comes before the unit and none after it, which gives tips such as "1 时5 分".
    t.suffixes.hour = " \xCA\xB1";                                      // " 时"
    t.suffixes.minute = " \xB7\xD6";                                    // " 分"
    t.suffixes.second = " \xC3\xEB";                                    // " 秒"
    // ComputeSummary puts the number straight after the colon, so 34 records read "记录数:34".
    t.FRecordsLabel = "\xBC\xC7\xC2\xBC\xCA\xFD:";                      // "记录数:"
    t.FDaysLabel = "\xCC\xEC\xCA\xFD:";                                 // "天数:"
    t.FTotalLabel = "\xD7\xDC\xBC\xC6:";                                // "总计:"
    t.FHoursUnit = "\xD0\xA1\xCA\xB1";                                  // "小时"
    t.FAverageLabel = "\xC6\xBD\xBE\xF9:";                              // "平均:"
    // A hex escape takes in every hex digit that follows it. The slash and the bracket end it
    // here; a digit or a letter from a to f in their place would be read as part of the byte.
    t.FAverageUnit = "(\xD0\xA1\xCA\xB1/\xB4\xCE)";                     // "(小时/次)"
    t.FStatusRunning = "\xD5\xFD\xB3\xA3,\xD4\xCB\xD0\xD0\xD6\xD0...";  // "正常,运行中..."
    // "保存日志时仍在运行"
    t.FStatusRunningWhenSaved =
        "\xB1\xA3\xB4\xE6\xC8\xD5\xD6\xBE\xCA\xB1\xC8\xD4\xD4\xDA\xD4\xCB\xD0\xD0";
    t.FStatusNormal = "\xD5\xFD\xB3\xA3\xB9\xD8\xBB\xFA";            // "正常关机"
    t.FStatusAbnormal = "\xB7\xC7\xD5\xFD\xB3\xA3\xB9\xD8\xBB\xFA";  // "非正常关机"
    t.FStatusNoBoot = "\xCE\xDE\xBF\xAA\xBB\xFA\xBC\xC7\xC2\xBC";    // "无开机记录"
    t.FStatusSleep = "\xCB\xAF\xC3\xDF";                             // "睡眠"
    t.FStatusHibernate = "\xD0\xDD\xC3\xDF";                         // "休眠"
    // "系统最后一次已知运行的时间"
    t.FLastAliveTip =
        "\xCF\xB5\xCD\xB3\xD7\xEE\xBA\xF3\xD2\xBB\xB4\xCE\xD2\xD1\xD6\xAA\xD4\xCB\xD0\xD0\xB5\xC4"
        "\xCA\xB1\xBC\xE4";
    t.FDetailProcess = "\xBD\xF8\xB3\xCC:";  // "进程:"
    t.FDetailUser = "\xD3\xC3\xBB\xA7:";     // "用户:"
    t.FDetailType = "\xC0\xE0\xD0\xCD:";     // "类型:"
    t.FDetailReason = "\xD4\xAD\xD2\xF2:";   // "原因:"
    t.FDetailComment = "\xD7\xA2\xCA\xCD:";  // "注释:"
    t.FUserTerminal = "\xD6\xD5\xB6\xCB:";   // "终端:"
    t.FUserHost = "\xC0\xB4\xD7\xD4:";       // "来自:"
    // "关机时间早于开机时间：时钟被调回"
    t.FClockSetBackTip =
        "\xB9\xD8\xBB\xFA\xCA\xB1\xBC\xE4\xD4\xE7\xD3\xDA\xBF\xAA\xBB\xFA\xCA\xB1\xBC\xE4"
        "\xA3\xBA\xCA\xB1\xD6\xD3\xB1\xBB\xB5\xF7\xBB\xD8";
    // Ends in a space because the size of the change follows; FClockChangeLeftOut then continues
    // the sentence, starting with its own comma.
    t.FClockForwardTip =  // "运行期间时钟被调快了 "
        "\xD4\xCB\xD0\xD0\xC6\xDA\xBC\xE4\xCA\xB1\xD6\xD3\xB1\xBB\xB5\xF7\xBF\xEC\xC1\xCB ";
    t.FClockBackTip =  // "运行期间时钟被调慢了 "
        "\xD4\xCB\xD0\xD0\xC6\xDA\xBC\xE4\xCA\xB1\xD6\xD3\xB1\xBB\xB5\xF7\xC2\xFD\xC1\xCB ";
    t.FClockChangeLeftOut =  // "，调整的时间不计入运行时长"
        "\xA3\xAC\xB5\xF7\xD5\xFB\xB5\xC4\xCA\xB1\xBC\xE4\xB2\xBB\xBC\xC6\xC8\xEB\xD4\xCB\xD0\xD0"
        "\xCA\xB1\xB3\xA4";
    t.FOffTimeTip = "\xBE\xE0\xC9\xCF\xB4\xCE\xB9\xD8\xBB\xFA:";  // "距上次关机:"
    t.FUnknownRunTime = "\xCA\xB1\xB3\xA4\xCE\xB4\xD6\xAA";       // "时长未知"
    // "，另有时长未知的运行"
    t.FPartlyUnknownRunTime =
        "\xA3\xAC\xC1\xED\xD3\xD0\xCA\xB1\xB3\xA4\xCE\xB4\xD6\xAA\xB5\xC4\xD4\xCB\xD0\xD0";
    // "，另有时长未知的登录"
    t.FPartlyUnknownSignIn =
        "\xA3\xAC\xC1\xED\xD3\xD0\xCA\xB1\xB3\xA4\xCE\xB4\xD6\xAA\xB5\xC4\xB5\xC7\xC2\xBC";
    // Has no space of its own: UserBarTip sets one before it, after the date, and one after it.
    t.FWeekFrom = "\xC6\xF0\xD2\xBB\xD6\xDC";                 // "起一周"
    t.FSignedInTip = "\xB5\xC7\xC2\xBC";                      // "登录"
    t.FAtLeast = "\xD2\xD4\xC9\xCF";                          // "以上"
    // The tooltip forms end in a space where the caption labels FTotalLabel and FAverageLabel end
    // in a colon.
    t.FTotalTip = "\xD7\xDC\xBC\xC6 ";                        // "总计 "
    t.FAverageTip = "\xC6\xBD\xBE\xF9 ";                      // "平均 "
    // Spaced on both sides, unlike FHoursUnit, so that the tooltip reads "28 小时 13 分" while the
    // caption reads "28小时".
    t.FFigureHourUnit = " \xD0\xA1\xCA\xB1 ";                 // " 小时 "
    // Follows the minute suffix directly, as in "50 分/次".
    t.FPerSessionUnit = "/\xB4\xCE";                          // "/次"
    t.FComputerCaption = "\xBC\xC6\xCB\xE3\xBB\xFA\xA3\xBA";  // "计算机："
    t.FComputerFigures =                                      // "（%1 次，共 %2 小时）"
        "\xA3\xA8%1 \xB4\xCE\xA3\xAC\xB9\xB2 %2 \xD0\xA1\xCA\xB1\xA3\xA9";
    // The markers are plain ASCII among the two-byte characters. The literal is split only for
    // length: escapes are read before adjacent pieces are joined, so a split between bytes changes
    // nothing.
    t.FSeveralLogsRead =  // "已读取 %1 个日志、%2 台计算机，跳过 %3 个文件。"
        "\xD2\xD1\xB6\xC1\xC8\xA1 %1 \xB8\xF6\xC8\xD5\xD6\xBE\xA1\xA2%2 \xCC\xA8\xBC\xC6\xCB\xE3"
        "\xBB\xFA\xA3\xAC\xCC\xF8\xB9\xFD %3 \xB8\xF6\xCE\xC4\xBC\xFE\xA1\xA3";
    t.FNoLogChosen =  // "所选的文件和文件夹中没有日志。"
        "\xCB\xF9\xD1\xA1\xB5\xC4\xCE\xC4\xBC\xFE\xBA\xCD\xCE\xC4\xBC\xFE\xBC\xD0\xD6\xD0\xC3"
        "\xBB\xD3\xD0\xC8\xD5\xD6\xBE\xA1\xA3";
    return t;
}

}  // namespace

const VantorTexts& DefaultVantorTexts() {
    // Built on the first call and kept until the program ends, so callers may hold the reference;
    // C++ runs this initialisation once even when several threads arrive together.
    static const VantorTexts texts = MakeTexts();
    return texts;
}
