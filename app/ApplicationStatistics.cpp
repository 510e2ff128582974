// The statistics of a run: the running minimum, maximum and sum of the round-trip
// times, the comparison of the final loop index with the count, and the Packs and
// Times lines. The failure cell and the gate in front of the statistics hub keep a run
// that an error ended from logging statistics.
#include "app/Application.h"
#include "app/GraphBuilding.h"

namespace {
constexpr float noMinimumYet = 999999.0f;
}

void Application::setUpTimeSplitter() {
    timeSplitter->source = link(pinger, &PingElement::provideRoundTripTime, 0);
}

void Application::setUpMinCalc() {
    configureArith(minCalc, {ArithOp::Min, noMinimumYet, noMinimumYet, false, noMinimumYet, 0});
    minCalc->operand1Source = link(timeSplitter, &DataSplitter::answerRead, 0);
    minCalc->operand2Source = link(minCell, &MemoryCell::read, 0);
    minCalc->onResult = link(minCell, &MemoryCell::store, 0);
}

void Application::setUpMaxCalc() {
    configureArith(maxCalc, {ArithOp::Max, 0.0f, 0.0f, false, 0.0f, 0});
    maxCalc->operand1Source = link(timeSplitter, &DataSplitter::answerRead, 1);
    maxCalc->operand2Source = link(maxCell, &MemoryCell::read, 0);
    maxCalc->onResult = link(maxCell, &MemoryCell::store, 0);
}

void Application::setUpSumCalc() {
    configureArith(sumCalc, {ArithOp::Add, 0.0f, 0.0f, false, 0.0f, 0});
    sumCalc->operand1Source = link(timeSplitter, &DataSplitter::answerRead, 2);
    sumCalc->operand2Source = link(sumCell, &MemoryCell::read, 0);
    sumCalc->onResult = link(sumCell, &MemoryCell::store, 0);
}

void Application::setUpMinCell() {
    minCell->setDefault(makeInteger(999999));
    minCell->onChange = link(maxCalc, &ArithElement::opMax, 0);
}

void Application::setUpMaxCell() {
    maxCell->setDefault(makeInteger(0));
    maxCell->onChange = link(sumCalc, &ArithElement::opAdd, 0);
}

void Application::setUpSumCell() {
    sumCell->setDefault(makeInteger(0));
}

void Application::setUpResetHub() {
    resetHub->setOutputCount(3);
    resetHub->outputs[0] = link(minCell, &MemoryCell::reset, 1);
    resetHub->outputs[1] = link(maxCell, &MemoryCell::reset, 1);
    resetHub->outputs[2] = link(sumCell, &MemoryCell::reset, 1);
}

void Application::setUpCountSplitter() {
    countSplitter->source = link(countEdit, &EditElement::text, 0);
}

void Application::setUpIndexSplitter() {
    indexSplitter->source = link(requestLoop, &CountLoop::currentIndex, 0);
}

void Application::setUpFinishSwitch() {
    finishSwitch->comparison = CompareOp::Equal;
    finishSwitch->operand1Source = link(indexSplitter, &DataSplitter::answerRead, 0);
    finishSwitch->operand2Source = link(countSplitter, &DataSplitter::answerRead, 2);
    finishSwitch->onTrue = link(statsGate, &CompareSwitch::compare, 0);
}

void Application::setUpFailureCell() {
    failureCell->setDefault(makeInteger(0));
}

void Application::setUpStatsGate() {
    // The cell holds the integer 0 from the start of the run until an error line
    // replaces it.
    statsGate->comparison = CompareOp::Equal;
    statsGate->operand2 = makeInteger(0);
    statsGate->operand1Source = link(failureCell, &MemoryCell::read, 0);
    statsGate->onTrue = link(statsHub, &Hub::fireOutputs, 0);
}

void Application::setUpStatsHub() {
    statsHub->setOutputCount(2);
    statsHub->outputs[0] = link(lostCalc, &ArithElement::opSubtract, 0);
    statsHub->outputs[1] = link(avgCalc, &ArithElement::opDivide, 0);
}

void Application::setUpLostCalc() {
    configureArith(lostCalc, {ArithOp::Subtract, 0.0f, 0.0f, false, 0.0f, 0});
    lostCalc->operand1Source = link(countSplitter, &DataSplitter::answerRead, 3);
    lostCalc->operand2Source = link(indexSplitter, &DataSplitter::answerRead, 1);
    lostCalc->onResult = link(packsText, &TextFormatter::format, 0);
}

void Application::setUpAvgCalc() {
    configureArith(avgCalc, {ArithOp::Divide, 0.0f, 0.0f, false, 0.0f, 1});
    avgCalc->operand1Source = link(sumCalc, &ArithElement::result, 0);
    avgCalc->operand2Source = link(countSplitter, &DataSplitter::answerRead, 1);
    avgCalc->onResult = link(timesText, &TextFormatter::format, 0);
}

void Application::setUpPacksText() {
    configureFormatter(packsText, 3, u" Packs: sent[%1] recieved[%2] lost[%3]");
    packsText->argumentSources[0] = link(countSplitter, &DataSplitter::answerRead, 4);
    packsText->argumentSources[1] = link(indexSplitter, &DataSplitter::answerRead, 2);
    packsText->argumentSources[2] = link(lostCalc, &ArithElement::result, 0);
    packsText->onText = link(logHub, &Hub::fireOutputs, 3);
}

void Application::setUpTimesText() {
    configureFormatter(timesText, 3, u" Times: min[%1] max[%2] avg[%3]");
    timesText->argumentSources[0] = link(minCalc, &ArithElement::result, 0);
    timesText->argumentSources[1] = link(maxCalc, &ArithElement::result, 0);
    timesText->argumentSources[2] = link(avgCalc, &ArithElement::result, 0);
    timesText->onText = link(logHub, &Hub::fireOutputs, 0);
}
