// How a session ended, why, and who used it, as both reports print it after the run time.
#include "report/session_end_fields.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// A session with only its end set; the tests count on the defaults to give no detail, no users and
// no clock change.
TVantorData EndedAs(SessionEnd end) {
    TVantorData r;
    r.End = end;
    return r;
}

// The JSON fields of record as one object.
Json JsonFields(const TVantorData& record) {
    // The fields are appended as the continuation of an open object, each led by a comma. Dropping
    // that first comma and adding braces makes a document of its own: ,"end_kind":"sleep" becomes
    // {"end_kind":"sleep"}. Malformed output makes the parse throw, which fails the test.
    std::string text;
    AppendEndFieldsJson(text, record);
    return Json::parse("{" + text.substr(1) + "}");
}

// The leading comma stays, so every expected line begins with one.
std::string CsvFields(const TVantorData& record) {
    std::string line;
    AppendEndFields(line, record);
    return line;
}

TEST(SessionEndFields, NamesEachEndKind) {
    const struct {
        SessionEnd end;
        const char* name;
    } cases[] = {
        {SessionEnd::Unknown, "unknown"},
        {SessionEnd::Shutdown, "shutdown"},
        {SessionEnd::FastStartup, "fast_startup"},
        {SessionEnd::Hibernate, "hibernate"},
        {SessionEnd::Sleep, "sleep"},
        {SessionEnd::Unexpected, "unexpected"},
        {SessionEnd::Running, "running"},
    };
    for (const auto& c : cases) {
        const Json session = JsonFields(EndedAs(c.end));
        // An ordered_json object compares its keys in order, so this also fixes the order of the
        // fields.
        EXPECT_EQ(session, (Json{{"end_kind", c.name},
                                 {"shutdown_detail", nullptr},
                                 {"users", Json::array()},
                                 {"clock_change_seconds", nullptr}}))
            << c.name;
        // Five fields, each led by its comma: the end's name, then four empty ones.
        EXPECT_EQ(CsvFields(EndedAs(c.end)), std::string(",") + c.name + ",,,,") << c.name;
    }
}

TEST(SessionEndFields, CarryTheDetailAndEveryUser) {
    TVantorData r = EndedAs(SessionEnd::Shutdown);
    // Names from a live log in code page 936 come out as UTF-8, as a user name does.
    r.Detail = ShutdownDetail{"C:\\Windows\\servicing\\TrustedInstaller.exe (WS22)",
                              "NT AUTHORITY\\SYSTEM", "restart",
                              "Operating System: Service pack (Planned)", "\xD5\xC5, nightly"};
    r.Users = {{"anna", "tty1", ""}, {"\xD5\xC5", "pts/0", "10.0.0.2"}};
    // Each entry with its account's signed-in seconds: anna's two stretches, none of 张's.
    r.SignIns = {{"anna", {{1000, 1600}, {2000, 2030}}, false}};
    const Json session = JsonFields(r);
    // anna's seconds are (1600 - 1000) + (2030 - 2000) = 630. The second user has no entry in
    // SignIns and gets 0, not null.
    EXPECT_EQ(
        session,
        (Json{{"end_kind", "shutdown"},
              {"shutdown_detail",
               {{"process", "C:\\Windows\\servicing\\TrustedInstaller.exe (WS22)"},
                {"user", "NT AUTHORITY\\SYSTEM"},
                {"type", "restart"},
                {"reason", "Operating System: Service pack (Planned)"},
                {"comment", "张, nightly"}}},
              {"users",
               {{{"name", "anna"}, {"terminal", "tty1"}, {"host", ""}, {"seconds", 630}},
                {{"name", "张"}, {"terminal", "pts/0"}, {"host", "10.0.0.2"}, {"seconds", 0}}}},
              {"clock_change_seconds", nullptr}}));
    // The CSV joins process and user into one field and leaves out the type, the comment and each
    // user's terminal, host and seconds. The comment's comma therefore causes no quoting here.
    EXPECT_EQ(CsvFields(r),
              ",shutdown,C:\\Windows\\servicing\\TrustedInstaller.exe (WS22); NT AUTHORITY\\SYSTEM,"
              "Operating System: Service pack (Planned),anna; 张,");
}

TEST(SessionEndFields, CsvKeepsEachPartInItsPlaceAndQuotes) {
    // The "; " stays when just one of process and user is empty, so the side it stands on tells
    // which is missing; with both empty the field is empty. A field with a comma is quoted whole,
    // its inner quotes doubled, and users are joined before quoting.
    const struct {
        const char* what;
        ShutdownDetail detail;
        std::vector<SessionUser> users;
        const char* fields;
    } cases[] = {
        {"no process", {"", "PC\\anna", "", "", ""}, {}, ",sleep,; PC\\anna,,,"},
        {"no user", {"winlogon.exe", "", "", "", ""}, {}, ",sleep,winlogon.exe; ,,,"},
        {"only a comment", {"", "", "", "", "why"}, {}, ",sleep,,,,"},
        {"a reason with a comma and a quote",
         {"p", "u", "", "Other, \"planned\"", ""},
         {},
         ",sleep,p; u,\"Other, \"\"planned\"\"\",,"},
        {"users with a comma", {}, {{"a,b", "", ""}, {"c", "", ""}}, ",sleep,,,\"a,b; c\","},
    };
    for (const auto& c : cases) {
        TVantorData r = EndedAs(SessionEnd::Sleep);
        // A row with no detail leaves Detail unset rather than set to empty strings. The type is
        // not looked at, so a row giving only a type would lose it.
        if (!c.detail.process.empty() || !c.detail.user.empty() || !c.detail.reason.empty() ||
            !c.detail.comment.empty()) {
            r.Detail = c.detail;
        }
        r.Users = c.users;
        EXPECT_EQ(CsvFields(r), c.fields) << c.what;
    }
    std::string header;
    AppendEndFieldNames(header);
    // Five names, each led by a comma like the values, so header and rows stay in step.
    EXPECT_EQ(header, ",end_kind,shutdown_by,shutdown_reason,users,clock_change_seconds");
}

}  // namespace
