// The record parser, the SID bounds checks and the strings of a record on arbitrary bytes
// taken as one record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "fuzz_check.h"
#include "history/logs/record/event_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> record(data, size);
    const auto header = ParseEventRecordHeader(record);
    Check(header.has_value() == (size >= kEventRecordFixedSize));
    if (!header) return 0;

    const auto place = UserSidPlace(*header);
    if (place) Check(uint64_t{place->offset} + place->length <= header->Length);

    // The source name and insertion strings lie inside the record, each with its zero.
    const auto inside = [&](std::string_view text) {
        const auto* begin = reinterpret_cast<const uint8_t*>(text.data());
        return begin >= data + kEventRecordFixedSize &&
               begin + text.size() < data + std::min<uint64_t>(size, header->Length) &&
               begin[text.size()] == 0;
    };
    if (const auto name = RecordSourceName(record)) Check(inside(*name));
    for (std::size_t i = 0; i < 4; ++i) {
        const auto text = RecordInsertionString(record, i);
        if (text) Check(i < header->NumStrings && inside(*text));
    }

    const auto sid = RecordUserSid(record);
    if (!sid) return 0;
    // A SID handed out lies inside the bytes held and the place the header gives it.
    Check(place.has_value());
    Check(sid->data() == data + place->offset);
    Check(sid->size() <= place->length && sid->size() <= kMaxSidSize);
    Check(sid->size() == 8 + 4u * (*sid)[1]);
    Check(!OfflineAccountName(*sid).empty());
    return 0;
}
