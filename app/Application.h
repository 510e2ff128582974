// The ping tool itself: one object that owns every element instance, sets their
// properties and wires their links once, at construction. It decides nothing at run
// time; every behaviour is events travelling along the links built here.
#pragma once

#include "elements/ArithElement.h"
#include "elements/CompareSwitch.h"
#include "elements/CountLoop.h"
#include "elements/DataRelay.h"
#include "elements/DataSplitter.h"
#include "elements/EqualitySwitch.h"
#include "elements/Hub.h"
#include "elements/MemoryCell.h"
#include "elements/TextFormatter.h"
#include "net/PingElement.h"
#include "ui/ButtonElement.h"
#include "ui/EditElement.h"
#include "ui/FormElement.h"
#include "ui/FullScreenElement.h"
#include "ui/MemoElement.h"
#include "ui/ProgressElement.h"
#include "ui/SoftKeyboardElement.h"
#include "ui/UpDownElement.h"

class Application {
  public:
    // Builds the whole graph while event delivery is still inert.
    Application();
    // Destroys the elements in table order, the main form last.
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // One pointer per instance, in table order; the order is also the destruction order.
    FormElement* mainForm;
    PingElement* pinger;
    Hub* logHub;
    ProgressElement* progressBar;
    MemoElement* logMemo;
    TextFormatter* code3Text;
    ButtonElement* pingButton;
    ArithElement* progressCalc;
    Hub* requestHub;
    CountLoop* requestLoop;
    EditElement* hostEdit;
    Hub* errorHub;
    UpDownElement* countUpDown;
    SoftKeyboardElement* softKeyboard;
    Hub* keyboardHub;
    TextFormatter* replyText;
    Hub* startHub;
    TextFormatter* timesText;
    DataSplitter* timeSplitter;
    ArithElement* minCalc;
    ArithElement* maxCalc;
    MemoryCell* minCell;
    MemoryCell* maxCell;
    ArithElement* avgCalc;
    MemoryCell* sumCell;
    ArithElement* sumCalc;
    TextFormatter* code2Text;
    DataSplitter* countSplitter;
    EqualitySwitch* code2Switch;
    EqualitySwitch* code3Switch;
    Hub* resetHub;
    EditElement* countEdit;
    Hub* hostEditHub;
    FullScreenElement* fullScreen;
    CompareSwitch* finishSwitch;
    Hub* formStartHub;
    Hub* statsHub;
    TextFormatter* otherCodeText;
    DataSplitter* indexSplitter;
    ArithElement* lostCalc;
    TextFormatter* packsText;
    DataRelay* countRelay;
    MemoryCell* countDefault;
    // Remembers whether an error ended the current run, so that such a run never logs
    // statistics as if every request had been answered.
    MemoryCell* failureCell;
    // Lets the statistics through only when failureCell still holds its reset value.
    CompareSwitch* statsGate;

  private:
    void createMainForm();
    void createElements();
    void wireInReverseOrder();

    // One function per instance: its properties, its initialisation where it shows a
    // control, then its links.
    void setUpStatsGate();
    void setUpFailureCell();
    void setUpCountDefault();
    void setUpCountRelay();
    void setUpPacksText();
    void setUpLostCalc();
    void setUpIndexSplitter();
    void setUpOtherCodeText();
    void setUpStatsHub();
    void setUpFormStartHub();
    void setUpFinishSwitch();
    void setUpFullScreen();
    void setUpHostEditHub();
    void setUpCountEdit();
    void setUpResetHub();
    void setUpCode3Switch();
    void setUpCode2Switch();
    void setUpCountSplitter();
    void setUpCode2Text();
    void setUpSumCalc();
    void setUpSumCell();
    void setUpAvgCalc();
    void setUpMaxCell();
    void setUpMinCell();
    void setUpMaxCalc();
    void setUpMinCalc();
    void setUpTimeSplitter();
    void setUpTimesText();
    void setUpStartHub();
    void setUpReplyText();
    void setUpKeyboardHub();
    void setUpCountUpDown();
    void setUpErrorHub();
    void setUpHostEdit();
    void setUpRequestLoop();
    void setUpRequestHub();
    void setUpProgressCalc();
    void setUpPingButton();
    void setUpCode3Text();
    void setUpLogMemo();
    void setUpProgressBar();
    void setUpLogHub();
    void setUpPinger();
};

// The one application of the process, set once at start.
extern Application* currentApplication;
