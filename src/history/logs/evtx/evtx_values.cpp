/*
 * Turns the typed bytes of one substitution value into the text an event's XML shows for it.
 * AppendEvtxValueText chooses the form by type; types of a fixed width check their size before
 * reading, and text is appended only after the checks have passed, so a refused value leaves out
 * untouched. Both time types end in AppendDateTime, FILETIME by way of EvtxFileTimeSeconds and
 * SYSTEMTIME by way of the day count of its date. Integers are handled after the switch, by
 * arithmetic on their type numbers.
 */
#include "history/logs/evtx/evtx_values.h"

#include <cstdio>

#include "history/logs/evtx/evtx_layout.h"
#include "history/logs/record/event_record.h"
#include "history/time/civil_date.h"
#include "shared/little_endian.h"
#include "shared/text_encoding.h"

namespace {

void AppendDateTime(std::string& out, int64_t seconds, uint32_t fraction, int digits) {
    // Rounds down to the earlier day where plain division would round toward zero: -1 second gives
    // (-1 - 86399) / 86400 = -1, which leaves 86399 seconds in that day, 23:59:59.
    const int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const int64_t inDay = seconds - days * 86400;
    const CivilDate date = CivilFromDays(days);
    char text[48];
    // fraction is padded with zeros to the given digits, so 5 milliseconds at three digits is
    // written .005 and not .5.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%0*uZ", date.year, date.month,
                  date.day, static_cast<int>(inDay / 3600), static_cast<int>(inDay / 60 % 60),
                  static_cast<int>(inDay % 60), digits, fraction);
    out += text;
}

}  // namespace

int64_t EvtxFileTimeSeconds(uint64_t fileTime) {
    // Both sides are made signed before the subtraction, so that times before 1970 come out
    // negative instead of wrapping.
    return static_cast<int64_t>(fileTime / kEvtxTicksPerSecond) -
           static_cast<int64_t>(kEvtxSecondsFrom1601To1970);
}

bool AppendEvtxValueText(std::string& out, uint8_t type, std::span<const uint8_t> bytes) {
    const std::size_t size = bytes.size();
    char text[64];
    switch (type) {
        case kEvtxNullValue:
            return true;
        case kEvtxStringValue:
            // The count is in 16-bit units; an odd last byte is dropped.
            AppendUtf16AsUtf8(out, bytes.data(), size / 2);
            return true;
        case kEvtxAnsiStringValue:
            for (uint8_t b : bytes) {
                if (b == 0) break;
                out += static_cast<char>(b);
            }
            return true;
        case kEvtxBoolValue:
            if (size != 4) return false;
            out += ReadLe(bytes) != 0 ? "true" : "false";
            return true;
        case kEvtxBinaryValue:
            for (uint8_t b : bytes) {
                std::snprintf(text, sizeof text, "%02X", b);
                out += text;
            }
            return true;
        case kEvtxGuidValue:
            if (size != 16) return false;
            // The first three groups are little-endian numbers; the last eight bytes are written
            // in the order they are stored.
            std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                          ReadLe32(bytes.data()), ReadLe16(bytes.data() + 4),
                          ReadLe16(bytes.data() + 6), bytes[8], bytes[9], bytes[10], bytes[11],
                          bytes[12], bytes[13], bytes[14], bytes[15]);
            out += text;
            return true;
        case kEvtxFileTimeValue: {
            if (size != 8) return false;
            const uint64_t ticks = ReadLe(bytes);
            // The ticks beyond the whole second, times 100, are nanoseconds: 1234567 ticks become
            // .123456700.
            AppendDateTime(out, EvtxFileTimeSeconds(ticks),
                           static_cast<uint32_t>(ticks % kEvtxTicksPerSecond * 100), 9);
            return true;
        }
        case kEvtxSystemTimeValue: {
            if (size != 16) return false;
            const auto field = [&](std::size_t i) { return ReadLe16(bytes.data() + 2 * i); };
            // Field 2 is the day of the week, which the date does not need.
            const auto days = DaysFromCivil(field(0), field(1), field(3));
            if (!days || field(4) > 23 || field(5) > 59 || field(6) > 59 || field(7) > 999) {
                return false;
            }
            AppendDateTime(out, *days * 86400 + field(4) * 3600 + field(5) * 60 + field(6),
                           field(7), 3);
            return true;
        }
        case kEvtxSidValue: {
            const auto sid = ValidSid(bytes);
            // The SID has to fill the value exactly; bytes left over behind it refuse the value.
            if (!sid || sid->size() != size) return false;
            out += SidToString(*sid);
            return true;
        }
        case kEvtxHexInt32Value:
        case kEvtxHexInt64Value:
            // Two digits a byte, zeros included: 31 in four bytes is written 0x0000001f.
            if (size != (type == kEvtxHexInt32Value ? 4u : 8u)) return false;
            std::snprintf(text, sizeof text, "0x%0*llx", static_cast<int>(2 * size),
                          static_cast<unsigned long long>(ReadLe(bytes)));
            out += text;
            return true;
        default:
            break;
    }
    if (type < kEvtxInt8Value || type > kEvtxUInt64Value) return false;
    // int8, uint8, int16, ... uint64: the size doubles every second type.
    const unsigned index = type - kEvtxInt8Value;
    // Type 0x07 has index 4, so it must be 1 << 2 = 4 bytes long, and its even index makes it
    // signed.
    if (size != std::size_t{1} << (index / 2)) return false;
    const uint64_t value = ReadLe(bytes);
    if (index % 2 == 1) {
        out += std::to_string(value);
    } else {
        const unsigned bits = 8u << (index / 2);
        // Takes 2^bits off when the top bit is set: the int8 0xFF is 255 - 256 = -1. At 64 bits
        // the cast alone gives the sign, and the shift would be out of range.
        const int64_t sign = bits < 64 && (value >> (bits - 1) & 1) ? int64_t{1} << bits : 0;
        out += std::to_string(static_cast<int64_t>(value) - sign);
    }
    return true;
}
