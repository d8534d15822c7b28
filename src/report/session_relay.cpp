/*
 * Two buffers of kBatch sessions change places between the scan's thread and this class's own. Add
 * fills filling_ without locking; Hand waits for handedCount_ to be zero and swaps; Run gives the
 * batch to the sink and sets the count back to zero. That count therefore decides which thread may
 * touch handed_. Finish must follow the last Add, since the destructor does not hand on a batch
 * that is partly filled.
 */
#include "report/session_relay.h"

#include <utility>

// thread_ is declared last, so the members Run uses exist before it starts.
SessionRelay::SessionRelay(SessionSink sink)
    : sink_(std::move(sink)), filling_(kBatch), handed_(kBatch), thread_([this] { Run(); }) {}

SessionRelay::~SessionRelay() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SessionRelay::Add(const TVantorData& record, const SessionRow& row) {
    // Assigned over a session used before, so that its strings' room serves again.
    Session& session = filling_[filled_++];
    session.record = record;
    session.row = row;
    if (filled_ == kBatch) Hand();
}

void SessionRelay::Finish() {
    Hand();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return handedCount_ == 0; });
    if (error_) std::rethrow_exception(error_);
}

// Waits until the thread is done with the batch before, then gives it the one filled.
void SessionRelay::Hand() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return handedCount_ == 0; });
    // The error is kept after it is thrown, so a later call throws it again instead of waiting for
    // a thread that has ended.
    if (error_) std::rethrow_exception(error_);
    if (filled_ == 0) return;
    std::swap(filling_, handed_);
    handedCount_ = std::exchange(filled_, 0);
    lock.unlock();
    changed_.notify_all();
}

void SessionRelay::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return handedCount_ > 0 || stop_; });
        if (stop_) return;
        const std::size_t count = handedCount_;
        // sink runs unlocked, so that the scan can fill the other batch meanwhile.
        lock.unlock();
        std::exception_ptr error;
        try {
            for (std::size_t i = 0; i < count; ++i) sink_(handed_[i].record, handed_[i].row);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        // Set to zero after a failure too, or Hand and Finish would wait forever.
        handedCount_ = 0;
        if (error) error_ = error;
        changed_.notify_all();
        if (error_) return;
    }
}
