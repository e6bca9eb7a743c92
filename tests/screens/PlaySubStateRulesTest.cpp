// Which requested sub-states skip and auto mode survive, and which end them.
#include <gtest/gtest.h>

#include "screens/TUStagePlay.h"

namespace {

// The columns of the table: next[i] and ends[i] in a row answer kRequests[i]. A request added here
// needs a value in each row too, since one left out silently becomes 0 or false.
constexpr int kRequests[] = {0, 1, 2, 4, 6, 7, 11, 12, 13, 14, 15, 16};

struct Row {
    const char* mode;
    int current;
    int next[std::size(kRequests)];  // by request, in the order above
    // Whether the request also ends the mode; {} means that none does. From 12, request 13 gives 1
    // and true while 14 stays at 12; from 15, 13 stays at 15 while 14 gives 1 and true.
    bool ends[std::size(kRequests)];
};

// Requests:                  0   1   2   4   6   7  11  12  13  14  15  16
constexpr Row kRows[] = {
    {"run", 0,               {0,  1,  2,  4,  6,  7, 11, 12,  0,  0, 15, 16}, {}},
    {"click wait", 1,        {0,  1,  2,  4,  6,  7, 11, 12,  1,  1, 15, 16}, {}},
    {"choices", 4,           {0,  1,  2,  4,  6,  7, 11, 12,  4,  4, 15, 16}, {}},
    {"anime stage", 16,      {0,  1,  2,  4,  6,  7, 17, 12, 16, 16, 15, 16}, {}},
    {"skipping", 12,         {12, 12, 12, 5,  6,  8, 12, 12,  1, 12, 12, 12},
     {0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0}},
    {"skip, effect wait", 8, {8,  8,  8,  5,  6,  8,  8,  8,  1,  8,  8,  8},
     {0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0}},
    {"auto", 15,             {15, 15, 15, 4,  6, 10, 15, 15, 15,  1, 15, 16},
     {0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0}},
    {"auto, effect wait", 10, {10, 10, 10, 4, 6, 10, 10, 10, 10,  1, 10, 16},
     {0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0}},
};

}  // namespace

TEST(PlaySubStateRules, EveryRequestInEveryMode) {
    for (const Row& row : kRows) {
        for (size_t i = 0; i < std::size(kRequests); ++i) {
            // Each request starts from row.current again, not from the outcome before it, so the
            // column order does not affect the results.
            const SubStateOutcome o = ApplySubStateRequest(row.current, kRequests[i]);
            EXPECT_EQ(o.next, row.next[i]) << row.mode << ", request " << kRequests[i];
            EXPECT_EQ(o.endsMode, row.ends[i]) << row.mode << ", request " << kRequests[i];
        }
    }
}
