#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "refresh/session_rows.h"

struct RefreshEnd;

/// What a report prints of one Refresh once the log has been read (the sessions and the chart
/// are written while it is read): whether it was read whole, the user column and the figures;
/// every text in UTF-8.
struct ReportDocument {
    /// One session as the report prints it.
    struct Session {
        SessionMarker marker = SessionMarker::Normal;
        std::string boot, shutdown, runTime, user, status;
        int64_t runSeconds = 0;
    };

    bool complete = true;
    bool userColumnVisible = true;
    int32_t records = 0, days = 0;
    int64_t totalHours = 0, averageHours = 0;
    std::array<std::string, 4> panes;
};

/// Decodes list rows for printing one at a time: run times and statuses from code page 936,
/// user names by UserNameToUtf8. A status is one of a few texts, so each is decoded once.
/// Decoding into the same session again reuses its room.
class SessionDecoder {
  public:
    void operator()(const SessionRow& row, int64_t runSeconds, ReportDocument::Session& into);

  private:
    std::map<std::string, std::string, std::less<>> statuses_;
};

/// Decodes the end of a Refresh for printing: the captions from code page 936.
ReportDocument MakeReportDocument(const RefreshEnd& end);
