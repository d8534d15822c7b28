#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "mainwindow/logic/refresh_pipeline.h"

/// One Refresh as the report prints it, every text in UTF-8.
struct ReportDocument {
    struct Session {
        int marker = 0;
        std::string boot, shutdown, runTime, user, status;
        int64_t runSeconds = 0;
    };
    struct Bar {
        std::string label;
        double hours = 0;
    };

    std::string sourceKind, sourcePath;
    int32_t offsetMinutes = 0;
    bool complete = true;
    std::vector<Session> sessions;  ///< newest first, as the list shows them
    bool userColumnVisible = true;
    std::vector<Bar> chart;  ///< oldest first
    int32_t records = 0, days = 0;
    int64_t totalHours = 0, averageHours = 0;
    std::array<std::string, 4> panes;
};

/// Decodes list rows for printing one at a time, as MakeReportDocument does: run times and
/// statuses from code page 936, user names from the local 8-bit encoding. A status is one of a
/// few texts, so each is decoded once. Decoding into the same session again reuses its room.
class SessionDecoder {
  public:
    void operator()(const SessionRow& row, int64_t runSeconds, ReportDocument::Session& into);

  private:
    std::map<std::string, std::string, std::less<>> statuses_;
};

/// Decodes a Refresh for printing: program texts from code page 936, user names from the local
/// 8-bit encoding.
ReportDocument MakeReportDocument(const RefreshResult& refresh, const TSessionList& history,
                                  std::string sourceKind, std::string sourcePath,
                                  int32_t offsetMinutes);
