// One press of "Ping": the start hub, the counting loop, one request per index (echo,
// reply line, progress), and the error path that picks an error text, logs it, stops
// the loop and marks the run as failed.
#include "app/Application.h"
#include "app/ArithInstances.h"
#include "app/GraphBuilding.h"

// The loop has the last output because the other three clear what the previous run left: the
// failure mark, the log and the running statistics. Clearing them after the loop would wipe the
// results of the run just made.
void Application::setUpStartHub() {
    startHub->setOutputCount(4);
    WIRE(startHub, outputs[0], failureCell, reset, 0);
    WIRE(startHub, outputs[1], logMemo, clear, 1);
    WIRE(startHub, outputs[2], resetHub, fireOutputs, 0);
    WIRE(startHub, outputs[3], requestLoop, loop, 0);
}

void Application::setUpRequestLoop() {
    requestLoop->start = 0;
    requestLoop->end = 4;
    requestLoop->step = 1;
    // The end is excluded, so a count of 4 gives the indexes 0, 1, 2 and 3: four requests.
    requestLoop->includeEnd = false;
    requestLoop->keepData = false;
    // The end comes from the count box through this link; the 4 stored above is only the element's
    // own value.
    WIRE(requestLoop, endSource, countSplitter, answerRead, 0);
    WIRE(requestLoop, onIndex, requestHub, fireOutputs, 0);
    WIRE(requestLoop, onDone, finishSwitch, compare, 0);
}

// The ping has to come first, since minCalc reads the round-trip time that this ping produced.
// Only minCalc is started from here: minCell's onChange starts maxCalc, and maxCell's onChange
// starts sumCalc.
void Application::setUpRequestHub() {
    requestHub->setOutputCount(3);
    WIRE(requestHub, outputs[0], pinger, ping, 0);
    WIRE_ARITH(requestHub, outputs[1], progressCalc, arith_settings::progressCalc, 0);
    WIRE_ARITH(requestHub, outputs[2], minCalc, arith_settings::minCalc, 0);
}

void Application::setUpPinger() {
    pinger->host.assign(u"");
    pinger->dataSize = 32;
    WIRE(pinger, hostSource, hostEdit, text, 0);
    WIRE(pinger, onReply, replyText, format, 0);
    WIRE(pinger, onError, code2Switch, check, 0);
}

// Sources are numbered from 0 and placeholders from 1, so argumentSources[1] fills %2, the size,
// and argumentSources[2] fills %3, the time. No source is linked for %1.
void Application::setUpReplyText() {
    configureFormatter(replyText, 3, u" %1: size=%2 time=%3");
    WIRE(replyText, argumentSources[1], pinger, provideReplySize, 1);
    WIRE(replyText, argumentSources[2], timeSplitter, answerRead, 3);
    WIRE(replyText, onText, logHub, fireOutputs, 2);
}

void Application::setUpProgressCalc() {
    configureArith(progressCalc, arith_settings::progressCalc);
    WIRE(progressCalc, onResult, progressBar, setPosition, 0);
}

// The two switches form a chain. Code 3 fails this test, passes to code3Switch and matches there;
// code 11 fails both and ends in otherCodeText, which prints the number itself.
void Application::setUpCode2Switch() {
    code2Switch->compareValue = makeInteger(2);
    WIRE(code2Switch, onEqual, code2Text, format, 0);
    WIRE(code2Switch, onNotEqual, code3Switch, check, 0);
}

void Application::setUpCode3Switch() {
    code3Switch->compareValue = makeInteger(3);
    WIRE(code3Switch, onEqual, code3Text, format, 0);
    WIRE(code3Switch, onNotEqual, otherCodeText, format, 0);
}

void Application::setUpCode2Text() {
    configureFormatter(code2Text, 2, u" Destination Host Unknown (code#2)");
    WIRE(code2Text, onText, errorHub, fireOutputs, 2);
}

void Application::setUpCode3Text() {
    configureFormatter(code3Text, 2, u" Destination Host Unreachable (code#3)");
    WIRE(code3Text, onText, errorHub, fireOutputs, 1);
}

void Application::setUpOtherCodeText() {
    configureFormatter(otherCodeText, 2, u" Unhandled exception (code#%1)");
    WIRE(otherCodeText, onText, errorHub, fireOutputs, 0);
}

// All three error texts meet here, so a new error text needs only a link to this hub to be logged,
// stop the loop and block the statistics.
void Application::setUpErrorHub() {
    errorHub->setOutputCount(3);
    WIRE(errorHub, outputs[0], logHub, fireOutputs, 1);
    WIRE(errorHub, outputs[1], requestLoop, stop, 1);
    WIRE(errorHub, outputs[2], failureCell, store, 0);
}
