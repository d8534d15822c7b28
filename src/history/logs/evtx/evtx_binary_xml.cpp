#include "history/logs/evtx/evtx_binary_xml.h"

#include <optional>
#include <string_view>

#include "history/logs/evtx/evtx_layout.h"
#include "history/logs/evtx/evtx_values.h"
#include "history/logs/record/event_record.h"
#include "history/time/utc_date_time.h"
#include "shared/hex_text.h"
#include "shared/little_endian.h"
#include "shared/text_encoding.h"
#include "shared/whole_number.h"

namespace {

using Name = EvtxBinaryXml::Name;
using Step = EvtxBinaryXml::Step;

constexpr struct {
    std::u16string_view text;
    Name name;
} kNames[] = {
    {u"Event", Name::Event},
    {u"System", Name::System},
    {u"Provider", Name::Provider},
    {u"EventID", Name::EventID},
    {u"TimeCreated", Name::TimeCreated},
    {u"EventRecordID", Name::EventRecordID},
    {u"Channel", Name::Channel},
    {u"Security", Name::Security},
    {u"EventData", Name::EventData},
    {u"Data", Name::Data},
    {u"Binary", Name::Binary},
    {u"Name", Name::NameAttribute},
    {u"SystemTime", Name::SystemTime},
    {u"UserID", Name::UserID},
};

constexpr int kRulesDepth = 3;  // Event, its System or EventData, and their fields

/// Where the text at a place of the event goes.
enum class Target : uint8_t {
    None,
    Provider,
    EventId,
    RecordId,
    Channel,
    SystemTime,
    UserSid,
    DataName,
    DataText,
    Binary
};

}  // namespace

/// Where a record's walk is: the open elements the rules look into, the attribute being given,
/// the texts of the fields read so far, and the steps left.
struct EvtxBinaryXml::Walk {
    Walk(EvtxEvent& e, std::string& p) : event(e), problem(p) {}

    EvtxEvent& event;
    std::string& problem;
    int depth = 0;
    Name path[kRulesDepth + 1] = {};
    bool inAttribute = false;
    Name attribute = Name::Other;
    std::string eventId, recordId, systemTime;
    std::optional<uint64_t> eventIdNumber, recordIdNumber;  // when a value gives them whole
    // The provider's UTF-16 value, turned into text only for an event that is wanted.
    std::span<const uint8_t> providerUnits;
    std::optional<int64_t> fileTime;  // when TimeCreated is a FILETIME
    // The Data or Binary element open, and whether it holds only optional substitutions
    // without a value, with which it is left out, as its rendering leaves it out.
    Name field = Name::Other;
    bool fieldEmptyOptional = false, fieldContent = false;
    uint64_t steps = 0;
    // Whether the event's fields are still taken: not once its identifier is one not wanted.
    bool (*wanted)(uint16_t) = nullptr;
    bool collecting = true;

    void TakeProvider() {
        AppendUtf16AsUtf8(event.provider, providerUnits.data(), providerUnits.size() / 2);
        providerUnits = {};
    }

    std::optional<uint32_t> EventId() const {
        if (eventIdNumber && eventId.empty() && *eventIdNumber <= UINT32_MAX) {
            return static_cast<uint32_t>(*eventIdNumber);
        }
        return WholeNumber<uint32_t>(eventId);
    }

    std::optional<uint64_t> RecordId() const {
        if (recordIdNumber && recordId.empty()) return recordIdNumber;
        return WholeNumber<uint64_t>(recordId);
    }

    bool Fail(std::string why) {
        problem = std::move(why);
        return false;
    }

    bool TakeStep() {
        if (++steps <= kEvtxRecordSteps) return true;
        return Fail("its binary XML takes more than " + std::to_string(kEvtxRecordSteps) +
                    " steps");
    }

    Target Here() const {
        if (!collecting || depth != kRulesDepth || path[1] != Name::Event) return Target::None;
        const Name section = path[2], field = path[3];
        if (inAttribute) {
            if (section == Name::System) {
                if (field == Name::Provider && attribute == Name::NameAttribute) {
                    return Target::Provider;
                }
                if (field == Name::TimeCreated && attribute == Name::SystemTime) {
                    return Target::SystemTime;
                }
                if (field == Name::Security && attribute == Name::UserID) return Target::UserSid;
            } else if (section == Name::EventData && field == Name::Data &&
                       attribute == Name::NameAttribute) {
                return Target::DataName;
            }
            return Target::None;
        }
        if (section == Name::System) {
            if (field == Name::EventID) return Target::EventId;
            if (field == Name::EventRecordID) return Target::RecordId;
            if (field == Name::Channel) return Target::Channel;
        } else if (section == Name::EventData) {
            if (field == Name::Data) return Target::DataText;
            if (field == Name::Binary) return Target::Binary;
        }
        return Target::None;
    }

