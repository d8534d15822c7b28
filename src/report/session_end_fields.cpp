/*
 * Adds a completed session's end, shutdown detail, users and clock change to a report line, either
 * as JSON members or as CSV fields. The functions only append, each item led by its comma, so the
 * caller must already have written something before them. JSON keeps the detail and users as
 * nested values, while CSV flattens them into joined texts.
 */
#include "report/session_end_fields.h"

#include "refresh/awake_stretches.h"
#include "refresh/session_columns.h"
#include "refresh/user_time.h"
#include "report/csv_field.h"
#include "report/json_text.h"
#include "shared/text_encoding.h"

namespace {

// Each entry of kShutdownDetailKeys pairs a key with a pointer to a member, so a new entry there
// is printed without a change here. An absent detail becomes null, not an empty object.
void AppendDetailJson(std::string& text, const HeldDetail& detail) {
    if (!detail) {
        AppendJsonNull(text);
        return;
    }
    bool first = true;
    text += '{';
    for (const auto& [key, field] : kShutdownDetailKeys) {
        AppendJsonKey(text, key, first);
        AppendJsonString(text, UserNameToUtf8(*detail.*field));
        first = false;
    }
    text += '}';
}

void AppendUsersJson(std::string& text, const TVantorData& record) {
    const std::vector<SessionUser>& users = record.Users;
    text += '[';
    for (std::size_t i = 0; i < users.size(); ++i) {
        if (i > 0) text += ',';
        bool first = true;
        text += '{';
        for (const auto& [key, field] : kSessionUserKeys) {
            AppendJsonKey(text, key, first);
            AppendJsonString(text, UserNameToUtf8(users[i].*field));
            first = false;
        }
        AppendJsonKey(text, kSignedInSecondsKey);
        // Asked by name, not by entry: a user listed twice, say on two terminals, carries the same
        // figure in both objects.
        AppendJsonNumber(text, SignedInSeconds(record, users[i].name));
        text += '}';
    }
    text += ']';
}

std::string ShutdownBy(const HeldDetail& detail) {
    // When just one of the two is known the separator stays, so a user "ann" without a process
    // gives "; ann" and cannot be taken for a process.
    if (!detail || (detail->process.empty() && detail->user.empty())) return {};
    return UserNameToUtf8(detail->process) + std::string(kCsvListSeparator) +
           UserNameToUtf8(detail->user);
}

// Repeated names are kept: two entries for "ann" give "ann; ann".
std::string UserNames(const std::vector<SessionUser>& users) {
    std::string names;
    for (const SessionUser& user : users) {
        if (!names.empty()) names += kCsvListSeparator;
        names += UserNameToUtf8(user.name);
    }
    return names;
}

}  // namespace

void AppendEndFieldsJson(std::string& text, const TVantorData& record) {
    AppendJsonKey(text, kEndKindKey);
    AppendJsonString(text, SessionEndName(record.End));
    AppendJsonKey(text, kShutdownDetailKey);
    AppendDetailJson(text, record.Detail);
    AppendJsonKey(text, kUsersKey);
    AppendUsersJson(text, record);
    AppendJsonKey(text, kClockChangeKey);
    if (record.Clock) {
        AppendJsonNumber(text, ClockShiftSeconds(*record.Clock));
    } else {
        AppendJsonNull(text);
    }
}

void AppendEndFieldNames(std::string& line) {
    // This order has to match the order in which AppendEndFields writes the values, or the
    // headings shift against their columns.
    for (std::string_view key :
         {kEndKindKey, kShutdownByKey, kShutdownReasonKey, kUsersKey, kClockChangeKey}) {
        line += ',';
        line += key;
    }
}

void AppendEndFields(std::string& line, const TVantorData& record, CsvTarget target) {
    line += ',';
    // Written without AppendCsvField, so the names of session ends must hold no comma or quote.
    line += SessionEndName(record.End);
    line += ',';
    AppendCsvField(line, ShutdownBy(record.Detail), target);
    line += ',';
    AppendCsvField(line, record.Detail ? UserNameToUtf8(record.Detail->reason) : std::string(),
                   target);
    line += ',';
    AppendCsvField(line, UserNames(record.Users), target);
    line += ',';
    // Left empty without a clock change; the comma before it is written regardless, so every row
    // keeps its five fields.
    if (record.Clock) AppendCsvNumber(line, ClockShiftSeconds(*record.Clock));
}
