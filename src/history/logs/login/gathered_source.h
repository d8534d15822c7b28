#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "history/logs/event_source.h"
#include "history/logs/text_pool.h"

/// A log whose records are in no time order (wtmpdb's rows, the journal's boots): Open gathers
/// its boots, shutdowns and logins, whole or a first page of them, and ReadOlder gives them newest
/// first, as the pairing reads them, gathering each older page once the one before is given.
class GatheredSource : public EventSource {
  public:
    /// How the events are ordered: by their times, or as they were added, oldest first, where
    /// the log's own order is truer than its clock.
    enum class Order { ByTime, AsAdded };
    explicit GatheredSource(Order order = Order::ByTime) : order_(order) {}

    /// False when Gather cannot open the log; Problems() says why.
    bool Open() final;
    /// The next older event, with the user of a login ("N/A" for a boot or shutdown) and its
    /// terminal and remote host where the log keeps them; Failed before Open, and after the
    /// last event of a log whose gathering stopped early.
    ReadStatus ReadOlder(LogEvent& event) final;
    const ReadProblems& Problems() const final { return problems_; }

  protected:
    /// Reads the whole log through Add. False when it cannot be opened, with problem set; true
    /// otherwise, with damage told when reading stopped early.
    virtual bool Gather(ReadProblem& problem, ReadProblems& damage) = 0;
    /// For a log read in pages: adds through Add the events of the next page, every one older
    /// than every event added before; false when there is none (the log's damage, if any, then
    /// told in damage). A page may hold no event.
    virtual bool GatherOlder(ReadProblems& damage) {
        (void)damage;
        return false;
    }

    /// Adds an event at micros since 1970; nothing for a time past the unsigned 32-bit seconds.
    /// By time, events of one microsecond are ordered by order, the greater newer; of one
    /// order, a shutdown is newer than a logout, which is newer than a login, which is newer than
    /// a boot.
    void Add(uint32_t eventId, uint64_t micros, int64_t order, std::string user,
             LoginPlace place = {});
    /// Adds an event named by its provider (one of event_codes) at micros as Add does, with the
    /// value the rules read of it where its code carries one (the kind of a sleep) and its
    /// place (a logout's terminal).
    void Add(const event_codes::ProviderEvent& event, uint64_t micros, int64_t order,
             std::optional<std::string> value = std::nullopt, LoginPlace place = {});
    /// Drops the events the page being gathered has added, to gather it again.
    void ForgetPage() { events_.clear(); }
    /// The events of the page being gathered.
    std::size_t EventCount() const { return events_.size(); }
    /// Names the computer every event of the log comes from (LogEvent::computer).
    void SetComputer(std::string computer) { computer_ = std::move(computer); }

  private:
    /// An event in a few tens of bytes, however large the log: its texts, which few events of a
    /// log differ in, by their places in texts_.
    struct Event {
        uint64_t micros;  ///< within the unsigned 32-bit seconds, as Add keeps them
        int64_t order;
        uint32_t eventId;
        uint32_t user, terminal, host, session;
        uint32_t provider;  ///< one of event_codes; empty for the events of Add
        /// The one value the rules read of the event where it has one (kNoValue where not),
        /// given through FillEventValues: most events here have none.
        uint32_t value;
    };
    static constexpr uint32_t kNoValue = UINT32_MAX;

    /// Puts the gathered events newest first.
    void PutNewestFirst();
    /// Drops the events given and gathers the next older page that holds any; false at the end.
    bool NextPage();

    Order order_;
    ReadProblems problems_;
    ReadProblems damage_;
    std::vector<Event> events_;  ///< newest first once gathered
    std::string computer_;
    TextPool texts_;
    std::size_t next_ = 0;
    bool opened_ = false;
};