    std::string* TextOf(Target target) {
        switch (target) {
            case Target::Provider:
                TakeProvider();
                return &event.provider;
            case Target::EventId:
                return &eventId;
            case Target::RecordId:
                return &recordId;
            case Target::Channel:
                return &event.channel;
            case Target::SystemTime:
                return &systemTime;
            case Target::UserSid:
                return &event.userSid;
            case Target::DataName:
                return event.values.empty() ? nullptr : &event.values.back().name;
            case Target::DataText:
                return event.values.empty() ? nullptr : &event.values.back().text;
            default:
                return nullptr;
        }
    }

    void Open(Name name) {
        if (field != Name::Other) fieldContent = true;
        ++depth;
        inAttribute = false;
        if (depth > kRulesDepth) return;
        path[depth] = name;
        if (collecting && depth == kRulesDepth && path[1] == Name::Event &&
            path[2] == Name::EventData) {
            if (name == Name::Data) event.values.emplace_back();
            if (name == Name::Binary && event.binary) return;
            if (name == Name::Binary) event.binary.emplace();
            if (name == Name::Data || name == Name::Binary) {
                field = name;
                fieldEmptyOptional = fieldContent = false;
            }
        }
    }

    bool Close() {
        if (depth == 0) return Fail("it closes an element that is not open");
        if (depth == kRulesDepth && field != Name::Other) {
            if (fieldEmptyOptional && !fieldContent) {
                if (field == Name::Data) event.values.pop_back();
                if (field == Name::Binary) event.binary.reset();
            }
            field = Name::Other;
        }
        if (depth == kRulesDepth && path[1] == Name::Event && path[2] == Name::System &&
            path[3] == Name::EventID && wanted != nullptr) {
            const auto id = EventId();
            collecting = id && wanted(static_cast<uint16_t>(*id & 0xFFFF));
        }
        --depth;
        inAttribute = false;
        return true;
    }
};

bool EvtxBinaryXml::ReadName(std::size_t offset, std::size_t& at, std::size_t end, Name& name,
                             std::string* text) const {
    if (offset > chunk_.size() || chunk_.size() - offset < kEvtxNameHeaderSize) return false;
    const std::size_t count = ReadLe16(chunk_.data() + offset + kEvtxNameCountOffset);
    const std::size_t size = kEvtxNameHeaderSize + 2 * count + 2;
    if (chunk_.size() - offset < size - 2) return false;
    if (offset == at) {
        if (end - at < size) return false;
        at += size;
    }
    const uint8_t* units = chunk_.data() + offset + kEvtxNameHeaderSize;
    name = Name::Other;
    for (const auto& known : kNames) {
        if (known.text.size() != count) continue;
        std::size_t i = 0;
        while (i < count && ReadLe16(units + 2 * i) == known.text[i]) ++i;
        if (i == count) {
            name = known.name;
            break;
        }
    }
    if (text != nullptr) AppendUtf16AsUtf8(*text, units, count);
    return true;
}

