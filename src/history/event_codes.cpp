/*
 * Matches a record's provider and code against known events; the code is compared first, so a
 * different number settles it without reading the name.
 */
#include "history/event_codes.h"

#include <algorithm>

#include "shared/ascii_case.h"

namespace event_codes {

bool IsEvent(std::string_view provider, uint16_t code, const ProviderEvent& event) {
    return code == event.code && EqualsIgnoringAsciiCase(provider, event.provider);
}

bool IsSessionEvent(std::string_view provider, uint16_t code) {
    return std::ranges::any_of(
        kSessionEvents, [&](const ProviderEvent& event) { return IsEvent(provider, code, event); });
}

}  // namespace event_codes
