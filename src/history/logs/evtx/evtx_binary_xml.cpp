/*
 * Decodes the binary XML of an event record straight into the fields the rules read. Compile turns
 * the tokens of a template or a plain fragment into a flat list of steps; a template's list is
 * kept by its chunk offset for the records that name it later. Fragment reads a record's values
 * and Run replays the steps, while Walk tracks the open elements and TargetAt says where each text
 * goes. An event whose identifier is not wanted is left early, where possible without running the
 * steps. Limits on steps and bytes, per record and per chunk, bound the work a damaged file can
 * cause.
 */
#include "history/logs/evtx/evtx_binary_xml.h"

#include <optional>
#include <string_view>

#include "history/logs/evtx/byte_cursor.h"
#include "history/logs/evtx/evtx_layout.h"
#include "history/logs/evtx/evtx_values.h"
#include "history/logs/record/event_record.h"
#include "history/time/utc_date_time.h"
#include "shared/little_endian.h"
#include "shared/text_encoding.h"
#include "shared/whole_number.h"

namespace {

using Name = EvtxBinaryXml::Name;
using Step = EvtxBinaryXml::Step;

// Elements and attributes share this table, matched exactly, case included. A name not in it
// becomes Name::Other: its depth is still counted, but nothing is taken from it.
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
    {u"Computer", Name::Computer},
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
    Computer,
    SystemTime,
    UserSid,
    DataName,
    DataText,
    Binary
};

/// Where the text at a place of an event goes that is read whole: path[1] to path[depth] the
/// open elements, and the attribute being given, if inAttribute.
Target TargetAt(const Name* path, int depth, bool inAttribute, Name attribute) {
    // The depth must be exactly 3: text of an element nested inside Data or EventID lies at depth
    // 4 or more and goes nowhere, although path still holds the names of the three levels above
    // it.
    if (depth != kRulesDepth || path[1] != Name::Event) return Target::None;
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
        if (field == Name::Computer) return Target::Computer;
    } else if (section == Name::EventData) {
        if (field == Name::Data) return Target::DataText;
        if (field == Name::Binary) return Target::Binary;
    }
    return Target::None;
}

/// The steps of tmpl that an event not wanted takes (CodeSteps); none where they give more than
/// its provider's name (its text, or one string value) and its code, or nest deeper than a record
/// may.
EvtxBinaryXml::CodeSteps FindCodeSteps(const EvtxBinaryXml::Template& tmpl) {
    using Role = EvtxBinaryXml::CodeSteps::Role;
    // Each return of {} below gives a step count of 0, which LeftAtItsCode takes to mean that the
    // full walk is needed.
    EvtxBinaryXml::CodeSteps code;
    int depth = 0;
    Name path[kRulesDepth + 1] = {};
    bool inAttribute = false, provider = false, eventId = false;
    Name attribute = Name::Other;
    for (std::size_t i = 0; i < tmpl.steps.size(); ++i) {
        const Step& step = tmpl.steps[i];
        switch (step.kind) {
            case Step::Kind::Open:
                // Stricter by one level than the check in Run, so a template accepted here cannot
                // fail there for its depth before the identifier.
                if (depth + 1 >= kEvtxMaxDepth) return {};
                ++depth;
                inAttribute = false;
                if (depth <= kRulesDepth) path[depth] = step.name;
                // A field of the event data before the code is taken, as the walk takes it.
                if (depth == kRulesDepth && path[1] == Name::Event && path[2] == Name::EventData &&
                    (step.name == Name::Data || step.name == Name::Binary)) {
                    return {};
                }
                break;
            case Step::Kind::Attribute:
                inAttribute = true;
                attribute = step.name;
                break;
            case Step::Kind::Content:
                inAttribute = false;
                break;
            case Step::Kind::Close:
                if (depth == 0) return {};
                if (depth == kRulesDepth && path[1] == Name::Event && path[2] == Name::System &&
                    path[3] == Name::EventID) {
                    // An EventID closed without a value gives no number to test.
                    if (!eventId) return {};
                    // The closing step counts too: with the Close of EventID at index 9, steps is
                    // 10, as many as Run takes before Done() stops it.
                    code.steps = static_cast<uint32_t>(i + 1);
                    return code;
                }
                --depth;
                inAttribute = false;
                break;
            case Step::Kind::Text:
                // The provider's name may be the template's own text, not a value.
                if (const Target target = TargetAt(path, depth, inAttribute, attribute);
                    target == Target::Provider && !provider) {
                    code.providerText.append(tmpl.texts, step.text, step.length);
                } else if (target != Target::None) {
                    // Other text with a target, such as a Channel or an EventID written as text,
                    // has to be stored by the full walk.
                    return {};
                }
                break;
            case Step::Kind::Substitution: {
                Role role = Role::None;
                switch (TargetAt(path, depth, inAttribute, attribute)) {
                    case Target::None:
                        break;
                    case Target::Provider:
                        if (provider || !code.providerText.empty()) return {};
                        provider = true;
                        role = Role::Provider;
                        break;
                    case Target::EventId:
                        if (eventId) return {};
                        eventId = true;
                        role = Role::Code;
                        break;
                    default:
                        return {};
                }
                // Values without a target are listed as well, since one that holds binary XML
                // could open elements of its own; LeftAtItsCode declines when it meets one.
                code.values.push_back({step.index, role});
                break;
            }
        }
    }
    return {};
}

}  // namespace

