/*
 * Builds the JSON of one session by appending to a string that the caller owns, so nothing is held
 * here between calls. The cells of the list come first, decoded by the same RowDecoder the caller
 * passes for each row; the raw figures and instants follow. Where this code finds a value missing,
 * it still writes the key, with null, so that a reader meets the same keys whichever session it
 * looks at.
 */
#include "report/session_json.h"

#include <optional>
#include <string_view>

#include "history/time/date_time.h"
#include "refresh/session_columns.h"
#include "report/json_text.h"
#include "report/session_end_fields.h"
#include "report/session_instants.h"

namespace {

// status_key's value of a completed record's status; null for a text none of the statuses has.
std::optional<std::string_view> StatusKey(const std::string& status, const VantorTexts& texts) {
    // Each entry pairs a pointer to a member of VantorTexts with a key, so the comparison is with
    // the texts the caller works with. Should two texts be equal, the earlier entry wins.
    for (const auto& [text, key] : kStatusKeys) {
        if (texts.*text == status) return key;
    }
    return std::nullopt;
}

void AppendInstantJson(std::string& text, std::string_view isoKey, std::string_view utcKey,
                       TDateTime local, int32_t offsetSeconds) {
    // One test decides for both keys: they hold the same instant, so either both have a value or
    // both are null.
    const bool set = IsTimeSet(local);
    AppendJsonKey(text, isoKey);
    if (set) {
        text += '"';
        AppendIsoDateTime(text, local, offsetSeconds);
        text += '"';
    } else {
        AppendJsonNull(text);
    }
    AppendJsonKey(text, utcKey);
    if (set) {
        AppendJsonNumber(text, UnixSeconds(local, offsetSeconds));
    } else {
        AppendJsonNull(text);
    }
}

}  // namespace

void AppendSessionJson(std::string& text, const TVantorData& record, const SessionRow& row,
                       RowDecoder& decode, const VantorTexts& texts, bool first) {
    for (std::size_t c = 0; c < kSessionColumns.size(); ++c) {
        // With first false, even column 0 is written as a key that follows others.
        AppendJsonKey(text, kSessionColumns[c].key, first && c == 0);
        if (kSessionColumns[c].text == ColumnText::Marker) {
            AppendJsonNumber(text, int64_t{static_cast<int>(row.marker)});
        } else {
            AppendJsonString(text, decode(row, c));
        }
    }
    AppendJsonKey(text, kRunSecondsKey);
    // RunSeconds is withheld for such a row; clock_set_back, written further down, tells the
    // reader why it is null.
    if (row.clockSetBack) {
        AppendJsonNull(text);
    } else {
        AppendJsonNumber(text, record.RunSeconds);
    }
    AppendEndFieldsJson(text, record);
    AppendInstantJson(text, kBootIsoKey, kBootUtcKey, record.BootTime, record.BootOffsetSeconds);
    AppendInstantJson(text, kShutdownIsoKey, kShutdownUtcKey, record.ShutdownTime,
                      record.ShutdownOffsetSeconds);
    AppendJsonKey(text, kStatusKeyKey);
    if (const auto key = StatusKey(record.Status, texts)) {
        AppendJsonString(text, *key);
    } else {
        AppendJsonNull(text);
    }
    AppendJsonKey(text, kClockSetBackKey);
    AppendJsonBool(text, row.clockSetBack);
    AppendJsonKey(text, kOffSecondsKey);
    // An off time of zero is a value and is written as 0; only an absent one gives null.
    if (row.offSeconds) {
        AppendJsonNumber(text, *row.offSeconds);
    } else {
        AppendJsonNull(text);
    }
}
