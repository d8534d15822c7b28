#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Writes small valid .evtx files for the tests, benchmarks and fuzz seeds: the file header,
// chunks with their checksums, records whose events are binary XML through templates that each
// chunk defines once (in the first record that uses one) and reuses after.

/// One event as the writer puts it into a record.
struct EvtxTestEvent {
    std::string provider;
    uint16_t eventId = 0;
    uint64_t recordId = 0;
    int64_t time = 0;     ///< seconds since 1970-01-01 UTC
    std::string userSid;  ///< "S-1-..."; none when empty
    /// EventData/Data by name and text; names empty for values without names.
    std::vector<std::pair<std::string, std::string>> data;
};

/// Bytes of binary XML at a chunk offset of their own: names are written in place, so each
/// piece knows where it lies.
class EvtxBinaryXmlWriter {
  public:
    EvtxBinaryXmlWriter(std::vector<uint8_t>& out, std::size_t base) : out_(out), base_(base) {}

    std::size_t Here() const { return base_ + out_.size(); }
    void Byte(uint8_t b) { out_.push_back(b); }
    void Le(uint64_t v, std::size_t size);
    void FragmentHeader();
    void Open(const std::string& name, bool attributes = false);
    /// An element without attributes whose name is written elsewhere in the chunk, at name.
    void OpenNamedAt(std::size_t name);
    void Attribute(const std::string& name, bool more = false);
    void CloseStart();
    void CloseEmpty();
    void End();
    void Text(const std::string& ascii);
    void Substitution(uint16_t index, uint8_t type, bool optional = false);
    /// A reference to the entity of that name ("lt", "amp", ...), its name in place.
    void EntityReference(const std::string& name);
    void EndOfFragment() { Byte(0x00); }
    /// A template instance with its definition in place, the body writing the definition's
    /// binary XML; gives the definition's offset.
    std::size_t InlineTemplate(const std::function<void(EvtxBinaryXmlWriter&)>& body);
    /// A template instance of the definition at offset.
    void TemplateReference(std::size_t offset);
    /// The values of a template instance: type and bytes of each.
    void Values(const std::vector<std::pair<uint8_t, std::vector<uint8_t>>>& values);

  private:
    void Name(const std::string& name);
    /// Writes the sizes of the element open last, which ends here.
    void Closed();
    struct OpenElement {
        std::size_t start;       ///< its token's place in out_
        std::size_t attributes;  ///< where its attributes start in out_; 0 without
    };
    std::vector<uint8_t>& out_;
    std::size_t base_;
    std::vector<OpenElement> open_;
};

/// A chunk filled record after record; Finish() writes its header and checksums.
class EvtxChunkWriter {
  public:
    /// channel and computer: the System/Channel and System/Computer of every event, as its
    /// template's text; none when empty.
    explicit EvtxChunkWriter(std::string channel = {}, std::string computer = {});
    /// Adds a record whose binary XML body writes (at the chunk offset it is given); false when
    /// the chunk would have less than keepFree bytes left, the chunk unchanged.
    bool AddRecord(uint64_t recordId, int64_t time,
                   const std::function<void(EvtxBinaryXmlWriter&)>& body, std::size_t keepFree = 0);
    /// Adds the event through the chunk's template for its shape, leaving a few bytes of the
    /// chunk free.
    bool AddEvent(const EvtxTestEvent& event);
    /// The whole chunk, its header numbering records first to last.
    std::vector<uint8_t> Finish();
    bool Empty() const { return records_ == 0; }
    /// The bytes left for records.
    std::size_t Room() const { return chunk_.size() - used_; }

  private:
    std::vector<uint8_t> chunk_;
    std::size_t used_;
    uint64_t first_ = 0, last_ = 0, records_ = 0;
    std::size_t lastRecord_ = 0;
    std::map<std::vector<std::string>, std::size_t> templates_;  // by data names
    std::string channel_, computer_;
};

/// The FILETIME of seconds since 1970.
uint64_t EvtxFileTime(int64_t seconds);

/// Writes the records' checksum and the header's checksum of chunk again (after a change).
void SealEvtxChunk(std::vector<uint8_t>& chunk);

/// A file of these chunks; its header counts them (or counted chunks, when given), and numbers
/// the next record after the last of them.
std::vector<uint8_t> BuildEvtx(const std::vector<std::vector<uint8_t>>& chunks,
                               std::optional<uint16_t> counted = std::nullopt);
/// Writes the file header's checksum again.
void SealEvtxHeader(std::vector<uint8_t>& file);

/// The events in as many chunks as they take, each event of channel (none when empty).
std::vector<std::vector<uint8_t>> EvtxChunksOf(const std::vector<EvtxTestEvent>& events,
                                               const std::string& channel = {});

/// What WriteLargeEvtx wrote.
struct LargeEvtxCounts {
    std::size_t chunks = 0, boots = 0, shutdowns = 0, logons = 0;
};

/// Writes a log of recordCount records to path, a chunk at a time, shaped as a real System log
/// is: every event of the channel System and one computer, each chunk defining a template per
/// shape of event and reusing it. Days of 200 records: a Fast Startup boot, an EventLog 6005, a
/// logon, the mix of records that count for nothing of a real log (three in four the Service
/// Control Manager's 7036), the logoff, a 1074, a hibernation and an EventLog 6006, the times
/// varied by seed. Throws std::runtime_error when it cannot write.
LargeEvtxCounts WriteLargeEvtx(const std::string& path, std::size_t recordCount, uint32_t seed);
