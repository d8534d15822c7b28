#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "history/logs/evtx/evtx_event.h"
#include "support/evtx_event_xml.h"
#include "support/posix_evtx_library.h"

/// Every record libevtx lists in path, in file order, from its XML: the second opinion the
/// checks of the .evtx reader compare with. A record libevtx cannot render fails the test and
/// stands as an empty event.
inline std::vector<EvtxEvent> LibevtxReading(const std::string& path) {
    std::vector<EvtxEvent> events;
    evtx_library::File file;
    std::string problem;
    EXPECT_TRUE(file.Open(path, problem)) << problem;
    for (int i = 0; i < file.RecordCount(); ++i) {
        auto record = file.RecordAt(i, problem);
        const auto xml = record ? record->Xml() : std::nullopt;
        EXPECT_TRUE(xml) << i << ": " << problem;
        events.push_back(xml ? ParseEvtxEventXml(*xml) : EvtxEvent{});
    }
    return events;
}
