#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/logs/evtx/evtx_event.h"
#include "history/logs/log_event.h"
#include "history/logs/text_pool.h"

/// The events of a .evtx file that the rules read, each kept as no more than they read of it:
/// its code, time, record number, provider, user SID and computer, the values its code carries
/// (kEventValueFields) and, for the events whose binary data the rules read (RulesReadBinary),
/// EventData/Binary. Providers, users and computers, which few events of a log differ in, are
/// kept once each; an event takes a few tens of bytes beside its values' texts.
class EvtxKeptEvents {
  public:
    /// Keeps what the rules read of event, which has a record number, as an event of code
    /// written at time.
    void Add(const EvtxEvent& event, uint16_t code, uint32_t time);

    /// Puts the events newest first by record number, those of one number in the order they
    /// were added; a log whose events were added oldest first is only turned round.
    void OrderNewestFirst();

    std::size_t Size() const { return kept_.size(); }

    /// Sets every field of event to the index-th event's.
    void Give(std::size_t index, LogEvent& event) const;

    /// Forgets every event.
    void Clear();

  private:
    /// Where a text lies in texts_; kNone for a value the event does not have.
    struct Text {
        uint32_t at = 0, size = 0;
    };
    static constexpr uint32_t kNone = UINT32_MAX;

    struct Kept {
        uint64_t recordId = 0;
        uint32_t time = 0;
        uint16_t code = 0;
        uint32_t provider = 0, userSid = 0, computer = 0;  ///< in names_
        uint32_t values = 0;                               ///< its first in values_
    };

    Text Put(const char* bytes, std::size_t size);
    std::optional<std::string> TextOf(Text text) const;

    std::vector<Kept> kept_;
    TextPool names_;
    std::vector<Text> values_;
    std::string texts_;
    bool ascending_ = true;  ///< every event added after one of a lower record number
};
