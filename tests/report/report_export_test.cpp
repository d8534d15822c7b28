// The window's export through the report's formats: a log that outgrew memory is no export.
#include "report/report_export.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "support/scratch_file.h"
#include "support/scripted_source.h"

namespace {

/// Gives its records up to throwAt, then throws std::bad_alloc.
class ExhaustedSource : public ScriptedSource {
  public:
    ExhaustedSource(std::vector<Entry> entries, int throwAt)
        : ScriptedSource(std::move(entries)), throwAt_(throwAt) {}
    ReadStatus ReadOlder(LogEvent& record) override {
        // The count is compared before it is raised, so throwAt 1 lets the first call through and
        // throws on the second, before the base class is asked for that record.
        if (reads_++ == throwAt_) throw std::bad_alloc();
        return ScriptedSource::ReadOlder(record);
    }

  private:
    int throwAt_, reads_ = 0;
};

TEST(ReportExport, FailsWithOutOfMemoryWhenMemoryRunsOutWhileTheLogIsRead) {
    // Two records, the later one first and an hour apart, so a throwAt of 1 strikes after one
    // record has already been read.
    const std::vector<ScriptedSource::Entry> log = {{6006, 1700003600, ""}, {6005, 1700000000, ""}};
    const struct {
        const char* what;
        int throwAt;  ///< past the records: never
        bool exported;
        ReadProblems problems;
    } cases[] = {
        {"read whole", 3, true, {}},
        {"memory runs out at the second record", 1, false, {{ProblemCode::OutOfMemory}}},
    };
    for (const auto& c : cases) {
        for (const ReportKind kind : {ReportKind::Csv, ReportKind::Json}) {
            SCOPED_TRACE(c.what);
            // Made anew for each format, as reads_ would otherwise carry on from the export
            // before.
            ExhaustedSource source(log, c.throwAt);
            const ScratchFile file("export.out");
            const ReportInput input{
                source, LocalTimeRule::Fixed(0), 0,          DefaultVantorTexts(),
                ':',    LogOrigin::Saved,        "scripted", {},
                {}};
            ReadProblems problems;
            // Running out of memory has to come back as false with a problem in the list; an
            // exception that left ExportReport would fail the test.
            EXPECT_EQ(ExportReport(input, kind, file.path(), problems), c.exported);
            EXPECT_EQ(problems, c.problems);
        }
    }
}

}  // namespace
