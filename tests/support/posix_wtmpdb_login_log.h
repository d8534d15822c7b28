#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/login_log_entry.h"
#include "support/posix_wtmpdb_writer.h"

/// A login log as wtmpdb writes it: a boot's row ends at its shutdown, a login's
/// at the logout of its terminal.
struct WtmpdbLog {
    static constexpr const char* kKind = "wtmpdb";
    static void Write(const std::string& path, const std::vector<LoginLogEntry>& oldestFirst) {
        std::vector<WtmpdbRow> rows;
        std::optional<std::size_t> boot;
        for (const LoginLogEntry& e : oldestFirst) {
            switch (e.kind) {
                case LoginLogEntry::Boot:
                    boot = rows.size();
                    rows.push_back(BootRow(e.time));
                    break;
                case LoginLogEntry::Shutdown:
                    if (!boot)
                        throw std::invalid_argument("wtmpdb keeps no shutdown without a boot");
                    rows[*boot] =
                        BootRow(static_cast<uint32_t>(*rows[*boot].login / 1000000), e.time);
                    break;
                case LoginLogEntry::Login:
                    rows.push_back(UserRow(e.user, e.terminal, e.time));
                    rows.back().host = e.host;
                    break;
                case LoginLogEntry::Logout:
                    OpenLoginOn(rows, e.terminal).logout = int64_t{e.time} * 1000000;
                    break;
            }
        }
        WriteWtmpdb(path, rows);
    }

  private:
    /// The newest login on terminal still without its logout.
    static WtmpdbRow& OpenLoginOn(std::vector<WtmpdbRow>& rows, const std::string& terminal) {
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            if (row->type == wtmpdb_type::kUserProcess && row->tty == terminal && !row->logout)
                return *row;
        }
        throw std::invalid_argument("wtmpdb keeps no logout without its login");
    }
};
