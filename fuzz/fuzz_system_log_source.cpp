// The read protocol of the local System log over the scripted seam, every read answered by a
// fuzzed reply until the replies run out and the log reports its end.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz_check.h"
#include "history/event_codes.h"
#include "history/logs/live/system_log_source.h"
#include "history/logs/record/event_record.h"
#include "reply_script.h"
#include "support/event_record_writer.h"
#include "support/scripted_event_log_api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    ScriptedEventLogApi api;
    api.replies = ParseReplies(std::span(data, size));
    const std::size_t replyCount = api.replies.size();
    api.accounts[SidBytes(5, {18})] = "SYSTEM";
    api.accounts[SidBytes(5, {21, 1, 2, 3, 1001})] = "alice";
    api.accounts[SidBytes(5, {21, 1, 2, 3, 1002})] = std::string(300, 'n');  // too long to fit

    SystemLogSource source(api);
    Check(source.Open());
    LogEvent record;
    ReadStatus status;
    while ((status = source.ReadOlder(record)) == ReadStatus::Record) {
        Check(record.user.size() <= 260);
        // The values from any insertion strings lie within the record, and a SID value names an
        // account.
        for (const EventValueField& row : kEventValueFields) {
            if (const auto& text = record.values.*row.field) {
                Check(text->size() < event_log_codes::kMaxReadBytes);
            }
        }
        if (const auto& sid = record.values.logonUserSid) {
            Check(source.AccountOfSid(*sid).size() <= 260);
        }
    }

    // Every read takes one reply, and the one after the last gets the end of the log.
    Check(api.reads.size() <= replyCount + 1);
    for (const auto& lookup : api.lookups) {
        Check(lookup.sid.size() >= 8 && lookup.sid.size() == 8 + 4u * lookup.sid[1]);
    }
    // Once reading ends the buffer and handle are released, and nothing more is asked.
    Check(source.BufferBytes() == 0 && api.closed.size() == 1);
    const std::size_t reads = api.reads.size();
    Check(source.ReadOlder(record) == status && api.reads.size() == reads);
    return 0;
}
