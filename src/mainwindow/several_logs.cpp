/*
 * Gathers the logs under the paths, groups them by computer and fills in each computer's session
 * count and hours in parallel.
 */
#include "mainwindow/several_logs.h"

#include <memory>

#include "history/time/local_clock.h"
#include "refresh/vantor_texts.h"
#include "report/computer_summary.h"
#include "shared/computer_name.h"
#include "shared/parallel_for.h"

SeveralLogs ReadSeveralLogs(const std::vector<std::string>& paths, LocalTimeRule localTime) {
    const GatheredLogs gathered = GatherLogs(paths);
    SeveralLogs several;
    several.logs = gathered.files.size();
    several.skipped = gathered.skipped;
    for (ComputerLogs& logs : GroupByComputer(gathered.files, ThisComputerName(), 0)) {
        several.computers.push_back({std::move(logs), 0, 0});
    }
    // The vector has its full size before the threads start, and each call writes only the element
    // of its own index, so no lock is needed.
    ForEachInParallel(several.computers.size(), 0, [&](std::size_t i) {
        ChosenComputer& computer = several.computers[i];
        ReadProblem problem;
        const std::unique_ptr<EventSource> source = MakeComputerLog(computer.logs, problem);
        // A computer whose source cannot be made stays in the list with both figures at 0.
        if (!source) return;
        ComputerSummary summary;
        ReadComputerSummary(*source, localTime, DefaultVantorTexts(), RegionalTimeSeparator(),
                            LogOrigin::Saved, {}, summary);
        computer.sessions = summary.sessions;
        computer.totalHours = summary.totalHours;
    });
    return several;
}
