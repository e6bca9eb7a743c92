#pragma once
// The play stage's sub-states: what the script waits for. The interpreter
// requests them through its host and the play stage keeps them, so they are
// defined once here, below both. EndSkip and EndAuto are requests only:
// they end skip or auto mode and are never stored.
struct PlaySub {
    enum : int {
        Run = 0,
        ClickWait = 1,
        KeyWait = 2,
        Choice = 4,
        ChoiceSkipping = 5,
        MovieWait = 6,
        EffectWait = 7,
        EffectWaitSkip = 8,
        EffectWaitSkipStopped = 9,
        EffectWaitAuto = 10,
        TimerWait = 11,
        Skipping = 12,
        EndSkip = 13,
        EndAuto = 14,
        Auto = 15,
        AnimeStage = 16,
        AnimeTimerWait = 17,
    };
};

// The draw-effect waits, in which the interpreter refuses to step.
constexpr bool IsDrawWait(int subState) {
    return subState == PlaySub::EffectWait || subState == PlaySub::EffectWaitSkip ||
           subState == PlaySub::EffectWaitAuto;
}
