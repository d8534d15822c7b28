#include "refresh/vantor_texts.h"

namespace {

VantorTexts MakeTexts() {
    VantorTexts t;
    t.FHomePageUrl = kHomePageUrl;
    t.FUpdateUrl = t.FHomePageUrl + "/vantor.html";
    t.suffixes.day = " \xCC\xEC";                                       // " 天"
    t.suffixes.hour = " \xCA\xB1";                                      // " 时"
    t.suffixes.minute = " \xB7\xD6";                                    // " 分"
    t.suffixes.second = " \xC3\xEB";                                    // " 秒"
    t.FRecordsLabel = "\xBC\xC7\xC2\xBC\xCA\xFD:";                      // "记录数:"
    t.FDaysLabel = "\xCC\xEC\xCA\xFD:";                                 // "天数:"
    t.FTotalLabel = "\xD7\xDC\xBC\xC6:";                                // "总计:"
    t.FHoursUnit = "\xD0\xA1\xCA\xB1";                                  // "小时"
    t.FAverageLabel = "\xC6\xBD\xBE\xF9:";                              // "平均:"
    t.FAverageUnit = "(\xD0\xA1\xCA\xB1/\xB4\xCE)";                     // "(小时/次)"
    t.FStatusRunning = "\xD5\xFD\xB3\xA3,\xD4\xCB\xD0\xD0\xD6\xD0...";  // "正常,运行中..."
    t.FStatusNormal = "\xD5\xFD\xB3\xA3\xB9\xD8\xBB\xFA";               // "正常关机"
    t.FStatusAbnormal = "\xB7\xC7\xD5\xFD\xB3\xA3\xB9\xD8\xBB\xFA";     // "非正常关机"
    t.FStatusNoBoot = "\xCE\xDE\xBF\xAA\xBB\xFA\xBC\xC7\xC2\xBC";       // "无开机记录"
    return t;
}

}  // namespace

const VantorTexts& DefaultVantorTexts() {
    static const VantorTexts texts = MakeTexts();
    return texts;
}