/// Where a record's walk is: the open elements the rules look into, the attribute being given,
/// the texts of the fields read so far, and the steps left.
struct EvtxBinaryXml::Walk {
    Walk(EvtxEvent& e, ReadProblem& p) : event(e), problem(p) {}

    EvtxEvent& event;
    ReadProblem& problem;
    int depth = 0;
    // Index 0 is unused, so path[depth] is the innermost open element while depth is 1 to 3.
    // Further down, path[3] still names the open element on level 3.
    Name path[kRulesDepth + 1] = {};
    bool inAttribute = false;
    Name attribute = Name::Other;
    std::string eventId, recordId, systemTime;
    std::optional<uint64_t> eventIdNumber, recordIdNumber;  // when a value gives them whole
    // The provider's UTF-16 value, turned into text only for an event that is wanted.
    std::span<const uint8_t> providerUnits;
    std::optional<int64_t> fileTime;  // when TimeCreated is a FILETIME
    // The Data or Binary element open, and whether it holds only optional substitutions of
    // null values, with which it is left out, as its rendering leaves it out.
    Name field = Name::Other;
    bool fieldEmptyOptional = false, fieldContent = false;
    uint64_t steps = 0;
    uint64_t held = 0;  // the bytes the event and the fields' texts hold
    // What the chunk's records read before took: steps, and bytes held.
    uint64_t chunkSteps = 0, chunkHeld = 0;
    // Whether the event's fields are still taken: not once its identifier is one not wanted,
    // and then its channel alone while seekingChannel.
    bool (*wanted)(uint16_t) = nullptr;
    bool collecting = true;
    bool seekingChannel = false;

    /// True once nothing more of the event is taken.
    bool Done() const { return !collecting && !seekingChannel; }

    // Turns the provider units held back so far into text and empties them, so a second call adds
    // nothing. The bytes are added to held without a check; the next Hold takes them into account.
    void TakeProvider() {
        const std::size_t before = event.provider.size();
        AppendUtf16AsUtf8(event.provider, providerUnits.data(), providerUnits.size() / 2);
        held += event.provider.size() - before;
        providerUnits = {};
    }

    // Text, where there is any, wins over a number that a value gave whole. A number that needs
    // more than 32 bits gives no identifier.
    std::optional<uint32_t> EventId() const {
        if (!eventId.empty()) return WholeNumber<uint32_t>(eventId);
        if (eventIdNumber && *eventIdNumber <= UINT32_MAX) {
            return static_cast<uint32_t>(*eventIdNumber);
        }
        return std::nullopt;
    }

    std::optional<uint64_t> RecordId() const {
        if (!recordId.empty()) return WholeNumber<uint64_t>(recordId);
        return recordIdNumber;
    }

    bool Fail(ReadProblem why) {
        problem = std::move(why);
        return false;
    }
    bool Fail(ProblemCode code, std::vector<uint64_t> numbers = {}) {
        return Fail(ReadProblem{code, std::move(numbers), {}, {}});
    }

    // Counts a step before it is taken. chunkSteps stays as it was when the record began, so the
    // sum is the chunk's total so far. The record's own limit is tested first and is the one
    // reported when both are passed.
    bool TakeStep() {
        if (++steps > kEvtxRecordSteps) {
            return Fail(ProblemCode::EvtxTooManySteps, {kEvtxRecordSteps});
        }
        if (chunkSteps + steps > kEvtxChunkSteps) {
            return Fail(ProblemCode::EvtxChunkTooManySteps, {kEvtxChunkSteps});
        }
        return true;
    }

