// The one list of the ping tool's element instances after the main form, in table order:
// role, class, the Application function that sets it up, the subsystem it belongs to, and
// whether it is one of the two additions that keep a failed run from logging statistics.
// The members, their creation, their set-up and their destruction are all generated from
// it, so adding an element touches this list and its set-up function, nothing else.
#pragma once

// X(role, Class, setUpFunction, subsystem, origin)
#define TOLVAN_INSTANCES(X)                                                                        \
    X(pinger, PingElement, setUpPinger, requests, original)                                        \
    X(logHub, Hub, setUpLogHub, requests, original)                                                \
    X(progressBar, ProgressElement, setUpProgressBar, controls, original)                          \
    X(logMemo, MemoElement, setUpLogMemo, controls, original)                                      \
    X(code3Text, TextFormatter, setUpCode3Text, requests, original)                                \
    X(pingButton, ButtonElement, setUpPingButton, controls, original)                              \
    X(progressCalc, ArithElement, setUpProgressCalc, requests, original)                           \
    X(requestHub, Hub, setUpRequestHub, requests, original)                                        \
    X(requestLoop, CountLoop, setUpRequestLoop, requests, original)                                \
    X(hostEdit, EditElement, setUpHostEdit, controls, original)                                    \
    X(errorHub, Hub, setUpErrorHub, requests, original)                                            \
    X(countUpDown, UpDownElement, setUpCountUpDown, controls, original)                            \
    X(softKeyboard, SoftKeyboardElement, setUpSoftKeyboard, startup, original)                     \
    X(keyboardHub, Hub, setUpKeyboardHub, startup, original)                                       \
    X(replyText, TextFormatter, setUpReplyText, requests, original)                                \
    X(startHub, Hub, setUpStartHub, requests, original)                                            \
    X(timesText, TextFormatter, setUpTimesText, statistics, original)                              \
    X(timeSplitter, DataSplitter, setUpTimeSplitter, statistics, original)                         \
    X(minCalc, ArithElement, setUpMinCalc, statistics, original)                                   \
    X(maxCalc, ArithElement, setUpMaxCalc, statistics, original)                                   \
    X(minCell, MemoryCell, setUpMinCell, statistics, original)                                     \
    X(maxCell, MemoryCell, setUpMaxCell, statistics, original)                                     \
    X(avgCalc, ArithElement, setUpAvgCalc, statistics, original)                                   \
    X(sumCell, MemoryCell, setUpSumCell, statistics, original)                                     \
    X(sumCalc, ArithElement, setUpSumCalc, statistics, original)                                   \
    X(code2Text, TextFormatter, setUpCode2Text, requests, original)                                \
    X(countSplitter, DataSplitter, setUpCountSplitter, statistics, original)                       \
    X(code2Switch, EqualitySwitch, setUpCode2Switch, requests, original)                           \
    X(code3Switch, EqualitySwitch, setUpCode3Switch, requests, original)                           \
    X(resetHub, Hub, setUpResetHub, statistics, original)                                          \
    X(countEdit, EditElement, setUpCountEdit, controls, original)                                  \
    X(hostEditHub, Hub, setUpHostEditHub, startup, original)                                       \
    X(fullScreen, FullScreenElement, setUpFullScreen, startup, original)                           \
    X(finishSwitch, CompareSwitch, setUpFinishSwitch, statistics, original)                        \
    X(formStartHub, Hub, setUpFormStartHub, startup, original)                                     \
    X(statsHub, Hub, setUpStatsHub, statistics, original)                                          \
    X(otherCodeText, TextFormatter, setUpOtherCodeText, requests, original)                        \
    X(indexSplitter, DataSplitter, setUpIndexSplitter, statistics, original)                       \
    X(lostCalc, ArithElement, setUpLostCalc, statistics, original)                                 \
    X(packsText, TextFormatter, setUpPacksText, statistics, original)                              \
    X(countRelay, DataRelay, setUpCountRelay, startup, original)                                   \
    X(countDefault, MemoryCell, setUpCountDefault, startup, original)                              \
    X(failureCell, MemoryCell, setUpFailureCell, statistics, mended)                               \
    X(statsGate, CompareSwitch, setUpStatsGate, statistics, mended)

// What the graph picture and the order test know of an instance.
struct InstanceDescriptor {
    const char* role;
    const char* className;
    const char* subsystem;
    bool mended;
};

namespace instance_origin {
constexpr bool original = false;
constexpr bool mended = true;
} // namespace instance_origin

// Every instance in table order, the main form first.
inline constexpr InstanceDescriptor instanceTable[] = {
    {"mainForm", "FormElement", "controls", false},
#define TOLVAN_DESCRIBE(role, Class, setUp, subsystem, origin)                                     \
    {#role, #Class, #subsystem, instance_origin::origin},
    TOLVAN_INSTANCES(TOLVAN_DESCRIBE)
#undef TOLVAN_DESCRIBE
};
