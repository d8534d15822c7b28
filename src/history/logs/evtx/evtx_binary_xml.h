#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "history/logs/evtx/evtx_event.h"
#include "history/logs/evtx/evtx_layout.h"
#include "history/logs/read_problem.h"

class ByteCursor;

/// Decodes the events of one .evtx chunk's records from their binary XML, without rendering
/// any XML: each template the chunk holds is turned once into a list of steps (open an
/// element, an attribute, text, a substitution, close) and kept for the chunk's other records,
/// and a record's substitution values are only read where a step of the rules' fields takes
/// them.
///
/// Bounded by construction (the bounds of evtx_layout.h): elements are walked without recursion,
/// values of binary XML nest through a call each, and elements and values together nest at most
/// kEvtxMaxDepth deep; a record takes at most kEvtxRecordSteps steps, however often its
/// templates and values are used, and its event holds at most kEvtxEventBytes bytes, however
/// often a string array or a template repeats its values; the chunk's records together take at
/// most kEvtxChunkSteps steps and hold at most kEvtxChunkEventBytes bytes while they are read,
/// and its templates at most kEvtxChunkTemplateBytes bytes of definitions. Every size, offset and
/// count is checked against the record (or, for a template kept elsewhere in the chunk, against the
/// chunk) before it is used.
class EvtxBinaryXml {
  public:
    /// chunk: the whole 64 KiB chunk, which must outlive this; offsets are the chunk's own.
    explicit EvtxBinaryXml(std::span<const uint8_t> chunk) : chunk_(chunk) {}

    /// Decodes the event in the binary XML from begin to end (a record's, after its header).
    /// False with problem set when it does not parse or breaks a bound; event then holds what
    /// was read before. When wanted is given and says no to the event's code (the low 16 bits
    /// of System/EventID), the event is read no further, but for its System/Channel where
    /// channel is true: it then holds its identifier, record number and channel, as far as they
    /// come before; its template and values are still checked against the chunk and the record.
    bool Decode(std::size_t begin, std::size_t end, EvtxEvent& event, ReadProblem& problem,
                bool (*wanted)(uint16_t code) = nullptr, bool channel = false);

    /// The names of the elements and attributes the rules read; Other for every other name.
    enum class Name : uint8_t {
        Other,
        Event,
        System,
        Provider,
        EventID,
        TimeCreated,
        EventRecordID,
        Channel,
        Computer,
        Security,
        EventData,
        Data,
        Binary,
        NameAttribute,
        SystemTime,
        UserID,
    };

    struct Step {
        enum class Kind : uint8_t { Open, Attribute, Content, Close, Text, Substitution };
        Kind kind = Kind::Text;
        Name name = Name::Other;  ///< Open, Attribute
        bool optional = false;    ///< Substitution: its element or attribute goes when it is empty
        uint16_t index = 0;       ///< Substitution: the value's place
        uint32_t text = 0, length = 0;  ///< Text: its UTF-8 in the template's texts
    };

    /// The first steps of a template, up to the close of System/EventID, when they give an
    /// event nothing but its provider's name and its code: a record whose code is not wanted
    /// is left after them without walking them, its values only looked at.
    struct CodeSteps {
        enum class Role : uint8_t { None, Provider, Code };
        struct Taken {
            uint16_t index = 0;  ///< the value's place
            Role role = Role::None;
        };
        uint32_t steps = 0;  ///< how many; 0 where the template's first steps give more
        std::vector<Taken> values;
        std::string providerText;  ///< the provider's name where the template writes it
    };

    struct Template {
        bool sound = false;
        CodeSteps code;
        ReadProblem problem;  ///< why it is not sound
        std::vector<Step> steps;
        std::string texts;
    };

  private:
    struct Value {
        uint8_t type;
        std::size_t at, size;
    };
    struct Walk;

    bool Fragment(std::size_t begin, std::size_t end, int valueDepth, Walk& walk);
    bool Compile(std::size_t begin, std::size_t end, bool withValues, Template& out,
                 uint64_t& steps) const;
    bool ReadName(uint32_t offset, ByteCursor& in, ProblemCode what, Name& name, std::string* text,
                  ReadProblem& problem) const;
    const Template& TemplateAt(std::size_t offset);
    /// True when the event of a record of tmpl, its values from values on (count of them), is
    /// not wanted, as the walk of its first steps would find: then its code is in walk, which
    /// takes those steps, and the event is read no further.
    bool LeftAtItsCode(const Template& tmpl, std::size_t values, std::size_t count,
                       Walk& walk) const;
    bool Run(const Template& tmpl, std::size_t values, std::size_t count, int valueDepth,
             Walk& walk);
    bool Substitute(const Value& value, bool optional, int valueDepth, Walk& walk);

    std::span<const uint8_t> chunk_;
    std::unordered_map<uint32_t, Template> templates_;  ///< by their definition's offset
    uint64_t templateBytes_ = 0;
    uint64_t chunkSteps_ = 0, chunkHeld_ = 0;  ///< what the records decoded so far took
    std::vector<Value> values_;  ///< the values of the template instances being run, innermost last
};
