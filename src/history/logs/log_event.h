#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/event_codes.h"

/// Where the user of a login record logged in: a wtmp login's terminal (ut_line) and remote
/// host (ut_host), each empty when the record leaves it empty.
struct LoginPlace {
    std::string terminal, host;
    /// What pairs a login with its logout where the terminal does not: the journal's logind
    /// SESSION_ID; empty elsewhere.
    std::string session;
};

/// The values of an event that the pairing rules read, one field each, by the EventValue of
/// event_codes.h it is read as; nothing when the event has no such value.
struct EventValues {
    std::optional<std::string> logonUserSid;        ///< kLogonUserSid
    std::optional<std::string> logonSessionId;      ///< kLogonSessionId
    std::optional<std::string> bootType;            ///< kBootType
    std::optional<std::string> targetState;         ///< kTargetState
    std::optional<std::string> effectiveState;      ///< kEffectiveState
    std::optional<std::string> sleepTime;           ///< kSleepTime
    std::optional<std::string> wakeTime;            ///< kWakeTime
    std::optional<std::string> wakeTargetState;     ///< kWakeTargetState
    std::optional<std::string> wakeEffectiveState;  ///< kWakeEffectiveState
    std::optional<std::string> shutdownProcess;     ///< kShutdownProcess
    std::optional<std::string> shutdownReason;      ///< kShutdownReason
    std::optional<std::string> shutdownType;        ///< kShutdownType
    std::optional<std::string> shutdownComment;     ///< kShutdownComment
    std::optional<std::string> shutdownAccount;     ///< kShutdownAccount
    std::optional<std::string> sleepOperation;      ///< kSleepOperation
    std::optional<std::string> newTime;             ///< kNewTime
    std::optional<std::string> oldTime;             ///< kOldTime
};

/// One record of a log as its reader hands it to the scan. The values, the binary data and the
/// user's account name are filled only for the events whose rules read them (the codes of
/// event_codes::kSessionEvents); every other field for every record.
struct LogEvent {
    /// Who wrote the record: the event's provider, or the live log's source name. Empty where
    /// the log does not say (wtmp) or its reader does not read it (.evt).
    std::string provider;
    uint32_t eventId = 0;  ///< as the log gives it; only the low 16 bits are the event code
    uint32_t time = 0;     ///< seconds since 1970-01-01 UTC, unsigned
    /// The record's own number (an EVENTLOGRECORD's RecordNumber, an .evtx's EventRecordID);
    /// nothing where the log numbers none.
    std::optional<uint64_t> recordNumber;
    /// The SID, in its string form, of the record's user where the log writes it so (a saved
    /// .evtx) or its reader gives it beside user (a saved .evt); empty elsewhere, where user
    /// alone names that user.
    std::string userSid;
    /// The account name of the record's user where the log names the user otherwise: the live
    /// log's lookup of its SID, an .evt record's SID by OfflineAccountName, a login record's
    /// user. "N/A" when it has none or it cannot be found, and where userSid names the user.
    std::string user = kNoAccountName;
    EventValues values;
    /// The binary data (an EVENTLOGRECORD's data, an .evtx event's EventData/Binary); nothing
    /// when the record has none.
    std::optional<std::vector<uint8_t>> binary;
    LoginPlace place;  ///< empty where the log does not say (every log but the login logs)
    /// The computer that wrote the record: an .evtx event's Computer, an .evt record's computer
    /// name, a journal entry's _HOSTNAME. Empty where the log does not say (wtmp, wtmpdb) and
    /// for the .evt records after a log's newest, whose names its reader does not fetch.
    std::string computer;
    /// Which of the logs read as one gave the record (MergedSource): its place among them; 0
    /// for a log read alone.
    std::size_t log = 0;

    /// The event code: the low 16 bits of eventId.
    uint16_t Code() const { return static_cast<uint16_t>(eventId & 0xFFFF); }

    /// Empties every field for the next record, keeping the buffers of its texts.
    void Clear();
};

/// Which field of EventValues a value of an event fills: the events of that code carry it.
struct EventValueField {
    uint16_t code;
    event_codes::EventValue value;
    std::optional<std::string> EventValues::*field;
};

/// Every value the rules read, by the event that carries it. A value the rules come to read is
/// a field of EventValues and a row here; every reader fills it through FillEventValues.
inline constexpr EventValueField kEventValueFields[] = {
    {event_codes::kWinlogonLogon.code, event_codes::kLogonUserSid, &EventValues::logonUserSid},
    {event_codes::kWinlogonLogoff.code, event_codes::kLogonUserSid, &EventValues::logonUserSid},
    {event_codes::kWinlogonLogon.code, event_codes::kLogonSessionId, &EventValues::logonSessionId},
    {event_codes::kWinlogonLogoff.code, event_codes::kLogonSessionId, &EventValues::logonSessionId},
    {event_codes::kKernelBoot.code, event_codes::kBootType, &EventValues::bootType},
    {event_codes::kKernelPowerTransition.code, event_codes::kTargetState,
     &EventValues::targetState},
    {event_codes::kKernelPowerTransition.code, event_codes::kEffectiveState,
     &EventValues::effectiveState},
    {event_codes::kPowerWake.code, event_codes::kSleepTime, &EventValues::sleepTime},
    {event_codes::kPowerWake.code, event_codes::kWakeTime, &EventValues::wakeTime},
    {event_codes::kPowerWake.code, event_codes::kWakeTargetState, &EventValues::wakeTargetState},
    {event_codes::kPowerWake.code, event_codes::kWakeEffectiveState,
     &EventValues::wakeEffectiveState},
    {event_codes::kUser32Shutdown.code, event_codes::kShutdownProcess,
     &EventValues::shutdownProcess},
    {event_codes::kUser32Shutdown.code, event_codes::kShutdownReason, &EventValues::shutdownReason},
    {event_codes::kUser32Shutdown.code, event_codes::kShutdownType, &EventValues::shutdownType},
    {event_codes::kUser32Shutdown.code, event_codes::kShutdownComment,
     &EventValues::shutdownComment},
    {event_codes::kUser32Shutdown.code, event_codes::kShutdownAccount,
     &EventValues::shutdownAccount},
    {event_codes::kSystemdSleepStart.code, event_codes::kSleepOperation,
     &EventValues::sleepOperation},
    {event_codes::kKernelClockChange.code, event_codes::kNewTime, &EventValues::newTime},
    {event_codes::kKernelClockChange.code, event_codes::kOldTime, &EventValues::oldTime},
};

/// Fills the values that events of event's code carry, each with what textOf gives for its
/// EventValue (the log's value of that name, or at that place): an optional text, nothing when
/// the record has no such value. The other values are left as they are, empty after Clear.
template <typename TextOf>
void FillEventValues(LogEvent& event, TextOf&& textOf) {
    const uint16_t code = event.Code();
    for (const EventValueField& row : kEventValueFields) {
        if (row.code == code) event.values.*row.field = textOf(row.value);
    }
}

/// True for the events whose binary data the rules read (a 6008's last-alive time): a reader
/// that must copy the data copies it for these alone.
bool RulesReadBinary(uint16_t code);

/// The account name of a DOMAIN\name text, without its domain.
std::string_view WithoutDomain(std::string_view account);

/// True when the rules read the account name of event's own user, its values filled: a 7035's,
/// and a 1074's whose kShutdownAccount names no account. A reader whose names cost a lookup
/// names the user of these alone.
bool RulesReadUser(const LogEvent& event);
