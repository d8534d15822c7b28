#include "history/scan/sign_in_ledger.h"

#include <algorithm>
#include <utility>

#include "history/time/date_time.h"

SignInLedger::Account* SignInLedger::AccountOf(const std::string& name) {
    const auto same = std::find_if(accounts_.begin(), accounts_.end(),
                                   [&](const Account& a) { return a.name == name; });
    if (same != accounts_.end()) return &*same;
    // Past the cap the accounts read later, signed in earlier, give way.
    if (accounts_.size() >= kMaxAccounts) return nullptr;
    return &accounts_.emplace_back(Account{name, {}, false});
}

void SignInLedger::MarkUnknown(const std::string& name) {
    if (Account* account = AccountOf(name)) account->unknown = true;
}

void SignInLedger::Add(const std::string& name, uint32_t from, uint32_t to) {
    Account* account = AccountOf(name);
    if (account == nullptr || to < from) return;
    std::vector<SignedInStretch>& stretches = account->stretches;
    // The stretches it overlaps or touches become one: two sign-ins at once count once.
    auto first = std::lower_bound(stretches.begin(), stretches.end(), from,
                                  [](const SignedInStretch& s, uint32_t at) { return s.to < at; });
    auto last = first;
    SignedInStretch joined{from, to};
    while (last != stretches.end() && last->from <= to) {
        joined.from = std::min(joined.from, last->from);
        joined.to = std::max(joined.to, last->to);
        ++last;
    }
    first = stretches.erase(first, last);
    stretches.insert(first, joined);
    if (stretches.size() <= kMaxStretches) return;
    // Past the cap the two nearest become one, so that a log of endless sign-ins cannot make a
    // session grow without bound: the account then counts as signed in for that gap too.
    std::size_t nearest = 0;
    for (std::size_t i = 1; i + 1 < stretches.size(); ++i) {
        if (stretches[i + 1].from - stretches[i].to <
            stretches[nearest + 1].from - stretches[nearest].to) {
            nearest = i;
        }
    }
    stretches[nearest].to = stretches[nearest + 1].to;
    stretches.erase(stretches.begin() + static_cast<std::ptrdiff_t>(nearest) + 1);
}

void SignInLedger::SignIn(const std::string& key, const std::string& name, uint32_t stamp) {
    const auto waiting = std::find_if(waiting_.begin(), waiting_.end(),
                                      [&](const Waiting& w) { return w.key == key; });
    // A sign-in under a key ends the one before it under the same key whose sign-out is lost,
    // as `last` ends a login at the next on its terminal: it waits as a sign-out of nobody.
    if (waiting == waiting_.end()) {
        Add(name, stamp, kEnd);
        if (waiting_.size() < kMaxWaiting) waiting_.push_back(Waiting{key, {}, stamp, true});
        return;
    }
    Add(name, stamp, std::max(stamp, waiting->at));
    *waiting = Waiting{key, {}, stamp, true};
}

void SignInLedger::SignOut(const std::string& key, const std::string& name, uint32_t stamp) {
    const auto waiting = std::find_if(waiting_.begin(), waiting_.end(),
                                      [&](const Waiting& w) { return w.key == key; });
    if (waiting != waiting_.end()) {
        // Two sign-outs in a row: the sign-in of the newer one is lost.
        if (!waiting->name.empty()) MarkUnknown(waiting->name);
        *waiting = Waiting{key, name, stamp};
        return;
    }
    if (waiting_.size() < kMaxWaiting) {
        waiting_.push_back(Waiting{key, name, stamp});
        return;
    }
    // Past the cap a sign-out takes the place of a sign-in's bound, else it is lost: its
    // sign-in then lasts to the session's end.
    const auto bound =
        std::find_if(waiting_.begin(), waiting_.end(), [](const Waiting& w) { return w.bound; });
    if (bound != waiting_.end()) *bound = Waiting{key, name, stamp};
}

void SignInLedger::Close(TVantorData& session, bool awoke) {
    const bool booted = IsTimeSet(session.BootTime), ended = IsTimeSet(session.ShutdownTime);
    const int64_t boot = booted ? UnixSeconds(session.BootTime, session.BootOffsetSeconds) : 0;
    const int64_t end =
        ended ? UnixSeconds(session.ShutdownTime, session.ShutdownOffsetSeconds) : 0;
    std::vector<Waiting> carried;
    for (Waiting& w : waiting_) {
        if (!awoke || !booted) {
            // Its sign-in lies before a cold boot, or before the log's oldest record.
            if (!w.name.empty()) MarkUnknown(w.name);
            continue;
        }
        // A login log's logout names nobody: its user, given again at the wake by the login
        // log's reader, has that part already.
        if (!w.name.empty()) Add(w.name, kStart, w.at);
        carried.push_back(Waiting{std::move(w.key), std::move(w.name), kEnd, w.bound});
    }
    session.SignIns.clear();
    for (Account& account : accounts_) {
        AccountSignIns out{std::move(account.name), {}, account.unknown};
        for (const SignedInStretch& s : account.stretches) {
            if ((s.from == kStart && !booted) || (s.to == kEnd && !ended)) {
                out.unknown = true;
                continue;
            }
            const int64_t from = booted ? std::max<int64_t>(s.from, boot) : s.from;
            const int64_t to = ended ? std::min<int64_t>(s.to, end) : s.to;
            // Backwards where the clock was set back in between: the two stamps are of two
            // clocks, and how long it lasted is not known.
            if (from > to) out.unknown = true;
            if (from >= to) continue;
            if (!out.stretches.empty() && from <= out.stretches.back().to) {
                out.stretches.back().to =
                    std::max(out.stretches.back().to, static_cast<uint32_t>(to));
            } else {
                out.stretches.push_back(
                    SignedInStretch{static_cast<uint32_t>(from), static_cast<uint32_t>(to)});
            }
        }
        if (out.unknown || !out.stretches.empty()) session.SignIns.push_back(std::move(out));
    }
    // In the order of the users, whose first entry of each is its oldest.
    const auto place = [&](const AccountSignIns& a) {
        const auto& users = session.Users;
        return std::find_if(users.begin(), users.end(),
                            [&](const SessionUser& u) { return u.name == a.name; }) -
               users.begin();
    };
    std::stable_sort(
        session.SignIns.begin(), session.SignIns.end(),
        [&](const AccountSignIns& a, const AccountSignIns& b) { return place(a) < place(b); });
    accounts_.clear();
    waiting_ = std::move(carried);
}
