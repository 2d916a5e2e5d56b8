#pragma once
#include "app/run_options.h"

namespace cr {

/// Process exit codes of the game.
enum ExitCode { kExitOk = 0, kExitFileError = 2, kExitEngineError = 3 };

/// Runs the game (windowed or headless) until it quits or a limit of the options is reached.
int runGame(const RunOptions& options);

}  // namespace cr
