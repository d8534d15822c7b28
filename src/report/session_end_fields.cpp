#include "report/session_end_fields.h"

#include "refresh/session_columns.h"
#include "report/csv_field.h"
#include "shared/text_encoding.h"

namespace {

using Json = nlohmann::ordered_json;

Json DetailJson(const std::optional<ShutdownDetail>& detail) {
    if (!detail) return nullptr;
    Json object = Json::object();
    for (const auto& [key, field] : kShutdownDetailKeys) {
        object[std::string(key)] = UserNameToUtf8(*detail.*field);
    }
    return object;
}

Json UsersJson(const std::vector<SessionUser>& users) {
    Json array = Json::array();
    for (const SessionUser& user : users) {
        Json object = Json::object();
        for (const auto& [key, field] : kSessionUserKeys) {
            object[std::string(key)] = UserNameToUtf8(user.*field);
        }
        array.push_back(std::move(object));
    }
    return array;
}

std::string ShutdownBy(const std::optional<ShutdownDetail>& detail) {
    if (!detail || (detail->process.empty() && detail->user.empty())) return {};
    return UserNameToUtf8(detail->process) + std::string(kCsvListSeparator) +
           UserNameToUtf8(detail->user);
}

std::string UserNames(const std::vector<SessionUser>& users) {
    std::string names;
    for (const SessionUser& user : users) {
        if (!names.empty()) names += kCsvListSeparator;
        names += UserNameToUtf8(user.name);
    }
    return names;
}

}  // namespace

void AddEndFields(Json& session, const TVantorData& record) {
    session[std::string(kEndKindKey)] = SessionEndName(record.End);
    session[std::string(kShutdownDetailKey)] = DetailJson(record.Detail);
    session[std::string(kUsersKey)] = UsersJson(record.Users);
}

void AppendEndFieldNames(std::string& line) {
    for (std::string_view key : {kEndKindKey, kShutdownByKey, kShutdownReasonKey, kUsersKey}) {
        line += ',';
        line += key;
    }
}

void AppendEndFields(std::string& line, const TVantorData& record, CsvTarget target) {
    line += ',';
    line += SessionEndName(record.End);
    line += ',';
    AppendCsvField(line, ShutdownBy(record.Detail), target);
    line += ',';
    AppendCsvField(line, record.Detail ? UserNameToUtf8(record.Detail->reason) : std::string(),
                   target);
    line += ',';
    AppendCsvField(line, UserNames(record.Users), target);
}
