#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/session_history.h"

/// The sign-ins and sign-outs of the session the scan is reading, newest record first, turned
/// into each account's signed-in stretches (TVantorData::SignIns) once the session is done. A
/// sign-in and its sign-out share a key (a 7001's and 7002's UserSid and TSId, a login log's
/// terminal or logind session). A sign-out read first waits for its sign-in, and a sign-in ends
/// an older one of its key whose sign-out is lost; a sign-out still waiting
/// when its session is done carries into the older session if the newer one began at a wake,
/// since the account stayed signed in through the sleep. Memory is bounded whatever the log: at
/// most kMaxAccounts accounts a session, kMaxStretches stretches an account and kMaxWaiting
/// sign-outs waiting.
class SignInLedger {
  public:
    static constexpr std::size_t kMaxAccounts = 64;
    static constexpr std::size_t kMaxStretches = 256;
    static constexpr std::size_t kMaxWaiting = 256;

    /// A sign-in of account name at stamp: to its waiting sign-out, else to the session's end.
    void SignIn(const std::string& key, const std::string& name, uint32_t stamp);

    /// A sign-out at stamp; name empty where the log does not say whose it is (a login log's
    /// logout), which the sign-in tells.
    void SignOut(const std::string& key, const std::string& name, uint32_t stamp);

    /// Writes the SignIns of session, whose records have all been read, each stretch within its
    /// boot and end, and makes ready for the next older one. awoke: the session began at a wake
    /// or a resume, not a cold boot, so that an account whose sign-out still waits was signed
    /// in from its start and stays so into the older session. A sign-out that cannot carry, or
    /// a stretch whose start or end the session does not know, or one that runs backwards (the
    /// clock set back in between), makes its account unknown.
    void Close(TVantorData& session, bool awoke);

  private:
    /// From the session's start, or to its end, while those are still to come.
    static constexpr uint32_t kStart = 0, kEnd = UINT32_MAX;

    struct Waiting {
        std::string key, name;
        uint32_t at;         ///< kEnd once carried into an older session
        bool bound = false;  ///< the sign-in after a lost sign-out, not a sign-out of the log
    };
    struct Account {
        std::string name;
        std::vector<SignedInStretch> stretches;  ///< oldest first, apart, kStart and kEnd kept
        bool unknown = false;
    };

    Account* AccountOf(const std::string& name);
    void Add(const std::string& name, uint32_t from, uint32_t to);
    void MarkUnknown(const std::string& name);

    std::vector<Account> accounts_;
    std::vector<Waiting> waiting_;
};
