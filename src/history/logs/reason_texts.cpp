/*
 * Translates semicolon-joined English reasons to Chinese by matching each part against a table of
 * sentence patterns. ChineseReason splits the text, ChinesePart tries the table from top to
 * bottom, and ByTable matches one pattern, collects what its placeholders cover and fills the
 * Chinese twin with it. ByTable and ChinesePart call each other, one level deep, for a reason that
 * ends in another reason. ErrnoSentence supplies English texts that the same table knows, so both
 * tables must agree in wording. All the data is constant, so the functions share no changing
 * state.
 */
#include "history/logs/reason_texts.h"

#include <cctype>
#include <cerrno>
#include <optional>
#include <vector>

namespace {

/// A reason in both languages. In english each {} stands for a number, an offset or a name
/// of the reason; chinese takes them at its own {} in the same order. The last {} of a
/// sentence that ends with one takes the rest of the part, itself a reason of this table.
struct ReasonSentence {
    // Matched as a case-sensitive prefix: text after the last literal does not prevent a match. A
    // {} inside the sentence takes a single run of letters and digits, while a {} at its very end
    // takes all that is left.
    const char* english;
    // Written as byte escapes so that the result does not depend on the source or execution
    // character set. A hex escape swallows every hex digit after it, so a twin with a plain digit
    // or a letter from A to F right behind an escape needs its literal split there.
    const char* chinese;
};

// The more particular sentence first where two start alike.
constexpr ReasonSentence kReasons[] = {
    // "无法打开：{}"
    {"cannot open: {}", "\xCE\xDE\xB7\xA8\xB4\xF2\xBF\xAA\xA3\xBA{}"},
    // "无法写入：{}"
    {"cannot write: {}", "\xCE\xDE\xB7\xA8\xD0\xB4\xC8\xEB\xA3\xBA{}"},
    // "这是文件夹，不是日志文件"
    {"is a directory, not a log file",
     "\xD5\xE2\xCA\xC7\xCE\xC4\xBC\xFE\xBC\xD0\xA3\xAC\xB2\xBB\xCA\xC7\xC8\xD5\xD6\xBE\xCE\xC4\xBC"
     "\xFE"},
    // "不是普通文件（而是管道或设备），不是日志文件"
    {"is not a regular file (a pipe or a device), not a log file",
     "\xB2\xBB\xCA\xC7\xC6\xD5\xCD\xA8\xCE\xC4\xBC\xFE\xA3\xA8\xB6\xF8\xCA\xC7\xB9\xDC\xB5\xC0\xBB"
     "\xF2\xC9\xE8\xB1\xB8\xA3\xA9\xA3\xAC\xB2\xBB\xCA\xC7\xC8\xD5\xD6\xBE\xCE\xC4\xBC\xFE"},
    // "不是能识别的日志：既不是保存的 Windows 事件日志，也不是 wtmp 登录记录"
    {"is not a recognised log",
     "\xB2\xBB\xCA\xC7\xC4\xDC\xCA\xB6\xB1\xF0\xB5\xC4\xC8\xD5\xD6\xBE\xA3\xBA\xBC\xC8\xB2\xBB\xCA"
     "\xC7\xB1\xA3\xB4\xE6\xB5\xC4 Windows "
     "\xCA\xC2\xBC\xFE\xC8\xD5\xD6\xBE\xA3\xAC\xD2\xB2\xB2\xBB\xCA\xC7 wtmp "
     "\xB5\xC7\xC2\xBC\xBC\xC7\xC2\xBC"},
    // "跳过了末尾一条不完整的记录（{} 字节，偏移 {}）"
    {"partial record of {} bytes at offset {} skipped",
     "\xCC\xF8\xB9\xFD\xC1\xCB\xC4\xA9\xCE\xB2\xD2\xBB\xCC\xF5\xB2\xBB\xCD\xEA\xD5\xFB\xB5\xC4\xBC"
     "\xC7\xC2\xBC\xA3\xA8{} \xD7\xD6\xBD\xDA\xA3\xAC\xC6\xAB\xD2\xC6 {}\xA3\xA9"},
    // "日志尚未打开"
    {"not opened", "\xC8\xD5\xD6\xBE\xC9\xD0\xCE\xB4\xB4\xF2\xBF\xAA"},
    // "日志尚未打开"
    {"the .evtx log is not open", "\xC8\xD5\xD6\xBE\xC9\xD0\xCE\xB4\xB4\xF2\xBF\xAA"},
    // "无法读取文件头"
    {"cannot read the header", "\xCE\xDE\xB7\xA8\xB6\xC1\xC8\xA1\xCE\xC4\xBC\xFE\xCD\xB7"},
    // "无法读取 systemd 日志"
    {"cannot read the journal", "\xCE\xDE\xB7\xA8\xB6\xC1\xC8\xA1 systemd \xC8\xD5\xD6\xBE"},
    // "无法读取日志条目的时间"
    {"cannot read an entry's time",
     "\xCE\xDE\xB7\xA8\xB6\xC1\xC8\xA1\xC8\xD5\xD6\xBE\xCC\xF5\xC4\xBF\xB5\xC4\xCA\xB1\xBC\xE4"},
    // "无法读取文件"
    {"cannot read ", "\xCE\xDE\xB7\xA8\xB6\xC1\xC8\xA1\xCE\xC4\xBC\xFE"},
    // "不是保存的事件日志"
    {"not a saved event log",
     "\xB2\xBB\xCA\xC7\xB1\xA3\xB4\xE6\xB5\xC4\xCA\xC2\xBC\xFE\xC8\xD5\xD6\xBE"},
    // "没有文件结束记录，找不到最新的记录"
    {"no end-of-file record",
     "\xC3\xBB\xD3\xD0\xCE\xC4\xBC\xFE\xBD\xE1\xCA\xF8\xBC\xC7\xC2\xBC\xA3\xAC\xD5\xD2\xB2\xBB\xB5"
     "\xBD\xD7\xEE\xD0\xC2\xB5\xC4\xBC\xC7\xC2\xBC"},
    // "读取在偏移 {} 处一条损坏的记录处停止"
    {"stopped at offset {}: ",
     "\xB6\xC1\xC8\xA1\xD4\xDA\xC6\xAB\xD2\xC6 {} "
     "\xB4\xA6\xD2\xBB\xCC\xF5\xCB\xF0\xBB\xB5\xB5\xC4\xBC\xC7\xC2\xBC\xB4\xA6\xCD\xA3\xD6\xB9"},
    // "不是可读的 .evtx 日志"
    {"not a readable .evtx log", "\xB2\xBB\xCA\xC7\xBF\xC9\xB6\xC1\xB5\xC4 .evtx \xC8\xD5\xD6\xBE"},
    // "文件头的校验和不符"
    {"the file header's checksum fails",
     "\xCE\xC4\xBC\xFE\xCD\xB7\xB5\xC4\xD0\xA3\xD1\xE9\xBA\xCD\xB2\xBB\xB7\xFB"},
    // "文件被截短，缺少后面的部分"
    {"the file is cut short",
     "\xCE\xC4\xBC\xFE\xB1\xBB\xBD\xD8\xB6\xCC\xA3\xAC\xC8\xB1\xC9\xD9\xBA\xF3\xC3\xE6\xB5\xC4\xB2"
     "\xBF\xB7\xD6"},
    // "第 {} 块（偏移 {}）不是日志块"
    {"chunk {} at offset {} is not a chunk",
     "\xB5\xDA {} \xBF\xE9\xA3\xA8\xC6\xAB\xD2\xC6 "
     "{}\xA3\xA9\xB2\xBB\xCA\xC7\xC8\xD5\xD6\xBE\xBF\xE9"},
    // "第 {} 块（偏移 {}）已损坏"
    {"chunk {} at offset {} ",
     "\xB5\xDA {} \xBF\xE9\xA3\xA8\xC6\xAB\xD2\xC6 {}\xA3\xA9\xD2\xD1\xCB\xF0\xBB\xB5"},
    // "缺少第 {} 至 {} 条记录"
    {"records {} to {} are missing",
     "\xC8\xB1\xC9\xD9\xB5\xDA {} \xD6\xC1 {} \xCC\xF5\xBC\xC7\xC2\xBC"},
    // "缺少第 {} 条记录"
    {"record {} are missing", "\xC8\xB1\xC9\xD9\xB5\xDA {} \xCC\xF5\xBC\xC7\xC2\xBC"},
    // "第 {} 至 {} 条记录丢失"
    {"records {} to {} lost", "\xB5\xDA {} \xD6\xC1 {} \xCC\xF5\xBC\xC7\xC2\xBC\xB6\xAA\xCA\xA7"},
    // "第 {} 条记录丢失"
    {"record {} lost", "\xB5\xDA {} \xCC\xF5\xBC\xC7\xC2\xBC\xB6\xAA\xCA\xA7"},
    // "第 {} 条记录不在其所在块的范围内"
    {"record {} lies outside",
     "\xB5\xDA {} "
     "\xCC\xF5\xBC\xC7\xC2\xBC\xB2\xBB\xD4\xDA\xC6\xE4\xCB\xF9\xD4\xDA\xBF\xE9\xB5\xC4\xB7\xB6\xCE"
     "\xA7\xC4\xDA"},
    // "第 {} 条记录（偏移 {}）无法解析"
    {"record {} at offset {} does not parse",
     "\xB5\xDA {} \xCC\xF5\xBC\xC7\xC2\xBC\xA3\xA8\xC6\xAB\xD2\xC6 "
     "{}\xA3\xA9\xCE\xDE\xB7\xA8\xBD\xE2\xCE\xF6"},
    // "第 {} 条之后的记录丢失"
    {"the records after {} lost",
     "\xB5\xDA {} \xCC\xF5\xD6\xAE\xBA\xF3\xB5\xC4\xBC\xC7\xC2\xBC\xB6\xAA\xCA\xA7"},
    // "第 {} 条之前的记录丢失"
    {"the records before {} lost",
     "\xB5\xDA {} \xCC\xF5\xD6\xAE\xC7\xB0\xB5\xC4\xBC\xC7\xC2\xBC\xB6\xAA\xCA\xA7"},
    // "其中的记录丢失"
    {"its records lost", "\xC6\xE4\xD6\xD0\xB5\xC4\xBC\xC7\xC2\xBC\xB6\xAA\xCA\xA7"},
    // "另有 {} 处损坏"
    {"and {} faults more", "\xC1\xED\xD3\xD0 {} \xB4\xA6\xCB\xF0\xBB\xB5"},
    // "无法打开系统事件日志"
    {"the System event log cannot be opened",
     "\xCE\xDE\xB7\xA8\xB4\xF2\xBF\xAA\xCF\xB5\xCD\xB3\xCA\xC2\xBC\xFE\xC8\xD5\xD6\xBE"},
    // "系统事件日志尚未打开"
    {"the System event log is not open",
     "\xCF\xB5\xCD\xB3\xCA\xC2\xBC\xFE\xC8\xD5\xD6\xBE\xC9\xD0\xCE\xB4\xB4\xF2\xBF\xAA"},
    // "系统事件日志给出了一条不正常的记录"
    {"the System event log ",
     "\xCF\xB5\xCD\xB3\xCA\xC2\xBC\xFE\xC8\xD5\xD6\xBE\xB8\xF8\xB3\xF6\xC1\xCB\xD2\xBB\xCC\xF5\xB2"
     "\xBB\xD5\xFD\xB3\xA3\xB5\xC4\xBC\xC7\xC2\xBC"},
    // "内存不足，无法读取记录"
    {"no memory for a record",
     "\xC4\xDA\xB4\xE6\xB2\xBB\xD7\xE3\xA3\xAC\xCE\xDE\xB7\xA8\xB6\xC1\xC8\xA1\xBC\xC7\xC2\xBC"},
    // "无法打开 systemd 日志"
    {"cannot open the journal", "\xCE\xDE\xB7\xA8\xB4\xF2\xBF\xAA systemd \xC8\xD5\xD6\xBE"},
    // "无法打开"
    {"cannot open", "\xCE\xDE\xB7\xA8\xB4\xF2\xBF\xAA"},
    // "无法列出 systemd 日志中的各次启动"
    {"cannot list the boots",
     "\xCE\xDE\xB7\xA8\xC1\xD0\xB3\xF6 systemd "
     "\xC8\xD5\xD6\xBE\xD6\xD0\xB5\xC4\xB8\xF7\xB4\xCE\xC6\xF4\xB6\xAF"},
    // "无法在 systemd 日志中查找"
    {"cannot look for ",
     "\xCE\xDE\xB7\xA8\xD4\xDA systemd \xC8\xD5\xD6\xBE\xD6\xD0\xB2\xE9\xD5\xD2"},
    // "systemd 日志中没有条目"
    {"holds no journal entries",
     "systemd \xC8\xD5\xD6\xBE\xD6\xD0\xC3\xBB\xD3\xD0\xCC\xF5\xC4\xBF"},
    // "不是 wtmpdb 登录数据库"
    {"is no wtmpdb login database",
     "\xB2\xBB\xCA\xC7 wtmpdb \xB5\xC7\xC2\xBC\xCA\xFD\xBE\xDD\xBF\xE2"},
    // "这是 {} 日志，不是系统日志"
    {"this is the {} log, not the System log",
     "\xD5\xE2\xCA\xC7 {} "
     "\xC8\xD5\xD6\xBE\xA3\xAC\xB2\xBB\xCA\xC7\xCF\xB5\xCD\xB3\xC8\xD5\xD6\xBE"},
    // "日志中没有开机或关机的记录"
    {"holds no start or shutdown records",
     "\xC8\xD5\xD6\xBE\xD6\xD0\xC3\xBB\xD3\xD0\xBF\xAA\xBB\xFA\xBB\xF2\xB9\xD8\xBB\xFA\xB5\xC4\xBC"
     "\xC7\xC2\xBC"},
    // "文件中没有任何记录"
    {"holds no records",
     "\xCE\xC4\xBC\xFE\xD6\xD0\xC3\xBB\xD3\xD0\xC8\xCE\xBA\xCE\xBC\xC7\xC2\xBC"},
    // "没有那个文件或目录"
    {"No such file or directory",
     "\xC3\xBB\xD3\xD0\xC4\xC7\xB8\xF6\xCE\xC4\xBC\xFE\xBB\xF2\xC4\xBF\xC2\xBC"},
    // "权限不够"
    {"Permission denied", "\xC8\xA8\xCF\xDE\xB2\xBB\xB9\xBB"},
    // "不允许的操作"
    {"Operation not permitted", "\xB2\xBB\xD4\xCA\xD0\xED\xB5\xC4\xB2\xD9\xD7\xF7"},
    // "是一个目录"
    {"Is a directory", "\xCA\xC7\xD2\xBB\xB8\xF6\xC4\xBF\xC2\xBC"},
    // "不是目录"
    {"Not a directory", "\xB2\xBB\xCA\xC7\xC4\xBF\xC2\xBC"},
    // "符号链接的层数过多"
    {"Too many levels of symbolic links",
     "\xB7\xFB\xBA\xC5\xC1\xB4\xBD\xD3\xB5\xC4\xB2\xE3\xCA\xFD\xB9\xFD\xB6\xE0"},
    // "文件名过长"
    {"File name too long", "\xCE\xC4\xBC\xFE\xC3\xFB\xB9\xFD\xB3\xA4"},
    // "打开的文件过多"
    {"Too many open files", "\xB4\xF2\xBF\xAA\xB5\xC4\xCE\xC4\xBC\xFE\xB9\xFD\xB6\xE0"},
    // "输入/输出错误"
    {"Input/output error", "\xCA\xE4\xC8\xEB/\xCA\xE4\xB3\xF6\xB4\xED\xCE\xF3"},
    // "参数无效"
    {"Invalid argument", "\xB2\xCE\xCA\xFD\xCE\xDE\xD0\xA7"},
    // "不支持的操作"
    {"Operation not supported", "\xB2\xBB\xD6\xA7\xB3\xD6\xB5\xC4\xB2\xD9\xD7\xF7"},
    // "没有那个设备或地址"
    {"No such device or address",
     "\xC3\xBB\xD3\xD0\xC4\xC7\xB8\xF6\xC9\xE8\xB1\xB8\xBB\xF2\xB5\xD8\xD6\xB7"},
    // "设备上没有空间"
    {"No space left on device", "\xC9\xE8\xB1\xB8\xC9\xCF\xC3\xBB\xD3\xD0\xBF\xD5\xBC\xE4"},
    // "只读文件系统"
    {"Read-only file system", "\xD6\xBB\xB6\xC1\xCE\xC4\xBC\xFE\xCF\xB5\xCD\xB3"},
    // "系统错误 {}"
    {"error {}", "\xCF\xB5\xCD\xB3\xB4\xED\xCE\xF3 {}"},
};

// Stands in for a part that no table sentence starts.
constexpr char kDamaged[] = "\xC8\xD5\xD6\xBE\xD3\xD0\xCB\xF0\xBB\xB5";  // "日志有损坏"
constexpr char kOpenBracket[] = "\xA3\xA8";                              // "（"
constexpr char kCloseBracket[] = "\xA3\xA9";                             // "）"
constexpr char kComma[] = "\xA3\xAC";                                    // "，"
constexpr char kSemicolon[] = "\xA3\xBB";                                // "；"
// The space belongs to the separator: a semicolon without one does not split a reason. No sentence
// in the table may contain this pair, since the text is cut here before any matching.
constexpr std::string_view kPartSeparator = "; ";
constexpr std::string_view kPlaceholder = "{}";

// Letters count as well as digits, so a placeholder can take a name such as System or an offset
// such as 0x1f whole. The cast matters because isalnum is undefined for negative char values.
bool IsDetailCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

/// The numbers and offsets of text (the words that start with a digit), in brackets; empty
/// when it has none.
std::string NumbersOf(std::string_view text) {
    // For "bad length 7 at 0x1f" this collects 7 and 0x1f and returns them with a full-width comma
    // between and full-width brackets around them.
    std::string numbers;
    for (std::size_t i = 0; i < text.size();) {
        // A digit inside a word does not start a number: the 2 in "v2" is passed over because a
        // letter precedes it.
        const bool startsWord = i == 0 || !IsDetailCharacter(text[i - 1]);
        if (!startsWord || std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsDetailCharacter(text[end])) ++end;
        // The comma goes in front of each number but the first, so none is left dangling before
        // the closing bracket.
        if (!numbers.empty()) numbers += kComma;
        numbers.append(text.substr(i, end - i));
        // Resumes behind the whole word, so that its later digits are not looked at again.
        i = end;
    }
    return numbers.empty() ? numbers : kOpenBracket + numbers + kCloseBracket;
}

// Declared ahead because ByTable calls it for a trailing reason, and it calls ByTable in turn.
std::string ChinesePart(std::string_view part, bool nested);

/// part in Chinese by sentence, when sentence starts it.
std::optional<std::string> ByTable(std::string_view part, const ReasonSentence& sentence,
                                   bool nested) {
    // Walks the pattern and part together, one literal and one placeholder at a time; at is the
    // count of characters of part already matched. With "records 5 to 9 lost" and the pattern
    // "records {} to {} lost", the literal "records " moves at to 8, the details become 5 and 9,
    // and " lost" ends the match.
    std::string_view pattern = sentence.english;
    std::vector<std::string> details;
    std::size_t at = 0;
    while (!pattern.empty()) {
        const std::size_t hole = pattern.find(kPlaceholder);
        // When no placeholder is left, hole is npos and substr yields the whole remaining pattern.
        const std::string_view literal = pattern.substr(0, hole);
        // at never passes part.size(), so substr cannot throw; a part that is too short yields a
        // shorter piece, which differs from the literal and rejects the sentence.
        if (part.substr(at, literal.size()) != literal) return std::nullopt;
        at += literal.size();
        // The sentence is used up here, and whatever part still holds from at onwards is left for
        // NumbersOf.
        if (hole == std::string_view::npos) break;
        pattern.remove_prefix(hole + kPlaceholder.size());
        // The placeholder closes the sentence. "cannot open: Permission denied" leaves "Permission
        // denied" to be translated by itself, whereas "error 5" leaves 5, which is copied.
        if (pattern.empty()) {
            // A number stays as it is; words are a reason of their own.
            const std::string_view rest = part.substr(at);
            const bool number = !rest.empty() && std::isdigit(static_cast<unsigned char>(rest[0]));
            // One level only, so that no text can nest the reasons deep.
            details.push_back(number || nested ? std::string(rest) : ChinesePart(rest, true));
            // Marks everything as consumed, so that the numbers in the rest are not repeated in
            // brackets at the end.
            at = part.size();
            break;
        }
        const std::size_t start = at;
        while (at < part.size() && IsDetailCharacter(part[at])) ++at;
        // A placeholder must cover at least one character; an empty one means that the sentence
        // does not fit.
        if (at == start) return std::nullopt;
        details.emplace_back(part.substr(start, at - start));
    }
    std::string chinese;
    std::size_t next = 0;
    // Fills the Chinese placeholders by position, so a twin has to name its details in the same
    // order as the English sentence.
    for (std::string_view rest = sentence.chinese; !rest.empty();) {
        const std::size_t hole = rest.find(kPlaceholder);
        chinese.append(rest.substr(0, hole));
        if (hole == std::string_view::npos) break;
        // The bound covers a twin with more placeholders than details: the surplus ones vanish
        // instead of reading past the end.
        if (next < details.size()) chinese += details[next++];
        rest.remove_prefix(hole + kPlaceholder.size());
    }
    // Words after the matched sentence are dropped and only their numbers survive. "stopped at
    // offset 512: bad length 7" gives the stop sentence with 512 in it, followed by 7 in brackets.
    return chinese + NumbersOf(part.substr(at));
}

std::string ChinesePart(std::string_view part, bool nested) {
    // The first match wins, so an entry that is a prefix of another must stand below it. With
    // "cannot open" above "cannot open: {}", the cause after the colon would be lost.
    for (const ReasonSentence& sentence : kReasons) {
        if (auto chinese = ByTable(part, sentence, nested)) return *chinese;
    }
    // Reached by an empty part too, which gives the bare damage words without brackets.
    return kDamaged + NumbersOf(part);
}

struct ErrnoName {
    int error;
    // Has to equal a kReasons sentence character for character. Nothing checks this at compile
    // time, and a text that differs would come out as the general damage words.
    const char* sentence;  ///< one of the table's sentences
};

// Keyed by the errno macros because their numeric values differ between platforms. Two codes may
// share a sentence, as EMFILE and ENFILE do.
constexpr ErrnoName kErrnoSentences[] = {
    {ENOENT, "No such file or directory"}, {EACCES, "Permission denied"},
    {EPERM, "Operation not permitted"},    {EISDIR, "Is a directory"},
    {ENOTDIR, "Not a directory"},          {ELOOP, "Too many levels of symbolic links"},
    {ENAMETOOLONG, "File name too long"},  {EMFILE, "Too many open files"},
    {ENFILE, "Too many open files"},       {EIO, "Input/output error"},
    {EINVAL, "Invalid argument"},          {ENOTSUP, "Operation not supported"},
    {ENXIO, "No such device or address"},  {ENOSPC, "No space left on device"},
    {EROFS, "Read-only file system"},
};

}  // namespace

// An empty reason gives an empty string. A separator at the very end adds nothing, because the
// loop stops once the text is used up.
std::string ChineseReason(std::string_view english) {
    std::string chinese;
    while (!english.empty()) {
        const std::size_t end = english.find(kPartSeparator);
        // Added only ahead of a further part, and every part yields some text, so chinese is empty
        // here only for the first one.
        if (!chinese.empty()) chinese += kSemicolon;
        // Starts at the outer level, where a trailing reason may still be translated by itself.
        chinese += ChinesePart(english.substr(0, end), false);
        if (end == std::string_view::npos) break;
        english.remove_prefix(end + kPartSeparator.size());
    }
    return chinese;
}

std::string ErrnoSentence(int error) {
    for (const ErrnoName& name : kErrnoSentences) {
        if (name.error == error) return name.sentence;
    }
    // The form "error {}" in kReasons matches this and keeps the number, so a code without a
    // sentence can still be told from others in the Chinese text.
    return "error " + std::to_string(error);
}
