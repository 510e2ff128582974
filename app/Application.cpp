// Construction order and destruction order of the ping tool's graph. The properties and
// links of each instance live in the Application*.cpp files beside this one, one function per
// instance; this file only says in which order those functions run.
#include "app/Application.h"

#include "app/GraphBuilding.h"
#include "platform/gdi/Gdi.h"
#include "ui/Instance.h"

Application* currentApplication = nullptr;

Application::Application() {
    // Every other visual element is placed in the main window, so it comes first.
    createMainForm();
    createElements();
    wireInReverseOrder();
    mainForm->onStart = link(formStartHub, &Hub::fireOutputs, 0);
}

void Application::createMainForm() {
    mainForm = new FormElement();
    mainForm->left = 10;
    mainForm->top = 50;
    mainForm->width = 220;
    mainForm->height = 150;
    mainForm->color = static_cast<std::int32_t>(0xFF00000F);
    mainForm->font = FontSpec(WString(u"Arial"), 8, 0, 204);
    mainForm->caption.assign(u" Tolvan v1.9 [vYTE]");
    mainForm->borderStyle = 4;
    mainForm->visible = 1;
    mainForm->icon = LoadIconW(instanceHandle(), u"ICON0");
    mainForm->init();
}

void Application::createElements() {
    ControlWindow* mainWindowWrapper = mainForm->window;
    pinger = new PingElement();
    logHub = new Hub();
    progressBar = new ProgressElement(mainWindowWrapper);
    // The memo creates its control at once, so it is the first child window.
    logMemo = new MemoElement(mainWindowWrapper);
    code3Text = new TextFormatter();
    pingButton = new ButtonElement(mainWindowWrapper);
    progressCalc = new ArithElement();
    requestHub = new Hub();
    requestLoop = new CountLoop();
    hostEdit = new EditElement(mainWindowWrapper);
    errorHub = new Hub();
    countUpDown = new UpDownElement(mainWindowWrapper);
    softKeyboard = new SoftKeyboardElement();
    keyboardHub = new Hub();
    replyText = new TextFormatter();
    startHub = new Hub();
    timesText = new TextFormatter();
    timeSplitter = new DataSplitter();
    minCalc = new ArithElement();
    maxCalc = new ArithElement();
    minCell = new MemoryCell();
    maxCell = new MemoryCell();
    avgCalc = new ArithElement();
    sumCell = new MemoryCell();
    sumCalc = new ArithElement();
    code2Text = new TextFormatter();
    countSplitter = new DataSplitter();
    code2Switch = new EqualitySwitch();
    code3Switch = new EqualitySwitch();
    resetHub = new Hub();
    countEdit = new EditElement(mainWindowWrapper);
    hostEditHub = new Hub();
    fullScreen = new FullScreenElement();
    finishSwitch = new CompareSwitch();
    formStartHub = new Hub();
    statsHub = new Hub();
    otherCodeText = new TextFormatter();
    indexSplitter = new DataSplitter();
    lostCalc = new ArithElement();
    packsText = new TextFormatter();
    countRelay = new DataRelay();
    countDefault = new MemoryCell();
    failureCell = new MemoryCell();
    statsGate = new CompareSwitch();
}

void Application::wireInReverseOrder() {
    setUpStatsGate();
    setUpFailureCell();
    setUpCountDefault();
    setUpCountRelay();
    setUpPacksText();
    setUpLostCalc();
    setUpIndexSplitter();
    setUpOtherCodeText();
    setUpStatsHub();
    setUpFormStartHub();
    setUpFinishSwitch();
    setUpFullScreen();
    setUpHostEditHub();
    setUpCountEdit();
    setUpResetHub();
    setUpCode3Switch();
    setUpCode2Switch();
    setUpCountSplitter();
    setUpCode2Text();
    setUpSumCalc();
    setUpSumCell();
    setUpAvgCalc();
    setUpMaxCell();
    setUpMinCell();
    setUpMaxCalc();
    setUpMinCalc();
    setUpTimeSplitter();
    setUpTimesText();
    setUpStartHub();
    setUpReplyText();
    setUpKeyboardHub();
    setUpCountUpDown();
    setUpErrorHub();
    setUpHostEdit();
    setUpRequestLoop();
    setUpRequestHub();
    setUpProgressCalc();
    setUpPingButton();
    setUpCode3Text();
    setUpLogMemo();
    setUpProgressBar();
    setUpLogHub();
    setUpPinger();
}

Application::~Application() {
    // Event delivery stays live until the main form goes, so it is destroyed last.
    delete pinger;
    delete logHub;
    delete progressBar;
    delete logMemo;
    delete code3Text;
    delete pingButton;
    delete progressCalc;
    delete requestHub;
    delete requestLoop;
    delete hostEdit;
    delete errorHub;
    delete countUpDown;
    delete softKeyboard;
    delete keyboardHub;
    delete replyText;
    delete startHub;
    delete timesText;
    delete timeSplitter;
    delete minCalc;
    delete maxCalc;
    delete minCell;
    delete maxCell;
    delete avgCalc;
    delete sumCell;
    delete sumCalc;
    delete code2Text;
    delete countSplitter;
    delete code2Switch;
    delete code3Switch;
    delete resetHub;
    delete countEdit;
    delete hostEditHub;
    delete fullScreen;
    delete finishSwitch;
    delete formStartHub;
    delete statsHub;
    delete otherCodeText;
    delete indexSplitter;
    delete lostCalc;
    delete packsText;
    delete countRelay;
    delete countDefault;
    delete failureCell;
    delete statsGate;
    delete mainForm;
}
