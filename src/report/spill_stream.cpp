/*
 * Sends what is written to the stream straight into a SpillBuffer. The stream buffer sets up no
 * put area, so no characters linger in it and CopyTo needs no flush first. CopyTo leaves the bytes
 * in place.
 */
#include "report/spill_stream.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "report/report_output.h"

// The base is built before buffer_, so it starts with no buffer. Calling rdbuf afterwards also
// clears the bad bit this set; exceptions would otherwise throw at once.
SpillStream::SpillStream(std::size_t memoryLimit) : std::ostream(nullptr), buffer_(memoryLimit) {
    rdbuf(&buffer_);
    // The buffer's own failure passes on as it is, not as a stream's bad bit.
    exceptions(std::ios::badbit);
}

SpillStream::Buffer::int_type SpillStream::Buffer::overflow(int_type c) {
    // With no character to store, success must still be told by something other than eof.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    bytes.Append(std::string_view(&byte, 1));
    return c;
}

std::streamsize SpillStream::Buffer::xsputn(const char* s, std::streamsize n) {
    bytes.Append(std::string_view(s, static_cast<std::size_t>(n)));
    return n;
}

void SpillStream::CopyTo(std::ostream& out) {
    constexpr std::size_t kBlock = 64 * 1024;
    SpillBuffer& bytes = buffer_.bytes;
    ReportOutput output(out);
    std::string block;
    // The last block may be shorter: 150,000 bytes are read as 65,536, 65,536 and 18,928.
    for (uint64_t at = 0; at < bytes.Size(); at += block.size()) {
        bytes.ReadAt(at, static_cast<std::size_t>(std::min<uint64_t>(kBlock, bytes.Size() - at)),
                     block);
        output.Pending() += block;
        output.FlushWhenFull();
    }
    output.Flush();
}
