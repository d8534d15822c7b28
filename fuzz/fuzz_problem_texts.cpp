// A problem's sentences for any code, numbers and name: every one renders, the Chinese decodes
// whole as code page 936 whatever bytes the name holds, and neither grows beyond its sentence,
// its numbers and its name; two of them join as their sentences say.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "history/logs/read_problem.h"
#include "shared/text_encoding.h"

namespace {

// The input: a code (2 bytes, one past the last too), a count of numbers (1 byte, at most 4),
// the numbers (8 bytes each), then the name.
constexpr std::size_t kMostNumbers = 4;
// Longer than any sentence with its numbers written out, a system error's sentence among them.
constexpr std::size_t kMostFixedBytes = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    ReadProblem problem;
    const auto code = static_cast<uint16_t>((data[0] | data[1] << 8) %
                                            (static_cast<uint16_t>(ProblemCode::kCount) + 1));
    problem.code = static_cast<ProblemCode>(code);
    std::size_t at = 3;
    for (std::size_t i = 0; i < data[2] % (kMostNumbers + 1) && at + 8 <= size; ++i, at += 8) {
        uint64_t number = 0;
        std::memcpy(&number, data + at, sizeof number);
        problem.numbers.push_back(number);
    }
    problem.name.assign(reinterpret_cast<const char*>(data + at), size - at);

    const std::string english = ProblemText(problem, ProblemLanguage::English);
    const std::string chinese = ProblemText(problem, ProblemLanguage::Chinese);
    Check(english.size() <= kMostFixedBytes + problem.name.size());
    Check(chinese.size() <= kMostFixedBytes + 2 * problem.name.size());
    Check(Cp936ToUtf8(chinese).find("\xEF\xBF\xBD") == std::string::npos);
    // Two problems are joined by "；", or follow one another where the first leads into its
    // cause.
    const ReadProblems twice = {problem, problem};
    const std::size_t joined = ProblemsText(twice, ProblemLanguage::Chinese).size();
    Check(joined == 2 * chinese.size() || joined == 2 * chinese.size() + 2);
    return 0;
}
