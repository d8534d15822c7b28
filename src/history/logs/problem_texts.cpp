/*
 * Turns numbered problems met while reading logs into sentences, in English or in Chinese held as
 * code page 936 bytes. ProblemText finds a code's sentence by its position in kSentences and has
 * Filled replace each placeholder; for a system error Filled goes on to SystemErrorText.
 * ProblemsText joins several such texts and drops the separator where one problem leads into the
 * next. Two compile-time checks guard what these steps rest on: the order of the table and the
 * colons that both languages must share. SystemErrorProblem works in the other direction and packs
 * an error number so that SystemErrorText can unpack it.
 */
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
    // Must equal the row's own index, since the lookups go straight to kSentences[code] and never
    // compare this field at run time.
    ProblemCode code;
    // A colon as the very last character has a meaning beyond punctuation: LeadsIntoNext reads it
    // to decide how the following problem is joined on. A colon inside the sentence, as in "cannot
    // open: {0e}", has no such effect.
    const char* english;
    // May use numbers that the English leaves out. EvtxFragmentHeaderCutShort shows only {0x} in
    // English but also {1} and {2} here, so whoever reports that problem has to supply all three
    // numbers. A hex escape takes in every hex digit that follows it, so text that starts with 0-9
    // or a-f directly after an escape needs a new string literal.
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
    // "块内偏移 {0x} 处的片段头不完整：需要 {1} 字节，只剩 {2} 字节"
    {ProblemCode::EvtxFragmentHeaderCutShort, "a fragment header cut short at chunk offset {0x}",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xC6\xAC\xB6\xCE\xCD\xB7\xB2\xBB\xCD\xEA\xD5\xFB\xA3\xBA\xD0\xE8\xD2\xAA {1} "
     "\xD7\xD6\xBD\xDA\xA3\xAC\xD6\xBB\xCA\xA3 {2} \xD7\xD6\xBD\xDA"},
    // "块内偏移 {0x} 处的元素不完整：需要 {1} 字节，只剩 {2} 字节"
    {ProblemCode::EvtxElementCutShort, "an element cut short at chunk offset {0x}",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xD4\xAA\xCB\xD8\xB2\xBB\xCD\xEA\xD5\xFB\xA3\xBA\xD0\xE8\xD2\xAA {1} "
     "\xD7\xD6\xBD\xDA\xA3\xAC\xD6\xBB\xCA\xA3 {2} \xD7\xD6\xBD\xDA"},
    // "块内偏移 {0x} 处的属性不完整：需要 {1} 字节，只剩 {2} 字节"
    {ProblemCode::EvtxAttributeCutShort, "an attribute cut short at chunk offset {0x}",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xCA\xF4\xD0\xD4\xB2\xBB\xCD\xEA\xD5\xFB\xA3\xBA\xD0\xE8\xD2\xAA {1} "
     "\xD7\xD6\xBD\xDA\xA3\xAC\xD6\xBB\xCA\xA3 {2} \xD7\xD6\xBD\xDA"},
    // "块内偏移 {0x} 处的文本不完整：需要 {1} 字节，只剩 {2} 字节"
    {ProblemCode::EvtxTextCutShort, "a text cut short at chunk offset {0x}",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xCE\xC4\xB1\xBE\xB2\xBB\xCD\xEA\xD5\xFB\xA3\xBA\xD0\xE8\xD2\xAA {1} "
     "\xD7\xD6\xBD\xDA\xA3\xAC\xD6\xBB\xCA\xA3 {2} \xD7\xD6\xBD\xDA"},
    // "块内偏移 {0x} 处的文本超出了所在范围：需要 {1} 字节，只剩 {2} 字节"
    {ProblemCode::EvtxTextPastItsEnd, "a text past its end at chunk offset {0x}",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xCE\xC4\xB1\xBE\xB3\xAC\xB3\xF6\xC1\xCB\xCB\xF9\xD4\xDA\xB7\xB6\xCE\xA7\xA3"
     "\xBA\xD0\xE8\xD2\xAA {1} \xD7\xD6\xBD\xDA\xA3\xAC\xD6\xBB\xCA\xA3 {2} \xD7\xD6\xBD\xDA"},
    // "块内偏移 {0x} 处的字符引用不完整：需要 {1} 字节，只剩 {2} 字节"
    {ProblemCode::EvtxCharRefCutShort, "a character reference cut short at chunk offset {0x}",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xD7\xD6\xB7\xFB\xD2\xFD\xD3\xC3\xB2\xBB\xCD\xEA\xD5\xFB\xA3\xBA\xD0\xE8\xD2"
     "\xAA {1} \xD7\xD6\xBD\xDA\xA3\xAC\xD6\xBB\xCA\xA3 {2} \xD7\xD6\xBD\xDA"},
    // "块内偏移 {0x} 处的实体引用不完整：需要 {1} 字节，只剩 {2} 字节"
    {ProblemCode::EvtxReferenceCutShort, "a reference cut short at chunk offset {0x}",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xCA\xB5\xCC\xE5\xD2\xFD\xD3\xC3\xB2\xBB\xCD\xEA\xD5\xFB\xA3\xBA\xD0\xE8\xD2"
     "\xAA {1} \xD7\xD6\xBD\xDA\xA3\xAC\xD6\xBB\xCA\xA3 {2} \xD7\xD6\xBD\xDA"},
    // "块内偏移 {0x} 处的替换项不完整：需要 {1} 字节，只剩 {2} 字节"
    {ProblemCode::EvtxSubstitutionCutShort, "a substitution cut short at chunk offset {0x}",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xCC\xE6\xBB\xBB\xCF\xEE\xB2\xBB\xCD\xEA\xD5\xFB\xA3\xBA\xD0\xE8\xD2\xAA {1} "
     "\xD7\xD6\xBD\xDA\xA3\xAC\xD6\xBB\xCA\xA3 {2} \xD7\xD6\xBD\xDA"},
    // "块内偏移 {0x} 处的模板实例不完整：需要 {1} 字节，只剩 {2} 字节"
    {ProblemCode::EvtxTemplateInstanceCutShort,
     "a template instance cut short at chunk offset {0x}",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xC4\xA3\xB0\xE5\xCA\xB5\xC0\xFD\xB2\xBB\xCD\xEA\xD5\xFB\xA3\xBA\xD0\xE8\xD2"
     "\xAA {1} \xD7\xD6\xBD\xDA\xA3\xAC\xD6\xBB\xCA\xA3 {2} \xD7\xD6\xBD\xDA"},
    // "块内偏移 {0x} 处的模板定义不完整：需要 {1} 字节，只剩 {2} 字节"
    {ProblemCode::EvtxTemplateDefinitionCutShort,
     "a template definition cut short at chunk offset {0x}",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xC4\xA3\xB0\xE5\xB6\xA8\xD2\xE5\xB2\xBB\xCD\xEA\xD5\xFB\xA3\xBA\xD0\xE8\xD2"
     "\xAA {1} \xD7\xD6\xBD\xDA\xA3\xAC\xD6\xBB\xCA\xA3 {2} \xD7\xD6\xBD\xDA"},
    // "块内偏移 {0x} 处的模板取值不完整：需要 {1} 字节，只剩 {2} 字节"
    {ProblemCode::EvtxValuesCutShort, "a template's values cut short at chunk offset {0x}",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xC4\xA3\xB0\xE5\xC8\xA1\xD6\xB5\xB2\xBB\xCD\xEA\xD5\xFB\xA3\xBA\xD0\xE8\xD2"
     "\xAA {1} \xD7\xD6\xBD\xDA\xA3\xAC\xD6\xBB\xCA\xA3 {2} \xD7\xD6\xBD\xDA"},
    // "块内偏移 {0x} 处的元素名超出了所在的块或记录"
    {ProblemCode::EvtxElementNameOutside,
     "an element's name lies outside its chunk at chunk offset {0x}",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xD4\xAA\xCB\xD8\xC3\xFB\xB3\xAC\xB3\xF6\xC1\xCB\xCB\xF9\xD4\xDA\xB5\xC4\xBF"
     "\xE9\xBB\xF2\xBC\xC7\xC2\xBC"},
    // "块内偏移 {0x} 处的属性名超出了所在的块或记录"
    {ProblemCode::EvtxAttributeNameOutside,
     "an attribute's name lies outside its chunk at chunk offset {0x}",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xCA\xF4\xD0\xD4\xC3\xFB\xB3\xAC\xB3\xF6\xC1\xCB\xCB\xF9\xD4\xDA\xB5\xC4\xBF"
     "\xE9\xBB\xF2\xBC\xC7\xC2\xBC"},
    // "块内偏移 {0x} 处的引用名超出了所在的块或记录"
    {ProblemCode::EvtxReferenceNameOutside,
     "a reference's name lies outside its chunk at chunk offset {0x}",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xD2\xFD\xD3\xC3\xC3\xFB\xB3\xAC\xB3\xF6\xC1\xCB\xCB\xF9\xD4\xDA\xB5\xC4\xBF"
     "\xE9\xBB\xF2\xBC\xC7\xC2\xBC"},
    // "块内偏移 {0x} 处的文本不是字符串"
    {ProblemCode::EvtxTextOfNoString, "a text of no string at chunk offset {0x}",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xCE\xC4\xB1\xBE\xB2\xBB\xCA\xC7\xD7\xD6\xB7\xFB\xB4\xAE"},
    // "块内偏移 {0x} 处有模板之外的替换项"
    {ProblemCode::EvtxSubstitutionOutsideTemplate,
     "a substitution outside a template at chunk offset {0x}",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xD3\xD0\xC4\xA3\xB0\xE5\xD6\xAE\xCD\xE2\xB5\xC4\xCC\xE6\xBB\xBB\xCF\xEE"},
    // "块内偏移 {0x} 处有无法识别的标记 {1x}"
    {ProblemCode::EvtxUnexpectedToken, "an unexpected token {1x} at chunk offset {0x}",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xD3\xD0\xCE\xDE\xB7\xA8\xCA\xB6\xB1\xF0\xB5\xC4\xB1\xEA\xBC\xC7 {1x}"},
    // "读到块内偏移 {0x} 处时已超过一条记录可用的 {1} 步"
    {ProblemCode::EvtxTemplateStepsExceeded,
     "more than the steps a record may take at chunk offset {0x}",
     "\xB6\xC1\xB5\xBD\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xCA\xB1\xD2\xD1\xB3\xAC\xB9\xFD\xD2\xBB\xCC\xF5\xBC\xC7\xC2\xBC\xBF\xC9\xD3\xC3\xB5"
     "\xC4 {1} \xB2\xBD"},
    // "块内偏移 {0x} 处的模板定义超出了所在的记录"
    {ProblemCode::EvtxTemplateDefinitionPastRecord, "a template definition runs past its record",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xC4\xA3\xB0\xE5\xB6\xA8\xD2\xE5\xB3\xAC\xB3\xF6\xC1\xCB\xCB\xF9\xD4\xDA\xB5"
     "\xC4\xBC\xC7\xC2\xBC"},
    // "块内偏移 {0x} 处的模板在块外"
    {ProblemCode::EvtxTemplateOutsideChunk, "a template at {0x} lies outside its chunk",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xC4\xA3\xB0\xE5\xD4\xDA\xBF\xE9\xCD\xE2"},
    // "块内偏移 {0x} 处的模板延伸到了块外"
    {ProblemCode::EvtxTemplatePastChunk, "the template at {0x} runs past its chunk",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xC4\xA3\xB0\xE5\xD1\xD3\xC9\xEC\xB5\xBD\xC1\xCB\xBF\xE9\xCD\xE2"},
    // "该块的模板合计超过 {0} 字节"
    {ProblemCode::EvtxTemplatesTooLarge, "the chunk's templates take more than {0} bytes",
     "\xB8\xC3\xBF\xE9\xB5\xC4\xC4\xA3\xB0\xE5\xBA\xCF\xBC\xC6\xB3\xAC\xB9\xFD {0} "
     "\xD7\xD6\xBD\xDA"},
    // "块内偏移 {1x} 处的模板有 {0} 个值，超出了所在的记录"
    {ProblemCode::EvtxValueCountPastRecord,
     "a template of {0} values at chunk offset {1x} runs past its record",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {1x} \xB4\xA6\xB5\xC4\xC4\xA3\xB0\xE5\xD3\xD0 {0} "
     "\xB8\xF6\xD6\xB5\xA3\xAC\xB3\xAC\xB3\xF6\xC1\xCB\xCB\xF9\xD4\xDA\xB5\xC4\xBC\xC7\xC2\xBC"},
    // "块内偏移 {0x} 处的值超出了所在的记录"
    {ProblemCode::EvtxValuePastRecord, "a value at chunk offset {0x} runs past its record",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xD6\xB5\xB3\xAC\xB3\xF6\xC1\xCB\xCB\xF9\xD4\xDA\xB5\xC4\xBC\xC7\xC2\xBC"},
    // "其元素与值的嵌套超过 {0} 层"
    {ProblemCode::EvtxNestedTooDeep, "its elements and values nest more than {0} deep",
     "\xC6\xE4\xD4\xAA\xCB\xD8\xD3\xEB\xD6\xB5\xB5\xC4\xC7\xB6\xCC\xD7\xB3\xAC\xB9\xFD {0} "
     "\xB2\xE3"},
    // "替换项要取序号为 {0} 的值，而其模板实例只有 {1} 个值"
    {ProblemCode::EvtxSubstitutionPastValues,
     "a substitution of value {0} where its template instance has {1}",
     "\xCC\xE6\xBB\xBB\xCF\xEE\xD2\xAA\xC8\xA1\xD0\xF2\xBA\xC5\xCE\xAA {0} "
     "\xB5\xC4\xD6\xB5\xA3\xAC\xB6\xF8\xC6\xE4\xC4\xA3\xB0\xE5\xCA\xB5\xC0\xFD\xD6\xBB\xD3\xD0 {1} "
     "\xB8\xF6\xD6\xB5"},
    // "其二进制内容要超过 {0} 步才能读完"
    {ProblemCode::EvtxTooManySteps, "its binary XML takes more than {0} steps",
     "\xC6\xE4\xB6\xFE\xBD\xF8\xD6\xC6\xC4\xDA\xC8\xDD\xD2\xAA\xB3\xAC\xB9\xFD {0} "
     "\xB2\xBD\xB2\xC5\xC4\xDC\xB6\xC1\xCD\xEA"},
    // "关闭了一个并未打开的元素"
    {ProblemCode::EvtxClosesUnopened, "it closes an element that is not open",
     "\xB9\xD8\xB1\xD5\xC1\xCB\xD2\xBB\xB8\xF6\xB2\xA2\xCE\xB4\xB4\xF2\xBF\xAA\xB5\xC4\xD4\xAA\xCB"
     "\xD8"},
    // "块头的校验和不符："
    {ProblemCode::EvtxChunkHeaderChecksum, "its header checksum fails:",
     "\xBF\xE9\xCD\xB7\xB5\xC4\xD0\xA3\xD1\xE9\xBA\xCD\xB2\xBB\xB7\xFB\xA3\xBA"},
    // "其空闲区的偏移 {0x} 在块外："
    {ProblemCode::EvtxFreeSpaceOutside, "its free space offset {0x} lies outside the chunk:",
     "\xC6\xE4\xBF\xD5\xCF\xD0\xC7\xF8\xB5\xC4\xC6\xAB\xD2\xC6 {0x} "
     "\xD4\xDA\xBF\xE9\xCD\xE2\xA3\xBA"},
    // "其记录的校验和不符："
    {ProblemCode::EvtxRecordsChecksum, "its records checksum fails:",
     "\xC6\xE4\xBC\xC7\xC2\xBC\xB5\xC4\xD0\xA3\xD1\xE9\xBA\xCD\xB2\xBB\xB7\xFB\xA3\xBA"},
    // "块头所记的记录编号从 {0} 倒退到 {1}："
    {ProblemCode::EvtxRecordsNumberedDown, "its header numbers its records from {0} down to {1}:",
     "\xBF\xE9\xCD\xB7\xCB\xF9\xBC\xC7\xB5\xC4\xBC\xC7\xC2\xBC\xB1\xE0\xBA\xC5\xB4\xD3 {0} "
     "\xB5\xB9\xCD\xCB\xB5\xBD {1}\xA3\xBA"},
    // "块内偏移 {0x} 处没有记录"
    {ProblemCode::EvtxNoRecordAt, "no record starts at chunk offset {0x}",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} \xB4\xA6\xC3\xBB\xD3\xD0\xBC\xC7\xC2\xBC"},
    // "块内偏移 {0x} 处的记录自称长 {1} 字节，超出了块中的记录区"
    {ProblemCode::EvtxRecordSizePast,
     "the record at chunk offset {0x} gives its size as {1}, past the chunk's records",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xBC\xC7\xC2\xBC\xD7\xD4\xB3\xC6\xB3\xA4 {1} "
     "\xD7\xD6\xBD\xDA\xA3\xAC\xB3\xAC\xB3\xF6\xC1\xCB\xBF\xE9\xD6\xD0\xB5\xC4\xBC\xC7\xC2\xBC\xC7"
     "\xF8"},
    // "块内偏移 {0x} 处的记录末尾没有重复其长度"
    {ProblemCode::EvtxRecordSizeNotRepeated,
     "the record at chunk offset {0x} does not repeat its size",
     "\xBF\xE9\xC4\xDA\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xBC\xC7\xC2\xBC\xC4\xA9\xCE\xB2\xC3\xBB\xD3\xD0\xD6\xD8\xB8\xB4\xC6\xE4\xB3"
     "\xA4\xB6\xC8"},
    // "不是可读的 .evtx 日志：文件只有 {0} 字节，不足文件头的 {1} 字节"
    {ProblemCode::EvtxHeaderTooShort,
     "not a readable .evtx log: unable to read file header: {0} bytes, less than its {1}-byte "
     "header",
     "\xB2\xBB\xCA\xC7\xBF\xC9\xB6\xC1\xB5\xC4 .evtx "
     "\xC8\xD5\xD6\xBE\xA3\xBA\xCE\xC4\xBC\xFE\xD6\xBB\xD3\xD0 {0} "
     "\xD7\xD6\xBD\xDA\xA3\xAC\xB2\xBB\xD7\xE3\xCE\xC4\xBC\xFE\xCD\xB7\xB5\xC4 {1} "
     "\xD7\xD6\xBD\xDA"},
    // "不是可读的 .evtx 日志：无法读取文件头"
    {ProblemCode::EvtxHeaderUnreadable,
     "not a readable .evtx log: unable to read file header: the file cannot be read",
     "\xB2\xBB\xCA\xC7\xBF\xC9\xB6\xC1\xB5\xC4 .evtx "
     "\xC8\xD5\xD6\xBE\xA3\xBA\xCE\xDE\xB7\xA8\xB6\xC1\xC8\xA1\xCE\xC4\xBC\xFE\xCD\xB7"},
    // "不是可读的 .evtx 日志：文件头没有 .evtx 的签名"
    {ProblemCode::EvtxNoFileSignature,
     "not a readable .evtx log: unable to read file header: no file signature",
     "\xB2\xBB\xCA\xC7\xBF\xC9\xB6\xC1\xB5\xC4 .evtx "
     "\xC8\xD5\xD6\xBE\xA3\xBA\xCE\xC4\xBC\xFE\xCD\xB7\xC3\xBB\xD3\xD0 .evtx "
     "\xB5\xC4\xC7\xA9\xC3\xFB"},
    // ".evtx 日志尚未打开"
    {ProblemCode::EvtxNotOpen, "the .evtx log is not open",
     ".evtx \xC8\xD5\xD6\xBE\xC9\xD0\xCE\xB4\xB4\xF2\xBF\xAA"},
    // "文件头的校验和不符"
    {ProblemCode::EvtxFileHeaderChecksum, "the file header's checksum fails",
     "\xCE\xC4\xBC\xFE\xCD\xB7\xB5\xC4\xD0\xA3\xD1\xE9\xBA\xCD\xB2\xBB\xB7\xFB"},
    // "第 {0} 块（偏移 {1x}）无法读取"
    {ProblemCode::EvtxChunkUnreadable, "chunk {0} at offset {1x} cannot be read",
     "\xB5\xDA {0} \xBF\xE9\xA3\xA8\xC6\xAB\xD2\xC6 {1x}\xA3\xA9\xCE\xDE\xB7\xA8\xB6\xC1\xC8\xA1"},
    // "第 {0} 块（偏移 {1x}）不是有效的块："
    {ProblemCode::EvtxNotAChunk, "chunk {0} at offset {1x} is not a chunk:",
     "\xB5\xDA {0} \xBF\xE9\xA3\xA8\xC6\xAB\xD2\xC6 "
     "{1x}\xA3\xA9\xB2\xBB\xCA\xC7\xD3\xD0\xD0\xA7\xB5\xC4\xBF\xE9\xA3\xBA"},
    // "第 {0} 块（偏移 {1x}）已损坏："
    {ProblemCode::EvtxChunkDamaged, "chunk {0} at offset {1x} is damaged:",
     "\xB5\xDA {0} \xBF\xE9\xA3\xA8\xC6\xAB\xD2\xC6 {1x}\xA3\xA9\xD2\xD1\xCB\xF0\xBB\xB5\xA3\xBA"},
    // "记录 {0} 至 {1} 丢失"
    {ProblemCode::EvtxRecordsLost, "records {0} to {1} lost",
     "\xBC\xC7\xC2\xBC {0} \xD6\xC1 {1} \xB6\xAA\xCA\xA7"},
    // "记录 {0} 丢失"
    {ProblemCode::EvtxRecordLost, "record {0} lost", "\xBC\xC7\xC2\xBC {0} \xB6\xAA\xCA\xA7"},
    // "记录 {0} 之后的记录丢失"
    {ProblemCode::EvtxRecordsAfterLost, "the records after {0} lost",
     "\xBC\xC7\xC2\xBC {0} \xD6\xAE\xBA\xF3\xB5\xC4\xBC\xC7\xC2\xBC\xB6\xAA\xCA\xA7"},
    // "记录 {0} 之前的记录丢失"
    {ProblemCode::EvtxRecordsBeforeLost, "the records before {0} lost",
     "\xBC\xC7\xC2\xBC {0} \xD6\xAE\xC7\xB0\xB5\xC4\xBC\xC7\xC2\xBC\xB6\xAA\xCA\xA7"},
    // "其中的记录全部丢失"
    {ProblemCode::EvtxAllRecordsLost, "its records lost",
     "\xC6\xE4\xD6\xD0\xB5\xC4\xBC\xC7\xC2\xBC\xC8\xAB\xB2\xBF\xB6\xAA\xCA\xA7"},
    // "第 {0} 块（偏移 {1x}）重复了第 {4} 块的记录 {2} 至 {3}"
    {ProblemCode::EvtxChunkRepeats,
     "chunk {0} at offset {1x} repeats records {2} to {3} of chunk {4}",
     "\xB5\xDA {0} \xBF\xE9\xA3\xA8\xC6\xAB\xD2\xC6 {1x}\xA3\xA9\xD6\xD8\xB8\xB4\xC1\xCB\xB5\xDA "
     "{4} \xBF\xE9\xB5\xC4\xBC\xC7\xC2\xBC {2} \xD6\xC1 {3}"},
    // "第 {0} 块（偏移 {1x}）重复了第 {3} 块的记录 {2}"
    {ProblemCode::EvtxChunkRepeatsOne, "chunk {0} at offset {1x} repeats record {2} of chunk {3}",
     "\xB5\xDA {0} \xBF\xE9\xA3\xA8\xC6\xAB\xD2\xC6 {1x}\xA3\xA9\xD6\xD8\xB8\xB4\xC1\xCB\xB5\xDA "
     "{3} \xBF\xE9\xB5\xC4\xBC\xC7\xC2\xBC {2}"},
    // "第 {0} 块（偏移 {1x}）中："
    {ProblemCode::EvtxChunkRecordFault, "chunk {0} at offset {1x}:",
     "\xB5\xDA {0} \xBF\xE9\xA3\xA8\xC6\xAB\xD2\xC6 {1x}\xA3\xA9\xD6\xD0\xA3\xBA"},
    // "记录 {0} 不在第 {1} 块（偏移 {2x}）的记录 {3} 至 {4} 之中"
    {ProblemCode::EvtxRecordOutsideRange,
     "record {0} lies outside the range of chunk {1} at offset {2x}, records {3} to {4}",
     "\xBC\xC7\xC2\xBC {0} \xB2\xBB\xD4\xDA\xB5\xDA {1} \xBF\xE9\xA3\xA8\xC6\xAB\xD2\xC6 "
     "{2x}\xA3\xA9\xB5\xC4\xBC\xC7\xC2\xBC {3} \xD6\xC1 {4} \xD6\xAE\xD6\xD0"},
    // "记录 {0} 不在第 {1} 块（偏移 {2x}）唯一的记录 {3} 之列"
    {ProblemCode::EvtxRecordOutsideRangeOfOne,
     "record {0} lies outside the range of chunk {1} at offset {2x}, record {3}",
     "\xBC\xC7\xC2\xBC {0} \xB2\xBB\xD4\xDA\xB5\xDA {1} \xBF\xE9\xA3\xA8\xC6\xAB\xD2\xC6 "
     "{2x}\xA3\xA9\xCE\xA8\xD2\xBB\xB5\xC4\xBC\xC7\xC2\xBC {3} \xD6\xAE\xC1\xD0"},
    // "第 {2} 块（偏移 {3x}）中缺少记录 {0} 至 {1}"
    {ProblemCode::EvtxRecordsMissing,
     "records {0} to {1} are missing from chunk {2} at offset {3x}",
     "\xB5\xDA {2} \xBF\xE9\xA3\xA8\xC6\xAB\xD2\xC6 "
     "{3x}\xA3\xA9\xD6\xD0\xC8\xB1\xC9\xD9\xBC\xC7\xC2\xBC {0} \xD6\xC1 {1}"},
    // "第 {1} 块（偏移 {2x}）中缺少记录 {0}"
    {ProblemCode::EvtxRecordMissing, "record {0} is missing from chunk {1} at offset {2x}",
     "\xB5\xDA {1} \xBF\xE9\xA3\xA8\xC6\xAB\xD2\xC6 "
     "{2x}\xA3\xA9\xD6\xD0\xC8\xB1\xC9\xD9\xBC\xC7\xC2\xBC {0}"},
    // "文件被截断：文件头记有 {0} 个块，文件中只有 {1} 个完整的块"
    {ProblemCode::EvtxCutShortCounted,
     "the file is cut short: its header counts {0} chunks, it holds {1} whole ones",
     "\xCE\xC4\xBC\xFE\xB1\xBB\xBD\xD8\xB6\xCF\xA3\xBA\xCE\xC4\xBC\xFE\xCD\xB7\xBC\xC7\xD3\xD0 {0} "
     "\xB8\xF6\xBF\xE9\xA3\xAC\xCE\xC4\xBC\xFE\xD6\xD0\xD6\xBB\xD3\xD0 {1} "
     "\xB8\xF6\xCD\xEA\xD5\xFB\xB5\xC4\xBF\xE9"},
    // "文件被截断：结束在第 {1} 块（偏移 {2x}）的第 {0} 字节处"
    {ProblemCode::EvtxCutShortInside,
     "the file is cut short: it ends {0} bytes into chunk {1} at offset {2x}",
     "\xCE\xC4\xBC\xFE\xB1\xBB\xBD\xD8\xB6\xCF\xA3\xBA\xBD\xE1\xCA\xF8\xD4\xDA\xB5\xDA {1} "
     "\xBF\xE9\xA3\xA8\xC6\xAB\xD2\xC6 {2x}\xA3\xA9\xB5\xC4\xB5\xDA {0} \xD7\xD6\xBD\xDA\xB4\xA6"},
    // "记录 {0} 至 {1} 随被截断的第 {2} 块（偏移 {3x}）丢失"
    {ProblemCode::EvtxCutChunkRecordsLost,
     "records {0} to {1} lost with chunk {2} at offset {3x}, cut short",
     "\xBC\xC7\xC2\xBC {0} \xD6\xC1 {1} \xCB\xE6\xB1\xBB\xBD\xD8\xB6\xCF\xB5\xC4\xB5\xDA {2} "
     "\xBF\xE9\xA3\xA8\xC6\xAB\xD2\xC6 {3x}\xA3\xA9\xB6\xAA\xCA\xA7"},
    // "记录 {0} 随被截断的第 {1} 块（偏移 {2x}）丢失"
    {ProblemCode::EvtxCutChunkRecordLost,
     "record {0} lost with chunk {1} at offset {2x}, cut short",
     "\xBC\xC7\xC2\xBC {0} \xCB\xE6\xB1\xBB\xBD\xD8\xB6\xCF\xB5\xC4\xB5\xDA {1} "
     "\xBF\xE9\xA3\xA8\xC6\xAB\xD2\xC6 {2x}\xA3\xA9\xB6\xAA\xCA\xA7"},
    // "记录 {0} 至 {1} 随被截断的第 {2} 块（偏移 {3x}）丢失，文件头在其后所记的 {4}
    // 个块中的记录也一并丢失"
    {ProblemCode::EvtxCutChunkRecordsLostAndMore,
     "records {0} to {1} lost with chunk {2} at offset {3x}, cut short, and those of the {4} "
     "chunks the header counts after it",
     "\xBC\xC7\xC2\xBC {0} \xD6\xC1 {1} \xCB\xE6\xB1\xBB\xBD\xD8\xB6\xCF\xB5\xC4\xB5\xDA {2} "
     "\xBF\xE9\xA3\xA8\xC6\xAB\xD2\xC6 "
     "{3x}"
     "\xA3\xA9\xB6\xAA\xCA\xA7\xA3\xAC\xCE\xC4\xBC\xFE\xCD\xB7\xD4\xDA\xC6\xE4\xBA\xF3\xCB\xF9\xBC"
     "\xC7\xB5\xC4 {4} "
     "\xB8\xF6\xBF\xE9\xD6\xD0\xB5\xC4\xBC\xC7\xC2\xBC\xD2\xB2\xD2\xBB\xB2\xA2\xB6\xAA\xCA\xA7"},
    // "记录 {0} 随被截断的第 {1} 块（偏移 {2x}）丢失，文件头在其后所记的 {3}
    // 个块中的记录也一并丢失"
    {ProblemCode::EvtxCutChunkRecordLostAndMore,
     "record {0} lost with chunk {1} at offset {2x}, cut short, and those of the {3} chunks the "
     "header counts after it",
     "\xBC\xC7\xC2\xBC {0} \xCB\xE6\xB1\xBB\xBD\xD8\xB6\xCF\xB5\xC4\xB5\xDA {1} "
     "\xBF\xE9\xA3\xA8\xC6\xAB\xD2\xC6 "
     "{2x}"
     "\xA3\xA9\xB6\xAA\xCA\xA7\xA3\xAC\xCE\xC4\xBC\xFE\xCD\xB7\xD4\xDA\xC6\xE4\xBA\xF3\xCB\xF9\xBC"
     "\xC7\xB5\xC4 {3} "
     "\xB8\xF6\xBF\xE9\xD6\xD0\xB5\xC4\xBC\xC7\xC2\xBC\xD2\xB2\xD2\xBB\xB2\xA2\xB6\xAA\xCA\xA7"},
    // "记录 {0}（偏移 {1x}）无法解析："
    {ProblemCode::EvtxRecordDoesNotParse, "record {0} at offset {1x} does not parse:",
     "\xBC\xC7\xC2\xBC {0}\xA3\xA8\xC6\xAB\xD2\xC6 "
     "{1x}\xA3\xA9\xCE\xDE\xB7\xA8\xBD\xE2\xCE\xF6\xA3\xBA"},
    // "有 {0} 条记录无法解析，第一条是记录 {1}（偏移 {2x}）："
    {ProblemCode::EvtxRecordsDoNotParse,
     "{0} records do not parse, the first record {1} at offset {2x} does not parse:",
     "\xD3\xD0 {0} "
     "\xCC\xF5\xBC\xC7\xC2\xBC\xCE\xDE\xB7\xA8\xBD\xE2\xCE\xF6\xA3\xAC\xB5\xDA\xD2\xBB\xCC\xF5\xCA"
     "\xC7\xBC\xC7\xC2\xBC {1}\xA3\xA8\xC6\xAB\xD2\xC6 {2x}\xA3\xA9\xA3\xBA"},
    // "有 {0} 条开机、关机或用户的记录被略去：它们没有记录编号，或时间不在 1970 年至 2106 年之间"
    {ProblemCode::EvtxRecordsLeftOut,
     "{0} records of boots, shutdowns or users were left out: they have no record number or no "
     "time from 1970 to 2106",
     "\xD3\xD0 {0} "
     "\xCC\xF5\xBF\xAA\xBB\xFA\xA1\xA2\xB9\xD8\xBB\xFA\xBB\xF2\xD3\xC3\xBB\xA7\xB5\xC4\xBC\xC7\xC2"
     "\xBC\xB1\xBB\xC2\xD4\xC8\xA5\xA3\xBA\xCB\xFC\xC3\xC7\xC3\xBB\xD3\xD0\xBC\xC7\xC2\xBC\xB1\xE0"
     "\xBA\xC5\xA3\xAC\xBB\xF2\xCA\xB1\xBC\xE4\xB2\xBB\xD4\xDA 1970 \xC4\xEA\xD6\xC1 2106 "
     "\xC4\xEA\xD6\xAE\xBC\xE4"},
    // "另有 {0} 处损坏未列出"
    {ProblemCode::EvtxMoreFaults, "and {0} faults more",
     "\xC1\xED\xD3\xD0 {0} \xB4\xA6\xCB\xF0\xBB\xB5\xCE\xB4\xC1\xD0\xB3\xF6"},
    // "偏移 {0x} 处的文件头或块头不完整：需要 {1} 字节，只剩 {2} 字节"
    {ProblemCode::EvtxHeaderFieldCutShort, "a header cut short at offset {0x}",
     "\xC6\xAB\xD2\xC6 {0x} "
     "\xB4\xA6\xB5\xC4\xCE\xC4\xBC\xFE\xCD\xB7\xBB\xF2\xBF\xE9\xCD\xB7\xB2\xBB\xCD\xEA\xD5\xFB\xA3"
     "\xBA\xD0\xE8\xD2\xAA {1} \xD7\xD6\xBD\xDA\xA3\xAC\xD6\xBB\xCA\xA3 {2} \xD7\xD6\xBD\xDA"},
};

// Runs at compile time and proves that indexing kSentences by a code gives that code's row. The
// size of the array is deduced from its rows, so a forgotten row makes the array shorter instead
// of leaving an empty entry, and the count shows it.
constexpr bool EveryCodeHasBothSentences() {
    // Compares the count first, because the loop below sees only rows that exist: a missing last
    // row would leave the others in their right places and pass unnoticed.
    if (std::size(kSentences) != static_cast<std::size_t>(ProblemCode::kCount)) return false;
    for (std::size_t i = 0; i < std::size(kSentences); ++i) {
        const ProblemSentence& row = kSentences[i];
        // Catches rows that are all present but out of order. With the rows of codes 3 and 4
        // swapped the count is still right, but at i = 3 the row holds code 4 and the check fails.
        if (static_cast<std::size_t>(row.code) != i) return false;
        // The null test has to come before the dereference. A row written with too few
        // initialisers gets null pointers for the rest, and reading through one is not allowed in
        // a constant expression.
        if (row.english == nullptr || *row.english == '\0') return false;
        if (row.chinese == nullptr || *row.chinese == '\0') return false;
    }
    return true;
}
// A new ProblemCode therefore needs its row in the same change, at the same position as in the
// enumeration, or the build stops here.
static_assert(EveryCodeHasBothSentences(),
              "every problem code has its row, in the order of ProblemCode, with both sentences");

/// True when code's sentences end with a colon: the problem after it is its cause, or what it
/// loses, and follows it in the same sentence.
constexpr bool LeadsIntoNext(ProblemCode code) {
    // The cast makes any value outside the table, including kCount itself, fail the range test
    // below, so such a code simply does not lead.
    const auto index = static_cast<std::size_t>(code);
    if (index >= std::size(kSentences)) return false;
    // The English sentence decides for both languages, which is why callers need not say which
    // language they print; ColonsAgree makes that valid for the Chinese one.
    const std::string_view english = kSentences[index].english;
    // "chunk {0} at offset {1x} is damaged:" leads into the next problem, while "record {0} lost"
    // does not. "not a readable .evtx log: unable to read file header: no file signature" does not
    // either, since its colons are not at the end.
    return english.ends_with(':');
}

// Checks at compile time that each row ends with a colon in both languages or in neither.
// ProblemsText leaves out the separator on the word of the English text alone, so a Chinese
// sentence without its colon would run straight into the next one with nothing between them.
constexpr bool ColonsAgree() {
    // Looks each row up again through its code, which gives the same row only because the
    // assertion on the order of the table has already held.
    for (const ProblemSentence& row : kSentences) {
        // "："
        if (LeadsIntoNext(row.code) != std::string_view(row.chinese).ends_with("\xA3\xBA")) {
            // One differing row is enough to stop the build. The Chinese side is compared with the
            // two bytes of the full-width colon, so an ASCII colon at the end of a Chinese
            // sentence counts as a mismatch too.
            return false;
        }
    }
    return true;
}
static_assert(ColonsAgree(),
              "a sentence that leads into the next ends with a colon in both languages");

// One system error with its text in both languages. The texts are put into a sentence as they are
// and are not searched for placeholders, so a brace in one would be printed literally.
struct ErrnoSentence {
    // Holds the errno macro's value on the platform being built for, so the same row matches
    // although the numbers behind some of these names differ between systems.
    int error;
    const char* english;
    const char* chinese;
};

// Searched from the top by value, so unlike kSentences its rows may stand in any order and need
// not cover every error. A new row needs both texts, because the chosen pointer is turned into a
// std::string without a null test. EMFILE and ENFILE are separate errors that share one wording on
// purpose in both languages.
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
    // Undoes the widening done in SystemErrorProblem by going back through the signed 64-bit type.
    // A stored 0xFFFFFFFFFFFFFFFF becomes -1 again and, having no row, reads "error -1" instead of
    // a twenty-digit number. Zero has no row either and reads "error 0".
    const auto error = static_cast<int>(static_cast<int64_t>(number));
    for (const ErrnoSentence& row : kErrnoSentences) {
        // The first match ends the search; a number that matches no row falls through to the
        // numbered text below, so the result is never empty.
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
    // Has to be tested before the digits are read. "n" has no digits, so the code below would take
    // it for place 0 with an unknown kind and print the first number in place of the name.
    if (hole == "n") return problem.name;
    std::size_t place = 0, at = 0;
    // Reads the leading decimal digits as the place and leaves at on the first character after
    // them. "1x" gives place 1 and at 1; "12x" would give 1, then 1 * 10 + 2 = 12, and at 2.
    // Without any digit the place stays 0.
    while (at < hole.size() && hole[at] >= '0' && hole[at] <= '9') {
        place = place * 10 + static_cast<std::size_t>(hole[at++] - '0');
    }
    // Place is counted from zero, so with two numbers the places 0 and 1 are valid and 2 is not. A
    // missing number leaves a gap while the rest of the sentence is still printed. The test also
    // keeps the index on the next line within bounds.
    if (place >= problem.numbers.size()) return {};
    const uint64_t number = problem.numbers[place];
    // What follows the digits selects the format. When the digits fill the whole placeholder, at
    // equals its size and substr gives an empty view, which leads to the plain decimal form at the
    // end.
    const std::string_view kind = hole.substr(at);
    if (kind == "x") return Hex(number);
    // Passes the language on, so that the system error's wording matches the sentence around it:
    // number 0 holding ENOENT turns "cannot open: {0e}" into "cannot open: No such file or
    // directory".
    if (kind == "e") return SystemErrorText(number, language);
    // Takes the empty kind and any kind not handled above. The value is printed as unsigned, so a
    // negative error number reads properly only through the "e" kind.
    return std::to_string(number);
}

}  // namespace

// Copies the sentence from left to right into a new string and swaps each placeholder for its text
// on the way. Filled's result goes to the output only and is never scanned again, so braces in a
// name stay as they are. Placeholders go by number, not by order of appearance: EvtxChunkRepeats
// takes {4} last in English but before {2} and {3} in Chinese, from the same list of numbers.
std::string ProblemText(const ReadProblem& problem, ProblemLanguage language) {
    const auto index = static_cast<std::size_t>(problem.code);
    // A code without a row gives an empty string rather than an error; the test must come before
    // the table is indexed.
    if (index >= std::size(kSentences)) return {};
    std::string_view sentence = language == ProblemLanguage::English ? kSentences[index].english
                                                                     : kSentences[index].chinese;
    std::string text;
    // The loop header has no step of its own: each branch moves at forward itself, by two bytes,
    // by one byte or to just after a closing brace. A new branch must do the same or the loop
    // never ends.
    for (std::size_t at = 0; at < sentence.size();) {
        // A byte of 0x81 or more leads a two-byte character of code page 936, whose second
        // byte may be a brace.
        if (static_cast<unsigned char>(sentence[at]) >= 0x81 && at + 1 < sentence.size()) {
            // Taking both bytes at once keeps at on the start of a character. The Chinese for
            // CannotOpen ends its words with the bytes A3 BA directly before "{0e}". Stepping by
            // one byte would land on BA, take it for a lead byte, copy it together with the brace
            // and leave "0e}" in the text as plain characters. A lead byte at the very end has no
            // partner and is copied alone further down.
            text.append(sentence.substr(at, 2));
            at += 2;
            continue;
        }
        // npos stands for two cases here, an ordinary character and an opening brace that is never
        // closed. Both are copied as a single character, so an unclosed brace shows up in the text
        // instead of swallowing the rest of the sentence.
        const std::size_t close = sentence[at] == '{' ? sentence.find('}', at) : sentence.npos;
        if (close == std::string_view::npos) {
            text += sentence[at++];
            continue;
        }
        // Passes only what stands between the braces. In "cannot open: {0e}" the opening brace is
        // at 13 and the closing one at 16, so the piece starts at 14 with length 16 - 13 - 1 = 2,
        // which is "0e"; at then becomes 17, the end of the sentence.
        text += Filled(sentence.substr(at + 1, close - at - 1), problem, language);
        at = close + 1;
    }
    return text;
}

// Joins the problems in the order given, so a problem that ends with a colon must be followed
// directly by its cause or its loss. Damage to chunk 3 at offset 0x31000, a failed records
// checksum, lost records 10 to 20 and two more faults read "chunk 3 at offset 0x31000 is damaged:
// its records checksum fails: records 10 to 20 lost; and 2 faults more". An empty list gives an
// empty string.
std::string ProblemsText(std::span<const ReadProblem> problems, ProblemLanguage language) {
    // "；"
    const char* separator = language == ProblemLanguage::English ? "; " : "\xA3\xBB";
    std::string text;
    // Tells whether the problem before the current one ended with a colon. It starts as false, but
    // the first problem gets nothing in front of it in any case, as the text is still empty then.
    bool leads = false;
    for (const ReadProblem& problem : problems) {
        // After a colon English needs a space, while Chinese gets nothing because its full-width
        // colon already fills the room. Everywhere else the separator goes in. Testing the text
        // rather than a counter means nothing is put in front until something has been written.
        if (!text.empty())
            text += leads ? (language == ProblemLanguage::English ? " " : "") : separator;
        text += ProblemText(problem, language);
        // Set only after the text has been added, so that it describes this problem when the next
        // one is joined. Setting it earlier would make a problem's own colon decide what stands
        // before it.
        leads = LeadsIntoNext(problem.code);
    }
    return text;
}

// Builds a problem whose only number is the system error, at place 0, where CannotOpen and
// CannotWrite expect it with {0e}. Given a code whose sentence uses {0} or {0x}, the same number
// would be printed as a plain count or offset.
ReadProblem SystemErrorProblem(ProblemCode code, int error, std::string file) {
    // Widens through the signed 64-bit type so that the sign survives in an unsigned field: 2
    // stays 2 and -1 becomes 0xFFFFFFFFFFFFFFFF, which SystemErrorText turns back into -1. The
    // file argument is taken by value and moved, so a caller that passes a temporary pays for no
    // copy.
    return {code, {static_cast<uint64_t>(static_cast<int64_t>(error))}, {}, std::move(file)};
}