bool EvtxBinaryXml::Compile(std::size_t begin, std::size_t end, bool withValues, Template& out,
                            uint64_t& steps) const {
    const uint8_t* c = chunk_.data();
    const auto fail = [&](std::size_t at, const std::string& why) {
        out.problem = why + " at chunk offset " + Hex(at);
        return false;
    };
    const auto text = [&](std::size_t units, std::size_t count) {
        const std::size_t from = out.texts.size();
        AppendUtf16AsUtf8(out.texts, c + units, count);
        Step step{Step::Kind::Text};
        step.text = static_cast<uint32_t>(from);
        step.length = static_cast<uint32_t>(out.texts.size() - from);
        out.steps.push_back(step);
    };
    std::size_t at = begin;
    while (at < end) {
        if (++steps > kEvtxRecordSteps) return fail(at, "more than the steps a record may take");
        const uint8_t token = c[at];
        const std::size_t left = end - at;
        const auto need = [&](std::size_t n) { return left >= n; };
        Step step;
        switch (token & kEvtxTokenTypeMask) {
            case kEvtxEndOfFragmentToken:
                return true;
            case kEvtxFragmentHeaderToken:
                if (!need(kEvtxFragmentHeaderSize)) return fail(at, "a fragment header cut short");
                at += kEvtxFragmentHeaderSize;
                continue;
            case kEvtxOpenElementToken: {
                if (!need(kEvtxOpenElementSize)) return fail(at, "an element cut short");
                const uint32_t name = ReadLe32(c + at + kEvtxOpenElementSize - 4);
                const std::size_t start = at;
                at += kEvtxOpenElementSize;
                step.kind = Step::Kind::Open;
                if (!ReadName(name, at, end, step.name, nullptr)) {
                    return fail(start, "an element's name lies outside its chunk");
                }
                if (token & kEvtxMoreFlag) {
                    if (end - at < kEvtxAttributeListSize)
                        return fail(start, "an element cut short");
                    at += kEvtxAttributeListSize;
                }
                break;
            }
            case kEvtxCloseStartToken:
                step.kind = Step::Kind::Content;
                ++at;
                break;
            case kEvtxCloseEmptyToken:
            case kEvtxEndElementToken:
                step.kind = Step::Kind::Close;
                ++at;
                break;
            case kEvtxAttributeToken: {
                if (!need(5)) return fail(at, "an attribute cut short");
                const std::size_t start = at;
                const uint32_t name = ReadLe32(c + at + 1);
                at += 5;
                step.kind = Step::Kind::Attribute;
                if (!ReadName(name, at, end, step.name, nullptr)) {
                    return fail(start, "an attribute's name lies outside its chunk");
                }
                break;
            }
            case kEvtxTextToken: {
                if (!need(4) || c[at + 1] != kEvtxStringValue)
                    return fail(at, "a text of no string");
                const std::size_t count = ReadLe16(c + at + 2);
                if (left - 4 < 2 * count) return fail(at, "a text past its end");
                text(at + 4, count);
                at += 4 + 2 * count;
                continue;
            }
            case kEvtxCDataToken:
            case kEvtxPiDataToken: {
                if (!need(3)) return fail(at, "a text cut short");
                const std::size_t count = ReadLe16(c + at + 1);
                if (left - 3 < 2 * count) return fail(at, "a text past its end");
                if ((token & kEvtxTokenTypeMask) == kEvtxCDataToken) text(at + 3, count);
                at += 3 + 2 * count;
                continue;
            }
            case kEvtxCharRefToken: {
                if (!need(3)) return fail(at, "a character reference cut short");
                const std::size_t from = out.texts.size();
                if (!AppendUtf8(out.texts, ReadLe16(c + at + 1))) AppendUtf8(out.texts, U'\uFFFD');
                step.kind = Step::Kind::Text;
                step.text = static_cast<uint32_t>(from);
                step.length = static_cast<uint32_t>(out.texts.size() - from);
                at += 3;
                break;
            }
            case kEvtxEntityRefToken:
            case kEvtxPiTargetToken: {
                if (!need(5)) return fail(at, "a reference cut short");
                const std::size_t start = at;
                const uint32_t name = ReadLe32(c + at + 1);
                at += 5;
                std::string entity;
                Name ignored;
                if (!ReadName(name, at, end, ignored, &entity)) {
                    return fail(start, "a reference's name lies outside its chunk");
                }
                if ((token & kEvtxTokenTypeMask) == kEvtxPiTargetToken) continue;
                static constexpr std::pair<std::string_view, char> kEntities[] = {
                    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
                const std::size_t from = out.texts.size();
                for (const auto& [known, character] : kEntities) {
                    if (entity == known) out.texts += character;
                }
                step.kind = Step::Kind::Text;
                step.text = static_cast<uint32_t>(from);
                step.length = static_cast<uint32_t>(out.texts.size() - from);
                break;
            }
            case kEvtxNormalSubstitutionToken:
            case kEvtxOptionalSubstitutionToken:
                if (!withValues) return fail(at, "a substitution outside a template");
                if (!need(kEvtxSubstitutionSize)) return fail(at, "a substitution cut short");
                step.kind = Step::Kind::Substitution;
                step.index = ReadLe16(c + at + 1);
                step.optional = (token & kEvtxTokenTypeMask) == kEvtxOptionalSubstitutionToken;
                at += kEvtxSubstitutionSize;
                break;
            default:
                return fail(at, "an unexpected token " + Hex(token));
        }
        out.steps.push_back(step);
    }
    return true;
}

const EvtxBinaryXml::Template& EvtxBinaryXml::TemplateAt(std::size_t offset) {
    const auto [found, added] = templates_.try_emplace(static_cast<uint32_t>(offset));
    Template& t = found->second;
    if (!added) return t;
    const std::size_t size = chunk_.size();
    if (offset > size || size - offset < kEvtxTemplateDefinitionHeaderSize) {
        t.problem = "a template at " + Hex(offset) + " lies outside its chunk";
        return t;
    }
    const std::size_t begin = offset + kEvtxTemplateDefinitionHeaderSize;
    const uint32_t length = ReadLe32(chunk_.data() + offset + kEvtxTemplateDataSizeOffset);
    if (length > size - begin) {
        t.problem = "the template at " + Hex(offset) + " runs past its chunk";
        return t;
    }
    templateBytes_ += length;
    if (templateBytes_ > kEvtxChunkTemplateBytes) {
        t.problem = "the chunk's templates take more than " +
                    std::to_string(kEvtxChunkTemplateBytes) + " bytes";
        return t;
    }
    uint64_t steps = 0;
    t.sound = Compile(begin, begin + length, true, t, steps);
    return t;
}

bool EvtxBinaryXml::Fragment(std::size_t begin, std::size_t end, int valueDepth, Walk& walk) {
    const uint8_t* c = chunk_.data();
    std::size_t at = begin;
    if (at < end && (c[at] & kEvtxTokenTypeMask) == kEvtxFragmentHeaderToken) {
        if (end - at < kEvtxFragmentHeaderSize) return walk.Fail("a fragment header cut short");
        at += kEvtxFragmentHeaderSize;
    }
    if (at >= end || (c[at] & kEvtxTokenTypeMask) != kEvtxTemplateInstanceToken) {
        Template plain;
        if (!Compile(at, end, false, plain, walk.steps)) return walk.Fail(plain.problem);
        return Run(plain, values_.size(), 0, valueDepth, walk);
    }
    if (end - at < kEvtxTemplateInstanceSize) return walk.Fail("a template instance cut short");
    const std::size_t definition = ReadLe32(c + at + kEvtxTemplateDefinitionOffset);
    std::size_t values = at + kEvtxTemplateInstanceSize;
    if (definition == values) {
        // The definition is written here, before the values.
        if (end - values < kEvtxTemplateDefinitionHeaderSize) {
            return walk.Fail("a template definition cut short");
        }
        const uint32_t length = ReadLe32(c + values + kEvtxTemplateDataSizeOffset);
        if (length > end - values - kEvtxTemplateDefinitionHeaderSize) {
            return walk.Fail("a template definition runs past its record");
        }
        values += kEvtxTemplateDefinitionHeaderSize + length;
    }
    const Template& tmpl = TemplateAt(definition);
    if (!tmpl.sound) return walk.Fail(tmpl.problem);
    if (end - values < kEvtxValueCountSize) return walk.Fail("a template's values cut short");
    const uint32_t count = ReadLe32(c + values);
    const std::size_t descriptors = values + kEvtxValueCountSize;
    if (uint64_t{count} * kEvtxValueDescriptorSize > end - descriptors) {
        return walk.Fail("a template of " + std::to_string(count) + " values at chunk offset " +
                         Hex(values) + " runs past its record");
    }
    std::size_t data = descriptors + std::size_t{count} * kEvtxValueDescriptorSize;
    const std::size_t base = values_.size();
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* d = c + descriptors + std::size_t{i} * kEvtxValueDescriptorSize;
        const std::size_t size = ReadLe16(d);
        if (size > end - data) {
            values_.resize(base);
            return walk.Fail("a value at chunk offset " + Hex(data) + " runs past its record");
        }
        values_.push_back({d[kEvtxValueTypeOffset], data, size});
        data += size;
    }
    const bool ran = Run(tmpl, base, count, valueDepth, walk);
    values_.resize(base);
    return ran;
}

