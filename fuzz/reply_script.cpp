/*
 * Converts between raw fuzz bytes and scripted log replies. ParseReplies and EncodeReplies share
 * one layout, so a change to either needs the same change in the other. Any bytes parse: whole
 * replies are kept and an incomplete tail is dropped.
 */
#include "reply_script.h"

#include <algorithm>

#include "shared/little_endian.h"
#include "support/le_bytes.h"

namespace {

constexpr std::size_t kReplyHead = 15;

}  // namespace

std::deque<ScriptedEventLogApi::Reply> ParseReplies(std::span<const uint8_t> bytes) {
    std::deque<ScriptedEventLogApi::Reply> replies;
    while (bytes.size() >= kReplyHead) {
        ScriptedEventLogApi::Reply reply;
        // Only the lowest bit counts, so any byte value is valid.
        reply.ok = bytes[0] & 1;
        reply.error = ReadLe32(&bytes[1]);
        reply.bytesRead = ReadLe32(&bytes[5]);
        reply.bytesNeeded = ReadLe32(&bytes[9]);
        const std::size_t n = ReadLe16(&bytes[13]);
        bytes = bytes.subspan(kReplyHead);
        // Content running past the input drops its reply whole.
        if (n > bytes.size()) break;
        reply.bytes.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        bytes = bytes.subspan(n);
        replies.push_back(std::move(reply));
    }
    return replies;
}

std::vector<uint8_t> EncodeReplies(std::span<const ScriptedEventLogApi::Reply> replies) {
    std::vector<uint8_t> out;
    for (const auto& reply : replies) {
        // The length field has two bytes; bytesRead keeps its value even when content is cut.
        const auto n = static_cast<uint32_t>(std::min<std::size_t>(reply.bytes.size(), 0xFFFF));
        AppendLe(out, reply.ok ? 1 : 0, 1);
        AppendLe32(out, reply.error);
        AppendLe32(out, reply.bytesRead);
        AppendLe32(out, reply.bytesNeeded);
        AppendLe(out, n, 2);
        out.insert(out.end(), reply.bytes.begin(), reply.bytes.begin() + n);
    }
    return out;
}
