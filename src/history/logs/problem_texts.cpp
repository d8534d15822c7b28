#include <cerrno>
#include <cstddef>
#include <string_view>

#include "history/logs/read_problem.h"
#include "shared/hex_text.h"

namespace {

/// A code's two sentences. Each takes the problem's numbers and name at its placeholders:
/// {0}, {1}, ... the number of that place in decimal; {0x} the same in hex ("0x1A"); {0e} the
/// sentence of that number as a system error; {n} the name. Chinese may take them in its own
/// order.
struct ProblemSentence {
    ProblemCode code;
    const char* english;
    const char* chinese;
};

// In the order of ProblemCode.
constexpr ProblemSentence kSentences[] = {
    // "无法打开：{0e}"
    {ProblemCode::CannotOpen, "cannot open: {0e}", "\xCE\xDE\xB7\xA8\xB4\xF2\xBF\xAA\xA3\xBA{0e}"},
    // "无法写入：{0e}"
    {ProblemCode::CannotWrite, "cannot write: {0e}",
     "\xCE\xDE\xB7\xA8\xD0\xB4\xC8\xEB\xA3\xBA{0e}"},
    // "这是文件夹，不是日志文件"
    {ProblemCode::IsDirectory, "is a directory, not a log file",
     "\xD5\xE2\xCA\xC7\xCE\xC4\xBC\xFE\xBC\xD0\xA3\xAC\xB2\xBB\xCA\xC7\xC8\xD5\xD6\xBE\xCE\xC4\xBC"
     "\xFE"},
    // "不是普通文件（而是管道或设备），不是日志文件"
    {ProblemCode::NotRegularFile, "is not a regular file (a pipe or a device), not a log file",
     "\xB2\xBB\xCA\xC7\xC6\xD5\xCD\xA8\xCE\xC4\xBC\xFE\xA3\xA8\xB6\xF8\xCA\xC7\xB9\xDC\xB5\xC0\xBB"
     "\xF2\xC9\xE8\xB1\xB8\xA3\xA9\xA3\xAC\xB2\xBB\xCA\xC7\xC8\xD5\xD6\xBE\xCE\xC4\xBC\xFE"},
    // "不是能识别的日志：既不是保存的 Windows 事件日志，也不是 wtmp 登录记录"
    {ProblemCode::NotRecognised,
     "is not a recognised log (neither a saved Windows event log nor wtmp login records)",
     "\xB2\xBB\xCA\xC7\xC4\xDC\xCA\xB6\xB1\xF0\xB5\xC4\xC8\xD5\xD6\xBE\xA3\xBA\xBC\xC8\xB2\xBB\xCA"
     "\xC7\xB1\xA3\xB4\xE6\xB5\xC4 Windows "
     "\xCA\xC2\xBC\xFE\xC8\xD5\xD6\xBE\xA3\xAC\xD2\xB2\xB2\xBB\xCA\xC7 wtmp "
     "\xB5\xC7\xC2\xBC\xBC\xC7\xC2\xBC"},
    // "读取被中止"
    {ProblemCode::ReadingStopped, "reading was stopped",
     "\xB6\xC1\xC8\xA1\xB1\xBB\xD6\xD0\xD6\xB9"},
    // "内存不足，无法读完日志"
    {ProblemCode::OutOfMemory, "no memory for a record",
     "\xC4\xDA\xB4\xE6\xB2\xBB\xD7\xE3\xA3\xAC\xCE\xDE\xB7\xA8\xB6\xC1\xCD\xEA\xC8\xD5\xD6\xBE"},
};

constexpr bool EveryCodeHasBothSentences() {
    if (std::size(kSentences) != static_cast<std::size_t>(ProblemCode::kCount)) return false;
    for (std::size_t i = 0; i < std::size(kSentences); ++i) {
        const ProblemSentence& row = kSentences[i];
        if (static_cast<std::size_t>(row.code) != i) return false;
        if (row.english == nullptr || *row.english == '\0') return false;
        if (row.chinese == nullptr || *row.chinese == '\0') return false;
    }
    return true;
}
static_assert(EveryCodeHasBothSentences(),
              "every problem code has its row, in the order of ProblemCode, with both sentences");

struct ErrnoSentence {
    int error;
    const char* english;
    const char* chinese;
};

constexpr ErrnoSentence kErrnoSentences[] = {
    // "没有那个文件或目录"
    {ENOENT, "No such file or directory",
     "\xC3\xBB\xD3\xD0\xC4\xC7\xB8\xF6\xCE\xC4\xBC\xFE\xBB\xF2\xC4\xBF\xC2\xBC"},
    // "权限不够"
    {EACCES, "Permission denied", "\xC8\xA8\xCF\xDE\xB2\xBB\xB9\xBB"},
    // "不允许的操作"
    {EPERM, "Operation not permitted", "\xB2\xBB\xD4\xCA\xD0\xED\xB5\xC4\xB2\xD9\xD7\xF7"},
    // "是一个目录"
    {EISDIR, "Is a directory", "\xCA\xC7\xD2\xBB\xB8\xF6\xC4\xBF\xC2\xBC"},
    // "不是目录"
    {ENOTDIR, "Not a directory", "\xB2\xBB\xCA\xC7\xC4\xBF\xC2\xBC"},
    // "符号链接的层数过多"
    {ELOOP, "Too many levels of symbolic links",
     "\xB7\xFB\xBA\xC5\xC1\xB4\xBD\xD3\xB5\xC4\xB2\xE3\xCA\xFD\xB9\xFD\xB6\xE0"},
    // "文件名过长"
    {ENAMETOOLONG, "File name too long", "\xCE\xC4\xBC\xFE\xC3\xFB\xB9\xFD\xB3\xA4"},
    // "打开的文件过多"
    {EMFILE, "Too many open files", "\xB4\xF2\xBF\xAA\xB5\xC4\xCE\xC4\xBC\xFE\xB9\xFD\xB6\xE0"},
    // "打开的文件过多"
    {ENFILE, "Too many open files", "\xB4\xF2\xBF\xAA\xB5\xC4\xCE\xC4\xBC\xFE\xB9\xFD\xB6\xE0"},
    // "输入/输出错误"
    {EIO, "Input/output error", "\xCA\xE4\xC8\xEB/\xCA\xE4\xB3\xF6\xB4\xED\xCE\xF3"},
    // "参数无效"
    {EINVAL, "Invalid argument", "\xB2\xCE\xCA\xFD\xCE\xDE\xD0\xA7"},
    // "不支持的操作"
    {ENOTSUP, "Operation not supported", "\xB2\xBB\xD6\xA7\xB3\xD6\xB5\xC4\xB2\xD9\xD7\xF7"},
    // "没有那个设备或地址"
    {ENXIO, "No such device or address",
     "\xC3\xBB\xD3\xD0\xC4\xC7\xB8\xF6\xC9\xE8\xB1\xB8\xBB\xF2\xB5\xD8\xD6\xB7"},
    // "设备上没有空间"
    {ENOSPC, "No space left on device", "\xC9\xE8\xB1\xB8\xC9\xCF\xC3\xBB\xD3\xD0\xBF\xD5\xBC\xE4"},
    // "只读文件系统"
    {EROFS, "Read-only file system", "\xD6\xBB\xB6\xC1\xCE\xC4\xBC\xFE\xCF\xB5\xCD\xB3"},
};

/// The same sentence in every locale and on every platform; "error N" ("系统错误 N") for one
/// the table lacks.
std::string SystemErrorText(uint64_t number, ProblemLanguage language) {
    const auto error = static_cast<int>(static_cast<int64_t>(number));
    for (const ErrnoSentence& row : kErrnoSentences) {
        if (row.error == error) {
            return language == ProblemLanguage::English ? row.english : row.chinese;
        }
    }
    // "系统错误 "
    return (language == ProblemLanguage::English ? "error " : "\xCF\xB5\xCD\xB3\xB4\xED\xCE\xF3 ") +
           std::to_string(error);
}

/// The text of one placeholder (its braces' inside), empty where the problem lacks its number.
std::string Filled(std::string_view hole, const ReadProblem& problem, ProblemLanguage language) {
    if (hole == "n") return problem.name;
    std::size_t place = 0, at = 0;
    while (at < hole.size() && hole[at] >= '0' && hole[at] <= '9') {
        place = place * 10 + static_cast<std::size_t>(hole[at++] - '0');
    }
    if (place >= problem.numbers.size()) return {};
    const uint64_t number = problem.numbers[place];
    const std::string_view kind = hole.substr(at);
    if (kind == "x") return Hex(number);
    if (kind == "e") return SystemErrorText(number, language);
    return std::to_string(number);
}

}  // namespace

