#pragma once

#include <string>

#include "history/logs/login/gathered_source.h"

/// The boots of the systemd journal, read through libsystemd's sd_journal: the system's own
/// journal, or the journal files of a folder (a copied /var/log/journal, say).
///
/// Each boot ID gives event 6005 at its first entry's time and, when systemd-logind wrote
/// systemd's shutdown message (by its MESSAGE_ID) during it, 6006 at its last entry's time;
/// each session start that systemd-logind wrote gives 7035 with its USER_ID and each session end
/// kLoginLogLogout, both with its SESSION_ID as their place's session, and systemd-sleep's
/// messages that the system goes to sleep (with its SLEEP) and is back give
/// kSystemdSleepStart and kSystemdSleepReturn; each return is followed by a 7035 at its time of
/// each user whose logind session (by SESSION_ID) had started in the boot and not ended. Only
/// messages of root's processes (_UID 0, which journald itself sets) count. Open reads all of it.
/// The events of a boot are given in the journal's order within it, after those of the boots whose
/// first entries are older: each belongs to the boot of its _BOOT_ID whatever its clock said.
class JournalSource : public GatheredSource {
  public:
    /// directory empty: the journal of this computer.
    explicit JournalSource(std::string directory);

    const char* Kind() const override { return "journal"; }

  protected:
    /// Reads the journal's boots; false when it cannot be opened or holds no entries. A
    /// journal that fails further in gives what was read before.
    bool Gather(ReadProblem& problem, ReadProblems& damage) override;

  private:
    std::string directory_;
};
