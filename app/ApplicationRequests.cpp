// One press of "Ping": the start hub, the counting loop, one request per index (echo,
// reply line, progress), and the error path that picks an error text, logs it, stops
// the loop and marks the run as failed.
#include "app/Application.h"
#include "app/GraphBuilding.h"

void Application::setUpStartHub() {
    startHub->setOutputCount(4);
    startHub->outputs[0] = link(failureCell, &MemoryCell::reset, 0);
    startHub->outputs[1] = link(logMemo, &MemoElement::clear, 1);
    startHub->outputs[2] = link(resetHub, &Hub::fireOutputs, 0);
    startHub->outputs[3] = link(requestLoop, &CountLoop::loop, 0);
}

void Application::setUpRequestLoop() {
    requestLoop->start = 0;
    requestLoop->end = 4;
    requestLoop->step = 1;
    requestLoop->includeEnd = false;
    requestLoop->keepData = false;
    requestLoop->endSource = link(countSplitter, &DataSplitter::answerRead, 0);
    requestLoop->onIndex = link(requestHub, &Hub::fireOutputs, 0);
    requestLoop->onDone = link(finishSwitch, &CompareSwitch::compare, 0);
}

void Application::setUpRequestHub() {
    requestHub->setOutputCount(3);
    requestHub->outputs[0] = link(pinger, &PingElement::ping, 0);
    requestHub->outputs[1] = link(progressCalc, &ArithElement::opAdd, 0);
    requestHub->outputs[2] = link(minCalc, &ArithElement::opMin, 0);
}

void Application::setUpPinger() {
    pinger->host.assign(u"");
    pinger->dataSize = 32;
    pinger->hostSource = link(hostEdit, &EditElement::text, 0);
    pinger->onReply = link(replyText, &TextFormatter::format, 0);
    pinger->onError = link(code2Switch, &EqualitySwitch::check, 0);
}

void Application::setUpReplyText() {
    configureFormatter(replyText, 3, u" %1: size=%2 time=%3");
    replyText->argumentSources[1] = link(pinger, &PingElement::provideReplySize, 1);
    replyText->argumentSources[2] = link(timeSplitter, &DataSplitter::answerRead, 3);
    replyText->onText = link(logHub, &Hub::fireOutputs, 2);
}

void Application::setUpProgressCalc() {
    configureArith(progressCalc, {ArithOp::Add, 0.0f, 1.0f, true, 0.0f, 0});
    progressCalc->onResult = link(progressBar, &ProgressElement::setPosition, 0);
}

void Application::setUpCode2Switch() {
    code2Switch->compareValue = makeInteger(2);
    code2Switch->onEqual = link(code2Text, &TextFormatter::format, 0);
    code2Switch->onNotEqual = link(code3Switch, &EqualitySwitch::check, 0);
}

void Application::setUpCode3Switch() {
    code3Switch->compareValue = makeInteger(3);
    code3Switch->onEqual = link(code3Text, &TextFormatter::format, 0);
    code3Switch->onNotEqual = link(otherCodeText, &TextFormatter::format, 0);
}

void Application::setUpCode2Text() {
    configureFormatter(code2Text, 2, u" Destination Host Unknown (code#2)");
    code2Text->onText = link(errorHub, &Hub::fireOutputs, 2);
}

void Application::setUpCode3Text() {
    configureFormatter(code3Text, 2, u" Destination Host Unreachable (code#3)");
    code3Text->onText = link(errorHub, &Hub::fireOutputs, 1);
}

void Application::setUpOtherCodeText() {
    configureFormatter(otherCodeText, 2, u" Unhandled exception (code#%1)");
    otherCodeText->onText = link(errorHub, &Hub::fireOutputs, 0);
}

void Application::setUpErrorHub() {
    errorHub->setOutputCount(3);
    errorHub->outputs[0] = link(logHub, &Hub::fireOutputs, 1);
    errorHub->outputs[1] = link(requestLoop, &CountLoop::stop, 1);
    errorHub->outputs[2] = link(failureCell, &MemoryCell::store, 0);
}