std::string ProblemText(const ReadProblem& problem, ProblemLanguage language) {
    const auto index = static_cast<std::size_t>(problem.code);
    if (index >= std::size(kSentences)) return {};
    std::string_view sentence = language == ProblemLanguage::English ? kSentences[index].english
                                                                     : kSentences[index].chinese;
    std::string text;
    for (std::size_t at = 0; at < sentence.size();) {
        // A byte of 0x81 or more leads a two-byte character of code page 936, whose second
        // byte may be a brace.
        if (static_cast<unsigned char>(sentence[at]) >= 0x81 && at + 1 < sentence.size()) {
            text.append(sentence.substr(at, 2));
            at += 2;
            continue;
        }
        const std::size_t close = sentence[at] == '{' ? sentence.find('}', at) : sentence.npos;
        if (close == std::string_view::npos) {
            text += sentence[at++];
            continue;
        }
        text += Filled(sentence.substr(at + 1, close - at - 1), problem, language);
        at = close + 1;
    }
    return text;
}

std::string ProblemsText(std::span<const ReadProblem> problems, ProblemLanguage language) {
    // "；"
    const char* separator = language == ProblemLanguage::English ? "; " : "\xA3\xBB";
    std::string text;
    for (const ReadProblem& problem : problems) {
        if (!text.empty()) text += separator;
        text += ProblemText(problem, language);
    }
    return text;
}

ReadProblem SystemErrorProblem(ProblemCode code, int error, std::string file) {
    return {code, {static_cast<uint64_t>(static_cast<int64_t>(error))}, {}, std::move(file)};
}
