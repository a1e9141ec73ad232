// The standard streams of the command-line tool.
#pragma once

#include <cstddef>
#include <istream>

namespace torquel {

// Standard output takes the bytes as written: on Windows it leaves text mode,
// which would write CR LF for every LF (ConsoleWindows.cpp); elsewhere there
// is nothing to do (ConsolePosix.cpp). The build picks one.
void UseBinaryStandardOutput();

// Standard output that goes to a file or a pipe is written in blocks of
// kOutputBlock bytes, one system call each (the C library would write the
// file system's block, often 4 KiB, a call); a terminal keeps its own
// buffering, so that each line shows as it is written. Called before
// anything is written.
inline constexpr std::size_t kOutputBlock = 256 * 1024;
void BufferStandardOutput();

// Where standard error goes, once BufferStandardError has seen: to the same
// file or pipe as standard output (its lines then go through the output's
// buffer, so that each stands where it was written among the output's
// rows), to a file or pipe of its own (written in blocks of kOutputBlock
// bytes, like the output), or as it comes (a terminal, or a system where
// the two cannot be told apart: each message at once, after the output
// written before it, as the C++ streams write by default).
enum class ErrorDestination { WithTheOutput, Apart, AsItComes };
ErrorDestination BufferStandardError();

// A write to a closed pipe (`torquel-cli batch ... | head -1`) fails with
// the system's reason, which the program reports (exit status 1), instead of
// ending it by a signal without a word. Windows has no such signal.
void ReportBrokenPipe();

// Reads up to `size` bytes of standard input, as they are (binary): the count
// read, 0 at its end, or -1 with errno saying why. One variant a system.
long ReadStandardInput(char* into, std::size_t size);

// Standard input as a stream whose failed reads reach the reader: a read
// error throws std::ios_base::failure with the system's error code, which the
// stream turns into its bad state (or passes on where it is asked to), never
// into an early end of the input (Console.cpp).
std::istream& StandardInput();

} // namespace torquel