    /// Counts bytes more that the event holds; false once it holds more than it may.
    bool Hold(std::size_t bytes) {
        held += bytes;
        if (held > kEvtxEventBytes) return Fail(ProblemCode::EvtxEventTooLarge, {kEvtxEventBytes});
        if (chunkHeld + held > kEvtxChunkEventBytes) {
            return Fail(ProblemCode::EvtxChunkEventsTooLarge, {kEvtxChunkEventBytes});
        }
        return true;
    }

    // Once an event is known not to be wanted, the text of its channel is the one thing still
    // taken.
    Target Here() const {
        if (!collecting) {
            return seekingChannel && !inAttribute && depth == kRulesDepth &&
                           path[1] == Name::Event && path[2] == Name::System &&
                           path[3] == Name::Channel
                       ? Target::Channel
                       : Target::None;
        }
        return TargetAt(path, depth, inAttribute, attribute);
    }

    // Gives the string to append to. The provider's pending units are turned into text first, so
    // that a later piece lands behind them. Null means there is no string for the target: no Data
    // value exists, or it is a Binary, whose bytes Substitute stores itself.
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
            case Target::Computer:
                return &event.computer;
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

    bool Open(Name name) {
        // An element inside an open Data or Binary is content, so Close keeps that field even if
        // its substitutions are null.
        if (field != Name::Other) fieldContent = true;
        ++depth;
        inAttribute = false;
        if (depth > kRulesDepth) return true;
        path[depth] = name;
        if (collecting && depth == kRulesDepth && path[1] == Name::Event &&
            path[2] == Name::EventData) {
            if (name == Name::Data) {
                // Each Data is charged for its struct besides its text; otherwise a flood of empty
                // elements would grow values without touching the byte limit.
                if (!Hold(sizeof(EvtxEvent::Value))) return false;
                event.values.emplace_back();
            }
            // A second Binary leaves field at Other, which is how Substitute knows not to add its
            // bytes to those of the first.
            if (name == Name::Binary && event.binary) return true;
            if (name == Name::Binary) event.binary.emplace();
            if (name == Name::Data || name == Name::Binary) {
                field = name;
                fieldEmptyOptional = fieldContent = false;
            }
        }
        return true;
    }

    bool Close() {
        if (depth == 0) return Fail(ProblemCode::EvtxClosesUnopened);
        if (depth == kRulesDepth && field != Name::Other) {
            // A Data whose one substitution is optional and null is taken out again, its Name with
            // it. If literal text stands next to the null, both flags are set and the element
            // stays.
            if (fieldEmptyOptional && !fieldContent) {
                if (field == Name::Data) event.values.pop_back();
                if (field == Name::Binary) event.binary.reset();
            }
            field = Name::Other;
        }
        // The identifier is judged when its element closes, as its text may come in pieces. One
        // that cannot be read counts as not wanted. The low 16 bits are the code: 0x80000432 is
        // tested as 0x0432, which is 1074.
        if (depth == kRulesDepth && path[1] == Name::Event && path[2] == Name::System &&
            path[3] == Name::EventID && wanted != nullptr) {
            const auto id = EventId();
            collecting = id && wanted(static_cast<uint16_t>(*id & 0xFFFF));
        }
        // The channel is looked for in the event's System alone.
        if (!collecting && depth <= kRulesDepth && path[1] == Name::Event &&
            path[2] == Name::System && (depth == 2 || path[3] == Name::Channel)) {
            seekingChannel = false;
        }
        // path keeps the name of the closed level; the next Open on that level overwrites it
        // before depth reaches it again.
        --depth;
        inAttribute = false;
        return true;
    }
};

// Reads a name either in line at the cursor, which then moves past it, or elsewhere in the chunk,
// which leaves the cursor where it is. The name is looked up in kNames, and text, when given, also
// gets it as UTF-8. An offset outside the chunk makes the reads short and comes back in problem
// under the code what.
bool EvtxBinaryXml::ReadName(uint32_t offset, ByteCursor& in, ProblemCode what, Name& name,
                             std::string* text, ReadProblem& problem) const {
    // A name right behind its offset lies inside the record, its NUL too; one elsewhere, in
    // the chunk.
    const bool inPlace = offset == in.Offset();
    ByteCursor elsewhere(chunk_, offset, chunk_.size());
    ByteCursor& at = inPlace ? in : elsewhere;
    at.Le32(what);  // the next name's offset
    at.Le16(what);  // its hash
    const uint16_t count = at.Le16(what);
    const std::span<const uint8_t> units = at.Utf16(count, what);
    if (inPlace) at.Le16(what);
    if (at.Short()) {
        problem = at.Problem();
        return false;
    }
    name = Name::Other;
    for (const auto& known : kNames) {
        // Comparing the lengths first also keeps known.text[i] within its bounds.
        if (known.text.size() != count) continue;
        std::size_t i = 0;
        while (i < count && ReadLe16(units.data() + 2 * i) == known.text[i]) ++i;
        if (i == count) {
            name = known.name;
            break;
        }
    }
    if (text != nullptr) AppendUtf16AsUtf8(*text, units.data(), count);
    return true;
}