bool EvtxBinaryXml::Run(const Template& tmpl, std::size_t values, std::size_t count, int valueDepth,
                        Walk& walk) {
    for (const Step& step : tmpl.steps) {
        // An event not wanted is read no further than its identifier.
        if (!walk.collecting) return true;
        if (!walk.TakeStep()) return false;
        switch (step.kind) {
            case Step::Kind::Open:
                if (walk.depth + valueDepth >= kEvtxMaxDepth) {
                    return walk.Fail("its elements and values nest more than " +
                                     std::to_string(kEvtxMaxDepth) + " deep");
                }
                walk.Open(step.name);
                break;
            case Step::Kind::Attribute:
                walk.inAttribute = true;
                walk.attribute = step.name;
                break;
            case Step::Kind::Content:
                walk.inAttribute = false;
                break;
            case Step::Kind::Close:
                if (!walk.Close()) return false;
                break;
            case Step::Kind::Text:
                if (!walk.inAttribute) walk.fieldContent = true;
                if (std::string* text = walk.TextOf(walk.Here())) {
                    text->append(tmpl.texts, step.text, step.length);
                }
                break;
            case Step::Kind::Substitution:
                if (step.index >= count) {
                    return walk.Fail("a substitution of value " + std::to_string(step.index) +
                                     " where its template instance has " + std::to_string(count));
                }
                if (!Substitute(values_[values + step.index], step.optional, valueDepth, walk)) {
                    return false;
                }
                break;
        }
    }
    return true;
}

