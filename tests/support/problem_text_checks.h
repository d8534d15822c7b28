#pragma once

#include <ostream>
#include <span>
#include <string>

#include "history/logs/read_problem.h"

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
