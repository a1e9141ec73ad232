// The standard streams of the command-line tool.
#pragma once

namespace torquel {

// Standard output takes the bytes as written: on Windows it leaves text mode,
// which would write CR LF for every LF (ConsoleWindows.cpp); elsewhere there
// is nothing to do (ConsolePosix.cpp). The build picks one.
void UseBinaryStandardOutput();

} // namespace torquel
