#pragma once

/// The identifier of this process, which tells its scratch files from another run's.
long ProcessId();
