// The statistics of a run: the running minimum, maximum and sum of the round-trip
// times, the comparison of the final loop index with the count, and the Packs and
// Times lines. The failure cell and the gate in front of the statistics hub keep a run
// that an error ended from logging statistics.
#include "app/Application.h"
#include "app/ArithInstances.h"
#include "app/GraphBuilding.h"

// One source serves four readers, each with its own link index: minCalc 0, maxCalc 1, sumCalc 2
// and replyText 3.
void Application::setUpTimeSplitter() {
    WIRE(timeSplitter, source, pinger, provideRoundTripTime, 0);
}

// The result goes back into minCell, which is also the second operand, so each request compares
// its time with the best so far. Times of 20, 12 and 31 leave 20, 12 and 12 in the cell; maxCalc
// and sumCalc work the same way and end at 31 and 63.
void Application::setUpMinCalc() {
    configureArith(minCalc, arith_settings::minCalc);
    WIRE(minCalc, operand1Source, timeSplitter, answerRead, 0);
    WIRE(minCalc, operand2Source, minCell, read, 0);
    WIRE(minCalc, onResult, minCell, store, 0);
}

void Application::setUpMaxCalc() {
    configureArith(maxCalc, arith_settings::maxCalc);
    WIRE(maxCalc, operand1Source, timeSplitter, answerRead, 1);
    WIRE(maxCalc, operand2Source, maxCell, read, 0);
    WIRE(maxCalc, onResult, maxCell, store, 0);
}

void Application::setUpSumCalc() {
    configureArith(sumCalc, arith_settings::sumCalc);
    WIRE(sumCalc, operand1Source, timeSplitter, answerRead, 2);
    WIRE(sumCalc, operand2Source, sumCell, read, 0);
    WIRE(sumCalc, onResult, sumCell, store, 0);
}

void Application::setUpMinCell() {
    // The start value must be larger than a real round-trip time, or the first reply could not
    // replace it. It matches noMinimumYet in the settings of minCalc.
    minCell->setDefault(makeInteger(999999));
    WIRE_ARITH(minCell, onChange, maxCalc, arith_settings::maxCalc, 0);
}

void Application::setUpMaxCell() {
    maxCell->setDefault(makeInteger(0));
    // The last step of the chain from minimum to maximum to sum; sumCell links to nothing further.
    WIRE_ARITH(maxCell, onChange, sumCalc, arith_settings::sumCalc, 0);
}

void Application::setUpSumCell() {
    sumCell->setDefault(makeInteger(0));
}

// Fired by startHub ahead of the loop. Without it the sum and the extremes of one run would carry
// over into the next.
void Application::setUpResetHub() {
    resetHub->setOutputCount(3);
    WIRE(resetHub, outputs[0], minCell, reset, 1);
    WIRE(resetHub, outputs[1], maxCell, reset, 1);
    WIRE(resetHub, outputs[2], sumCell, reset, 1);
}

// The count box's text is read through here by requestLoop, avgCalc, finishSwitch, lostCalc and
// packsText, with indexes 0 to 4.
void Application::setUpCountSplitter() {
    WIRE(countSplitter, source, countEdit, text, 0);
}

void Application::setUpIndexSplitter() {
    WIRE(indexSplitter, source, requestLoop, currentIndex, 0);
}

// Only onTrue is linked, so a run whose final index differs from the count logs no statistics.
void Application::setUpFinishSwitch() {
    finishSwitch->comparison = CompareOp::Equal;
    WIRE(finishSwitch, operand1Source, indexSplitter, answerRead, 0);
    WIRE(finishSwitch, operand2Source, countSplitter, answerRead, 2);
    WIRE(finishSwitch, onTrue, statsGate, compare, 0);
}

void Application::setUpFailureCell() {
    // Must stay equal to statsGate's operand2, or the gate would stay shut after a run without
    // errors.
    failureCell->setDefault(makeInteger(0));
}

void Application::setUpStatsGate() {
    // The cell holds the integer 0 from the start of the run until an error line
    // replaces it.
    statsGate->comparison = CompareOp::Equal;
    statsGate->operand2 = makeInteger(0);
    WIRE(statsGate, operand1Source, failureCell, read, 0);
    WIRE(statsGate, onTrue, statsHub, fireOutputs, 0);
}

void Application::setUpStatsHub() {
    statsHub->setOutputCount(2);
    WIRE_ARITH(statsHub, outputs[0], lostCalc, arith_settings::lostCalc, 0);
    WIRE_ARITH(statsHub, outputs[1], avgCalc, arith_settings::avgCalc, 0);
}

// The order of the operands matters: count minus index, so 4 requested and a final index of 4 give
// 0 lost. Swapped, a shortfall would come out negative.
void Application::setUpLostCalc() {
    configureArith(lostCalc, arith_settings::lostCalc);
    WIRE(lostCalc, operand1Source, countSplitter, answerRead, 3);
    WIRE(lostCalc, operand2Source, indexSplitter, answerRead, 1);
    WIRE(lostCalc, onResult, packsText, format, 0);
}

// Divides the sum of the times by the count: 63 over 3 requests gives 21. Its onResult starts
// timesText, so the average is ready when that line reads it.
void Application::setUpAvgCalc() {
    configureArith(avgCalc, arith_settings::avgCalc);
    WIRE(avgCalc, operand1Source, sumCalc, result, 0);
    WIRE(avgCalc, operand2Source, countSplitter, answerRead, 1);
    WIRE(avgCalc, onResult, timesText, format, 0);
}

void Application::setUpPacksText() {
    configureFormatter(packsText, 3, u" Packs: sent[%1] recieved[%2] lost[%3]");
    WIRE(packsText, argumentSources[0], countSplitter, answerRead, 4);
    WIRE(packsText, argumentSources[1], indexSplitter, answerRead, 2);
    WIRE(packsText, argumentSources[2], lostCalc, result, 0);
    WIRE(packsText, onText, logHub, fireOutputs, 3);
}

void Application::setUpTimesText() {
    configureFormatter(timesText, 3, u" Times: min[%1] max[%2] avg[%3]");
    // Minimum and maximum are read from the last results of the calculators, not from the cells.
    WIRE(timesText, argumentSources[0], minCalc, result, 0);
    WIRE(timesText, argumentSources[1], maxCalc, result, 0);
    WIRE(timesText, argumentSources[2], avgCalc, result, 0);
    WIRE(timesText, onText, logHub, fireOutputs, 0);
}
