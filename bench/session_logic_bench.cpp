// What a Refresh does after the scan: the list rows, the chart points (per session and per day)
// and the four figures.
#include <benchmark/benchmark.h>

#include "refresh/chart_points.h"
#include "refresh/day_points.h"
#include "refresh/session_rows.h"
#include "refresh/summary_figures.h"
#include "synthetic_history.h"

namespace {

void SessionCounts(benchmark::internal::Benchmark* b) {
    b->ArgName("sessions")->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
}

void BM_CompleteSessions(benchmark::State& state) {
    // After its first run the history has no trailing empty record, so every run does the same.
    TSessionList history = MakeSyntheticHistory(static_cast<std::size_t>(state.range(0)), 1);
    for (auto _ : state) {
        const SessionListFill fill = CompleteSessions(history, DefaultVantorTexts(), ':');
        benchmark::DoNotOptimize(fill.totalSeconds);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CompleteSessions)->Apply(SessionCounts);

void BM_ComputeSummary(benchmark::State& state) {
    TSessionList history = MakeSyntheticHistory(static_cast<std::size_t>(state.range(0)), 1);
    const int64_t total = CompleteSessions(history, DefaultVantorTexts(), ':').totalSeconds;
    for (auto _ : state) {
        const SummaryFigures figures = ComputeSummary(history, total, DefaultVantorTexts());
        benchmark::DoNotOptimize(figures.days);
    }
}
BENCHMARK(BM_ComputeSummary)->ArgName("sessions")->Arg(1'000)->Arg(10'000)->Arg(100'000);

void BM_RunTimeChartPoints(benchmark::State& state) {
    TSessionList history = MakeSyntheticHistory(static_cast<std::size_t>(state.range(0)), 1);
    CompleteSessions(history, DefaultVantorTexts(), ':');
    for (auto _ : state) {
        const std::vector<ChartPoint> points = RunTimeChartPoints(history);
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RunTimeChartPoints)->Apply(SessionCounts);

// The per-day chart: every session split at midnight by this computer's zone rule, then the
// bars of the days.
void BM_DayChartPoints(benchmark::State& state) {
    TSessionList history = MakeSyntheticHistory(static_cast<std::size_t>(state.range(0)), 1);
    CompleteSessions(history, DefaultVantorTexts(), ':');
    for (auto _ : state) {
        const std::vector<ChartPoint> points =
            PeriodChartPoints(DayPoints(history, LocalTimeRule::ThisComputer()), ChartPeriod::Day,
                              DefaultVantorTexts());
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DayChartPoints)->Apply(SessionCounts);

}  // namespace
