#pragma once
// The play stage's sub-states: what the script waits for. The interpreter
// requests them through its host and the play stage keeps them, so they are
// defined once here, below both. 13 and 14 are requests only: they end skip
// and auto mode and are never kept.
enum PlaySubState : int {
    kSubRun = 0,
    kSubClickWait = 1,
    kSubKeyWait = 2,
    kSubChoice = 4,
    kSubChoiceSkipping = 5,
    kSubMovieWait = 6,
    kSubDrawWait = 7,
    kSubDrawWaitSkip = 8,
    kSubDrawWaitSkipStopped = 9,
    kSubDrawWaitAuto = 10,
    kSubTimerWait = 11,
    kSubSkipping = 12,
    kSubEndSkip = 13,
    kSubEndAuto = 14,
    kSubAuto = 15,
    kSubAnimeStage = 16,
    kSubAnimeStageTimer = 17,
};

// The draw-effect waits, in which the interpreter refuses to step.
constexpr bool IsDrawWait(int subState) {
    return subState == kSubDrawWait || subState == kSubDrawWaitSkip || subState == kSubDrawWaitAuto;
}
