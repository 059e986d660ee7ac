#pragma once
// A second start of the program: it waits until the running instance listens, connects with the
// service "Lumicraft" and the topic "Data" (which brings that instance's window forward) and
// sends each command-line argument as one execute, in order.

#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How long a second start waits for the running instance to become ready, and how often it looks.
struct DdeClientTiming {
    std::chrono::milliseconds pause{50};
    std::chrono::milliseconds giveUpAfter{30000};
    // Time-out of each answer once connected.
    std::chrono::milliseconds answer{30000};
};

// The execute text of one argument: a leading "-" marks a flag and is removed (a leading "/" is
// an absolute path here); any other argument is made absolute against the folder. nullopt when
// the text would pass the path limit: such an argument is refused whole, never cut.
std::optional<std::string> ddeArgumentText(std::string_view argument,
                                           const std::filesystem::path& currentFolder);

// Forwards the arguments to the instance listening on the socket. Answers the process's exit
// code: 0 when the conversation took place, 1 when the instance never became ready or refused
// (with a line on the error stream). Refused arguments are named on the error stream and left out.
int forwardToRunningInstance(const std::filesystem::path& socketPath,
                             const std::vector<std::string>& arguments, std::ostream& errors,
                             const DdeClientTiming& timing = {});