bool EvtxBinaryXml::Substitute(const Value& value, bool optional, int valueDepth, Walk& walk) {
    if (!walk.inAttribute) {
        if (optional && (value.type == kEvtxNullValue || value.size == 0)) {
            walk.fieldEmptyOptional = true;
        } else {
            walk.fieldContent = true;
        }
    }
    if (value.type == kEvtxBinaryXmlValue) {
        // Its elements continue the open ones; deeper than the rules read, they are not walked.
        if (walk.depth >= kRulesDepth || walk.inAttribute) return true;
        if (walk.depth + valueDepth + 1 >= kEvtxMaxDepth) {
            return walk.Fail("its elements and values nest more than " +
                             std::to_string(kEvtxMaxDepth) + " deep");
        }
        return Fragment(value.at, value.at + value.size, valueDepth + 1, walk);
    }
    const Target target = walk.Here();
    if (target == Target::None) return true;
    const std::span<const uint8_t> bytes = chunk_.subspan(value.at, value.size);
    if (target == Target::Binary) {
        if (value.type == kEvtxBinaryValue && walk.event.binary) {
            walk.event.binary->insert(walk.event.binary->end(), bytes.begin(), bytes.end());
        }
        return true;
    }
    // int8, uint8, int16, ... uint64 in turn: the unsigned ones, taken as they are rather than
    // through their text.
    const bool whole = value.type >= kEvtxInt8Value && value.type <= kEvtxUInt64Value &&
                       (value.type - kEvtxInt8Value) % 2 == 1;
    if ((target == Target::EventId || target == Target::RecordId) && whole &&
        value.size == std::size_t{1} << ((value.type - kEvtxInt8Value) / 2)) {
        (target == Target::EventId ? walk.eventIdNumber : walk.recordIdNumber) = ReadLe(bytes);
        return true;
    }
    if (target == Target::SystemTime && value.type == kEvtxFileTimeValue && value.size == 8) {
        walk.fileTime = EvtxFileTimeSeconds(ReadLe64(bytes.data()));
        return true;
    }
    if (target == Target::DataText && value.type == (kEvtxArrayFlag | kEvtxStringValue) &&
        !walk.event.values.empty()) {
        // An array repeats its element for each of its strings, each ended by a NUL.
        const std::string name = walk.event.values.back().name;
        const std::size_t units = value.size / 2;
        for (std::size_t begin = 0, i = 0; i < units; ++i) {
            const bool last = i + 1 == units;
            if (ReadLe16(bytes.data() + 2 * i) != 0 && !last) continue;
            if (begin > 0) walk.event.values.push_back({name, ""});
            AppendUtf16AsUtf8(walk.event.values.back().text, bytes.data() + 2 * begin,
                              i + (last ? 1 : 0) - begin);
            begin = i + 1;
        }
        return true;
    }
    if (target == Target::Provider && value.type == kEvtxStringValue &&
        walk.providerUnits.empty()) {
        walk.providerUnits = bytes;
        return true;
    }
    if (std::string* text = walk.TextOf(target)) AppendEvtxValueText(*text, value.type, bytes);
    return true;
}

bool EvtxBinaryXml::Decode(std::size_t begin, std::size_t end, EvtxEvent& event,
                           std::string& problem, bool (*wanted)(uint16_t code)) {
    Walk walk(event, problem);
    walk.wanted = wanted;
    values_.clear();
    const bool decoded = Fragment(begin, end, 0, walk);
    if (walk.collecting) walk.TakeProvider();
    event.eventId = walk.EventId();
    event.recordId = walk.RecordId();
    event.timeCreated = walk.fileTime ? walk.fileTime : ParseUtcDateTime(walk.systemTime);
    return decoded;
}
