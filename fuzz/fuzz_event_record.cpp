// The record parser and the SID bounds checks on arbitrary bytes taken as one record.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_check.h"
#include "history/event_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> record(data, size);
    const auto header = ParseEventRecordHeader(record);
    Check(header.has_value() == (size >= kEventRecordFixedSize));
    if (!header) return 0;

    const auto place = UserSidPlace(*header);
    if (place) Check(uint64_t{place->offset} + place->length <= header->Length);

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
