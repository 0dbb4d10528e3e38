#pragma once
// Envelope definitions name papers and paper sources by the numbers Windows
// gives them (20 = Envelope #10, 5 = envelope feeder, ...), so definitions
// written on one workstation mean the same paper on another. A queue's
// media get the standard number they match, and those that match none get
// numbers from 256 up in the queue's own order.
#include "platform/Printers.h"

#include <span>
#include <vector>

struct StandardPaper {
    int number;
    const char* name;
    double width; // inches, as the standard lists it
    double height;
};

struct StandardSource {
    int number;
    const char* name;
    const char* words; // how queues name it: lower-case words, letters and digits only
};

// The 41 standard paper sizes and the standard paper sources, by number.
std::span<const StandardPaper> StandardPaperSizes();
std::span<const StandardSource> StandardPaperSources();

inline constexpr int kFirstQueueMediaNumber = 256;
// A paper matches a standard size within this many inches on each side.
inline constexpr double kPaperTolerance = 0.01;

struct NumberedPaper {
    int number;
    platform::PaperSize paper;
};

struct NumberedSource {
    int number;
    platform::PaperSource source;
};

// Each paper takes the lowest standard number whose size it has (as listed,
// else turned) and that no earlier paper of the queue took; the rest are
// numbered from 256 in order. The same list always gets the same numbers.
std::vector<NumberedPaper> NumberPaperSizes(const std::vector<platform::PaperSize>& sizes);

// Sources are known by their keyword, else by their display name (Manual,
// ManualFeed, EnvFeed, Upper, Lower, Auto, ...); each standard number goes
// to the first source that has it, the rest are numbered from 256 in order.
std::vector<NumberedSource> NumberPaperSources(const std::vector<platform::PaperSource>& sources);
