#pragma once

#include <string_view>

#include "history/logs/evtx/evtx_event.h"

/// Reads xml, one record as libevtx renders it, into what the rules read of it (the System
/// values as the record itself gives them, not libevtx's header accessors): elements,
/// attributes and character references as XML writes them (the five named entities and
/// &#...;), the Binary value's hex digits as bytes. Stops at the first thing that is not
/// well-formed and keeps what was read before; a value of the wrong form is left out.
EvtxEvent ParseEvtxEventXml(std::string_view xml);
