#pragma once
// The heartline executable as the boot and memory benchmarks run it: a child process with its own
// data folder, driven through the automation pipes, its log in a file.
//
//   RedirectLog(folder / "heartline.log");     // the children's log (and this program's) go there
//   ChildProcess game(AutomationCommand(dataDir, TourOptions()), {}, ChildProcess::Input::Pipe);
//   Drive(game, TourLines(""));                 // the tour without its screenshots

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

// Sends stderr (and so the children's developer log) to `file`: the benchmark's table stays readable.
void RedirectLog(const std::filesystem::path& file);
// The last lines of that log, for a failure's message.
std::string LogTail(const std::filesystem::path& file, int lines = 12);

// heartline with the shipped content and `dataDir`, then `options`.
std::vector<std::string> HeartlineCommand(const std::filesystem::path& dataDir,
                                          const std::vector<std::string>& options);
// The options the tour runs with (scripts/tour.args).
std::vector<std::string> TourOptions();
// The tour's commands with "{shots}" naming `shots`; without its screenshots when `shots` is empty,
// and without its final quit (the caller decides when the game ends).
std::vector<std::string> TourLines(const std::filesystem::path& shots);

// Sends each command and waits for its answer; throws std::runtime_error naming the first command
// that failed or went unanswered.
void Drive(ChildProcess& game, const std::vector<std::string>& commands);
// Quits the game through the protocol and waits for it to end; throws unless it exits with 0.
void QuitAndWait(ChildProcess& game);

// The median of `values` (not empty).
double Median(std::vector<double> values);
