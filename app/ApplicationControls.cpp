// Properties, initialisation and links of the ping tool's visible controls: the log
// memo, the progress bar, the "Ping" button, the host box, the count box and its
// up-down arrows. Each is initialised after its properties and before its links.
#include "app/Application.h"
#include "app/GraphBuilding.h"

namespace {
// The literals lie above the int32 range, so the cast keeps the bits and yields a negative number:
// 0xFF000005 becomes -16777211.
constexpr std::int32_t windowColour = static_cast<std::int32_t>(0xFF000005);
constexpr std::int32_t buttonFaceColour = static_cast<std::int32_t>(0xFF00000F);
constexpr std::int32_t infoBackgroundColour = static_cast<std::int32_t>(0xFF000018);
} // namespace

void Application::setUpCountEdit() {
    // The input row starts at 96, just below the memo, which ends at 2 + 92 = 94, and ends at 116,
    // just above the progress bar at 117. A change of height here moves into one of them.
    placeElement(countEdit, 5, 96, 20, 20);
    countEdit->color = infoBackgroundColour;
    countEdit->border = 1;
    countEdit->font = FontSpec(WString(u"MS Sans Serif"), 10, 0, 1);
    countEdit->visible = 1;
    // The default count is also stated in countDefault, in progressBar's maximum and in
    // requestLoop's end, so a new default has to be changed in all four places.
    countEdit->initialText.assign(u"4");
    countEdit->init();
    WIRE(countEdit, onChange, progressBar, setMaximum, 1);
    // This goes straight to keyboardHub, not through hostEditHub, so focus raises the keyboard but
    // leaves the count in place.
    WIRE(countEdit, onFocus, keyboardHub, fireOutputs, 1);
}

void Application::setUpCountUpDown() {
    placeElement(countUpDown, 24, 96, 12, 20);
    countUpDown->visible = 1;
    // The range 1 to 99 belongs to the arrows; a run takes its count from countEdit's text.
    countUpDown->maximum = 99;
    countUpDown->minimum = 1;
    countUpDown->increment = 1;
    countUpDown->vertical = 1;
    countUpDown->init();
    WIRE(countUpDown, onChange, countEdit, setText, 0);
}

void Application::setUpHostEdit() {
    placeElement(hostEdit, 39, 96, 140, 20);
    hostEdit->color = infoBackgroundColour;
    hostEdit->border = 1;
    hostEdit->font = FontSpec(WString(u"MS Sans Serif"), 10, 0, 1);
    hostEdit->visible = 1;
    hostEdit->initialText.assign(u"");
    hostEdit->init();
    WIRE(hostEdit, onFocus, hostEditHub, fireOutputs, 0);
}

void Application::setUpPingButton() {
    placeElement(pingButton, 178, 96, 35, 20);
    pingButton->color = buttonFaceColour;
    pingButton->font = FontSpec(WString(u"Arial"), 9, 0, 204);
    pingButton->visible = 1;
    pingButton->caption.assign(u"Ping");
    pingButton->init();
    WIRE(pingButton, onClick, startHub, fireOutputs, 0);
}

void Application::setUpLogMemo() {
    placeElement(logMemo, 3, 2, 212, 92);
    logMemo->color = windowColour;
    logMemo->border = 1;
    logMemo->font = FontSpec(WString(u"MS Sans Serif"), 8, 0, 1);
    logMemo->visible = 1;
    logMemo->fileName.assign(u"PingLog.txt");
    logMemo->insertAtTop = 1;
    logMemo->scrollBars = 2;
    logMemo->init();
    WIRE(logMemo, onFocus, logMemo, save, 5);
}

void Application::setUpProgressBar() {
    placeElement(progressBar, 1, 117, 218, 8);
    progressBar->color = 0;
    progressBar->border = 0;
    progressBar->visible = 1;
    // Matches countEdit's initial text, because that text is set before countEdit's onChange link
    // exists and so does not arrive through it.
    progressBar->maximum = 4;
    progressBar->vertical = 0;
    progressBar->smooth = 0;
    progressBar->init();
}
