// What happens at start and on focus: the default count copied into the up-down, the
// shell's input-panel button, the soft keyboard raised by either edit box, the host box
// emptied when tapped, and the hub that carries every log line to the memo.
#include "app/Application.h"
#include "app/GraphBuilding.h"

void Application::setUpCountDefault() {
    countDefault->setDefault(makeString(u"4"));
}

void Application::setUpCountRelay() {
    countRelay->source = link(countDefault, &MemoryCell::read, 0);
    countRelay->onData = link(countUpDown, &UpDownElement::setPosition, 0);
}

void Application::setUpFormStartHub() {
    formStartHub->setOutputCount(2);
    formStartHub->outputs[0] = link(countRelay, &DataRelay::relay, 0);
    formStartHub->outputs[1] = link(fullScreen, &FullScreenElement::apply, 1);
}

void Application::setUpFullScreen() {
    fullScreen->windowSource = link(mainForm, &FormElement::handle, 0);
}

void Application::setUpHostEditHub() {
    hostEditHub->setOutputCount(2);
    hostEditHub->outputs[0] = link(keyboardHub, &Hub::fireOutputs, 0);
    hostEditHub->outputs[1] = link(hostEdit, &EditElement::setText, 0);
}

void Application::setUpKeyboardHub() {
    keyboardHub->setOutputCount(1);
    keyboardHub->outputs[0] = link(softKeyboard, &SoftKeyboardElement::show, 0);
}

void Application::setUpLogHub() {
    logHub->setOutputCount(1);
    logHub->outputs[0] = link(logMemo, &MemoElement::add, 0);
}
