#pragma once

#include <functional>
#include <memory>

#include "history/logs/event_source.h"

/// Gives a fresh, unopened source of a log at each call, one per read; never nothing.
using LogSourceFactory = std::function<std::unique_ptr<EventSource>()>;
