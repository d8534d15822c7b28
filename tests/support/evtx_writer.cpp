/*
 * Builds event logs from the inside out: binary XML goes into a record, records go into a 64 KiB
 * chunk, and chunks go behind a 4 KiB file header. Offsets inside the XML count from the start of
 * the chunk, so the XML writer is told where its record will land before the record is copied
 * there. A size not yet known is written as 0 and patched when its part ends; elements keep a
 * stack for this, so opening and closing calls must nest. Template offsets hold only within their
 * chunk, so each new chunk starts with an empty template map. Checksums are computed last, and any
 * later change to the bytes they cover needs them sealed again.
 */
#include "support/evtx_writer.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "history/logs/record/sid_text.h"
#include "support/le_bytes.h"

namespace {

// Chunk n starts at 4096 + n * 65536 in the file. Its records lie between offsets 512 and 65536,
// which leaves 65,024 bytes for them.
constexpr std::size_t kHeaderBlock = 4096, kChunk = 65536, kChunkHeader = 512;
// Events leave this much of a chunk free: libevtx 20181227, the tests' second reading, drops
// without a word a record that ends within its chunk's last bytes.
constexpr std::size_t kEventSlack = 8;

/// Bitwise, so that it shares nothing with the reader's, zlib's.
uint32_t Crc32(const uint8_t* p, std::size_t n, uint32_t crc = 0) {
    // Inverting on the way in undoes the inversion on the way out, so passing one call's result as
    // the next call's crc gives the checksum of both ranges as if they were one.
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // The low bit leaves first, which is why the polynomial appears in its bit-reversed form.
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// Overwrites bytes already there and never grows b, so at + size must not pass its end. Putting
// 0x1234 at 4 with size 2 gives 0x34 at 4 and 0x12 at 5.
void Put(std::vector<uint8_t>& b, std::size_t at, uint64_t v, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint64_t Get(const std::vector<uint8_t>& b, std::size_t at, std::size_t size) {
    uint64_t v = 0;
    // Runs from the last byte down, so the most significant byte is shifted up furthest: 0x34,
    // 0x12 reads as 0x1234.
    for (std::size_t i = size; i-- > 0;) v = v << 8 | b[at + i];
    return v;
}

// Widens each char to one code unit with a zero high byte, so "Hi" becomes 48 00 69 00. This is
// right for ASCII only; a UTF-8 sequence would turn into one unit per byte.
std::vector<uint8_t> Utf16(const std::string& ascii) {
    std::vector<uint8_t> bytes;
    for (char c : ascii) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(0);
    }
    return bytes;
}

}  // namespace

uint64_t EvtxFileTime(int64_t seconds) {
    // FILETIME counts 100 ns steps from 1601, which is 11,644,473,600 seconds before 1970. The sum
    // is signed, so times before 1970 work too: 0 gives 116444736000000000 and -1 gives 10,000,000
    // less.
    return static_cast<uint64_t>(seconds + 11644473600) * 10000000;
}

void EvtxBinaryXmlWriter::Le(uint64_t v, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
}

void EvtxBinaryXmlWriter::FragmentHeader() {
    for (uint8_t b : {0x0F, 0x01, 0x01, 0x00}) Byte(b);
}

void EvtxBinaryXmlWriter::Name(const std::string& name) {
    Le(0, 4);  // next name
    Le(0, 2);  // hash, unused by readers
    // The length counts UTF-16 units without the closing NUL, and equals name.size() because each
    // char becomes one unit. "Data" takes 4 + 2 + 2 + 8 + 2 = 18 bytes in all.
    Le(name.size(), 2);
    for (uint8_t b : Utf16(name)) Byte(b);
    Le(0, 2);
}

void EvtxBinaryXmlWriter::Open(const std::string& name, bool attributes) {
    // Here() is a chunk offset, for what is written into the XML; out_.size() is a place in the
    // buffer, for patching later. The two differ by base_ and must not be mixed.
    const std::size_t start = Here();
    open_.push_back({out_.size(), 0});
    Byte(attributes ? 0x41 : 0x01);
    Le(0xFFFF, 2);  // dependency
    Le(0, 4);       // size, written once it ends
    // The token, dependency, size and this offset take 1 + 2 + 4 + 4 = 11 bytes, so the name
    // written next starts at start + 11.
    Le(start + 11, 4);
    Name(name);
    if (attributes) {
        // Holds the byte length of the attribute list, patched by CloseStart or CloseEmpty. The
        // list itself starts right after, and that place is never 0, so 0 can mean no attributes.
        Le(0, 4);
        open_.back().attributes = out_.size();
    }
}

void EvtxBinaryXmlWriter::OpenNamedAt(std::size_t name) {
    open_.push_back({out_.size(), 0});
    Byte(0x01);
    Le(0xFFFF, 2);
    Le(0, 4);
    Le(name, 4);
}

void EvtxBinaryXmlWriter::CloseStart() {
    // The list ends where the start tag closes, so its length is known only now. It leaves out its
    // own four bytes, hence the field at attributes - 4.
    if (!open_.empty() && open_.back().attributes != 0) {
        Put(out_, open_.back().attributes - 4, out_.size() - open_.back().attributes, 4);
    }
    Byte(0x02);
}

void EvtxBinaryXmlWriter::CloseEmpty() {
    if (!open_.empty() && open_.back().attributes != 0) {
        Put(out_, open_.back().attributes - 4, out_.size() - open_.back().attributes, 4);
    }
    Byte(0x03);
    // An empty element has no end token, so its size is settled here and End must not be called
    // for it; that would close its parent instead.
    Closed();
}

void EvtxBinaryXmlWriter::End() {
    Byte(0x04);
    Closed();
}

// Pops the innermost element and patches its size field, 3 bytes after its token. The first 7
// bytes are not counted: a Data element without attributes or content, closed by CloseStart and
// End, takes 31 bytes and stores 24. With no element open, nothing is patched.
void EvtxBinaryXmlWriter::Closed() {
    if (open_.empty()) return;
    const std::size_t start = open_.back().start;
    open_.pop_back();
    // The size counts from the name's offset to the element's end.
    Put(out_, start + 3, out_.size() - (start + 7), 4);
}

void EvtxBinaryXmlWriter::Attribute(const std::string& name, bool more) {
    const std::size_t start = Here();
    // The 0x40 bit says that another attribute follows, so the last attribute of an element must
    // be written with more false.
    Byte(more ? 0x46 : 0x06);
    Le(start + 5, 4);
    Name(name);
}

void EvtxBinaryXmlWriter::Text(const std::string& ascii) {
    Byte(0x05);
    Byte(0x01);
    // Counts characters, not bytes, and no NUL follows the text.
    Le(ascii.size(), 2);
    for (uint8_t b : Utf16(ascii)) Byte(b);
}

void EvtxBinaryXmlWriter::Substitution(uint16_t index, uint8_t type, bool optional) {
    Byte(optional ? 0x0E : 0x0D);
    // The index is the position in the list later given to Values, so the two must be kept in
    // step.
    Le(index, 2);
    Byte(type);
}

void EvtxBinaryXmlWriter::EntityReference(const std::string& name) {
    Byte(0x09);
    // Here() is taken before the field is written, so adding its 4 bytes gives the place of the
    // name that follows.
    Le(Here() + 4, 4);
    Name(name);
}

std::size_t EvtxBinaryXmlWriter::InlineTemplate(
    const std::function<void(EvtxBinaryXmlWriter&)>& body) {
    Byte(0x0C);
    Byte(0x01);
    // Skips the identifier and the offset written next, 4 bytes each. In a chunk's first event the
    // instance token lies at 512 + 24 + 4 = 540, so the definition lies at 550.
    const std::size_t definition = Here() + 8;
    Le(definition, 4);  // the template's identifier
    Le(definition, 4);
    Le(0, 4);                                       // next definition
    for (int i = 0; i < 4; ++i) Le(definition, 4);  // GUID
    const std::size_t sizeAt = out_.size();
    Le(0, 4);
    const std::size_t begin = out_.size();
    FragmentHeader();
    // The body uses this same writer, so the names it writes get correct chunk offsets. It must
    // close each element it opens, or a later close would patch the wrong one.
    body(*this);
    EndOfFragment();
    // The size covers the fragment header, the body and the end byte, but not the 24 bytes of
    // definition header before them.
    Put(out_, sizeAt, out_.size() - begin, 4);
    return definition;
}

void EvtxBinaryXmlWriter::TemplateReference(std::size_t offset) {
    Byte(0x0C);
    Byte(0x01);
    Le(offset, 4);
    Le(offset, 4);
}

void EvtxBinaryXmlWriter::Values(
    const std::vector<std::pair<uint8_t, std::vector<uint8_t>>>& values) {
    // All sizes and types come first, then all the bytes in the same order, so a value is found by
    // adding up the sizes before it.
    Le(values.size(), 4);
    for (const auto& [type, bytes] : values) {
        Le(bytes.size(), 2);
        Byte(type);
        Byte(0);
    }
    for (const auto& value : values) {
        for (uint8_t b : value.second) Byte(b);
    }
}

// The first 512 bytes stay zero until Finish fills in the header, and bytes after the last record
// stay zero too.
EvtxChunkWriter::EvtxChunkWriter(std::string channel, std::string computer)
    : chunk_(kChunk, 0),
      used_(kChunkHeader),
      channel_(std::move(channel)),
      computer_(std::move(computer)) {}

bool EvtxChunkWriter::AddRecord(uint64_t recordId, int64_t time,
                                const std::function<void(EvtxBinaryXmlWriter&)>& body,
                                std::size_t keepFree) {
    // Reserves the record header, filled in once the size is known. It must be there before the
    // body runs, since offsets in the XML count it.
    std::vector<uint8_t> record(24, 0);
    EvtxBinaryXmlWriter xml(record, used_);
    body(xml);
    // Ends the record's own fragment, so the body must not do so itself.
    xml.EndOfFragment();
    // The extra 4 bytes are the copy of the size that closes each record.
    const std::size_t size = record.size() + 4;
    // The body has already run by now, so anything it noted outside the record, such as a template
    // offset, is void when this returns false.
    if (size + keepFree > kChunk - used_) return false;
    std::copy_n("**\0\0", 4, record.begin());
    Put(record, 4, size, 4);
    Put(record, 8, recordId, 8);
    Put(record, 16, EvtxFileTime(time), 8);
    std::copy(record.begin(), record.end(), chunk_.begin() + static_cast<std::ptrdiff_t>(used_));
    Put(chunk_, used_ + size - 4, size, 4);
    if (records_++ == 0) first_ = recordId;
    last_ = recordId;
    lastRecord_ = used_;
    used_ += size;
    return true;
}

bool EvtxChunkWriter::AddEvent(const EvtxTestEvent& event) {
    std::vector<std::string> names;
    for (const auto& d : event.data) names.push_back(d.first);
    // The order fixes the substitution numbers used in the template below: 0 to 4 for the System
    // values, then the data from 5 on.
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> values = {
        {0x01, Utf16(event.provider)},
        {0x06, LeBytes(event.eventId, 2)},
        {0x11, LeBytes(EvtxFileTime(event.time), 8)},
        {0x0A, LeBytes(event.recordId, 8)},
        // No user: a null value, which the optional substitution leaves out.
        {event.userSid.empty() ? uint8_t{0x00} : uint8_t{0x13},
         SidFromString(event.userSid).value_or(std::vector<uint8_t>{})},
    };
    for (const auto& d : event.data) values.push_back({0x01, Utf16(d.second)});
    // Only the data names, in order, choose the template. Provider and event ID are values, so
    // EventLog 6005 and 6006, both without data, share one.
    const auto found = templates_.find(names);
    std::optional<std::size_t> definition;
    const bool added = AddRecord(
        event.recordId, event.time,
        [&](EvtxBinaryXmlWriter& xml) {
            xml.FragmentHeader();
            if (found != templates_.end()) {
                xml.TemplateReference(found->second);
            } else {
                definition = xml.InlineTemplate([&](EvtxBinaryXmlWriter& t) {
                    t.Open("Event");
                    t.CloseStart();
                    t.Open("System");
                    t.CloseStart();
                    t.Open("Provider", true);
                    t.Attribute("Name");
                    t.Substitution(0, 0x01);
                    t.CloseEmpty();
                    t.Open("EventID");
                    t.CloseStart();
                    t.Substitution(1, 0x06);
                    t.End();
                    t.Open("TimeCreated", true);
                    t.Attribute("SystemTime");
                    t.Substitution(2, 0x11);
                    t.CloseEmpty();
                    t.Open("EventRecordID");
                    t.CloseStart();
                    t.Substitution(3, 0x0A);
                    t.End();
                    t.Open("Security", true);
                    t.Attribute("UserID");
                    t.Substitution(4, 0x13, true);
                    t.CloseEmpty();
                    if (!channel_.empty()) {
                        t.Open("Channel");
                        t.CloseStart();
                        t.Text(channel_);
                        t.End();
                    }
                    if (!computer_.empty()) {
                        t.Open("Computer");
                        t.CloseStart();
                        t.Text(computer_);
                        t.End();
                    }
                    t.End();
                    t.Open("EventData");
                    t.CloseStart();
                    for (std::size_t i = 0; i < names.size(); ++i) {
                        t.Open("Data", !names[i].empty());
                        if (!names[i].empty()) {
                            t.Attribute("Name");
                            t.Text(names[i]);
                        }
                        t.CloseStart();
                        t.Substitution(static_cast<uint16_t>(5 + i), 0x01);
                        t.End();
                    }
                    t.End();
                    t.End();
                });
            }
            xml.Values(values);
        },
        kEventSlack);
    // A refused record was never copied into the chunk, so remembering its definition would leave
    // later events pointing at bytes that do not hold it.
    if (added && definition) templates_[names] = *definition;
    return added;
}

std::vector<uint8_t> EvtxChunkWriter::Finish() {
    std::copy_n("ElfChnk", 8, chunk_.begin());
    Put(chunk_, 8, first_, 8);
    Put(chunk_, 16, last_, 8);
    Put(chunk_, 24, first_, 8);
    Put(chunk_, 32, last_, 8);
    Put(chunk_, 40, 128, 4);
    Put(chunk_, 44, lastRecord_, 4);
    Put(chunk_, 48, used_, 4);
    // Must follow every header change above, since the checksum covers those fields.
    SealEvtxChunk(chunk_);
    return chunk_;
}

void SealEvtxChunk(std::vector<uint8_t>& chunk) {
    const std::size_t used = static_cast<std::size_t>(Get(chunk, 48, 4));
    // A used size outside the chunk, as a test may set on purpose, leaves the old records'
    // checksum in place instead of reading out of bounds.
    if (used >= kChunkHeader && used <= kChunk) {
        Put(chunk, 52, Crc32(chunk.data() + kChunkHeader, used - kChunkHeader), 4);
    }
    // Covers bytes 0 to 119 and 128 to 511, leaving out the checksum's own field. The records'
    // checksum at 52 lies in the first range, so it has to be written before this one.
    Put(chunk, 124, Crc32(chunk.data() + 128, kChunkHeader - 128, Crc32(chunk.data(), 120)), 4);
}

std::vector<uint8_t> BuildEvtx(const std::vector<std::vector<uint8_t>>& chunks,
                               std::optional<uint16_t> counted) {
    std::vector<uint8_t> file(kHeaderBlock, 0);
    std::copy_n("ElfFile", 8, file.begin());
    uint64_t next = 1;
    for (const auto& chunk : chunks) {
        if (chunk.size() != kChunk) throw std::invalid_argument("a chunk is 64 KiB");
        // Takes the highest last record number of the chunks, whatever their order. An empty chunk
        // has 0 there and so leaves next at 1 or more.
        next = std::max(next, Get(chunk, 32, 8) + 1);
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    // The number of the last chunk, counted from 0; the test for no chunks keeps size() - 1 from
    // wrapping round.
    Put(file, 16, chunks.empty() ? 0 : chunks.size() - 1, 8);
    Put(file, 24, next, 8);
    Put(file, 32, 128, 4);
    Put(file, 36, 1, 2);
    Put(file, 38, 3, 2);
    Put(file, 40, kHeaderBlock, 2);
    Put(file, 42, counted.value_or(static_cast<uint16_t>(chunks.size())), 2);
    SealEvtxHeader(file);
    return file;
}

void SealEvtxHeader(std::vector<uint8_t>& file) { Put(file, 124, Crc32(file.data(), 120), 4); }

std::vector<std::vector<uint8_t>> EvtxChunksOf(const std::vector<EvtxTestEvent>& events,
                                               const std::string& channel) {
    std::vector<std::vector<uint8_t>> chunks;
    EvtxChunkWriter chunk(channel);
    for (const EvtxTestEvent& event : events) {
        if (chunk.AddEvent(event)) continue;
        chunks.push_back(chunk.Finish());
        // The event refused above is tried again in an empty chunk, where its template is defined
        // anew. A second refusal means that it can fit no chunk.
        chunk = EvtxChunkWriter(channel);
        if (!chunk.AddEvent(event)) throw std::invalid_argument("an event larger than a chunk");
    }
    if (!chunk.Empty()) chunks.push_back(chunk.Finish());
    return chunks;
}

LargeEvtxCounts WriteLargeEvtx(const std::string& path, std::size_t recordCount, uint32_t seed) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    // Holds the header's place, as the chunk count is known only after the chunks have been
    // streamed out.
    out.write(std::string(kHeaderBlock, '\0').data(), kHeaderBlock);
    LargeEvtxCounts counts;
    const std::string user = "S-1-5-21-2036804247-3058324640-2116585241-1107";
    const std::string channel = "System", computer = "DC01.corp.example.com";
    int64_t time = 1577836800 + seed % 86400;  // from 2020-01-01
    EvtxChunkWriter chunk(channel, computer);
    const auto flush = [&] {
        const std::vector<uint8_t> bytes = chunk.Finish();
        out.write(reinterpret_cast<const char*>(bytes.data()), kChunk);
        ++counts.chunks;
        chunk = EvtxChunkWriter(channel, computer);
    };
    for (uint64_t id = 1; id <= recordCount; ++id) {
        const uint64_t place = (id - 1) % 200;
        // Each step is 20 to 139 seconds, so times strictly rise with the record number. With seed
        // 0, record 1 adds 20 + 7919 % 120 = 139 and record 2 adds 138.
        time += 20 + static_cast<int64_t>((id * 7919 + seed) % 120);
        EvtxTestEvent event;
        if (place == 0) {
            event = {
                "Microsoft-Windows-Kernel-Boot", 27, id, time, "S-1-5-18", {{"BootType", "1"}}};
            ++counts.boots;
        } else if (place == 1) {
            event = {"EventLog", 6005, id, time, "", {}};
        } else if (place == 2) {
            event = {"Microsoft-Windows-Winlogon",      7001, id, time, "S-1-5-18",
                     {{"TSId", "1"}, {"UserSid", user}}};
            ++counts.logons;
        } else if (place == 195) {
            // Places 195 and 199 must be tested before the remainders of 20 below: 195 % 20 is 15
            // and 199 % 20 is 19, so they would otherwise become ordinary records.
            event = {"Microsoft-Windows-Winlogon",      7002, id, time, "S-1-5-18",
                     {{"TSId", "1"}, {"UserSid", user}}};
        } else if (place == 196) {
            event = {"User32",
                     1074,
                     id,
                     time,
                     user,
                     {{"param1", "C:\\Windows\\System32\\RuntimeBroker.exe (DC01)"},
                      {"param2", "DC01"},
                      {"param3", "Other (Unplanned)"},
                      {"param4", "0x0"},
                      {"param5", "power off"},
                      {"param6", ""},
                      {"param7", "CORP\\alice"}}};
        } else if (place == 198) {
            event = {"Microsoft-Windows-Kernel-Power",
                     42,
                     id,
                     time,
                     "",
                     {{"TargetState", "6"}, {"EffectiveState", "5"}, {"Reason", "7"}}};
        } else if (place == 199) {
            event = {"EventLog", 6006, id, time, "", {}};
            ++counts.shutdowns;
        } else if (place % 20 == 3) {
            event = {"Service Control Manager",
                     7040,
                     id,
                     time,
                     user,
                     {{"param1", "Background Intelligent Transfer Service"},
                      {"param2", "auto start"},
                      {"param3", "demand start"},
                      {"param4", "BITS"}}};
        } else if (place % 20 == 7) {
            event = {"Microsoft-Windows-Kernel-General",
                     16,
                     id,
                     time,
                     "S-1-5-18",
                     {{"FinalNameLength", "52"},
                      {"FinalName", "\\??\\C:\\Windows\\ServiceState\\EventLog\\Data"},
                      {"Status", "0xc0000034"}}};
        } else if (place % 20 == 11) {
            event = {"Microsoft-Windows-DistributedCOM",
                     10016,
                     id,
                     time,
                     "S-1-5-19",
                     {{"param1", "machine-default"},
                      {"param2", "Local"},
                      {"param3", "Activation"},
                      {"param4", "{D63B10C5-BB46-4990-A94F-E40B9D520160}"},
                      {"param5", "{9CA88EE3-ACB7-47C8-AFC4-AB702511C276}"}}};
        } else if (place % 20 == 15) {
            event = {"Microsoft-Windows-Time-Service",
                     37,
                     id,
                     time,
                     "S-1-5-19",
                     {{"TimeSource", "DC02.corp.example.com (ntp.d|10.0.0.4:123->10.0.0.5:123)"}}};
        } else if (place % 20 == 19) {
            // Empty names give Data elements without a Name attribute. Three empty names are still
            // a different template key from no data at all.
            event = {"EventLog", 6013, id,
                     time,       "",   {{"", ""}, {"", ""}, {"", std::to_string(id)}}};
        } else {
            // Takes the 145 places of each 200 that no test above claims. Place 4, for instance,
            // gives "Windows Update" and "stopped".
            event = {"Service Control Manager",
                     7036,
                     id,
                     time,
                     "",
                     {{"param1", place % 3 ? "Windows Update" : "Windows Modules Installer"},
                      {"param2", place % 2 ? "running" : "stopped"}}};
        }
        if (!chunk.AddEvent(event)) {
            flush();
            chunk.AddEvent(event);
        }
    }
    if (!chunk.Empty()) flush();
    // Built from no chunks, so only the count is right; the last chunk's number and the next
    // record number are set below, which calls for a new seal.
    std::vector<uint8_t> header = BuildEvtx({}, static_cast<uint16_t>(counts.chunks));
    Put(header, 16, counts.chunks == 0 ? 0 : counts.chunks - 1, 8);
    Put(header, 24, recordCount + 1, 8);
    SealEvtxHeader(header);
    out.seekp(0);
    out.write(reinterpret_cast<const char*>(header.data()), kHeaderBlock);
    // Stream errors stick, so this one check also catches a chunk write that failed earlier.
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
    return counts;
}
