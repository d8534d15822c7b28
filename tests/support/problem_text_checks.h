#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "history/logs/read_problem.h"
#include "shared/text_encoding.h"

/// problems as vantor-report says them, for the checks that compare its sentences.
inline std::string EnglishText(std::span<const ReadProblem> problems) {
    return ProblemsText(problems, ProblemLanguage::English);
}
inline std::string EnglishText(const ReadProblem& problem) {
    return ProblemText(problem, ProblemLanguage::English);
}

/// A failed check shows a problem in English.
inline std::ostream& operator<<(std::ostream& out, const ReadProblem& problem) {
    return out << EnglishText(problem);
}
inline std::ostream& operator<<(std::ostream& out, const ReadProblems& problems) {
    return out << EnglishText(problems);
}

/// Whether the Chinese of problems says them in words a user reads: no ASCII letter but in hex
/// offsets, the names of logs and formats the window keeps as they are, and the problems' own
/// names.
inline testing::AssertionResult ReadsAsChinese(std::span<const ReadProblem> problems) {
    static const std::regex kHex("0x[0-9A-F]+");
    std::string text =
        std::regex_replace(Cp936ToUtf8(ProblemsText(problems, ProblemLanguage::Chinese)), kHex, "");
    std::vector<std::string> allowed = {"Windows", "wtmpdb", "wtmp", "systemd",
                                        "SQLite",  ".evtx",  ".evt"};
    for (const ReadProblem& problem : problems) allowed.push_back(problem.name);
    for (const std::string& word : allowed) {
        for (std::size_t at; !word.empty() && (at = text.find(word)) != std::string::npos;) {
            text.erase(at, word.size());
        }
    }
    const auto letter = std::find_if(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    if (letter == text.end()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "an English word in \"" << text << "\"";
}

/// The Chinese of each kind of problem seen (its codes), to check that different kinds of
/// damage read differently.
class ChineseByKind {
  public:
    void Add(std::span<const ReadProblem> problems) {
        std::vector<ProblemCode> kind;
        for (const ReadProblem& problem : problems) kind.push_back(problem.code);
        kinds_[ProblemsText(problems, ProblemLanguage::Chinese)].insert(kind);
    }
    /// Success when no Chinese text stands for two kinds.
    testing::AssertionResult Distinct() const {
        for (const auto& [text, kinds] : kinds_) {
            if (kinds.size() > 1) {
                return testing::AssertionFailure()
                       << kinds.size() << " kinds read \"" << Cp936ToUtf8(text) << "\"";
            }
        }
        return testing::AssertionSuccess();
    }

  private:
    std::map<std::string, std::set<std::vector<ProblemCode>>> kinds_;
};
