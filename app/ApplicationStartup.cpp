// What happens at start and on focus: the default count copied into the up-down, the
// shell's input-panel button, the soft keyboard raised by either edit box, the host box
// emptied when tapped, and the hub that carries every log line to the memo.
#include "app/Application.h"
#include "app/GraphBuilding.h"

void Application::setUpCountDefault() {
    countDefault->setDefault(makeString(u"4"));
}

void Application::setUpCountRelay() {
    WIRE(countRelay, source, countDefault, read, 0);
    WIRE(countRelay, onData, countUpDown, setPosition, 0);
}

void Application::setUpFormStartHub() {
    formStartHub->setOutputCount(2);
    WIRE(formStartHub, outputs[0], countRelay, relay, 0);
    WIRE(formStartHub, outputs[1], fullScreen, apply, 1);
}

void Application::setUpFullScreen() {
    WIRE(fullScreen, windowSource, mainForm, handle, 0);
}

void Application::setUpSoftKeyboard() {
    // Nothing to set: the element has no properties, and no link leaves it.
}

void Application::setUpHostEditHub() {
    hostEditHub->setOutputCount(2);
    WIRE(hostEditHub, outputs[0], keyboardHub, fireOutputs, 0);
    WIRE(hostEditHub, outputs[1], hostEdit, setText, 0);
}

void Application::setUpKeyboardHub() {
    keyboardHub->setOutputCount(1);
    WIRE(keyboardHub, outputs[0], softKeyboard, show, 0);
}

void Application::setUpLogHub() {
    logHub->setOutputCount(1);
    WIRE(logHub, outputs[0], logMemo, add, 0);
}