// Turns the tokens between two chunk offsets into the steps of out, up to an end-of-fragment token
// or the end of the bytes. Nesting is not checked here: a Close without an Open is found when the
// steps are run. On false, out.problem is set. withValues is false for a fragment outside a
// template, where a substitution has no values to refer to.
bool EvtxBinaryXml::Compile(std::size_t begin, std::size_t end, bool withValues, Template& out,
                            uint64_t& steps) const {
    using enum ProblemCode;
    ByteCursor in(chunk_, begin, end);
    const auto fail = [&](ProblemCode code, std::vector<uint64_t> numbers) {
        out.problem = {code, std::move(numbers), {}, {}};
        return false;
    };
    // Texts lie end to end in out.texts, and a step holds a place and a length rather than a
    // pointer, which growth of the string would leave dangling. With 5 bytes there already and 3
    // appended, text is 5 and length is 3.
    const auto textStep = [&](std::size_t from) {
        Step step{Step::Kind::Text};
        step.text = static_cast<uint32_t>(from);
        step.length = static_cast<uint32_t>(out.texts.size() - from);
        return step;
    };
    while (in.Left() > 0) {
        const std::size_t at = in.Offset();
        // Each token is charged, also one that adds no step, so a long run of skipped tokens is
        // bounded too.
        if (++steps > kEvtxRecordSteps)
            return fail(EvtxTemplateStepsExceeded, {at, kEvtxRecordSteps});
        const uint8_t token = in.U8(EvtxUnexpectedToken);
        const uint8_t type = token & kEvtxTokenTypeMask;
        Step step;
        bool stepped = true;  // false for the tokens that add no step
        switch (type) {
            case kEvtxEndOfFragmentToken:
                return true;
            case kEvtxFragmentHeaderToken:
                in.Skip(kEvtxFragmentHeaderFieldsSize, EvtxFragmentHeaderCutShort);
                stepped = false;
                break;
            case kEvtxOpenElementToken: {
                in.Le16(EvtxElementCutShort);  // dependency
                in.Le32(EvtxElementCutShort);  // data size
                const uint32_t name = in.Le32(EvtxElementCutShort);
                // After a short read name is zero and must not be looked up. The break leads to
                // the check after the switch, which reports the shortfall.
                if (in.Short()) break;
                step.kind = Step::Kind::Open;
                if (!ReadName(name, in, EvtxElementNameOutside, step.name, nullptr, out.problem)) {
                    return false;
                }
                // This size comes after an in-line name, so it can be read only once ReadName has
                // moved the cursor past that name.
                if (token & kEvtxMoreFlag) in.Le32(EvtxElementCutShort);  // the attributes' size
                break;
            }
            case kEvtxCloseStartToken:
                step.kind = Step::Kind::Content;
                break;
            case kEvtxCloseEmptyToken:
            case kEvtxEndElementToken:
                step.kind = Step::Kind::Close;
                break;
            case kEvtxAttributeToken: {
                const uint32_t name = in.Le32(EvtxAttributeCutShort);
                if (in.Short()) break;
                step.kind = Step::Kind::Attribute;
                if (!ReadName(name, in, EvtxAttributeNameOutside, step.name, nullptr,
                              out.problem)) {
                    return false;
                }
                break;
            }
            case kEvtxTextToken:
            case kEvtxCDataToken:
            case kEvtxPiDataToken: {
                // A text token carries a value type ahead of its count; the other two begin with
                // the count.
                if (type == kEvtxTextToken) {
                    const uint8_t valueType = in.U8(EvtxTextCutShort);
                    if (!in.Short() && valueType != kEvtxStringValue) {
                        return fail(EvtxTextOfNoString, {at});
                    }
                }
                const uint16_t count = in.Le16(EvtxTextCutShort);
                const std::span<const uint8_t> units = in.Utf16(count, EvtxTextPastItsEnd);
                // The data of a processing instruction is read just to get past it.
                if (in.Short() || type == kEvtxPiDataToken) {
                    stepped = false;
                    break;
                }
                const std::size_t from = out.texts.size();
                AppendUtf16AsUtf8(out.texts, units.data(), count);
                step = textStep(from);
                break;
            }
            case kEvtxCharRefToken: {
                const uint16_t character = in.Le16(EvtxCharRefCutShort);
                if (in.Short()) break;
                const std::size_t from = out.texts.size();
                // A single UTF-16 unit may be half of a surrogate pair, which is no character by
                // itself; the replacement character takes its place.
                if (!AppendUtf8(out.texts, character)) AppendUtf8(out.texts, U'\uFFFD');
                step = textStep(from);
                break;
            }
            case kEvtxEntityRefToken:
            case kEvtxPiTargetToken: {
                const uint32_t name = in.Le32(EvtxReferenceCutShort);
                if (in.Short()) break;
                std::string entity;
                Name ignored;
                if (!ReadName(name, in, EvtxReferenceNameOutside, ignored, &entity, out.problem)) {
                    return false;
                }
                if (type == kEvtxPiTargetToken) {
                    stepped = false;
                    break;
                }
                static constexpr std::pair<std::string_view, char> kEntities[] = {
                    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
                const std::size_t from = out.texts.size();
                // A name outside the five that XML predefines adds no text, yet its step of length
                // 0 still marks the element as having content.
                for (const auto& [known, character] : kEntities) {
                    if (entity == known) out.texts += character;
                }
                step = textStep(from);
                break;
            }
            case kEvtxNormalSubstitutionToken:
            case kEvtxOptionalSubstitutionToken:
                if (!withValues) return fail(EvtxSubstitutionOutsideTemplate, {at});
                step.kind = Step::Kind::Substitution;
                step.index = in.Le16(EvtxSubstitutionCutShort);
                in.U8(EvtxSubstitutionCutShort);  // the value's type, which the value gives again
                step.optional = type == kEvtxOptionalSubstitutionToken;
                break;
            default:
                return fail(EvtxUnexpectedToken, {at, token});
        }
        // One check serves the reads of every case, as the cursor keeps its first shortfall. It
        // comes before push_back, so a step built from the zeros of a short read is not added.
        if (in.Short()) {
            out.problem = in.Problem();
            return false;
        }
        if (stepped) out.steps.push_back(step);
    }
    return true;
}

// Compiles the definition at offset the first time it is named and returns the kept result
// afterwards. A failure is kept too, with its problem, so a further record that names a broken
// template fails without compiling it again. Callers must test sound before they use the steps.
const EvtxBinaryXml::Template& EvtxBinaryXml::TemplateAt(std::size_t offset) {
    const auto [found, added] = templates_.try_emplace(static_cast<uint32_t>(offset));
    Template& t = found->second;
    if (!added) return t;
    ByteCursor definition(chunk_, offset, chunk_.size());
    definition.Le32(ProblemCode::EvtxTemplateOutsideChunk);  // the next definition's offset
    definition.Bytes(kEvtxGuidSize, ProblemCode::EvtxTemplateOutsideChunk);
    const uint32_t length = definition.Le32(ProblemCode::EvtxTemplateOutsideChunk);
    if (definition.Short()) {
        t.problem = {ProblemCode::EvtxTemplateOutsideChunk, {offset}, {}, {}};
        return t;
    }
    const std::size_t begin = definition.Offset();
    if (!definition.Has(length)) {
        t.problem = {ProblemCode::EvtxTemplatePastChunk, {offset}, {}, {}};
        return t;
    }
    // Charged once per definition and before compiling, so that definitions overlapping in the
    // chunk cannot multiply the work past the limit.
    templateBytes_ += length;
    if (templateBytes_ > kEvtxChunkTemplateBytes) {
        t.problem = {ProblemCode::EvtxTemplatesTooLarge, {kEvtxChunkTemplateBytes}, {}, {}};
        return t;
    }
    // A count of its own: the result serves each record that names the template, so the first one
    // is not charged for it.
    uint64_t steps = 0;
    t.sound = Compile(begin, begin + length, true, t, steps);
    if (t.sound) t.code = FindCodeSteps(t);
    return t;
}

// Decodes one fragment between two chunk offsets. A plain one is compiled into a local template
// and run without values; a template instance has its value descriptors read first. valueDepth is
// the number of binary XML values around the fragment, 0 for the record's own.
bool EvtxBinaryXml::Fragment(std::size_t begin, std::size_t end, int valueDepth, Walk& walk) {
    using enum ProblemCode;
    ByteCursor in(chunk_, begin, end);
    // Peeks at the next token without moving the cursor; -1, when nothing is left, equals no token
    // type.
    const auto next = [&] { return in.Has(1) ? chunk_[in.Offset()] & kEvtxTokenTypeMask : -1; };
    if (next() == kEvtxFragmentHeaderToken) {
        in.U8(EvtxFragmentHeaderCutShort);
        in.Skip(kEvtxFragmentHeaderFieldsSize, EvtxFragmentHeaderCutShort);
        if (in.Short()) return walk.Fail(in.Problem());
    }
    if (next() != kEvtxTemplateInstanceToken) {
        Template plain;
        // walk.steps is charged here for the tokens and again in Run for the steps, as this list
        // serves one record.
        if (!Compile(in.Offset(), end, false, plain, walk.steps)) return walk.Fail(plain.problem);
        return Run(plain, values_.size(), 0, valueDepth, walk);
    }
    in.U8(EvtxTemplateInstanceCutShort);
    in.U8(EvtxTemplateInstanceCutShort);    // unused
    in.Le32(EvtxTemplateInstanceCutShort);  // the template's identifier
    const std::size_t definition = in.Le32(EvtxTemplateInstanceCutShort);
    if (in.Short()) return walk.Fail(in.Problem());
    // An offset equal to the cursor's place marks a definition written in line. The cursor has to
    // pass over it to reach the values, while TemplateAt reads the same bytes by their offset.
    if (definition == in.Offset()) {
        // The definition is written here, before the values.
        in.Le32(EvtxTemplateDefinitionCutShort);  // the next definition's offset
        in.Bytes(kEvtxGuidSize, EvtxTemplateDefinitionCutShort);
        const uint32_t length = in.Le32(EvtxTemplateDefinitionCutShort);
        if (in.Short()) return walk.Fail(in.Problem());
        if (!in.Has(length)) return walk.Fail(EvtxTemplateDefinitionPastRecord, {definition});
        in.Skip(length, EvtxTemplateDefinitionPastRecord);
    }
    const Template& tmpl = TemplateAt(definition);
    if (!tmpl.sound) return walk.Fail(tmpl.problem);
    const std::size_t values = in.Offset();
    const uint32_t count = in.Le32(EvtxValuesCutShort);
    if (in.Short()) return walk.Fail(in.Problem());
    // The product is taken in 64 bits, since a large count could wrap in 32 and pass. Testing
    // before the resize also keeps a false count from asking for a huge allocation.
    if (uint64_t{count} * kEvtxValueDescriptorSize > in.Left()) {
        return walk.Fail(EvtxValueCountPastRecord, {count, values});
    }
    // The count of descriptors was found to fit: each is read in place.
    const uint8_t* descriptor = chunk_.data() + in.Offset();
    in.Skip(std::size_t{count} * kEvtxValueDescriptorSize, EvtxValueCountPastRecord);
    const std::size_t data = in.Offset(), left = in.Left();
    // values_ works as a stack for nested fragments. With 18 values of an outer fragment in place
    // and 3 here, base is 18 and these are 18 to 20; the resize after the run brings the size back
    // to 18.
    const std::size_t base = values_.size();
    values_.resize(base + count);
    std::size_t used = 0;
    for (uint32_t i = 0; i < count; ++i, descriptor += kEvtxValueDescriptorSize) {
        const std::size_t size = ReadLe16(descriptor);
        // used is at most left, so the subtraction cannot wrap. The values lie end to end after
        // the descriptors: sizes 2, 8 and 4 begin at data, data + 2 and data + 10.
        if (size > left - used) {
            values_.resize(base);
            return walk.Fail(EvtxValuePastRecord, {data + used});
        }
        values_[base + i] = {descriptor[2], data + used, size};
        used += size;
    }
    // The shortcut is for the outermost fragment: code steps are found from depth 0, while a
    // nested fragment begins inside open elements. When it declines it has changed nothing, and
    // Run does the walk from its first step.
    const bool ran = (valueDepth == 0 && LeftAtItsCode(tmpl, base, count, walk)) ||
                     Run(tmpl, base, count, valueDepth, walk);
    values_.resize(base);
    return ran;
}

// Settles an event that is not wanted from its values, without running the steps. On true, walk
// has the step count, held bytes, literal provider text and identifier that Run would have given
// it. Any case it cannot settle gives false, and the full walk then decides or reports the fault.
bool EvtxBinaryXml::LeftAtItsCode(const Template& tmpl, std::size_t values, std::size_t count,
                                  Walk& walk) const {
    const CodeSteps& code = tmpl.code;
    // The code steps end at the identifier, too soon when the channel is sought as well. Where a
    // step limit would be passed, Run is left to fail at the exact step.
    if (walk.wanted == nullptr || walk.seekingChannel || code.steps == 0 ||
        walk.steps + code.steps > kEvtxRecordSteps ||
        walk.chunkSteps + walk.steps + code.steps > kEvtxChunkSteps) {
        return false;
    }
    std::optional<uint64_t> number;
    for (const CodeSteps::Taken& taken : code.values) {
        if (taken.index >= count) return false;
        const Value& value = values_[values + taken.index];
        if (value.type == kEvtxBinaryXmlValue) return false;
        // Substitute holds a provider string back, and for an event not wanted it is dropped, so
        // passing over it here makes no difference. Another type would be written to
        // event.provider at once.
        if (taken.role == CodeSteps::Role::Provider && value.type != kEvtxStringValue) {
            return false;
        }
        if (taken.role == CodeSteps::Role::Code) {
            // An unsigned whole number of its type's size, as Substitute takes it.
            const bool whole = value.type >= kEvtxInt8Value && value.type <= kEvtxUInt64Value &&
                               (value.type - kEvtxInt8Value) % 2 == 1 &&
                               value.size == std::size_t{1} << ((value.type - kEvtxInt8Value) / 2);
            if (!whole) return false;
            number = ReadLe(chunk_.subspan(value.at, value.size));
        }
    }
    // A wanted event needs the full walk, and so does a number that EventId() would not accept.
    if (!number || *number > UINT32_MAX || walk.wanted(static_cast<uint16_t>(*number & 0xFFFF))) {
        return false;
    }
    if (!code.providerText.empty()) {
        if (walk.held + code.providerText.size() > kEvtxEventBytes ||
            walk.chunkHeld + walk.held + code.providerText.size() > kEvtxChunkEventBytes) {
            return false;
        }
        walk.held += code.providerText.size();
        walk.event.provider += code.providerText;
    }
    walk.steps += code.steps;
    // Decode gets the identifier from this number, as eventId is still empty.
    walk.eventIdNumber = number;
    walk.collecting = false;
    return true;
}

// Replays compiled steps on the walk. values is the index in values_ where this fragment's values
// begin, not a pointer, since a nested fragment entered through Substitute resizes values_.
bool EvtxBinaryXml::Run(const Template& tmpl, std::size_t values, std::size_t count, int valueDepth,
                        Walk& walk) {
    for (const Step& step : tmpl.steps) {
        // An event not wanted is read no further than its identifier, or its channel.
        if (walk.Done()) return true;
        if (!walk.TakeStep()) return false;
        switch (step.kind) {
            case Step::Kind::Open:
                if (walk.depth + valueDepth >= kEvtxMaxDepth) {
                    return walk.Fail(ProblemCode::EvtxNestedTooDeep, {kEvtxMaxDepth});
                }
                if (!walk.Open(step.name)) return false;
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
                // Literal text is content even where it has no target. Text in an attribute is
                // not: a Data with a Name and one optional null value is still left out.
                if (!walk.inAttribute) walk.fieldContent = true;
                if (std::string* text = walk.TextOf(walk.Here())) {
                    // Charged before the append, so text that would pass the limit is not stored.
                    if (!walk.Hold(step.length)) return false;
                    text->append(tmpl.texts, step.text, step.length);
                }
                break;
            case Step::Kind::Substitution:
                if (step.index >= count) {
                    return walk.Fail(ProblemCode::EvtxSubstitutionPastValues, {step.index, count});
                }
                if (!Substitute(values_[values + step.index], step.optional, valueDepth, walk)) {
                    return false;
                }
                break;
        }
    }
    return true;
}

// Puts one value where its step stands. Unsigned whole numbers, a FILETIME, binary data, string
// arrays and the provider's string have paths of their own; other values with a target are
// appended as text.
bool EvtxBinaryXml::Substitute(const Value& value, bool optional, int valueDepth, Walk& walk) {
    if (!walk.inAttribute) {
        // Only a null value leaves its element out: an empty one keeps the place of the values
        // after it.
        if (optional && value.type == kEvtxNullValue) {
            walk.fieldEmptyOptional = true;
        } else {
            walk.fieldContent = true;
        }
    }
    if (value.type == kEvtxBinaryXmlValue) {
        // Its elements continue the open ones; deeper than the rules read, they are not walked.
        if (walk.depth >= kRulesDepth || walk.inAttribute) return true;
        // The 1 stands for the fragment about to be entered, so a chain of values that hold
        // further values without opening an element still reaches the limit.
        if (walk.depth + valueDepth + 1 >= kEvtxMaxDepth) {
            return walk.Fail(ProblemCode::EvtxNestedTooDeep, {kEvtxMaxDepth});
        }
        // value refers into values_, which the nested call may reallocate, so it must not be used
        // after it.
        return Fragment(value.at, value.at + value.size, valueDepth + 1, walk);
    }
    const Target target = walk.Here();
    if (target == Target::None) return true;
    const std::span<const uint8_t> bytes = chunk_.subspan(value.at, value.size);
    if (target == Target::Binary) {
        // The first Binary is the event's; another leaves it as it is.
        if (value.type == kEvtxBinaryValue && walk.field == Name::Binary) {
            if (!walk.Hold(bytes.size())) return false;
            walk.event.binary->insert(walk.event.binary->end(), bytes.begin(), bytes.end());
        }
        return true;
    }
    // int8, uint8, int16, ... uint64 in turn: the unsigned ones, taken as they are rather than
    // through their text.
    const bool whole = value.type >= kEvtxInt8Value && value.type <= kEvtxUInt64Value &&
                       (value.type - kEvtxInt8Value) % 2 == 1;
    // For a uint16, 3 above int8, the offset is odd and 1 << (3 / 2) gives 2 bytes. A size that
    // does not fit the type goes on to the text path instead.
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
        // For the units a, NUL, b: at i = 1 the NUL ends the first string, which goes into the
        // value Open added, and begin becomes 2. At i = 2, the last unit, a second value of the
        // same name is added and takes 2 + 1 - 2 = 1 unit, b.
        for (std::size_t begin = 0, i = 0; i < units; ++i) {
            const bool last = i + 1 == units;
            if (ReadLe16(bytes.data() + 2 * i) != 0 && !last) continue;
            if (begin > 0) {
                if (!walk.Hold(sizeof(EvtxEvent::Value) + name.size())) return false;
                walk.event.values.push_back({name, ""});
            }
            std::string& text = walk.event.values.back().text;
            const std::size_t before = text.size();
            AppendUtf16AsUtf8(text, bytes.data() + 2 * begin, i + (last ? 1 : 0) - begin);
            if (!walk.Hold(text.size() - before)) return false;
            begin = i + 1;
        }
        return true;
    }
    // Kept as a view of the chunk's bytes until TakeProvider. A second provider value finds it
    // filled and goes on to TextOf, which writes the first one ahead of it.
    if (target == Target::Provider && value.type == kEvtxStringValue &&
        walk.providerUnits.empty()) {
        walk.providerUnits = bytes;
        return true;
    }
    std::string* text = walk.TextOf(target);
    if (text == nullptr) return true;
    // Measured after TextOf, which may itself have added and counted the provider's pending units;
    // measured earlier, those would be counted twice.
    const std::size_t before = text->size();
    AppendEvtxValueText(*text, value.type, bytes);
    return walk.Hold(text->size() - before);
}

// Decodes the fragment between two chunk offsets into event. Without wanted, the event is read
// whole. With it, an event not wanted ends at its identifier or, when channel is set, at its
// channel or the end of System. After a failure, event holds what was read up to there.
bool EvtxBinaryXml::Decode(std::size_t begin, std::size_t end, EvtxEvent& event,
                           ReadProblem& problem, bool (*wanted)(uint16_t code), bool channel) {
    Walk walk(event, problem);
    walk.wanted = wanted;
    walk.seekingChannel = channel;
    walk.chunkSteps = chunkSteps_;
    walk.chunkHeld = chunkHeld_;
    values_.clear();
    const bool decoded = Fragment(begin, end, 0, walk);
    event.eventId = walk.EventId();
    event.recordId = walk.RecordId();
    // An event not wanted gets neither the provider's held-back value nor a time. A FILETIME is
    // preferred to the time given as text.
    if (walk.collecting) {
        walk.TakeProvider();
        event.timeCreated = walk.fileTime ? walk.fileTime : ParseUtcDateTime(walk.systemTime);
    }
    // A record that failed is charged as well, so a run of broken records still uses up the
    // chunk's limits.
    chunkSteps_ += walk.steps;
    chunkHeld_ += walk.held;
    return decoded;
}
